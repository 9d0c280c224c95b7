// The scene-wide owner of the grape fields (there is one, id 0): builds it from the
// "Grape/Grape" template at start-up, relays the truck-waiting and upgrade-effect messages
// to it, and in a developer run harvests everything on the G key. Launch initialises it and calls m_Update
// every frame of a battle.
#pragma once

#include <memory>
#include <vector>

#include "core/Payload.h"
#include "core/Singleton.h"
#include "vineyard/GrapeField.h"

namespace winery {

class GrapeMgr : public SingletonComponent<GrapeMgr> {
public:
    // InitField, then InitMsg.
    void Init();
    // Builds field 0 from the "Grape/Grape" template; no field when the template is missing.
    void InitField();
    // Registers the CanLoadGrape and GrapeUpgradeEffect handlers.
    void InitMsg();
    // Unregisters the handlers.
    void Clear();
    void ClearMsg();

    // A truck is waiting: the waiting workers of field 0 try to reach it.
    void CanLoadGrape(Payload& payload);
    // The grape upgrade window closed after an upgrade: field 0 plays its effect.
    void GrapeUpgradeEffect(Payload& payload);
    // The first field with `index` as its id, or nullptr.
    GrapeField* GetGrapeField(int index) const;
    // Per battle frame: in a developer run the G key harvests every field.
    void m_Update();
    // Switches the G-key harvest cheat on or off (on only in a `--dev` run; off by default,
    // so a player's build ignores the key).
    static void SetCheatKey(bool on);
    static bool CheatKey();

    std::vector<std::unique_ptr<GrapeField>> fieldList;

protected:
    void OnDestroy() override;
};

}  // namespace winery
