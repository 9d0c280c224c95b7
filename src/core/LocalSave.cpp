/*
 * Forwards typed reads and writes to the current key-value store, which is looked up on each call
 * rather than kept. Booleans travel as integers and 64-bit values as strings, so they share the
 * key space and rules of those kinds. SaveTransaction brackets such calls with a begin and a
 * commit on the same store interface.
 */
#include "core/LocalSave.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace winery {

using engine::Storage;

void LocalSave::SetString(std::string_view key, std::string_view value) { Storage::Current().SetString(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Storage::Current().GetString(key, defaultValue);
}

void LocalSave::SetInt(std::string_view key, int value) { Storage::Current().SetInt(key, value); }

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Storage::Current().GetInt(key, defaultValue); }

void LocalSave::SetFloat(std::string_view key, float value) { Storage::Current().SetFloat(key, value); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Storage::Current().GetFloat(key, defaultValue);
}

void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool LocalSave::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

bool LocalSave::HasKey(std::string_view key) { return Storage::Current().HasKey(key); }

void LocalSave::DeleteAll() { Storage::Current().DeleteAll(); }

// Stored as a string, so it has to be read back with GetString and parsed; GetInt on the same key
// gives its default.
void LocalSave::SetInt64(std::string_view key, std::int64_t value) { SetString(key, std::to_string(value)); }

// The default is clamped too when the key is missing. With bounds 1 and 10, a stored 50 reads as
// 10 and logs a warning, while 7 passes silently.
int LocalSave::GetBoundedInt(std::string_view key, int defaultValue, int min, int max) {
    const int stored = GetInt(key, defaultValue);
    // std::clamp is undefined when the upper bound is below the lower, so the upper is raised
    // first: bounds 5 and 2 become 5 and 5.
    const int bounded = std::clamp(stored, min, std::max(min, max));
    if (bounded != stored)
        engine::Log::Warning("Stored " + std::string(key) + " = " + std::to_string(stored) + " is outside " +
                             std::to_string(min) + " … " + std::to_string(std::max(min, max)) + "; reading " +
                             std::to_string(bounded));
    return bounded;
}

SaveTransaction::SaveTransaction() {
    Storage::Current().BeginTransaction();
}

// The store in use at the end commits: a store installed in between (none is, in play)
// ignores a commit it never began, and the old one landed its writes when it closed.
SaveTransaction::~SaveTransaction() {
    Storage::Current().CommitTransaction();
}

}  // namespace winery
