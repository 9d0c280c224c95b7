/*
 * Mixes playing clips into interleaved stereo floats and keeps playback moving when no device asks
 * for sound. Sources add and remove entries in one shared voice list; Render, or AdvanceSilently
 * in its place, moves each position on, nulls the clip of a finished voice and then erases it. One
 * mutex guards that list. It is not recursive, so code holding it must not call a method that
 * locks it again.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/App.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

namespace {
struct MixerState {
    std::shared_ptr<AudioDevice> device;
};
MixerState& Mixer() {
    static MixerState s;
    return s;
}

// One sample of `clip` at frame `frame`, channel `ch` (mono clips feed both channels), in -1..1.
float Sample(const AudioClip& clip, std::size_t frame, int ch) {
    const int channels = std::max(1, clip.channels);
    // A mono clip turns channel 1 into min(1, 0) = 0, so both sides read the same sample.
    const int c = std::min(ch, channels - 1);
    const int bytes = clip.bitsPerSample / 8;
    // For 16-bit stereo, frame 10, channel 1 starts at byte (10 * 2 + 1) * 2 = 42.
    const std::size_t offset = (frame * channels + c) * bytes;
    if (bytes <= 0 || offset + bytes > clip.samples.size()) return 0;
    const std::uint8_t* p = clip.samples.data() + offset;
    if (clip.format == AudioClip::FORMAT_FLOAT && bytes == 4) {
        float f;
        std::memcpy(&f, p, 4);
        return std::clamp(f, -1.0f, 1.0f);
    }
    switch (bytes) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 255 gives about 0.99.
        case 1: return (static_cast<int>(p[0]) - 128) / 128.0f;
        // The cast to 16 bits restores the sign: bytes 00 80 form 0x8000, which becomes -32768 and
        // so -1.
        case 2: return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        case 3: {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Copies the sign bit of a 24-bit value into the top byte; without it 0x800000 would
            // read as +1 instead of -1.
            if (v & 0x800000) v |= ~0xffffff;
            return static_cast<float>(v) / 8388608.0f;
        }
        case 4: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v) / 2147483648.0f;
        }
        default: return 0;
    }
}

std::size_t FrameCount(const AudioClip& clip) {
    const int frameBytes = std::max(1, clip.channels) * (clip.bitsPerSample / 8);
    // Integer division drops a partial last frame: 10 bytes of 16-bit stereo count as 2 frames.
    return frameBytes > 0 ? clip.samples.size() / static_cast<std::size_t>(frameBytes) : 0;
}

// Registered during static initialization. The step skips a pulling device because Render already
// moves the positions there, and doing both would play voices too fast.
const bool g_registered = [] {
    App::RegisterSystem(FramePhase::Render, "engine.audio", [] {
        if (!Mixer().device || !Mixer().device->Pulls()) AudioMixer::AdvanceSilently(Time::UnscaledDeltaTime());
    });
    return true;
}();
}  // namespace

std::mutex& AudioMixer::Lock() {
    static std::mutex m;
    return m;
}

std::vector<AudioMixer::Voice>& AudioMixer::Voices() {
    static std::vector<Voice> voices;
    return voices;
}

void AudioMixer::SetDevice(std::shared_ptr<AudioDevice> device) {
    std::lock_guard<std::mutex> lock(Lock());
    Mixer().device = std::move(device);
}

// Takes no lock, since Render calls it with the mutex already held.
int AudioMixer::SampleRate() { return Mixer().device ? Mixer().device->SampleRate() : SILENT_RATE; }

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> lock(Lock());
    const double outRate = SampleRate();
    auto& voices = Voices();
    for (Voice& v : voices) {
        const AudioClip& clip = *v.clip;
        const std::size_t n = FrameCount(clip);
        // An empty clip would make the fmod below divide by zero, and one without a positive rate
        // would never move forward.
        if (n == 0 || clip.sampleRate <= 0) {
            v.clip = nullptr;
            continue;
        }
        const float gain = v.volumeScale * (v.source ? v.source->Volume() : 1.0f);
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5, so each
        // clip frame is heard twice, without interpolation.
        const double step = clip.sampleRate / outRate;
        for (int i = 0; i < frames; ++i) {
            auto frame = static_cast<std::size_t>(v.position);
            if (frame >= n) {
                if (!v.loop) {
                    v.clip = nullptr;
                    break;
                }
                // Wrapping keeps the overshoot, so loops stay in time: with 100 frames, 100.5
                // continues at 0.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
                frame = static_cast<std::size_t>(v.position);
            }
            out[2 * i] += Sample(clip, frame, 0) * gain;
            out[2 * i + 1] += Sample(clip, frame, 1) * gain;
            v.position += step;
        }
    }
    // Erased only after the loop, because erasing inside it would invalidate the iteration.
    voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.clip; }), voices.end());
    // Clamped after summing: two voices at 0.8 add up to 1.6 and leave as 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::AdvanceSilently(double seconds) {
    std::lock_guard<std::mutex> lock(Lock());
    auto& voices = Voices();
    for (Voice& v : voices) {
        const double n = static_cast<double>(FrameCount(*v.clip));
        v.position += seconds * v.clip->sampleRate;
        if (v.position >= n) {
            // The n > 0 test ends an empty looping clip instead of taking fmod by zero.
            if (v.loop && n > 0)
                v.position = std::fmod(v.position, n);
            else
                v.clip = nullptr;
        }
    }
    voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.clip; }), voices.end());
}

int AudioMixer::ActiveVoices() {
    std::lock_guard<std::mutex> lock(Lock());
    return static_cast<int>(Voices().size());
}

void AudioMixer::StopAll() {
    std::lock_guard<std::mutex> lock(Lock());
    Voices().clear();
}

// Removes one-shots too, unlike Stop, because each voice holds a raw pointer to its source that
// Render follows for the volume.
AudioSource::~AudioSource() {
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    auto& voices = AudioMixer::Voices();
    voices.erase(std::remove_if(voices.begin(), voices.end(), [this](const AudioMixer::Voice& v) { return v.source == this; }),
                 voices.end());
}

void AudioSource::SetVolume(float volume) { m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::Play() {
    // Runs before the lock below, as Stop takes the same mutex. It also means that a Play without
    // a clip still ends the previous sound.
    Stop();
    if (!clip || !IsActiveAndEnabled()) return;
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    // The voice takes its own copy of clip and loop, so changing those fields later affects only
    // the next Play.
    AudioMixer::Voices().push_back({this, clip, 0, 1, loop, false});
}

void AudioSource::Stop() {
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    auto& voices = AudioMixer::Voices();
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [this](const AudioMixer::Voice& v) { return v.source == this && !v.oneShot; }),
                 voices.end());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    // The last flag marks a one-shot, which Stop, IsPlaying and Time pass over; it therefore plays
    // on when the source is disabled.
    AudioMixer::Voices().push_back({this, std::move(oneShot), 0, volumeScale, false, true});
}

bool AudioSource::IsPlaying() const {
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    for (const auto& v : AudioMixer::Voices())
        if (v.source == this && !v.oneShot) return true;
    return false;
}

double AudioSource::Time() const {
    std::lock_guard<std::mutex> lock(AudioMixer::Lock());
    for (const auto& v : AudioMixer::Voices())
        if (v.source == this && !v.oneShot && v.clip->sampleRate > 0) return v.position / v.clip->sampleRate;
    return 0;
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("loop", loop);
    // Goes through a plain float because m_volume is atomic, and back through SetVolume so that a
    // loaded value is clamped as well.
    float volume = m_volume;
    r.Field("volume", volume);
    SetVolume(volume);
}

}  // namespace engine
