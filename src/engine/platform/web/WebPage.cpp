#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/storage/KeyValueStore.h"

namespace engine::web {

namespace {
struct State {
    WindowPlayer* player = nullptr;
    bool quitDone = false;
    SaveStatus save;
    bool failing = false;
};
State& S() {
    static State s;
    return s;
}

// The page-side pieces are JavaScript, left as written.
// clang-format off
// Starts a flush of the save folder for everything written up to `generation`; the page
// script queues it behind a running one and reports back through winery_save_flushed.
EM_JS(void, JsRequestFlush, (double generation), {
    if (Module.wineryFlush) Module.wineryFlush(generation);
});

EM_JS(int, JsSaveLoaded, (), { return Module.winerySaveLoaded ? 1 : 0; });

EM_JS(int, JsSaveOwner, (), { return Module.wineryOwner === false ? 0 : 1; });

EM_JS(void, JsWatchLifecycle, (), {
    document.addEventListener('visibilitychange', function() {
        Module._winery_page_visibility(document.visibilityState === 'hidden' ? 0 : 1);
    });
    window.addEventListener('pagehide', function() { Module._winery_page_hide(); });
    window.addEventListener('pageshow', function(e) {
        if (e.persisted) Module._winery_page_show();
    });
});

// A mark in the page's performance timeline and an event "winery:<name>" for its script.
EM_JS(void, JsMark, (const char* name), {
    var text = UTF8ToString(name);
    if (self.performance && performance.mark) performance.mark(text);
    window.dispatchEvent(new Event('winery:' + text));
});
// clang-format on
}  // namespace

void PersistSaveFolder() {
    S().save.loaded = JsSaveLoaded() != 0;
    S().save.owner = JsSaveOwner() != 0;
    if (!S().save.owner) {
        // Another tab owns the save: this one plays on what it saved and keeps nothing.
        Storage::SetPlatformProblem(SaveProblem::OpenElsewhere);
        Log::Warning("Save store: the game is open in another tab, which owns the save; this tab saves nothing");
    }
    Storage::SetAfterWrite([] {
        ++S().save.writes;
        if (S().save.owner) JsRequestFlush(static_cast<double>(S().save.writes));
    });
}

void WatchPageLifecycle(WindowPlayer& player) {
    S().player = &player;
    JsWatchLifecycle();
}

void RunOnAnimationFrames(void (*frame)()) {
    // 0 frames a second: the browser's animation frame, at the display's rate.
    emscripten_set_main_loop(frame, 0, 1);
}

SaveStatus CurrentSaveStatus() {
    return S().save;
}

void MarkTime(const char* name) {
    JsMark(name);
}

}  // namespace engine::web

using engine::web::S;

extern "C" {

// The page was hidden (0) or shown (1).
EMSCRIPTEN_KEEPALIVE void winery_page_visibility(int visible) {
    if (S().player) S().player->ChangeFocus(visible != 0);
}

// The page is going away (closed, reloaded, navigated from, or put in the back-forward cache).
EMSCRIPTEN_KEEPALIVE void winery_page_hide() {
    if (!S().player) return;
    S().player->ChangeFocus(false);
    if (!S().quitDone) {
        S().quitDone = true;
        engine::App::Quit();
    }
}

// The page came back from the back-forward cache.
EMSCRIPTEN_KEEPALIVE void winery_page_show() {
    S().quitDone = false;
    if (S().player) S().player->ChangeFocus(true);
}

// A flush that took every write up to `generation` ended; `error` is empty when it worked.
EMSCRIPTEN_KEEPALIVE void winery_save_flushed(double generation, const char* error) {
    auto& save = S().save;
    if (error && *error) {
        ++save.failedFlushes;
        save.lastError = error;
        if (!S().failing)
            engine::Log::Error(std::string("Save store: the browser refused to keep the save (") + error +
                               "); the game goes on in memory and tries again with the next write");
        S().failing = true;
        // The page's storage quota is used up: the player is told until a flush works again.
        const std::string text = error;
        if (S().save.owner && (text.find("Quota") != std::string::npos || text.find("quota") != std::string::npos))
            engine::Storage::SetPlatformProblem(engine::SaveProblem::StorageFull);
        return;
    }
    if (generation > static_cast<double>(save.durable)) save.durable = static_cast<long long>(generation);
    if (S().failing) {
        engine::Log::Warning("Save store: the browser keeps the save again");
        S().failing = false;
        if (S().save.owner) engine::Storage::SetPlatformProblem(engine::SaveProblem::None);
    }
}
}
