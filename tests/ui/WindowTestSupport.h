// A window world for framework tests: a resource root in a temporary folder holding the
// game's mask and close-layer templates plus window templates written by each test, the
// game's UI root, and probe windows that record every lifecycle hook in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Send.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace winery::test {

// Hook calls of every probe window, as "<window>.<hook>".
inline std::vector<std::string>& ProbeCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// A window that records its hooks; N only makes distinct classes (ProbeA, ProbeB, ...).
template <int N>
class ProbeWindow : public BaseWindowWrapper<ProbeWindow<N>> {
public:
    void InitCtrl() override { Record("InitCtrl"); }
    void OnPreOpen() override { Record("OnPreOpen"); }
    void OnOpen() override { Record("OnOpen"); }
    void OnPreClose() override { Record("OnPreClose"); }
    void OnClose() override {
        Record("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override {
        Record("InitMsg");
        Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack(this, &ProbeWindow::OnTime));
    }
    void ClearMsg() override {
        Record("ClearMsg");
        Send::UnregisterMsg(SendType::TimeUpdate, BroadcastCallBack(this, &ProbeWindow::OnTime));
    }
    void OnTime(Payload&) { Record("heard"); }

private:
    void Record(const char* hook) { ProbeCalls().push_back(this->WindowName() + "." + hook); }
};

using ProbeA = ProbeWindow<0>;
using ProbeB = ProbeWindow<1>;
using ProbeC = ProbeWindow<2>;

class WindowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        static const bool registered = engine::ComponentRegistry::Register<ProbeA>("ProbeA") &&
                                       engine::ComponentRegistry::Register<ProbeB>("ProbeB") &&
                                       engine::ComponentRegistry::Register<ProbeC>("ProbeC");
        (void)registered;
        ProbeCalls().clear();
        namespace fs = std::filesystem;
        fs::create_directories(m_dir.File("ui/Prefab"));
        for (const char* prefab : {"WindowMask.json", "WindowClose.json"})
            fs::copy_file(fs::path(WINERY_RESOURCES_DIR) / "ui/Prefab" / prefab,
                          m_dir.File("ui/Prefab") + "/" + prefab);
        engine::Resources::SetRoot(m_dir.Path());
        root = UIRootTwoD::Create();
    }

    // Writes the template "ui/Win_<name>": a full-screen window carrying the component
    // `component` (none when empty), WindowInfo with `infoFields` (JSON object text) and
    // a centred 400×400 panel image as its one widget.
    void WriteWindow(const std::string& name, const std::string& infoFields, const std::string& component) {
        const std::string comps =
            R"({"type":"UIRect","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},)"
            R"({"type":"WindowInfo","fields":)" +
            infoFields + "}" + (component.empty() ? "" : R"(,{"type":")" + component + R"("})");
        const std::string text = R"({"version":1,"root":{"name":"Win_)" + name + R"(","layer":"UI","components":[)" +
                                 comps +
                                 R"(],"children":[{"name":"Panel","layer":"UI","components":[)"
                                 R"({"type":"UIRect","fields":{"sizeDelta":[400,400]}},{"type":"Image"}]}]}})";
        WriteFile("ui/Win_" + name + ".json", text);
    }
    void WriteFile(const std::string& path, const std::string& text) {
        const std::string full = m_dir.File(path);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::FILE* f = std::fopen(full.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // Hook calls recorded since the last Take, then forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(ProbeCalls());
        return out;
    }

    void Tap(engine::Vec2 p) {
        engine::Input::InjectTouchDown(0, p);
        Step();
        engine::Input::InjectTouchUp(0, p);
        Step();
    }

    WindowMgr& Windows() { return WindowMgr::Instance(); }
    UIRootTwoD* root = nullptr;

private:
    TempDir m_dir;
};

}  // namespace winery::test
