// The customer choice against a scripted server: what it sends, what it
// shows, what it writes into the session, and how both openers end.
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "reptools.h"
#include "seccari.h"
#include "seccarilogic.h"
#include "testshell.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// One customer row as the scripted server returns it. customers() adds the other columns with the
// same values for every row, so tests tell rows apart only by number, code, name, seller and
// balance.
struct Cari {
    int carino;
    const char *kod, *adi, *satici;
    double bakiye;
};

// Builds a seventeen-column customer table in the wire format. Every row gets the same address,
// tax office, discount 12.5, due days 30 and the final 3, so the card texts in
// cardFollowsTheFocusedRow are the same for any focused row except for the balance. An empty list
// gives the columns with no rows, which is how a listing without customers is scripted.
QJsonObject customers(const QList<Cari> &rows)
{
    using T = FieldType;
    // Each value list must follow the column list below position for position, or the grid reads a
    // value under the wrong field.
    QList<QVariantList> values;
    for (const Cari &c : rows)
        values << QVariantList{c.carino, c.kod, QString::fromUtf8(c.adi), QString::fromUtf8(c.satici), c.bakiye,
                               QStringLiteral("(B)"), QStringLiteral("Kepez"), QStringLiteral("Antalya"),
                               QStringLiteral("Sanayi Mah. 652. Sok. No: 8"), QString(), QStringLiteral("0242 345 18 90"),
                               QString(), QStringLiteral("Vergi"), QStringLiteral("0120456789"), 12.5, 30, 3};
    // The declared types decide how the grid reads each value. For example, CARINO as Integer is
    // what lets focusedValue("CARINO").toInt() return 1002.
    return FakeWireServer::table({{"CARINO", T::Integer}, {"CARIKOD", T::String}, {"CARIADI", T::String},
                                  {"SATICISI", T::String}, {"TLBAKIYE", T::Float}, {"DURUM", T::String},
                                  {"ILCE", T::String}, {"IL", T::String}, {"ADRES1", T::String}, {"ADRES2", T::String},
                                  {"TEL1", T::String}, {"TEL2", T::String}, {"VERGIDAIRESI", T::String},
                                  {"VERGINO", T::String}, {"INDIRIM", T::Float}, {"VADE", T::Integer},
                                  {"ALINDI", T::Integer}},
                                 values);
}

// Three rows: a positive balance (1234.5, shown as "1.234,50 (B)"), a negative one (-20), and a
// row with CARINO 0 and an empty code. Tests focus index 2 to check that a customer number of 0
// chooses nothing, asks nothing and requests nothing.
const QList<Cari> kThree = {
    {1002, "120.07.014", "Akdeniz Otomotiv San. ve Tic. A.Ş.", "Murat Kaya", 1234.5},
    {15, "120.01.015", "Işık Oto Elektrik", "Murat Kaya", -20},
    {0, "", "Toplam", "", 0},
};

} // namespace

// Each slot runs against a new scripted server whose answers come from answer(). The fields below
// steer those answers per test, and init() resets them.
class TstSeccari : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void basketCaption_data();
    void basketCaption();
    void statusCounters();
    void nullCountersShowZeros();
    void searchText_data();
    void searchText();
    void enterSearchesAndSelects();
    void statusButtonsSendTheirNumber_data();
    void statusButtonsSendTheirNumber();
    void cardFollowsTheFocusedRow();
    void chooseWritesThreeFields();
    void chooseRowWithoutNumberKeepsTheWindow();
    void cancelEndsTheProgram_data();
    void cancelEndsTheProgram();
    void boardFailureShowsNoWindow();
    void connectionFailureIsOneErrorReport();
    void reportFile_data();
    void reportFile();
    void reportMenus_data();
    void reportMenus();
    void reportMenusWithoutRowOrDates();
    void balancesOfTheRow();

private:
    // A window on the scripted server, logged in as a representative.
    std::unique_ptr<Tseccari> window();
    // Serves every call the window makes to the scripted server; see its definition for which
    // methods it knows.
    QJsonArray answer(const QString &method, const QJsonArray &params);

    // The temporary home that HOME and XDG_CONFIG_HOME point into, so settings and the Documents
    // folder for reports stay inside it and are removed with it.
    QTemporaryDir m_home;
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    int m_basketCount = 0;
    // The report bytes and the size announced for them are kept apart so a test can announce a
    // size that does not match the stream.
    QByteArray m_report;
    qint64 m_reportSize = 0;
    // When set, TusSonuclariVer answers a null value instead of a counter object.
    bool m_nullCounters = false;
    QString m_failing; // a method answering an error
};

// Runs once before any test. The Turkish locale gives comma decimals and dot grouping ("12,5",
// "1.234,50") and the Turkish case rules the search edit depends on.
void TstSeccari::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
}

// Makes new seams, server and shell for each test, so recorded calls, errors, exits and opened
// files start empty. The session is a representative (Sirano 4, ADI "TEMSILCI", type 1) whose own
// customer is 1001. Tests compare against 1001 to show that the session was left unchanged.
void TstSeccari::init()
{
    m_seams = std::make_unique<FakeSeams>();
    m_server = std::make_unique<FakeWireServer>();
    // The handler reads the fields at call time, so a test may change m_basketCount, m_report and
    // the like after init() and before the window calls the server.
    m_server->setHandler([this](const QString &m, const QJsonArray &p) { return answer(m, p); });
    m_shell = std::make_unique<TestShell>();
    // Sends the shell's connection to the scripted server; every window made by window() uses the
    // same connection.
    m_server->pointAt(m_shell->bagc);
    m_shell->sbilgi.update([](TSonucBilgisi &s) {
        s.setSirano(4);
        s.setADI(QStringLiteral("TEMSILCI"));
        s.setMusteriTipi(1);
        s.setCARINO(1001);
        s.setcarikod(QStringLiteral("120.01.001"));
        s.setCariAdi(QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
        s.setSaticiAdi(QStringLiteral("Murat Kaya"));
    });
    m_basketCount = 0;
    m_report = QByteArray("%PDF-1.4 rapor");
    m_reportSize = m_report.size();
    m_nullCounters = false;
    m_failing.clear();
}

// Destroys the objects in the reverse of their creation order: the shell, whose connection points
// at the server, goes first, and the seams last.
void TstSeccari::cleanup()
{
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

// The parameters are ignored; answers depend only on the method name and the fields. m_failing is
// checked first, so any method, including the scripted ones, can be made to fail. The thrown text
// is what the error reports are expected to contain. Unknown methods get an empty array.
QJsonArray TstSeccari::answer(const QString &method, const QJsonArray &)
{
    if (method == m_failing)
        throw std::runtime_error("Bu kayda erişim yetkiniz yok");
    if (method == QLatin1String("SepetSayisi"))
        return {m_basketCount};
    // The six counters are all different (2 to 7), so statusCounters can tie each button to
    // exactly one state.
    if (method == QLatin1String("TusSonuclariVer")) {
        if (m_nullCounters)
            return {QJsonValue()};
        TTusSonuclari t;
        t.setAlindi(2);
        t.setOnaylandi(3);
        t.setParcaliHazirlandi(5);
        t.setSevkEdildi(7);
        t.setHazirlandi(6);
        t.setGoruldu(4);
        ObjectWriter w;
        // ObjectWriter turns the counter object into its JSON form, the single value of the
        // answer.
        return {w.write(&t)};
    }
    // The search and the listing by state get the same three rows, so tests after either can focus
    // rows 0 to 2.
    if (method == QLatin1String("CariAra") || method == QLatin1String("CariSepetVer"))
        return {customers(kThree)};
    // Answers the announced size, as a double, followed by the encoded stream; reportFile varies
    // the two apart.
    if (method == QLatin1String("RaporGetir"))
        return {double(m_reportSize), wire::encodeStream(m_report)};
    return {};
}

// Each call makes a new window on the shell's connection and session record, so two windows in one
// test would share both.
std::unique_ptr<Tseccari> TstSeccari::window()
{
    return std::make_unique<Tseccari>(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
}

// Zero and negative counts leave the basket button without a caption; a positive count is shown as
// its number.
void TstSeccari::basketCaption_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0: no caption") << 0 << "";
    QTest::newRow("below 0: no caption") << -1 << "";
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("3") << 3 << "3";
}

void TstSeccari::basketCaption()
{
    QFETCH(int, count);
    QFETCH(QString, caption);
    m_basketCount = count;
    auto w = window();
    // SepetSayisiYaz reports success here because the scripted server answers.
    QVERIFY(w->SepetSayisiYaz());
    QCOMPARE(w->sepettus->text(), caption);
    // A fresh copy of the session record went out.
    const auto calls = m_server->callsOf(QStringLiteral("SepetSayisi"));
    QCOMPARE(calls.size(), 1);
    // The first parameter is the session record as JSON. Its FCARINO field carries the logged-in
    // customer 1001 set in init().
    QCOMPARE(calls[0].params[0].toObject()["fields"].toObject()["FCARINO"].toInt(), 1001);
}

// Checks that each status button shows the counter of its own state and that the counters leave
// the caption of sBitBtn2 untouched.
void TstSeccari::statusCounters()
{
    auto w = window();
    QVERIFY(w->TusSonuclari());
    // Each button shows the counter of the state it lists.
    const QList<QPair<QToolButton *, QString>> expected = {
        {w->alinditus, "2"}, {w->onaylanditus, "3"}, {w->goruldutus, "4"},
        {w->parcalihazirlandi, "5"}, {w->hazirlanditus, "6"}, {w->sevktus, "7"},
    };
    for (const auto &[button, caption] : expected)
        QCOMPARE(button->text(), caption);
    QCOMPARE(w->sBitBtn2->text(), QString());
}

// With a null answer every status button still gets a caption: "0", not an empty text.
void TstSeccari::nullCountersShowZeros()
{
    m_nullCounters = true;
    auto w = window();
    QVERIFY(w->TusSonuclari());
    for (QToolButton *b : {w->alinditus, w->onaylanditus, w->goruldutus, w->parcalihazirlandi, w->hazirlanditus, w->sevktus})
        QCOMPARE(b->text(), QStringLiteral("0"));
}

// Both dotless ı in "ışık" become i while ş stays; upper-case "IŞIK" is sent unchanged; blank-only
// text becomes an empty search, which lists all customers; only the ends are trimmed, so inner
// double blanks stay.
void TstSeccari::searchText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("dotless i") << "ışık" << "işik";
    QTest::newRow("upper-case dotless stays") << "IŞIK" << "IŞIK";
    QTest::newRow("blanks: all customers") << "    " << "";
    QTest::newRow("trimmed at both ends only") << "  akdeniz  oto " << "akdeniz  oto";
    QTest::newRow("empty") << "" << "";
}

// Checks the pure function and the same text as the second parameter of the single CariAra call.
void TstSeccari::searchText()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QCOMPARE(customerSearchText(typed), sent);
    auto w = window();
    w->NEdit1->setText(typed);
    w->CariListele();
    const auto calls = m_server->callsOf(QStringLiteral("CariAra"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].params[1].toString(), sent);
}

// Typing "işık" appears as "İŞIK", which follows the Turkish upper-case rules (i to İ, ı to I).
// Enter then searches once and loads the three rows. The text stays selected and focused so the
// next typing replaces it, and the window stays open.
void TstSeccari::enterSearchesAndSelects()
{
    auto w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Key by key, as typed (QTest::keyClicks takes ASCII only).
    for (const QChar c : QStringLiteral("işık")) {
        // Each character goes in as a key event carrying its text, so the edit's own key handling
        // does the upper-casing.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->NEdit1, &press);
    }
    QCOMPARE(w->NEdit1->text(), QStringLiteral("İŞIK")); // upper case as typed
    QTest::keyClick(w->NEdit1, Qt::Key_Return);
    QCOMPARE(m_server->callsOf(QStringLiteral("CariAra")).size(), 1);
    QCOMPARE(w->CARILER.RecordCount(), 3);
    QCOMPARE(w->NEdit1->selectedText(), QStringLiteral("İŞIK"));
    QVERIFY(w->NEdit1->hasFocus());
    QVERIFY(w->isVisible()); // Enter does not close the window
    // "Tüm Carileri Listeler" empties the box and lists all.
    w->sBitBtn2->click();
    const auto calls = m_server->callsOf(QStringLiteral("CariAra"));
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[1].params[1].toString(), QString());
    QCOMPARE(w->NEdit1->text(), QString());
}

// The basket button sends 1 and moves focus to the search edit; the six status buttons send 2 to
// 7, in the same order as the counters, and leave the focus where it was.
void TstSeccari::statusButtonsSendTheirNumber_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("focusesSearch");
    QTest::newRow("sepettus") << "sepettus" << 1 << true;
    QTest::newRow("alinditus") << "alinditus" << 2 << false;
    QTest::newRow("onaylanditus") << "onaylanditus" << 3 << false;
    QTest::newRow("goruldutus") << "goruldutus" << 4 << false;
    QTest::newRow("parcalihazirlandi") << "parcalihazirlandi" << 5 << false;
    QTest::newRow("hazirlanditus") << "hazirlanditus" << 6 << false;
    QTest::newRow("sevktus") << "sevktus" << 7 << false;
}

void TstSeccari::statusButtonsSendTheirNumber()
{
    QFETCH(QString, button);
    QFETCH(int, n);
    QFETCH(bool, focusesSearch);
    auto w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Focus is put on the grid first, so a later focus on NEdit1 can only come from the button.
    w->cxGrid1->setFocus();
    // The lookup is by object name, so each button's object name must equal the name in the data
    // row.
    w->findChild<QToolButton *>(button)->click();
    const auto calls = m_server->callsOf(QStringLiteral("CariSepetVer"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].params[1].toInt(), n);
    QCOMPARE(w->CARILER.RecordCount(), 3);
    QCOMPARE(w->NEdit1->hasFocus(), focusesSearch);
}

// The card is hidden until a row is focused, follows the focused row, and hides again when a
// listing returns no rows.
void TstSeccari::cardFollowsTheFocusedRow()
{
    auto w = window();
    QVERIFY(!w->cariBilgileri->isVisibleTo(w.get()));
    w->CariListele();
    QVERIFY(w->cariBilgileri->isVisibleTo(w.get())); // the first row is focused
    QCOMPARE(w->cxGrid1->focusedValue("CARINO").toInt(), 1002);
    // The footer under CARIKOD counts the rows, including the CARINO 0 row, so 3.
    QCOMPARE(w->cxGrid1->footerText("CARIKOD"), QStringLiteral("3"));
    // customerCard gives the captions in the card's order, and kartDegerleri holds one label per
    // line at the same index. Looking up by caption keeps the test free of that order, and "?"
    // makes a missing caption fail the comparison.
    const QList<CardLine> card = customerCard(w->CARILER);
    const auto value = [&](const QString &caption) {
        for (int i = 0; i < card.size(); ++i)
            if (card[i].caption == caption)
                return w->kartDegerleri[i]->text();
        return QStringLiteral("?");
    };
    QCOMPARE(value("Cari Adı:"), QStringLiteral("Akdeniz Otomotiv San. ve Tic. A.Ş."));
    // ADRES1, then the empty ADRES2, then ILCE/IL: "Sanayi Mah. 652. Sok. No: 8", "",
    // "Kepez/Antalya", joined by line breaks.
    QCOMPARE(value("Adres:"), QStringLiteral("Sanayi Mah. 652. Sok. No: 8\n\nKepez/Antalya"));
    QCOMPARE(value("Vergi D.:"), QStringLiteral("Vergi/0120456789"));
    // TEL1, a line break, then the empty TEL2.
    QCOMPARE(value("Telefon:"), QStringLiteral("0242 345 18 90\n"));
    // INDIRIM 12.5 printed in the Turkish locale.
    QCOMPARE(value("İndirim %:"), QStringLiteral("12,5"));
    QCOMPARE(value("Vade (Gün):"), QStringLiteral("30"));
    // TLBAKIYE 1234.5 with two decimals and dot grouping, followed by DURUM "(B)".
    QCOMPARE(value("Bakiye:"), QStringLiteral("1.234,50 (B)"));
    QCOMPARE(value("Yetkili:"), QString()); // not sent: an empty line
    // Focusing the second row refreshes the card: -20 becomes "-20,00 (B)".
    QVERIFY(w->cxGrid1->focusRecord(1));
    QCOMPARE(value("Bakiye:"), QStringLiteral("-20,00 (B)"));

    // A listing without rows hides the card.
    m_server->setHandler([](const QString &, const QJsonArray &) { return QJsonArray{customers({})}; });
    w->DurumaGoreListele(3);
    QVERIFY(!w->cariBilgileri->isVisibleTo(w.get()));
    w->CariSec(); // nothing focused: nothing happens
    QCOMPARE(w->result(), int(QDialog::Rejected));
    // The session still holds the logged-in customer 1001.
    QCOMPARE(m_shell->sbilgi.snapshot().CARINO(), 1001);
}

// Choosing a row writes only its number, code and name into the session record and accepts the
// window.
void TstSeccari::chooseWritesThreeFields()
{
    const TSonucBilgisi before = m_shell->sbilgi.snapshot();
    auto w = window();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->CariListele();
    QVERIFY(w->cxGrid1->focusRecord(1));
    // Emits the view's doubleClicked signal for the current index, the same path a real double
    // click takes.
    emit w->cxGrid1->view()->doubleClicked(w->cxGrid1->view()->currentIndex()); // a double click on the row
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const TSonucBilgisi after = m_shell->sbilgi.snapshot();
    QCOMPARE(after.CARINO(), 15);
    QCOMPARE(after.carikod(), QStringLiteral("120.01.015"));
    QCOMPARE(after.CariAdi(), QStringLiteral("Işık Oto Elektrik"));
    // The representative's own fields stay as the login set them.
    QCOMPARE(after.ADI(), before.ADI());
    QCOMPARE(after.Sirano(), before.Sirano());
    QCOMPARE(after.MusteriTipi(), before.MusteriTipi());
    QCOMPARE(after.SaticiAdi(), before.SaticiAdi());
}

// Button1 on the CARINO 0 row leaves the window open with no result and leaves both the session's
// number and its name as they were.
void TstSeccari::chooseRowWithoutNumberKeepsTheWindow()
{
    auto w = window();
    w->show();
    w->CariListele();
    QVERIFY(w->cxGrid1->focusRecord(2)); // CARINO 0
    w->Button1->click();
    QVERIFY(w->isVisible());
    QCOMPARE(w->result(), 0);
    QCOMPARE(m_shell->sbilgi.snapshot().CARINO(), 1001);
    QCOMPARE(m_shell->sbilgi.snapshot().CariAdi(), QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
}

// The program ends in three of the four ways. The only way it goes on is opening from the "Başka
// Cari Seç" button and closing with the close box.
void TstSeccari::cancelEndsTheProgram_data()
{
    QTest::addColumn<bool>("fromLogin");
    QTest::addColumn<bool>("vazgec"); // false: the window's close box
    QTest::addColumn<bool>("ends");
    QTest::newRow("login, Vazgeç") << true << true << true;
    QTest::newRow("login, closed") << true << false << true;
    QTest::newRow("Başka Cari Seç, Vazgeç") << false << true << true;
    QTest::newRow("Başka Cari Seç, closed: carries on") << false << false << false;
}

void TstSeccari::cancelEndsTheProgram()
{
    QFETCH(bool, fromLogin);
    QFETCH(bool, vazgec);
    QFETCH(bool, ends);
    // RepTools works on the shell, its context and the same session record the tests inspect.
    RepTools rep(*m_shell, m_shell->context, m_shell->sbilgi);
    QSignalSpy changed(&rep, &RepTools::customerChanged);
    int shown = 0;
    // Stands in for showing a dialog modally. Any dialog other than the customer window is
    // rejected. The customer window is closed by Button2 or reject(), and its result is returned
    // as what the modal run would give.
    m_seams->onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tseccari *>(d);
        if (!w)
            return int(QDialog::Rejected);
        ++shown;
        if (vazgec)
            w->Button2->click();
        else
            w->reject();
        return w->result();
    };
    // Starts as true, so !chosen can only hold when the login opener actually returned false.
    bool chosen = true;
    if (fromLogin)
        chosen = rep.ChooseCustomer();
    else
        m_shell->musteritus->click(); // CariSecimiAc
    QCOMPARE(shown, 1);
    // Under the test's seams the process goes on after its end (and the login
    // ends it once more for the window's result), so only exit codes 0 count.
    QCOMPARE(!m_seams->exits.isEmpty(), ends);
    // Every recorded exit code is 0.
    QCOMPARE(m_seams->exits.count(0), m_seams->exits.size());
    if (fromLogin)
        QVERIFY(!chosen);
    else
        QCOMPARE(changed.size(), 1); // the views follow the session, unchanged or not
    QCOMPARE(m_shell->sbilgi.snapshot().CARINO(), 1001);
    // The board was filled before the window showed.
    QCOMPARE(m_server->methods().mid(0, 2), QStringList({"SepetSayisi", "TusSonuclariVer"}));
}

// When the counters call fails, both openers show no window, emit no change and end nothing. Each
// reports the server's text once, so the same text appears twice.
void TstSeccari::boardFailureShowsNoWindow()
{
    m_failing = QStringLiteral("TusSonuclariVer");
    RepTools rep(*m_shell, m_shell->context, m_shell->sbilgi);
    QSignalSpy changed(&rep, &RepTools::customerChanged);
    int shown = 0;
    // The comma operator counts the call and then returns Accepted; shown staying 0 shows that no
    // window was opened.
    m_seams->onDialog = [&](QDialog *) { return ++shown, int(QDialog::Accepted); };
    QVERIFY(!rep.ChooseCustomer());
    rep.CariSecimiAc();
    QCOMPARE(shown, 0);
    QCOMPARE(changed.size(), 0);
    QVERIFY(m_seams->exits.isEmpty());
    QCOMPARE(m_seams->errors, QStringList({"Bu kayda erişim yetkiniz yok", "Bu kayda erişim yetkiniz yok"}));
}

void TstSeccari::connectionFailureIsOneErrorReport()
{
    // Points the connection at the port from closedPort(), so every call fails at connect time.
    m_shell->bagc.Params["Port"] = QString::number(closedPort());
    auto w = window();
    // The grid is given a one-column table first, so it is already active when the failing listing
    // runs.
    w->CARILER.loadFromReader(TableData({{"CARINO", FieldType::Integer}}));
    QVERIFY(!w->SepetSayisiYaz());
    w->CariListele();
    // One try each, its own text in the error report; no retries, no attempt boxes.
    QCOMPARE(m_seams->errors.size(), 2);
    QVERIFY(m_seams->errors[0].contains(QStringLiteral("Sunucuya bağlanılamadı")));
    QVERIFY(m_seams->plain.isEmpty());
    QCOMPARE(m_seams->sleeps, 0);
    QVERIFY(w->CARILER.Active()); // the grid keeps what it showed
}

// A file is written and opened only when the stream is as long as the announced size and that size
// is not zero. A 5-byte stream against the full size, or a size of 0, leaves no file.
void TstSeccari::reportFile_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opened");
    const QByteArray pdf("%PDF-1.4 cari ozeti");
    QTest::newRow("whole report") << pdf << qint64(pdf.size()) << true;
    QTest::newRow("short stream") << pdf.left(5) << qint64(pdf.size()) << false;
    QTest::newRow("size 0") << pdf << qint64(0) << false;
}

void TstSeccari::reportFile()
{
    QFETCH(QByteArray, stream);
    QFETCH(qint64, size);
    QFETCH(bool, opened);
    QCOMPARE(reportFileName(6, 15), QStringLiteral("rapor21.pdf"));
    const QString documents = m_home.path() + QStringLiteral("/Documents");
    const QString path = documents + QStringLiteral("/rapor21.pdf");
    // The Documents folder under the temporary HOME, where the window writes the report.
    QDir().mkpath(documents);
    {
        QFile old(path); // a report of an earlier day
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    m_report = stream;
    m_reportSize = size;
    auto w = window();
    w->RaporAc(6, 15, QStringLiteral("Murat Kaya"), 46023, 46023);
    const auto calls = m_server->callsOf(QStringLiteral("RaporGetir"));
    QCOMPARE(calls.size(), 1);
    // The window's first argument appears twice, as raporno and bolum. The 4 equals the Sirano set
    // in init().
    QCOMPARE(calls[0].params, (QJsonArray{6, 6, 4, 15, "Murat Kaya", 46023, 46023}));
    // The old file exists beforehand, so this shows that a successful report replaces it and a
    // failed one leaves no file at that path.
    QCOMPARE(QFile::exists(path), opened);
    if (opened) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stream);
        QCOMPARE(m_seams->opened.size(), 1);
        QCOMPARE(m_seams->opened[0].first, path);
    } else {
        QVERIFY(m_seams->opened.isEmpty());
    }
    QVERIFY(m_seams->errors.isEmpty()); // a failed report is silent
    QVERIFY(m_seams->dialogs.isEmpty());
}

// A single-date item sends its first chosen date twice. The receivables item ignores the row and
// sends customer 0; for type 1 it sends the representative's own ADI, and for type 2 it sends ".".
void TstSeccari::reportMenus_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("twoDates");
    QTest::addColumn<QJsonArray>("sent"); // raporno, bolum, idno, carino, saticiadi, tarih1, tarih2
    // Rows: focused row 15 of "Murat Kaya"; dates 1 and 31 January 2026.
    QTest::newRow("Cari Özeti") << "C1" << 1 << false << QJsonArray{6, 6, 4, 15, "Murat Kaya", 46023, 46023};
    QTest::newRow("Alış Satış: the row's customer") << "CariAlSatTablosuSatcl1" << 1 << true
                                                    << QJsonArray{7, 7, 4, 15, "Murat Kaya", 46023, 46053};
    QTest::newRow("Toplu Alacak, type 1: own name") << "CariTopluAlacakVadeleri1" << 1 << false
                                                    << QJsonArray{6, 6, 4, 0, "TEMSILCI", 46023, 46023};
    QTest::newRow("Toplu Alacak, type 2: every representative") << "CariTopluAlacakVadeleri1" << 2 << false
                                                                << QJsonArray{6, 6, 4, 0, ".", 46023, 46023};
}

void TstSeccari::reportMenus()
{
    QFETCH(QString, item);
    QFETCH(int, type);
    QFETCH(bool, twoDates);
    QFETCH(QJsonArray, sent);
    // The session type is changed before the window is made.
    m_shell->sbilgi.update([type](TSonucBilgisi &s) { s.setMusteriTipi(type); });
    auto w = window();
    QList<bool> asked;
    // Records whether two dates were asked for. An extra false is appended when the owner is not
    // the window, which makes the comparison below fail. The picker always answers the two dates.
    w->tarihSec = [&](QWidget *owner, bool two) {
        asked << two;
        if (owner != w.get())
            asked << false; // the dialog belongs over the window
        return std::optional<ReportDates>(ReportDates{46023, 46053});
    };
    w->CariListele();
    QVERIFY(w->cxGrid1->focusRecord(1));
    // Maps the data row's item name to the window's action.
    QAction *action = item == "C1" ? w->C1 : item == "CariAlSatTablosuSatcl1" ? w->CariAlSatTablosuSatcl1 : w->CariTopluAlacakVadeleri1;
    action->trigger();
    QCOMPARE(asked, QList<bool>{twoDates});
    const auto calls = m_server->callsOf(QStringLiteral("RaporGetir"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].params, sent);
    QCOMPARE(m_seams->opened.size(), 1);
}

// Without a usable row the row-bound items neither ask for dates nor request a report. The
// receivables item asks even so, and a cancelled date choice fetches nothing.
void TstSeccari::reportMenusWithoutRowOrDates()
{
    auto w = window();
    int asked = 0;
    w->tarihSec = [&](QWidget *, bool) {
        ++asked;
        return std::optional<ReportDates>(); // closed without a choice
    };
    // No rows: the row items do nothing, not even ask.
    w->C1->trigger();
    w->CariAlSatTablosuSatcl1->trigger();
    QCOMPARE(asked, 0);
    // The row without a customer number: the same.
    w->CariListele();
    QVERIFY(w->cxGrid1->focusRecord(2));
    w->C1->trigger();
    w->CariAlSatTablosuSatcl1->trigger();
    QCOMPARE(asked, 0);
    // The receivables ignore the row; cancelled dates fetch nothing.
    w->CariTopluAlacakVadeleri1->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(m_server->callsOf(QStringLiteral("RaporGetir")).isEmpty());
}

// Runs inside the window opened by CariSecimiAc. B1 on the first row requests balances for 1002;
// on the CARINO 0 row it emits nothing, so exactly one request is recorded.
void TstSeccari::balancesOfTheRow()
{
    RepTools rep(*m_shell, m_shell->context, m_shell->sbilgi);
    QSignalSpy balances(&rep, &RepTools::balancesRequested);
    m_seams->onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tseccari *>(d);
        w->CariListele();
        w->B1->trigger(); // row 1002
        w->cxGrid1->focusRecord(2);
        w->B1->trigger(); // no customer number: nothing
        return int(QDialog::Rejected);
    };
    rep.CariSecimiAc();
    QCOMPARE(balances.size(), 1);
    QCOMPARE(balances[0][0].toInt(), 1002);
}

QTEST_MAIN(TstSeccari)
#include "tst_seccari.moc"
