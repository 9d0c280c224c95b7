// The window player's sound output: an SDL2 audio device in float stereo that pulls its
// frames from the engine's mixer on SDL's audio thread.
#pragma once

#include <memory>

#include "engine/audio/Audio.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output; nullptr (logged) when there is none.
    static std::shared_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    int SampleRate() const override { return m_rate; }
    bool Pulls() const override { return true; }

private:
    SdlAudioDevice(unsigned id, int rate) : m_id(id), m_rate(rate) {}
    unsigned m_id;
    int m_rate;
};

}  // namespace engine
