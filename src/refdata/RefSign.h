// One sign-in day per row (counting from 1): the kind and amount of its reward.
// Read by the daily sign-in.
#pragma once

#include <string>
#include <string_view>

#include "refdata/RewardType.h"
#include "refdata/RefRecord.h"

namespace winery {

class RefSign : public RefRecord<RefSign> {
public:
    int Day = 0;
    winery::RewardType RewardType = winery::RewardType{};
    int RewardNum = 0;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "Day"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
