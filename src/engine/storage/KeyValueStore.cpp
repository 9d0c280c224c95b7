/*
 * Decides where the saved values live and holds the one store in use. Storage::Open turns a path
 * into a store: SQLite first, then a memory-only store filled from whatever can still be read.
 * Storage::Install puts the result in the slot that Storage::Current reads, wrapped so that writes
 * trigger the platform's hook if one is set; the hook therefore has to be set before the install.
 * The slot, the hook and the platform's problem are function-local statics, created at first use
 * and without a lock of their own.
 */
#include "engine/storage/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/storage/SqliteStore.h"
#include "engine/time/Clock.h"

namespace engine {

// The typed getters share one pattern: a single virtual Get tells both whether the key exists and
// its kind, so a store only has to supply Get. Nothing is converted: after SetInt("x", 3),
// GetFloat("x", 1.5f) gives 1.5.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto v = Get(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto v = Get(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto v = Get(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

std::optional<StoredValue> MemoryStore::Get(std::string_view key) const {
    // The map's transparent std::less<> lets find take the string_view without building a string.
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

namespace {

// Never holds null: it starts with a MemoryStore, and Install turns a null store away. Current
// relies on this when it dereferences the slot.
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}

std::function<void()>& AfterWrite() {
    static std::function<void()> hook;
    return hook;
}

// A store that runs a hook after each of its writes; inside a transaction, once after the
// outermost commit, so that a copy made by the hook never holds half of one.
class HookedStore final : public KeyValueStore {
public:
    HookedStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> hook)
        : m_inner(std::move(inner)), m_hook(std::move(hook)) {}
    void SetInt(std::string_view key, int value) override {
        m_inner->SetInt(key, value);
        AfterWrite();
    }
    void SetFloat(std::string_view key, float value) override {
        m_inner->SetFloat(key, value);
        AfterWrite();
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_inner->SetString(key, value);
        AfterWrite();
    }
    std::optional<StoredValue> Get(std::string_view key) const override { return m_inner->Get(key); }
    void DeleteAll() override {
        m_inner->DeleteAll();
        AfterWrite();
    }
    void Sync() override {
        m_inner->Sync();
        AfterWrite();
    }
    void BeginTransaction() override {
        m_inner->BeginTransaction();
        ++m_depth;
    }
    void CommitTransaction() override {
        // An unmatched end stops here, so the depth cannot go below zero.
        if (m_depth == 0) return;
        // The inner store commits before the hook runs; the other way round, the hook would copy a
        // save that lacks this group.
        m_inner->CommitTransaction();
        if (--m_depth == 0 && m_written) AfterWrite();
    }
    std::string Location() const override { return m_inner->Location(); }
    SaveProblem Problem() const override { return m_inner->Problem(); }

private:
    // Inside a transaction this only notes that a write happened. Begin, SetInt, SetInt, Commit:
    // both sets leave m_written true, the commit brings m_depth from 1 to 0 and calls this again,
    // which clears the flag and runs the hook once. A group without writes runs no hook.
    void AfterWrite() {
        m_written = m_depth > 0;
        if (!m_written) m_hook();
    }

    std::unique_ptr<KeyValueStore> m_inner;
    std::function<void()> m_hook;
    int m_depth = 0;
    bool m_written = false;
};

// The store of a second copy of the game while another owns the save: the values the owner
// had saved when this copy started, changed in memory only. Nothing of this run reaches the
// save, so the two copies never mix their progress in it.
class GuestStore final : public KeyValueStore {
public:
    explicit GuestStore(MemoryStore values) : m_values(std::move(values)) {}
    void SetInt(std::string_view key, int value) override { m_values.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { m_values.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { m_values.SetString(key, value); }
    std::optional<StoredValue> Get(std::string_view key) const override { return m_values.Get(key); }
    void DeleteAll() override { m_values.DeleteAll(); }
    std::string Location() const override { return ":memory:"; }
    // Fixed for the life of this store: it does not try again for the save if the other copy
    // quits.
    SaveProblem Problem() const override { return SaveProblem::OpenElsewhere; }

private:
    MemoryStore m_values;
};

// The stamp counts whole seconds, so two calls within one second give the same text; MoveAside
// adds a number to tell such names apart.
std::string CorruptStamp() {
    const LocalDateTime t = Clock::ToLocal(SystemClock().UtcNow(), 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

// Moves a bad save and its journal files aside; returns the new name of the save.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".corrupt-" + CorruptStamp();
    // With a stamp S, the names tried are S, S-1, S-2 and so on, until one is free, so an earlier
    // damaged save is not overwritten.
    for (int n = 1; fs::exists(target); ++n) target = path + ".corrupt-" + CorruptStamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        // Cannot rename (odd file system): copy, then remove the original.
        fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
        fs::remove(path, ec);
    }
    // SQLite finds these files by the database's name plus the suffix. Renaming them alike keeps
    // the log with the save it belongs to, and keeps the new save at the old path from meeting a
    // stale one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (fs::exists(side)) fs::rename(side, target + suffix, ec);
    }
    return target;
}

}  // namespace

KeyValueStore& Storage::Current() { return *Slot(); }

namespace {
SaveProblem& PlatformProblem() {
    static SaveProblem problem = SaveProblem::None;
    return problem;
}
}  // namespace

SaveProblem Storage::CurrentProblem() {
    // The platform's report outranks the store's and stays until the platform sets None again.
    return PlatformProblem() != SaveProblem::None ? PlatformProblem() : Current().Problem();
}

void Storage::SetPlatformProblem(SaveProblem problem) {
    PlatformProblem() = problem;
}

void Storage::Install(std::unique_ptr<KeyValueStore> store) {
    if (!store) return;
    // The wrapper gets its own copy of the hook, so a later SetAfterWrite does not change a store
    // already installed.
    if (AfterWrite()) store = std::make_unique<HookedStore>(std::move(store), AfterWrite());
    // This destroys the previous store, so a reference obtained from Current earlier must not be
    // used afterwards.
    Slot() = std::move(store);
}

void Storage::SetAfterWrite(std::function<void()> hook) {
    AfterWrite() = std::move(hook);
}

std::string Storage::DefaultPath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With neither variable usable, the save
    // lands in ./winery/save.db under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return (base / "winery" / "save.db").string();
}

std::optional<std::string> Storage::NotASaveFile(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || path == ":memory:") return std::nullopt;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);  // through links, to what is there
    switch (st.type()) {
        case fs::file_type::regular:
        case fs::file_type::not_found:
        // A status that could not be read is no verdict here; the open that follows gives the
        // actual reason.
        case fs::file_type::none:
            return std::nullopt;
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        default:
            return ec ? "not readable (" + ec.message() + ")" : "not a regular file";
    }
}

std::unique_ptr<KeyValueStore> Storage::Open(const std::string& path) {
    if (path.empty() || path == ":memory:") return std::make_unique<MemoryStore>();
    if (const auto why = NotASaveFile(path)) {
        Log::Error("Save file " + path + " is " + *why +
                   ", not a save file; progress of this run is kept in memory only");
        return std::make_unique<MemoryStore>();
    }
    auto result = SqliteStore::TryOpen(path);
    // The store is handed over with its file lock, which it keeps until it is destroyed.
    if (result.store) return std::move(result.store);

    if (result.failure == SqliteStore::OpenResult::Failure::InUse) {
        Log::Warning("Save file " + path + " is open in another copy of the game; this copy plays on without saving");
        auto copy = SqliteStore::ReadOnlyCopy(path);
        // If the owner's save cannot be read, the guest starts with no values.
        return std::make_unique<GuestStore>(copy ? std::move(*copy) : MemoryStore());
    }

    if (result.failure == SqliteStore::OpenResult::Failure::Corrupt) {
        const std::string aside = MoveAside(path);
        Log::Error("Save file " + path + " is damaged (" + result.message + "); kept as " + aside +
                   " and starting a new save");
        // The damaged file has left this path, so the second try creates an empty database.
        auto fresh = SqliteStore::TryOpen(path);
        if (fresh.store) return std::move(fresh.store);
        // The log line and fallback below then speak of the second failure, not of the damage
        // already logged.
        result = std::move(fresh);
    }
    Log::Error("Save file " + path + " cannot be written (" + result.message +
               "); progress of this run is kept in memory only");
    // The values that can still be read are loaded, so the player sees earlier progress even
    // though changes stay in memory.
    if (auto copy = SqliteStore::ReadOnlyCopy(path)) return std::make_unique<MemoryStore>(std::move(*copy));
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
