/*
 * Reads and writes two yes-or-no choices as integers in the shared settings store. A choice not
 * yet stored reads as its default, any nonzero value reads as yes, and each setter saves at once.
 */
#include "game/navigation/GuidanceSettings.h"

#include "platform/engine/SettingsStore.h"

namespace game {

bool GuidanceSettings::RouteRibbon() { return engine::SettingsStore::Get().GetInt(RouteRibbonKey, 1) != 0; }

bool GuidanceSettings::MapNorthUp() { return engine::SettingsStore::Get().GetInt(MapNorthUpKey, 0) != 0; }

void GuidanceSettings::SetRouteRibbon(bool on) {
    engine::SettingsStore& store = engine::SettingsStore::Get();
    store.SetInt(RouteRibbonKey, on ? 1 : 0);
    store.Save();
}

void GuidanceSettings::SetMapNorthUp(bool northUp) {
    engine::SettingsStore& store = engine::SettingsStore::Get();
    store.SetInt(MapNorthUpKey, northUp ? 1 : 0);
    store.Save();
}

}  // namespace game
