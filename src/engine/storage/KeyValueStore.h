// The persistent key-value store: integer, float and text values by key. Reading a key
// with another kind than it was stored with gives the caller's default, exactly as a
// missing key does. Storage::Current() is the store every game read and write uses.
// A transaction groups the writes of one game action (a price paid and the level bought):
// a durable store lands them together or not at all. Transactions nest; the outermost
// commit writes. Reads inside a transaction see its writes at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoredValue = std::variant<int, float, std::string>;

// Why progress is not reaching lasting storage, for the player to be told.
enum class SaveProblem {
    None,
    StorageFull,    // the disk (or the browser's quota) refuses the writes for want of space
    OpenElsewhere,  // another copy of the game owns the save; this one saves nothing
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // The stored value with its kind, or nothing.
    virtual std::optional<StoredValue> Get(std::string_view key) const = 0;
    virtual void DeleteAll() = 0;
    // Makes everything written durable against power loss too (called on focus loss and quit).
    virtual void Sync() {}
    // Starts a group of writes that lands as one (joins the running one when nested). A store
    // with nothing durable to protect ignores it.
    virtual void BeginTransaction() {}
    // Ends the group started by the matching BeginTransaction; the outermost end writes it.
    // An end with no group running does nothing.
    virtual void CommitTransaction() {}
    // Where the values live: a file path, or ":memory:".
    virtual std::string Location() const = 0;
    // What keeps the values from lasting storage right now.
    virtual SaveProblem Problem() const { return SaveProblem::None; }

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const { return Get(key).has_value(); }
};

class MemoryStore final : public KeyValueStore {
public:
    void SetInt(std::string_view key, int value) override { m_values[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { m_values[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        m_values[std::string(key)] = std::string(value);
    }
    std::optional<StoredValue> Get(std::string_view key) const override;
    void DeleteAll() override { m_values.clear(); }
    std::string Location() const override { return ":memory:"; }
    const std::map<std::string, StoredValue, std::less<>>& Values() const { return m_values; }

private:
    std::map<std::string, StoredValue, std::less<>> m_values;
};

class Storage {
public:
    // The store in use; a MemoryStore until one is installed.
    static KeyValueStore& Current();
    static void Install(std::unique_ptr<KeyValueStore> store);
    // Opens the save at `path` (":memory:" for none), never failing: a corrupt file is moved
    // aside and replaced, a store that cannot be written falls back to memory; each logs an error.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // Why `path` cannot hold a save ("a directory", "a FIFO", ...): something other than a
    // regular file is there, which SQLite would wait on or refuse. Nothing for a regular
    // file, a missing one and ":memory:".
    static std::optional<std::string> NotASaveFile(const std::string& path);
    // $XDG_DATA_HOME/winery/save.db, else ~/.local/share/winery/save.db.
    static std::string DefaultPath();
    // A hook run after every write to each store installed from then on (a set, a
    // delete-all, a sync), for a platform that keeps the save file in memory and copies it
    // to lasting storage (the browser). An empty hook installs stores as they are.
    static void SetAfterWrite(std::function<void()> hook);
    // What keeps progress from lasting storage: the platform's own report (the browser's)
    // when it has one, else the store's.
    static SaveProblem CurrentProblem();
    // The platform reports a problem of its own (None when it has none).
    static void SetPlatformProblem(SaveProblem problem);
};

}  // namespace engine
