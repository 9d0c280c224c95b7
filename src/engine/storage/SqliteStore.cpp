#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {
enum Kind { KIND_INT = 0, KIND_FLOAT = 1, KIND_TEXT = 2 };

// How long a write waits for another connection holding the file before it fails.
constexpr int BUSY_TIMEOUT_MS = 2000;

SqlStatus Failed(sqlite3* db, int rc) { return SqlStatus::Failed(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }

// Opens `name` with `flags`; the handle is kept even on failure, for its message.
SqlStatus Open(const char* name, int flags, SqliteDb& db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name, &raw, flags, nullptr);
    db.reset(raw);
    return rc == SQLITE_OK ? SqlStatus::Ok() : Failed(raw, rc);
}

SqlStatus PrepareStatement(sqlite3* db, const char* sql, unsigned flags, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK ? SqlStatus::Ok() : Failed(db, rc);
}

bool IsFull(int code) {
    return (code & 0xff) == SQLITE_FULL;
}

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqlStatus Exec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return SqlStatus::Ok();
    SqlStatus status = SqlStatus::Failed(rc, msg ? msg : sqlite3_errstr(rc));
    sqlite3_free(msg);
    return status;
}

// Loads every row into `out`; fails when the table cannot be read.
SqlStatus LoadAll(sqlite3* db, MemoryStore& out) {
    SqliteStatement statement;
    if (SqlStatus status = PrepareStatement(db, "SELECT key, kind, value FROM kv", 0, statement); !status.ok)
        return status;
    sqlite3_stmt* st = statement.get();
    int code = SQLITE_OK;
    while ((code = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        const int kind = sqlite3_column_int(st, 1);
        if (kind == KIND_INT) {
            // A value beyond an int (an edited file) reads as the nearer end, not its low bits.
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            out.SetInt(k, static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX)));
        } else if (kind == KIND_FLOAT) {
            out.SetFloat(k, static_cast<float>(sqlite3_column_double(st, 2)));
        } else if (kind == KIND_TEXT) {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            out.SetString(k, v ? v : "");
        }
    }
    return code == SQLITE_DONE ? SqlStatus::Ok() : Failed(db, code);
}
}  // namespace

#ifndef __EMSCRIPTEN__
// The checkpoint thread: folds the log into the main file when the writer asks, on its own
// connection, without blocking the writer (a passive checkpoint). It never logs: the log's
// sinks belong to the main thread.
//
// It also starts the log over itself. SQLite starts a log over in the first write after
// the log was wholly folded, and that write syncs the log's new header (without the sync a
// power cut could replay old pages over newer ones) and trims the file: a millisecond or
// more inside the game's frame. So a second connection of the thread holds a read
// transaction open at the log's end while the thread folds; a writer that finds a reader in
// the log appends instead of starting over. Once everything is folded and nothing was
// written since, the thread takes the write lock, lets go of its reader and makes the write
// that starts the log over (it rewrites the file's user version as it is), then takes up a
// reader again. The game's writer waits only if it writes at that very moment; the thread
// picks a moment just after a burst of writes (a frame's), to make that rare. A writer that
// never pauses (writes far faster than play makes them) gets SQLite's own way back: no
// reader, and the writer starts the log over, until it pauses again.
struct SqliteStore::Checkpointer {
    Checkpointer(SqliteDb connection, SqliteDb readerConnection)
        : db(std::move(connection)), reader(std::move(readerConnection)), thread([this] { Run(); }) {}
    ~Checkpointer() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
        LetGo();
    }
    void Request() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            wanted = true;
        }
        wake.notify_one();
    }
    // The writer's note that it wrote just now.
    void Wrote() {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        // A pause as long as QUIET since the last write: play's pace again.
        if (Clock::duration(now - lastWrite.exchange(now, std::memory_order_relaxed)) >= QUIET)
            streaming.store(false, std::memory_order_relaxed);
    }
    // Folds and empties the log on the writer's connection: after any fold of the thread, and
    // without the thread's reader, which would keep the log from being emptied.
    int Truncate(sqlite3* writer) {
        const std::lock_guard<std::mutex> folding(work);
        LetGo();
        return sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    // At opening: a reader in the log, so that the writer appends to what the log holds. (A
    // log that is empty still gets its header, and that sync, from the session's first write:
    // folding and starting over here instead would cost the start-up as much.)
    void StartOver() {
        const std::lock_guard<std::mutex> folding(work);
        Hold();
    }

    using Clock = std::chrono::steady_clock;
    // How long after the writer's last write the thread waits before starting the log over.
    static constexpr auto QUIET = std::chrono::milliseconds(2);

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return wanted || stop; });
            if (stop) return;
            wanted = false;
            lock.unlock();
            Fold();
            lock.lock();
        }
    }
    void Fold() {
        std::int64_t version = -1;
        {
            const std::lock_guard<std::mutex> folding(work);
            // The reader moves to the log's end, so it holds back no page of the fold.
            LetGo();
            if (!streaming.load(std::memory_order_relaxed)) Hold();
            version = DataVersion();
            int log = -1;
            int folded = -1;
            const int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded);
            if (rc != SQLITE_OK || log < 0) return;
            runs.fetch_add(1);
            // Written meanwhile: the next fold tries again. Writes far faster than play makes
            // them: the writer starts the log over itself, as SQLite does.
            if (log == 0 || folded != log || streaming.load(std::memory_order_relaxed)) return;
        }
        // Waits without the lock, which the writer may need to fold the log itself meanwhile.
        const bool quiet = WaitForQuiet();
        const std::lock_guard<std::mutex> folding(work);
        if (!quiet) {
            streaming.store(true, std::memory_order_relaxed);
            LetGo();
            return;
        }
        Restart(version);
        Hold();
    }
    // Under the write lock, and only if nothing was written since `version`: the write that
    // starts the log over, with the reader let go.
    void Restart(std::int64_t version) {
        sqlite3* d = db.get();
        if (version < 0 || !Exec(d, "BEGIN IMMEDIATE").ok) return;
        bool done = false;
        if (DataVersion() == version) {
            LetGo();
            std::int64_t user = 0;
            if (Query(d, "PRAGMA user_version", user)) {
                const std::string same = "PRAGMA user_version=" + std::to_string(user);
                done = Exec(d, same.c_str()).ok && Exec(d, "COMMIT").ok;
            }
        }
        if (!sqlite3_get_autocommit(d)) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
        if (done) restarts.fetch_add(1);
    }
    // Whether the writer paused for QUIET within a few tries (it writes in bursts, a frame's).
    bool WaitForQuiet() {
        for (int i = 0; i < 2; ++i) {
            const auto since =
                Clock::now() - Clock::time_point(Clock::duration(lastWrite.load(std::memory_order_relaxed)));
            if (since >= QUIET) return true;
            std::this_thread::sleep_for(QUIET - since);
        }
        return Clock::now() - Clock::time_point(Clock::duration(lastWrite.load(std::memory_order_relaxed))) >= QUIET;
    }
    // Opens a read transaction on the reader (at the log's end); nothing when it cannot.
    void Hold() {
        sqlite3* r = reader.get();
        if (!sqlite3_get_autocommit(r) || !Exec(r, "BEGIN").ok) return;
        std::int64_t any = 0;
        if (!Query(r, "SELECT count(*) FROM (SELECT 1 FROM kv LIMIT 1)", any)) LetGo();
    }
    void LetGo() {
        if (!sqlite3_get_autocommit(reader.get())) sqlite3_exec(reader.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
    // Changes whenever another connection commits; -1 when it cannot be read.
    std::int64_t DataVersion() {
        std::int64_t v = -1;
        return Query(db.get(), "PRAGMA data_version", v) ? v : -1;
    }
    static bool Query(sqlite3* d, const char* sql, std::int64_t& out) {
        SqliteStatement st;
        if (!PrepareStatement(d, sql, 0, st).ok) return false;
        const bool row = sqlite3_step(st.get()) == SQLITE_ROW;
        if (row) out = sqlite3_column_int64(st.get(), 0);
        return row;
    }

    SqliteDb db;
    SqliteDb reader;  // holds a read transaction in the log while it is not being started over
    std::mutex mutex;
    // Held while the thread folds or starts the log over; the writer takes it to fold and
    // empty the log itself, which SQLite refuses while another connection folds.
    std::mutex work;
    std::condition_variable wake;
    bool wanted = false;
    bool stop = false;
    std::atomic<int> runs{0};
    std::atomic<int> restarts{0};
    std::atomic<Clock::rep> lastWrite{0};
    // The writer writes far faster than play (a simulator): no reader, no waiting for a pause.
    std::atomic<bool> streaming{false};
    std::thread thread;  // last: starts once the rest is ready
};
#else
// The browser keeps no write-ahead log (see TryOpen), so there is nothing to fold.
struct SqliteStore::Checkpointer {
    void Request() {}
    void Wrote() {}
    int Truncate(sqlite3* writer) {
        return sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    std::atomic<int> runs{0};
    std::atomic<int> restarts{0};
};
#endif

int SqliteStore::TruncateJournal() {
    if (m_checkpointer) return m_checkpointer->Truncate(m_db.get());
    return sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

namespace {
// The writer's wait for a connection holding the file: short naps rather than SQLite's own
// (a millisecond at the first), since the store's thread holds the write lock only for the
// moment of one small write; gives up after about BUSY_TIMEOUT_MS.
int NapWhileBusy(void*, int tries) {
    constexpr int NAP_US = 50;
    if (tries >= BUSY_TIMEOUT_MS * 1000 / NAP_US) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(NAP_US));
    return 1;
}
}  // namespace

SqliteStore::SqliteStore(std::string path, SqliteDb db) : m_path(std::move(path)), m_db(std::move(db)) {}

int SqliteStore::BackgroundCheckpoints() const {
    return m_checkpointer ? m_checkpointer->runs.load() : 0;
}

int SqliteStore::BackgroundRestarts() const {
    return m_checkpointer ? m_checkpointer->restarts.load() : 0;
}

void SqliteStore::StartCheckpointer() {
    sqlite3_wal_hook(m_db.get(), &SqliteStore::OnWalCommit, this);
#ifndef __EMSCRIPTEN__
    SqliteDb second;
    if (!Open(m_path.c_str(), SQLITE_OPEN_READWRITE, second).ok) return;
    sqlite3_busy_timeout(second.get(), BUSY_TIMEOUT_MS);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(JOURNAL_SIZE_LIMIT);
    if (!Exec(second.get(), limit.c_str()).ok) return;
    // A connection learns that the file is in WAL mode when it first reads it; until then a
    // checkpoint through it does nothing.
    if (!Exec(second.get(), "PRAGMA journal_mode=WAL").ok || !Exec(second.get(), "PRAGMA synchronous=NORMAL").ok)
        return;
    sqlite3_wal_autocheckpoint(second.get(), 0);
    SqliteDb reader;
    if (!Open(m_path.c_str(), SQLITE_OPEN_READONLY, reader).ok) return;
    sqlite3_busy_timeout(reader.get(), BUSY_TIMEOUT_MS);
    m_checkpointer = std::make_unique<Checkpointer>(std::move(second), std::move(reader));
    m_checkpointer->StartOver();
#endif
}

int SqliteStore::OnWalCommit(void* self, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    store->m_walPages = pages;
    if (pages < CHECKPOINT_PAGES) return SQLITE_OK;
    if (store->m_checkpointer)
        store->m_checkpointer->Request();
    else
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteStore::KeepJournalSmall() {
    m_journalEmpty = false;
    if (m_checkpointer) m_checkpointer->Wrote();
    if (m_walPages < HARD_CHECKPOINT_PAGES || !m_checkpointer) return;
    // The other thread has not kept up (writes far faster than play makes them): fold and
    // empty the log here, waiting for that thread if it is in the middle of a fold.
    if (TruncateJournal() == SQLITE_OK) m_walPages = 0;
}

bool SqliteStore::FreeJournal() {
    if (m_journalEmpty) return false;  // emptied already, and the disk is still full
    if (m_freeBackoff > 0) {
        --m_freeBackoff;
        return false;
    }
    const int rc = TruncateJournal();
    if (rc != SQLITE_OK) {
        // The main file could not take the log either; try again after a while, not at
        // every write of every frame.
        m_freeBackoff = 100;
        return false;
    }
    m_walPages = 0;
    m_journalEmpty = true;
    return true;
}

SqlStatus SqliteStore::WriteHeld() {
    SqlStatus status = WriteUnsaved();
    if (status.ok || !IsFull(status.rc) || !FreeJournal()) return status;
    return WriteUnsaved();
}

SaveProblem SqliteStore::Problem() const {
    return m_failing && m_failingFull ? SaveProblem::StorageFull : SaveProblem::None;
}

SqliteStore::~SqliteStore() {
    // A transaction still open (its scope outlived the store) lands rather than vanishes.
    if (m_txDepth > 0) {
        m_txDepth = 1;
        CommitTransaction();
    }
}

SqliteStore::LockFile::~LockFile() {
#ifndef __EMSCRIPTEN__
    if (fd >= 0) ::close(fd);  // closing releases the lock
#endif
}

namespace {
enum class LockState { Taken, InUse, Unavailable };

// Takes the save's lock into `fd` without waiting; Unavailable when the folder refuses the
// lock file (a read-only folder): the open that follows finds out what else it refuses.
LockState TakeLock(const std::string& path, int& fd, std::string& why) {
#ifndef __EMSCRIPTEN__
    const std::string lockPath = path + ".lock";
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = std::strerror(errno);
        return LockState::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockState::Taken;
    const int error = errno;
    ::close(fd);
    fd = -1;
    why = std::strerror(error);
    return error == EWOULDBLOCK ? LockState::InUse : LockState::Unavailable;
#else
    (void)path;
    (void)why;
    fd = -1;
    return LockState::Taken;
#endif
}
}  // namespace

SqliteStore::OpenResult SqliteStore::TryOpen(const std::string& path) {
    OpenResult result;
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);

    LockFile lock;
    std::string lockWhy;
    if (TakeLock(path, lock.fd, lockWhy) == LockState::InUse) {
        result.failure = OpenResult::Failure::InUse;
        result.message = "another copy of the game has it open";
        return result;
    }

    SqliteDb handle;
    if (const SqlStatus opened = Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, handle); !opened.ok) {
        result.failure = OpenResult::Failure::Unwritable;
        result.message = opened.message;
        return result;
    }
    sqlite3* db = handle.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &NapWhileBusy, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(handle)));
    store->m_lock.fd = std::exchange(lock.fd, -1);

    auto fail = [&](const SqlStatus& status) {
        const int code = sqlite3_extended_errcode(db);
        result.failure = IsCorruption(code) ? OpenResult::Failure::Corrupt : OpenResult::Failure::Unwritable;
        result.message = status.message;
        return std::move(result);
    };
    // The first statement is where a file that is not a database shows itself.
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory and the whole folder is copied to the page's
    // storage after each write, in one transaction; a write-ahead log there would only be
    // copied again and again, so the rollback journal stays in memory as well.
    if (SqlStatus status = Exec(db, "PRAGMA journal_mode=MEMORY"); !status.ok) return fail(status);
#else
    if (SqlStatus status = Exec(db, "PRAGMA journal_mode=WAL"); !status.ok) return fail(status);
#endif
    if (SqlStatus status = Exec(db, "PRAGMA synchronous=NORMAL"); !status.ok) return fail(status);
    // A file the process may not write opens read-only without complaint; every write
    // would then fail, so it is treated as unwritable at once.
    if (sqlite3_db_readonly(db, "main") == 1) {
        result.failure = OpenResult::Failure::Unwritable;
        result.message = "the file is read-only";
        return result;
    }
    {
        SqliteStatement check;
        if (SqlStatus status = PrepareStatement(db, "PRAGMA integrity_check", 0, check); !status.ok) return fail(status);
        std::string verdict = "ok";
        const int rc = sqlite3_step(check.get());
        if (rc == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            verdict = t ? t : "";
        } else if (rc != SQLITE_DONE) {
            verdict = sqlite3_errmsg(db);
        }
        if (verdict != "ok") {
            result.failure = OpenResult::Failure::Corrupt;
            result.message = "integrity check: " + verdict;
            return result;
        }
    }
    if (SqlStatus status = Exec(db,
                                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "value) WITHOUT ROWID");
        !status.ok)
        return fail(status);
    if (SqlStatus status = LoadAll(db, store->m_cache); !status.ok) return fail(status);
    if (SqlStatus status = store->Prepare(); !status.ok) return fail(status);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(JOURNAL_SIZE_LIMIT);
    if (SqlStatus status = Exec(db, limit.c_str()); !status.ok) return fail(status);
    store->StartCheckpointer();
    result.store = std::move(store);
    return result;
}

namespace {
// Reads a save and its write-ahead log from copies in a fresh private folder of the system's
// temporary space, where SQLite may fold the log in as it opens; the copies go afterwards.
std::optional<MemoryStore> ReadThroughCopy(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path + "-wal", ec)) return std::nullopt;
    std::string pattern = (fs::temp_directory_path(ec) / "winery-rescue-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return std::nullopt;
    const fs::path folder = pattern;
    std::optional<MemoryStore> out;
    const fs::path copy = folder / "save.db";
    if (fs::copy_file(path, copy, ec) && fs::copy_file(path + "-wal", folder / "save.db-wal", ec)) {
        SqliteDb db;
        if (Open(copy.string().c_str(), SQLITE_OPEN_READWRITE, db).ok) {
            MemoryStore values;
            if (LoadAll(db.get(), values).ok) out = std::move(values);
        }
    }
    fs::remove_all(folder, ec);
    return out;
}
}  // namespace

std::optional<MemoryStore> SqliteStore::ReadOnlyCopy(const std::string& path) {
    // A save in WAL mode cannot be read plainly from a read-only folder (the reader needs
    // its shared-memory file). A copy of the main file and its log elsewhere reads both;
    // failing that, the immutable form reads the main file alone.
    std::string immutable = "file:";
    for (const char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(ch));
            immutable += esc;
        } else {
            immutable += ch;
        }
    }
    immutable += "?immutable=1";
    {
        SqliteDb db;
        if (Open(path.c_str(), SQLITE_OPEN_READONLY, db).ok) {
            MemoryStore out;
            if (LoadAll(db.get(), out).ok) return out;
        }
    }
    if (auto copy = ReadThroughCopy(path)) return copy;
    SqliteDb db;
    if (!Open(immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db).ok) return std::nullopt;
    MemoryStore out;
    if (LoadAll(db.get(), out).ok) return out;
    return std::nullopt;
}

SqlStatus SqliteStore::Prepare() {
    return PrepareStatement(m_db.get(),
                            "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            SQLITE_PREPARE_PERSISTENT, m_upsert);
}

void SqliteStore::ReportFailure(const std::string& what, int rc) {
    ++m_failedWrites;
    m_failingFull = IsFull(rc);
    if (!m_failing)
        Log::Error("Save store " + m_path + ": " + what +
                   "; values are kept in memory and written again once the disk takes them");
    m_failing = true;
}

void SqliteStore::ReportRecovery() {
    if (!m_failing) return;
    Log::Warning("Save store " + m_path + " works again" +
                 (m_failedWrites > 0 ? " after " + std::to_string(m_failedWrites) + " failed writes" : std::string()));
    m_failing = false;
    m_failingFull = false;
}

SqlStatus SqliteStore::WriteOne(std::string_view key, const StoredValue& value) {
    sqlite3_stmt* upsert = m_upsert.get();
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert, 2, KIND_INT);
        sqlite3_bind_int64(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert, 2, KIND_FLOAT);
        sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, KIND_TEXT);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    return rc == SQLITE_DONE ? SqlStatus::Ok() : SqlStatus::Failed(rc, sqlite3_errstr(rc));
}

SqlStatus SqliteStore::WriteUnsaved() {
    if (m_unsaved.empty() && !m_unsavedClear) return SqlStatus::Ok();
    // One value alone is its own transaction, the common case of a healthy disk.
    if (m_unsaved.size() == 1 && !m_unsavedClear) {
        if (const auto v = m_cache.Get(*m_unsaved.begin()))
            if (SqlStatus status = WriteOne(*m_unsaved.begin(), *v); !status.ok) return status;
        m_unsaved.clear();
        return SqlStatus::Ok();
    }
    // Several values, and a clearing before them, land together or not at all.
    sqlite3* db = m_db.get();
    SqlStatus status = Exec(db, "BEGIN IMMEDIATE");
    if (status.ok && m_unsavedClear) status = Exec(db, "DELETE FROM kv");
    for (auto it = m_unsaved.begin(); status.ok && it != m_unsaved.end(); ++it)
        if (const auto v = m_cache.Get(*it)) status = WriteOne(*it, *v);
    if (status.ok) status = Exec(db, "COMMIT");
    // A failed statement may or may not have ended the transaction already.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!status.ok) return status;
    m_unsaved.clear();
    m_unsavedClear = false;
    return status;
}

void SqliteStore::Write(std::string_view key) {
    if (m_txDepth > 0) {
        if (m_txKeys.find(key) == m_txKeys.end()) m_txKeys.emplace(key);
        return;
    }
    SqlStatus status;
    if (m_unsaved.empty() && !m_unsavedClear) {
        const auto v = m_cache.Get(key);
        if (v && (status = WriteOne(key, *v)).ok) {
            KeepJournalSmall();
            return ReportRecovery();
        }
        m_unsaved.emplace(key);
        if (IsFull(status.rc) && FreeJournal()) status = WriteUnsaved();
    } else {
        if (m_unsaved.find(key) == m_unsaved.end()) m_unsaved.emplace(key);
        status = WriteHeld();
    }
    if (status.ok) {
        KeepJournalSmall();
        return ReportRecovery();
    }
    ReportFailure("writing \"" + std::string(key) + "\" failed (" + sqlite3_errstr(status.rc) + ")", status.rc);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    m_cache.SetInt(key, value);
    Write(key);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    m_cache.SetFloat(key, value);
    Write(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    m_cache.SetString(key, value);
    Write(key);
}

void SqliteStore::DeleteAll() {
    m_cache.DeleteAll();
    if (m_txDepth > 0) {
        m_txKeys.clear();
        m_unsaved.clear();
        m_txClear = true;
        return;
    }
    m_unsaved.clear();
    m_unsavedClear = true;
    if (const SqlStatus status = WriteHeld(); !status.ok) {
        ReportFailure(std::string("clearing failed (") + sqlite3_errstr(status.rc) + ")", status.rc);
        return;
    }
    KeepJournalSmall();
    ReportRecovery();
}

void SqliteStore::CommitTransaction() {
    if (m_txDepth == 0 || --m_txDepth > 0) return;
    if (m_txKeys.empty() && !m_txClear) return;
    // Joined with whatever the disk refused before: all of it lands in one transaction.
    if (m_txClear) m_unsavedClear = true;
    m_unsaved.merge(m_txKeys);
    m_txKeys.clear();
    m_txClear = false;
    if (const SqlStatus status = WriteHeld(); !status.ok) {
        ReportFailure("writing " + std::to_string(m_unsaved.size()) + " values together failed (" +
                          sqlite3_errstr(status.rc) + ")",
                      status.rc);
        return;
    }
    KeepJournalSmall();
    ReportRecovery();
}

void SqliteStore::Sync() {
    // Values waiting for a full disk get another chance: the log is emptied first.
    m_freeBackoff = 0;
    if (const SqlStatus status = WriteHeld(); !status.ok) {
        ReportFailure(std::string("writing held values failed (") + sqlite3_errstr(status.rc) + ")", status.rc);
        return;
    }
    const int rc = TruncateJournal();
    if (rc == SQLITE_OK) m_walPages = 0;
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
        ReportRecovery();
        return;
    }
    // The values are safe in the journal; only folding them into the main file failed.
    if (!m_failing)
        Log::Error("Save store " + m_path + ": checkpoint failed (" + std::string(sqlite3_errstr(rc)) +
                   "); the values stay in the journal");
    m_failing = true;
    m_failingFull = IsFull(rc);
}

}  // namespace engine
