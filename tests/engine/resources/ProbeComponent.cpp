/*
 * Registers the two probe components so that templates can create them by type name, and lets a
 * reflector reach the probe's fields by key. On waking, a probe appends what it sees to one
 * journal shared by all probes.
 */
#include "engine/resources/ProbeComponent.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace winery::test {

ENGINE_REGISTER_COMPONENT(AssetsProbe);
ENGINE_REGISTER_COMPONENT(AssetsPlain);

namespace {
// Counts `t` itself plus all its descendants, so a childless transform gives 1.
int TreeSize(const engine::Transform& t) {
    int n = 1;
    for (const engine::Transform* c : t.Children()) n += TreeSize(*c);
    return n;
}
}  // namespace

std::vector<AssetsProbe::Seen>& AssetsProbe::Journal() {
    static std::vector<Seen> journal;
    return journal;
}

void AssetsProbe::Reflect(engine::Reflector& r) {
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
    // The names must follow the order of ProbeMode, since a template may also give the index.
    r.Enum("mode", mode, {"Idle", "Run", "Stop"});
}

void AssetsProbe::Awake() {
    const engine::Transform* top = &transform();
    while (top->Parent()) top = top->Parent();
    Journal().push_back({gameObject()->Name(), count, transform().ChildCount(), TreeSize(*top)});
}

}  // namespace winery::test
