/*
 * Fills a new database with a fixed demo data set: sales staff, customer firms, accounts with
 * pre-hashed passwords, workstations, delivery and cargo choices, a generated parts catalogue with
 * its search index, and a started basket. seedDatabase runs every step inside one transaction, in
 * an order where each step finds the rows it reads already inserted. The catalogue comes from a
 * generator with a fixed seed, so the same item count gives the same rows. The remaining public
 * functions are maintenance tasks on an existing database: registering workstations, setting
 * passwords and hashing passwords still stored as plain text.
 */
#include "seed.h"

#include "database.h"
#include "passwords.h"
#include "pricing.h"
#include "seed_account.h"
#include "seed_content.h"
#include "seedrandom.h"
#include "seed_rep.h"
#include "textfold.h"

#include <QDateTime>
#include <algorithm>
#include <QRandomGenerator>
#include <QVariant>
#include <wire.h>

namespace {

// One row of the part template table; each catalogue item combines a part, a brand and one of its
// models.
struct Part {
    const char *name;     // ADI, plain upper-case letters
    const char *other;    // DIGERADI
    const char *group;    // ANAGRUP
    const char *unit;     // BIRIM
    const char *prefix;   // BARKOD prefix
    double price;         // typical list price in TL
    double vat;
};

constexpr Part kParts[] = {
    {"FREN BALATASI ON", "BRAKE PAD SET FRONT", "FREN SISTEMI", "TAKIM", "FBO", 850, 20},
    {"FREN BALATASI ARKA", "BRAKE PAD SET REAR", "FREN SISTEMI", "TAKIM", "FBA", 720, 20},
    {"FREN DISKI ON", "BRAKE DISC FRONT", "FREN SISTEMI", "ADET", "FDO", 1150, 20},
    {"FREN KAMPANASI ARKA", "BRAKE DRUM REAR", "FREN SISTEMI", "ADET", "FKA", 980, 20},
    {"YAG FILTRESI", "OIL FILTER", "FILTRE", "ADET", "YFL", 180, 20},
    {"HAVA FILTRESI", "AIR FILTER", "FILTRE", "ADET", "HFL", 240, 20},
    {"POLEN FILTRESI", "CABIN FILTER", "FILTRE", "ADET", "PFL", 210, 20},
    {"YAKIT FILTRESI", "FUEL FILTER", "FILTRE", "ADET", "MFL", 390, 20},
    {"TRIGER SETI", "TIMING BELT KIT", "MOTOR", "TAKIM", "TRS", 2450, 20},
    {"V KAYISI", "V-RIBBED BELT", "MOTOR", "ADET", "VKY", 260, 20},
    {"MOTOR TAKOZU", "ENGINE MOUNT", "MOTOR", "ADET", "MTK", 640, 20},
    {"SILINDIR KAPAK CONTASI", "CYLINDER HEAD GASKET", "MOTOR", "ADET", "SKC", 720, 20},
    {"DEVIRDAIM POMPASI", "WATER PUMP", "SOGUTMA", "ADET", "DDP", 1350, 20},
    {"TERMOSTAT", "THERMOSTAT", "SOGUTMA", "ADET", "TRM", 420, 20},
    {"RADYATOR", "RADIATOR", "SOGUTMA", "ADET", "RDY", 3200, 20},
    {"AMORTISOR ON", "SHOCK ABSORBER FRONT", "SUSPANSIYON", "ADET", "AMO", 1650, 20},
    {"AMORTISOR ARKA", "SHOCK ABSORBER REAR", "SUSPANSIYON", "ADET", "AMA", 1400, 20},
    {"TEKER RULMANI ON", "WHEEL BEARING FRONT", "SUSPANSIYON", "TAKIM", "TRO", 780, 20},
    {"ROTIL", "BALL JOINT", "ON DUZEN", "ADET", "RTL", 380, 20},
    {"ROT BASI", "TIE ROD END", "ON DUZEN", "ADET", "RTB", 340, 20},
    {"SALINCAK ON SOL", "CONTROL ARM FRONT LEFT", "ON DUZEN", "ADET", "SLC", 1250, 20},
    {"DEBRIYAJ SETI", "CLUTCH KIT", "SANZIMAN", "TAKIM", "DBS", 3900, 20},
    {"AKS KORUGU", "CV BOOT", "SANZIMAN", "TAKIM", "AKK", 230, 20},
    {"BUJI", "SPARK PLUG", "ATESLEME", "ADET", "BJI", 160, 20},
    {"ATESLEME BOBINI", "IGNITION COIL", "ATESLEME", "ADET", "ABB", 950, 20},
    {"MARS MOTORU", "STARTER MOTOR", "ELEKTRIK", "ADET", "MRS", 4200, 20},
    {"ALTERNATOR", "ALTERNATOR", "ELEKTRIK", "ADET", "ALT", 5600, 20},
    {"FAR AMPULU H7", "BULB H7", "AYDINLATMA", "ADET", "AMP", 85, 10},
    {"STOP LAMBASI SOL", "TAIL LAMP LEFT", "AYDINLATMA", "ADET", "STL", 1750, 20},
    {"SILECEK SUPURGESI", "WIPER BLADE SET", "AKSESUAR", "TAKIM", "SLK", 290, 10},
    {"MOTOR YAGI 5W-30", "ENGINE OIL 5W-30", "MADENI YAG", "LITRE", "MYG", 310, 10},
    {"ANTIFRIZ", "COOLANT", "MADENI YAG", "LITRE", "ANF", 140, 10},
    {"EGZOZ SUSTURUCU ARKA", "REAR SILENCER", "EGZOZ", "ADET", "EGS", 1900, 20},
    {"KLIMA KOMPRESORU", "A/C COMPRESSOR", "KLIMA", "ADET", "KKP", 8900, 20},
};

struct Brand {
    const char *name;
    const char *models[5];
    // Selects the OEM number format passed to Gen::oem for this brand's items.
    int oemStyle;
    // Multiplies the part's list price, so the same part costs more or less depending on the
    // brand.
    double priceFactor;
};

constexpr Brand kBrands[] = {
    {"RENAULT", {"CLIO IV", "MEGANE III", "FLUENCE", "KANGOO", "SYMBOL"}, 0, 1.0},
    {"FIAT", {"DOBLO", "EGEA", "LINEA", "PUNTO", "FIORINO"}, 1, 0.95},
    {"FORD", {"FOCUS III", "FIESTA", "TRANSIT CONNECT", "COURIER", "MONDEO"}, 2, 1.1},
    {"TOYOTA", {"COROLLA", "AURIS", "YARIS", "HILUX", "C-HR"}, 3, 1.25},
    {"VOLKSWAGEN", {"GOLF VII", "PASSAT B8", "POLO", "CADDY", "TRANSPORTER T5"}, 4, 1.3},
    {"HYUNDAI", {"I20", "ACCENT BLUE", "TUCSON", "I30", "ELANTRA"}, 3, 1.05},
    {"OPEL", {"ASTRA J", "CORSA D", "INSIGNIA", "COMBO", "MOKKA"}, 5, 1.0},
    {"PEUGEOT", {"301", "308", "PARTNER", "3008", "BOXER"}, 6, 1.05},
};

// Manufacturer names drawn at random for each item; the index into this array comes from the
// generator.
const char *const kMakers[] = {"BOSCH", "VALEO", "MANN-FILTER", "SACHS", "FEBI BILSTEIN", "TRW",
                               "LEMFORDER", "MAHLE", "NGK", "GATES", "SKF", "DELPHI"};


// Runs one statement with positional binds and discards the result. db::run is expected to throw
// CallError on failure, which ends the seeding.
void exec(QSqlDatabase &d, const char *sql, std::initializer_list<QVariant> binds)
{
    db::run(d, QString::fromUtf8(sql), binds);
}

void seedPeople(QSqlDatabase &d)
{
    // Sales staff 1 and 2. The firms' saticino values and the representative accounts below refer
    // to these numbers.
    exec(d, "INSERT INTO satici VALUES (?, ?, ?, ?)", {1, "Murat Kaya", "0532 414 27 18", "murat.kaya@zerdaoto.com.tr"});
    exec(d, "INSERT INTO satici VALUES (?, ?, ?, ?)", {2, "Elif Demir", "0533 625 90 41", "elif.demir@zerdaoto.com.tr"});

    struct Firm {
        int carino; const char *kod; const char *adi; int tip; int satici;
        const char *sehir, *ilce, *adres1, *adres2, *tel1, *tel2, *gsm, *fax1, *mail, *yetkili, *vd, *vn, *altgrup;
        double ind1, ind2, borc, alacak; int vade; double vadeTutar;
    };
    // Firm tip 0 gets ozelkod "A" below and every other tip gets "B". tip is also written into the
    // firm's cari row.
    const Firm firms[] = {
        {1001, "120.01.001", "Yıldız Oto Yedek Parça Ltd. Şti.", 0, 1, "İstanbul", "Bayrampaşa",
         "Kocatepe Mah. Oto Sanayi Sitesi 4. Blok No: 27", "Bayrampaşa / İstanbul", "0212 567 41 20", "0212 567 41 21",
         "0532 771 20 35", "0212 567 41 22", "info@yildizoto.com.tr", "Hakan Yıldız", "Bayrampaşa", "9480321576", "BAYİ",
         10, 5, 184250.40, 171904.73, 37, 12345.67},
        {1002, "120.07.014", "Akdeniz Otomotiv San. ve Tic. A.Ş.", 3, 1, "Antalya", "Kepez",
         "Sanayi Mah. 652. Sok. No: 8", "Kepez / Antalya", "0242 345 18 90", "", "0533 218 44 10", "0242 345 18 91",
         "siparis@akdenizotomotiv.com.tr", "Serkan Aydın", "Antalya Kurumlar", "0120456789", "BAYİ",
         12.5, 0, 96420.00, 96420.00, 0, 0},
        {1003, "120.55.003", "Kuzey Oto Elektrik ve Yedek Parça", 4, 2, "Samsun", "Tekkeköy",
         "Oto Sanayi Sitesi B Blok No: 112", "Tekkeköy / Samsun", "0362 256 70 11", "", "0544 902 17 63", "",
         "kuzeyotoelektrik@gmail.com", "Oğuz Çelik", "Samsun Gazi", "5510872341", "PERAKENDE",
         8, 3, 12780.50, 9000.00, 12, 3780.50},
        {1004, "120.42.021", "Anadolu Rot Balans Otomotiv", 0, 2, "Konya", "Karatay",
         "Büsan Sanayi Sitesi Fevzi Çakmak Mah. 10538 Sok. No: 15", "Karatay / Konya", "0332 345 66 02", "", "0555 481 09 27", "",
         "anadolurot@hotmail.com", "Mehmet Öztürk", "Selçuk", "0740193825", "BAYİ",
         10, 0, 0, 0, 0, 0},
        {1005, "120.35.009", "Ege Kardan Yedek Parça Tic. Ltd. Şti.", 0, 2, "İzmir", "Bornova",
         "Işıkkent Ayakkabıcılar Sitesi 3. Cad. No: 41", "Bornova / İzmir", "0232 472 19 55", "0232 472 19 56",
         "0542 603 88 14", "0232 472 19 57", "muhasebe@egekardan.com.tr", "Gülşen Arslan", "Bornova", "3260918457", "BAYİ",
         15, 5, 58210.90, 61000.00, 0, 0},
    };
    for (const Firm &f : firms) {
        // The column list is spelled out and matches the 31 placeholders. fax2 is always '', mail
        // fills both email and mail, and ind3 and ind4 are 0.
        exec(d, "INSERT INTO cari (carino, carikod, cariadi, tip, saticino, sehir, ilce, adres1, adres2, ulke,"
                " tel1, tel2, gsm, fax1, fax2, email, mail, yetkili, vergidairesi, vergino, anagrup, altgrup, ozelkod,"
                " ind1, ind2, ind3, ind4, tlborc, tlalacak, vadegecen, vadetutar)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {f.carino, f.kod, QString::fromUtf8(f.adi), f.tip, f.satici, QString::fromUtf8(f.sehir),
              QString::fromUtf8(f.ilce), QString::fromUtf8(f.adres1), QString::fromUtf8(f.adres2), "Türkiye",
              f.tel1, f.tel2, f.gsm, f.fax1, "", f.mail, f.mail, QString::fromUtf8(f.yetkili),
              QString::fromUtf8(f.vd), f.vn, "OTOMOTİV", QString::fromUtf8(f.altgrup), f.tip == 0 ? "A" : "B",
              f.ind1, f.ind2, 0.0, 0.0, f.borc, f.alacak, f.vade, f.vadeTutar});
    }

    // Passwords (README: DEMO 1234, AKDENIZ 3333, KUZEY 4444, TEMSILCI 1111,
    // BOLGE 2222, PASIF 9999) hashed once when this table was written, so a
    // new database costs no hashing: tests start many.
    struct User { int sirano; const char *adi; const char *hash; int carino; int tip; int aktif; const char *mail; QVariant satici; };
    // An empty QVariant binds as NULL: only the representative accounts carry a sales staff
    // number.
    const User users[] = {
        {1, "DEMO", "$argon2id$v=19$m=65536,t=2,p=1$ZqX/wxi1NIXoLOOqElLy0g$4g9UPcD84dargBeLq99y+nP6Q959UU1G+hzuGHlCFyI",
         1001, 0, 1, "hakan@yildizoto.com.tr", QVariant()},
        {2, "AKDENIZ", "$argon2id$v=19$m=65536,t=2,p=1$2SpdtR/Ib98oVhc6zzKDHg$yC1wC7j6wt1s3mVMlVsDCOqfkstm3g3MbqkDrpDe8M4",
         1002, 3, 1, "serkan@akdenizotomotiv.com.tr", QVariant()},
        {3, "KUZEY", "$argon2id$v=19$m=65536,t=2,p=1$lRvKNs7xMvK5hd1NZ1V7Yw$AzUuxziFxycLRLD95QMWDwUiUiOQ56QbWYyH6Pl3pg8",
         1003, 4, 1, "oguz@kuzeyotoelektrik.com", QVariant()},
        {4, "TEMSILCI", "$argon2id$v=19$m=65536,t=2,p=1$zse1arhpLtK3vVq7xVn3yw$LJpo9IpZnX1WBjodiST4q7XK5nVZ9BQorkh39/dT0Xg",
         1001, 1, 1, "murat.kaya@zerdaoto.com.tr", 1},
        {5, "BOLGE", "$argon2id$v=19$m=65536,t=2,p=1$iNvQK33kPsb8QTd9c36p/g$ZmNvfw86U965X3nb5Psm5qq3rKxxNOnEZvq1UQYLZWY",
         1005, 2, 1, "elif.demir@zerdaoto.com.tr", 2},
        {6, "PASIF", "$argon2id$v=19$m=65536,t=2,p=1$7Qodg4+XSb1Y0TDy1vpLEA$1FGbgx7zA9aX4mD87S8TU7Vzec1shHOu62VAZFa8ZVo",
         1004, 0, 0, "mehmet@anadolurot.com.tr", QVariant()},
    };
    // The hash goes in as Latin-1, which is enough for the characters in these hash strings.
    for (const User &u : users)
        exec(d, "INSERT INTO kullanici VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {u.sirano, u.adi, QString::fromLatin1(u.hash), u.carino, u.tip, u.aktif, u.mail, u.satici});

    // Each workstation is tied to an account by user name, not by number.
    const char *const stations[][2] = {
        {"ZERDA-DEMO-0001", "DEMO"}, {"ZERDA-TIP3-0001", "AKDENIZ"}, {"ZERDA-TIP4-0001", "KUZEY"},
        {"ZERDA-TEMS-0001", "TEMSILCI"}, {"ZERDA-BOLG-0001", "BOLGE"}, {"ZERDA-PASF-0001", "PASIF"},
    };
    // INSERT ... SELECT looks up the account's sirano by name. An unknown name inserts no row and
    // raises no error.
    for (const auto &s : stations)
        exec(d, "INSERT INTO bilgisayar SELECT ?, sirano, ? FROM kullanici WHERE adi = ?",
             {s[0], QDateTime::currentDateTime().toString(Qt::ISODate), s[1]});
}

// Load tests: dealers 2001... with accounts BAYI0001... (password 1234) and
// workstations ZERDA-BAYI-0001..., shared out between the two representatives.
void seedExtraDealers(QSqlDatabase &d, int count)
{
    // Zero or a negative count adds nothing.
    if (count <= 0)
        return;
    const QString hash = passwords::hash(QStringLiteral("1234")); // one hash serves them all
    const QString registered = QDateTime::currentDateTime().toString(Qt::ISODate);
    for (int i = 1; i <= count; ++i) {
        // Firm numbers start at 2001, so they never collide with the fixed firms 1001 to 1005.
        const int carino = 2000 + i;
        // Zero-padded to four digits: i = 7 gives "0007". Numbers past 9999 simply get longer.
        const QString no = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // 1 + i % 2 alternates the sales staff: odd i goes to 2 and even i goes to 1.
        exec(d, "INSERT INTO cari (carino, carikod, cariadi, tip, saticino, sehir, ind1, ind2) VALUES (?, ?, ?, 0, ?, ?, 10, 5)",
             {carino, QStringLiteral("120.99.") + no, QStringLiteral("Yük Deneme Bayi ") + no, 1 + i % 2, QStringLiteral("Ankara")});
        // Account numbers are 1000 + i, leaving the fixed accounts 1 to 6 untouched. The NULL is
        // the sales staff column of a plain dealer.
        exec(d, "INSERT INTO kullanici VALUES (?, ?, ?, ?, 0, 1, ?, NULL)",
             {1000 + i, QStringLiteral("BAYI") + no, hash, carino, QStringLiteral("bayi%1@example.com").arg(no)});
        exec(d, "INSERT INTO bilgisayar VALUES (?, ?, ?)", {QStringLiteral("ZERDA-BAYI-") + no, 1000 + i, registered});
    }
}

void seedShipping(QSqlDatabase &d)
{
    // Row numbers and display order are both i + 1, so the choices list in the order written.
    const char *const teslim[] = {"Kargo ile gönderilsin", "Depodan teslim alınacak", "Servis aracı ile gönderilsin"};
    for (int i = 0; i < 3; ++i)
        exec(d, "INSERT INTO teslim VALUES (?, ?, ?)", {i + 1, QString::fromUtf8(teslim[i]), i + 1});
    const char *const turler[] = {"Anlaşmalı Kargo", "Ambar", "Otobüs", "Kurye", "Müşteri Aracı"};
    for (int i = 0; i < 5; ++i)
        exec(d, "INSERT INTO kargoturu VALUES (?, ?, ?)", {i + 1, QString::fromUtf8(turler[i]), i + 1});
    struct Carrier { int tur; const char *adi; const char *tel; const char *uyari; };
    // tur refers to the cargo type numbers 1 to 4 inserted just above. Type 5 gets no carrier.
    const Carrier carriers[] = {
        {1, "Yurtiçi Kargo", "444 99 99", "Saat 16:00'ya kadar verilen siparişler aynı gün çıkar."},
        {1, "Aras Kargo", "444 25 52", "Anlaşmalı gönderi; desi ücreti faturaya eklenir."},
        {1, "MNG Kargo", "444 06 06", ""},
        {2, "Öz Antalya Ambarı", "0212 612 40 40", "Pazartesi ve perşembe yükleme yapılır."},
        {2, "Karadeniz Ambarı", "0212 612 77 10", "Alıcı ödemeli gönderilir."},
        {3, "Kamil Koç", "444 05 62", "Otogar teslimi; alıcı kimlik ile teslim alır."},
        {3, "Metro Turizm", "444 34 55", ""},
        {4, "Zerda Kurye", "0212 567 00 90", "Sadece İstanbul Avrupa yakası; 2 saat içinde teslim."},
    };
    // Carriers are numbered from 1 in the order listed. writeOrders in seed_account.cpp reads them
    // back by this number.
    int no = 1;
    for (const Carrier &c : carriers)
        exec(d, "INSERT INTO kargofirma VALUES (?, ?, ?, ?, ?)",
             {no++, c.tur, QString::fromUtf8(c.adi), c.tel, QString::fromUtf8(c.uyari)});
}

void seedCatalogue(QSqlDatabase &d, int items)
{
    // Fixed seed: every run draws the same sequence. Adding, removing or reordering a draw in the
    // loop changes every item after it.
    Gen g(20260101u);
    // Both statements are prepared once and bound again for each item.
    QSqlQuery ins(d), idx(d);
    ins.prepare(QStringLiteral(
        "INSERT INTO stok VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    idx.prepare(QStringLiteral("INSERT INTO stok_ara(rowid, metin) VALUES (?, ?)"));
    const int nParts = int(std::size(kParts));
    const int nBrands = int(std::size(kBrands));
    const int nMakers = int(std::size(kMakers));
    // New and campaign lists stay a few thousand rows, whatever the size.
    const double newShare = std::min(0.05, 1500.0 / items);
    const double campaignShare = std::min(0.08, 2000.0 / items);
    for (int i = 1; i <= items; ++i) {
        // The draws for part, brand, model and maker happen in this order for every item; the
        // determinism depends on that order.
        const Part &p = kParts[g.below(nParts)];
        const Brand &b = kBrands[g.below(nBrands)];
        const QString model = QString::fromLatin1(b.models[g.below(5)]);
        const QString maker = QString::fromLatin1(kMakers[g.below(nMakers)]);
        const QString adi = QString::fromLatin1(p.name) + QLatin1Char(' ') + model;
        // Barcodes are unique because they end in 100000 + i. Item 1 of the part with prefix FBO
        // gets FBO-100001.
        const QString barkod = QString::fromLatin1(p.prefix) + QLatin1Char('-') + QString::number(100000 + i);
        const QString oem1 = g.oem(b.oemStyle);
        const QString oem2 = g.chance(0.6) ? g.oem(b.oemStyle) : QString();
        const QString oem3 = g.chance(0.3) ? g.oem(b.oemStyle) : QString();
        const QString oem4 = g.chance(0.15) ? g.oem(b.oemStyle) : QString();
        const QString finish = QStringLiteral("F") + g.digits(6);
        const QString uretici = g.digits(4) + QLatin1Char(' ') + g.digits(3) + QLatin1Char(' ') + g.digits(3);
        // A part at 850 with factor 1.0 and g.unit() = 0.5 lists at round2(850 * 1.0 * 1.1) =
        // 935.00.
        const double list = round2(p.price * b.priceFactor * (0.6 + g.unit()));
        // k marks a campaign item. Only those draw a campaign price, so the campaign draw changes
        // the sequence for the items that follow.
        const int k = g.chance(campaignShare) ? 1 : 0;
        // With list 935 and g.unit() = 0.4, the campaign price is round2(935 * 0.81) = 757.35.
        // Non-campaign items store 0.
        const double kamp = k ? round2(list * (0.75 + 0.15 * g.unit())) : 0.0;
        const int durumRoll = g.below(100);
        // For a roll of 0 to 99: 0–54 gives 1, 55–69 gives 0, 70–77 gives 2, 78–87 gives 3, 88–93
        // gives 4 and 94–99 gives 5.
        const int durum = durumRoll < 55 ? 1 : durumRoll < 70 ? 0 : durumRoll < 78 ? 2 : durumRoll < 88 ? 3 : durumRoll < 94 ? 4 : 5;
        // The 28 values match the 28 placeholders in column order. Elements of a braced list are
        // evaluated left to right, so the generator calls inside it run in a fixed order.
        const QVariantList values = {
            i, barkod, 500000 + i, adi, QString::fromLatin1(p.other) + QLatin1Char(' ') + QString::fromLatin1(b.name),
            oem1, oem2, oem3, oem4, finish, uretici, maker + QLatin1Char(' ') + uretici,
            QStringLiteral("P") + g.digits(5), QString::fromLatin1(p.unit), QString::fromLatin1(b.name), model,
            QString::fromLatin1(p.group), maker, p.vat, list, kamp, durum,
            g.chance(newShare) ? 1 : 0, k, g.chance(0.7) ? 1 : 0,
            double(durum == 1 ? 1 + g.below(400) : 0), double(g.below(40)), double(g.below(120)),
        };
        for (const QVariant &v : values)
            ins.addBindValue(v);
        // A failure names the item number in the thrown CallError and aborts the whole seeding
        // transaction.
        if (!ins.exec())
            throw CallError(QStringLiteral("Stok eklenemedi: %1").arg(i));
        // The search row uses the item number as its rowid, so stok_ara rows line up with stokno.
        idx.addBindValue(i);
        // values[4] is the other name followed by the brand. The index text takes the codes and
        // names a search can match.
        idx.addBindValue(itemSearchText({barkod, adi, values[4].toString(), oem1, oem2, oem3, oem4, finish,
                                         uretici, QString::fromLatin1(b.name), maker}));
        if (!idx.exec())
            throw CallError(QStringLiteral("Stok dizini eklenemedi: %1").arg(i));
    }
}

void seedBasket(QSqlDatabase &d, int items)
{
    // A started basket for the plain dealer: two lines selected, two not.
    const double today = wire::toDayNumber(QDateTime::currentDateTime());
    // Quantities are whole numbers, and sec is 1 for the two selected lines.
    const int picks[][3] = {{1, 2, 1}, {7, 1, 1}, {12, 4, 0}, {25, 1, 0}}; // stokno, quantity, selected
    for (const auto &pk : picks) {
        // Lines whose item is beyond a small catalogue are skipped.
        if (pk[0] > items)
            continue;
        // Campaign items take the campaign price with no discounts; others take the list price
        // with discounts 10 and 5. The basket belongs to firm 1001 and veren is account 1.
        exec(d, "INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k, sec, veren, tarih)"
                " SELECT 1001, stokno, barkod, adi, ?, CASE WHEN k > 0 THEN kampfiyat ELSE listefiyat END, kdv,"
                " CASE WHEN k > 0 THEN 0 ELSE 10 END, CASE WHEN k > 0 THEN 0 ELSE 5 END, 0, 0, k, ?, 1, ?"
                " FROM stok WHERE stokno = ?",
             {double(pk[1]), pk[2], today - 1.0 + pk[0] / 100.0, pk[0]});
    }
}

} // namespace

// Each field goes through addIndexWords. removeDuplicates keeps the first occurrence, so word
// order follows the field order.
QString itemSearchText(const QStringList &fields)
{
    QStringList words;
    for (const QString &f : fields)
        addIndexWords(f, &words);
    words.removeDuplicates();
    return words.join(QLatin1Char(' '));
}

bool seedDatabase(QSqlDatabase &d, int items, int extraDealers, int repCustomers, QString *error)
{
    // The schema step runs even on a seeded database, so an older database gains missing tables
    // and columns on start.
    if (!db::createSchema(d, error) || !createAccountSchema(d, error))
        return false;
    // An already seeded database is left as it is and counts as success.
    if (db::isSeeded(d))
        return true;
    try {
        // Every step shares this transaction. A CallError from any step skips the commit, so none
        // of the demo rows is committed.
        db::Transaction t(d);
        // People and firms come first because the extra dealers, basket and account history refer
        // to their numbers. The catalogue and cargo firms come before the basket and the account
        // history, which read them.
        seedPeople(d);
        seedExtraDealers(d, extraDealers);
        seedShipping(d);
        seedCatalogue(d, items);
        seedBasket(d, items);
        seedRequests(d);
        seedAccount(d, items);
        seedRepCustomers(d, items, repCustomers);
        // Setting beklenensurum to "8" happens inside the seeding transaction, together with the
        // demo data.
        db::setSetting(d, QStringLiteral("beklenensurum"), QStringLiteral("8"));
        seedContent(d);
        // The tohum setting is written last, right before the commit.
        db::setSetting(d, QStringLiteral("tohum"), QStringLiteral("1"));
        t.commit();
    } catch (const CallError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

bool registerWorkstation(QSqlDatabase &d, const QString &id, const QString &userName, QString *error)
{
    try {
        db::Transaction t(d);
        // If db::scalar finds no such user, it returns an invalid QVariant, which is reported as
        // not found.
        const QVariant user = db::scalar(d, QStringLiteral("SELECT sirano FROM kullanici WHERE adi = ?"), {userName});
        if (!user.isValid()) {
            if (error)
                *error = QStringLiteral("Kullanıcı bulunamadı: %1").arg(userName);
            return false;
        }
        // An identifier already in use moves to the new account. The conflict update changes only
        // kullanici, so the first registration time stays.
        db::run(d, QStringLiteral("INSERT INTO bilgisayar VALUES (?, ?, ?) "
                                  "ON CONFLICT(bilgisayarid) DO UPDATE SET kullanici = excluded.kullanici"),
                {id, user, QDateTime::currentDateTime().toString(Qt::ISODate)});
        t.commit();
    } catch (const CallError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

bool setPassword(QSqlDatabase &d, const QString &userName, const QString &password, QString *error)
{
    try {
        // The password is hashed before the transaction opens, so the slow hash does not run while
        // the transaction is held.
        const QString hash = passwords::hash(password);
        db::Transaction t(d);
        QSqlQuery q = db::run(d, QStringLiteral("UPDATE kullanici SET sifre = ? WHERE adi = ?"), {hash, userName});
        // Anything but exactly one updated row counts as not found, and the transaction is left
        // uncommitted.
        if (q.numRowsAffected() != 1) {
            if (error)
                *error = QStringLiteral("Kullanıcı bulunamadı: %1").arg(userName);
            return false;
        }
        t.commit();
    } catch (const CallError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

bool upgradePasswords(QSqlDatabase &d, int *upgraded, QString *error)
{
    try {
        // Plain-text passwords are collected first, since the table is read and then updated.
        QList<QPair<int, QString>> plain;
        QSqlQuery q = db::run(d, QStringLiteral("SELECT sirano, sifre FROM kullanici"));
        while (q.next())
            if (!passwords::isHash(q.value(1).toString()))
                plain.append({q.value(0).toInt(), q.value(1).toString()});
        // Ends the SELECT before the updates run.
        q.finish();
        // The count is reported even when it is zero.
        if (upgraded)
            *upgraded = int(plain.size());
        // Nothing to hash: no transaction is opened.
        if (plain.isEmpty())
            return true;
        // All upgrades commit together, or none do if a hash or update throws.
        db::Transaction t(d);
        for (const auto &[user, text] : plain)
            db::run(d, QStringLiteral("UPDATE kullanici SET sifre = ? WHERE sirano = ?"), {passwords::hash(text), user});
        t.commit();
    } catch (const CallError &e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}
