// Writes the game's sound clips as 16-bit mono WAV files into resources/Sound/: a short
// looping music bed and a few interface sounds, synthesised from sine tones with simple
// envelopes so the output is the same on every machine.
//
//   build/<dir>/GenerateSounds resources/Sound
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double TAU = 6.283185307179586;

void WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return;
    }
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (double s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, s)) * 32000));
        u16(static_cast<std::uint16_t>(v));
    }
    std::fclose(f);
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a plucked tone (fast attack, exponential decay) at `start` seconds.
void Pluck(std::vector<double>& out, double start, double freq, double length, double gain) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>(length * RATE);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double env = std::fmin(1.0, t * 200.0) * std::exp(-t * 5.0);
        out[first + i] += gain * env * (std::sin(TAU * freq * t) + 0.3 * std::sin(TAU * 2 * freq * t));
    }
}

std::vector<double> Music() {
    // Four bars of a I-vi-IV-V arpeggio in C major at 100 bpm; notes decay before the loop point.
    const double beat = 0.6;
    std::vector<double> out(static_cast<std::size_t>(16 * beat * RATE), 0.0);
    const int chords[4][3] = {{-9, -5, -2}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    for (int bar = 0; bar < 4; ++bar)
        for (int step = 0; step < 4; ++step) {
            const double t = (bar * 4 + step) * beat;
            Pluck(out, t, Note(chords[bar][step % 3]), beat * 1.5, 0.22);
            if (step == 0) Pluck(out, t, Note(chords[bar][0] - 12), beat * 3.5, 0.25);
        }
    return out;
}

std::vector<double> Tone(double seconds, const std::function<double(double)>& wave) {
    std::vector<double> out(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = wave(static_cast<double>(i) / RATE);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "resources/Sound";
    WriteWav(dir + "/bgm.wav", Music());
    WriteWav(dir + "/click.wav", Tone(0.08, [](double t) { return 0.6 * std::exp(-t * 60) * std::sin(TAU * 1200 * t); }));
    WriteWav(dir + "/coin.wav", Tone(0.35, [](double t) {
                 const double f = t < 0.08 ? Note(14) : Note(19);
                 return 0.45 * std::exp(-t * 9) * std::sin(TAU * f * t);
             }));
    WriteWav(dir + "/levelup.wav", Tone(0.6, [](double t) {
                 const double f = Note(3 + 4 * static_cast<int>(t / 0.12));
                 return 0.4 * std::exp(-std::fmod(t, 0.12) * 12) * std::sin(TAU * f * t);
             }));
    return 0;
}
