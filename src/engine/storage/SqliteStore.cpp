#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {

namespace {
enum Kind { KIND_INT = 0, KIND_FLOAT = 1, KIND_TEXT = 2 };

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Loads every row into `out`; false with `error` when the table cannot be read.
bool LoadAll(sqlite3* db, MemoryStore& out, std::string& error, int& code) {
    sqlite3_stmt* st = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &st, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    while ((code = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        const int kind = sqlite3_column_int(st, 1);
        if (kind == KIND_INT)
            out.SetInt(k, static_cast<int>(sqlite3_column_int64(st, 2)));
        else if (kind == KIND_FLOAT)
            out.SetFloat(k, static_cast<float>(sqlite3_column_double(st, 2)));
        else if (kind == KIND_TEXT) {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            out.SetString(k, v ? v : "");
        }
    }
    const bool ok = code == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}
}  // namespace

SqliteStore::SqliteStore(std::string path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}

SqliteStore::~SqliteStore() {
    if (m_upsert) sqlite3_finalize(m_upsert);
    if (m_db) sqlite3_close(m_db);
}

SqliteStore::OpenResult SqliteStore::TryOpen(const std::string& path) {
    OpenResult result;
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        result.failure = OpenResult::Failure::Unwritable;
        result.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));

    std::string error;
    auto fail = [&](const std::string& msg) {
        const int code = sqlite3_extended_errcode(db);
        result.failure = IsCorruption(code) ? OpenResult::Failure::Corrupt : OpenResult::Failure::Unwritable;
        result.message = msg;
        return std::move(result);
    };
    // The first statement is where a file that is not a database shows itself.
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory and the whole folder is copied to the page's
    // storage after each write, in one transaction; a write-ahead log there would only be
    // copied again and again, so the rollback journal stays in memory as well.
    if (!Exec(db, "PRAGMA journal_mode=MEMORY", error)) return fail(error);
#else
    if (!Exec(db, "PRAGMA journal_mode=WAL", error)) return fail(error);
#endif
    if (!Exec(db, "PRAGMA synchronous=NORMAL", error)) return fail(error);
    // A file the process may not write opens read-only without complaint; every write
    // would then fail, so it is treated as unwritable at once.
    if (sqlite3_db_readonly(db, "main") == 1) {
        result.failure = OpenResult::Failure::Unwritable;
        result.message = "the file is read-only";
        return result;
    }
    {
        sqlite3_stmt* st = nullptr;
        std::string verdict = "ok";
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db));
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = t ? t : "";
        } else if (rc != SQLITE_DONE) {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
        if (verdict != "ok") {
            result.failure = OpenResult::Failure::Corrupt;
            result.message = "integrity check: " + verdict;
            return result;
        }
    }
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID",
              error))
        return fail(error);
    int code = 0;
    if (!LoadAll(db, store->m_cache, error, code)) return fail(error);
    if (!store->Prepare(error)) return fail(error);
    result.store = std::move(store);
    return result;
}

std::optional<MemoryStore> SqliteStore::ReadOnlyCopy(const std::string& path) {
    // A save in WAL mode cannot be read plainly from a read-only folder (the reader needs
    // its shared-memory file); the immutable form reads the main file without it.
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
    const std::pair<const char*, int> attempts[] = {
        {path.c_str(), SQLITE_OPEN_READONLY},
        {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : attempts) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name, &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        MemoryStore out;
        std::string error;
        int code = 0;
        const bool ok = LoadAll(db, out, error, code);
        sqlite3_close(db);
        if (ok) return out;
    }
    return std::nullopt;
}

bool SqliteStore::Prepare(std::string& error) {
    const int rc = sqlite3_prepare_v3(m_db,
                                      "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                      -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(m_db);
    return rc == SQLITE_OK;
}

void SqliteStore::ReportFailure(const std::string& what) {
    ++m_failedWrites;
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
}

bool SqliteStore::WriteOne(std::string_view key, const StoredValue& value, int& rc) {
    sqlite3_reset(m_upsert);
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_upsert, 2, KIND_INT);
        sqlite3_bind_int64(m_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(m_upsert, 2, KIND_FLOAT);
        sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(m_upsert, 2, KIND_TEXT);
        sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    return rc == SQLITE_DONE;
}

bool SqliteStore::WriteUnsaved(int& rc) {
    rc = SQLITE_OK;
    if (m_unsaved.empty() && !m_unsavedClear) return true;
    // One value alone is its own transaction, the common case of a healthy disk.
    if (m_unsaved.size() == 1 && !m_unsavedClear) {
        const auto v = m_cache.Get(*m_unsaved.begin());
        if (v && !WriteOne(*m_unsaved.begin(), *v, rc)) return false;
        m_unsaved.clear();
        return true;
    }
    // Several values, and a clearing before them, land together or not at all.
    rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok && m_unsavedClear) {
        rc = sqlite3_exec(m_db, "DELETE FROM kv", nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
    }
    for (auto it = m_unsaved.begin(); ok && it != m_unsaved.end(); ++it)
        if (const auto v = m_cache.Get(*it)) ok = WriteOne(*it, *v, rc);
    if (ok) {
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
    }
    // A failed statement may or may not have ended the transaction already.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!ok) return false;
    m_unsaved.clear();
    m_unsavedClear = false;
    return true;
}

void SqliteStore::Write(std::string_view key) {
    int rc = SQLITE_OK;
    if (m_unsaved.empty() && !m_unsavedClear) {
        if (const auto v = m_cache.Get(key); v && WriteOne(key, *v, rc)) return ReportRecovery();
        m_unsaved.emplace(key);
        ReportFailure("writing \"" + std::string(key) + "\" failed (" + sqlite3_errstr(rc) + ")");
        return;
    }
    if (m_unsaved.find(key) == m_unsaved.end()) m_unsaved.emplace(key);
    if (!WriteUnsaved(rc)) {
        ReportFailure("writing \"" + std::string(key) + "\" failed (" + sqlite3_errstr(rc) + ")");
        return;
    }
    ReportRecovery();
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
    m_unsaved.clear();
    m_unsavedClear = true;
    int rc = SQLITE_OK;
    if (!WriteUnsaved(rc)) {
        ReportFailure(std::string("clearing failed (") + sqlite3_errstr(rc) + ")");
        return;
    }
    ReportRecovery();
}

void SqliteStore::Sync() {
    int rc = SQLITE_OK;
    if (!WriteUnsaved(rc)) {
        ReportFailure(std::string("writing held values failed (") + sqlite3_errstr(rc) + ")");
        return;
    }
    rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
        ReportRecovery();
        return;
    }
    // The values are safe in the journal; only folding them into the main file failed.
    if (!m_failing)
        Log::Error("Save store " + m_path + ": checkpoint failed (" + std::string(sqlite3_errstr(rc)) +
                   "); the values stay in the journal");
    m_failing = true;
}

}  // namespace engine
