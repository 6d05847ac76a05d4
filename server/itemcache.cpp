#include "itemcache.h"

#include <algorithm>

const ItemCache::Item *ItemCache::Snapshot::find(qint64 stokno, size_t *from) const
{
    // Asked in ascending order: each search starts where the last one ended
    // and gallops, so the next match, usually near, costs a few steps in
    // memory close by instead of a binary search over the whole catalogue.
    const auto less = [](const Item &i, qint64 n) { return i.stokno < n; };
    size_t lo = *from, step = 1;
    while (lo + step < items.size() && items[lo + step].stokno < stokno) {
        lo += step;
        step *= 2;
    }
    const auto it = std::lower_bound(items.begin() + qsizetype(lo), items.begin() + qsizetype(std::min(lo + step + 1, items.size())),
                                     stokno, less);
    *from = size_t(it - items.begin());
    return it != items.end() && it->stokno == stokno ? &*it : nullptr;
}

std::shared_ptr<const ItemCache::Snapshot> ItemCache::forVersion(qint64 version, const Builder &build)
{
    {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_current && m_current->version == version)
            return m_current;
    }
    if (!inUse())
        return nullptr;
    std::unique_lock<std::mutex> building(m_build, std::try_to_lock);
    if (!building.owns_lock())
        return nullptr; // another call is building it: this one reads SQLite meanwhile
    {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_current && m_current->version == version)
            return m_current; // built while this call waited for the lock
    }
    std::shared_ptr<const Snapshot> fresh = build();
    std::lock_guard<std::mutex> l(m_lock);
    // The old copy is freed here, or by the last search still using it.
    if (fresh)
        m_current = fresh;
    else
        m_tooLarge = true;
    return m_current && m_current->version == version ? m_current : nullptr;
}
