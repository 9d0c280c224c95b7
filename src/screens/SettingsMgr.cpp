/*
 * Reads and writes the player's switches straight through LocalSave, keeping no copy here. The
 * battery saver alone has an effect to apply, so Init and its setter both pass it to the process's
 * target frame rate.
 */
#include "screens/SettingsMgr.h"

#include "core/LocalSave.h"
#include "engine/platform/ProcessSettings.h"

namespace winery {

namespace {
void ApplyBatterySaver(bool on) {
    // Zero stands for no cap, which undoes an earlier 30.
    engine::ProcessSettings::targetFrameRate = on ? SettingsMgr::BATTERY_SAVER_RATE : 0;
}
}  // namespace

void SettingsMgr::Init() {
    ApplyBatterySaver(BatterySaver());
}

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(MUSIC_KEY, true);
}
void SettingsMgr::SetOpenMusic(bool value) {
    LocalSave::SetBool(MUSIC_KEY, value);
}
bool SettingsMgr::OpenVirate() const {
    return LocalSave::GetBool(VIRATE_KEY, true);
}
void SettingsMgr::SetOpenVirate(bool value) {
    LocalSave::SetBool(VIRATE_KEY, value);
}

bool SettingsMgr::BatterySaver() const {
    return LocalSave::GetBool(BATTERY_SAVER_KEY, false);
}
void SettingsMgr::SetBatterySaver(bool value) {
    LocalSave::SetBool(BATTERY_SAVER_KEY, value);
    ApplyBatterySaver(value);
}

}  // namespace winery
