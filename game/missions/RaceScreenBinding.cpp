/*
 * Fills the controller's RaceHooks and the data sources of the HUD and win screen with small
 * closures. The mission's timer and progress reach the HUD through one HudRaceListener component
 * that sits on the HUD object, while the screens pull race type, mission info and time from the
 * controller whenever they ask. The reportWinRace hook is not set here.
 */
#include "game/missions/RaceScreenBinding.h"

#include "game/ads/AdmobController.h"
#include "game/gui/GUIController.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/Task.h"
#include "game/missions/screens/LocationInterface.h"
#include "game/missions/screens/ScreenGame.h"
#include "game/missions/screens/ScreenWin.h"

namespace game {
namespace {

// Lives on the HUD and passes the mission's timer and progress on to its viewers.
class HudRaceListener : public Component, public ITimerListener, public IProgressListener {
public:
    void OnTimerChange(float time, float needTime) override {
        if (ScreenGame* h = hud.Get()) h->timerViewer.OnTimerChange(time, needTime);
    }
    void OnProgressChange(float progress) override {
        if (ScreenGame* h = hud.Get()) h->progressViewer.OnProgressChange(progress);
    }
    void OnDestroy() override {
        if (MissionTimeAttack* m = mission.Get()) {
            m->RemoveTimerListener(this);
            m->RemoveProgressListener(this);
        }
    }

    Ref<ScreenGame> hud;
    Ref<MissionTimeAttack> mission;
};

// Timer and progress share one listener per HUD: the first call adds it, later calls find it and
// point it at the mission now given.
HudRaceListener* ListenerOn(ScreenGame& hud, MissionTimeAttack& mission) {
    auto* listener = hud.GetComponent<HudRaceListener>();
    if (!listener) listener = hud.GetGameObject().AddComponent<HudRaceListener>();
    listener->hud = &hud;
    listener->mission = &mission;
    return listener;
}

}  // namespace

// The closures outlive this call, so they capture Refs instead of references and look the object
// up on each use; a HUD or controller that is gone makes them do nothing or give a default.
void BindRaceScreens(MissionController& controller, const LocationInterface& screens) {
    Ref<MissionController> mc(&controller);
    Ref<ScreenGame> hud(screens.hud);
    RaceHooks& h = controller.hooks;
    h.initTimer = [hud](MissionTimeAttack& mission) {
        ScreenGame* s = hud.Get();
        if (!s) return;
        HudRaceListener* listener = ListenerOn(*s, mission);
        const Task* task = mission.CurrentTask();
        Ref<MissionTimeAttack> m(&mission);
        // Without a current task the panel starts with a limit of 0. The second argument lets the
        // panel take the listener off this mission's timer, leaving its progress registration in
        // place.
        s->InitTimer(task ? task->TimeTask() : 0.0f, [m, listener = Ref<HudRaceListener>(listener)] {
            if (MissionTimeAttack* t = m.Get()) t->RemoveTimerListener(listener.Get());
        });
        mission.AddTimerListener(listener);
    };
    h.initProgress = [hud](MissionTimeAttack& mission) {
        ScreenGame* s = hud.Get();
        if (!s) return;
        HudRaceListener* listener = ListenerOn(*s, mission);
        Ref<MissionTimeAttack> m(&mission);
        s->InitProgress([m, listener = Ref<HudRaceListener>(listener)] {
            if (MissionTimeAttack* t = m.Get()) t->RemoveProgressListener(listener.Get());
        });
        mission.AddProgressListener(listener);
    };
    h.showTimer = [hud](bool isOn) {
        if (ScreenGame* s = hud.Get()) s->InitTimer(isOn);
    };
    h.showStartRace = [hud](std::function<void()> startRace) {
        ShowStartRace(std::move(startRace));
        // The start action is handed over first; the HUD is then shown without hiding other
        // screens, so the start-race screen stays up.
        if (ScreenGame* s = hud.Get(); s && GUIController::IsAwake()) GUIController::Instance()->ShowScreen(*s, false);
    };
    h.requestInterstitial = [] { AdmobController::Instance()->ShowInterstitial(InterstitialType::Interstitial); };
    h.showWin = [] { ShowWin(); };
    h.showFail = [] { ShowFail(); };
    if (ScreenGame* s = hud.Get()) {
        // Evaluated at the moment of asking, so it follows a change of mission or task; a gap
        // anywhere in the chain gives None.
        s->currentTypeRace = [mc] {
            const Mission* m = mc ? mc->CurrentMission() : nullptr;
            const Task* t = m ? m->CurrentTask() : nullptr;
            return t ? t->TypeRace() : TypeRaceEnum::None;
        };
    }
    if (ScreenWin* win = screens.win) {
        // The info is copied out, so the screen holds no pointer into the controller's data.
        win->currentMissionInfo = [mc]() -> std::optional<MissionInformation> {
            const MissionInformation* info = mc ? mc->GetCurrentMissionInfo() : nullptr;
            return info ? std::optional<MissionInformation>(*info) : std::nullopt;
        };
        win->timePlayer = [mc] {
            const Mission* m = mc ? mc->CurrentMission() : nullptr;
            return m ? m->GetTimePlayer() : 0.0f;
        };
    }
}

}  // namespace game
