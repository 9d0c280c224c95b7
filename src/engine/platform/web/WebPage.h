// What the browser build's platform does differently from the desktop window, and only
// that: the frame loop runs on the page's animation frames, the page's lifecycle drives the
// focus and quit hooks, and the save folder (an in-memory file system) is copied to the
// page's IndexedDB after every write. The window, the GL context, touch, mouse, keys and
// sound are SDL2's, exactly as on the desktop. app/web/WebMain.cpp uses it.
//
// Decisions:
// - A hidden page (visibilitychange) is focus lost, a shown one focus regained; pagehide
//   is the quit (quit hooks, save made durable) and also focus lost. Both run at once in
//   the page's event, not on the next frame: a hidden page gets no animation frames, and
//   a closed one gets nothing more. A page shown again from the back-forward cache
//   (pageshow) regains focus and may quit again later.
// - Flushing: the browser keeps files in memory; after each write the save folder is
//   synchronised to IndexedDB (one transaction for the whole folder). One flush runs at a
//   time; writes made meanwhile are taken by one more flush after it. A write counts as
//   durable once the flush that started after it has completed.
// - A flush the browser refuses (storage full, storage blocked) logs one error and the
//   game goes on in memory; every later write tries again, and a flush that works again
//   logs a warning. When the stored save could not be read at start, nothing is flushed
//   at all: the run goes on in memory and the stored save is left as it was.
#pragma once

#include <string>

namespace engine {

class WindowPlayer;

namespace web {

// The folder that is kept in IndexedDB (mounted and loaded by the page before main).
constexpr const char* SAVE_DIR = "/save";

// Copies the save folder to IndexedDB after every store write from now on.
void PersistSaveFolder();
// Runs the page's lifecycle hooks on `player` (focus, quit).
void WatchPageLifecycle(WindowPlayer& player);
// Runs `frame` on every animation frame of the page, for good (returns to the browser at once).
void RunOnAnimationFrames(void (*frame)());

// The save's flush counters: writes since start, writes durable in IndexedDB, failed flushes.
struct SaveStatus {
    long long writes = 0;
    long long durable = 0;
    long long failedFlushes = 0;
    bool loaded = false;  // IndexedDB could be read at start (else the save is in memory only)
    bool owner = true;    // this tab owns the save (another tab holds it when false)
    std::string lastError;
};
SaveStatus CurrentSaveStatus();

// Marks a moment in the page's performance timeline (loading figures).
void MarkTime(const char* name);

}  // namespace web
}  // namespace engine
