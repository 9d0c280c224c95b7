// Small valid asset files built in memory for loader tests: a 2x2 RGBA PNG and WAV files
// of any format.
#pragma once

#include <cstdint>
#include <string>

namespace winery::test {

// 2x2 RGBA: red, half-transparent green / blue, transparent white.
inline std::string TinyPng() {
    static const unsigned char bytes[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                          0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                                          0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44,
                                          0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18,
                                          0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xd3, 0x08, 0x79, 0xc9, 0x15, 0x1c,
                                          0x0f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void PutU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}

// A WAV file with `dataBytes` bytes of samples; `declaredData` is what its data chunk
// claims (the real size unless given). An extra chunk before "fmt " tests chunk walking.
inline std::string Wav(int channels, int rate, int bits, std::uint32_t dataBytes, std::int64_t declaredData = -1,
                       int format = 1) {
    std::string s = "RIFF";
    PutU32(s, 0);  // readers do not trust the RIFF size; neither do we
    s += "WAVE";
    s += "LIST";
    PutU32(s, 3);
    s += "abc";
    s += '\0';  // odd chunks are padded
    s += "fmt ";
    PutU32(s, 16);
    PutU16(s, static_cast<std::uint16_t>(format));
    PutU16(s, static_cast<std::uint16_t>(channels));
    PutU32(s, static_cast<std::uint32_t>(rate));
    PutU32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(s, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(s, static_cast<std::uint16_t>(bits));
    s += "data";
    PutU32(s, declaredData < 0 ? dataBytes : static_cast<std::uint32_t>(declaredData));
    for (std::uint32_t i = 0; i < dataBytes; ++i) s += static_cast<char>(i * 7);
    return s;
}

}  // namespace winery::test
