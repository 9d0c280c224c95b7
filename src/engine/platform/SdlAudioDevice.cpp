/*
 * Opens an SDL audio output whose callback has the mixer render straight into SDL's buffer.
 */
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

namespace {
void Pull(void*, Uint8* stream, int len) {
    // len counts bytes, and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    AudioMixer::Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so Pull can rely on float stereo.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice(id, have.freq));
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() { SDL_CloseAudioDevice(m_id); }

}  // namespace engine
