#pragma once
// A plain text label: the text is drawn as written, tags included.

#include "platform/ui/TextGraphic.h"

namespace ui {

class Label final : public TextGraphic {
public:
    Label() : TextGraphic(false) {}
};

}  // namespace ui
