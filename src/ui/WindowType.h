// The enumerations of the window framework: the UI layer a window lives under, the kind of
// its open and close animation, and whether a shared modal mask is in use. Window
// templates name them; WindowMgr, BaseWindow and MaskItemView read them.
#pragma once

#include <string_view>
#include <vector>

#include "core/EnumNames.h"

namespace winery {

enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

enum class UIMaskState { None = 0, Use = 1 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::WindowType, {winery::WindowType::Normal, "Normal"}, {winery::WindowType::Modal, "Modal"},
                  {winery::WindowType::Tips, "Tips"}, {winery::WindowType::System, "System"});
WINERY_ENUM_NAMES(winery::OpenAnimType, {winery::OpenAnimType::None, "None"},
                  {winery::OpenAnimType::Position, "Position"}, {winery::OpenAnimType::Scale, "Scale"},
                  {winery::OpenAnimType::Alpha, "Alpha"}, {winery::OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"},
                  {winery::OpenAnimType::Custom, "Custom"});
WINERY_ENUM_NAMES(winery::UIMaskState, {winery::UIMaskState::None, "None"}, {winery::UIMaskState::Use, "Use"});

namespace winery {

// The declared names of an enumeration in value order (values 0..n-1), for template fields.
template <class E>
std::vector<std::string_view> EnumNameList() {
    std::vector<std::string_view> names;
    for (const auto& [value, name] : EnumTraits<E>::entries) names.push_back(name);
    return names;
}

}  // namespace winery
