// The main window's shell: start, role shaping, header labels, exit.
#include "deployment.h"
#include "fakeseams.h"
#include "mainwindow.h"
#include "preferences.h"
#include "program.h"
#include "shelltab.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test case class; each private slot runs as a test, and each slot with a matching _data slot
// runs once for each row that the _data slot adds.
class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void tabsInOrder();
    void cancelledLoginEndsTheProcess();
    void loginFillsHeaderInBackground();
    void roleShaping_data();
    void roleShaping();
    void representativeLabelKeepsFixedTexts();
    void exitQuestion_data();
    void exitQuestion();
    void tabCaptions();
    void connectionChoiceRemembered();
    void webSiteItem_data();
    void webSiteItem();
};

// Builds the window without logging in and checks its fixed layout: the ten tab captions, the
// current tab, the title and the representative-only controls.
void TstMainWindow::tabsInOrder()
{
    TForm1 w;
    QStringList captions;
    // Captions are gathered by index, so the comparison checks their order as well as their names.
    for (int i = 0; i < w.sPageControl1->count(); ++i)
        captions << w.sPageControl1->tabText(i);
    QCOMPARE(captions, QStringList({"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                                    "Kampanyalı Stoklar", "Duyurular", "Bakiyeler", "Sanal Pos", "İletişim"}));
    // findTab takes the page's internal name, which differs from the caption shown on the tab.
    QVERIFY(w.findTab("sstoklistesi")->isCurrent());
    QCOMPARE(w.windowTitle(), QStringLiteral("Zerda Otomotiv B2B Programı"));
    // isHidden is used because the window is never shown, and isVisible is false for any child of
    // an unshown window.
    QVERIFY(w.musteritus->isHidden());
    QVERIFY(!w.R1->isVisible());
}

void TstMainWindow::cancelledLoginEndsTheProcess()
{
    // FakeSeams records exit requests and dialogs instead of ending the process or showing them,
    // so both can be inspected afterwards.
    FakeSeams seams;
    TForm1 w;
    bool started = false;
    // The flag records whether a start-up loader ran at all.
    w.addStartupLoader([&] { started = true; });
    // A login dialog that returns false stands for the user cancelling the login.
    w.loginDialog = [] { return false; };
    w.FormCreate();
    // Exactly one exit is requested, and its code is 0.
    QCOMPARE(seams.exits, QList<int>{0});
    QVERIFY(!w.isVisible());
    // Background tasks are awaited before the flag is checked, so a loader running late would
    // already have set it.
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(!started);
    QVERIFY(seams.dialogs.isEmpty()); // ends without a word
}

void TstMainWindow::loginFillsHeaderInBackground()
{
    FakeSeams seams;
    TForm1 w;
    QStringList order;
    w.addStartupLoader([&] { order << QStringLiteral("ticker"); });
    // The fake login fills the session record as a successful login would, and then reports
    // success.
    w.loginDialog = [&] {
        w.sbilgi.update([](TSonucBilgisi &s) {
            s.setADI("DEMO");
            s.setCariAdi(QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
            s.setSaticiAdi(QStringLiteral("Ahmet Şahin"));
            s.setSaticiTelefon("0532 111 22 33");
            s.setSaticiMail("ahmet.sahin@zerdaoto.com.tr");
            // Type 0 is the plain customer row in roleShaping_data.
            s.setMusteriTipi(0);
        });
        return true;
    };
    w.FormCreate();
    QVERIFY(seams.exits.isEmpty());
    QVERIFY(waitForBackgroundTasks());
    // The single entry shows that the registered loader ran once after the login.
    QCOMPARE(order, QStringList{"ticker"});
    QCOMPARE(w.kullanicilbl->text(), QStringLiteral("DEMO"));
    QCOMPARE(w.cariadilbl->text(), QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
    // The salesperson label is built from the name, " Telefonu: ", the phone, " email: " and the
    // mail, in that order.
    QCOMPARE(w.saticilbl->text(), QStringLiteral("Ahmet Şahin Telefonu: 0532 111 22 33 email: ahmet.sahin@zerdaoto.com.tr"));
    QCOMPARE(w.bagc.Params.value("Port"), QStringLiteral("9090"));
}

void TstMainWindow::roleShaping_data()
{
    // Each row gives a customer type number, whether the customer choice button should show, and
    // whether the reports item should be visible.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("customerChoice");
    QTest::addColumn<bool>("reports");
    // Only types 1 and 2 get the representative controls; 0, 3, 4 and the unknown 9 all get the
    // restricted customer view.
    QTest::newRow("representative 1") << 1 << true << true;
    QTest::newRow("representative 2") << 2 << true << true;
    QTest::newRow("customer 3") << 3 << false << false;
    QTest::newRow("customer 4") << 4 << false << false;
    QTest::newRow("plain customer 0") << 0 << false << false;
    QTest::newRow("unknown type 9") << 9 << false << false;
}

void TstMainWindow::roleShaping()
{
    QFETCH(int, type);
    QFETCH(bool, customerChoice);
    QFETCH(bool, reports);
    TForm1 w;
    QList<CustomerType> heard;
    // Every announced customer type is recorded, so the test can check that ShapeForCustomerType
    // notifies listeners exactly once, with the converted type.
    w.onCustomerType([&](CustomerType t) { heard << t; });
    w.ShapeForCustomerType(customerTypeOf(type));
    QCOMPARE(!w.musteritus->isHidden(), customerChoice);
    QCOMPARE(w.R1->isVisible(), reports);
    QCOMPARE(heard, QList<CustomerType>{customerTypeOf(type)});
}

void TstMainWindow::representativeLabelKeepsFixedTexts()
{
    TForm1 w;
    // With an empty session record the label keeps only its fixed words, for example " Telefonu:
    // email: ", where the leading space comes from the empty name.
    w.AnaBilgiAl();
    QCOMPARE(w.saticilbl->text(), QStringLiteral(" Telefonu:  email: "));
}

void TstMainWindow::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("exits");
    // The seams return this answer to the question: mrYes asks for exit code 0, and mrNo asks for
    // no exit.
    QTest::newRow("Evet ends with 0") << int(mrYes) << QList<int>{0};
    QTest::newRow("Hayır changes nothing") << int(mrNo) << QList<int>{};
}

void TstMainWindow::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(QList<int>, exits);
    FakeSeams seams;
    // The first dialog the seams meet gets this answer.
    seams.answers = {answer};
    TForm1 w;
    // The window is shown so the last check can prove the question does not hide or close it.
    w.show();
    w.G1Click();
    QCOMPARE(seams.dialogTexts(), QStringList{"Programdan Çıkmak İstiyor musunuz ?"});
    // The default button must be Yes, and the dialog kind must be a confirmation.
    QCOMPARE(seams.dialogs.first().focused, int(mbYes));
    QCOMPARE(seams.dialogs.first().kind, int(mtConfirmation));
    QCOMPARE(seams.exits, exits);
    QVERIFY(w.isVisible()); // never closed in an orderly way
}

void TstMainWindow::tabCaptions()
{
    // captionFor prefixes the count and "=" when the count is 0 or more, so 0 gives "0=Stok
    // Listesi", while -1 leaves the bare title.
    QCOMPARE(ShellTab::captionFor(QStringLiteral("Sepet"), 12), QStringLiteral("12=Sepet"));
    QCOMPARE(ShellTab::captionFor(QStringLiteral("Stok Listesi"), 0), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(ShellTab::captionFor(QStringLiteral("Sepet"), -1), QStringLiteral("Sepet"));
    TForm1 w;
    ShellTab *basket = w.findTab("ssepet");
    // Setting the count rewrites the basket tab's caption; the basket tab sits at index 1.
    basket->setCount(3);
    QCOMPARE(w.sPageControl1->tabText(1), QStringLiteral("3=Sepet"));
    // A subsystem's tab takes its place in the window's order; unknown tabs go last.
    QCOMPARE(w.addTab("ssepet", "Sepet"), basket);
    // An unknown name is appended after the ten fixed tabs, at index 10, while a known name
    // returns the existing tab.
    ShellTab *extra = w.addTab("ekstra", "Ekstra");
    QCOMPARE(w.sPageControl1->indexOf(extra->page()), 10);
}

void TstMainWindow::connectionChoiceRemembered()
{
    // Pointing the config home at a temporary directory gives the test an empty preference store;
    // reload makes Preferences read from there.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    Preferences::reload();
    {
        TForm1 w;
        QCOMPARE(w.Genelmenu->actions().last(), w.TekPencere); // after the specified items
        QVERIFY(w.TekPencere->isCheckable());
        QVERIFY(!w.TekPencere->isChecked());
        // Triggering the checkable action ticks it, and the second window shows that the choice is
        // stored.
        w.TekPencere->trigger();
    }
    Preferences::reload(); // as at the next start
    TForm1 again;
    QVERIFY(again.TekPencere->isChecked());
    QVERIFY(Preferences::connectionErrorsInOneWindow());
    // Triggering it again unticks the option.
    again.TekPencere->trigger();
}

void TstMainWindow::webSiteItem_data()
{
    QTest::addColumn<bool>("browser");
    QTest::newRow("opened by the browser") << true;
    QTest::newRow("no browser: said with the address") << false;
}

void TstMainWindow::webSiteItem()
{
    QFETCH(bool, browser);
    FakeSeams seams;
    // This decides whether the fake desktop call succeeds in opening the address.
    seams.desktopOpens = browser;
    Deployment::current().webSiteBase = QStringLiteral("http://127.0.0.1:8080/");
    TForm1 w;
    installSubsystems(w); // the item's handler belongs to the requests subsystem
    w.WebSiteItem->trigger();
    // In both cases the address is passed to the desktop open call exactly once; a warning that
    // contains the address appears only when that call fails.
    QCOMPARE(seams.opened.size(), 1);
    QCOMPARE(seams.opened.first().first, QStringLiteral("http://127.0.0.1:8080/"));
    if (browser) {
        QVERIFY(seams.dialogs.isEmpty());
    } else {
        QCOMPARE(seams.dialogs.size(), 1);
        QCOMPARE(seams.dialogs.first().kind, int(mtWarning));
        QVERIFY(seams.dialogs.first().text.contains(QStringLiteral("http://127.0.0.1:8080/")));
    }
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
