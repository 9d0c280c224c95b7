// An insertion-ordered map: lookups by key, iteration in the order keys were first added.
// The table parser keeps its rows in one, and every design-table record class keeps its
// loaded records in one (`cacheMap`), so callers walk rows in file order.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace winery {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // The value under `key`, or nullptr.
    V* Find(const K& key) {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* Find(const K& key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // Whether `key` has an entry.
    bool Contains(const K& key) const { return m_index.count(key) != 0; }

    // Adds `value` under a new key; keeps the existing entry and returns false if the key is taken.
    bool TryAdd(K key, V value) {
        if (m_index.count(key) != 0) return false;
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Stores `value` under `key`: replaces in place (keeping the key's position) or appends.
    void Set(K key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(value));
    }

    // Number of entries.
    std::size_t Count() const { return m_entries.size(); }
    // Whether there is no entry.
    bool Empty() const { return m_entries.empty(); }
    // Removes every entry.
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

    // Entries in insertion order.
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    // The entry at `position` in insertion order.
    const value_type& At(std::size_t position) const { return m_entries.at(position); }

private:
    std::vector<value_type> m_entries;
    std::unordered_map<K, std::size_t> m_index;
};

}  // namespace winery
