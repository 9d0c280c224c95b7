/*
 * Plays music and short sounds through two audio sources, created by whichever call needs them
 * first, so playback need not wait for Start. Both channels load their clips by name through
 * LocalAssetMgr. The play record keeps one accepted time per sound name.
 */
#include "core/SoundMgr.h"

#include "core/LocalAssetMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(SoundMgr);

void SoundMgr::Start() { EnsureSources(); }

void SoundMgr::EnsureSources() {
    if (bgSource && soundSource) return;
    auto* music = engine::GameObject::Create("musicBg", &transform());
    bgSource = music->AddComponent<engine::AudioSource>();
    bgSource->loop = true;
    soundSource = engine::GameObject::Create("soundGo", &transform())->AddComponent<engine::AudioSource>();
}

void SoundMgr::PlayMusic(const std::string& _name) {
    EnsureSources();
    auto clip = LocalAssetMgr::Instance().Load_Music(_name);
    // A failed load leaves the current music as it is.
    if (!clip) return;
    bgSource->clip = std::move(clip);
    bgSource->Play();
}

float SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->clip ? static_cast<float>(bgSource->clip->lengthSeconds) : 0.0f;
}

void SoundMgr::PlaySound(const std::string& _name) {
    EnsureSources();
    const float now = static_cast<float>(engine::Time::GameTime());
    const auto it = playRecord.find(_name);
    if (it != playRecord.end() && now - it->second < playCD) return;
    // Stored before the load, so a missing clip is also retried at most once per playCD. After a
    // play at 1.00, a call at 1.05 is dropped without moving the record, and one at 1.12 plays.
    playRecord[_name] = now;
    if (auto clip = LocalAssetMgr::Instance().Load_Music(_name)) soundSource->PlayOneShot(std::move(clip));
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    EnsureSources();
    bgSource->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    EnsureSources();
    soundSource->SetVolume(close ? 0.0f : vol);
}

}  // namespace winery
