// The save file: one SQLite database in WAL mode with synchronous=NORMAL, every write its
// own transaction through prepared statements, so a killed process loses nothing it had
// written. Values are also held in memory: reads never touch the disk, and a write that
// the disk refuses (full, read-only, I/O error) is logged and kept for the rest of the run.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Result of opening: the store, or why it could not be used.
    struct OpenResult {
        std::unique_ptr<SqliteStore> store;
        enum class Failure { None, Corrupt, Unwritable } failure = Failure::None;
        std::string message;
    };
    static OpenResult TryOpen(const std::string& path);
    ~SqliteStore() override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::optional<StoredValue> Get(std::string_view key) const override { return m_cache.Get(key); }
    void DeleteAll() override;
    void Sync() override;
    std::string Location() const override { return m_path; }

    // Writes refused by the disk since opening.
    int FailedWrites() const { return m_failedWrites; }
    // Reads every row of a save file without opening it for writing (used to rescue the
    // values of a save that cannot be written). Empty when it cannot be read.
    static std::optional<MemoryStore> ReadOnlyCopy(const std::string& path);

private:
    SqliteStore(std::string path, sqlite3* db);
    bool Prepare(std::string& error);
    void Write(std::string_view key, const StoredValue& value);
    void ReportFailure(const std::string& what);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    MemoryStore m_cache;
    int m_failedWrites = 0;
    bool m_failing = false;
};

}  // namespace engine
