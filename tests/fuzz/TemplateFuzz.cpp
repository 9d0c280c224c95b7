// libFuzzer target for object templates (built with -DWINERY_FUZZ=ON and clang): any input
// either is refused with an error or parses into a template that instantiates and copies.
// A few common component types are registered so inputs can reach field checking.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace {

class FuzzPart : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double amount = 0;
    std::string label;
    engine::Vec2 size{};
    engine::Vec3 offset{};
    engine::Color tint{};
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<engine::Vec3> points;
    int mode = 0;
    void Reflect(engine::Reflector& r) override {
        r.Field("flag", flag);
        r.Field("count", count);
        r.Field("speed", speed);
        r.Field("amount", amount);
        r.Field("label", label);
        r.Field("size", size);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("ids", ids);
        r.Field("weights", weights);
        r.Field("names", names);
        r.Field("points", points);
        r.Enum("mode", mode, {"Idle", "Run", "Stop"});
    }
};
ENGINE_REGISTER_COMPONENT(FuzzPart);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are the expected outcome for most inputs; keep them off the terminal.
    engine::Log::Configure(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1), "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto t = engine::ObjectTemplate::Parse(text, "fuzz")) {
        engine::GameObject* go = t->Instantiate();
        engine::Instantiate(*go);
        engine::Scene::ResetActive();
    }
    engine::Log::ClearRecent();
    return 0;
}
