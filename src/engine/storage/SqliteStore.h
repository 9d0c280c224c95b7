// The save file: one SQLite database in WAL mode with synchronous=NORMAL, every write its
// own transaction, so a killed process loses nothing it had written. Values are also held
// in memory; a write the disk refuses is logged once and retried with the next write or Sync.
// Inside a store transaction writes only reach the memory copy; the outermost commit writes
// them all in one SQLite transaction, so a kill before it leaves none of them on disk.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Closes a database handle (after its statements are finalised).
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
// Finalises a prepared statement.
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// The outcome of one SQLite operation: its result code and, when it failed, why.
struct SqlStatus {
    int rc = 0;
    std::string message;
    bool ok = true;

    static SqlStatus Ok() { return {}; }
    static SqlStatus Failed(int rc, std::string message) { return {rc, std::move(message), false}; }
};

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
    void BeginTransaction() override { ++m_txDepth; }
    void CommitTransaction() override;
    std::string Location() const override { return m_path; }

    // Writes refused by the disk since opening.
    int FailedWrites() const { return m_failedWrites; }
    // Keys whose current value is not on disk yet (the disk refused it and no retry has worked).
    std::size_t UnsavedKeys() const { return m_unsaved.size() + (m_unsavedClear ? 1 : 0); }
    // Reads every row of a save file without opening it for writing (used to rescue the
    // values of a save that cannot be written). Empty when it cannot be read.
    static std::optional<MemoryStore> ReadOnlyCopy(const std::string& path);

private:
    SqliteStore(std::string path, SqliteDb db);
    SqlStatus Prepare();
    // Writes `key`'s held value together with every value still unsaved.
    void Write(std::string_view key);
    SqlStatus WriteOne(std::string_view key, const StoredValue& value);
    // Writes every unsaved value in one transaction; fails when the disk refuses.
    SqlStatus WriteUnsaved();
    void ReportFailure(const std::string& what);
    void ReportRecovery();

    std::string m_path;
    SqliteDb m_db;
    // Declared after m_db, so it is finalised before the database closes.
    SqliteStatement m_upsert;
    MemoryStore m_cache;
    int m_failedWrites = 0;
    bool m_failing = false;
    std::set<std::string, std::less<>> m_unsaved;
    bool m_unsavedClear = false;  // a DeleteAll the disk refused
    int m_txDepth = 0;
    std::set<std::string, std::less<>> m_txKeys;  // written inside the running transaction
    bool m_txClear = false;                       // a DeleteAll inside it
};

}  // namespace engine
