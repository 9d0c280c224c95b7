// The two generic table loads of a design-data manager: one that parses a table at once
// and one that runs as a stepped routine and ends when none of the manager's loads is
// pending. RefDataMgr builds on it; the start-up sequence runs its loads.
#pragma once

#include "core/LocalAssetMgr.h"
#include "core/Singleton.h"
#include "core/StaticReset.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "refdata/D2TableMgr.h"

namespace winery {

template <class TOwner>
class BaseRefDataMgr : public Singleton<TOwner> {
public:
    // Loads and parses the table of record class R into `_table` before returning.
    template <class K, class R>
    static void LoadGeneric(RefTable<K, R>& _table) {
        EnsureReset();
        ++pendings;
        engine::Log::Info(Format("LoadTable:<{0}> start ...", D2TableMgr::ShortNameOf<R>()));
        LoadAndParse(_table);
    }

    // A stepped routine that loads and parses the table of record class R in its first
    // step, then ends as soon as no load of this manager is pending.
    template <class K, class R>
    static engine::Routine Co_LoadGeneric(RefTable<K, R>& _table) {
        EnsureReset();
        ++pendings;
        LoadAndParse(_table);
        while (pendings > 0) co_await engine::NextFrame{};
    }

    // Table loads started and not yet parsed.
    static int Pendings() { return pendings; }

protected:
    static inline int pendings = 0;

private:
    template <class K, class R>
    static void LoadAndParse(RefTable<K, R>& _table) {
        LocalAssetMgr::Instance().Load_RefData(D2TableMgr::ShortNameOf<R>(), [&_table](const TextAsset* asset) {
            const ParsedTable parsed = D2TableMgr::LoadTable(asset, 2, 3);
            if (D2TableMgr::LoadByTable(_table, parsed)) --pendings;
        });
    }

    static void EnsureReset() {
        static const bool registered = RegisterStaticReset([] { pendings = 0; });
        (void)registered;
    }
};

}  // namespace winery
