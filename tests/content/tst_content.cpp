// What the distributor publishes in the main window: announcements, ticker,
// badges, banners and the start-up load, against a scripted server.
#include "announcements.h"
#include "badges.h"
#include "banners.h"
#include "busyindicator.h"
#include "content.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "gifresim.h"
#include "marquee.h"
#include "mobilstokunit.h"
#include "shelltab.h"
#include "testimages.h"
#include "testshell.h"

#include <QBuffer>
#include <QDialog>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// One opening screen as these tests hand it to the scripted server; resim is the picture as
// upper-case hexadecimal text, baslik is read back as a field, and arama is the text a double
// click acts on.
struct Screen {
    QString resim; // hexadecimal text
    QString baslik, arama;
};

// Builds a TAcilisEkranlariki with one TAcilisEkran per Screen and writes it through ObjectWriter
// into the JSON value used as the AcilisEkranlarVer2 reply; an empty list gives an object with no
// screens, which the grid shows as zero rows.
QJsonValue screensObject(const QList<Screen> &screens)
{
    TAcilisEkranlariki all;
    for (const Screen &s : screens) {
        auto e = std::make_unique<TAcilisEkran>();
        e->setResim(s.resim);
        e->setBaslik(s.baslik);
        e->setArama(s.arama);
        // The unique_ptr hands each screen to the container's list, which `all` holds until write
        // has produced the JSON.
        all.Ekranlar().push_back(std::move(e));
    }
    ObjectWriter w;
    return w.write(&all);
}

// Upper-case hex without separators, e.g. the bytes 0x0A 0xFF become "0AFF", matching what the
// picture column parses back.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Banner reply pair: the announced size as a JSON number, then the encoded stream; the two may
// disagree on purpose, which the shorter and longer banner cases rely on.
QJsonArray streamReply(qint64 size, const QByteArray &bytes)
{
    return QJsonArray{double(size), wire::encodeStream(bytes)};
}

// A 120-pixel-wide dark cyan BMP; bottomBanner expects its height as the marquee's height and
// reads dark cyan back from the rendered strip.
QByteArray bitmapOfHeight(int height)
{
    return encoded(Qt::darkCyan, "BMP", QSize(120, height));
}

// Column order is what ::badgeCaptions maps to tabs, index 0 to 4 giving ssepet, syeniler,
// skampanyali, sTabSheetduyuru and sTabbakiyeler; BAKIYE is the only Float, so only the balance
// shows a fraction, and mid(0, 4) drops it for the too-few-columns case.
const QList<FieldDef> kBadgeFields{{"SEPET", FieldType::Integer}, {"YENI", FieldType::Integer},
                                   {"KAMPANYALI", FieldType::Integer}, {"DUYURU", FieldType::Integer},
                                   {"BAKIYE", FieldType::Float}};

} // namespace

class TstContent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void announcementsLoad();
    void noRecordsEmptiesTheGrid();
    void emptyPictureStillLeadsToItsSearch();
    void choosing_data();
    void choosing();
    void campaignMarkerForACustomerWithoutCampaigns();
    void failedAnnouncementsKeepTheRows_data();
    void failedAnnouncementsKeepTheRows();

    void ticker_data();
    void ticker();
    void leadingBlanksAreShown();
    void noConnectionKeepsTickerAndCaptions();

    void badgeCaptions_data();
    void badgeCaptions();
    void twoBadgeRowsKeepTheSecond();
    void badgesWithoutRowsChangeNothing();
    void badgesWithTooFewColumnsAreReported();

    void readBanner_data();
    void readBanner();
    void bottomBanner_data();
    void bottomBanner();
    void gifSizeZeroCollapsesTheTopBanner();
    void headerBanner();

    void startupLoadsInOrder();
    void noOpeningScreensNoWindow();

private:
    ShellTab *tab(const char *name) const { return m_shell->findTab(QLatin1String(name)); }
    // Runs the shell's start-up load and then waits for its background work, so the checks see the
    // finished state.
    void runStartup();

    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    // Never deleted here; cleanup resets only the shell, server and seams, and Content is
    // constructed with the shell as its last argument.
    Content *m_content = nullptr;
    // What the scripted server answers, by method.
    QHash<QString, QJsonArray> m_answers;
};

void TstContent::initTestCase()
{
    // Turkish number formatting makes a balance of 1500.75 show as "1500,75" in the badge
    // captions.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstContent::init()
{
    m_seams = std::make_unique<FakeSeams>();
    // Default replies for every method the content code calls: empty ticker text, size-0 banners,
    // no opening ads, a badge table with no rows and no screens; each test overwrites only the
    // entries it is about.
    m_answers = {
        {"KayanYaziGetir", {QString()}},
        {"BannerResimVer", streamReply(0, {})},
        {"BannerResimVer2", streamReply(0, {})},
        {"BannerResimVer3", streamReply(0, {})},
        {"AcilisReklamAdet", {0}},
        {"BalonGetir", {FakeWireServer::table(kBadgeFields, {})}},
        {"AcilisEkranlarVer2", {screensObject({})}},
    };
    m_server = std::make_unique<FakeWireServer>();
    // The handler reads m_answers at call time, so a test may change a reply between two calls;
    // any method missing from the hash throws and so fails that call.
    m_server->setHandler([this](const QString &method, const QJsonArray &) {
        if (!m_answers.contains(method))
            throw std::runtime_error("unexpected call");
        return m_answers.value(method);
    });
    m_shell = std::make_unique<TestShell>();
    // The shell's connection goes to the fake server; tests that simulate no connection overwrite
    // its Port with closedPort() afterwards.
    m_server->pointAt(m_shell->bagc);
    // The other subsystems' tabs that badges and announcements reach.
    for (const char *name : {"sstoklistesi", "ssepet", "syeniler", "skampanyali"})
        m_shell->addTab(QLatin1String(name), QLatin1String(name));
    // Content is built after the four tabs it reaches exist, and sTabbakiyeler is added after it
    // with the caption "Bakiyeler", the baseline badgesWithoutRowsChangeNothing compares against.
    m_content = new Content(*m_shell, m_shell->context, m_shell.get());
    m_shell->addTab(QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"));
    // A shown window of fixed size gives real geometry for the layout checks: panel heights,
    // marquee visibility and the visual rects used for mouse clicks.
    m_shell->resize(1200, 800);
    m_shell->QWidget::show();
}

void TstContent::cleanup()
{
    // Waiting first keeps background tasks from touching the shell or server after they are gone;
    // the shell goes before the server it is pointed at.
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

void TstContent::runStartup()
{
    m_shell->runStartup();
    QVERIFY(waitForBackgroundTasks());
}

// ---- announcements -----------------------------------------------------------

void TstContent::announcementsLoad()
{
    // A 60×40 JPEG and a PNG of default size, so the decoded pictures prove the format is taken
    // from the bytes rather than assumed.
    m_answers["AcilisEkranlarVer2"] = {screensObject({{hexOf(encoded(Qt::red, "JPEG", QSize(60, 40))), "Fren", "#KAMPANYA#"},
                                                      {hexOf(encoded(Qt::blue, "PNG")), "Buji", "BOSCH BUJI"}})};
    AnnouncementsTab *d = m_content->duyurular;
    // Showing the tab is what loads the screens; the counts below are read right after it.
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->duyurular.RecordCount(), 2);
    QCOMPARE(d->cxGridduyuru->rowCount(), 2);
    // Row height 405 and column width 605 are fixed values the grid must apply, while baslik and
    // arama stay hidden data columns.
    QCOMPARE(d->cxGridduyuru->rowHeight(), 405);
    QCOMPARE(d->cxGridduyuru->columnWidth("duyuru"), 605);
    QVERIFY(!d->cxGridduyuru->isColumnVisible("baslik"));
    QVERIFY(!d->cxGridduyuru->isColumnVisible("arama"));
    // The picture column recognises the format from the bytes.
    QCOMPARE(d->pictures().at(0).size(), QSize(60, 40));
    QCOMPARE(d->pictures().at(1).pixelColor(0, 0), QColor(Qt::blue));
    // Record numbers start at 0 here: record 1 is the second screen, "Buji".
    d->duyurular.setRecNo(1);
    QCOMPARE(d->duyurular.FieldByName("baslik").AsString(), QStringLiteral("Buji"));
    QCOMPARE(d->duyurular.FieldByName("duyuru").Value().toByteArray(), encoded(Qt::blue, "PNG"));
    // Once loading has finished the busy animation is stopped and no dialog was shown.
    QVERIFY(!d->gifduyuru->running());
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstContent::noRecordsEmptiesTheGrid()
{
    // Three rows with empty pictures first, so the later zero can only come from the empty reply.
    m_answers["AcilisEkranlarVer2"] = {screensObject({{{}, "Bir", "A"}, {{}, "İki", "B"}, {{}, "Üç", "C"}})};
    AnnouncementsTab *d = m_content->duyurular;
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->cxGridduyuru->rowCount(), 3);
    m_answers["AcilisEkranlarVer2"] = {screensObject({})};
    // Leaving the tab and coming back fetches again; each show of the announcements tab reloads.
    m_shell->show(tab("sstoklistesi"));
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->duyurular.RecordCount(), 0);
    QCOMPARE(d->cxGridduyuru->rowCount(), 0);
    QVERIFY(d->pictures().isEmpty());
    // A null list counts as no records too.
    m_answers["AcilisEkranlarVer2"] = {screensObject({{{}, "Bir", "A"}})};
    m_shell->show(tab("sstoklistesi"));
    m_shell->show(d->sTabSheetduyuru);
    m_answers["AcilisEkranlarVer2"] = {QJsonValue::Null};
    m_shell->show(tab("sstoklistesi"));
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->cxGridduyuru->rowCount(), 0);
}

void TstContent::emptyPictureStillLeadsToItsSearch()
{
    m_answers["AcilisEkranlarVer2"] = {screensObject({{QString(), "Yağ filtreleri", "YAG FILTRESI"}})};
    AnnouncementsTab *d = m_content->duyurular;
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->cxGridduyuru->rowCount(), 1);
    // An empty resim gives a null field and a null picture, yet the row is still there and can be
    // chosen.
    QVERIFY(d->duyurular.FieldByName("duyuru").IsNull());
    QVERIFY(d->pictures().at(0).isNull());
    QSignalSpy searches(m_content, &Content::searchRequested);
    // A real double click on the row: the view wants the press before it.
    QTableView *view = d->cxGridduyuru->view();
    // Centre of the first cell of the first row, in viewport coordinates as the mouse events need.
    const QPoint centre = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(searches.count(), 1);
    QCOMPARE(searches.at(0).at(0).toString(), QStringLiteral("YAG FILTRESI"));
}

void TstContent::choosing_data()
{
    QTest::addColumn<QString>("arama");
    QTest::addColumn<QString>("currentTab"); // after the double click
    QTest::addColumn<QStringList>("searched");
    const QString here = QStringLiteral("sTabSheetduyuru");
    // Only the exact markers "#KAMPANYA#" and "#YENİ#" (dotted İ) switch tabs without a search;
    // any other non-blank text, even a near marker with a leading blank, other letter case or a
    // plain I, is emitted unchanged as a search and the tab stays; blank or empty text does
    // nothing.
    QTest::newRow("campaign marker") << "#KAMPANYA#" << "skampanyali" << QStringList();
    QTest::newRow("new-items marker") << "#YENİ#" << "syeniler" << QStringList();
    QTest::newRow("marker with a leading blank is searched, blank included")
        << " #KAMPANYA#" << here << QStringList{" #KAMPANYA#"};
    QTest::newRow("marker in other letters is searched") << "#kampanya#" << here << QStringList{"#kampanya#"};
    QTest::newRow("dotless new-items marker is searched") << "#YENI#" << here << QStringList{"#YENI#"};
    QTest::newRow("search text") << "BOSCH BUJI" << here << QStringList{"BOSCH BUJI"};
    QTest::newRow("blanks do nothing") << "   " << here << QStringList();
    QTest::newRow("empty does nothing") << "" << here << QStringList();
}

void TstContent::choosing()
{
    QFETCH(QString, arama);
    QFETCH(QString, currentTab);
    QFETCH(QStringList, searched);
    m_answers["AcilisEkranlarVer2"] = {screensObject({{QString(), "Duyuru", arama}})};
    AnnouncementsTab *d = m_content->duyurular;
    m_shell->show(d->sTabSheetduyuru);
    // The double-click handler acts on the focused record, so record 0 must be focused first.
    QVERIFY(d->cxGridduyuru->focusRecord(0));
    QSignalSpy searches(m_content, &Content::searchRequested);
    // The handler is called directly instead of through mouse events.
    d->cxGridduyuruBandedDuyuruDblClick();
    QVERIFY(tab(qPrintable(currentTab))->isCurrent());
    QStringList got;
    for (const QList<QVariant> &s : searches)
        got << s.at(0).toString();
    QCOMPARE(got, searched);
}

void TstContent::campaignMarkerForACustomerWithoutCampaigns()
{
    // The campaign tab is not offered to such a customer; the marker does not bring it back.
    tab("skampanyali")->setTabVisible(false);
    // Called directly with no announcement loaded, so only the tab's visibility can stop the
    // switch.
    m_content->choose(QStringLiteral("#KAMPANYA#"));
    QVERIFY(!tab("skampanyali")->isCurrent());
}

void TstContent::failedAnnouncementsKeepTheRows_data()
{
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QJsonArray>("reply");
    QTest::addColumn<QString>("errorReport");
    // No error report is expected here: a connection failure is shown as a dialog instead.
    QTest::newRow("no connection") << true << QJsonArray() << QString();
    // The "ZZ" pair cannot be parsed as hex; the exact error text is what the seams must collect.
    QTest::newRow("picture text not hexadecimal") << false
        << QJsonArray{screensObject({{"FFD8ZZ", "Bozuk", "X"}})} << "'ZZ' geçerli bir onaltılık sayı değil";
}

void TstContent::failedAnnouncementsKeepTheRows()
{
    QFETCH(bool, serverDown);
    QFETCH(QJsonArray, reply);
    QFETCH(QString, errorReport);
    // Two good rows first, so the check after the failure can show they were kept.
    m_answers["AcilisEkranlarVer2"] = {screensObject({{{}, "Bir", "A"}, {{}, "İki", "B"}})};
    AnnouncementsTab *d = m_content->duyurular;
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->cxGridduyuru->rowCount(), 2);
    if (serverDown)
        m_shell->bagc.Params["Port"] = QString::number(closedPort());
    else
        m_answers["AcilisEkranlarVer2"] = reply;
    m_shell->show(tab("sstoklistesi"));
    m_shell->show(d->sTabSheetduyuru);
    QCOMPARE(d->cxGridduyuru->rowCount(), 2);
    // The grid is still attached to its data and the busy animation stopped, even though the fetch
    // failed.
    QVERIFY(d->cxGridduyuru->isAttached());
    QVERIFY(!d->gifduyuru->running());
    // The two failures are reported differently: no connection as one mtError dialog with no error
    // entry, bad picture text as exactly one error entry with no dialog.
    if (serverDown) {
        QVERIFY(!m_seams->dialogs.isEmpty());
        QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(m_seams->dialogs.last().kind, int(mtError));
        QVERIFY(m_seams->errors.isEmpty());
    } else {
        QCOMPARE(m_seams->errors, QStringList{errorReport});
        QVERIFY(m_seams->dialogs.isEmpty());
    }
}

// ---- ticker ------------------------------------------------------------------

void TstContent::ticker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    // Markup is passed through verbatim as one HTML item; empty and blank-only text give no item
    // at all, while surrounding blanks of real text are kept.
    QTest::newRow("markup") << "<b>Kampanya</b> &amp; <font color=\"red\">fırsat</font>"
                            << QStringList{"<b>Kampanya</b> &amp; <font color=\"red\">fırsat</font>"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("only blanks") << "    " << QStringList();
    QTest::newRow("leading and trailing blanks kept") << "  Duyuru  " << QStringList{"  Duyuru  "};
}

void TstContent::ticker()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    TRealTimeMarquee *kayanyazi = m_content->kayanyazi;
    // An earlier item is set first, so the result proves it is replaced, and for empty text
    // removed.
    m_content->showTicker(QStringLiteral("önceki yazı"));
    m_answers["KayanYaziGetir"] = {text};
    m_content->KayanYaziGoster();
    QStringList got;
    for (int i = 0; i < kayanyazi->itemCount(); ++i) {
        got << kayanyazi->item(i).text;
        QCOMPARE(kayanyazi->item(i).style, TRealTimeMarquee::ItemStyle::Html);
    }
    QCOMPARE(got, items);
    QVERIFY(kayanyazi->Active()); // started again, with or without an item
    // Height 40, 24-pixel font and spacing 5 are set on every load.
    QCOMPARE(kayanyazi->height(), 40);
    QCOMPARE(kayanyazi->font().pixelSize(), 24);
    QCOMPARE(kayanyazi->itemSpacing(), 5);
}

void TstContent::leadingBlanksAreShown()
{
    TRealTimeMarquee *kayanyazi = m_content->kayanyazi;
    m_content->showTicker(QStringLiteral("<b>Duyuru</b>"));
    // Width of the strip without leading blanks, the baseline for the two cases below.
    const int plain = kayanyazi->stripWidth();
    QVERIFY(plain > 0);
    // Leading blanks make the strip wider, so they are shown instead of being collapsed as HTML
    // whitespace.
    m_content->showTicker(QStringLiteral("   <b>Duyuru</b>"));
    QVERIFY(kayanyazi->stripWidth() > plain);
    // The markup is rendered, not shown as text.
    m_content->showTicker(QStringLiteral("&lt;b&gt;Duyuru&lt;/b&gt;"));
    // The escaped entities render as the literal tags, which is wider than the bold word alone.
    QVERIFY(kayanyazi->stripWidth() > plain);
}

void TstContent::noConnectionKeepsTickerAndCaptions()
{
    m_content->showTicker(QStringLiteral("Eski yazı"));
    tab("ssepet")->setCaption(QStringLiteral("4=Sepet"));
    // Both following calls fail to connect.
    m_shell->bagc.Params["Port"] = QString::number(closedPort());
    m_content->KayanYaziGoster();
    m_content->BalonYaz();
    // The failed calls leave the old ticker item and the tab caption as they were.
    QCOMPARE(m_content->kayanyazi->itemCount(), 1);
    QCOMPARE(m_content->kayanyazi->item(0).text, QStringLiteral("Eski yazı"));
    QCOMPARE(tab("ssepet")->caption(), QStringLiteral("4=Sepet"));
    const QString failed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
    // One connection dialog per failed call, so two in all, and nothing in the error list.
    QCOMPARE(m_seams->dialogTexts(), (QStringList{failed, failed}));
    QVERIFY(m_seams->errors.isEmpty());
}

// ---- badges ------------------------------------------------------------------

void TstContent::badgeCaptions_data()
{
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QStringList>("captions");
    // Each caption is the count, "=", then the tab's text; 3.0 shows as "3" with no fraction.
    QTest::newRow("counts") << QVariantList{12, 1472, 1985, 5, 3.0}
        << QStringList{"12=Sepet", "1472=Yeni Stoklar", "1985=Kampanyalı", "5=Duyurular", "3=Bakiyeler"};
    // The balance uses the Turkish decimal comma: 1500.75 becomes "1500,75".
    QTest::newRow("balance with a fraction") << QVariantList{0, 0, 0, 0, 1500.75}
        << QStringList{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "1500,75=Bakiyeler"};
    QTest::newRow("twelve and a half") << QVariantList{1, 2, 3, 4, 12.5}
        << QStringList{"1=Sepet", "2=Yeni Stoklar", "3=Kampanyalı", "4=Duyurular", "12,5=Bakiyeler"};
    // Large values get no grouping: 1234567.5 gives "1234567,5", not a form with thousands
    // separators.
    QTest::newRow("no thousands separator") << QVariantList{2000, 0, 0, 0, 1234567.5}
        << QStringList{"2000=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "1234567,5=Bakiyeler"};
    // The balance is not rounded to a few decimals: 0.1 + 0.2 shows every digit needed,
    // "0,30000000000000004".
    QTest::newRow("shortest form") << QVariantList{0, 0, 0, 0, 0.1 + 0.2}
        << QStringList{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "0,30000000000000004=Bakiyeler"};
    // Null cells count as 0 in both the integer and the float columns.
    QTest::newRow("nulls are zero") << QVariantList{QVariant(), 0, 0, 0, QVariant()}
        << QStringList{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "0=Bakiyeler"};
}

void TstContent::badgeCaptions()
{
    QFETCH(QVariantList, row);
    QFETCH(QStringList, captions);
    // A one-row table with the badge columns; invalid QVariants are skipped so those cells stay
    // null, then the pure function is called on that row.
    TableData t(kBadgeFields);
    const int r = t.appendRow();
    for (int c = 0; c < row.size(); ++c)
        if (row[c].isValid())
            t.setValue(r, c, row[c]);
    const QList<Badge> badges = ::badgeCaptions(t, r);
    QStringList got, tabs;
    for (const Badge &b : badges) {
        got << b.caption;
        tabs << b.tab;
    }
    QCOMPARE(got, captions);
    // The tab order is fixed and does not depend on the values.
    QCOMPARE(tabs, (QStringList{"ssepet", "syeniler", "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"}));
}

void TstContent::twoBadgeRowsKeepTheSecond()
{
    // With two rows, the captions come from the second one: 6, 7, 8, 9 and "1500,75".
    m_answers["BalonGetir"] = {FakeWireServer::table(kBadgeFields, {{1, 2, 3, 4, 5.5}, {6, 7, 8, 9, 1500.75}})};
    m_content->BalonYaz();
    QCOMPARE(tab("ssepet")->caption(), QStringLiteral("6=Sepet"));
    QCOMPARE(tab("syeniler")->caption(), QStringLiteral("7=Yeni Stoklar"));
    QCOMPARE(tab("skampanyali")->caption(), QStringLiteral("8=Kampanyalı"));
    QCOMPARE(tab("sTabSheetduyuru")->caption(), QStringLiteral("9=Duyurular"));
    QCOMPARE(tab("sTabbakiyeler")->caption(), QStringLiteral("1500,75=Bakiyeler"));
    // The session went along.
    const QList<FakeWireServer::Call> calls = m_server->callsOf("BalonGetir");
    // Exactly one BalonGetir call, whose first parameter is a JSON object.
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls.first().params.at(0).isObject());
}

void TstContent::badgesWithoutRowsChangeNothing()
{
    // The default badge reply has no rows, so the preset caption and the added tab's "Bakiyeler"
    // must both survive, without an error.
    tab("ssepet")->setCaption(QStringLiteral("4=Sepet"));
    m_content->BalonYaz();
    QCOMPARE(tab("ssepet")->caption(), QStringLiteral("4=Sepet"));
    QCOMPARE(tab("sTabbakiyeler")->caption(), QStringLiteral("Bakiyeler"));
    QVERIFY(m_seams->errors.isEmpty());
}

void TstContent::badgesWithTooFewColumnsAreReported()
{
    // Four columns, BAKIYE missing: no caption is written, not even those the present columns
    // could give, and exactly one error is reported.
    m_answers["BalonGetir"] = {FakeWireServer::table(kBadgeFields.mid(0, 4), {{1, 2, 3, 4}})};
    m_content->BalonYaz();
    QCOMPARE(tab("ssepet")->caption(), QStringLiteral("ssepet"));
    QCOMPARE(m_seams->errors.size(), 1);
}

// ---- banners -----------------------------------------------------------------

void TstContent::readBanner_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("kind");
    // 3000 bytes; the rows compare it, or its first 1024 or 2999 bytes, with the announced size.
    const QByteArray big(3000, 'x');
    // An announced size of 0 means no picture, whatever the stream holds.
    QTest::newRow("size 0") << qint64(0) << big << int(BannerReply::None);
    QTest::newRow("several blocks") << qint64(3000) << big << int(BannerReply::Picture);
    QTest::newRow("exactly one block") << qint64(1024) << big.left(1024) << int(BannerReply::Picture);
    // The stream must be exactly the announced length: one byte short or any bytes over and it is
    // ignored.
    QTest::newRow("shorter than announced") << qint64(3000) << big.left(2999) << int(BannerReply::Ignored);
    QTest::newRow("longer than announced") << qint64(1024) << big << int(BannerReply::Ignored);
}

void TstContent::readBanner()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, stream);
    QFETCH(int, kind);
    QBuffer device(&stream);
    device.open(QIODevice::ReadOnly);
    device.seek(17); // read from the start whatever the position
    // The device is left at offset 17, yet a Picture must hold the whole stream, so the read
    // starts from offset 0.
    const BannerReply reply = ::readBanner(&device, size);
    QCOMPARE(int(reply.kind), kind);
    // Only a Picture carries bytes; None and Ignored come back empty.
    QCOMPARE(reply.bytes, kind == BannerReply::Picture ? stream : QByteArray());
}

void TstContent::bottomBanner_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("panel");     // Panel5's height
    QTest::addColumn<int>("marquee");   // RealTimeMarquee1's height, 0 when hidden
    const QByteArray bmp = bitmapOfHeight(60);
    // 100 is the 40 the panel has without a bitmap plus the bitmap's 60.
    QTest::newRow("60-pixel bitmap") << qint64(bmp.size()) << bmp << 100 << 60;
    // Every rejected stream below, cut, not a bitmap, PNG, short by one byte or absent, leaves the
    // panel at 40 and the marquee hidden.
    QTest::newRow("10 bytes are ignored") << qint64(10) << bmp.left(10) << 40 << 0;
    QTest::newRow("not a bitmap") << qint64(2000) << QByteArray(2000, 'x') << 40 << 0;
    QTest::newRow("a PNG is not a bitmap") << qint64(encoded(Qt::red, "PNG").size()) << encoded(Qt::red, "PNG") << 40 << 0;
    QTest::newRow("shorter than announced") << qint64(bmp.size() + 1) << bmp << 40 << 0;
    QTest::newRow("none") << qint64(0) << QByteArray() << 40 << 0;
}

void TstContent::bottomBanner()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, stream);
    QFETCH(int, panel);
    QFETCH(int, marquee);
    Banners &b = m_content->banners();
    m_answers["BannerResimVer3"] = streamReply(size, stream);
    m_content->BannerREsimAlAlt();
    QApplication::processEvents(); // layout
    QWidget *Panel5 = m_shell->place("Panel5");
    QCOMPARE(Panel5->height(), panel);
    QCOMPARE(b.RealTimeMarquee1->isVisible(), marquee > 0);
    // The marquee runs only while it is shown.
    QCOMPARE(b.RealTimeMarquee1->Active(), marquee > 0);
    if (marquee > 0) {
        QCOMPARE(b.RealTimeMarquee1->height(), marquee);
        QCOMPARE(b.RealTimeMarquee1->itemCount(), 1);
        QCOMPARE(b.RealTimeMarquee1->item(0).style, TRealTimeMarquee::ItemStyle::OwnerDraw);
        // The bitmap scrolls as the marquee's item.
        QCOMPARE(b.RealTimeMarquee1->renderStrip().pixelColor(5, 30), QColor(Qt::darkCyan));
        // Showing the bitmap leaves the ticker's own height at 40.
        QCOMPARE(m_content->kayanyazi->height(), 40);
    }
    // None of the rejected streams produces a dialog or an error.
    QVERIFY(m_seams->dialogs.isEmpty() && m_seams->errors.isEmpty());
}

void TstContent::gifSizeZeroCollapsesTheTopBanner()
{
    TGifAnimator *top = m_content->banners().RxGIFAnimator2;
    // The top banner starts collapsed until a GIF arrives.
    QCOMPARE(top->height(), 0);
    m_answers["BannerResimVer2"] = streamReply(twoFrameGif().size(), twoFrameGif());
    m_content->BannerREsimAlUst();
    QVERIFY(top->hasGif());
    QVERIFY(top->isAnimating());
    QCOMPARE(top->height(), 1); // the picture's height
    // Not a GIF: the place stays as it was.
    m_answers["BannerResimVer2"] = streamReply(encoded(Qt::red, "PNG").size(), encoded(Qt::red, "PNG"));
    m_content->BannerREsimAlUst();
    // A non-GIF reply leaves the earlier GIF loaded and animating.
    QVERIFY(top->isAnimating());
    // Size 0 removes the GIF and collapses the place back to 0.
    m_answers["BannerResimVer2"] = streamReply(0, {});
    m_content->BannerREsimAlUst();
    QVERIFY(!top->hasGif());
    QCOMPARE(top->height(), 0);
}

void TstContent::headerBanner()
{
    TGifResim *header = m_content->banners().GifResim1;
    // The header starts with a built-in animated picture.
    const QImage builtIn = header->pixmap().toImage();
    QVERIFY(!builtIn.isNull());
    QVERIFY(header->Animate());
    m_answers["BannerResimVer"] = streamReply(0, {});
    m_content->BannerREsimAl();
    QCOMPARE(header->pixmap().toImage(), builtIn); // none: the built-in picture stays
    const QByteArray png = encoded(Qt::green, "PNG", QSize(40, 20));
    m_answers["BannerResimVer"] = streamReply(png.size(), png);
    m_content->BannerREsimAl();
    // A still picture replaces the built-in one at its own size.
    QCOMPARE(header->pixmap().size(), QSize(40, 20));
    m_answers["BannerResimVer"] = streamReply(twoFrameGif().size(), twoFrameGif());
    m_content->BannerREsimAl();
    // A GIF is kept as a GIF rather than as a still picture.
    QVERIFY(header->holdsGif());
}

// ---- the start-up load ---------------------------------------------------------

void TstContent::startupLoadsInOrder()
{
    m_answers["KayanYaziGetir"] = {QStringLiteral("Hoş geldiniz")};
    m_answers["BalonGetir"] = {FakeWireServer::table(kBadgeFields, {{3, 0, 0, 7, 0.0}})};
    runStartup();
    // The start-up load makes exactly these calls in this order.
    QCOMPARE(m_server->methods(), (QStringList{"KayanYaziGetir", "BannerResimVer", "BannerResimVer2", "BannerResimVer3",
                                               "AcilisReklamAdet", "BalonGetir"}));
    QCOMPARE(m_content->kayanyazi->itemCount(), 1);
    QCOMPARE(tab("sTabSheetduyuru")->caption(), QStringLiteral("7=Duyurular")); // the badges write last
}

void TstContent::noOpeningScreensNoWindow()
{
    int opened = 0;
    // Counts every dialog shown and rejects it, so an opening window would show up in opened.
    m_seams->onDialog = [&](QDialog *) {
        ++opened;
        return int(QDialog::Rejected);
    };
    runStartup();
    QCOMPARE(m_content->_acilisadet, 0);
    QCOMPARE(opened, 0);
    // The default badge table has no rows, and the announcements caption follows the opening
    // count.
    QCOMPARE(tab("sTabSheetduyuru")->caption(), QStringLiteral("0=Duyurular"));
    // With screens announced but already seen, none either.
    m_answers["AcilisReklamAdet"] = {3};
    // Screens marked as already seen: the count is still taken and shown, but no window opens.
    m_content->_acilisgoruldu = true;
    runStartup();
    QCOMPARE(m_content->_acilisadet, 3);
    QCOMPARE(tab("sTabSheetduyuru")->caption(), QStringLiteral("3=Duyurular"));
    QCOMPARE(opened, 0);
    // A count below 1 is no screens at all.
    m_answers["AcilisReklamAdet"] = {-2};
    m_content->_acilisgoruldu = false;
    runStartup();
    QCOMPARE(opened, 0);
}

QTEST_MAIN(TstContent)
#include "tst_content.moc"
