// The player's own manager: a place for per-player play logic, empty in this game.
// BattleMgr calls StartBattle as the first step of play.
#pragma once

#include "core/Singleton.h"

namespace winery {

class PlayerMgr : public Singleton<PlayerMgr> {
public:
    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // Play starts (nothing to do).
    void StartBattle() {}
    void OnUpdate() {}
};

}  // namespace winery
