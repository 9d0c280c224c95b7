// The scene-wide owner of the office groups (there is one, id 0): builds it at start-up
// and passes the truck boost's switches to it. Launch initialises it after the grape field
// and before the machine; sales, trucks and the office window look the group up here.
#pragma once

#include <memory>
#include <vector>

#include "core/Payload.h"
#include "core/Singleton.h"
#include "winery/OfficeGroup.h"

namespace winery {

class OfficeMgr : public SingletonComponent<OfficeMgr> {
public:
    // Makes group 0 and registers the ADUpUse handler.
    void Init();
    // Unregisters the handler.
    void Clear();

    // The first group with `index` as its id, or nullptr.
    OfficeGroup* GetOfficeGroup(int index) const;
    // Bus handler [ADUpType, bool in use]: the truck boost switches group 0's flag.
    void ADUpUse(Payload& payload);

    std::vector<std::unique_ptr<OfficeGroup>> groupList;

protected:
    void OnDestroy() override;
};

}  // namespace winery
