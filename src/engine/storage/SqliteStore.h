// The save file: one SQLite database in WAL mode with synchronous=NORMAL, every write its
// own transaction, so a killed process loses nothing it had written. Values are also held
// in memory; a write the disk refuses is logged once and retried with the next write or Sync.
// Inside a store transaction writes only reach the memory copy; the outermost commit writes
// them all in one SQLite transaction, so a kill before it leaves none of them on disk.
//
// The write-ahead log stays small: SQLite's own checkpoint (at 1,000 pages, inside the write
// that crosses it, a few milliseconds) is off. Past CHECKPOINT_PAGES a thread of the store,
// with a connection of its own, folds the log into the main file while the game goes on,
// and then starts the log over itself, so that the writer never pays the sync of a new log
// header or the trim inside a frame (see Checkpointer in the .cpp); only a log that still
// reaches HARD_CHECKPOINT_PAGES (writes far faster than play makes them) is folded and
// emptied by the writing thread itself. journal_size_limit trims the log file each time it
// starts over. A write refused for want of space first empties the log
// (the one step that frees space) and tries once more; while the disk stays full the values
// wait in memory, Problem() says so, and the next write or Sync that the disk takes lands
// all of them.
//
// One copy of the game owns a save: opening takes an advisory lock on the file beside it
// ("<save>.lock", flock, released by the system when the process ends however it ends). A
// second copy finds it taken and gets no store (InUse); Storage::Open then runs it on a
// read-only copy of the values that saves nothing. The browser locks through the page.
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
        enum class Failure { None, Corrupt, Unwritable, InUse } failure = Failure::None;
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
    SaveProblem Problem() const override;

    // Log pages past which the checkpoint thread folds the log into the main file.
    static constexpr int CHECKPOINT_PAGES = 48;
    // Log pages at which the writer folds and empties the log itself.
    static constexpr int HARD_CHECKPOINT_PAGES = 128;
    // Bytes the log file is trimmed to when it starts over.
    static constexpr int JOURNAL_SIZE_LIMIT = 256 * 1024;

    // Writes refused by the disk since opening.
    int FailedWrites() const { return m_failedWrites; }
    // Keys whose current value is not on disk yet (the disk refused it and no retry has worked).
    std::size_t UnsavedKeys() const { return m_unsaved.size() + (m_unsavedClear ? 1 : 0); }
    // Reads every row of a save file without opening it for writing (used to rescue the
    // values of a save that cannot be written). Empty when it cannot be read.
    static std::optional<MemoryStore> ReadOnlyCopy(const std::string& path);

    // Checkpoints the background thread has completed (for tests and benchmarks).
    int BackgroundCheckpoints() const;
    // Times the background thread started the log over (so the writer did not).
    int BackgroundRestarts() const;
    // Pages in the write-ahead log after the last commit.
    int JournalPages() const { return m_walPages; }

private:
    struct Checkpointer;
    SqliteStore(std::string path, SqliteDb db);
    // Starts the checkpoint thread on a connection of its own; without one, the writer
    // folds the log itself at CHECKPOINT_PAGES.
    void StartCheckpointer();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    // After a write: folds the log on this thread if it grew too long for the other one.
    void KeepJournalSmall();
    // Writes every unsaved value; on a full disk empties the log and tries once more.
    SqlStatus WriteHeld();
    // Folds the log into the main file and empties it; false when it cannot.
    bool FreeJournal();
    // The fold and emptying itself, on this thread, after any fold of the other one.
    int TruncateJournal();
    SqlStatus Prepare();
    // Writes `key`'s held value together with every value still unsaved.
    void Write(std::string_view key);
    SqlStatus WriteOne(std::string_view key, const StoredValue& value);
    // Writes every unsaved value in one transaction; fails when the disk refuses.
    SqlStatus WriteUnsaved();
    void ReportFailure(const std::string& what, int rc);
    void ReportRecovery();

    std::string m_path;
    // The lock that makes this copy the save's owner; -1 where the platform locks instead.
    // Declared first: released after the database is closed.
    struct LockFile {
        int fd = -1;
        ~LockFile();
    } m_lock;
    SqliteDb m_db;
    // Declared after m_db, so it is finalised before the database closes.
    SqliteStatement m_upsert;
    // Declared after m_db: its thread ends before the writer's connection closes.
    std::unique_ptr<Checkpointer> m_checkpointer;
    MemoryStore m_cache;
    int m_failedWrites = 0;
    bool m_failing = false;
    bool m_failingFull = false;   // the last refusal was for want of space
    int m_walPages = 0;           // pages in the log after the last commit
    bool m_journalEmpty = false;  // emptied since the last write that landed
    int m_freeBackoff = 0;        // full-disk writes to wait before emptying the log again
    std::set<std::string, std::less<>> m_unsaved;
    bool m_unsavedClear = false;  // a DeleteAll the disk refused
    int m_txDepth = 0;
    std::set<std::string, std::less<>> m_txKeys;  // written inside the running transaction
    bool m_txClear = false;                       // a DeleteAll inside it
};

}  // namespace engine
