// Small motions that make the estate look alive, driven from one per-frame step: the
// wheels of the trucks and forklifts turn as they drive (by the distance covered), the press
// machine shakes while it presses, and every level-up celebrates on its building with a
// burst of gold sparks, a short scale pop and the level-up sound (LEVEL_UP_SOUND, unless the
// player switched sound off; headless runs play it on the silent audio device). Made with
// the game scene; it finds the buildings as the pool brings them and hears the owners'
// upgrade messages (a level is celebrated only when a stat's level rose, not on the boosts
// that send the same messages). The vines sway, but not from here: their view marks them
// and the renderer bends them on the GPU, so the field stays in its static chunks.
#pragma once

#include <string>
#include <vector>

#include "core/Payload.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace winery {

class SceneLife : public engine::Component {
public:
    // World units the machine's model jitters while pressing.
    static constexpr float SHAKE = 0.025f;
    // Frames between two look-ups of the wheels (vehicles come and go with the pool).
    static constexpr int LOOKUP_FRAMES = 30;
    // How much bigger a building grows at the top of its pop, and the pop's length.
    static constexpr float POP_SCALE = 1.12f;
    static constexpr float POP_TIME = 0.3f;
    // The sound of a level bought: the clip "Sound/levelup" (resources/Sound/levelup.wav).
    static constexpr const char* LEVEL_UP_SOUND = "levelup";

    // The total level of the stats of the building with this tap tag (0 when absent).
    static int TotalLevel(const std::string& tag);
    // Plays the celebration (sparks, pop, sound) on the building with this tap tag.
    void Celebrate(const std::string& tag);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGrapeUpgrade(Payload& payload);
    void OnMachineUpgrade(Payload& payload);
    void OnTruckUpgrade(Payload& payload);
    void CheckLevel(const std::string& tag, int& last);

    engine::ParticleSystem* m_sparks = nullptr;
    int m_grapeLv = -1, m_machineLv = -1, m_officeLv = -1;
    void TurnWheels();
    struct Wheels {
        engine::WeakRef<engine::GameObject> vehicle;
        std::vector<engine::WeakRef<engine::GameObject>> wheels;
        engine::Vec3 last{};
        float turned = 0;  // degrees
    };
    std::vector<Wheels> m_vehicles;
    int m_sinceLookup = LOOKUP_FRAMES;
    engine::WeakRef<engine::GameObject> m_shaken;
    engine::Vec3 m_shakenRest{};
    bool m_listening = false;
};

}  // namespace winery
