// Stock search, new and campaign lists, item pictures.
#include "database.h"
#include "handlers.h"
#include "itemcache.h"
#include "itemsearch.h"
#include "pictures.h"
#include "pricing.h"
#include "textfold.h"

#include <baglantiu.h>
#include <tabledata.h>
#include <wire.h>

#include <algorithm>
#include <cstring>

namespace handlers {

namespace {

// The item lists' columns. writeItemRow writes its values in this order.
TableData itemTable()
{
    using T = FieldType;
    return TableData({
        {"DURUM", T::Integer}, {"OEM1", T::String}, {"OEM2", T::String}, {"OEM3", T::String},
        {"BARKOD", T::String}, {"DPKOD", T::String}, {"ADI", T::String}, {"OEM4", T::String},
        {"STOK_STOKNO", T::Integer}, {"FINISHKOD", T::String}, {"URETICIKODU", T::String},
        {"RESIM", T::Integer}, {"BARKOD_BARKODNO", T::Integer}, {"DIGERADI", T::String},
        {"OEMNO", T::String}, {"BIRIM", T::String}, {"MARKA", T::String}, {"MODEL", T::String},
        {"ANAGRUP", T::String}, {"OZELKOD", T::String}, {"KALAN", T::Float}, {"PKOD", T::String},
        {"KDV", T::Float}, {"ALINANSIPARIS", T::Float}, {"VERILENSIPARIS", T::Float},
        {"LISTEFIYAT1", T::Float}, {"KAMPFIYAT", T::Float}, {"FIYAT", T::Float}, {"ESKIFIYAT", T::Float},
        {"Y", T::Integer}, {"K", T::Integer}, {"INDIRIMYAZI", T::String}, {"INDIRIM", T::Float},
        {"NETFIYAT", T::Float}, {"KDVDAHIL", T::Float},
        {"IND1", T::Float}, {"IND2", T::Float}, {"IND3", T::Float}, {"IND4", T::Float},
    });
}

// How one customer sees prices.
struct PriceView {
    Rates rates{};
    QString ratesText;       // the rates as shown, the same on every row
    bool campaigns = true;   // type 4 customers get none
    bool quantities = false; // stock figures are for representatives only
};

PriceView priceView(QSqlDatabase &d, int carino, int callerType)
{
    QSqlQuery q = db::run(d, QStringLiteral("SELECT ind1, ind2, ind3, ind4, tip FROM cari WHERE carino = ?"), {carino});
    if (!q.next())
        throw CallError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
    PriceView v;
    for (int i = 0; i < 4; ++i)
        v.rates[size_t(i)] = q.value(i).toDouble();
    v.ratesText = discountText(v.rates);
    v.campaigns = q.value(4).toInt() != 4 && callerType != 4;
    v.quantities = callerType == 1 || callerType == 2;
    return v;
}

// The stok columns the item lists read, by position.
#define ITEM_COLUMNS \
    "s.stokno, s.barkod, s.barkodno, s.adi, s.digeradi, s.oem1, s.oem2, s.oem3, s.oem4, s.finishkod," \
    " s.ureticikodu, s.dpkod, s.pkod, s.birim, s.marka, s.model, s.anagrup, s.ozelkod, s.kdv, s.listefiyat," \
    " s.kampfiyat, s.durum, s.y, s.k, s.resim, s.kalan, s.alinansiparis, s.verilensiparis"
enum Src {
    S_STOKNO, S_BARKOD, S_BARKODNO, S_ADI, S_DIGERADI, S_OEM1, S_OEM2, S_OEM3, S_OEM4, S_FINISHKOD,
    S_URETICIKODU, S_DPKOD, S_PKOD, S_BIRIM, S_MARKA, S_MODEL, S_ANAGRUP, S_OZELKOD, S_KDV, S_LISTEFIYAT,
    S_KAMPFIYAT, S_DURUM, S_Y, S_K, S_RESIM, S_KALAN, S_ALINANSIPARIS, S_VERILENSIPARIS,
};

// One item as a row of the item table's text, in the table's column order,
// in two parts: the head, the same for every customer (kept in memory by the
// item cache), and the stock figures and prices. Written straight from
// SQLite's row: an item list may have 50 000 rows, and a QVariant and a
// QString per value cost more than the query itself.
void writeItemHead(QByteArray &out, const db::Statement &st)
{
    const auto text = [&](int c) { wire::appendJsonString(out, st.text(c)); out.append(','); };
    const auto integer = [&](qint64 i) { wire::appendJsonInteger(out, i); out.append(','); };
    out.append('[');
    integer(st.integer(S_DURUM));
    text(S_OEM1);
    text(S_OEM2);
    text(S_OEM3);
    text(S_BARKOD);
    text(S_DPKOD);
    text(S_ADI);
    text(S_OEM4);
    integer(st.integer(S_STOKNO));
    text(S_FINISHKOD);
    text(S_URETICIKODU);
    integer(st.integer(S_RESIM));
    integer(st.integer(S_BARKODNO));
    text(S_DIGERADI);
    text(S_OEM1); // OEMNO
    text(S_BIRIM);
    text(S_MARKA);
    text(S_MODEL);
    text(S_ANAGRUP);
    text(S_OZELKOD);
}

ItemFigures itemFigures(const db::Statement &st)
{
    return {st.real(S_KDV),   st.real(S_LISTEFIYAT),    st.real(S_KAMPFIYAT),      st.real(S_KALAN),
            st.real(S_ALINANSIPARIS), st.real(S_VERILENSIPARIS), st.integer(S_Y), st.integer(S_K)};
}

// After the head: `pkodJson` is PKOD written as JSON text.
void writeItemTail(QByteArray &out, const ItemFigures &f, QByteArrayView pkodJson, const PriceView &v,
                   const QByteArray &ratesJson)
{
    const bool onCampaign = v.campaigns && f.k > 0 && f.camp > 0;
    // Campaign prices are net: customer discounts apply to list prices only.
    const double price = onCampaign ? f.camp : f.list;
    const Rates rates = onCampaign ? Rates{} : v.rates;
    const UnitPrices unit = unitPrices(price, rates, f.kdv);
    const auto integer = [&](qint64 i) { wire::appendJsonInteger(out, i); out.append(','); };
    const auto number = [&](double d) { wire::appendJsonNumber(out, d); out.append(','); };

    number(v.quantities ? f.kalan : 0.0);
    out.append(pkodJson);
    out.append(',');
    number(f.kdv);
    number(v.quantities ? f.alinan : 0.0);
    number(v.quantities ? f.verilen : 0.0);
    number(f.list);
    number(onCampaign ? f.camp : 0.0);
    number(price);
    number(f.list); // ESKIFIYAT
    integer(f.y);
    integer(onCampaign ? f.k : 0);
    out.append(onCampaign ? QByteArrayView("\"NET\"") : QByteArrayView(ratesJson));
    out.append(',');
    number(price > 0 ? round2(100.0 * (1.0 - unit.net / price)) : 0.0);
    number(unit.net);
    number(unit.vatIncluded);
    for (int i = 0; i < 4; ++i)
        number(rates[size_t(i)]);
    out.back() = ']';
}

void writeItemRow(QByteArray &out, const db::Statement &st, const PriceView &v, const QByteArray &ratesJson)
{
    writeItemHead(out, st);
    QByteArray pkod;
    wire::appendJsonString(pkod, st.text(S_PKOD));
    writeItemTail(out, itemFigures(st), pkod, v, ratesJson);
}

// Byte order of the UTF-8 names, as SQLite's default collation compares
// them, then the stock number.
bool nameBefore(QByteArrayView na, qint64 a, QByteArrayView nb, qint64 b)
{
    const int c = std::memcmp(na.data(), nb.data(), size_t(std::min(na.size(), nb.size())));
    if (c != 0)
        return c < 0;
    if (na.size() != nb.size())
        return na.size() < nb.size();
    return a < b;
}

// The item table's text for the rows `sql` selects (ITEM_COLUMNS), in the
// query's order or, with byName, in name order (ADI, then stock number):
// sorting the finished rows here is far cheaper than SQLite's sorter carrying
// every column of tens of thousands of rows.
template <typename... Binds>
QByteArray itemTableText(CallContext &ctx, const char *sql, const PriceView &v, bool byName, const Binds &...binds)
{
    db::Statement st(ctx.db, sql);
    int position = 0;
    (st.bind(++position, binds), ...);
    QByteArray ratesJson;
    wire::appendJsonString(ratesJson, v.ratesText);

    struct Row {
        qsizetype at, size;    // in rows
        qsizetype nameAt;      // in names
        qsizetype nameSize;
        qint64 stokno;
    };
    std::vector<Row> index;
    QByteArray rows, names;
    while (st.step()) {
        const qsizetype at = rows.size();
        writeItemRow(rows, st, v, ratesJson);
        const QByteArrayView name = st.text(S_ADI);
        index.push_back({at, rows.size() - at, names.size(), name.size(), st.integer(S_STOKNO)});
        if (byName)
            names.append(name);
    }
    if (byName) {
        std::sort(index.begin(), index.end(), [&names](const Row &a, const Row &b) {
            return nameBefore(QByteArrayView(names.constData() + a.nameAt, a.nameSize), a.stokno,
                              QByteArrayView(names.constData() + b.nameAt, b.nameSize), b.stokno);
        });
    }
    QByteArray out;
    out.reserve(rows.size() + qsizetype(index.size()) + 4096);
    wire::appendTableHead(out, itemTable().fields(), true);
    for (size_t i = 0; i < index.size(); ++i) {
        if (i)
            out.append(',');
        out.append(rows.constData() + index[i].at, index[i].size);
    }
    out.append("]}");
    return out;
}

// A read of several statements that sees one state of the database.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(QSqlDatabase &d) : m_db(d) { db::Statement(d, "BEGIN").step(); }
    ~ReadSnapshot() { db::Statement(m_db, "COMMIT").step(); }

private:
    QSqlDatabase &m_db;
};

// The item cache's copy of the catalogue: every item's head and the texts of
// its figures as the reply writes them, its figures, and its place in name
// order. nullptr when the catalogue is too large for it.
std::shared_ptr<ItemCache::Snapshot> buildItemSnapshot(QSqlDatabase &d, qint64 maxItems)
{
    ReadSnapshot read(d);
    db::Statement count(d, "SELECT (SELECT surum FROM katalogsurum), (SELECT COUNT(*) FROM stok)");
    if (!count.step() || count.integer(1) > maxItems)
        return nullptr;
    auto snap = std::make_shared<ItemCache::Snapshot>();
    snap->version = count.integer(0);
    const qint64 n = count.integer(1);
    snap->items.reserve(size_t(n));
    snap->text.reserve(n * 280);
    QByteArray names;
    std::vector<std::pair<quint32, quint32>> nameAt;
    nameAt.reserve(size_t(n));
    db::Statement st(d, "SELECT " ITEM_COLUMNS " FROM stok s ORDER BY s.stokno");
    while (st.step()) {
        ItemCache::Item it{};
        it.stokno = st.integer(S_STOKNO);
        it.headAt = quint32(snap->text.size());
        writeItemHead(snap->text, st);
        it.headSize = quint32(snap->text.size()) - it.headAt;
        it.figures = itemFigures(st);
        // Texts of the figures that do not depend on the customer, written once.
        QByteArray &t = snap->text;
        bool fits = true; // offsets and sizes are kept in 32 and 16 bits
        const auto piece = [&t, &fits](auto write) {
            const qsizetype at = t.size();
            write();
            fits = fits && t.size() - at <= 0xffff;
            return quint16(t.size() - at);
        };
        it.figuresAt = quint32(t.size());
        it.pkodKdvSize = piece([&] {
            wire::appendJsonString(t, st.text(S_PKOD));
            t.append(',');
            wire::appendJsonNumber(t, it.figures.kdv);
            t.append(',');
        });
        it.listSize = piece([&] { wire::appendJsonNumber(t, it.figures.list); });
        it.campSize = piece([&] { wire::appendJsonNumber(t, it.figures.camp); });
        it.ySize = piece([&] { wire::appendJsonInteger(t, it.figures.y); });
        if (!fits || t.size() > qsizetype(0xffffffffu))
            return nullptr;
        const QByteArrayView name = st.text(S_ADI);
        nameAt.emplace_back(quint32(names.size()), quint32(name.size()));
        names.append(name);
        snap->items.push_back(it);
    }
    std::vector<quint32> order(snap->items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    const auto name = [&](quint32 i) { return QByteArrayView(names.constData() + nameAt[i].first, nameAt[i].second); };
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        return nameBefore(name(a), snap->items[a].stokno, name(b), snap->items[b].stokno);
    });
    for (size_t r = 0; r < order.size(); ++r)
        snap->items[order[r]].nameRank = quint32(r);
    snap->text.squeeze();
    return snap;
}

// The search's rows from the item cache, in name order; false when the cache
// has no copy of the catalogue as this search sees it (SQLite answers then).
bool searchFromMemory(CallContext &ctx, const PriceView &v, const QString &expr, QByteArray *out)
{
    std::vector<qint64> ids;
    qint64 version = -1;
    {
        // The version in the same statement: the matches and the version are of one state.
        db::Statement st(ctx.db, "SELECT (SELECT surum FROM katalogsurum), rowid FROM stok_ara WHERE stok_ara MATCH ?"
                                 " ORDER BY rowid LIMIT ?");
        st.bind(1, expr);
        st.bind(2, qint64(kSearchCap));
        while (st.step()) {
            version = st.integer(0);
            ids.push_back(st.integer(1));
        }
    }
    QByteArray &text = *out;
    if (ids.empty()) {
        wire::appendTableHead(text, itemTable().fields(), true);
        text.append("]}");
        return true;
    }
    const qint64 maxItems = ctx.items.maxItems();
    const std::shared_ptr<const ItemCache::Snapshot> snap = ctx.items.forVersion(
        ctx.db, version, [maxItems](QSqlDatabase &d) { return buildItemSnapshot(d, maxItems); });
    if (!snap)
        return false;
    // By name rank, the item beside it: sorting touches these pairs only.
    std::vector<std::pair<quint32, const ItemCache::Item *>> found;
    found.reserve(ids.size());
    size_t from = 0;
    for (qint64 id : ids)
        if (const ItemCache::Item *it = snap->find(id, &from))
            found.emplace_back(it->nameRank, it); // a match whose item is gone is left out, as the join of the query does
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // What is the same on every row of this customer, written once.
    QByteArray ratesJson, zero, rateNumbers, zeroRates;
    wire::appendJsonString(ratesJson, v.ratesText);
    ratesJson.append(',');
    wire::appendJsonNumber(zero, 0.0);
    for (int i = 0; i < 4; ++i) {
        wire::appendJsonNumber(rateNumbers, v.rates[size_t(i)]);
        rateNumbers.append(',');
        zeroRates.append(zero).append(',');
    }
    text.reserve(qsizetype(found.size()) * 320 + 4096);
    wire::appendTableHead(text, itemTable().fields(), true);
    const char *base = snap->text.constData();
    const auto number = [&text](double d) { wire::appendJsonNumber(text, d); text.append(','); };
    const auto quantity = [&](double d) {
        if (v.quantities)
            wire::appendJsonNumber(text, d);
        else
            text.append(zero);
        text.append(',');
    };
    for (size_t i = 0; i < found.size(); ++i) {
        if (i)
            text.append(',');
        // The same columns and figures as writeItemTail, from the texts kept.
        const ItemCache::Item &it = *found[i].second;
        const ItemFigures &f = it.figures;
        const char *fig = base + it.figuresAt;
        const QByteArrayView pkodKdv(fig, it.pkodKdvSize), list(fig + it.pkodKdvSize, it.listSize),
            camp(list.end(), it.campSize), y(camp.end(), it.ySize);
        const bool onCampaign = v.campaigns && f.k > 0 && f.camp > 0;
        const double price = onCampaign ? f.camp : f.list;
        const UnitPrices unit = unitPrices(price, onCampaign ? Rates{} : v.rates, f.kdv);
        text.append(base + it.headAt, it.headSize);
        quantity(f.kalan);
        text.append(pkodKdv);
        quantity(f.alinan);
        quantity(f.verilen);
        text.append(list).append(',');
        text.append(onCampaign ? camp : QByteArrayView(zero)).append(',');
        text.append(onCampaign ? camp : list).append(',');
        text.append(list).append(','); // ESKIFIYAT
        text.append(y).append(',');
        if (onCampaign)
            wire::appendJsonInteger(text, f.k);
        else
            text.append(zero);
        text.append(',');
        text.append(onCampaign ? QByteArrayView("\"NET\",") : QByteArrayView(ratesJson));
        number(price > 0 ? round2(100.0 * (1.0 - unit.net / price)) : 0.0);
        number(unit.net);
        number(unit.vatIncluded);
        text.append(onCampaign ? zeroRates : rateNumbers);
        text.back() = ']';
    }
    text.append("]}");
    return true;
}

} // namespace

void warmItemCache(QSqlDatabase &d, ItemCache &cache)
{
    if (!cache.inUse())
        return;
    qint64 version = -1;
    {
        db::Statement st(d, "SELECT surum FROM katalogsurum");
        if (!st.step())
            return;
        version = st.integer(0);
    }
    const qint64 maxItems = cache.maxItems();
    cache.forVersion(d, version, [maxItems](QSqlDatabase &own) { return buildItemSnapshot(own, maxItems); });
}

const char *const kItemSearchSql = "SELECT " ITEM_COLUMNS " FROM stok s WHERE s.stokno IN"
                                   " (SELECT rowid FROM stok_ara WHERE stok_ara MATCH ? ORDER BY rowid LIMIT ?)";

QJsonArray StokAraGetir(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(1));
    const PriceView v = priceView(ctx.db, c.carino, c.type);
    const QString expr = searchExpression(a.text(0));
    if (expr.isEmpty())
        return QJsonArray{ctx.table(itemTable(), true)};
    ctx.takeLargeReplyTurn();
    if (ctx.items.inUse()) {
        QByteArray text;
        if (searchFromMemory(ctx, v, expr, &text))
            return QJsonArray{ctx.tableText(std::move(text))};
    }
    return QJsonArray{ctx.tableText(itemTableText(ctx, kItemSearchSql, v, true, expr, qint64(kSearchCap)))};
}

QJsonArray YenilerVer2(CallContext &ctx, const CallArgs &a)
{
    // Stock figures only come with the search and the campaign list.
    const PriceView v = priceView(ctx.db, ctx.access.customer(a.integer(0)), 0);
    ctx.takeLargeReplyTurn();
    return QJsonArray{ctx.tableText(itemTableText(
        ctx, "SELECT " ITEM_COLUMNS " FROM stok s WHERE s.y > 0 ORDER BY s.adi, s.stokno LIMIT ?", v, false,
        qint64(kSearchCap)))};
}

QJsonArray KampanyaliVer2(CallContext &ctx, const CallArgs &a)
{
    // `satici` is the client's word; the session says who is asking.
    const PriceView v = priceView(ctx.db, ctx.access.customer(a.integer(0)), ctx.access.caller().type);
    if (!v.campaigns)
        return QJsonArray{ctx.table(itemTable(), true)};
    ctx.takeLargeReplyTurn();
    return QJsonArray{ctx.tableText(itemTableText(
        ctx, "SELECT " ITEM_COLUMNS " FROM stok s WHERE s.k > 0 AND s.kampfiyat > 0 ORDER BY s.adi, s.stokno LIMIT ?",
        v, false, qint64(kSearchCap)))};
}

QJsonArray ResimVer5(CallContext &ctx, const CallArgs &a)
{
    const QByteArray bytes = ctx.pictures.jpeg(ctx.db, a.integer(0));
    return QJsonArray{double(bytes.size()), wire::encodeStream(bytes)};
}

} // namespace handlers
