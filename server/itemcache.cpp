#include "itemcache.h"

#include "database.h"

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

ItemCache::~ItemCache()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> l(m_lock);
        worker = std::move(m_worker);
    }
    // Outside the lock: a build that is still running stores its copy under it.
    if (worker.joinable())
        worker.join();
}

void ItemCache::store(std::shared_ptr<const Snapshot> fresh)
{
    std::lock_guard<std::mutex> l(m_lock);
    // The old copy is freed here, or by the last search still using it.
    if (fresh)
        m_current = std::move(fresh);
    else
        m_tooLarge = true;
}

std::shared_ptr<const ItemCache::Snapshot> ItemCache::forVersion(QSqlDatabase &d, qint64 version, const Builder &build)
{
    size_t size = 0;
    {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_current && m_current->version == version)
            return m_current;
        size = m_current ? m_current->items.size() : 0;
        if (inUse() && qint64(size) > m_inCall && !m_dbPath.isEmpty()) {
            bool idle = false;
            if (m_building.compare_exchange_strong(idle, true)) {
                if (m_worker.joinable())
                    m_worker.join(); // the last build, already at its end
                m_worker = std::thread([this, build] {
                    const QString name = QStringLiteral("katalogkopyasi");
                    {
                        std::lock_guard<std::mutex> one(m_build);
                        QString error;
                        QSqlDatabase own = db::open(m_dbPath, name, &error);
                        try {
                            if (own.isOpen())
                                store(build(own));
                        } catch (const CallError &) {
                            // The searches go on reading SQLite; the next change tries again.
                        }
                    }
                    db::close(name);
                    m_building = false;
                });
            }
            return nullptr;
        }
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
    store(build(d));
    std::lock_guard<std::mutex> l(m_lock);
    return m_current && m_current->version == version ? m_current : nullptr;
}
