// What the request windows and web tabs compute apart from their widgets:
// comma text, input checks, page addresses, the payment route, the browser lookup.
#include "requestchecks.h"
#include "utils.h"
#include "webaddresses.h"
#include "webbrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <unistd.h>

// Tests only the pure helpers, so the main below starts without a GUI.
class TstRequestChecks : public QObject
{
    Q_OBJECT
private slots:
    void memoLines_data();
    void memoLines();
    void commaText_data();
    void commaText();
    void mailChecks_data();
    void mailChecks();
    void requiredFields_data();
    void requiredFields();
    void contactAddressChangesOnlyInItsDate();
    void paymentAddress_data();
    void paymentAddress();
    void paymentValuesSurviveTheQuery();
    void paymentRoute_data();
    void paymentRoute();
    void findChrome_data();
    void findChrome();
    void embeddedBrowserAvailable_data();
    void embeddedBrowserAvailable();
};

// A final line break adds no empty line, while "\n" alone gives one empty line. CR LF splits like
// LF, and empty text gives no lines.
void TstRequestChecks::memoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty memo") << "" << QStringList();
    QTest::newRow("final line break") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty middle line") << "a\n\nc" << QStringList{"a", "", "c"};
    QTest::newRow("one empty line") << "\n" << QStringList{""};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
}

void TstRequestChecks::memoLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(MemoLines(text), lines);
}

// A line is quoted when it contains a comma, blanks, a tab or a quote, or when it is empty; quotes
// inside are doubled. An empty middle line gives two commas in a row, Turkish letters alone stay
// bare, and no lines give empty text.
void TstRequestChecks::commaText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("a,b quoted") << QStringList{"a,b"} << "\"a,b\"";
    QTest::newRow("line with blanks quoted")
        << QStringList{"Merhaba", "Sipariş durumu nedir?"} << "Merhaba,\"Sipariş durumu nedir?\"";
    QTest::newRow("empty middle line: two commas") << QStringList{"bir", "", "iki"} << "bir,,iki";
    QTest::newRow("one empty line") << QStringList{""} << "\"\"";
    QTest::newRow("quotes doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
    QTest::newRow("tab quoted") << QStringList{"a\tb"} << "\"a\tb\"";
    QTest::newRow("Turkish letters stay bare") << QStringList{"Şükrü", "ığüşöç"} << "Şükrü,ığüşöç";
    QTest::newRow("no lines") << QStringList() << "";
}

void TstRequestChecks::commaText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(CommaText(lines), text);
}

// The subject is checked before the content, and blank-only text counts as missing. Content made
// only of blank, tab and empty lines counts as missing too; when both are given the message is
// empty.
void TstRequestChecks::mailChecks_data()
{
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<QString>("konu");
    QTest::addColumn<QString>("message");
    QTest::newRow("subject of blanks") << "    " << "Merhaba" << "Lütfen Başlık Giriniz !";
    QTest::newRow("subject first") << "" << "" << "Lütfen Başlık Giriniz !";
    QTest::newRow("empty lines only") << "Sipariş" << "\n \n\t\n" << "Lütfen Konu Giriniz !";
    QTest::newRow("empty memo") << "Sipariş" << "" << "Lütfen Konu Giriniz !";
    QTest::newRow("both given") << " Sipariş " << "\nMerhaba" << "";
}

void TstRequestChecks::mailChecks()
{
    QFETCH(QString, baslik);
    QFETCH(QString, konu);
    QFETCH(QString, message);
    // MailEksik finds what is missing and MailEksikMesaji turns it into the warning text.
    QCOMPARE(MailEksikMesaji(MailEksik(baslik, konu)), message);
}

// adres2, fax, vd, vn and kargoambar may be empty. Among the others, the first empty one in the
// form's order decides the message; the double blanks in some messages are part of the expected
// text.
void TstRequestChecks::requiredFields_data()
{
    QTest::addColumn<QStringList>("empty"); // edits left empty; every other edit is filled
    QTest::addColumn<QString>("message");
    const QStringList optional{"adres2", "fax", "vd", "vn", "kargoambar"};
    QTest::newRow("all filled") << QStringList() << "";
    QTest::newRow("optional ones empty") << optional << "";
    QTest::newRow("yetkili even when all after it are filled") << QStringList{"yetkili"} << "Yetkili  boş olamaz !";
    QTest::newRow("first in order wins") << QStringList{"mail", "telefon", "sehir"} << "Şehir Adı boş olamaz !";
    QTest::newRow("firm name first") << QStringList{"firmaadi", "adres1"} << "Firma Adı boş olamaz !";
    QTest::newRow("adres1") << QStringList{"adres1"} << "Adres boş olamaz !";
    QTest::newRow("ilce") << QStringList{"ilce"} << "İlçe Adı boş olamaz !";
    QTest::newRow("telefon") << QStringList{"telefon"} << "Telefon  boş olamaz !";
    QTest::newRow("kullaniciadi") << QStringList{"kullaniciadi"} << "Kullanıcı  boş olamaz !";
    QTest::newRow("sifre") << QStringList{"sifre"} << "Şifre  boş olamaz !";
    QTest::newRow("mail") << QStringList{"mail"} << "Mail  boş olamaz !";
}

void TstRequestChecks::requiredFields()
{
    QFETCH(QStringList, empty);
    QFETCH(QString, message);
    // The order of this list sets the order the check sees. The "first in order wins" row relies
    // on sehir coming before telefon and mail.
    const QStringList edits{"firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax", "vd", "vn",
                            "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"};
    QHash<QString, QString> values;
    for (const QString &e : edits)
        values.insert(e, empty.contains(e) ? QStringLiteral("   ") : QStringLiteral("x"));
    const IstekAlani *missing = IlkBosZorunluAlan(values);
    // A null result means every required edit is filled; the message is held as UTF-8 bytes.
    QCOMPARE(missing ? QString::fromUtf8(missing->message) : QString(), message);
}

// The page address ends in "v=1" followed by the day as dd.MM.yyyy. So 10 December 2026 gives
// "v=110.12.2026", and from one day to the next only the date part changes.
void TstRequestChecks::contactAddressChangesOnlyInItsDate()
{
    const QString base = QStringLiteral("https://www.zerdaoto.com.tr/");
    const QString day1 = contactPageAddress(base, QDate(2026, 12, 10));
    const QString day2 = contactPageAddress(base, QDate(2026, 12, 11));
    QCOMPARE(day1, QStringLiteral("https://www.zerdaoto.com.tr/iletisim.html?v=110.12.2026"));
    QCOMPARE(contactPageAddress(base, QDate(2027, 1, 2)), QStringLiteral("https://www.zerdaoto.com.tr/iletisim.html?v=102.01.2027"));
    const QString prefix = base + QStringLiteral("iletisim.html?v=1");
    QVERIFY(day1.startsWith(prefix) && day2.startsWith(prefix));
    QCOMPARE(day2.mid(prefix.size()), QStringLiteral("11.12.2026"));
}

// Both forms are compared after the base. sube is always MERKEZ. In the encoded form, commas
// become %2C, blanks %20 and Turkish letters their UTF-8 bytes, while dots and the minus sign
// stay.
void TstRequestChecks::paymentAddress_data()
{
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("firmasi");
    QTest::addColumn<QString>("bakiye");
    QTest::addColumn<QString>("plain");   // after the base
    QTest::addColumn<QString>("encoded"); // after the base
    QTest::newRow("the example") << 42 << "ABC" << "1.250,00"
                                 << "nuvelkart.html?carino=42&sube=MERKEZ&firmasi=ABC&bakiye=1.250,00"
                                 << "nuvelkart.html?carino=42&sube=MERKEZ&firmasi=ABC&bakiye=1.250%2C00";
    QTest::newRow("blanks and Turkish letters, UTF-8")
        << 1001 << "Yıldız Oto Ltd. Şti." << "12.345,67"
        << "nuvelkart.html?carino=1001&sube=MERKEZ&firmasi=Yıldız Oto Ltd. Şti.&bakiye=12.345,67"
        << "nuvelkart.html?carino=1001&sube=MERKEZ&firmasi=Y%C4%B1ld%C4%B1z%20Oto%20Ltd.%20%C5%9Eti.&bakiye=12.345%2C67";
    QTest::newRow("negative balance") << 1005 << "Ege" << "-2.789,10"
                                      << "nuvelkart.html?carino=1005&sube=MERKEZ&firmasi=Ege&bakiye=-2.789,10"
                                      << "nuvelkart.html?carino=1005&sube=MERKEZ&firmasi=Ege&bakiye=-2.789%2C10";
}

void TstRequestChecks::paymentAddress()
{
    QFETCH(int, carino);
    QFETCH(QString, firmasi);
    QFETCH(QString, bakiye);
    QFETCH(QString, plain);
    QFETCH(QString, encoded);
    const QString base = QStringLiteral("https://www.zerdaoto.com.tr/");
    const PaymentAddress a = paymentPageAddress(base, carino, firmasi, bakiye);
    QCOMPARE(a.plain, base + plain);
    QCOMPARE(a.encoded, base + encoded);
    // For such names the encoding is the program's usual URL encoding.
    QCOMPARE(a.encoded, UrlEncode(a.plain));
}

void TstRequestChecks::paymentValuesSurviveTheQuery()
{
    // "&", "=", "#" and "+" in a firm name must neither cut off the balance
    // nor split the name.
    const QString firm = QStringLiteral("Kaya & Oğlu = #1 + Ort.");
    const PaymentAddress a = paymentPageAddress(QStringLiteral("http://127.0.0.1:8080/"), 7, firm, QStringLiteral("5,00"));
    // The encoded address is read as Latin-1, so it must hold only ASCII characters.
    const QUrl url = QUrl::fromEncoded(a.encoded.toLatin1());
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery q(url);
    // Exactly four items show that no character in the firm name started a new item.
    QCOMPARE(q.queryItems().size(), 4);
    QCOMPARE(q.queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded), firm);
    QCOMPARE(q.queryItemValue(QStringLiteral("bakiye"), QUrl::FullyDecoded), QStringLiteral("5,00"));
    QCOMPARE(q.queryItemValue(QStringLiteral("sube")), QStringLiteral("MERKEZ"));
}

// An empty balance is checked before anything else. Then the embedded browser is chosen if
// available, then an external browser if a path was found, and otherwise the Unsafe route. "0,00"
// still counts as a balance.
void TstRequestChecks::paymentRoute_data()
{
    QTest::addColumn<QString>("bakiye");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<QString>("chrome");
    QTest::addColumn<int>("route");
    const QString chrome = QStringLiteral("/usr/bin/chromium");
    QTest::newRow("no balance before anything") << "" << true << chrome << int(PaymentRoute::NoBalance);
    QTest::newRow("embedded first") << "1,00" << true << chrome << int(PaymentRoute::Embedded);
    QTest::newRow("then the external browser") << "1,00" << false << chrome << int(PaymentRoute::External);
    QTest::newRow("then the warning") << "1,00" << false << "" << int(PaymentRoute::Unsafe);
    QTest::newRow("zero balance still opens") << "0,00" << false << chrome << int(PaymentRoute::External);
}

void TstRequestChecks::paymentRoute()
{
    QFETCH(QString, bakiye);
    QFETCH(bool, embedded);
    QFETCH(QString, chrome);
    QFETCH(int, route);
    QCOMPARE(int(choosePaymentRoute(bakiye, embedded, chrome)), route);
}

// Across the rows, PATH entries are searched before the fixed places, and an earlier entry beats a
// later one for the same name. chromium names are tried before Chrome names, so
// p2/chromium-browser beats p1/google-chrome-stable. Only executable files count.
void TstRequestChecks::findChrome_data()
{
    // Files laid out under a fake root; "p1/" and "p2/" are the PATH, in that order.
    QTest::addColumn<QStringList>("executables");
    QTest::addColumn<QStringList>("plainFiles"); // present but not executable
    QTest::addColumn<QString>("found");
    QTest::newRow("none") << QStringList() << QStringList() << "";
    QTest::newRow("not executable") << QStringList() << QStringList{"p1/chromium", "usr/bin/google-chrome"} << "";
    QTest::newRow("PATH before the usual places")
        << QStringList{"p2/google-chrome", "usr/bin/chromium"} << QStringList() << "p2/google-chrome";
    QTest::newRow("earlier PATH entry wins") << QStringList{"p1/chromium", "p2/chromium"} << QStringList() << "p1/chromium";
    QTest::newRow("chromium before chrome")
        << QStringList{"p1/google-chrome-stable", "p2/chromium-browser"} << QStringList() << "p2/chromium-browser";
    QTest::newRow("Chrome under /opt") << QStringList{"opt/google/chrome/chrome"} << QStringList()
                                       << "opt/google/chrome/chrome";
    QTest::newRow("usr/bin") << QStringList{"usr/bin/google-chrome-stable"} << QStringList()
                             << "usr/bin/google-chrome-stable";
}

void TstRequestChecks::findChrome()
{
    QFETCH(QStringList, executables);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, found);
    QTemporaryDir root;
    // Creates the parent folders and a small script, and gives the owner execute permission only
    // when asked.
    const auto make = [&](const QString &rel, bool executable) {
        const QString path = root.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                            : QFile::ReadOwner | QFile::WriteOwner));
    };
    for (const QString &rel : executables)
        make(rel, true);
    for (const QString &rel : plainFiles)
        make(rel, false);
    // An empty entry sits between the two folders; no row expects a result from it.
    const QStringList path{root.filePath("p1"), QString(), root.filePath("p2")};
    // The fixed places such as usr/bin and opt/google are looked up under the temporary root
    // instead of /.
    const QString result = FindChromePath(path, root.path());
    QCOMPARE(result, found.isEmpty() ? QString() : root.filePath(found));
}

// The helper process must exist. Then the sandbox may be turned off by the variable or by the
// --no-sandbox flag. With the sandbox on, the browser is available only when not running as root,
// so that row's expectation is computed when the test runs.
void TstRequestChecks::embeddedBrowserAvailable_data()
{
    QTest::addColumn<bool>("helper");      // the WebEngine helper process is installed
    QTest::addColumn<QByteArray>("sandbox"); // QTWEBENGINE_DISABLE_SANDBOX
    QTest::addColumn<QByteArray>("flags");   // QTWEBENGINE_CHROMIUM_FLAGS
    QTest::addColumn<bool>("available");
    const bool root = ::geteuid() == 0;
    QTest::newRow("no helper process") << false << QByteArray("1") << QByteArray() << false;
    QTest::newRow("sandbox off") << true << QByteArray("1") << QByteArray() << true;
    QTest::newRow("no-sandbox flag") << true << QByteArray() << QByteArray("--no-sandbox") << true;
    QTest::newRow("sandbox on: only for other users than root") << true << QByteArray() << QByteArray() << !root;
}

void TstRequestChecks::embeddedBrowserAvailable()
{
    QFETCH(bool, helper);
    QFETCH(QByteArray, sandbox);
    QFETCH(QByteArray, flags);
    QFETCH(bool, available);
    QTemporaryDir dir;
    const QString process = dir.filePath(QStringLiteral("QtWebEngineProcess"));
    if (helper) {
        QFile f(process);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The three variables are saved and put back by the scope guard, so later rows and tests see
    // the earlier values even when a check returns early.
    const QByteArray saved[] = {qgetenv("QTWEBENGINEPROCESS_PATH"), qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")};
    const auto restore = qScopeGuard([&] {
        qputenv("QTWEBENGINEPROCESS_PATH", saved[0]);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved[1]);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved[2]);
    });
    // The helper path always points at the temporary file, which exists only in the rows with a
    // helper.
    qputenv("QTWEBENGINEPROCESS_PATH", process.toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCOMPARE(EmbeddedBrowserAvailable(), available);
}

QTEST_GUILESS_MAIN(TstRequestChecks)
#include "tst_requestchecks.moc"
