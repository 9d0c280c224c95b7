/*
 * Walks the chunks of a RIFF/WAVE byte string in file order, takes the format from one and the
 * samples from another. The format chunk has to come before the data chunk, because the frame size
 * that cuts the samples is worked out from it. The walk ends at the first data chunk, and each
 * refusal goes through Refuse, which logs the reason and yields the null result.
 */
#include "engine/resources/AudioClip.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
// Little-endian whatever the machine's own byte order: 44 AC 00 00 gives 44100. The step through
// unsigned char keeps a byte of 0x80 or more from being sign-extended over the others. The caller
// makes sure that four bytes exist from `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::shared_ptr<const AudioClip> Refuse(std::string_view source, std::string_view why) {
    Log::Error("Audio clip " + std::string(source) + ": " + std::string(why));
    return nullptr;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::string_view bytes, std::string_view source) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Refuse(source, "not a WAV file");
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(source);
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || size > available) return Refuse(source, "bad format chunk");
            clip->format = U16(bytes, body);
            clip->channels = U16(bytes, body + 2);
            // A rate above the int range turns negative here and is refused by the range check
            // below.
            clip->sampleRate = static_cast<int>(U32(bytes, body + 4));
            clip->bitsPerSample = U16(bytes, body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (clip->format == 0xFFFE && size >= 26) clip->format = U16(bytes, body + 24);
            const bool pcm = clip->format == FORMAT_PCM && (clip->bitsPerSample == 8 || clip->bitsPerSample == 16 ||
                                                            clip->bitsPerSample == 24 || clip->bitsPerSample == 32);
            const bool flt = clip->format == FORMAT_FLOAT && clip->bitsPerSample == 32;
            if (!pcm && !flt) return Refuse(source, "unsupported sample format");
            if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate < 1 || clip->sampleRate > 384000)
                return Refuse(source, "bad channel count or sample rate");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return Refuse(source, "data before format");
            // Streaming writers leave the size open or too large: take what the file holds.
            const std::size_t frameBytes =
                static_cast<std::size_t>(clip->channels) * static_cast<std::size_t>(clip->bitsPerSample / 8);
            std::size_t length = std::min(size, available);
            // Drops a cut-off last frame: 16-bit stereo has 4-byte frames, so 10 bytes become 8,
            // which is 2 frames. The format check leaves at least one channel of 8 bits, so
            // frameBytes is not zero.
            length -= length % frameBytes;
            clip->samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(body + length));
            clip->lengthSeconds = static_cast<double>(length / frameBytes) / clip->sampleRate;
            return clip;
        }
        // Another chunk that claims more than is left ends the walk, since nothing after it can be
        // found.
        if (size > available) break;
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return Refuse(source, haveFormat ? "no sample data" : "no format chunk");
}

}  // namespace engine
