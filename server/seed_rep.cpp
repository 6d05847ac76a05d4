/*
 * Seeds the representatives' side of the demo database: three more representatives with login
 * accounts, payment terms for the existing demo customers, and then a block of generated customers
 * for each representative with their orders, order lines and started baskets. Every random choice
 * comes from one Gen with a fixed seed, drawn in the order the statements run, so reordering or
 * adding a draw changes all data that follows it. Customer, order, line and basket rows go through
 * statements prepared once and bound again for each row by exec, which throws CallError on
 * failure. Prices come from offerFor for each stock and customer, and storeOrderTotals runs once
 * an order's lines are in.
 */
#include "seed_rep.h"

#include "database.h"
#include "itemoffer.h"
#include "orderlines.h"
#include "passwords.h"
#include "seedrandom.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <wire.h>

namespace {

const char *const kNames[] = {
    "Yıldırım", "Işık", "Kılıç", "Altın", "Doğan", "Güneş", "Öztürk", "Çelik", "Şahin", "Aydın", "Ege", "Toros",
    "Uludağ", "Erciyes", "Gökkuşağı", "İnci", "Ilgaz", "Özgür", "Umut", "Başak", "Kuzeyli", "Akın", "Demirci",
    "Kartal", "Saraç", "Ilıca", "Çınar", "İpek", "Işıklar", "Tuna",
};
const char *const kTrades[] = {
    "Oto Yedek Parça", "Otomotiv", "Oto Elektrik", "Rot Balans", "Fren Sistemleri", "Motor Yenileme",
    "Akü ve Elektrik", "Filtre Merkezi", "Oto Aksesuar", "Kardan ve Şanzıman",
};
const char *const kForms[] = {"Ltd. Şti.", "A.Ş.", "San. ve Tic. Ltd. Şti.", "Tic.", "Ticaret"};
// A city's name, phone area code, plate code (used in customer codes) and three districts; each
// customer draws a district with below(3), so every entry needs all three filled.
struct City {
    const char *name, *area, *plate;
    const char *districts[3];
};
const City kCities[] = {
    {"İstanbul", "0212", "34", {"Bayrampaşa", "İkitelli", "Kartal"}},
    {"Ankara", "0312", "06", {"Ostim", "Sincan", "Yenimahalle"}},
    {"İzmir", "0232", "35", {"Bornova", "Işıkkent", "Karşıyaka"}},
    {"Bursa", "0224", "16", {"Nilüfer", "Osmangazi", "İnegöl"}},
    {"Antalya", "0242", "07", {"Kepez", "Muratpaşa", "Alanya"}},
    {"Konya", "0332", "42", {"Karatay", "Selçuklu", "Meram"}},
    {"Kırıkkale", "0318", "71", {"Merkez", "Yahşihan", "Keskin"}},
    {"Iğdır", "0476", "76", {"Merkez", "Tuzluca", "Aralık"}},
    {"Eskişehir", "0222", "26", {"Odunpazarı", "Tepebaşı", "Sivrihisar"}},
    {"Diyarbakır", "0412", "21", {"Bağlar", "Kayapınar", "Yenişehir"}},
    {"Samsun", "0362", "55", {"Tekkeköy", "İlkadım", "Atakum"}},
    {"Trabzon", "0462", "61", {"Ortahisar", "Akçaabat", "Yomra"}},
};
const char *const kFirstNames[] = {"Ali", "Ayşe", "Mehmet", "Fatma", "Hüseyin", "Emine", "İsmail", "Hatice", "Osman", "Şükrü", "Gülay", "Işıl"};
const char *const kSurnames[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın", "Arslan", "Doğan", "Kılıç", "Işık"};
const char *const kStreets[] = {"Sanayi Mah. 1205. Sok.", "Oto Sanayi Sitesi", "Atatürk Cad.", "Cumhuriyet Mah. Menekşe Sok.", "Yedek Parçacılar Çarşısı"};
const char *const kGroups[] = {"BAYİ", "PERAKENDE", "SERVİS", "FİLO"};
// Payment terms in days; each generated customer draws one as vadegun.
const int kTerms[] = {30, 45, 60, 90};

// Order states as orders store them (siparis.durum), and how often an order of
// the last months stands in each: most are long shipped.
const int kStateWeights[][2] = {{0, 15}, {1, 10}, {2, 10}, {3, 8}, {4, 12}, {5, 45}};

// A representative for the satici table; user and tip also feed the login account created at that
// representative's first customer.
struct Representative {
    int saticino;
    const char *adi, *telefon, *mail, *user;
    int tip;
};
// Looked up as kNewRepresentatives[saticino - 3] when accounts are created, so the entries must
// stay in saticino order 3, 4, 5.
const Representative kNewRepresentatives[] = {
    {3, "Burak Şahin", "0535 318 62 04", "burak.sahin@zerdaoto.com.tr", "BURAK", 1},
    {4, "Zeynep Koç", "0536 702 15 88", "zeynep.koc@zerdaoto.com.tr", "ZEYNEP", 1},
    {5, "Ahmet Yılmaz", "0537 940 33 71", "ahmet.yilmaz@zerdaoto.com.tr", "AHMET", 2},
};

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Uniform pick from a fixed array; N comes from the array's type, so the range always matches its
// length.
template <class T, size_t N>
const T &pick(Gen &g, const T (&a)[N])
{
    return a[g.below(int(N))];
}

// An order's state, by the weights above.
int orderState(Gen &g)
{
    // The weights add up to 100 and roll is 0 to 99, so the loop returns a state; e.g. roll 30
    // leaves 15, then 5, then -5 at the third entry, giving state 2. The final return is reached
    // only if the weights sum to less than 100.
    int roll = g.below(100);
    for (const auto &w : kStateWeights)
        if ((roll -= w[1]) < 0)
            return w[0];
    return 5;
}

// Prepared once and reused for many rows; a failed prepare throws CallError carrying the SQL text.
QSqlQuery prepared(QSqlDatabase &d, const char *sql)
{
    QSqlQuery q(d);
    if (!q.prepare(QString::fromUtf8(sql)))
        throw CallError(QStringLiteral("Sorgu hazırlanamadı: %1").arg(QString::fromUtf8(sql)));
    return q;
}

// Binds positionally in list order. A braced list evaluates its elements left to right, so
// generator draws written inside it happen in the written order.
void exec(QSqlQuery &q, std::initializer_list<QVariant> binds)
{
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw CallError(QStringLiteral("Temsilci verisi yazılamadı"));
}

} // namespace

void seedRepCustomers(QSqlDatabase &d, int items, int repCustomers)
{
    // A fixed seed, so the generator yields the same sequence on every run.
    Gen g(20261210u);
    // now is the present moment as a fractional day number; today is its midnight, the base for
    // order and basket dates.
    const double now = wire::toDayNumber(QDateTime::currentDateTime());
    const double today = std::floor(now);

    // Three more representatives, with accounts that log in with 1234 once
    // registered (one hash serves them all).
    const QString hash = passwords::hash(QStringLiteral("1234"));
    // Account numbers continue after the highest existing one; on an empty table MAX is NULL,
    // toInt gives 0 and numbering starts at 1.
    int user = int(db::scalar(d, QStringLiteral("SELECT MAX(sirano) FROM kullanici")).toInt()) + 1;
    QHash<int, int> repUser = {{1, 4}, {2, 5}}; // TEMSILCI, BOLGE
    for (const Representative &r : kNewRepresentatives) {
        db::run(d, QStringLiteral("INSERT INTO satici VALUES (?, ?, ?, ?)"), {r.saticino, text(r.adi), r.telefon, r.mail});
        // The account's own customer is the first one the representative looks after.
        repUser.insert(r.saticino, user);
        ++user;
    }

    // The demo customers' payment terms.
    for (const auto &[carino, vade] : std::initializer_list<std::pair<int, int>>{{1001, 60}, {1002, 45}, {1003, 30}, {1004, 30}, {1005, 60}})
        db::run(d, QStringLiteral("UPDATE cari SET vadegun = ? WHERE carino = ?"), {vade, carino});

    // Carriers as (sirano, tur) pairs; orders store tur as kargoturu and sirano as kargofirma.
    QList<QVariantList> carriers;
    QSqlQuery cq = db::run(d, QStringLiteral("SELECT sirano, tur FROM kargofirma ORDER BY sirano"));
    while (cq.next())
        carriers.append({cq.value(0), cq.value(1)});

    QSqlQuery cari = prepared(d,
        "INSERT INTO cari (carino, carikod, cariadi, tip, saticino, sehir, ilce, adres1, adres2, ulke, tel1, tel2, gsm,"
        " fax1, fax2, email, mail, yetkili, vergidairesi, vergino, anagrup, altgrup, ozelkod, ind1, ind2, ind3, ind4,"
        " tlborc, tlalacak, vadegecen, vadetutar, vadegun)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery order = prepared(d,
        "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Lines and basket lines get the price the customer gets (as the lists show it).
    QSqlQuery line = prepared(d,
        "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4,"
        " k, veren, sepettarihi, teslimmiktar) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery basket = prepared(d,
        "INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k, sec, veren, tarih)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Item data, price, VAT and discount rates of a stock as one customer sees them; a stock that
    // offerFor cannot price aborts the seed with CallError.
    const auto offer = [&d](int stokno, int carino) {
        Offer o;
        if (!offerFor(d, stokno, carino, &o))
            throw CallError(QStringLiteral("Temsilci verisi yazılamadı"));
        return o;
    };

    struct Share {
        int saticino, count;
    };
    // Representative 1 gets the caller's count and representatives 2 to 5 get fifty each. Customer
    // numbers run on across them from 1101; e.g. with repCustomers 100, representative 1 has
    // 1101-1200 and representative 2 has 1201-1250.
    const Share shares[] = {{1, repCustomers}, {2, 50}, {3, 50}, {4, 50}, {5, 50}};
    int carino = 1100;
    for (const Share &share : shares) {
        bool firstOfRep = true;
        for (int n = 0; n < share.count; ++n) {
            ++carino;
            const City &city = pick(g, kCities);
            const QString ilce = text(city.districts[g.below(3)]);
            // A firm name joins one entry each of kNames, kTrades and kForms with spaces.
            const QString name = text(pick(g, kNames)) + u' ' + text(pick(g, kTrades)) + u' ' + text(pick(g, kForms));
            const QString person = text(pick(g, kFirstNames)) + u' ' + text(pick(g, kSurnames));
            const QString phone = QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(city.area), g.digits(3), g.digits(2), g.digits(2));
            const QString mail = QStringLiteral("siparis%1@bayi.example.com").arg(carino);
            // 10% of customers get type 3, 4.5% (5% of the rest) type 4, and 85.5% type 0; ozelkod
            // below is A only for type 0.
            const int tip = g.chance(0.1) ? 3 : g.chance(0.05) ? 4 : 0;
            const double ind1 = QList<double>{0, 5, 8, 10, 12.5, 15}.at(g.below(6));
            const double ind2 = ind1 > 0 && g.chance(0.4) ? 5 : 0;
            // Debit is a whole amount from 5,000 to 250,000. The balance lies between -5,000 and
            // 40,000 to the cent, and credit is written as debit minus balance, so the two net to
            // that balance.
            const double borc = std::round(5000 + g.unit() * 245000) / 1.0;
            const double bakiye = std::round((g.unit() * 45000 - 5000) * 100) / 100;
            // Only a positive balance can be overdue: one in four of those gets 5 to 89 overdue
            // days and an overdue amount of 20% to 80% of the balance.
            const int overdue = bakiye > 0 && g.chance(0.25) ? 5 + g.below(85) : 0;
            // The customer code is 120, then the plate code, then the number's last three digits
            // zero-padded: customer 1101 in a city with plate 34 gets 120.34.101. For half the
            // customers, fax1 is the main phone with its last digit made 9.
            exec(cari, {carino, QStringLiteral("120.%1.%2").arg(QLatin1String(city.plate)).arg(carino % 1000, 3, 10, QLatin1Char('0')),
                        name, tip, share.saticino, text(city.name), ilce,
                        text(pick(g, kStreets)) + QStringLiteral(" No: %1").arg(1 + g.below(150)),
                        ilce + QStringLiteral(" / ") + text(city.name), QStringLiteral("Türkiye"), phone,
                        g.chance(0.4) ? QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(city.area), g.digits(3), g.digits(2), g.digits(2)) : QString(),
                        QStringLiteral("05%1 %2 %3 %4").arg(g.digits(2), g.digits(3), g.digits(2), g.digits(2)),
                        g.chance(0.5) ? phone.left(phone.size() - 1) + u'9' : QString(), QString(), mail, mail, person,
                        ilce, g.digits(10), QStringLiteral("OTOMOTİV"), text(pick(g, kGroups)), tip == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                        ind1, ind2, 0.0, 0.0, borc, std::round(100 * (borc - bakiye)) / 100, overdue,
                        overdue ? std::round(bakiye * (0.2 + 0.6 * g.unit()) * 100) / 100 : 0.0, pick(g, kTerms)});
            // The account that places the orders and baskets: 4 and 5 for representatives 1 and 2,
            // and the new accounts for 3 to 5.
            const int veren = repUser.value(share.saticino);
            if (firstOfRep && share.saticino > 2) {
                // The new representatives' accounts, their first customer as the default one.
                const Representative &r = kNewRepresentatives[share.saticino - 3];
                // Written after the first customer's row, since the account names that customer as
                // its default; all three accounts share the one hash.
                db::run(d, QStringLiteral("INSERT INTO kullanici VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                        {veren, r.user, hash, carino, r.tip, r.mail, r.saticino});
            }
            firstOfRep = false;

            // Orders of the last three months for six customers in ten, and
            // for the first six of each representative, one in each state.
            if (n < 6 || g.chance(0.6)) {
                // One to six orders per customer. For the first six customers the first order's
                // state is n, so states 0 to 5 each appear once per representative.
                const int orders = 1 + g.below(6);
                for (int o = 0; o < orders; ++o) {
                    const int state = o == 0 && n < 6 ? n : orderState(g); // every state at every representative
                    // A day within the last 90 at 09:00 plus up to 499 minutes; e.g. 250 minutes
                    // gives 790/1440 ≈ 0.549 of a day, about 13:10. It is capped at now, so an
                    // order dated today is never later than the present.
                    const double when = std::min(today - g.below(90) + (9 * 60 + g.below(500)) / 1440.0, now);
                    // With no carriers in the table, carrier 1 of type 1 is used.
                    const QVariantList carrier = carriers.isEmpty() ? QVariantList{1, 1} : carriers[g.below(int(carriers.size()))];
                    const int lines = 1 + g.below(4);
                    exec(order, {carino, when, 1 + g.below(3), carrier[1], carrier[0], QStringLiteral(""), veren, state, lines});
                    // The new order's row id, needed by its lines and by storeOrderTotals.
                    const qint64 idno = order.lastInsertId().toLongLong();
                    for (int l = 0; l < lines; ++l) {
                        const double qty = 1 + g.below(10);
                        // Shipped orders (state 5) are fully delivered. State 3 has half of each
                        // even-numbered line delivered, rounded down (qty 7 gives 3), and other
                        // states have nothing delivered.
                        const double delivered = state == 5 ? qty : state == 3 && l % 2 == 0 ? std::floor(qty / 2) : 0;
                        const int stokno = 1 + g.below(items);
                        const Offer o = offer(stokno, carino);
                        // The basket date of a line is 0.01 day, about 14 minutes, before the
                        // order.
                        exec(line, {idno, stokno, o.barkod, o.adi, qty, o.price, o.vat, o.rates[0], o.rates[1], o.rates[2],
                                    o.rates[3], o.k, veren, when - 0.01, delivered});
                    }
                    // Totals are computed from the stored lines, so this must come after the line
                    // loop.
                    storeOrderTotals(d, idno);
                }
            }
            // A started basket for one customer in five.
            if (g.chance(0.2))
                for (int l = 1 + g.below(5); l > 0; --l) {
                    const double qty = 1 + g.below(6);
                    const int sec = g.chance(0.5) ? 1 : 0;
                    const double when = today - g.below(5);
                    const int stokno = 1 + g.below(items);
                    const Offer o = offer(stokno, carino);
                    exec(basket, {carino, stokno, o.barkod, o.adi, qty, o.price, o.vat, o.rates[0], o.rates[1], o.rates[2],
                                  o.rates[3], o.k, sec, veren, when});
                }
        }
    }
}
