/*
 * Fills one sign-in day's record by column name, with the reward kind read as an enum.
 */
#include "refdata/RefSign.h"

namespace winery {

void RefSign::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<winery::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

}  // namespace winery
