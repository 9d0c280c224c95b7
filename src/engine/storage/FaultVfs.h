// A SQLite file-system shim that makes the disk misbehave on purpose: after a chosen number
// of reads, writes or syncs it fails them (I/O error, disk full, or a write torn in half).
// Only tests install it, to prove that the save store survives a failing disk.
#pragma once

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
    // The disk works again.
    static void Heal();
    // Operations failed since installing.
    static int Failures();
};

}  // namespace engine
