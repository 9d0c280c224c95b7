// A new vintage: the estate is traded for a lasting bonus on every barrel's price. The HUD
// offers it (VintageHud), its window explains it and its held button asks for it; at the end
// of that frame the composition root runs it between two frames: WriteNewVintage writes the
// reset and the next vintage in one save transaction, then the game restarts its scene from
// the save, as a relaunch would. A kill at any moment thus leaves the old estate with its old
// bonus or the new estate with the new bonus, and the running game never writes the old
// estate over the new one.
//
// Kept: diamonds, the tutorial, settings, the sign-in, the shop, tasks, grade and score, the
// helicopter's wait, the vintage count and its sums. Starts again: the thirteen stats at their
// first level, cash, the grapes on the vines, in baskets, on trucks and in the press, the
// barrels in the stations and on the forklifts, the measured income figure, the boosts, the
// double-revenue bank and the offline stamp and offer (a stamp of 0 pays nothing, so no clock move around the reset
// pays for time the old estate spent).
#pragma once

#include <functional>

namespace winery {

// Whether the offer shows, and why.
enum class VintageOffer {
    // Not now: the tutorial runs, play has not started, or the vintage has sold too little.
    None = 0,
    // A new vintage raises every sale's pay by at least VintageMgr::OFFER_GAIN.
    Gain,
    // Every stat is at its highest level: there is nothing left to buy in this vintage.
    AllMax,
};

class NewVintage {
public:
    // Whether and why the HUD offers a new vintage now.
    static VintageOffer Offer();
    // Whether every stat of the three buildings is at its highest level.
    static bool AllStatsMax();
    // The held confirm button: the new vintage starts between this frame and the next.
    static void Request();
    static bool Requested();
    // Writes the new vintage (every reset write and the next vintage's count and sums) in one
    // save transaction. Only the composition root calls it, with nothing of the old estate
    // left to run after it.
    static void WriteNewVintage();
    // What rebuilds the game from the save once the new vintage is written; installed by the
    // composition root.
    using Restart = std::function<void()>;
    static void SetRestart(Restart restart);
    // Runs a requested new vintage: the writes, then the restart. Called between frames.
    static bool RunRequested();
};

}  // namespace winery
