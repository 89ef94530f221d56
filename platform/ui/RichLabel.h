#pragma once
// A text label that understands colour, bold and size tags (see RichText.h).

#include "platform/ui/TextGraphic.h"

namespace ui {

class RichLabel final : public TextGraphic {
public:
    RichLabel() : TextGraphic(true) {}
};

}  // namespace ui
