/*
 * Simulates video ads, banners and interstitials over one shared state and a clock that Tick
 * advances. A rewarded show either makes the request current or queues a failure; Tick runs the
 * queued callbacks first, then moves the current video on and ends it through Finish. CloseEarly
 * bypasses Finish and queues only the hidden callback. Requests are held as raw pointers, so each
 * must outlive its last callback.
 */
#include "sdk/AdService.h"

#include <deque>
#include <utility>

#include "engine/platform/App.h"
#include "engine/time/Time.h"

namespace sdk {

namespace {
struct AdState {
    AdMode mode = AdMode::Ready;
    double videoSeconds = 5.0;
    RewardedRequest* playing = nullptr;
    Playback playback;
    bool displayed = false;
    std::deque<std::function<void()>> due;  // callbacks for the next frame
    std::vector<std::string> calls;
    bool bannerShowing = false;
};
AdState& State() {
    static AdState s;
    return s;
}

// Clears playing before the handlers run, so a handler can already show the next video; the reward
// comes before the hidden callback.
void Finish(bool rewarded) {
    AdState& s = State();
    RewardedRequest* r = s.playing;
    s.playing = nullptr;
    if (!r) return;
    if (rewarded && r->onReward) r->onReward(AdService::AD_UNIT_ID, Reward{});
    if (r->onHidden) r->onHidden(AdService::AD_UNIT_ID);
}

const bool g_registered = [] {
    engine::App::RegisterSystem(engine::FramePhase::PlatformEvents, "sdk.ads",
                                [] { AdService::Tick(engine::Time::UnscaledDeltaTime()); });
    return true;
}();
}  // namespace

void AdService::Initialize(AdMode mode, double videoSeconds) {
    Reset();
    State().mode = mode;
    State().videoSeconds = videoSeconds;
}

AdMode AdService::Mode() { return State().mode; }

// Fail mode still answers ready, so the failure is seen only after a show.
bool AdService::IsRewardedReady() { return State().mode != AdMode::Unready && State().playing == nullptr; }

void AdService::ShowRewarded(RewardedRequest& request) {
    AdState& s = State();
    s.calls.push_back("rewarded:" + request.placement);
    RewardedRequest* r = &request;
    // A show during a running video fails too and leaves that video untouched.
    if (s.mode == AdMode::Unready || s.mode == AdMode::Fail || s.playing) {
        s.due.push_back([r] {
            if (r->onFailed) r->onFailed(AD_UNIT_ID, ERROR_NO_FILL);
        });
        return;
    }
    s.playing = r;
    s.displayed = false;
    s.playback = Playback{request.placement, s.mode == AdMode::Instant ? 0.0 : s.videoSeconds,
                          s.mode == AdMode::Instant ? 0.0 : s.videoSeconds};
}

bool AdService::CloseEarly() {
    AdState& s = State();
    if (!s.playing || !Current()->canClose) return false;
    RewardedRequest* r = s.playing;
    s.playing = nullptr;
    s.due.push_back([r] {
        if (r->onHidden) r->onHidden(AD_UNIT_ID);
    });
    return true;
}

std::optional<Playback> AdService::Current() {
    if (!State().playing) return std::nullopt;
    Playback p = State().playback;
    // In a 5-second video with 3 seconds left, 5 - 3 = 2 allows closing; the 1e-9 absorbs rounding
    // from the summed frame times.
    p.canClose = State().displayed && p.length - p.secondsLeft >= CLOSABLE_AFTER - 1e-9;
    return p;
}

void AdService::Tick(double unscaledDelta) {
    AdState& s = State();
    // Most frames have nothing due (a std::deque allocates even when empty).
    if (!s.due.empty()) {
        // Swapped out first because a callback may show again and push into s.due, which would
        // invalidate this loop's iterators.
        std::deque<std::function<void()>> due;
        due.swap(s.due);
        for (auto& f : due) f();
    }
    if (!s.playing) return;
    if (!s.displayed) {
        // The video appears on the frame after the show; its clock starts then.
        s.displayed = true;
        if (s.playing->onDisplayed) s.playing->onDisplayed(AD_UNIT_ID);
        // An Instant video has length 0 and ends in the same Tick that displayed it.
        if (s.playing && s.playback.secondsLeft <= 0) Finish(true);
        return;
    }
    s.playback.secondsLeft -= unscaledDelta;
    if (s.playback.secondsLeft <= 1e-9) Finish(true);
}

void AdService::ShowInterstitial() { State().calls.push_back("interstitial"); }

bool AdService::IsBannerReady() { return State().mode != AdMode::Unready; }

bool AdService::IsBannerShowing() { return State().bannerShowing; }

void AdService::ShowBanner() {
    State().calls.push_back("banner:show");
    State().bannerShowing = true;
}

void AdService::HideBanner() {
    State().calls.push_back("banner:hide");
    State().bannerShowing = false;
}

const std::vector<std::string>& AdService::Calls() { return State().calls; }

// Keeps the mode and video length but drops the call log, the banner and queued callbacks; a video
// in progress ends without any callback.
void AdService::Reset() {
    AdState fresh;
    fresh.mode = State().mode;
    fresh.videoSeconds = State().videoSeconds;
    State() = std::move(fresh);
}

}  // namespace sdk
