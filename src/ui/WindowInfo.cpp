/*
 * Binds the settings of a window to the field names its template uses.
 */
#include "ui/WindowInfo.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(WindowInfo);

void WindowInfo::Reflect(engine::Reflector& r) {
    // The name list is in value order, so a name's position is its value: "Tips" at index 2 is
    // WindowType::Tips.
    r.Enum("windowType", windowType, EnumNameList<WindowType>());
    r.Enum("openAnimType", openAnimType, EnumNameList<OpenAnimType>());
    r.Enum("closeAnimType", closeAnimType, EnumNameList<OpenAnimType>());
    r.Field("animTime", animTime);
    r.Field("closeOnEmpty", closeOnEmpty);
    r.Field("mask", mask);
    r.Field("defaultPos", defaultPos);
    r.Field("openPos", openPos);
    r.Field("group", group);
}

}  // namespace winery
