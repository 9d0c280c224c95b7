// The runner's developer command, the same requests the developer menu makes (F1 with
// --dev); refused with an error unless winery was started with --dev:
//   {"cmd":"dev","open":"ShopWindow"}   opens CheatWindow, MainWindow, SettingWindow, ShopWindow,
//                                       SignWindow or the menu itself (DevMenuWindow)
//   {"cmd":"dev","load":"sign"}         loads the sign-in ("sign") or task ("task") table
// The answer carries the open windows.
#include "app/Runner.h"
#include "screens/DevMenu.h"
#include "ui/WindowMgr.h"

namespace winery::app {

using nlohmann::json;

namespace {

json Dev(Runner& r, const json& cmd) {
    if (!r.GetSession().Opts().dev) throw CommandError("dev needs winery started with --dev");
    const bool open = cmd.contains("open"), load = cmd.contains("load");
    if (open == load) throw CommandError("dev needs one of \"open\" or \"load\"");
    std::string error;
    const bool done =
        open ? DevMenu::Open(Runner::TextArg(cmd, "open"), error) : DevMenu::Load(Runner::TextArg(cmd, "load"), error);
    if (!done) throw CommandError(error);
    json a{{"ok", true}};
    a["openWindows"] = WindowMgr::Instance().openList;
    return a;
}

const bool g_registered = [] {
    Runner::AddCommand("dev", Dev);
    return true;
}();

}  // namespace

}  // namespace winery::app
