// Shared helpers: URL encoding and the remembered-login file.
#include "deployment.h"
#include "inifile.h"
#include "utils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks URL encoding, the remembered-login file, the ini reader and writer, and the web addresses
// read from a deployment file.
class TstUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void urlEncode_data();
    void urlEncode();
    void loginFileRoundTrip();
    void iniKeepsNonAsciiKeysAndOddValues();
    void webSiteAddresses_data();
    void webSiteAddresses();

private:
    // Stands in for the user's configuration home for the whole test case.
    QTemporaryDir m_home;
};

void TstUtils::initTestCase()
{
    // Set before any test runs, so the login file lands in the temporary home. That is why
    // loginFileRoundTrip can expect it not to exist yet.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
}

void TstUtils::urlEncode_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain stays") << "http://127.0.0.1:8080/nuvelkart.html?carino=1001&bakiye=12"
                                 << "http://127.0.0.1:8080/nuvelkart.html?carino=1001&bakiye=12";
    QTest::newRow("Turkish letters and blanks in the query")
        << "http://site/nuvelkart.html?firmasi=Yıldız Oto Ltd. Şti.&bakiye=1.234,56"
        << "http://site/nuvelkart.html?firmasi=Y%C4%B1ld%C4%B1z%20Oto%20Ltd.%20%C5%9Eti.&bakiye=1.234%2C56";
    // Path segments are encoded the same way as the query.
    QTest::newRow("path") << "http://site/ödeme sayfası/a.html" << "http://site/%C3%B6deme%20sayfas%C4%B1/a.html";
    QTest::newRow("no path") << "http://site" << "http://site";
}

void TstUtils::urlEncode()
{
    QFETCH(QString, address);
    QFETCH(QString, encoded);
    QCOMPARE(UrlEncode(address), encoded);
}

void TstUtils::loginFileRoundTrip()
{
    QVERIFY(!QFile::exists(LoginFilePath()));
    RememberedLogin none;
    // Reading with no file fails.
    QVERIFY(!ReadRememberedLogin(&none));
    // The password contains '=', ';' and '#', all of which must come back unchanged.
    QVERIFY(WriteRememberedLogin({QStringLiteral("DEMO"), QStringLiteral("A=B;#1"), false}));
    RememberedLogin back;
    QVERIFY(ReadRememberedLogin(&back));
    QCOMPARE(back.isim, QStringLiteral("DEMO"));
    QCOMPARE(back.sifre, QStringLiteral("A=B;#1"));
    QVERIFY(!back.hatirla);
    // No permission bits other than the owner's read and write may be set.
    QCOMPARE(QFile::permissions(LoginFilePath()) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
}

void TstUtils::iniKeepsNonAsciiKeysAndOddValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    IniFile ini;
    ini.setValue("kullanici", "hatırla", "1");
    ini.setValue("kullanici", "sifre", "  boşluklu = değer  ");
    // Written to a fresh file and read back by a separate instance.
    QVERIFY(ini.save(path, false));
    IniFile back;
    QVERIFY(back.load(path));
    QCOMPARE(back.value("kullanici", "hatırla"), QStringLiteral("1"));
    // Section and key names are matched without regard to case. The value keeps its outer blanks
    // and its '='.
    QCOMPARE(back.value("KULLANICI", "SIFRE"), QStringLiteral("  boşluklu = değer  "));
    // Keys come back spelled as written, including the non-ASCII letter.
    QCOMPARE(back.keys("kullanici"), QStringList({"hatırla", "sifre"}));
}

void TstUtils::webSiteAddresses_data()
{
    // Only the body of the [web] section; the test adds the header.
    QTest::addColumn<QString>("web"); // the [web] section
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("secure");
    // A trailing slash is added to any address that lacks one.
    QTest::newRow("both given") << "base=http://www.zerda.example/\nsecure_base=https://pay.zerda.example"
                                << "http://www.zerda.example/" << "https://pay.zerda.example/";
    // Without secure_base, the secure address is the base with https in place of http.
    QTest::newRow("secure from the base") << "base=http://www.zerda.example" << "http://www.zerda.example/"
                                          << "https://www.zerda.example/";
    // A secure_base given as plain http is kept as http.
    QTest::newRow("plain HTTP when asked for") << "base=http://127.0.0.1:8080/\nsecure_base=http://127.0.0.1:8080/"
                                               << "http://127.0.0.1:8080/" << "http://127.0.0.1:8080/";
}

void TstUtils::webSiteAddresses()
{
    QFETCH(QString, web);
    QFETCH(QString, base);
    QFETCH(QString, secure);
    QTemporaryDir dir;
    QFile f(dir.filePath("deployment.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(("[web]\n" + web + "\n").toUtf8());
    f.close();
    bool ok = false;
    // ok must be set true for these files.
    const Deployment d = Deployment::fromFile(f.fileName(), &ok);
    QVERIFY(ok);
    QCOMPARE(d.webSiteBase, base);
    QCOMPARE(d.secureWebSiteBase, secure);
}

QTEST_GUILESS_MAIN(TstUtils)
#include "tst_utils.moc"
