// A SQLite file-system shim that makes the disk misbehave on purpose: after a chosen number
// of reads, writes or syncs it fails them (I/O error, disk full, or a write torn in half),
// or it plays a small disk: files opened through it may hold so many bytes in all, and a
// write that would grow them past that is refused as a full disk. Only tests install it, to
// prove that the save store survives a failing disk. Safe to use from several threads.
#pragma once

#include <cstdint>

namespace engine {

class FaultVfs {
public:
    enum class Op { Read, Write, Sync };
    enum class Fault { IoError, DiskFull, TornWrite };

    // Makes the shim the default file system of every database opened from now on.
    static void Install();
    // Restores the previous default; databases still open keep working through it.
    static void Uninstall();
    // Lets `after` more operations of kind `op` succeed, then fails every further one.
    static void FailAfter(Op op, int after, Fault fault = Fault::IoError);
    // The disk works again (a capacity set stays).
    static void Heal();
    // The files opened through the shim may hold at most `bytes` in all (their sizes as the
    // disk sees them; shared memory not counted); negative for no limit.
    static void SetCapacity(std::int64_t bytes);
    // The bytes those files hold now.
    static std::int64_t UsedBytes();
    // Operations failed since installing.
    static int Failures();
    // Syncs and truncations of files made through the shim on the calling thread so far.
    static int SyncsAndTrimsOnThisThread();
};

}  // namespace engine
