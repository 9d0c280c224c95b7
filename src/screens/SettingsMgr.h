// The player switches, kept in the key-value store: music and vibration (both on when never
// set) and the battery saver (off when never set), which caps the frame rate at
// BATTERY_SAVER_RATE so an idle game draws half as often; without it the game runs at the
// display's rate. Start-up calls Init, which applies the saved battery saver; the settings
// screen is where the switches belong.
#pragma once

#include <string_view>

#include "core/Singleton.h"

namespace winery {

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";
    static constexpr std::string_view BATTERY_SAVER_KEY = "BatterySaver";
    // Frames per second at most while the battery saver is on.
    static constexpr int BATTERY_SAVER_RATE = 30;

    // Applies the saved battery saver to the frame rate; the switches are read when asked.
    void Init();
    void Clear() {}

    // Whether music is on (stored under "OpenMusic"; on when absent).
    bool OpenMusic() const;
    // Stores the music switch at once.
    void SetOpenMusic(bool value);
    // Whether vibration is on (stored under "OpenVirate"; on when absent).
    bool OpenVirate() const;
    // Stores the vibration switch at once.
    void SetOpenVirate(bool value);
    // Whether the battery saver is on (stored under "BatterySaver"; off when absent).
    bool BatterySaver() const;
    // Stores the battery saver at once and applies it to the frame rate.
    void SetBatterySaver(bool value);
};

}  // namespace winery
