// What every design-table record class shares: its table of loaded rows (`cacheMap`, keyed by
// the key column, in file order) and the look-up `GetRef`. A record class derives from
// RefRecord<itself> and reads its own columns in LoadByLine.
#pragma once

#include <string>
#include <typeinfo>

#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "refdata/RefBase.h"

namespace winery {

template <class T>
class RefRecord : public RefBase {
public:
    // Every loaded row under its key, in file order; filled by the table loaders.
    static inline RefTable<int, T> cacheMap;

    RefRecord() { (void)s_resetRegistered; }

    // The record with key `id`, or nullptr (logged as "error <Class> key:<id>").
    static const T* GetRef(int id) {
        if (const auto* found = cacheMap.Find(id)) return found->get();
        engine::Log::Error("error " + engine::ComponentRegistry::ShortTypeName(typeid(T)) + " key:" + std::to_string(id));
        return nullptr;
    }

private:
    // Tests get empty tables; records exist only once a table loads, which registers this.
    static inline const bool s_resetRegistered = RegisterStaticReset([] { cacheMap.Clear(); });
};

}  // namespace winery
