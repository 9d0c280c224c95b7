/*
 * Runs coroutines step by step. A co_await goes through await_transform, which writes the wait
 * condition into the promise and suspends; on a later Tick, Ready tests that condition and Resume
 * runs the next step. Stopping only marks an entry, and Prune later destroys marked and finished
 * frames. Runners register in one global list, through which TickAll drives them and a routine can
 * wait for one that belongs to another runner.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <array>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Ids are shared by all runners, so one id names one routine anywhere. They start at 1 because
// m_resuming uses 0 for no step running.
std::uint64_t g_nextRoutineId = 1;
// Never destroyed: runners owned by scene objects may outlive ordinary statics at exit.
std::vector<RoutineRunner*>& Runners() {
    static auto* runners = new std::vector<RoutineRunner*>();
    return *runners;
}
}  // namespace

// Swallowing the exception keeps it from reaching the runner. The coroutine then ends, so a
// routine waiting for it goes on as after a normal finish.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::Frame;
    waitFrame = Time::FrameCount();
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    waitKind = WaitKind::Seconds;
    // Recorded too, so that a wait of 0 seconds still lasts until the next frame.
    waitFrame = Time::FrameCount();
    waitUntilTime = Time::GameTime() + w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    waitKind = WaitKind::Until;
    waitPredicate = std::move(w.predicate);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    waitKind = WaitKind::Routine;
    waitRoutine = h;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    // The runner starts the child right after this step suspends.
    waitKind = WaitKind::Routine;
    waitRoutine = RoutineHandle();
    // A temporary in a co_await expression lives until that expression ends, so the pointer holds
    // across the suspension; Resume moves the routine out before the parent runs again.
    pendingChild = &child;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

RoutineRunner::RoutineRunner() { Runners().push_back(this); }

RoutineRunner::~RoutineRunner() {
    // Leaves the list before destroying frames, so that code run by their destructors no longer
    // finds this runner there.
    auto& r = Runners();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    for (Entry& e : m_entries)
        if (e.handle) e.handle.destroy();
}

// Runs the first step, up to the first suspension, before returning; the handle may thus name a
// routine that has already finished.
RoutineHandle RoutineRunner::Start(Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    Entry e;
    e.id = g_nextRoutineId++;
    e.name = std::move(name);
    e.handle = routine.Release();
    e.handle.promise().runner = this;
    const std::uint64_t id = e.id;
    m_entries.push_back(std::move(e));
    Resume(id);
    return RoutineHandle(id);
}

RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) {
    for (Entry& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

const RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) const {
    for (const Entry& e : m_entries)
        if (e.id == id) return &e;
    return nullptr;
}

void RoutineRunner::Resume(std::uint64_t id) {
    Entry* e = FindEntry(id);
    if (!e || e->stopped || !e->handle || e->handle.done()) return;
    Routine::Handle h = e->handle;
    // Steps nest when one calls Start: if routine 1 starts routine 2, m_resuming goes 0, 1, 2, 1,
    // 0, and the pruning below waits for the last 0.
    const std::uint64_t outer = m_resuming;
    m_resuming = id;
    h.promise().waitKind = Routine::WaitKind::None;
    h.resume();
    m_resuming = outer;
    // A step that awaited a fresh routine: start it now and wait for its handle.
    if (!h.done() && h.promise().pendingChild) {
        Routine child = std::move(*h.promise().pendingChild);
        h.promise().pendingChild = nullptr;
        const RoutineHandle ch = Start(std::move(child));
        h.promise().waitRoutine = ch;
    }
    if (m_resuming == 0) Prune();
}

bool RoutineRunner::Ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    switch (p.waitKind) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frame: return Time::FrameCount() > p.waitFrame;
        case Routine::WaitKind::Seconds:
            // The margin absorbs floating-point rounding: with a target of 2.5, a clock at
            // 2.4999999999 is enough.
            return Time::FrameCount() > p.waitFrame && Time::GameTime() + 1e-9 >= p.waitUntilTime;
        case Routine::WaitKind::Until: return !p.waitPredicate || p.waitPredicate();
        case Routine::WaitKind::Routine: return !IsRunningAnywhere(p.waitRoutine);
    }
    return true;
}

void RoutineRunner::Tick() {
    if (m_entries.empty()) return;
    // Steps can add and remove entries, so this walks a copy of the ids and looks each up anew.
    // Routines started meanwhile wait for the next Tick; so does a parent whose freshly awaited
    // child ends in this one, as the parent stands earlier in the list.
    std::vector<std::uint64_t> ids;
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
        const Entry* e = FindEntry(id);
        if (e && !e->stopped && e->handle && !e->handle.done() && Ready(*e)) Resume(id);
    }
    Prune();
}

void RoutineRunner::Prune() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Destroying the frame of a step that is still executing is undefined behaviour, hence the
        // m_resuming test.
        if ((it->stopped || !it->handle || it->handle.done()) && it->id != m_resuming) {
            if (it->handle) it->handle.destroy();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// A routine may stop itself: it is only marked, runs on to its next suspension and is pruned
// afterwards, while IsRunning already says false.
void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.Id())) e->stopped = true;
    if (m_resuming == 0) Prune();
}

void RoutineRunner::StopByName(const std::string& name) {
    for (Entry& e : m_entries)
        if (!name.empty() && e.name == name) e.stopped = true;
    if (m_resuming == 0) Prune();
}

void RoutineRunner::StopAll() {
    for (Entry& e : m_entries) e.stopped = true;
    if (m_resuming == 0) Prune();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle.Id());
    return e && !e->stopped && e->handle && !e->handle.done();
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return !e.stopped && e.handle && !e.handle.done();
    }));
}

bool RoutineRunner::IsRunningAnywhere(RoutineHandle handle) {
    for (const RoutineRunner* r : Runners())
        if (r->IsRunning(handle)) return true;
    return false;
}

void RoutineRunner::TickAll() {
    // The runners as they stand now (one made during the ticks waits for the next frame), on
    // the stack for the usual few: this runs every frame.
    constexpr std::size_t FEW = 16;
    const std::vector<RoutineRunner*>& all = Runners();
    const std::size_t n = all.size();
    std::array<RoutineRunner*, FEW> few;
    std::vector<RoutineRunner*> many;
    RoutineRunner* const* snapshot = few.data();
    if (n <= FEW) {
        std::copy(all.begin(), all.end(), few.begin());
    } else {
        many = all;
        snapshot = many.data();
    }
    // A tick may destroy a runner that comes later in the snapshot, so each address is looked up
    // in the live list before it is used.
    for (std::size_t i = 0; i < n; ++i)
        if (RoutineRunner* r = snapshot[i]; std::find(Runners().begin(), Runners().end(), r) != Runners().end())
            r->Tick();
}

}  // namespace engine
