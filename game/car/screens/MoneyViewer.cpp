/*
 * Rolls a label towards the profile's money: Init sets the start value and registers as a
 * listener, OnMoneyChange sets the target, and UpdateMoney rewrites the text when the value moved.
 */
#include "game/car/screens/MoneyViewer.h"

#include <string>

#include "game/core/DataManager.h"
#include "platform/ui/Label.h"

namespace game {

void MoneyViewer::Init() {
    if (!DataManager::IsAwake()) {
        Log::Warning("MoneyViewer: there is no profile manager yet; the counter stays empty");
        return;
    }
    DataManager* dm = DataManager::Instance();
    _smoothIntChanger.Init(dm->Money());
    if (ui::Label* l = _moneyText.Get()) l->SetText(std::to_string(dm->Money()));
    dm->AddMoneyListener(this);
    _registered = true;
}

void MoneyViewer::UpdateMoney() {
    if (!_smoothIntChanger.UpdateValue()) return;
    if (ui::Label* l = _moneyText.Get()) l->SetText(std::to_string(_smoothIntChanger.CurValue()));
}

void MoneyViewer::OnMoneyChange(int newMoney, int) { _smoothIntChanger.SetNewValue(newMoney); }

// Needed before the object dies, since the manager was given its plain pointer; a repeated call
// does nothing.
void MoneyViewer::OnDestroy() {
    if (_registered && DataManager::IsAwake()) DataManager::Instance()->RemoveMoneyListener(this);
    _registered = false;
}

}  // namespace game
