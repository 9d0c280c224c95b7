// The audio service: AudioSource components play clips (a looping music source, one-shot
// sounds that overlap) through one mixer. The mixer renders float stereo for an output
// device; the window player opens an SDL2 device, headless runs use the silent device,
// which only moves playback on with the frames so the game sees the same states.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/resources/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Where mixed sound goes. The device pulls frames from the mixer (possibly on its own thread).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    // False for the silent device: the mixer then advances voices with the frames.
    virtual bool Pulls() const = 0;
};

class AudioSource;

class AudioMixer {
public:
    static constexpr int SILENT_RATE = 44100;

    // Uses `device` (nullptr: the silent device) from now on.
    static void SetDevice(std::shared_ptr<AudioDevice> device);
    static int SampleRate();
    // Fills `frames` interleaved stereo float frames; called by a pulling device.
    static void Render(float* out, int frames);
    // Advances voices by `seconds` when no device pulls (the app loop's audio step).
    static void AdvanceSilently(double seconds);
    // Voices playing now (music and one-shots), for tests and the state report.
    static int ActiveVoices();
    static void StopAll();

private:
    friend class AudioSource;
    struct Voice {
        const AudioSource* source = nullptr;  // whose volume applies; null once the source is gone
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volumeScale = 1;
        bool loop = false;
        bool oneShot = false;
    };
    static std::mutex& Lock();
    static std::vector<Voice>& Voices();
};

class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // Plays `clip` from the start (replacing what this source played before, one-shots aside).
    void Play();
    void Stop();
    // Plays `oneShot` once, overlapping anything else, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    bool IsPlaying() const;
    // Seconds into the current clip (0 when stopped).
    double Time() const;

    void Reflect(Reflector& r) override;

protected:
    void OnDisable() override { Stop(); }

private:
    std::atomic<float> m_volume{1.0f};  // read by the audio thread
};

}  // namespace engine
