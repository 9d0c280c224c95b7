/*
 * Keeps its object alive across scene loads and logs one error line when it starts.
 */
#include "core/Tarv.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(Tarv);

void Tarv::Awake() { gameObject()->DontDestroyOnLoad(); }

void Tarv::Start() { engine::Log::Error("[tarv]"); }

void Tarv::Update() {}

}  // namespace winery
