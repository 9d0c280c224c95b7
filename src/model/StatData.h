// The one form of an upgradable stat, shared by the grape field's, the machine group's and
// the office's stats. A building's stat family is described once, as data (GrapeStats,
// MachineStats, OfficeStats): its table row, the message a level-up sends, the tutorial
// step that makes one stat's next level free, and per stat type how its value follows from
// the level and how the upgrade window's label shows it. The cost of the next level is the
// table's BaseCost times the level, a new save starts at the table's DefaultLv, and the
// highest level is the table's MaxLv. GrapeData, MachineData and OfficeData are this form
// for the three families; their owners read them with ReadTable, the upgrade windows level
// them up.
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "model/BaseData.h"

namespace winery {

class StatOwner;

// How a stat's value follows from its level.
enum class StatValue {
    // level + offset (a count, a capacity, a price).
    Offset,
    // level x LEVEL_BONUS in single precision (a speed bonus: level 1 gives 0.0500000007,
    // as the speeds built on it expect).
    Bonus,
};

// What an upgrade row's label shows of its stat's value.
enum class UpgradeDescArg { Whole = 0, Percent, None };

// One stat type of a family: its value rule and its label format.
template <class Type>
struct StatRule {
    Type type;
    StatValue value;
    int offset;
    UpgradeDescArg label;
};

template <class Family>
class StatData : public BaseData {
public:
    // Each level of a Bonus stat adds 5 %.
    static constexpr float LEVEL_BONUS = 0.05f;

    using Row = typename Family::Row;
    using StatType = typename Family::Type;
    using Dic = std::map<StatType, std::unique_ptr<StatData>>;

    // One stat per stat type of the family's table (the first row of a type wins), each
    // reading its level from the key `keyFormat` filled with `ownerID` and the type's name.
    static void ReadTable(Dic& dic, std::string_view keyFormat, int ownerID, StatOwner* owner);

    // Binds the stat to its design row and owner, mends a damaged level and computes the cost.
    void SetRef(const Row* row, StatOwner* owner);
    // Recomputes the price of the next level from the current level.
    void CountCost();
    // The cash price of the next level.
    double GetCost() const { return cost; }
    // Whether the cash balance covers the cost.
    bool CanUpgrade() const;
    // Whether the level has reached the row's highest level.
    bool IsMax() const;
    // Whether the running tutorial step makes this stat's next level free.
    bool IsTutorial() const;
    // The value the current level gives.
    double GetValue() const;
    // The stat type of the row (the family's first type when there is no row).
    StatType Type() const;
    // How the upgrade row's label shows the value.
    UpgradeDescArg DescArg() const;
    // Pays the cost unless free, raises the level, recomputes the cost, refreshes the owner,
    // sends the family's upgrade message and reports "<type>:<level>-<max level>".
    void LvUp(bool isFree) override;

    const Row* ref = nullptr;
    double cost = 0;

private:
    // The rule of this stat's type, or nullptr for a type the family does not know.
    const StatRule<StatType>* Rule() const;

    StatOwner* m_owner = nullptr;
};

}  // namespace winery
