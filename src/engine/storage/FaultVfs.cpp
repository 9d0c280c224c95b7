/*
 * Wraps SQLite's default file system so that chosen reads, writes or syncs fail, or a size limit
 * makes the disk look full. Install makes the wrapper the default; Open then places the real file
 * behind the wrapper's own handle, and later calls check for a fault before forwarding to it. One
 * mutex guards the fault settings, the failure count and the file sizes. It is not recursive, so a
 * helper either takes it itself or expects the caller to hold it.
 */
#include "engine/storage/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    // SQLite keeps a pointer to this once it is registered, so it has to live as long as the
    // process; the static in S() sees to that.
    sqlite3_vfs shim{};
    bool registered = false;
    bool armed = false;
    FaultVfs::Op op = FaultVfs::Op::Write;
    FaultVfs::Fault fault = FaultVfs::Fault::IoError;
    // Matching operations still let through before the failures begin.
    int remaining = 0;
    int failures = 0;
    // Limit in bytes on the sum of all known file sizes; negative means no limit.
    std::int64_t capacity = -1;
    std::map<std::string, std::int64_t> sizes;  // by file name, however many handles share it
    std::mutex mutex;
};

State& S() {
    static State state;
    return state;
}

// Syncs and truncations made on this thread (what a frame would wait for).
thread_local int t_syncsAndTrims = 0;

// The wrapped file; the real file's storage follows it in the same allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // valid while the file is open; null for a temporary file
};

// The caller must hold the mutex, as this walks the shared map.
std::int64_t Used(const State& s) {
    std::int64_t total = 0;
    for (const auto& [name, size] : s.sizes) total += size;
    return total;
}

// Whether writing `n` bytes at `off` fits the small disk; takes the growth when it does.
bool Fits(sqlite3_file* f, sqlite3_int64 off, int n) {
    // Needs the mutex held by the caller, so that the check and the growth are one step. Temporary
    // files have no name and are not counted.
    State& s = S();
    const char* name = reinterpret_cast<ShimFile*>(f)->name;
    if (!name) return true;
    std::int64_t& size = s.sizes[name];
    const std::int64_t end = off + n;
    if (end <= size) return true;
    // Only growth past the known end costs space. With 900 of 1000 bytes used, writing 200 bytes
    // at offset 300 of a 400-byte file ends at 500, grows it by 100 and just fits.
    if (s.capacity >= 0 && Used(s) + (end - size) > s.capacity) return false;
    size = end;
    return true;
}

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// True when this operation is to fail.
bool Trips(FaultVfs::Op op) {
    State& s = S();
    const std::lock_guard<std::mutex> lock(s.mutex);
    // Other kinds of operation pass without using up the countdown.
    if (!s.armed || s.op != op) return false;
    if (s.remaining > 0) {
        --s.remaining;
        return false;
    }
    // The fault stays armed after it trips: with a countdown of 2, the first two matching calls
    // pass and the third and later ones fail until Heal.
    ++s.failures;
    return true;
}

// Takes the mutex itself, so it must not be called with it held. A torn write reports the same
// code as a plain write error.
int WriteError() {
    const std::lock_guard<std::mutex> lock(S().mutex);
    return S().fault == FaultVfs::Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = Real(f);
    // The real file's method table is null when it is not open, and then there is nothing to
    // close.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (Trips(FaultVfs::Op::Read)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (Trips(FaultVfs::Op::Write)) {
        // A torn write reaches the disk only in part, as at a power cut mid-sector.
        const int error = WriteError();
        // A single byte can't be split, so it is simply lost. A longer torn write passes on the
        // first half, 2048 of 4096 bytes, and still reports the error.
        if (error != SQLITE_FULL && n > 1) {
            const std::lock_guard<std::mutex> lock(S().mutex);
            if (S().fault == FaultVfs::Fault::TornWrite) Real(f)->pMethods->xWrite(Real(f), buf, n / 2, off);
        }
        return error;
    }
    {
        // The lock ends with this block, so the real write below runs without holding up other
        // threads.
        const std::lock_guard<std::mutex> lock(S().mutex);
        if (!Fits(f, off, n)) return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Counted before the fault check, so a failed call counts too.
    ++t_syncsAndTrims;
    // Truncation belongs to the write faults and shares their countdown.
    if (Trips(FaultVfs::Op::Write)) return WriteError() == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    const std::lock_guard<std::mutex> lock(S().mutex);
    if (const char* name = reinterpret_cast<ShimFile*>(f)->name; rc == SQLITE_OK && name) {
        std::int64_t& known = S().sizes[name];
        // Only ever lowers the known size, which gives the freed bytes back to the small disk.
        if (size < known) known = size;
    }
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    ++t_syncsAndTrims;
    // The chosen fault kind plays no part here: a failing sync has one error code.
    if (Trips(FaultVfs::Op::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
// This and the plain forwards below can't be made to fail. Each swaps in the real handle, since
// the real methods expect their own file structure and not the wrapper's.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped access is forwarded unchecked, so read faults act only on reads that go through
// Read.
int Fetch(sqlite3_file* f, sqlite3_int64 off, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// Methods up to version 3 (memory-mapped reads); shared memory is what WAL mode needs.
const sqlite3_io_methods& Methods(int version) {
    // One table for each version, filled at first use; static storage starts zeroed, so an
    // iVersion of 0 marks an unfilled one. Slot 0 stays unused, as Open asks for 1 to 3.
    static sqlite3_io_methods byVersion[4];
    sqlite3_io_methods& m = byVersion[version];
    if (m.iVersion == 0) {
        m = sqlite3_io_methods{version,
                               Close,
                               Read,
                               Write,
                               Truncate,
                               Sync,
                               FileSize,
                               Lock,
                               Unlock,
                               CheckReservedLock,
                               FileControl,
                               SectorSize,
                               DeviceCharacteristics,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};
        if (version >= 2) {
            m.xShmMap = ShmMap;
            m.xShmLock = ShmLock;
            m.xShmBarrier = ShmBarrier;
            m.xShmUnmap = ShmUnmap;
        }
        if (version >= 3) {
            m.xFetch = Fetch;
            m.xUnfetch = Unfetch;
        }
    }
    return m;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // SQLite calls xClose after a failed open if the method table is set, so it stays null until
    // everything has succeeded.
    shim->base.pMethods = nullptr;
    // The space right after the wrapper is there because Install adds the real file's size to
    // szOsFile, which SQLite uses to allocate the handle.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    shim->name = name;
    const int rc = S().real->xOpen(S().real, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // With the wrapper's table left null SQLite won't close this handle, so a half-opened real
        // file has to be closed here.
        if (shim->real->pMethods) shim->real->pMethods->xClose(shim->real);
        return rc;
    }
    if (name) {
        sqlite3_int64 size = 0;
        // An existing file counts with its present size; one whose size can't be read starts at 0.
        if (shim->real->pMethods->xFileSize(shim->real, &size) != SQLITE_OK) size = 0;
        const std::lock_guard<std::mutex> lock(S().mutex);
        S().sizes[name] = size;
    }
    const int version = shim->real->pMethods->iVersion;
    // Offers no more than the real file does, so SQLite won't call a shared-memory or mapping
    // method the real table lacks. A version above 3 is presented as 3.
    shim->base.pMethods = &Methods(version < 1 ? 1 : version > 3 ? 3 : version);
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = S().real->xDelete(S().real, name, syncDir);
    const std::lock_guard<std::mutex> lock(S().mutex);
    // The deleted file's bytes no longer count against the capacity.
    if (rc == SQLITE_OK && name) S().sizes.erase(name);
    return rc;
}

}  // namespace

void FaultVfs::Install() {
    State& s = S();
    if (!s.registered) {
        // Looked up only the first time: on a repeated Install the default may be the wrapper
        // itself, which would then forward to itself.
        s.real = sqlite3_vfs_find(nullptr);
        // Copying the whole structure keeps the real implementation for everything but opening and
        // deleting.
        s.shim = *s.real;
        s.shim.pNext = nullptr;
        s.shim.zName = "winery-fault";
        s.shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + s.real->szOsFile;
        s.shim.xOpen = Open;
        s.shim.xDelete = Delete;
    }
    // The 1 makes it the default, so databases opened without naming a file system go through it.
    // Registering it again is allowed and makes it the default once more.
    sqlite3_vfs_register(&s.shim, 1);
    s.registered = true;
    Heal();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.failures = 0;
    s.capacity = -1;
    s.sizes.clear();
}

void FaultVfs::Uninstall() {
    State& s = S();
    if (!s.registered) return;
    // Both calls take the mutex themselves, so it isn't held here. Databases still open on the
    // wrapper run on without faults or a limit.
    Heal();
    SetCapacity(-1);
    // Still registered, no longer the default: open databases keep their file system.
    sqlite3_vfs_register(s.real, 1);
}

void FaultVfs::FailAfter(Op op, int after, Fault fault) {
    State& s = S();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.op = op;
    s.fault = fault;
    // A negative count acts as 0, which fails the very next matching operation.
    s.remaining = after < 0 ? 0 : after;
    s.armed = true;
}

void FaultVfs::Heal() {
    const std::lock_guard<std::mutex> lock(S().mutex);
    // Only disarms; the failure count stays readable until the next Install.
    S().armed = false;
}

int FaultVfs::SyncsAndTrimsOnThisThread() {
    return t_syncsAndTrims;
}

int FaultVfs::Failures() {
    const std::lock_guard<std::mutex> lock(S().mutex);
    return S().failures;
}

// Applies to later writes that grow a file. A limit below the present use removes nothing, and
// overwriting within known sizes still works.
void FaultVfs::SetCapacity(std::int64_t bytes) {
    const std::lock_guard<std::mutex> lock(S().mutex);
    S().capacity = bytes;
}

std::int64_t FaultVfs::UsedBytes() {
    const std::lock_guard<std::mutex> lock(S().mutex);
    return Used(S());
}

}  // namespace engine
