// The game's audio facade on the launch object: one looping music channel and one channel
// of overlapping short sounds, with a per-sound repeat guard on game time.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/audio/Audio.h"

namespace winery {

class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* bgSource = nullptr;
    // Game time at which each sound was last allowed to play.
    std::map<std::string, float> playRecord;
    float playCD = 0.1f;

    // Loads "Sound/" + name and plays it as the looping music.
    void PlayMusic(const std::string& _name);
    // Length in seconds of the current music clip (0 without one).
    float GetMusicLength() const;
    // Plays "Sound/" + name once, unless the same sound was allowed less than playCD ago.
    void PlaySound(const std::string& _name);
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

protected:
    void Start() override;

private:
    void EnsureSources();
};

}  // namespace winery
