// The game's typed facade over the key-value store: booleans as 1/0, keys from
// enumeration names, 64-bit values as decimal text. Every write goes to the store at
// once. Reading a key stored with another kind gives the default, like a missing key.
// A SaveTransaction makes the writes of one game action (a price and the level it buys, a
// reward and the cash it pays) land in the save together or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EnumNames.h"

namespace winery {

class LocalSave {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    // Stores 1 for true and 0 for false.
    static void SetBool(std::string_view key, bool value);
    // True exactly when the integer read (with 1/0 as the default) is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // Integer under the declared name of an enumeration value.
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static void SetInt(E key, int value) {
        SetInt(EnumName(key), value);
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static int GetInt(E key, int defaultValue) {
        return GetInt(EnumName(key), defaultValue);
    }

    // A 64-bit value (time stamps) as decimal text.
    static void SetInt64(std::string_view key, std::int64_t value);

    // A stored count read within what the game can hold: a value outside min … max (a
    // damaged or edited save) reads as the nearer bound, with one warning naming the key.
    // The stored value stays until the owner next writes it.
    static int GetBoundedInt(std::string_view key, int defaultValue, int min, int max);
};

// While one lives, every LocalSave write is held back and lands with the others when the
// outermost one ends: a process killed before that leaves none of them in the save. Reads
// see the writes at once. Nested ones join the outer one. Keep one inside a single game
// action; it never spans frames.
class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
};

}  // namespace winery
