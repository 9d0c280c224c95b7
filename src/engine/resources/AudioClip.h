// A sound asset read from a WAV file: its format (channels, sample rate, sample size), its
// length in seconds and its sample bytes. Resources parses each clip once and caches it;
// the audio service plays the samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int FORMAT_PCM = 1;
    static constexpr int FORMAT_FLOAT = 3;

    std::string path;
    int format = FORMAT_PCM;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double lengthSeconds = 0;
    std::vector<std::uint8_t> samples;  // interleaved, little-endian, whole frames only

    // Parses a RIFF/WAVE file with PCM or float samples; logs an error naming `source` and
    // yields nullptr for anything else.
    static std::shared_ptr<const AudioClip> ParseWav(std::string_view bytes, std::string_view source);
};

}  // namespace engine
