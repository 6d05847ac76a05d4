#pragma once
// The catalogue's item rows kept in the server's memory for the stock
// search. The full-text part of a search stays in SQLite; looking up
// thousands of item rows in a table of half a million cost more than that
// part and than writing the reply. The catalogue changes only from outside
// the program (the distributor's updates, tests); triggers count the changes
// in `katalogsurum`, and a search is served from memory only when the copy is
// of the version its own query saw. Otherwise it reads SQLite as before.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// What an item row holds besides its texts: the figures its prices and stock
// columns are written from.
class QSqlDatabase;

struct ItemFigures {
    double kdv = 0, list = 0, camp = 0, kalan = 0, alinan = 0, verilen = 0;
    qint64 y = 0, k = 0;
};

class ItemCache
{
public:
    struct Item {
        qint64 stokno;
        quint32 headAt, headSize; // the row's text up to its stock figures, in `text`
        // Then, written as the reply writes them: PKOD and KDV with a comma
        // after each, LISTEFIYAT, KAMPFIYAT and Y, one after the other.
        quint32 figuresAt;
        quint16 pkodKdvSize, listSize, campSize, ySize;
        quint32 nameRank; // position in name order (ADI's bytes, then stock number)
        ItemFigures figures;
    };
    struct Snapshot {
        qint64 version = -1;
        QByteArray text;
        std::vector<Item> items; // by stock number
        // The item of `stokno` at or after `from`; nullptr when there is none.
        const Item *find(qint64 stokno, size_t *from) const;
    };
    // Builds the copy of the catalogue as it is on `d`; nullptr when it has
    // more than maxItems() items.
    using Builder = std::function<std::shared_ptr<Snapshot>(QSqlDatabase &d)>;

    // Catalogues of more than `maxItems` items are not copied (0: never). A
    // copy of up to `inCall` items is made in the call that finds the copy
    // old (a fraction of a second); a larger one on a thread of its own with
    // its own connection to `dbPath`, so that no search waits seconds for it
    // after the catalogue changed.
    explicit ItemCache(qint64 maxItems, const QString &dbPath = QString(), qint64 inCall = 50000)
        : m_maxItems(maxItems), m_dbPath(dbPath), m_inCall(inCall) {}
    ~ItemCache();
    ItemCache(const ItemCache &) = delete;
    ItemCache &operator=(const ItemCache &) = delete;
    qint64 maxItems() const { return m_maxItems; }

    // False once a catalogue turned out too large: searches then read
    // SQLite only, without asking here first (until the server restarts).
    bool inUse() const { return m_maxItems > 0 && !m_tooLarge; }

    // The copy of `version`. When the copy is older, the one call that gets
    // here first has a new one built (`build`, on `d` or in the background)
    // while the others go on without; nullptr when no copy of that version
    // is there for this call.
    std::shared_ptr<const Snapshot> forVersion(QSqlDatabase &d, qint64 version, const Builder &build);

private:
    void store(std::shared_ptr<const Snapshot> fresh);

    const qint64 m_maxItems;
    const QString m_dbPath;
    const qint64 m_inCall;
    std::atomic<bool> m_tooLarge{false};
    std::atomic<bool> m_building{false}; // a background build is running
    std::mutex m_lock;  // guards m_current and m_worker
    std::mutex m_build; // one build at a time
    std::shared_ptr<const Snapshot> m_current;
    std::thread m_worker;
};
