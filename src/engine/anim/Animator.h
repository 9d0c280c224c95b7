// Animator: named clips with lengths and timed events, bool and trigger parameters, and a
// small state machine that picks the clip to play. Characters walk, run and gather by bools,
// the crane unloads by a trigger whose clip calls the game back at its events, tips close by
// a trigger. The game sets parameters and event handlers; the animator advances in its own
// Update with the scaled frame delta times `speed`.
//
// The state machine, each Update:
//   1. A set trigger that has a rule (in rule order) is consumed and its clip starts from
//      the beginning, from whatever was playing. A triggered clip plays once to its end.
//   2. Otherwise, unless a triggered clip is still playing, the first bool rule whose bool
//      is true picks the clip (the default clip when none is); a change starts it from 0.
//   3. The clip's time advances; every event whose time is passed fires once per pass (a
//      looping clip fires its events again on each loop), in time order.
// Triggers without a rule stay set until consumed or reset (a template may leave a trigger
// unused). A parameter set by a component that updates after the animator takes effect on
// the next frame. Templates declare clips and rules as parallel lists (see Reflect).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    using EventHandler = std::function<void()>;

    float speed = 1.0f;  // playback rate; 0 pauses

    // Template fields: clips, clipLengths, loopingClips, defaultClip; eventClips, eventTimes,
    // eventNames (one event per index); triggerNames/triggerClips and boolNames/boolClips
    // (one rule per index, earlier rules first); speed.
    void Reflect(Reflector& r) override;

    // Adds (or replaces) a clip; takes effect at once.
    void AddClip(std::string_view name, float length, bool loop = false);
    // Adds an event at `time` seconds into `clip` (clamped to the clip's length).
    void AddEvent(std::string_view clip, float time, std::string_view eventName);
    // The trigger `trigger` plays `clip` once.
    void AddTriggerRule(std::string_view trigger, std::string_view clip);
    // While `boolName` is true (and no earlier bool rule holds) `clip` plays.
    void AddBoolRule(std::string_view boolName, std::string_view clip);
    // The clip that plays when no bool rule holds ("" plays nothing).
    void SetDefaultClip(std::string_view clip);

    void SetBool(std::string_view name, bool value);
    // False for a bool never set.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    // A trigger whose moment was `secondsAgo` seconds before the end of the current frame:
    // the clip it starts is as far on, at the animator's next update, as if it had started
    // then (so a clip started mid-frame keeps its timing at any frame rate).
    void SetTrigger(std::string_view name, float secondsAgo);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Calls `handler` when an event of that name fires (replacing an earlier handler);
    // an empty handler removes it. Events without a handler pass silently. During a handler
    // EventLateness() says how long before the end of the frame the event's moment was.
    void SetEventHandler(std::string_view eventName, EventHandler handler);
    float EventLateness() const { return m_eventLateness; }

    void ClearEventHandlers();

    // Length of the named clip in seconds; 0 when there is no such clip.
    float GetClipLength(std::string_view clip) const;
    bool HasClip(std::string_view clip) const;
    // The clip playing now ("" for none) and its time in seconds.
    const std::string& CurrentClip() const { return m_current; }
    float CurrentTime() const { return m_time; }
    // Starts `clip` from its beginning at once, as a trigger would; false for an unknown clip.
    bool Play(std::string_view clip);
    // Back to the default state: bools false, triggers cleared, the default clip from 0.
    void Rebind();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Clip {
        float length = 0;
        bool loop = false;
        std::vector<Event> events;  // sorted by time
    };

    // Builds the clip table from the template lists when they changed, and resolves the
    // rules' and the current clip's entries in it, so that a frame looks no name up.
    void Compile() const;
    // Points each bool rule at its parameter's value (after a new bool or a Rebind).
    void ResolveBools() const;
    void Enter(const std::string& clip, bool triggered);
    const std::string& BoolChoice() const;
    // Fires the events of the current clip in (from, to]; false when a handler changed the
    // clip or destroyed the animator, so the caller must stop. `frameEnd` is where the clip's
    // time would stand at the end of the frame (past its end for a clip that ends), for the
    // events' lateness.
    bool FireEvents(float from, float to, float frameEnd);

    // Template lists (the source of truth, so copies of an object carry them).
    std::vector<std::string> m_clipNames;
    std::vector<float> m_clipLengths;
    std::vector<std::string> m_loopingClips;
    std::string m_defaultClip;
    std::vector<std::string> m_eventClips;
    std::vector<float> m_eventTimes;
    std::vector<std::string> m_eventNames;
    std::vector<std::string> m_triggerNames;
    std::vector<std::string> m_triggerClips;
    std::vector<std::string> m_boolNames;
    std::vector<std::string> m_boolClips;

    mutable bool m_dirty = true;
    mutable std::map<std::string, Clip, std::less<>> m_clips;
    mutable std::string m_default;
    // Resolved by Compile: each rule's clip (nullptr when missing) and the current clip's.
    mutable std::vector<const Clip*> m_boolRuleClips;
    mutable std::vector<const Clip*> m_triggerRuleClips;
    mutable const Clip* m_currentClip = nullptr;
    // Each bool rule's value in m_bools (nullptr: never set); map values keep their place.
    mutable std::vector<const bool*> m_boolRuleValues;
    mutable bool m_boolsDirty = true;

    std::map<std::string, bool, std::less<>> m_bools;
    std::set<std::string, std::less<>> m_triggers;
    // Triggers set with a moment: how long before the end of the frame they were set in.
    struct Lead {
        float secondsAgo = 0;
        std::int64_t frame = 0;
    };
    std::map<std::string, Lead, std::less<>> m_triggerLeads;
    float m_eventLateness = 0;
    std::map<std::string, EventHandler, std::less<>> m_handlers;

    std::string m_current;
    float m_time = 0;
    bool m_fresh = false;       // the current clip has not advanced yet (events at 0 are due)
    bool m_triggered = false;   // the current clip was started by a trigger and plays once
    bool m_started = false;     // the default state has been entered
    unsigned m_generation = 0;  // bumped on every clip start
};

}  // namespace engine
