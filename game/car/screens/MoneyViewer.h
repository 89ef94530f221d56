#pragma once
// The animated money counter of the top bar and the race screen: it rolls towards the
// profile's money whenever that changes. A plain object held by its screen, which calls Init,
// UpdateMoney once a frame and OnDestroy.

#include <cstdint>

#include "game/core/Engine.h"
#include "game/core/Interfaces.h"
#include "game/core/SmoothChangers.h"

namespace ui {
class Label;
}

namespace game {

class MoneyViewer : public IMoneyListener {
public:
    void Init();
    void UpdateMoney();
    void OnMoneyChange(int newMoney, int oldMoney) override;
    void OnDestroy();

    std::int64_t ShownMoney() const { return _smoothIntChanger.CurValue(); }

    Ref<ui::Label> _moneyText;

private:
    SmoothInt64Changer _smoothIntChanger;
    bool _registered = false;
};

}  // namespace game
