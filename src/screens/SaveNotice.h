// The one on-screen word about the save: a strip under the cash panel that shows while
// progress is not reaching lasting storage, and goes once it does again. "Storage is full:
// progress is not saved" while the disk (or the browser's quota) refuses writes for space;
// "Winery is already open in another window" while another copy owns the save and this one
// saves nothing. One object made with the game scene, over every window, in every game
// state; it never takes a tap.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace winery {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* FULL_TEXT = "Storage is full: progress is not saved";
    static constexpr const char* ELSEWHERE_TEXT = "Winery is already open in another window";

    // The text shown for `problem`; empty for none.
    static std::string TextFor(engine::SaveProblem problem);
    // The live notice (nullptr before the game scene is built).
    static SaveNotice* Existing();
    // Whether the strip is on screen, and what it says.
    bool Shown() const;
    std::string Text() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    engine::SaveProblem m_shown = engine::SaveProblem::None;
    engine::GameObject* m_strip = nullptr;
    engine::Text* m_text = nullptr;
};

}  // namespace winery
