// Shared check for the three buildings' stat tables: each case puts one stat at a level (a
// stat already there is left as it was loaded) and expects its value, the cost of its next
// level, the key it is saved under and the level stored under that key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/LocalSave.h"
#include "core/StringFormat.h"

namespace winery::test {

template <class Type>
struct StatLevelCase {
    Type type;
    int level;
    double value;
    double cost;
};

// `getData(type)` is the owner's stat of that type; `keyPattern` its save key with the type's
// name for "{0}" (e.g. "0_MachineData_{0}").
template <class Type, class GetData>
void ExpectStatLevels(const std::vector<StatLevelCase<Type>>& cases, GetData getData, const std::string& keyPattern) {
    for (const StatLevelCase<Type>& c : cases) {
        auto* data = getData(c.type);
        ASSERT_NE(data, nullptr) << EnumName(c.type);
        if (c.level != data->Lv()) {
            data->SetLv(c.level);
            data->CountCost();
        }
        EXPECT_EQ(data->GetValue(), c.value) << EnumName(c.type) << c.level;
        EXPECT_EQ(data->GetCost(), c.cost) << EnumName(c.type) << c.level;
        EXPECT_EQ(data->key, Format(keyPattern, EnumName(c.type)));
        // A level never set reads as 1, as the stat itself reads it.
        EXPECT_EQ(LocalSave::GetInt(data->key, 1), c.level) << EnumName(c.type) << c.level;
    }
}

}  // namespace winery::test
