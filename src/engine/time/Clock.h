// The real-world clock: UTC and local time. The window uses SystemClock; headless runs and
// tests use ManualClock, which moves with the frames and can be set or shifted so that
// time away from the game can be simulated.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    virtual double UtcNow() const = 0;
    // Local time minus UTC, in seconds, at the given moment.
    virtual int LocalOffsetSeconds(double utcSeconds) const = 0;
    // Told of every frame's unscaled delta by the app loop.
    virtual void OnFrame(double unscaledDelta) { (void)unscaledDelta; }

    // The local calendar date and time of the current moment.
    LocalDateTime LocalNow() const;
    static LocalDateTime ToLocal(double utcSeconds, int offsetSeconds);

    // The clock every game read goes through; a SystemClock until another is installed.
    static Clock& Current();
    static void Install(std::unique_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    double UtcNow() const override;
    int LocalOffsetSeconds(double utcSeconds) const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double startUtc = 1767225600.0 /* 2026-01-01 00:00 UTC */) : m_now(startUtc) {}
    double UtcNow() const override { return m_now; }
    int LocalOffsetSeconds(double) const override { return m_localOffset; }
    void OnFrame(double unscaledDelta) override { m_now += unscaledDelta; }

    void Set(double utcSeconds) { m_now = utcSeconds; }
    void Shift(double seconds) { m_now += seconds; }
    void SetLocalOffset(int seconds) { m_localOffset = seconds; }

private:
    double m_now;
    int m_localOffset = 0;
};

}  // namespace engine
