// Stepped routines as C++20 coroutines. A routine runs its first step when it is started
// on a RoutineRunner, then waits on what it co_awaits: NextFrame{}, WaitSeconds{s} (game
// time), WaitUntil{predicate}, another routine's handle, or a not yet started routine
// (started on the same runner and awaited). Runners are resumed by the app loop after the
// per-frame hooks, on the main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Coroutine.h"

namespace engine {

class RoutineRunner;

struct NextFrame {};
struct WaitSeconds {
    double seconds = 0;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Names one started routine; empty when default-made.
class RoutineHandle {
public:
    RoutineHandle() = default;
    std::uint64_t Id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t m_id = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, Until, Routine };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        std::int64_t waitFrame = 0;
        double waitUntilTime = 0;
        std::function<bool()> waitPredicate;
        RoutineHandle waitRoutine;
        Routine* pendingChild = nullptr;
        RoutineRunner* runner = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitSeconds w);
        coro::suspend_always await_transform(WaitUntil w);
        coro::suspend_always await_transform(RoutineHandle h);
        coro::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle Release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    Handle m_handle = nullptr;
};

// Hosts routines and resumes them once per frame.
class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine's first step now and keeps it until it ends or is stopped.
    RoutineHandle Start(Routine routine, std::string name = {});
    void Stop(RoutineHandle handle);
    void StopByName(const std::string& name);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    // Whether any runner still runs the routine (routines may wait across runners).
    static bool IsRunningAnywhere(RoutineHandle handle);
    std::size_t Count() const;

    // Resumes every routine whose wait is over; called once per frame.
    void Tick();
    // Ticks every live runner in creation order (the app loop's routine phase).
    static void TickAll();

private:
    struct Entry {
        std::uint64_t id = 0;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Ready(const Entry& e) const;
    void Resume(std::uint64_t id);
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;
    void Prune();

    std::vector<Entry> m_entries;
    std::uint64_t m_resuming = 0;
};

}  // namespace engine
