// Button: a widget that clicks its listeners when the event system routes a click to it
// (pointer up on the same button it went down on, without dragging away) or when the
// automation protocol clicks it by path. Windows add their click listeners when they open.
//
// Decision: a button that is not interactable (its own flag, or an opacity group above it
// says so) still takes the pointer — taps on it do not fall through — but does not click.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Callback.h"

namespace engine {

using ClickCallback = Callback<>;

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ClickCallback> onClick;

    // Adds a click listener (a listener equal to one already there is added again).
    void AddListener(const ClickCallback& listener) { onClick.push_back(listener); }
    // Removes every listener equal to `listener`.
    void RemoveListener(const ClickCallback& listener);
    void RemoveAllListeners() { onClick.clear(); }
    // Its own flag, it is active and enabled, and no opacity group above forbids it.
    bool IsInteractable() const;
    // Clicks the listeners (over a copy) if the button is interactable; false if it is not.
    bool Click();

    void Reflect(Reflector& r) override;
};

}  // namespace engine
