/*
 * Plays named clips by moving a time forward and calling handlers for the events it passes. The
 * Add methods and Reflect only edit parallel lists and set a dirty flag; Compile turns those lists
 * into the clip table and cached pointers when they are next needed. Update compiles, enters a
 * start clip, lets one trigger or the bool rules choose, then hands each stretch of time to
 * FireEvents. Handlers may restart clips or destroy the animator in the middle of that, so the
 * steps after a handler go on only when FireEvents returns true.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

// Sentinel "time before the clip began", so that events at 0 fire on the first step.
constexpr float BEFORE_START = -1.0f;
// A looping clip stepped by many lengths in one frame fires at most this many loops.
constexpr int MAX_LOOPS_PER_STEP = 64;

std::string OwnerName(const Component& c) {
    return c.gameObject() ? c.gameObject()->Name() : std::string("?");
}

}  // namespace

void Animator::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("clips", m_clipNames);
    r.Field("clipLengths", m_clipLengths);
    r.Field("loopingClips", m_loopingClips);
    r.Field("defaultClip", m_defaultClip);
    r.Field("eventClips", m_eventClips);
    r.Field("eventTimes", m_eventTimes);
    r.Field("eventNames", m_eventNames);
    r.Field("triggerNames", m_triggerNames);
    r.Field("triggerClips", m_triggerClips);
    r.Field("boolNames", m_boolNames);
    r.Field("boolClips", m_boolClips);
    m_dirty = true;
}

void Animator::AddClip(std::string_view name, float length, bool loop) {
    const auto it = std::find(m_clipNames.begin(), m_clipNames.end(), name);
    if (it == m_clipNames.end()) {
        m_clipNames.emplace_back(name);
        // Pads missing lengths with 0 and drops surplus ones, so the new length lands at its
        // name's index: with 3 names now and 1 length, it grows to 2 before the push makes 3.
        m_clipLengths.resize(m_clipNames.size() - 1, 0.0f);
        m_clipLengths.push_back(length);
    } else {
        const auto i = static_cast<std::size_t>(it - m_clipNames.begin());
        m_clipLengths.resize(std::max(m_clipLengths.size(), i + 1), 0.0f);
        m_clipLengths[i] = length;
    }
    std::erase(m_loopingClips, std::string(name));
    if (loop) m_loopingClips.emplace_back(name);
    m_dirty = true;
}

void Animator::AddEvent(std::string_view clip, float time, std::string_view eventName) {
    // Cut to the shortest list so the new entry shares one index in all three: sizes 3, 2, 3
    // become 2 and the event goes in at index 2.
    const std::size_t n = std::min({m_eventClips.size(), m_eventTimes.size(), m_eventNames.size()});
    m_eventClips.resize(n);
    m_eventTimes.resize(n);
    m_eventNames.resize(n);
    m_eventClips.emplace_back(clip);
    m_eventTimes.push_back(time);
    m_eventNames.emplace_back(eventName);
    m_dirty = true;
}

void Animator::AddTriggerRule(std::string_view trigger, std::string_view clip) {
    m_triggerNames.resize(std::min(m_triggerNames.size(), m_triggerClips.size()));
    m_triggerClips.resize(m_triggerNames.size());
    m_triggerNames.emplace_back(trigger);
    m_triggerClips.emplace_back(clip);
    m_dirty = true;
}

void Animator::AddBoolRule(std::string_view boolName, std::string_view clip) {
    m_boolNames.resize(std::min(m_boolNames.size(), m_boolClips.size()));
    m_boolClips.resize(m_boolNames.size());
    m_boolNames.emplace_back(boolName);
    m_boolClips.emplace_back(clip);
    m_dirty = true;
}

void Animator::SetDefaultClip(std::string_view clip) {
    m_defaultClip = clip;
    m_dirty = true;
}

void Animator::Compile() const {
    if (!m_dirty) return;
    m_dirty = false;
    // Clearing the table invalidates every cached Clip pointer, so the rule clips and the current
    // clip are looked up again below.
    m_clips.clear();
    if (m_clipNames.size() != m_clipLengths.size())
        Log::Error("Animator on " + OwnerName(*this) + ": clips and clipLengths differ in length");
    for (std::size_t i = 0; i < std::min(m_clipNames.size(), m_clipLengths.size()); ++i) {
        const float length = m_clipLengths[i];
        Clip clip;
        // NaN, infinite and negative lengths become 0, so the clamp of event times below has a
        // valid upper bound.
        clip.length = std::isfinite(length) && length > 0.0f ? length : 0.0f;
        clip.loop = std::find(m_loopingClips.begin(), m_loopingClips.end(), m_clipNames[i]) != m_loopingClips.end();
        m_clips[m_clipNames[i]] = std::move(clip);
    }
    const std::size_t events = std::min({m_eventClips.size(), m_eventTimes.size(), m_eventNames.size()});
    if (events != m_eventClips.size() || events != m_eventTimes.size() || events != m_eventNames.size())
        Log::Error("Animator on " + OwnerName(*this) + ": eventClips, eventTimes and eventNames differ in length");
    for (std::size_t i = 0; i < events; ++i) {
        const auto it = m_clips.find(m_eventClips[i]);
        if (it == m_clips.end()) {
            Log::Error("Animator on " + OwnerName(*this) + ": event " + m_eventNames[i] + " names no clip " +
                       m_eventClips[i]);
            continue;
        }
        const float t = std::isfinite(m_eventTimes[i]) ? std::clamp(m_eventTimes[i], 0.0f, it->second.length) : 0.0f;
        it->second.events.push_back({t, m_eventNames[i]});
    }
    // Stable, so events at the same time fire in the order they were listed.
    for (auto& [name, clip] : m_clips)
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    if (m_triggerNames.size() != m_triggerClips.size() || m_boolNames.size() != m_boolClips.size())
        Log::Error("Animator on " + OwnerName(*this) + ": a rule list and its clip list differ in length");
    m_default = m_clips.contains(m_defaultClip) ? m_defaultClip : std::string();
    if (!m_defaultClip.empty() && m_default.empty())
        Log::Error("Animator on " + OwnerName(*this) + ": no default clip " + m_defaultClip);
    // A rule whose clip is unknown keeps its slot as nullptr, so index i still means the same rule
    // in the names and the clips.
    auto resolve = [&](const std::vector<std::string>& clips, std::size_t n, std::vector<const Clip*>& out) {
        out.assign(n, nullptr);
        for (std::size_t i = 0; i < n; ++i)
            if (const auto it = m_clips.find(clips[i]); it != m_clips.end()) out[i] = &it->second;
    };
    resolve(m_boolClips, std::min(m_boolNames.size(), m_boolClips.size()), m_boolRuleClips);
    resolve(m_triggerClips, std::min(m_triggerNames.size(), m_triggerClips.size()), m_triggerRuleClips);
    // Found again by name, so a playing clip carries on at its time with the rebuilt length and
    // events; a removed one gives nullptr, which Update turns into no clip.
    const auto current = m_clips.find(m_current);
    m_currentClip = current == m_clips.end() ? nullptr : &current->second;
    m_boolsDirty = true;
}

void Animator::ResolveBools() const {
    if (!m_boolsDirty) return;
    m_boolsDirty = false;
    m_boolRuleValues.assign(m_boolRuleClips.size(), nullptr);
    for (std::size_t i = 0; i < m_boolRuleValues.size(); ++i)
        if (const auto it = m_bools.find(m_boolNames[i]); it != m_bools.end()) m_boolRuleValues[i] = &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto it = m_bools.find(name); it != m_bools.end()) {
        it->second = value;
    } else {
        m_bools.emplace(std::string(name), value);
        // Only a new entry needs the rules resolved again; a changed value is seen through the
        // pointers they hold.
        m_boolsDirty = true;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
    if (!m_triggers.contains(name)) m_triggers.emplace(name);
}

void Animator::SetTrigger(std::string_view name, float secondsAgo) {
    SetTrigger(name);
    m_triggerLeads.insert_or_assign(std::string(name), Lead{std::max(0.0f, secondsAgo), Time::FrameCount()});
}

void Animator::ResetTrigger(std::string_view name) {
    if (const auto it = m_triggers.find(name); it != m_triggers.end()) m_triggers.erase(it);
    // The lead goes too, or a later plain SetTrigger of this name would start its clip partway in.
    if (const auto it = m_triggerLeads.find(name); it != m_triggerLeads.end()) m_triggerLeads.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.contains(name);
}

void Animator::SetEventHandler(std::string_view eventName, EventHandler handler) {
    if (!handler) {
        if (const auto it = m_handlers.find(eventName); it != m_handlers.end()) m_handlers.erase(it);
        return;
    }
    m_handlers.insert_or_assign(std::string(eventName), std::move(handler));
}

void Animator::ClearEventHandlers() {
    m_handlers.clear();
}

float Animator::GetClipLength(std::string_view clip) const {
    Compile();
    const auto it = m_clips.find(clip);
    return it == m_clips.end() ? 0.0f : it->second.length;
}

bool Animator::HasClip(std::string_view clip) const {
    Compile();
    return m_clips.contains(clip);
}

bool Animator::Play(std::string_view clip) {
    if (!HasClip(clip)) return false;
    // Keeps the next Update from replacing this clip with the start state.
    m_started = true;
    Enter(std::string(clip), true);
    return true;
}

void Animator::Rebind() {
    Compile();
    m_bools.clear();
    // The cached pointers lead into the map just emptied, so they must be resolved again before
    // use.
    m_boolsDirty = true;
    m_triggers.clear();
    m_triggerLeads.clear();
    m_started = true;
    Enter(m_default, false);
}

void Animator::Awake() {
    Compile();
}

void Animator::Enter(const std::string& clip, bool triggered) {
    const auto it = m_clips.find(clip);
    m_currentClip = it == m_clips.end() ? nullptr : &it->second;
    if (m_currentClip)
        m_current = clip;
    else
        m_current.clear();
    m_time = 0.0f;
    m_fresh = true;
    m_triggered = triggered && !m_current.empty();
    // Counts restarts of the same clip as well, which comparing names would miss.
    ++m_generation;
}

const std::string& Animator::BoolChoice() const {
    ResolveBools();
    // A true bool whose clip is missing is passed over, and the next rule gets its turn.
    for (std::size_t i = 0; i < m_boolRuleValues.size(); ++i)
        if (m_boolRuleClips[i] && m_boolRuleValues[i] && *m_boolRuleValues[i]) return m_boolClips[i];
    return m_default;
}

// The range leaves out `from` and takes in `to`, so an event exactly on a step's end fires in that
// step and not again in the next. Starting at -1 brings in events at 0.
bool Animator::FireEvents(float from, float to, float frameEnd) {
    if (!m_currentClip) return true;
    const std::vector<Event>& events = m_currentClip->events;
    // Most steps pass no event.
    if (std::none_of(events.begin(), events.end(), [&](const Event& e) { return e.time > from && e.time <= to; }))
        return true;
    // Names are copied first: a handler may edit the clips or the handlers.
    std::vector<std::pair<std::string, float>> calls;
    for (const Event& e : events)
        if (e.time > from && e.time <= to) calls.emplace_back(e.name, e.time);
    const unsigned generation = m_generation;
    const auto life = LifeToken();
    for (const auto& [name, time] : calls) {
        const auto h = m_handlers.find(name);
        if (h == m_handlers.end()) continue;
        const EventHandler handler = h->second;  // a handler may replace itself
        // Dividing by the speed turns clip time into frame seconds: an event at 0.5 with the frame
        // ending at 0.6 and speed 2 was 0.05 s ago. A speed of 0 gives 0 instead of a division by
        // zero.
        m_eventLateness = speed > 0.0f ? std::max(0.0f, (frameEnd - time) / speed) : 0.0f;
        handler();
        // Tested before any member is touched, since the handler may have destroyed this object.
        if (!life->alive) return false;
        m_eventLateness = 0.0f;
        if (m_generation != generation) return false;
    }
    return true;
}

void Animator::Update() {
    Compile();
    if (!m_started) {
        m_started = true;
        Enter(BoolChoice(), false);
    }
    bool consumed = false;
    float frameDelta = Time::DeltaTime();
    for (std::size_t i = 0; i < m_triggerRuleClips.size() && !consumed && !m_triggers.empty(); ++i) {
        if (!m_triggerRuleClips[i]) continue;
        const auto set = m_triggers.find(m_triggerNames[i]);
        if (set == m_triggers.end()) continue;
        m_triggers.erase(set);
        // With `secondsAgo` 0.01, a frame of 0.02 and speed 1, the clip starts 0.01 in when set
        // this frame and 0.03 in when set in an earlier one.
        if (const auto lead = m_triggerLeads.find(m_triggerNames[i]); lead != m_triggerLeads.end()) {
            // Set with its moment: the clip has run since then (this frame's rest when set
            // before this update, and the whole frame too when set after the last one).
            frameDelta = lead->second.secondsAgo + (lead->second.frame < Time::FrameCount() ? frameDelta : 0.0f);
            m_triggerLeads.erase(lead);
        }
        Enter(m_triggerClips[i], true);
        consumed = true;
    }
    if (!consumed && !m_triggered) {
        const std::string& choice = BoolChoice();
        if (choice != m_current) Enter(choice, false);
    }

    if (m_current.empty()) return;
    const float dt = frameDelta * speed;
    // A paused animator still takes a zero step for a fresh clip, so its events at 0 fire; the
    // negated test also counts a NaN step as no step.
    if (!(dt > 0.0f) && !m_fresh) return;
    if (!m_currentClip) {  // the clip was removed since it started
        m_current.clear();
        return;
    }
    // Copied: a handler may rebuild the clip table.
    const float length = m_currentClip->length;
    const bool loop = m_currentClip->loop;
    float from = m_fresh ? BEFORE_START : m_time;
    float to = m_time + std::max(0.0f, dt);
    m_fresh = false;

    if (!loop || m_triggered) {
        if (to < length) {
            // The time is stored only when no handler changed the clip; otherwise it would
            // overwrite the new clip's start.
            if (FireEvents(from, to, to)) m_time = to;
            return;
        }
        if (from >= length) return;  // held at its end
        if (!FireEvents(from, length, to)) return;
        m_time = length;
        if (m_triggered) {
            m_triggered = false;
            // Time past the end is dropped: the next clip starts at 0 and advances from the next
            // update.
            Enter(BoolChoice(), false);
        }
        return;
    }
    // A loop without length would never use up `to` below; its events, all clamped to 0, fire
    // once, on the fresh step.
    if (length <= 0.0f) {
        if (from < 0.0f) FireEvents(from, 0.0f, to);
        return;
    }
    int loops = 0;
    // With length 1, time 0.8 and a step of 0.5, `to` is 1.3: the events in (0.8, 1] fire, then
    // `to` becomes 0.3 and the events from 0 to 0.3 fire.
    while (to > length) {
        if (!FireEvents(from, length, to)) return;
        to -= length;
        from = BEFORE_START;
        // Past the cap the whole loops left are skipped with their events, while fmod keeps the
        // position within the clip.
        if (++loops >= MAX_LOOPS_PER_STEP) to = std::fmod(to, length);
    }
    if (FireEvents(from, to, to)) m_time = to;
}

}  // namespace engine
