/*
 * Creates the order, invoice, collection and account-statement tables, and writes a year of
 * account history for the demo customers in kPlans. For each plan, HistoryWriter::write inserts
 * orders with their lines and invoices, older invoices, returns, documentless slips and
 * collections, collecting every money movement in m_moves, then writes them as the customer's
 * statement in date order. Invoices and collections take their idno from one shared sequence
 * (nextDocument), so a statement row's idno names a single document. numberDocuments runs once
 * after every customer and gives the final document numbers in date order. A fixed generator seed
 * keeps the history the same for the same item count.
 */
#include "seed_account.h"

#include "database.h"
#include "invoices.h"
#include "itemoffer.h"
#include "orderlines.h"
#include "pricing.h"
#include "seedrandom.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <wire.h>

namespace {

// Run in this order by createAccountSchema after the columns are added. Each statement uses IF NOT
// EXISTS, so running it on every start is harmless.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS siparisdurum (sirano INTEGER PRIMARY KEY, adi TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS siparissatir_stok ON siparissatir(stokno)",
    // The previous orders come newest first.
    "CREATE INDEX IF NOT EXISTS siparis_cari_tarih ON siparis(carino, tarih DESC, idno DESC)",
    // The reports take a range of days over every customer.
    "CREATE INDEX IF NOT EXISTS siparis_tarih ON siparis(tarih)",
    "CREATE TABLE IF NOT EXISTS fatura ("
    " idno INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari(carino), tarih REAL NOT NULL,"
    " evrakno TEXT NOT NULL, tur TEXT NOT NULL, saticino INTEGER NOT NULL REFERENCES satici(saticino),"
    " vadegun INTEGER NOT NULL, siparis INTEGER REFERENCES siparis(idno), irsaliyeno TEXT NOT NULL,"
    " saat TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS fatura_cari ON fatura(carino)",
    "CREATE TABLE IF NOT EXISTS faturasatir ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, fatura INTEGER NOT NULL REFERENCES fatura(idno),"
    " stokno INTEGER NOT NULL REFERENCES stok(stokno), miktar REAL NOT NULL, birimfiyat REAL NOT NULL,"
    " kdv REAL NOT NULL, ind1 REAL NOT NULL, ind2 REAL NOT NULL, aciklama TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS faturasatir_fatura ON faturasatir(fatura)",
    // Card payments made on the payment page; a collection points at one.
    "CREATE TABLE IF NOT EXISTS sanalpos ("
    " sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL REFERENCES cari(carino), tarih REAL NOT NULL,"
    " tutar REAL NOT NULL, kartsahibi TEXT NOT NULL, kartno TEXT NOT NULL, taksit INTEGER NOT NULL,"
    " banka TEXT NOT NULL, onaykodu TEXT NOT NULL, referans TEXT NOT NULL)",
    // tur: "Tahsilat" (the customer pays) or "Tediye" (the customer is paid).
    "CREATE TABLE IF NOT EXISTS tahsilat ("
    " idno INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari(carino), tarih REAL NOT NULL,"
    " saat TEXT NOT NULL, tur TEXT NOT NULL, evrakno TEXT NOT NULL, sanalpos INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS tahsilat_cari ON tahsilat(carino)",
    "CREATE TABLE IF NOT EXISTS tahsilatsatir ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, tahsilat INTEGER NOT NULL REFERENCES tahsilat(idno),"
    " cins TEXT NOT NULL, evrakno TEXT NOT NULL, vade REAL NOT NULL, tutar REAL NOT NULL, aciklama TEXT NOT NULL,"
    " ref TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tahsilatsatir_tahsilat ON tahsilatsatir(tahsilat)",
    // The account statement in its order; idno is the invoice or collection
    // behind a row (0 for none). Invoices and collections share one sequence of
    // numbers, so a row's idno names one document.
    "CREATE TABLE IF NOT EXISTS carihareket ("
    " sirano INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER NOT NULL REFERENCES cari(carino),"
    " tarih REAL NOT NULL, turadi TEXT NOT NULL, evrak TEXT NOT NULL, borc REAL NOT NULL, alacak REAL NOT NULL,"
    " idno INTEGER NOT NULL DEFAULT 0, aciklama TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS carihareket_cari ON carihareket(carino, tarih, sirano)",
    "CREATE INDEX IF NOT EXISTS carihareket_idno ON carihareket(idno) WHERE idno > 0",
};

// Order columns added after the first release; an older database gets them on
// start. kapanan: quantity of a line closed without delivery (balance deleted
// or lowered); ilkfiyat: the unit price before a representative changed it.
const char *const kOrderColumns[][3] = {
    {"siparis", "alannotu", "TEXT NOT NULL DEFAULT ''"}, {"siparis", "saticinotu", "TEXT NOT NULL DEFAULT ''"},
    {"siparis", "tutar", "REAL NOT NULL DEFAULT 0"},     {"siparis", "nettutar", "REAL NOT NULL DEFAULT 0"},
    {"siparis", "vergi", "REAL NOT NULL DEFAULT 0"},     {"siparissatir", "kapanan", "REAL NOT NULL DEFAULT 0"},
    {"siparissatir", "ilkfiyat", "REAL"},
};

// The index in this list is the state number stored in siparisdurum and in siparis.durum.
const char *const kStates[] = {"Alındı", "Görüldü", "Onaylandı", "Parçalı Hazırlandı", "Hazırlandı", "Sevk Edildi"};

// Notes are picked by order index modulo the list length. The empty entries leave some orders
// without a note.
const char *const kCustomerNotes[] = {
    "Öğleden önce teslim lütfen.", "", "Faturayı e-posta ile gönderin.", "Acil, araç serviste bekliyor.", "",
    "Eksik parça olursa telefonla haber verin.", "Kargo ücreti alıcıdan.", "",
};
const char *const kTakerNotes[] = {
    "Sipariş alındı, depoya iletildi.", "", "Eksik ürünler tedarik edilince ayrıca gönderilecek.",
    "Kargo takip no: 7340 1128 5531", "Fiyatlar kampanya dönemine göre uygulandı.", "",
};
const char *const kSellerNotes[] = {
    "", "Cari ile telefonda görüşüldü, vade 60 gün.", "", "   ", "Ay sonu hedef kampanyası kapsamında.", "",
    "Bakiye ödemesi sonrası sevk edilecek.",
};
const char *const kBanks[] = {"Ziraat Bankası", "Garanti BBVA", "İş Bankası", "Yapı Kredi", "Akbank"};
// Walked in turn from an offset of carino % 3. Some kinds appear twice, so they occur more often.
const char *const kCollectionKinds[] = {"Havale/EFT", "Nakit", "Kredi Kartı", "Çek", "Havale/EFT", "Kredi Kartı"};

// One customer's history: how many orders, who places them, where the
// account starts a year ago and where it stands today (the customer card's
// debit minus credit).
struct Plan {
    // Customer firm number; it must exist in cari.
    int carino;
    // Number of orders written across the last six months.
    int orders;
    // Account number that places most orders and appears as veren on them.
    int user;
    int repUser; // a representative who sometimes orders for the customer; 0: none
    // Opening balance carried in from the previous period, written as a debit slip a year back.
    double opening;
    // Target debit minus credit today. A negative value, as for 1005, leaves the customer in
    // credit.
    double balance;
    // Payment term in days stored on the customer's sales invoices; returns get 0.
    int vadegun;
};
// Only these four firms get a history; firm 1004 gets none.
const Plan kPlans[] = {
    {1001, 36, 1, 4, 15420.00, 12345.67, 60},
    {1002, 14, 2, 4, 8200.00, 0.00, 45},
    {1003, 10, 3, 5, 2150.00, 3780.50, 30},
    {1005, 20, 5, 0, 6400.00, -2789.10, 60},
};

// Invoices and collections take their numbers from one sequence.
qint64 nextDocument(QSqlDatabase &d)
{
    // The larger of the two tables' highest idno, plus 1; 1 when both are empty. With fatura at 12
    // and tahsilat at 15 it gives 16, so each number must be inserted before the next call.
    return db::scalar(d, QStringLiteral("SELECT MAX(m) + 1 FROM (SELECT COALESCE(MAX(idno), 0) AS m FROM fatura"
                                        " UNION ALL SELECT COALESCE(MAX(idno), 0) FROM tahsilat)")).toLongLong();
}

// A statement row kept in memory until writeStatement. idno is 0 for slips without a document.
struct Movement {
    double tarih = 0;
    QString turadi;
    QString evrak = QStringLiteral(""); // invoices get theirs with numberDocuments
    double borc = 0, alacak = 0;
    qint64 idno = 0;
    QString aciklama = QStringLiteral("");
};

// The customer's sales staff number, contact name and sales staff name, used on invoices and
// collections.
struct Customer {
    int saticino = 0;
    QString yetkili;
    QString saticiAdi;
};

// Never a null string: the columns are NOT NULL and a null QString binds as NULL.
QString text(const char *s)
{
    // A non-null empty string for "", for NOT NULL columns.
    return *s ? QString::fromUtf8(s) : QStringLiteral("");
}

// A time of day from hour g.between(8, 17) and minute g.below(60), both zero-padded, e.g. "09:05".
QString saat(Gen &g)
{
    return QStringLiteral("%1:%2").arg(g.between(8, 17), 2, 10, QLatin1Char('0')).arg(g.below(60), 2, 10, QLatin1Char('0'));
}

// Everything one customer's history is written with.
class HistoryWriter
{
public:
    // m_today is the whole day number of now, so now - m_today is the time of day. The generator
    // has its own fixed seed, separate from the catalogue's.
    HistoryWriter(QSqlDatabase &d, int items, double now)
        : m_db(d), m_items(items), m_now(now), m_today(std::floor(now)), m_g(20260301u)
    {
    }

    void write(const Plan &p);

private:
    Customer customer(int carino);
    Offer offer(int stokno, int carino);
    QList<int> pickItems(int count);
    void writeOrders(const Plan &p, const Customer &c);
    void writeOlderInvoices(const Plan &p, const Customer &c);
    void writeReturns(const Plan &p, const Customer &c);
    qint64 invoice(const Plan &p, const Customer &c, double day, const QString &tur, qint64 siparis,
                   const QList<QVariantList> &lines, const QString &aciklama, bool iade);
    void writeCollections(const Plan &p, const Customer &c);
    double balanceBefore(double day) const;
    qint64 collection(const Plan &p, const Customer &c, double day, const QString &tur, const QString &cins, double amount,
                      Movement *m);
    void writeOtherKinds(const Plan &p);
    void writeStatement(const Plan &p);

    QSqlDatabase &m_db;
    int m_items;
    double m_now;
    double m_today;
    Gen m_g;
    // Movements of the customer being written. write clears the list first.
    QList<Movement> m_moves;
    // Temporary collection numbers keep counting across customers; numberDocuments later replaces
    // them.
    int m_collectionNo = 1;
    // The card payment number counts on across customers, so each sanalpos row gets its own
    // number.
    int m_cardPayment = 1231; // the payment page numbers its payments from here
};

Customer HistoryWriter::customer(int carino)
{
    // Without a matching firm and sales staff the Customer stays default: saticino 0 and empty
    // names.
    QSqlQuery q = db::run(m_db, QStringLiteral(
        "SELECT c.saticino, c.yetkili, s.adi FROM cari c"
        " JOIN satici s ON s.saticino = c.saticino WHERE c.carino = ?"), {carino});
    Customer c;
    if (q.next()) {
        c.saticino = q.value(0).toInt();
        c.yetkili = q.value(1).toString();
        c.saticiAdi = q.value(2).toString();
    }
    return c;
}

// The price the customer got, as the lists and the basket give it.
Offer HistoryWriter::offer(int stokno, int carino)
{
    // offerFor gives the price and discounts the lists and basket show. A missing item throws and
    // aborts the seeding.
    Offer o;
    if (!offerFor(m_db, stokno, carino, &o))
        throw CallError(QStringLiteral("Stok bulunamadı: %1").arg(stokno));
    return o;
}

QList<int> HistoryWriter::pickItems(int count)
{
    QList<int> out;
    // Capped at the catalogue size so the loop of distinct draws always ends. A count of 0 gives
    // an empty list.
    count = std::min(count, m_items);
    while (out.size() < count) {
        const int stokno = 1 + m_g.below(m_items);
        if (!out.contains(stokno))
            out.append(stokno);
    }
    return out;
}

void HistoryWriter::write(const Plan &p)
{
    // Order matters: writeCollections sizes payments from the balance of every movement already
    // listed, so orders, invoices, returns and slips must come first. writeStatement sorts and
    // stores the list last.
    m_moves.clear();
    const Customer c = customer(p.carino);
    writeOrders(p, c);
    writeOlderInvoices(p, c);
    writeReturns(p, c);
    writeOtherKinds(p);
    writeCollections(p, c);
    writeStatement(p);
}

void HistoryWriter::writeOrders(const Plan &p, const Customer &c)
{
    // Each carrier as {number, cargo type}, read once per customer.
    const QList<QVariantList> carriers = [this] {
        QList<QVariantList> out;
        QSqlQuery q = db::run(m_db, QStringLiteral("SELECT sirano, tur FROM kargofirma ORDER BY sirano"));
        while (q.next())
            out.append({q.value(0), q.value(1)});
        return out;
    }();
    for (int i = 0; i < p.orders; ++i) {
        // Spread over the last six months; the newest five, of the last days, are still on their way.
        const int fromNewest = p.orders - 1 - i;
        // With 36 orders, order 30 (fromNewest 5) falls on today - 180 + floor(141.67) = today -
        // 39, plus 0 to 2 days. Orders 31 to 35 fall on the last five days, one per day.
        const double day = fromNewest < 5 ? m_today - fromNewest
                                          : m_today - 180 + std::floor(170.0 * i / p.orders) + m_g.below(3);
        // Never later than now: an order sent today is the newest.
        const double when = std::min(day + (9 * 60 + m_g.below(510)) / 1440.0, m_now - 1 / 1440.0);
        // The five newest orders get states 4 down to 0, with the newest at 0. Every older order
        // is SevkEdildi.
        const int state = fromNewest < 5 ? fromNewest : int(SevkEdildi);
        // Without cargo firms both numbers bind as 0.
        const QVariantList carrier = carriers.isEmpty() ? QVariantList{0, 0} : carriers[m_g.below(int(carriers.size()))];
        // When the plan has a representative, about one order in five is placed by them.
        const int veren = (p.repUser && m_g.chance(0.2)) ? p.repUser : p.user;
        // Firm 1001's middle order (index 18 of 36) gets 24 lines; all others get 1 to 7.
        const int lineCount = (p.carino == 1001 && i == p.orders / 2) ? 24 : 1 + m_g.below(7);
        const QList<int> items = pickItems(lineCount);
        QSqlQuery head = db::run(m_db, QStringLiteral(
            "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi,"
            " alannotu, saticinotu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.carino, when, 1 + m_g.below(3), carrier[1], carrier[0],
             text(kCustomerNotes[i % std::size(kCustomerNotes)]), veren, state, int(items.size()),
             state == Alindi ? text("") : text(kTakerNotes[(i + 1) % std::size(kTakerNotes)]),
             text(kSellerNotes[(i + 2) % std::size(kSellerNotes)])});
        const qint64 idno = head.lastInsertId().toLongLong();
        QList<QVariantList> invoiced;
        for (int n = 0; n < items.size(); ++n) {
            const Offer o = offer(items[n], p.carino);
            static const int kQuantities[] = {1, 1, 1, 2, 2, 3, 4, 5, 6, 10, 12, 20};
            const double qty = kQuantities[m_g.below(int(std::size(kQuantities)))];
            double delivered = 0;
            // Shipped lines deliver everything, or floor(qty / 2) now and then. Partly prepared
            // orders deliver even lines in full and floor(qty / 3) on odd lines. Other states
            // deliver nothing.
            if (state == SevkEdildi)
                delivered = m_g.chance(0.2) ? std::floor(qty / 2) : qty; // a back-order now and then
            else if (state == ParcaliHazirlandi)
                delivered = n % 2 == 0 ? qty : std::floor(qty / 3);
            db::run(m_db, QStringLiteral(
                "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3,"
                " ind4, k, veren, sepettarihi, teslimmiktar) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {idno, items[n], o.barkod, o.adi, qty, o.price, o.vat, o.rates[0], o.rates[1], o.rates[2], o.rates[3],
                 o.k, veren, when - (1 + m_g.below(120)) / 1440.0, delivered});
            if (delivered > 0)
                invoiced.append({items[n], delivered, o.price, o.vat, o.rates[0], o.rates[1]});
        }
        // Order totals are computed after all its lines exist.
        storeOrderTotals(m_db, idno);
        // Only delivered quantities are invoiced, one or two days after the order but never after
        // today. An order with nothing delivered has no invoice.
        if (!invoiced.isEmpty())
            invoice(p, c, std::min(m_today, day + 1 + m_g.below(2)), text("Toptan Satış Faturası"), idno, invoiced,
                    QStringLiteral("%1 nolu sipariş").arg(idno), false);
    }
}

// Invoices of the months before the order history.
void HistoryWriter::writeOlderInvoices(const Plan &p, const Customer &c)
{
    // About every 12 to 24 days from a year back until six months back, where the order history
    // begins. Each invoice has 2 to 6 items with no order behind it.
    for (double day = m_today - 360 + m_g.below(5); day < m_today - 182; day += 12 + m_g.below(13)) {
        QList<QVariantList> lines;
        for (int stokno : pickItems(2 + m_g.below(5))) {
            const Offer o = offer(stokno, p.carino);
            lines.append({stokno, double(1 + m_g.below(6)), o.price, o.vat, o.rates[0], o.rates[1]});
        }
        invoice(p, c, day, text("Toptan Satış Faturası"), 0, lines, text("Telefonla sipariş"), false);
    }
}

void HistoryWriter::writeReturns(const Plan &p, const Customer &c)
{
    // Two returns per customer, at 120 and 40 days back, one piece each.
    for (double day : {m_today - 120, m_today - 40}) {
        // Falls back to item 1 if no item was picked.
        const int stokno = pickItems(1).value(0, 1);
        const Offer o = offer(stokno, p.carino);
        invoice(p, c, day, text("Satış İade Faturası"), 0, {{stokno, 1.0, o.price, o.vat, o.rates[0], o.rates[1]}},
                text("Hasarlı ürün iadesi"), true);
    }
}

// lines: stokno, quantity, unit price, VAT rate, rate 1, rate 2.
qint64 HistoryWriter::invoice(const Plan &p, const Customer &c, double day, const QString &tur, qint64 siparis,
                              const QList<QVariantList> &lines, const QString &aciklama, bool iade)
{
    // The document number (evrakno) comes later, in date order over every customer (numberDocuments).
    const qint64 idno = nextDocument(m_db);
    // evrakno and irsaliyeno stay '' until numberDocuments. Returns get a payment term of 0, and a
    // siparis of 0 is stored as NULL.
    db::run(m_db, QStringLiteral(
        "INSERT INTO fatura (idno, carino, tarih, evrakno, tur, saticino, vadegun, siparis, irsaliyeno, saat)"
        " VALUES (?, ?, ?, '', ?, ?, ?, ?, '', ?)"),
        {idno, p.carino, day, tur, c.saticino, iade ? 0 : p.vadegun, siparis ? QVariant(siparis) : QVariant(), saat(m_g)});
    for (const QVariantList &l : lines)
        db::run(m_db, QStringLiteral(
            "INSERT INTO faturasatir (fatura, stokno, miktar, birimfiyat, kdv, ind1, ind2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {idno, l[0], l[1], l[2], l[3], l[4], l[5]});
    // The VAT-included total becomes the movement amount: a debit for a sale, a credit for a
    // return. Lines carry only the first two discount rates.
    const double amount = invoiceTotals(m_db, idno).kdvDahil;
    Movement m;
    m.tarih = day;
    m.turadi = tur;
    (iade ? m.alacak : m.borc) = amount;
    m.idno = idno;
    m.aciklama = aciklama;
    m_moves.append(m);
    return idno;
}

// Movements without a document behind them.
void HistoryWriter::writeOtherKinds(const Plan &p)
{
    // Slips keep idno 0, so numberDocuments leaves their evrak as set here.
    auto slip = [&](double day, const char *kind, const QString &evrak, double borc, double alacak, const char *aciklama) {
        Movement m;
        m.tarih = day;
        m.turadi = text(kind);
        m.evrak = evrak;
        m.borc = borc;
        m.alacak = alacak;
        m.aciklama = text(aciklama);
        m_moves << m;
    };
    // Document number from the firm number modulo 1000 plus a base: firm 1001 gives MHS-000301 and
    // VRM-000701.
    const auto number = [&](const char *prefix, int base) {
        return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(p.carino % 1000 + base, 6, 10, QLatin1Char('0'));
    };
    // The opening balance carried in a year back, numbered by the year of that day.
    slip(m_today - 365, "Devir Fişi", QStringLiteral("DVR-%1").arg(wire::fromDayNumber(m_today - 365).date().year()),
         p.opening, 0, "Önceki dönemden devir");
    slip(m_today - 210, "Mahsup Fişi", number("MHS", 300), 85.40, 0, "Kargo masrafı yansıtma");
    slip(m_today - 100, "Virman Fişi", number("VRM", 700), 0, 250.00, "Yıl sonu prim virmanı");
}

double HistoryWriter::balanceBefore(double day) const
{
    // Debit minus credit of the movements strictly before day. Movements listed later in the code
    // still count if their date is earlier.
    double b = 0;
    for (const Movement &m : m_moves)
        if (m.tarih < day)
            b += m.borc - m.alacak;
    return b;
}

// One collection ("Tahsilat") or payment ("Tediye") document with its rows;
// a card collection also gets its card payment.
qint64 HistoryWriter::collection(const Plan &p, const Customer &c, double day, const QString &tur, const QString &cins,
                                 double amount, Movement *m)
{
    // A temporary number; numberDocuments numbers every collection in date order.
    const QString evrakno = QStringLiteral("#%1").arg(m_collectionNo++);
    // 0 unless this is a card collection; stored in tahsilat.sanalpos.
    int card = 0;
    // Drawn for every collection, so the generator advances even for cash, which does not use the
    // bank.
    QString bank = text(kBanks[m_g.below(int(std::size(kBanks)))]);
    if (cins == text("Kredi Kartı")) {
        // Card collections also get a sanalpos row, dated the same day between 10:00 and 16:59.
        card = m_cardPayment++;
        const int taksit = QList<int>{1, 3, 6}.at(m_g.below(3));
        db::run(m_db, QStringLiteral(
            "INSERT INTO sanalpos (sirano, carino, tarih, tutar, kartsahibi, kartno, taksit, banka, onaykodu, referans)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {card, p.carino, day + (10 * 60 + m_g.below(420)) / 1440.0, amount, c.yetkili,
             QStringLiteral("%1 %2** **** %3").arg(QList<int>{5401, 4543, 5209, 4355}.at(m_g.below(4)))
                 .arg(m_g.digits(2), m_g.digits(4)),
             taksit, bank, m_g.digits(6), QStringLiteral("ZRD-SP-%1").arg(card)});
    }
    // Drawn from the shared sequence only after the sanalpos row, and before the insert that uses
    // it.
    const qint64 idno = nextDocument(m_db);
    db::run(m_db, QStringLiteral(
        "INSERT INTO tahsilat (idno, carino, tarih, saat, tur, evrakno, sanalpos) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {idno, p.carino, day, saat(m_g), tur, evrakno, card});
    auto row = [&](const QString &rowCins, const QString &rowEvrak, double vade, double tutar, const QString &aciklama,
                   const QString &ref) {
        db::run(m_db, QStringLiteral(
            "INSERT INTO tahsilatsatir (tahsilat, cins, evrakno, vade, tutar, aciklama, ref) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {idno, rowCins, rowEvrak, vade, tutar, aciklama, ref});
    };
    QString what;
    if (cins == text("Çek")) {
        // Two or three cheques with later due dates; the last takes the remainder.
        const int count = 2 + m_g.below(2);
        double left = amount;
        for (int i = 0; i < count; ++i) {
            // For 12345 in 3 cheques, two rows of floor(12345 / 3 / 10) * 10 = 4110 come first,
            // and the last takes 12345 - 8220 = 4125. Due dates fall 30, 60 and 90 days later.
            const double part = i + 1 == count ? round2(left) : round2(std::floor(amount / count / 10) * 10);
            left -= part;
            row(cins, QStringLiteral("ÇEK-%1").arg(m_g.digits(7)), day + 30 * (i + 1), part,
                text("Müşteri çeki"), bank);
        }
        what = text("Çek tahsilatı (%1 adet)").arg(count);
    } else if (card) {
        row(cins, QStringLiteral("SP-%1").arg(card), day, amount, text("Sanal POS ile ödeme"), m_g.digits(6));
        what = text("Sanal POS ödemesi");
    } else if (cins == text("Nakit")) {
        // Cash and transfer rows reuse the temporary evrakno. numberDocuments renumbers only rows
        // matching it, so cheque and card rows keep their own numbers.
        row(cins, evrakno, day, amount, text("Elden tahsilat - %1").arg(c.saticiAdi), text(""));
        what = text("Nakit tahsilat");
    } else {
        row(cins, evrakno, day, amount,
            tur == QLatin1String("Tediye") ? text("Fazla ödeme iadesi") : text("Banka havalesi"), bank);
        what = tur == QLatin1String("Tediye") ? text("Fazla ödeme iadesi - %1").arg(bank) : text("Havale - %1").arg(bank);
    }
    // A Tediye pays the customer and is a debit; a Tahsilat is a credit.
    m->tarih = day;
    m->turadi = tur;
    m->evrak = evrakno;
    (tur == QLatin1String("Tediye") ? m->borc : m->alacak) = amount;
    m->idno = idno;
    m->aciklama = what;
    return idno;
}

// Collections every two to four weeks, each paying most of the balance of
// that day; the last one brings the account to the customer card's balance.
void HistoryWriter::writeCollections(const Plan &p, const Customer &c)
{
    // Start of the payment-kind rotation, different per customer.
    int kind = int(p.carino % 3);
    bool tediye = false;
    // Every 14 to 25 days from about 350 days back until five days back.
    for (double day = m_today - 350 + m_g.below(5); day < m_today - 5; day += 14 + m_g.below(12)) {
        Movement m;
        // The first date past 160 days back gets one payment to the customer, of 400 to 1190, in
        // place of a collection.
        if (!tediye && day > m_today - 160) {
            tediye = true;
            collection(p, c, day, QStringLiteral("Tediye"), text("Havale/EFT"), 400 + 10 * m_g.below(80), &m);
            m_moves.append(m);
            continue;
        }
        // Dates with less than 1000 owed get no collection.
        const double owed = balanceBefore(day);
        if (owed < 1000)
            continue;
        // Most of what is owed, rounded to tens: owed 10000 with g.unit() = 0.5 gives 6500.
        const double amount = std::round(owed * (0.5 + 0.3 * m_g.unit()) / 10) * 10;
        const QString cins = text(kCollectionKinds[kind++ % std::size(kCollectionKinds)]);
        collection(p, c, day, QStringLiteral("Tahsilat"), cins, amount, &m);
        m_moves.append(m);
    }
    // Every movement counts, since none is dated after today.
    const double owed = round2(balanceBefore(m_today + 1));
    // What still has to move for the account to end at the plan's balance. For 1003 with 5000
    // owed, 1219.50 is collected.
    const double settle = round2(owed - p.balance);
    Movement last;
    if (settle > 0)
        collection(p, c, m_today - 2, QStringLiteral("Tahsilat"), text("Havale/EFT"), settle, &last);
    else if (settle < 0)
        collection(p, c, m_today - 2, QStringLiteral("Tediye"), text("Havale/EFT"), -settle, &last);
    // A settle of exactly 0 writes no document.
    if (settle != 0)
        m_moves.append(last);
}

void HistoryWriter::writeStatement(const Plan &p)
{
    // stable_sort keeps same-day movements in the order they were made. The autoincrement sirano
    // then follows the statement order.
    std::stable_sort(m_moves.begin(), m_moves.end(), [](const Movement &a, const Movement &b) { return a.tarih < b.tarih; });
    double borc = 0, alacak = 0;
    for (const Movement &m : m_moves) {
        db::run(m_db, QStringLiteral(
            "INSERT INTO carihareket (carino, tarih, turadi, evrak, borc, alacak, idno, aciklama)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.carino, m.tarih, m.turadi, m.evrak, m.borc, m.alacak, m.idno, m.aciklama});
        borc += m.borc;
        alacak += m.alacak;
    }
    // The customer card shows what the statement adds up to.
    db::run(m_db, QStringLiteral("UPDATE cari SET tlborc = ?, tlalacak = ? WHERE carino = ?"),
            {round2(borc), round2(alacak), p.carino});
}

// Invoices and collections get their numbers in date order, as the
// distributor's accounting gives them, over all customers together.
void numberDocuments(QSqlDatabase &d)
{
    // Invoices over all customers, ordered by date and then idno for ties.
    QList<QVariantList> invoices;
    QSqlQuery q = db::run(d, QStringLiteral("SELECT idno, tarih FROM fatura ORDER BY tarih, idno"));
    while (q.next())
        invoices.append({q.value(0), q.value(1)});
    // Invoice numbers count on from 120 and do not restart with a new year.
    int no = 120;
    for (const QVariantList &f : invoices) {
        // ZRD, the invoice's year, then the six-digit number: the first invoice ends in 000120,
        // with delivery note IRS005120.
        const QString evrakno = QStringLiteral("ZRD%1%2").arg(wire::fromDayNumber(f[1].toDouble()).date().year())
                                    .arg(no, 6, 10, QLatin1Char('0'));
        db::run(d, QStringLiteral("UPDATE fatura SET evrakno = ?, irsaliyeno = ? WHERE idno = ?"),
                {evrakno, QStringLiteral("IRS%1").arg(no + 5000, 6, 10, QLatin1Char('0')), f[0]});
        // Valid because invoices and collections share one idno sequence, so this idno is one
        // invoice.
        db::run(d, QStringLiteral("UPDATE carihareket SET evrak = ? WHERE idno = ?"),
                {evrakno, f[0]});
        ++no;
    }
    QList<QVariantList> collections;
    q = db::run(d, QStringLiteral("SELECT idno, tur, evrakno FROM tahsilat ORDER BY tarih, idno"));
    while (q.next())
        collections.append({q.value(0), q.value(1), q.value(2)});
    // Collections count from 40 in date order, with TDY- for Tediye and THS- otherwise.
    no = 40;
    for (const QVariantList &t : collections) {
        const QString evrakno = (t[1].toString() == QLatin1String("Tediye") ? QStringLiteral("TDY-") : QStringLiteral("THS-"))
            + QStringLiteral("%1").arg(no++, 6, 10, QLatin1Char('0'));
        db::run(d, QStringLiteral("UPDATE tahsilat SET evrakno = ? WHERE idno = ?"), {evrakno, t[0]});
        // Only rows carrying the old temporary number follow the document; cheque and card rows
        // keep theirs.
        db::run(d, QStringLiteral("UPDATE tahsilatsatir SET evrakno = ? WHERE tahsilat = ? AND evrakno = ?"),
                {evrakno, t[0], t[2]});
        db::run(d, QStringLiteral("UPDATE carihareket SET evrak = ? WHERE idno = ?"),
                {evrakno, t[0]});
    }
}

} // namespace

bool createAccountSchema(QSqlDatabase &d, QString *error)
{
    try {
        for (const auto &col : kOrderColumns) {
            QSqlQuery info = db::run(d, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                                     {QLatin1String(col[0]), QLatin1String(col[1])});
            if (!info.next())
                db::run(d, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                               .arg(QLatin1String(col[0]), QLatin1String(col[1]), QLatin1String(col[2])));
        }
        for (const char *s : kSchema)
            db::run(d, QString::fromLatin1(s));
        // INSERT OR IGNORE leaves existing state rows as they are; state number i is its index in
        // kStates.
        for (int i = 0; i < int(std::size(kStates)); ++i)
            db::run(d, QStringLiteral("INSERT OR IGNORE INTO siparisdurum VALUES (?, ?)"), {i, text(kStates[i])});
    } catch (const CallError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

void seedAccount(QSqlDatabase &d, int items)
{
    // No catalogue means no prices to write orders or invoices with, so no history is written.
    if (items <= 0)
        return;
    // One writer for every plan: its generator and counters run on from one customer to the next.
    HistoryWriter w(d, items, wire::toDayNumber(QDateTime::currentDateTime()));
    for (const Plan &p : kPlans)
        w.write(p);
    // Runs after every customer, since the numbers follow date order across all of them.
    numberDocuments(d);
}
