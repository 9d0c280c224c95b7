// The two player switches, music and vibration, kept in the key-value store (both on
// when never set). Start-up calls Init; the settings screen is where they belong.
#pragma once

#include <string_view>

#include "core/Singleton.h"

namespace winery {

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";

    // Nothing to load: both switches are read from the store when asked.
    void Init() {}
    void Clear() {}

    // Whether music is on (stored under "OpenMusic"; on when absent).
    bool OpenMusic() const;
    // Stores the music switch at once.
    void SetOpenMusic(bool value);
    // Whether vibration is on (stored under "OpenVirate"; on when absent).
    bool OpenVirate() const;
    // Stores the vibration switch at once.
    void SetOpenVirate(bool value);
};

}  // namespace winery
