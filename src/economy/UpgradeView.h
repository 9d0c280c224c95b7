// One row of an upgrade window: binds the row object's icon, level, description, buy
// button, price, progress bar and stars, and shows a stat on them. UpgradeRow (the row of
// every upgrade window) derives from it and adds its stat; the windows build and refresh them.
#pragma once

#include <string>
#include <vector>

#include "model/StatData.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

namespace winery {

// The "Fully upgraded" banner of a sheet whose stats are all at their maximum: made once
// along the foot of the window root `bg` (a plate with its label), hidden at first.
engine::GameObject* MakeFullyUpgradedBanner(engine::GameObject* bg);

class UpgradeView {
public:
    static constexpr const char* CAN_BUY_COLOR = "#0090FF";
    static constexpr const char* CANNOT_BUY_COLOR = "#BFBFBF";
    // The price reads dark on both buttons: white reaches only 3.3:1 on that blue and less
    // on the grey.
    static constexpr const char* CAN_BUY_TEXT_COLOR = "#08213F";
    static constexpr const char* CANNOT_BUY_TEXT_COLOR = "#4A4A4A";

    virtual ~UpgradeView();

    // Binds the children of `row` and listens to the buy button.
    virtual void Init(engine::GameObject* row);
    // The buy button was clicked; the row classes buy their stat.
    virtual void OnUpgradeClick() {}
    // Shows the row's stat; the row classes fill it in.
    virtual void Refresh() {}
    // Shows min(stars, max) stars and fills one per max/shown levels reached.
    virtual void ShowStar(int lv, int max);
    // The moment of a purchase: the row swells to PULSE_SCALE and settles over PULSE_TIME.
    void Pulse();
    static constexpr float PULSE_SCALE = 1.06f;
    static constexpr float PULSE_TIME = 0.3f;

    engine::GameObject* go = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtLv = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Image* imgUpgradeBtn = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Image* imgFill = nullptr;
    std::vector<engine::GameObject*> starList;
    // The coin beside the price ("Btn_upgrade/coin"), hidden at the maximum level.
    engine::GameObject* coin = nullptr;
    // The row's stat is at its maximum level (as last shown).
    bool atMax = false;

protected:
    // Writes one stat's level, description, button colour, price, bar and stars; a level the
    // guided tour gives away (`isFree`) says "Free" on its button instead of a price.
    void ShowStat(int lv, int max, bool canBuy, bool atMax, const std::string& desc, UpgradeDescArg arg, double value,
                  double cost, bool isFree = false);
};

}  // namespace winery
