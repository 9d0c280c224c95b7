// Test fixture for moving the clock under a running game: the game scene of a returning
// player (past the tutorial, a few launches in, so every rule of play is in force) with a
// sign-in table of 100 a day, a few seconds into play. Every payment the game announces is
// checked as it happens: none may be negative.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/Session.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "engine/storage/KeyValueStore.h"
#include "refdata/RefSign.h"
#include "support/WorldTest.h"

namespace winery::test {

class ClockWorld : public WorldTest {
protected:
    // Builds the game with `signDays` rows in the sign-in table.
    void BuildGame(int signDays) {
        for (int d = 1; d <= signDays; ++d) {
            auto row = std::make_unique<RefSign>();
            row->Day = d;
            row->RewardNum = 100;
            RefSign::cacheMap.Set(d, std::move(row));
        }
        engine::Storage::Current().SetInt("TutorialID", 2);
        engine::Storage::Current().SetInt("GameCount", 3);
        // Sales paid 3.5 cash a second over the last five minutes of play: offline earnings pay.
        engine::Storage::Current().SetString("0_SecondIncome", "3.5 300");
        app::BuildGameScene();
        Advance(4);
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, "gold", [](Payload& p) {
                              EXPECT_GE(p.at(0).As<double>(), 0) << "a negative payment";
                          }));
    }
    // The device clock, as the game reads it.
    static std::int64_t Now() { return TimeMgr::GetTimeStamp(true); }
    // A saved time stamp (0 when none).
    static std::int64_t Saved(std::string_view key) { return TimeMgr::ReadStamp(key).value_or(0); }
};

}  // namespace winery::test
