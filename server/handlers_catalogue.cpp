// Stock search, new and campaign lists, item pictures.
#include "database.h"
#include "handlers.h"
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

// One item as a row of the item table's text, in the table's column order.
// Written straight from SQLite's row: an item list may have 50 000 rows, and
// a QVariant and a QString per value cost more than the query itself.
void writeItemRow(QByteArray &out, const db::Statement &st, const PriceView &v, const QByteArray &ratesJson)
{
    const double list = st.real(S_LISTEFIYAT);
    const double camp = st.real(S_KAMPFIYAT);
    const double vat = st.real(S_KDV);
    const bool onCampaign = v.campaigns && st.integer(S_K) > 0 && camp > 0;
    // Campaign prices are net: customer discounts apply to list prices only.
    const double price = onCampaign ? camp : list;
    const Rates rates = onCampaign ? Rates{} : v.rates;
    const UnitPrices unit = unitPrices(price, rates, vat);
    const auto text = [&](int c) { wire::appendJsonString(out, st.text(c)); out.append(','); };
    const auto integer = [&](qint64 i) { wire::appendJsonInteger(out, i); out.append(','); };
    const auto number = [&](double d) { wire::appendJsonNumber(out, d); out.append(','); };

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
    number(v.quantities ? st.real(S_KALAN) : 0.0);
    text(S_PKOD);
    number(vat);
    number(v.quantities ? st.real(S_ALINANSIPARIS) : 0.0);
    number(v.quantities ? st.real(S_VERILENSIPARIS) : 0.0);
    number(list);
    number(onCampaign ? camp : 0.0);
    number(price);
    number(list); // ESKIFIYAT
    integer(st.integer(S_Y));
    integer(onCampaign ? st.integer(S_K) : 0);
    out.append(onCampaign ? QByteArrayView("\"NET\"") : QByteArrayView(ratesJson));
    out.append(',');
    number(price > 0 ? round2(100.0 * (1.0 - unit.net / price)) : 0.0);
    number(unit.net);
    number(unit.vatIncluded);
    for (int i = 0; i < 4; ++i)
        number(rates[size_t(i)]);
    out.back() = ']';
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
        // Byte order of the UTF-8 names, as SQLite's default collation compares them.
        std::sort(index.begin(), index.end(), [&names](const Row &a, const Row &b) {
            const QByteArrayView na(names.constData() + a.nameAt, a.nameSize);
            const QByteArrayView nb(names.constData() + b.nameAt, b.nameSize);
            const int c = std::memcmp(na.data(), nb.data(), size_t(std::min(na.size(), nb.size())));
            if (c != 0)
                return c < 0;
            if (na.size() != nb.size())
                return na.size() < nb.size();
            return a.stokno < b.stokno;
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

} // namespace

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
