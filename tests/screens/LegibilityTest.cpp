// Every label a player can see is readable: drawn at least 14 pixels high on a 540x960
// screen, and at least 4.5:1 in contrast (WCAG AA) against what is drawn behind it. The
// check walks the UI system's real draw list of the running game, screen by screen: for
// each shown text it composites the images under the label's centre in draw order (sprites
// by the mean of their pixels under the label, tinted), then compares every colour run of
// the label with that backdrop. A label with no plate under it (one that sits on the
// scene itself) fails too, since the scene behind it changes as the camera moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Session.h"
#include "model/CurrencyMgr.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRoot.h"
#include "refdata/RefOffice.h"
#include "rewards/OfflineWindow.h"
#include "engine/physics/Physics.h"
#include "screens/BattleWindow.h"
#include "screens/CameraCtrl.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"
#include "ui/WindowMgr.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery::test {
namespace {

using engine::Color;

float Channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}

float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color below, Color src, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return {below.r + (src.r - below.r) * alpha, below.g + (src.g - below.g) * alpha,
            below.b + (src.b - below.b) * alpha, 1.0f};
}

// The mean colour (and mean coverage) of the part of an image's sprite that lies under
// `area`, mapped linearly from the image's rect.
Color SpriteMean(const engine::Image& image, const engine::ScreenRect& rect, const engine::ScreenRect& area) {
    std::shared_ptr<const engine::Sprite> sprite = image.spriteAsset;
    if (!sprite && !image.sprite.empty()) sprite = engine::Resources::LoadSprite(image.sprite);
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return {1, 1, 1, 1};
    const engine::Vec2 lo = rect.Min(), hi = rect.Max();
    const float w = std::max(1.0f, hi.x - lo.x), h = std::max(1.0f, hi.y - lo.y);
    const engine::Vec2 alo = area.Min(), ahi = area.Max();
    const int x0 = std::clamp(static_cast<int>((alo.x - lo.x) / w * sprite->width), 0, sprite->width - 1);
    const int x1 = std::clamp(static_cast<int>((ahi.x - lo.x) / w * sprite->width), x0 + 1, sprite->width);
    // Sprite rows run from the top; screen y runs up.
    const int y0 = std::clamp(static_cast<int>((hi.y - ahi.y) / h * sprite->height), 0, sprite->height - 1);
    const int y1 = std::clamp(static_cast<int>((hi.y - alo.y) / h * sprite->height), y0 + 1, sprite->height);
    double r = 0, g = 0, b = 0, a = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &sprite->pixels[(static_cast<std::size_t>(y) * sprite->width + x) * 4];
            const double pa = p[3] / 255.0;
            r += p[0] / 255.0 * pa;
            g += p[1] / 255.0 * pa;
            b += p[2] / 255.0 * pa;
            a += pa;
            n += 1;
        }
    if (a <= 0) return {0, 0, 0, 0};
    return {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), static_cast<float>(a / n)};
}

struct Finding {
    std::string label, problem;
};

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->Name();
    for (const engine::Transform* t = go->transform().Parent(); t; t = t->Parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

// Checks every shown label of the current frame; one finding per failing label.
std::vector<Finding> CheckScreen() {
    std::vector<engine::DrawItem> items;
    engine::UISystem::CollectDrawList(items);
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto* text = dynamic_cast<const engine::Text*>(items[i].graphic);
        if (!text || text->PlainText().find_first_not_of(" \n") == std::string::npos) continue;
        if (items[i].alpha * text->color.a < 0.05f) continue;
        // A label fading in or out with its plate (one opacity group over both) is judged
        // as its group will be at full opacity.
        const float groupAlpha = std::max(items[i].alpha, 1e-3f);
        const float alpha = text->color.a;
        const engine::ScreenRect& r = items[i].rect;
        // Labels off screen are checked too: a pan brings them in.
        const engine::Vec2 c = r.Center();
        const std::string label = PathOf(text->gameObject()) + " \"" + text->PlainText().substr(0, 24) + "\"";
        const float px = static_cast<float>(text->fontSize) * items[i].unitScale.y;
        if (px < 13.95f) findings.push_back({label, "drawn " + std::to_string(px) + " px high"});

        // The backdrop, composited bottom-up over black and over white: a plate that lets
        // the scene through must pass over both.
        Color overBlack{0, 0, 0, 1}, overWhite{1, 1, 1, 1};
        float cover = 0;
        const float glyphH = std::min(std::abs(r.height), px * 1.2f);
        const engine::ScreenRect area{c.x - std::min(std::abs(r.width), px * 2.0f) * 0.5f, c.y - glyphH * 0.5f,
                                      std::min(std::abs(r.width), px * 2.0f), glyphH};
        for (std::size_t j = 0; j < i; ++j) {
            const auto* image = dynamic_cast<const engine::Image*>(items[j].graphic);
            if (!image || !items[j].rect.Contains(c)) continue;
            if (image->filled && image->fillAmount < 1.0f) continue;
            Color src = image->color;
            float a = std::min(1.0f, items[j].alpha / groupAlpha) * image->color.a;
            if (!image->sprite.empty() || image->spriteAsset) {
                const Color mean = SpriteMean(*image, items[j].rect, area);
                src = {src.r * mean.r, src.g * mean.g, src.b * mean.b, 1};
                a *= mean.a;
            }
            if (a < 0.01f) continue;
            overBlack = Over(overBlack, src, a);
            overWhite = Over(overWhite, src, a);
            cover = cover + (1 - cover) * a;
        }
        if (cover < 0.6f) {
            findings.push_back({label, "no plate behind it (cover " + std::to_string(cover) + ")"});
            continue;
        }
        for (const engine::TextRun& run : text->Runs()) {
            if (run.text.find_first_not_of(" \n") == std::string::npos) continue;
            const Color ink = run.tinted ? run.color : text->color;
            const float worst = std::min(Contrast(Over(overBlack, ink, alpha), overBlack),
                                         Contrast(Over(overWhite, ink, alpha), overWhite));
            if (worst < 4.5f) {
                std::ostringstream s;
                s << "contrast " << worst << ":1";
                findings.push_back({label, s.str()});
            }
        }
    }
    return findings;
}

// One line per label and problem, the first screen it was seen on only.
std::string Describe(const std::string& screen, const std::vector<Finding>& findings) {
    static std::set<std::string> seen;
    std::string out;
    for (const Finding& f : findings)
        if (seen.insert(f.label + f.problem).second) out += screen + ": " + f.label + ": " + f.problem + "\n";
    return out;
}

class LegibilityTest : public InProcessGameTest {};

TEST_F(LegibilityTest, EveryLabelOfPlayAndOfEveryWindowIsLargeAndContrastedEnough) {
    Boot(true);
    std::string failures = Describe("loading", CheckScreen());
    Do(R"({"cmd":"advance","seconds":4})");
    // A minute of play: station counts, tips and the HUD's own labels have shown up.
    Do(R"({"cmd":"advance","seconds":60})");
    // A sale's rising label, at the train.
    if (auto* hud = dynamic_cast<BattleWindow*>(WindowMgr::Instance().GetWindow("BattleWindow")))
        hud->ShowSalePopup(1234, {7, 0, 1.5f});
    Do(R"({"cmd":"frames","n":2})");
    failures += Describe("play", CheckScreen());
    for (const char* window : {"GrapeUpgradeWindow", "MachineUpgradeWindow", "OfficeUpgradeWindow", "FlyRewardWindow",
                               "DoubleRVWindow", "ADUpWindow", "MsgTipWindow", "ShopWindow", "SignWindow", "MainWindow",
                               "PauseWindow", "SettingWindow", "GameOverWindow", "CheatWindow"}) {
        WindowMgr::Instance().OpenWindow(window);
        Do(R"({"cmd":"advance","seconds":1})");
        failures += Describe(window, CheckScreen());
        WindowMgr::Instance().CloseWindow(window);
        Do(R"({"cmd":"advance","seconds":1})");
    }
    // The welcome-back window as a returning player meets it: an offer for five minutes'
    // earnings after an hour away, its amounts filled in.
    Do(R"({"cmd":"advance","seconds":1})");
    ASSERT_NE(OfflineWindow::Instance(), nullptr);
    OfflineWindow::Instance()->OpenWindow(300, 3600);
    Do(R"({"cmd":"advance","seconds":1})");
    failures += Describe("OfflineWindow (offer)", CheckScreen());
    WindowMgr::Instance().CloseWindow("OfflineWindow");
    Do(R"({"cmd":"advance","seconds":1})");
    // With cash to spend the buy buttons turn blue; with every stat at its maximum the
    // office's sheet shows its banner.
    CurrencyMgr::Instance().SetGold(1e9);
    for (auto& [type, data] : OfficeMgr::Existing()->GetOfficeGroup(0)->dataDic)
        if (data->ref) data->SetLv(data->ref->MaxLv);
    for (const char* window : {"GrapeUpgradeWindow", "MachineUpgradeWindow", "OfficeUpgradeWindow"}) {
        WindowMgr::Instance().OpenWindow(window);
        Do(R"({"cmd":"advance","seconds":1})");
        failures += Describe(std::string(window) + " (rich)", CheckScreen());
        WindowMgr::Instance().CloseWindow(window);
        Do(R"({"cmd":"advance","seconds":1})");
    }
    EXPECT_EQ(failures, "");
}

TEST_F(LegibilityTest, TheGuideAndTheVideoOverlayAreReadable) {
    Boot(false);
    Do(R"({"cmd":"advance","seconds":5})");
    std::string failures = Describe("guide", CheckScreen());
    WindowMgr::Instance().OpenWindow("AdVideoWindow");
    Do(R"({"cmd":"advance","seconds":1})");
    failures += Describe("video", CheckScreen());
    EXPECT_EQ(failures, "");
}

// A sale's "+$N" and the "+N/s" under the cash both read: a sale seen just under the cash,
// at the train or right below the income plate, rises beside or under that plate, never over it.
TEST_F(LegibilityTest, ASaleLabelRisesClearOfTheIncomeUnderTheCash) {
    Boot(true);
    Do(R"({"cmd":"advance","seconds":5})");
    auto* hud = dynamic_cast<BattleWindow*>(WindowMgr::Instance().GetWindow("BattleWindow"));
    CameraCtrl* cam = CameraCtrl::Instance();
    ASSERT_TRUE(hud && hud->txtIncome && cam && cam->m_camera);
    engine::GameObject* plate = hud->txtIncome->transform().Parent()->gameObject();
    const engine::ScreenRect under = engine::UISystem::ScreenRectOf(plate);
    // The ground the camera sees at a screen point.
    const auto groundAt = [cam](engine::Vec2 p) {
        const engine::Ray ray = engine::Physics::ScreenPointToRay(*cam->m_camera, p);
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    };
    const struct {
        const char* where;
        engine::Vec3 at;
    } sales[] = {
        {"at the train", {7, 0, 1.5f}},
        {"right under the income plate", groundAt({under.Center().x, under.Min().y - 30})},
        {"under the plate's left edge", groundAt({under.Min().x, under.Min().y - 60})},
    };
    for (const auto& sale : sales) {
        hud->ShowSalePopup(1234, sale.at);
        engine::GameObject* label = nullptr;
        for (engine::GameObject* p : hud->salePopups)
            if (p->ActiveSelf()) label = p;
        ASSERT_TRUE(label) << sale.where;
        for (float t = 0; t < BattleWindow::SALE_POPUP_TIME && label->ActiveSelf(); t += 0.1f) {
            const engine::ScreenRect r = engine::UISystem::ScreenRectOf(label);
            const bool overlaps = r.Min().x < under.Max().x && r.Max().x > under.Min().x && r.Min().y < under.Max().y &&
                                  r.Max().y > under.Min().y;
            EXPECT_FALSE(overlaps) << "a sale " << sale.where << " covers the income label " << t << " s in: " << r.Min().x << "," << r.Min().y << " " << r.Max().x << "," << r.Max().y;
            Do(R"({"cmd":"advance","seconds":0.1})");
        }
        Do(R"({"cmd":"advance","seconds":2})");
    }
}

}  // namespace
}  // namespace winery::test
