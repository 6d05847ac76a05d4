// Quick order: the line rule, files, resolution against the real server,
// adding with item entry's prices, and ordering an earlier order again.
#include "clientdataset.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "quickorderwindow.h"
#include "testlogin.h"
#include "testserver.h"
#include "testshell.h"
#include "xlsworkbook.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One stock row as plainItems reads it: stock number, barcode, first OEM number, manufacturer code
// and list price.
struct Item {
    int stokno = 0;
    QString barkod, oem1, uretici;
    double fiyat = 0;
};

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Reports only whether the statement ran, so an UPDATE or DELETE that matches no row still returns
// true.
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    return q.exec();
}

// Items whose OEM1 and manufacturer code no other item shares, not on campaign.
QList<Item> plainItems(QSqlDatabase db, int n)
{
    QList<Item> out;
    QSqlQuery q(db);
    // k = 0 keeps items off campaign (the campaign test below picks k > 0). Each count of 1 means
    // only the row itself carries that OEM1 in any of the four OEM columns, or that manufacturer
    // code, so a search on either finds exactly this item.
    q.exec(QStringLiteral("SELECT stokno, barkod, oem1, ureticikodu, listefiyat FROM stok s WHERE k = 0 AND oem1 <> ''"
                          " AND (SELECT COUNT(*) FROM stok t WHERE t.oem1 = s.oem1 OR t.oem2 = s.oem1 OR t.oem3 = s.oem1"
                          " OR t.oem4 = s.oem1) = 1"
                          " AND (SELECT COUNT(*) FROM stok t WHERE t.ureticikodu = s.ureticikodu) = 1"
                          " ORDER BY stokno LIMIT ?"));
    q.addBindValue(n);
    q.exec();
    // Rows come in stock-number order and may number fewer than n, which is why callers check the
    // size.
    while (q.next())
        out << Item{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toDouble()};
    return out;
}

// One basket row of the demo dealer as the server stored it.
QVariantList basketRow(QSqlDatabase db, int sirano)
{
    QSqlQuery q(db);
    // The column order is fixed: index 3 is the quantity and 4 the unit price, as the tests read
    // them. The sequence number itself is not selected, so two rows can be compared whole.
    q.prepare(QStringLiteral("SELECT stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k"
                             " FROM sepet WHERE sirano = ?"));
    q.addBindValue(sirano);
    QVariantList out;
    // With no row of that sequence number the list stays empty.
    if (q.exec() && q.next())
        for (int i = 0; i < 11; ++i)
            out << q.value(i);
    return out;
}

// In-memory sheet for writeXlsWorkbook. It always reports three columns. Rows may be shorter than
// that, and cell() uses QList::value, so a missing column yields a default XlsCell.
class Sheet : public XlsTable
{
public:
    QList<QList<XlsCell>> rows;
    QStringList texts;
    int columnCount() const override { return 3; }
    int rowCount() const override { return int(rows.size()); }
    // texts must hold three captions, one per column; at() does not check the range.
    QStringView caption(int column) const override { return texts.at(column); }
    XlsCell cell(int row, int column) const override { return rows[row].value(column); }
};

} // namespace

// Three groups of slots share these fixtures. The pure line and file functions need no fixture.
// The window tests run against a scripted FakeWireServer. The last group runs against a real
// TestServer with a demo login. Each test builds only what it uses, and cleanup tears everything
// down after each test.
class TstQuickOrder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    // lines
    void lineRule_data();
    void lineRule();
    void blankLinesAndHeader();
    void codeFolding_data();
    void codeFolding();
    void textDecoding();
    void emptyAndMissingFiles();
    void tenThousandLineFile();
    void xlsWorkbook();
    // the window against a scripted server
    void oneSearchPerDistinctCode();
    void closingWhileResolvingIsSafe();
    void emptyFileSaysSoAndSearchesNothing();
    void menuItemOpensOneWindow();
    void customerChangeResolvesAgain();
    void failuresSayWhy();
    // against the real server
    void resolution_data();
    void resolution();
    void addingSendsWhatItemEntrySends();
    void pickingOneOfSeveral();
    void closingWhileAddingStillReloadsTheBasket();
    void reorderTellsMissingAndChangedPrices();

private:
    bool startServer();
    // A scripted server answering every call with `answer`, and a shell on it.
    void useScriptedServer(FakeWireServer::Handler answer);
    THizliSiparis *openWindow();
    bool resolve(THizliSiparis *w, const QString &text);
    // Only the fixtures a test uses are set; cleanup resets every one.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<FakeWireServer> m_fake;
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<TestShell> m_shell;
    std::unique_ptr<ItemEntry> m_entry;
    // Counts calls of the basket reload callback that startServer installs on item entry.
    int m_reloads = 0;
};

void TstQuickOrder::initTestCase()
{
    // Set once for the whole run. In Turkish the comma is the decimal separator and the dot groups
    // thousands, which is how rows such as "2,5" and "1.000,5" are expected to read.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstQuickOrder::cleanup()
{
    // Waits before deleting, so no background work runs against objects that are gone. Item entry
    // is dropped before the shell it was built on.
    QVERIFY(waitForBackgroundTasks());
    m_entry.reset();
    m_shell.reset();
    m_seams.reset();
    m_fake.reset();
    m_server.reset();
}

bool TstQuickOrder::startServer()
{
    m_server = std::make_unique<TestServer>();
    // On failure the shell and item entry stay unset, and the calling test fails on the QVERIFY.
    if (!m_server->start())
        return false;
    m_seams = std::make_unique<FakeSeams>();
    m_shell = std::make_unique<TestShell>();
    m_entry = std::make_unique<ItemEntry>(m_shell->context, m_shell.get());
    m_reloads = 0;
    // Only the middle member of the basket hook is set; each call it gets counts as one reload for
    // the assertions.
    m_entry->setBasket({nullptr, [this] { ++m_reloads; }, nullptr});
    return testLogin(*m_server, m_shell->bagc, m_shell->sbilgi);
}

void TstQuickOrder::useScriptedServer(FakeWireServer::Handler answer)
{
    // No login and no reload counter here, so m_reloads keeps whatever it held.
    m_seams = std::make_unique<FakeSeams>();
    m_fake = std::make_unique<FakeWireServer>();
    m_fake->setHandler(std::move(answer));
    m_shell = std::make_unique<TestShell>();
    // The shell must exist first, since the fake is pointed at the shell's own connection object.
    m_fake->pointAt(m_shell->bagc);
    m_entry = std::make_unique<ItemEntry>(m_shell->context, m_shell.get());
}

THizliSiparis *TstQuickOrder::openWindow()
{
    // The shell is the parent, so a window a test leaves open goes away with the shell in cleanup.
    auto *w = new THizliSiparis(m_shell->context, *m_entry, m_shell.get());
    w->show();
    return w;
}

bool TstQuickOrder::resolve(THizliSiparis *w, const QString &text)
{
    // True only when the background work has finished and the window no longer reports itself
    // busy.
    w->metin->setPlainText(text);
    w->KontrolEtClick();
    return waitForBackgroundTasks() && !w->calisiyor();
}

// ---- lines -------------------------------------------------------------------

void TstQuickOrder::lineRule_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quantityText");
    // Expected quantity 0 marks a row whose quantity must be rejected.
    QTest::addColumn<double>("quantity"); // 0: not valid

    // A tab, semicolon or comma splits the line; with none of them, the last blank does, so blanks
    // inside a code survive.
    QTest::newRow("blank") << "FBO-100123 2" << "FBO-100123" << "2" << 2.0;
    QTest::newRow("tab") << "FBO-100123\t3" << "FBO-100123" << "3" << 3.0;
    QTest::newRow("semicolon") << "FBO-100123;4" << "FBO-100123" << "4" << 4.0;
    QTest::newRow("comma") << "FBO-100123,5" << "FBO-100123" << "5" << 5.0;
    QTest::newRow("code with a blank, decimal comma") << "ABC 123;2,5" << "ABC 123" << "2,5" << 2.5;
    QTest::newRow("blank then decimal comma") << "ABC123 2,5" << "ABC123" << "2,5" << 2.5;
    // Only the first comma splits, so "ABC123,2,5" gives code "ABC123" and quantity text "2,5",
    // read as 2.5.
    QTest::newRow("comma then decimal comma") << "ABC123,2,5" << "ABC123" << "2,5" << 2.5;
    QTest::newRow("comma and blank") << "ABC123, 2" << "ABC123" << "2" << 2.0;
    QTest::newRow("code with blanks, blank") << "0Z5 706 875 3" << "0Z5 706 875" << "3" << 3.0;
    QTest::newRow("tab wins over blanks") << "0Z5 706 875\t3" << "0Z5 706 875" << "3" << 3.0;
    // "1.000,5" reads with the dot as a group separator: 1000.5.
    QTest::newRow("thousands and decimals") << "ABC123 1.000,5" << "ABC123" << "1.000,5" << 1000.5;
    QTest::newRow("decimal point") << "ABC123 2.5" << "ABC123" << "2.5" << 2.5;
    QTest::newRow("blanks around") << "   ABC123    7   " << "ABC123" << "7" << 7.0;
    QTest::newRow("trailing separator") << "ABC123;7;" << "ABC123" << "7" << 7.0;
    QTest::newRow("letters") << "ABC123 abc" << "ABC123" << "abc" << 0.0;
    QTest::newRow("no quantity") << "ABC123" << "ABC123" << "" << 0.0;
    // The valid range is 1 to 10000: zero, 0,5, -2 and 10001 are all rejected, while "10.000"
    // reads as 10000 and is accepted.
    QTest::newRow("zero") << "ABC123 0" << "ABC123" << "0" << 0.0;
    QTest::newRow("below one") << "ABC123 0,5" << "ABC123" << "0,5" << 0.0;
    QTest::newRow("negative") << "ABC123 -2" << "ABC123" << "-2" << 0.0;
    QTest::newRow("too many") << "ABC123 10001" << "ABC123" << "10001" << 0.0;
    QTest::newRow("the most") << "ABC123 10.000" << "ABC123" << "10.000" << 10000.0;
}

void TstQuickOrder::lineRule()
{
    QFETCH(QString, line);
    QFETCH(QString, code);
    QFETCH(QString, quantityText);
    QFETCH(double, quantity);
    // The second argument is the line number to record. Every row here must give a line back, even
    // with no or a bad quantity.
    const auto s = HizliSatirAyir(line, 1);
    QVERIFY(s);
    QCOMPARE(s->kod, code);
    QCOMPARE(s->miktarMetni, quantityText);
    QCOMPARE(s->miktarGecerli, quantity > 0);
    // The parsed quantity is compared only on valid rows; on rejected ones its value is not part
    // of the rule.
    if (quantity > 0)
        QCOMPARE(s->miktar, quantity);
}

void TstQuickOrder::blankLinesAndHeader()
{
    const QList<HizliSatir> withHeader = HizliSatirlar(QStringLiteral("Kod;Miktar\r\n\r\nA1 1\r\n   \r\nB2;2\r\n"));
    QCOMPARE(withHeader.size(), 2);
    QCOMPARE(withHeader[0].no, 3); // numbered as the text is, blank lines counted
    QCOMPARE(withHeader[1].kod, QStringLiteral("B2"));
    QCOMPARE(withHeader[1].no, 5);
    // Only a caption makes a header: a first line with a bad quantity stays, to be shown as such.
    const QList<HizliSatir> bad = HizliSatirlar(QStringLiteral("A1 abc\nB2 2"));
    QCOMPARE(bad.size(), 2);
    QVERIFY(!bad[0].miktarGecerli);
    // Lines holding only blanks, tabs or a lone separator give no line at all.
    QVERIFY(HizliSatirlar(QStringLiteral("\n \t \n;\n")).isEmpty());
}

void TstQuickOrder::codeFolding_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("folded");
    // Folding drops marks and blanks and upper-cases, so "ab-12 3" becomes "AB123".
    QTest::newRow("marks and blanks") << "ab-12 3" << "AB123";
    // Turkish letters fold to plain capitals: ç to C, ı to I, ğ to G.
    QTest::newRow("turkish lower") << "çığ/1" << "CIG1";
    QTest::newRow("dotted capital I") << "İz.9" << "IZ9";
    // A code made only of marks and blanks folds to an empty string.
    QTest::newRow("nothing left") << " -/. " << "";
}

void TstQuickOrder::codeFolding()
{
    QFETCH(QString, code);
    QFETCH(QString, folded);
    QCOMPARE(HizliKodKatla(code), folded);
}

void TstQuickOrder::textDecoding()
{
    // The same function takes both encodings and must tell them apart from the bytes alone.
    QCOMPARE(HizliMetinCoz(QStringLiteral("ŞĞİ;1").toUtf8()), QStringLiteral("ŞĞİ;1"));
    // Windows-1254: Ş 0xDE, Ğ 0xD0, İ 0xDD, ı 0xFD
    QCOMPARE(HizliMetinCoz(QByteArray("\xDE\xD0\xDD\xFD;1")), QStringLiteral("ŞĞİı;1"));
}

void TstQuickOrder::emptyAndMissingFiles()
{
    QTemporaryDir dir;
    QFile empty(dir.filePath("bos.csv"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const HizliDosya e = HizliDosyaOku(empty.fileName());
    // An empty file is not an error; it simply gives no lines.
    QVERIFY(e.hata.isEmpty());
    QVERIFY(e.satirlar.isEmpty());
    QVERIFY(!HizliDosyaOku(dir.filePath("yok.csv")).hata.isEmpty());
    QFile notXls(dir.filePath("bozuk.xls"));
    QVERIFY(notXls.open(QIODevice::WriteOnly));
    notXls.write("FBO-100123;2\n");
    notXls.close();
    // Plain text in a file named .xls is an error, so the extension decides how the file is read.
    QVERIFY(!HizliDosyaOku(notXls.fileName()).hata.isEmpty());
}

void TstQuickOrder::tenThousandLineFile()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("liste.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Windows-1254, as Excel writes it for a Turkish Windows, with a header.
    f.write("Stok Kodu;Miktar\r\n");
    for (int i = 0; i < 10000; ++i)
        f.write(QByteArray("\xDE") + "K-" + QByteArray::number(i) + ";" + QByteArray::number(i % 7 + 1) + ",5\r\n");
    f.close();
    const HizliDosya d = HizliDosyaOku(f.fileName());
    QVERIFY(d.hata.isEmpty());
    QCOMPARE(d.satirlar.size(), 10000);
    QCOMPARE(d.satirlar.last().kod, QStringLiteral("ŞK-9999"));
    QCOMPARE(d.satirlar.last().miktar, 9999 % 7 + 1.5);
    QCOMPARE(d.satirlar.last().no, 10001);
}

void TstQuickOrder::xlsWorkbook()
{
    QTemporaryDir dir;
    Sheet sheet;
    // Three captions make row 0 the header row, so the first data row is numbered 2.
    sheet.texts = {QStringLiteral("Kod"), QStringLiteral("Miktar"), QStringLiteral("Not")};
    const QStringList codes{QStringLiteral("FBO-100123"), QStringLiteral("ÇİĞ 1"), QStringLiteral("abc")};
    using K = XlsCell::Kind;
    // Rows: code with number 2.5; blank first cell, so the number and the 3 are code and quantity;
    // code with text "abc" as quantity; an empty row; a code with no quantity.
    sheet.rows = {
        {{K::Text, 0, codes[0]}, {K::Number, 2.5}, {K::Text, 0, codes[2]}},
        {{K::Blank}, {K::Number, 7701208265}, {K::Number, 3}}, // first cell empty: the next two are read
        {{K::Text, 0, codes[1]}, {K::Text, 0, codes[2]}},
        {},
        {{K::Text, 0, codes[0]}},
    };
    const QString path = dir.filePath("siparis.xls");
    QString error;
    QVERIFY2(writeXlsWorkbook(sheet, path, &error), qPrintable(error));
    const HizliDosya d = HizliDosyaOku(path);
    QVERIFY2(d.hata.isEmpty(), qPrintable(d.hata));
    QCOMPARE(d.satirlar.size(), 4); // the header row left out, the empty row skipped
    QCOMPARE(d.satirlar[0].kod, codes[0]);
    QCOMPARE(d.satirlar[0].miktar, 2.5);
    QCOMPARE(d.satirlar[0].no, 2);
    // A numeric cell read as a code comes out as plain digits, with no decimals or exponent.
    QCOMPARE(d.satirlar[1].kod, QStringLiteral("7701208265"));
    QCOMPARE(d.satirlar[1].miktar, 3.0);
    QCOMPARE(d.satirlar[2].kod, codes[1]);
    // Text "abc" in the quantity column and a missing quantity cell both leave the line with an
    // invalid quantity.
    QVERIFY(!d.satirlar[2].miktarGecerli);
    QVERIFY(!d.satirlar[3].miktarGecerli);
}

// ---- the window against a scripted server -----------------------------------

static QJsonArray emptyItemPacket()
{
    // Three columns and no row: a search answered with this finds nothing.
    TableData t({{"STOK_STOKNO", FieldType::Integer}, {"BARKOD", FieldType::String}, {"IND1", FieldType::Float}});
    return QJsonArray{wire::encodeTable(t, true)};
}

// One item whose stock code is `code`, with what item entry reads of a row.
static QJsonArray oneItemPacket(const QString &code)
{
    using F = FieldType;
    // Columns by index: 0 stock number, 1 barcode, 2 name, 3 to 9 OEM numbers through brand, 10
    // VAT, 11 campaign flag, 12 price, 13 to 16 the four discounts, 17 net price.
    TableData t({{"STOK_STOKNO", F::Integer}, {"BARKOD", F::String}, {"ADI", F::String}, {"OEM1", F::String},
                 {"OEM2", F::String}, {"OEM3", F::String}, {"OEM4", F::String}, {"OEMNO", F::String},
                 {"URETICIKODU", F::String}, {"MARKA", F::String}, {"KDV", F::Float}, {"K", F::Integer},
                 {"FIYAT", F::Float}, {"IND1", F::Float}, {"IND2", F::Float}, {"IND3", F::Float},
                 {"IND4", F::Float}, {"NETFIYAT", F::Float}});
    const int r = t.appendRow();
    // Every answer carries stock number 7, with the searched code as barcode, so the line resolves
    // to a single item.
    t.setInt(r, 0, 7);
    t.setString(r, 1, code);
    t.setString(r, 2, QStringLiteral("PARCA"));
    for (int c = 3; c <= 9; ++c)
        t.setString(r, c, QString());
    t.setFloat(r, 10, 20);
    t.setInt(r, 11, 0);
    for (int c = 12; c <= 17; ++c)
        t.setFloat(r, c, c == 12 || c == 17 ? 100 : 0);
    return QJsonArray{wire::encodeTable(t, true)};
}

// A search or a line the server does not take is marked and said with the
// server's own reason, not only as "Aranamadı" or "Eklenemedi".
void TstQuickOrder::failuresSayWhy()
{
    // Methods are matched by name suffix. Searching "BOZUK1" throws, so its message must reach the
    // dialog and the tooltip; every other code finds one item.
    useScriptedServer([](const QString &method, const QJsonArray &params) -> QJsonArray {
        if (method.endsWith(QLatin1String("StokAraGetir"))) {
            if (params.at(0).toString() == QLatin1String("BOZUK1"))
                throw std::runtime_error("Arama şu an yapılamıyor");
            return oneItemPacket(params.at(0).toString());
        }
        if (method.endsWith(QLatin1String("SepetEkle2")))
            return QJsonArray{0}; // not stored
        return QJsonArray{};
    });
    THizliSiparis *w = openWindow();
    QVERIFY(resolve(w, QStringLiteral("BOZUK1 1\nIYI1 2")));
    QCOMPARE(w->durum(0), SatirDurumu::Aranamadi);
    QCOMPARE(w->durum(1), SatirDurumu::Bulundu);
    QVERIFY(!m_seams->dialogs.isEmpty());
    QVERIFY2(m_seams->dialogTexts().last().startsWith(QStringLiteral("1 satır katalogda aranamadı: ")),
             qPrintable(m_seams->dialogTexts().last()));
    QVERIFY(m_seams->dialogTexts().last().contains(QStringLiteral("Arama şu an yapılamıyor")));
    // Column 3 is the line's status cell, and its tooltip carries the server's reason.
    QVERIFY(w->tablo->item(0, 3)->toolTip().contains(QStringLiteral("Arama şu an yapılamıyor")));

    w->SepeteEkleClick();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(w->durum(1), SatirDurumu::Eklenemedi);
    QVERIFY(m_seams->dialogTexts().last().endsWith(QStringLiteral("\nNeden: Sunucu satırı sepete almadı")));
}

void TstQuickOrder::oneSearchPerDistinctCode()
{
    useScriptedServer([](const QString &, const QJsonArray &) { return emptyItemPacket(); });
    THizliSiparis *w = openWindow();
    QStringList lines;
    // i % 40 gives 40 codes "kod-0" to "kod-39" over 10000 lines, with quantities cycling 1 to 3.
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("kod-%1 %2").arg(i % 40).arg(i % 3 + 1);
    QVERIFY(resolve(w, lines.join(u'\n')));
    QCOMPARE(w->satirSayisi(), 10000);
    QCOMPARE(w->tablo->rowCount(), 10000);
    const auto searches = m_fake->callsOf(QStringLiteral("StokAraGetir"));
    QCOMPARE(searches.size(), 40); // "kod-1" and "KOD 1" would be one code as well
    // Searches go out under the folded code, and the first is for the first line's code.
    QCOMPARE(searches.first().params.at(0).toString(), QStringLiteral("KOD0"));
    QCOMPARE(w->durum(9999), SatirDurumu::Bulunamadi);
    // Progress counts searches, not lines: 40 of 40.
    QCOMPARE(w->ilerleme->maximum(), 40);
    QCOMPARE(w->ilerleme->value(), 40);
    QVERIFY(w->SepeteEkle->isEnabled());
    QVERIFY(!w->ilerleme->isVisible()); // shown only while it runs
    // Nothing found, nothing to add: said, and nothing sent.
    w->SepeteEkleClick();
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Sepete eklenecek satır yok."));
    QVERIFY(m_fake->callsOf(QStringLiteral("SepetEkle2")).isEmpty());
}

void TstQuickOrder::closingWhileResolvingIsSafe()
{
    // 2 ms per answer makes 2000 searches slow enough to close the window while they run.
    useScriptedServer([](const QString &, const QJsonArray &) {
        QThread::msleep(2);
        return emptyItemPacket();
    });
    // QPointer goes null once the window has deleted itself, which QTRY_VERIFY below waits for.
    QPointer<THizliSiparis> w = openWindow();
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("K%1 1").arg(i);
    w->metin->setPlainText(lines.join(u'\n'));
    w->KontrolEtClick();
    QVERIFY(w->calisiyor());
    QVERIFY(!w->KontrolEt->isEnabled());
    // Waits until a few searches are out, so the close lands mid-run.
    QTRY_VERIFY(m_fake->callsOf(QStringLiteral("StokAraGetir")).size() > 5);
    QVERIFY(w->ilerleme->isVisibleTo(w));
    w->close(); // deletes itself
    QTRY_VERIFY(!w);
    QVERIFY(waitForBackgroundTasks());
    // Fewer than 2000 searches shows the run stopped after the close; no error may be reported for
    // it.
    QVERIFY(m_fake->callsOf(QStringLiteral("StokAraGetir")).size() < 2000);
    QVERIFY(m_seams->errors.isEmpty());
}

void TstQuickOrder::emptyFileSaysSoAndSearchesNothing()
{
    useScriptedServer([](const QString &, const QJsonArray &) { return emptyItemPacket(); });
    THizliSiparis *w = openWindow();
    QTemporaryDir dir;
    QFile empty(dir.filePath("bos.xls"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The file dialog answers are used in order: the empty .csv first, then the empty .xls.
    m_seams->openAnswers << dir.filePath("bos.csv") << empty.fileName();
    // Created before DosyaAcClick runs; the temporary QFile closes it at once.
    QFile(dir.filePath("bos.csv")).open(QIODevice::WriteOnly);
    w->DosyaAcClick();
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Dosyada sipariş satırı yok."));
    w->DosyaAcClick(); // an empty file named .xls is no workbook
    // Exactly one dialog per open, and neither open starts a search.
    QCOMPARE(m_seams->dialogs.size(), 2);
    QVERIFY(m_seams->dialogTexts().last().startsWith(QStringLiteral("Excel dosyası okunamadı")));
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(m_fake->callsOf(QStringLiteral("StokAraGetir")).isEmpty());
    // Each open asked the file dialog once, and each request was recorded with its filters.
    QCOMPARE(m_seams->openFilters.size(), 2);
}

void TstQuickOrder::menuItemOpensOneWindow()
{
    // No server at all: the menu item and the window are checked without any call.
    m_seams = std::make_unique<FakeSeams>();
    m_shell = std::make_unique<TestShell>();
    m_entry = std::make_unique<ItemEntry>(m_shell->context, m_shell.get());
    // Building QuickOrder registers the "HizliSiparis" menu item on the shell.
    QuickOrder q(*m_shell, m_shell->context, *m_entry);
    QAction *item = m_shell->menuItem(QStringLiteral("HizliSiparis"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Hızlı Sipariş"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    item->trigger();
    QVERIFY(q.window());
    QVERIFY(!q.window()->isModal());
    THizliSiparis *first = q.window();
    // A second trigger brings back the same window instead of opening another; it is owned by the
    // shell's dialog owner and is not modal.
    item->trigger();
    QCOMPARE(q.window(), first);
    QCOMPARE(first->parentWidget(), m_shell->dialogOwner());
}

void TstQuickOrder::customerChangeResolvesAgain()
{
    useScriptedServer([](const QString &, const QJsonArray &) {
        QThread::msleep(1);
        return emptyItemPacket();
    });
    QuickOrder q(*m_shell, m_shell->context, *m_entry);
    q.musteriDegisti(); // no window: nothing to do
    THizliSiparis *w = q.ac();
    // Three codes but two searches: the line with quantity "abc" is never searched.
    QVERIFY(resolve(w, "A1 1\nB2 2\nC3 abc"));
    QCOMPARE(m_fake->callsOf(QStringLiteral("StokAraGetir")).size(), 2);
    // A customer change searches both codes again, 2 + 2 = 4, and the invalid line stays as it
    // was.
    q.musteriDegisti();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_fake->callsOf(QStringLiteral("StokAraGetir")).size(), 4);
    QCOMPARE(w->durum(2), SatirDurumu::MiktarGecersiz);
    // While a long list resolves: it stops and starts over for the new customer.
    m_fake->clearCalls();
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("K%1 1").arg(i);
    w->metin->setPlainText(lines.join(u'\n'));
    w->KontrolEtClick();
    // Changes the customer only once a few searches of the long run are out.
    QTRY_VERIFY(m_fake->callsOf(QStringLiteral("StokAraGetir")).size() > 3);
    q.musteriDegisti();
    QVERIFY(waitForBackgroundTasks());
    QTRY_VERIFY(!w->calisiyor());
    const int searched = int(m_fake->callsOf(QStringLiteral("StokAraGetir")).size());
    // More than 1000 shows a full new run after the partial one; fewer than 2000 shows the first
    // run did not finish.
    QVERIFY2(searched > 1000 && searched < 2000, qPrintable(QString::number(searched)));
    // Every answer is empty, so after the restart every line is Bulunamadi.
    for (int i = 0; i < w->satirSayisi(); ++i)
        QCOMPARE(w->durum(i), SatirDurumu::Bulunamadi);
}

// ---- against the real server ----------------------------------------------

void TstQuickOrder::resolution_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("state");
    QTest::newRow("stock code") << "barkod" << int(SatirDurumu::Bulundu);
    QTest::newRow("stock code typed loosely") << "loose" << int(SatirDurumu::Bulundu);
    QTest::newRow("OEM number") << "oem" << int(SatirDurumu::Bulundu);
    QTest::newRow("manufacturer code") << "uretici" << int(SatirDurumu::Bulundu);
    QTest::newRow("several items") << "several" << int(SatirDurumu::Secilecek);
    QTest::newRow("unknown code") << "unknown" << int(SatirDurumu::Bulunamadi);
    QTest::newRow("quantity abc") << "abc" << int(SatirDurumu::MiktarGecersiz);
}

void TstQuickOrder::resolution()
{
    QFETCH(QString, how);
    QFETCH(int, state);
    QVERIFY(startServer());
    // Two items whose OEM1 and manufacturer code are unique and which are not on campaign.
    const QList<Item> items = plainItems(m_server->db(), 2);
    QCOMPARE(items.size(), 2);
    const Item &a = items[0];
    if (how == "several") {
        // A second item sold under the first one's OEM number.
        const int copy = scalar(m_server->db(), "SELECT MAX(stokno) + 1 FROM stok").toInt();
        // The positional INSERT ... SELECT follows the stok table's column order. It replaces the
        // barcode with 'KOPYA-1' and empties the manufacturer code, so only the shared OEM number
        // links the copy to the first item.
        QVERIFY(exec(m_server->db(), "INSERT INTO stok SELECT ?, 'KOPYA-1', barkodno, adi, digeradi, oem1, oem2, oem3, oem4,"
                                     " finishkod, '', dpkod, pkod, birim, marka, model, anagrup, ozelkod, kdv, listefiyat,"
                                     " kampfiyat, durum, y, k, resim, kalan, alinansiparis, verilensiparis FROM stok WHERE stokno = ?",
                     {copy, a.stokno}));
        // The search index row holds the folded own code and the folded OEM1, so a search on that
        // OEM number finds both items.
        QVERIFY(exec(m_server->db(), "INSERT INTO stok_ara(rowid, metin) VALUES (?, ?)", {copy, "KOPYA1 " + HizliKodKatla(a.oem1)}));
    }
    // "loose" types the barcode in lower case with blanks for dashes; "uretici" types the folded
    // manufacturer code; every variant but "abc" carries quantity 2.
    const QHash<QString, QString> typed{
        {"barkod", a.barkod + " 2"},
        {"loose", a.barkod.toLower().replace('-', ' ') + ";2"},
        {"oem", a.oem1 + "\t2"},
        {"uretici", HizliKodKatla(a.uretici) + " 2"},
        {"several", a.oem1 + ";2"},
        {"unknown", "ZZQ-999999 2"},
        {"abc", a.barkod + " abc"},
    };
    THizliSiparis *w = openWindow();
    QVERIFY(resolve(w, typed[how]));
    QCOMPARE(w->satirSayisi(), 1);
    QCOMPARE(int(w->durum(0)), state);
    // A found line has exactly one candidate, the first item; a line to choose from has two, the
    // first matched on an OEM field.
    if (state == int(SatirDurumu::Bulundu)) {
        QCOMPARE(w->adaylar(0).size(), 1);
        QCOMPARE(w->adaylar(0).front().kaynak.stokno, a.stokno);
    } else if (state == int(SatirDurumu::Secilecek)) {
        QCOMPARE(w->adaylar(0).size(), 2);
        QCOMPARE(w->adaylar(0).front().alan, EslesmeAlani::Oem);
    }
    QVERIFY(m_seams->errors.isEmpty());
}

void TstQuickOrder::addingSendsWhatItemEntrySends()
{
    QVERIFY(startServer());
    QSqlDatabase db = m_server->db();
    const QList<Item> items = plainItems(db, 2);
    QCOMPARE(items.size(), 2);
    // A campaign item too: its price and rates are not the list's.
    const QString campaign = scalar(db, "SELECT barkod FROM stok WHERE k > 0 AND kampfiyat > 0 ORDER BY stokno LIMIT 1").toString();
    QVERIFY(!campaign.isEmpty());
    // Rows this test adds are those with a higher sequence number than this; on an empty basket
    // the value is 0.
    const int before = scalar(db, "SELECT MAX(sirano) FROM sepet").toInt();
    THizliSiparis *w = openWindow();
    // Lines: barcode with 2, unknown code, OEM number with 1,5, campaign item with 3, barcode with
    // "abc".
    QVERIFY(resolve(w, QStringList{items[0].barkod + " 2", "ZZQ-999999 1", items[1].oem1 + ";1,5", campaign + " 3",
                                   items[0].barkod + " abc"}
                           .join('\n')));
    w->SepeteEkleClick();
    QVERIFY(waitForBackgroundTasks());
    QTRY_VERIFY(!w->calisiyor());
    QCOMPARE(w->durum(0), SatirDurumu::Eklendi);
    QCOMPARE(w->durum(1), SatirDurumu::Bulunamadi);
    QCOMPARE(w->durum(2), SatirDurumu::Eklendi);
    QCOMPARE(w->durum(3), SatirDurumu::Eklendi);
    QCOMPARE(w->durum(4), SatirDurumu::MiktarGecersiz);
    QCOMPARE(m_reloads, 1); // one reload for all the lines
    QVERIFY(!m_seams->dialogs.isEmpty());
    const QString report = m_seams->dialogTexts().last();
    QVERIFY2(report.startsWith(QStringLiteral("3 satır sepete eklendi.\n2 satır eklenmedi:")), qPrintable(report));
    // Reported line numbers start at 1, so table row 1 is "Satır 2".
    QVERIFY(report.contains(QStringLiteral("Satır 2: ZZQ-999999 – Bulunamadı")));
    QVERIFY(report.contains(QStringLiteral("Satır 5: ") + items[0].barkod + QStringLiteral(" – Miktar geçersiz")));

    // Item entry sends the same rows with the same figures: the server stores the same lines.
    QSqlQuery added(db);
    added.prepare("SELECT sirano FROM sepet WHERE sirano > ? ORDER BY sirano");
    added.addBindValue(before);
    QVERIFY(added.exec());
    QList<int> quick;
    while (added.next())
        quick << added.value(0).toInt();
    QCOMPARE(quick.size(), 3);
    const int afterQuick = quick.last();
    // Maps each of the three stored rows to the window line it came from.
    const int lines[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const HizliAday &a = w->adaylar(lines[i]).front();
        const double miktar = basketRow(db, quick[i]).at(3).toDouble();
        // Item entry gets the same item, price and rates as the line's candidate, plus the
        // quantity the server stored. Each new row must match the quick order row in every
        // selected column.
        QVERIFY(m_entry->SepeteEkle(a.kaynak, miktar, a.fiyat, a.oranlar));
        const int entry = scalar(db, "SELECT MAX(sirano) FROM sepet").toInt();
        QVERIFY(entry > afterQuick);
        QCOMPARE(basketRow(db, quick[i]), basketRow(db, entry));
    }
    // The "1,5" line is stored as 1.5, and the non-campaign item at its list price.
    QCOMPARE(basketRow(db, quick[1]).at(3).toDouble(), 1.5);
    QCOMPARE(basketRow(db, quick[0]).at(4).toDouble(), items[0].fiyat);
}

void TstQuickOrder::pickingOneOfSeveral()
{
    QVERIFY(startServer());
    QSqlDatabase db = m_server->db();
    // Two items with one manufacturer code.
    const QList<Item> items = plainItems(db, 2);
    QCOMPARE(items.size(), 2);
    // Gives the second item the first one's manufacturer code and indexes it under the folded
    // code, so one search returns both.
    QVERIFY(exec(db, "UPDATE stok SET ureticikodu = ? WHERE stokno = ?", {items[0].uretici, items[1].stokno}));
    QVERIFY(exec(db, "INSERT INTO stok_ara(rowid, metin) VALUES (?, ?)", {items[1].stokno, HizliKodKatla(items[0].uretici)}));
    THizliSiparis *w = openWindow();
    QVERIFY(resolve(w, items[0].uretici + ";4"));
    QCOMPARE(w->durum(0), SatirDurumu::Secilecek);
    QCOMPARE(w->adaylar(0).size(), 2);
    // Not picked: left.
    w->SepeteEkleClick();
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Sepete eklenecek satır yok."));
    // Picked in the line's list.
    auto *combo = qobject_cast<QComboBox *>(w->tablo->cellWidget(0, 4));
    QVERIFY(combo);
    // Column 4 holds the choice list: one leading entry plus the two candidates.
    QCOMPARE(combo->count(), 3);
    // Picks the second item wherever it sits among the candidates, offset by the leading entry.
    const int pick = w->adaylar(0)[0].kaynak.stokno == items[1].stokno ? 1 : 2;
    combo->setCurrentIndex(pick);
    // setCurrentIndex does not emit activated, so the signal a user's pick would send is emitted
    // by hand.
    emit combo->activated(pick);
    QTRY_VERIFY(w->tablo->item(0, 3)->text() == QStringLiteral("Seçildi"));
    const int before = scalar(db, "SELECT MAX(sirano) FROM sepet").toInt();
    w->SepeteEkleClick();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(w->durum(0), SatirDurumu::Eklendi);
    // The single new row is the picked item with quantity 4.
    QCOMPARE(scalar(db, "SELECT stokno FROM sepet WHERE sirano > ?", {before}).toInt(), items[1].stokno);
    QCOMPARE(scalar(db, "SELECT miktar FROM sepet WHERE sirano > ?", {before}).toDouble(), 4.0);
}

void TstQuickOrder::closingWhileAddingStillReloadsTheBasket()
{
    QVERIFY(startServer());
    QSqlDatabase db = m_server->db();
    QStringList lines;
    QSqlQuery q(db);
    // The first 300 items by stock number, one of each.
    QVERIFY(q.exec("SELECT barkod FROM stok ORDER BY stokno LIMIT 300"));
    while (q.next())
        lines << q.value(0).toString() + " 1";
    QPointer<THizliSiparis> w = new THizliSiparis(m_shell->context, *m_entry, m_shell.get(), m_shell.get());
    w->show();
    QVERIFY(resolve(w, lines.join('\n')));
    const int before = scalar(db, "SELECT COUNT(*) FROM sepet").toInt();
    w->SepeteEkleClick();
    // Adding runs in the background, so the window is still busy right after the click.
    QVERIFY(w->calisiyor());
    // Closes only once at least one row has reached the basket.
    QTRY_VERIFY(scalar(db, "SELECT COUNT(*) FROM sepet").toInt() > before);
    w->close();
    QTRY_VERIFY(!w);
    QVERIFY(waitForBackgroundTasks());
    const int added = scalar(db, "SELECT COUNT(*) FROM sepet").toInt() - before;
    // Some rows went in but not all 300, so the close cut the run short.
    QVERIFY(added >= 1 && added < 300);
    // The reload still fires once, although the window is gone.
    QCOMPARE(m_reloads, 1); // what went in shows in the basket
    QVERIFY(m_seams->dialogs.isEmpty()); // nobody left to tell
}

void TstQuickOrder::reorderTellsMissingAndChangedPrices()
{
    QVERIFY(startServer());
    QSqlDatabase db = m_server->db();
    const QList<Item> items = plainItems(db, 3);
    QCOMPARE(items.size(), 3);
    // Each line holds stock number, barcode, name, quantity 2 and the price it had.
    QList<HizliTekrarSatiri> lines;
    for (const Item &i : items)
        lines << HizliTekrarSatiri{i.stokno, i.barkod, QStringLiteral("PARCA"), 2, i.fiyat};
    // The first item is gone from the catalogue; the second costs more now.
    QVERIFY(exec(db, "DELETE FROM stok WHERE stokno = ?", {items[0].stokno}));
    QVERIFY(exec(db, "UPDATE stok SET listefiyat = listefiyat + 100 WHERE stokno = ?", {items[1].stokno}));
    // The engine runs without a window, on the same context and item entry.
    HizliSiparisMotoru engine(m_shell->context, *m_entry);
    std::optional<HizliTekrarSonucu> result;
    // Returns true when the run starts; the callback receives the result later.
    QVERIFY(engine.tekrarSiparis(lines, [&result](HizliTekrarSonucu r) { result = r; }));
    QVERIFY(!engine.tekrarSiparis(lines, nullptr)); // one at a time
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->bulunamayan.size(), 1);
    QCOMPARE(result->bulunamayan.front().stokno, items[0].stokno);
    // The two remaining items go in, and only the one whose price rose is listed as changed, with
    // its new price.
    QCOMPARE(result->eklenen.size(), 2);
    QCOMPARE(result->degisen.size(), 1);
    QCOMPARE(result->degisen.front().satir.stokno, items[1].stokno);
    QCOMPARE(result->degisen.front().yeniFiyat, items[1].fiyat + 100);
    QVERIFY(result->eklenemeyen.isEmpty());
    QCOMPARE(m_reloads, 1);
    // The newest basket row of the second item holds the raised price, and the third item is
    // stored with quantity 2.
    QCOMPARE(scalar(db, "SELECT birimfiyat FROM sepet WHERE stokno = ? ORDER BY sirano DESC LIMIT 1", {items[1].stokno}).toDouble(),
             items[1].fiyat + 100);
    QCOMPARE(scalar(db, "SELECT miktar FROM sepet WHERE stokno = ? ORDER BY sirano DESC LIMIT 1", {items[2].stokno}).toDouble(), 2.0);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstQuickOrder)
#include "tst_quickorder.moc"
