// The local rewarded-video, interstitial and banner service: what an ad network's SDK is
// for the game. A shown video plays for a few seconds of real time (the window draws it as
// a full-screen overlay with a countdown) and then grants its reward; the player may close
// it early, which grants nothing. Every callback is delivered on the main thread at the
// start of a frame, never inside the call that showed the video. Modes make the service
// never ready, fail every show, or grant at once, for tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class AdMode { Ready, Unready, Fail, Instant };

struct Reward {
    std::string label = "Reward";
    int amount = 1;
    // "label:amount", the text form the game logs.
    std::string ToString() const { return label + ":" + std::to_string(amount); }
};

// A rewarded-video request: placement and level are set before each show; the handlers
// are attached once.
struct RewardedRequest {
    std::string placement;
    int level = 0;
    bool analyticsEnabled = false;
    std::function<void(const std::string& adUnitId)> onDisplayed;
    std::function<void(const std::string& adUnitId)> onClicked;
    std::function<void(const std::string& adUnitId)> onHidden;
    std::function<void(const std::string& adUnitId, int errorCode)> onFailed;
    std::function<void(const std::string& adUnitId, const Reward& reward)> onReward;
};

// The video on screen, for the overlay.
struct Playback {
    std::string placement;
    double secondsLeft = 0;
    double length = 0;
    // Whether the player may close it now (after CLOSABLE_AFTER seconds of the video).
    bool canClose = false;
};

class AdService {
public:
    static constexpr const char* AD_UNIT_ID = "winery-local-rewarded";
    static constexpr const char* NETWORK_NAME = "WineryLocalAds";
    static constexpr int ERROR_NO_FILL = 204;
    // Seconds a video plays before it may be closed early, as ad networks do.
    static constexpr double CLOSABLE_AFTER = 2.0;

    // Starts the service in `mode`; a video lasts `videoSeconds` of real time.
    static void Initialize(AdMode mode, double videoSeconds = 5.0);
    static AdMode Mode();
    static bool IsRewardedReady();
    // Shows a rewarded video for `request` (kept by reference until the video ends).
    static void ShowRewarded(RewardedRequest& request);
    // The player closes the video before its end: hidden, no reward. Ignored (false)
    // while no video plays or before it may be closed.
    static bool CloseEarly();
    static std::optional<Playback> Current();

    static void ShowInterstitial();
    static bool IsBannerReady();
    static bool IsBannerShowing();
    static void ShowBanner();
    static void HideBanner();
    // Every show, interstitial and banner call in order ("rewarded:MachineUp", "interstitial", "banner:show", …).
    static const std::vector<std::string>& Calls();

    // Delivers due callbacks and runs the video clock; once per frame.
    static void Tick(double unscaledDelta);
    // Back to a freshly started service (tests).
    static void Reset();
};

}  // namespace sdk
