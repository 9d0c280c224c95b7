/*
 * Registers one handler per ProductAnimType value with the animator, under the enum's name, and
 * passes each call on to the listeners.
 */
#include "winery/ProduceAnimEvent.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ProduceAnimEvent);

void ProduceAnimEvent::Event(ProductAnimType type) {
    // A listener may add another while being called; iterate over a copy.
    const auto listeners = eventAction;
    for (const auto& f : listeners)
        if (f) f(type);
}

void ProduceAnimEvent::Bind() {
    engine::Animator* anim = gameObject()->GetComponent<engine::Animator>();
    if (!anim) return;
    for (ProductAnimType t : {ProductAnimType::Unload, ProductAnimType::SpawnGrape, ProductAnimType::StopSpawn,
                              ProductAnimType::EndUnload}) {
        // The animator keeps the handler, so it holds a weak reference: once this component is
        // gone, Get yields null and the event is dropped.
        const engine::WeakRef<ProduceAnimEvent> self(this);
        anim->SetEventHandler(EnumName(t), [self, t] {
            if (ProduceAnimEvent* e = self.Get()) e->Event(t);
        });
    }
}

}  // namespace winery
