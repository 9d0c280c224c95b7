/*
 * Owns the objects and drives their components through awake, enable, start, update and
 * destruction. Attaching or turning on a component leads to ActivateComponent, which queues its
 * Start and lists it for updates; RunStarts and RunUpdates then work through those lists.
 * Destruction is only queued, and FlushDestroys carries it out. Hooks may change the scene at
 * nearly any point, so the code takes queues aside, holds weak references and checks flags again
 * after calls.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
std::unique_ptr<Scene>& ActiveSlot() {
    static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    return scene;
}
}  // namespace

Scene& Scene::Active() { return *ActiveSlot(); }

// The new scene is built and put in the slot before the old one is deleted, so Active() gives the
// new scene during the teardown.
void Scene::ResetActive() { ActiveSlot() = std::make_unique<Scene>(); }

Scene::~Scene() {
    // Moves the count so that look-ups drop answers pointing into this scene.
    GameObject::NoteSceneEdit();
    // Teardown without hooks: the rest of the world may already be gone.
    m_components.clear();
    m_updaters.clear();
    m_roots.clear();
    // The map owns the objects, and they own their components; the lists emptied above held plain
    // pointers to them.
    m_objects.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    m_objects.emplace(raw, std::move(obj));
    Transform& t = raw->transform();
    t.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&t);
    // The parent's kept flag already covers the whole chain above it.
    raw->m_activeInHierarchy = !parent || parent->gameObject()->m_activeInHierarchy;
    GameObject::NoteSceneEdit();
    return raw;
}

// For "Canvas/Panel/Title" the root name is "Canvas" and the rest, "Panel/Title", is searched
// below it. Root names may repeat: if one root lacks the rest, the next of that name is tried.
GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* r : m_roots) {
        if (r->gameObject()->Name() != rootName) continue;
        if (slash == std::string_view::npos) return r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

namespace {
// The walk only descends through active objects, so an object's own flag tells whether it
// is active in the hierarchy.
GameObject* FindActiveBelow(Transform* t, const std::function<bool(GameObject&)>& match) {
    GameObject* g = t->gameObject();
    if (!g->ActiveSelf()) return nullptr;
    if (match(*g)) return g;
    for (Transform* c : t->Children())
        if (GameObject* found = FindActiveBelow(c, match)) return found;
    return nullptr;
}
}  // namespace

GameObject* Scene::FindActive(const std::function<bool(GameObject&)>& match) const {
    for (Transform* r : m_roots)
        if (GameObject* found = FindActiveBelow(r, match)) return found;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FindActive([tag](GameObject& g) { return g.CompareTag(tag); });
}

// The order number fixes the component's place in the update walk for life. Inside an awake batch,
// activation waits until the batch ends, so Awake can see everything attached in the meantime.
void Scene::OnComponentAttached(Component* c) {
    c->m_order = m_nextOrder++;
    m_components.push_back(c);
    GameObject::NoteSceneEdit();
    if (m_batchDepth > 0) {
        m_batchPending.emplace_back(c);
        return;
    }
    if (c->m_gameObject->ActiveInHierarchy()) ActivateComponent(c);
}

void Scene::EndAwakeBatch() {
    // Only the outermost end goes on; an end without a begin is ignored.
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    std::vector<WeakRef<Component>> pending;
    // Taken aside with the depth already 0, so components attached by these Awake hooks activate
    // at once.
    pending.swap(m_batchPending);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (c && c->m_gameObject->ActiveInHierarchy()) ActivateComponent(c);
    }
}

// Safe to call repeatedly: the flags let Awake run once and OnEnable once per turning on.
void Scene::ActivateComponent(Component* c) {
    if (c->m_destroyQueued) return;
    if (!c->m_awoken) {
        if (m_batchDepth > 0) return;  // still listed in m_batchPending
        c->m_awoken = true;
        WeakRef<Component> alive(c);
        c->Awake();
        // Awake may have destroyed the component or queued its removal.
        if (!alive || c->m_destroyQueued) return;
    }
    // Checked afresh, because Awake may have turned the component or its object off, or a nested
    // call may have enabled it already.
    if (c->m_enabled && !c->m_enableCalled && c->m_gameObject->ActiveInHierarchy()) {
        c->m_enableCalled = true;
        // Listed before the hook, so that an OnEnable which turns the component off again finds it
        // in the list to remove.
        AddUpdater(c);
        c->OnEnable();
    }
    // May queue a component twice if it is toggled before starting; RunStarts skips the second
    // entry by m_started.
    if (c->m_enabled && !c->m_started) m_startQueue.emplace_back(c);
}

void Scene::DeactivateComponent(Component* c) {
    if (c->m_enableCalled) {
        // Cleared before the hook, so a nested call does not run OnDisable again.
        c->m_enableCalled = false;
        RemoveUpdater(c);
        c->OnDisable();
    }
}

void Scene::RunStarts() {
    std::vector<WeakRef<Component>> queue;
    // Starts queued by these hooks go to the emptied member queue and wait for the next call.
    queue.swap(m_startQueue);
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (!c || c->m_started || c->m_destroyQueued || c->m_gameObject->m_destroyQueued) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when it turns on
        c->m_started = true;
        c->Start();
    }
}

// Keeps the list sorted by attach order without duplicates. With orders 3, 7 and 9 listed, turning
// on 5 inserts it before 7. The edit count tells RunUpdates that indices may have shifted.
void Scene::AddUpdater(Component* c) {
    auto UpdatesBefore = [](const Component* a, std::uint64_t order) { return a->m_order < order; };
    if (c->m_inUpdateList || c->m_noUpdate || c->m_sleeping) return;
    c->m_inUpdateList = true;
    // Mostly appended: components turn on in about the order they were attached.
    if (m_updaters.empty() || m_updaters.back()->m_order < c->m_order)
        m_updaters.push_back(c);
    else
        m_updaters.insert(std::lower_bound(m_updaters.begin(), m_updaters.end(), c->m_order, UpdatesBefore), c);
    ++m_updaterEdits;
}

void Scene::RemoveUpdater(Component* c) {
    if (!c->m_inUpdateList) return;
    c->m_inUpdateList = false;
    auto UpdatesBefore = [](const Component* a, std::uint64_t order) { return a->m_order < order; };
    // The binary search needs the component's m_order, so this must run while the component still
    // exists.
    const auto it = std::lower_bound(m_updaters.begin(), m_updaters.end(), c->m_order, UpdatesBefore);
    if (it != m_updaters.end() && *it == c) m_updaters.erase(it);
    ++m_updaterEdits;
}

// Updates in attach order while steps may edit the list. If orders 3, 5, 7 are listed and the step
// of 5 turns off 3, the list becomes 5, 7; the search for the first order above 5 gives index 1,
// where a plain increment to 2 would miss 7.
void Scene::RunUpdates() {
    // Components attached from here on wait for the next frame.
    const std::uint64_t limit = m_nextOrder;
    std::size_t i = 0;
    while (i < m_updaters.size()) {
        Component* c = m_updaters[i];
        // The list is sorted, so everything after this one is new as well.
        if (c->m_order >= limit) break;
        // Listed components always have their object; its flags are read here at once
        // (IsActiveAndEnabled inlined), one load of the object for all of them.
        const GameObject* g = c->m_gameObject;
        // Those not yet started stay listed and are passed over until RunStarts reaches them.
        if (!c->m_started || c->m_destroyQueued || !c->m_enabled || g->m_destroyQueued || !g->m_activeInHierarchy) {
            ++i;
            continue;
        }
        // Copied because the component may be gone after its step.
        const std::uint64_t order = c->m_order;
        const std::uint64_t edits = m_updaterEdits;
        c->Update();
        if (m_updaterEdits == edits) {
            // The list is as it was, so `c` is still in it (a component that goes leaves it).
            if (c->m_noUpdate)
                RemoveUpdater(c);
            else
                ++i;
            continue;
        }
        // The step turned components on or off: carry on after `c` by its order.
        i = static_cast<std::size_t>(
            std::upper_bound(m_updaters.begin(), m_updaters.end(), order,
                             [](std::uint64_t o, const Component* x) { return o < x->m_order; }) -
            m_updaters.begin());
    }
}

void Scene::BroadcastFocus(bool focus) {
    const std::vector<Component*> snapshot = m_components;
    // All references are made before the first hook, so a component destroyed by an earlier hook
    // reads as null instead of dangling.
    std::vector<WeakRef<Component>> refs(snapshot.begin(), snapshot.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->m_awoken && c->IsActiveAndEnabled()) c->OnApplicationFocus(focus);
}

void Scene::BroadcastQuit() {
    const std::vector<Component*> snapshot = m_components;
    std::vector<WeakRef<Component>> refs(snapshot.begin(), snapshot.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->m_awoken && c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

// Only this object is flagged, not its children, whose components keep updating until the flush.
void Scene::QueueDestroy(GameObject* object) {
    if (object->m_destroyQueued) return;
    object->m_destroyQueued = true;
    m_destroyObjects.push_back(object);
}

void Scene::QueueDestroy(Component* component) {
    if (component->m_destroyQueued) return;
    component->m_destroyQueued = true;
    m_destroyComponents.push_back(component);
}

void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().Children()) CollectSubtree(child->gameObject(), out);
}

// Runs every OnDisable in the subtree before the first OnDestroy, then drops all plain pointers to
// the doomed components and objects, and frees them last. OnDestroy is kept for components whose
// Awake ran.
void Scene::DestroyNow(GameObject* object) {
    GameObject::NoteSceneEdit();
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<WeakRef<Component>> comps;
    for (GameObject* o : subtree)
        for (auto& c : o->m_components) comps.emplace_back(c.get());
    for (auto& ref : comps)
        if (Component* c = ref.Get()) DeactivateComponent(c);
    for (auto& ref : comps)
        if (Component* c = ref.Get(); c && c->m_awoken) c->OnDestroy();
    // Hooks may have created or destroyed further objects; collect the final subtree.
    subtree.clear();
    CollectSubtree(object, subtree);
    std::unordered_set<const Component*> doomed;
    for (GameObject* o : subtree)
        for (auto& c : o->m_components) doomed.insert(c.get());
    m_components.erase(std::remove_if(m_components.begin(), m_components.end(),
                                      [&](Component* c) { return !c || doomed.count(c); }),
                       m_components.end());
    for (const Component* c : doomed)
        if (c->m_inUpdateList) RemoveUpdater(const_cast<Component*>(c));
    object->transform().DetachFromParent();
    for (GameObject* o : subtree) {
        // A child queued on its own leaves the queue here, so no freed pointer remains in it.
        m_destroyObjects.erase(std::remove(m_destroyObjects.begin(), m_destroyObjects.end(), o),
                               m_destroyObjects.end());
        m_objects.erase(o);
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject::NoteSceneEdit();
    WeakRef<Component> ref(c);
    DeactivateComponent(c);
    if (ref && c->m_awoken) c->OnDestroy();
    // The hooks may already have destroyed the component.
    if (!ref) return;
    RemoveUpdater(c);
    m_components.erase(std::remove(m_components.begin(), m_components.end(), c), m_components.end());
    // Done before the erase below, which frees the component.
    if (c->m_searched) --c->m_gameObject->m_searchedComponents;
    auto& list = c->m_gameObject->m_components;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
}

// Loops until both queues are empty, as hooks may queue more. Objects go first, one at a time;
// components are taken only when no object waits.
void Scene::FlushDestroys() {
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        if (!m_destroyObjects.empty()) {
            GameObject* o = m_destroyObjects.front();
            m_destroyObjects.erase(m_destroyObjects.begin());
            if (m_objects.count(o)) DestroyNow(o);
            continue;
        }
        std::vector<Component*> comps;
        comps.swap(m_destroyComponents);
        // A component may belong to an object destroyed meanwhile: check it is still held.
        for (Component* c : comps)
            if (std::find(m_components.begin(), m_components.end(), c) != m_components.end())
                DestroyComponentNow(c);
    }
}

// Only the root's keep flag counts; one set on a child does not save it. The loop walks a copy
// because hooks may add roots.
void Scene::UnloadNonPersistent() {
    const std::vector<Transform*> roots = m_roots;
    for (Transform* r : roots) {
        GameObject* o = r->gameObject();
        if (!o->KeepOnLoad() && m_objects.count(o)) DestroyNow(o);
    }
}

}  // namespace engine
