// The opening screens: paging with the buttons and keys, choosing one, and
// what the main window does with the choice.
#include "acilisreklam.h"
#include "busyindicator.h"
#include "content.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "mobilstokunit.h"
#include "shelltab.h"
#include "testimages.h"
#include "testshell.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One opening screen as the fake server serves it: the picture bytes, its title, and the search
// text chosen by clicking it.
struct Screen {
    QByteArray picture;
    QString baslik, arama;
};

// The picture's colour by name; JPEG shifts the values a little.
QString colourOf(const QImage &picture)
{
    // A null picture is reported as "none".
    if (picture.isNull())
        return QStringLiteral("none");
    // Only the centre pixel is read, and the channel with the highest value names the colour, with
    // ties going to red and then green. JPEG's small shifts therefore do not change the answer for
    // pure red, green or blue.
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const int strongest = std::max({c.red(), c.green(), c.blue()});
    return strongest == c.red() ? QStringLiteral("red") : strongest == c.green() ? QStringLiteral("green") : QStringLiteral("blue");
}

} // namespace

// Each test gets fresh fakes and the three screens set up by init; open() builds the window and
// loads its first screen.
class TstAcilisReklam : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void buttons();
    void choosingAScreen_data();
    void choosingAScreen();
    void pictureNotAJpeg();
    void serverGoneKeepsTheScreen();
    void keyWhileLoadingShowsTheNewestScreen();
    void countShrankStopsAtTheEnd();
    void offeredAfterTheStartupLoad_data();
    void offeredAfterTheStartupLoad();

private:
    // An opened window on the first screen, loaded.
    std::unique_ptr<Tacilisreklam> open();

    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    // These are the screens the fake server serves; tests edit or shorten the list before or after
    // open() to change what later calls return.
    QList<Screen> m_screens;
};

void TstAcilisReklam::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstAcilisReklam::init()
{
    m_seams = std::make_unique<FakeSeams>();
    // The three screens are 60 by 40 JPEGs in red, green and blue, so the colour identifies which
    // picture the window shows.
    m_screens = {
        {encoded(Qt::red, "JPEG", QSize(60, 40)), "Fren", "#KAMPANYA#"},
        {encoded(Qt::green, "JPEG", QSize(60, 40)), "Yeni", "#YENİ#"},
        {encoded(Qt::blue, "JPEG", QSize(60, 40)), "Buji", "BOSCH BUJI"},
    };
    m_server = std::make_unique<FakeWireServer>();
    m_server->setHandler([this](const QString &method, const QJsonArray &params) -> QJsonArray {
        // The count call returns the current list size, so shrinking m_screens changes the counts
        // that follow.
        if (method == "AcilisReklamAdet")
            return {int(m_screens.size())};
        // The method name is matched with its capital E exactly as written.
        if (method == "AcilisREklamVer") {
            const int i = params.at(0).toInt();
            // An out-of-range index is answered with null, as for a screen that is gone.
            if (i < 0 || i >= m_screens.size())
                return {QJsonValue::Null};
            TAcilisEkran e;
            // Screens are numbered from 1 on the wire, while the requested index starts at 0.
            e.setSiraNo(i + 1);
            // The picture travels as a hex string inside the written object.
            e.setResim(QString::fromLatin1(m_screens[i].picture.toHex()));
            e.setBaslik(m_screens[i].baslik);
            e.setArama(m_screens[i].arama);
            ObjectWriter w;
            return {w.write(&e)};
        }
        // The remaining known methods answer empty values so that startup can run; any other
        // method throws and fails the call.
        if (method == "KayanYaziGetir")
            return {QString()};
        if (method.startsWith("BannerResimVer"))
            return {0, wire::encodeStream({})};
        if (method == "BalonGetir")
            return {FakeWireServer::table({{"A", FieldType::Integer}}, {})};
        throw std::runtime_error("unexpected call");
    });
    m_shell = std::make_unique<TestShell>();
    m_server->pointAt(m_shell->bagc);
}

void TstAcilisReklam::cleanup()
{
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

std::unique_ptr<Tacilisreklam> TstAcilisReklam::open()
{
    // Ac starts loading the first screen, and waiting for background tasks means the window comes
    // back already showing screen 1 of 3.
    auto w = std::make_unique<Tacilisreklam>(m_shell.get());
    w->Ac(m_shell->bagc, TSonucBilgisi());
    waitForBackgroundTasks();
    return w;
}

void TstAcilisReklam::keys_data()
{
    // Keys are pressed in order, each followed by a wait so that the screen it loads has arrived
    // before the next key.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("closed"); // with Cancel
    using K = QList<int>;
    // Right and Left page through the screens and stop at both ends; Escape, Return and any other
    // key close the window as rejected.
    QTest::newRow("opens on the first") << K{} << "1 / 3" << "Fren" << false;
    QTest::newRow("Right") << K{Qt::Key_Right} << "2 / 3" << "Yeni" << false;
    QTest::newRow("Left on the first does nothing") << K{Qt::Key_Left} << "1 / 3" << "Fren" << false;
    QTest::newRow("Right on the last does nothing")
        << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "3 / 3" << "Buji" << false;
    QTest::newRow("Right then Left") << K{Qt::Key_Right, Qt::Key_Left} << "1 / 3" << "Fren" << false;
    QTest::newRow("Esc closes") << K{Qt::Key_Escape} << "1 / 3" << "Fren" << true;
    QTest::newRow("Enter closes") << K{Qt::Key_Return} << "1 / 3" << "Fren" << true;
    QTest::newRow("a letter closes") << K{Qt::Key_A} << "1 / 3" << "Fren" << true;
}

void TstAcilisReklam::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, position);
    QFETCH(QString, title);
    QFETCH(bool, closed);
    auto w = open();
    w->show();
    QSignalSpy finished(w.get(), &QDialog::finished);
    for (int key : keys) {
        QTest::keyClick(w.get(), Qt::Key(key));
        waitForBackgroundTasks();
    }
    QCOMPARE(w->Label2->text(), position);
    QCOMPARE(w->Label1->text(), title);
    QCOMPARE(finished.count(), closed ? 1 : 0);
    if (closed)
        QCOMPARE(w->result(), int(QDialog::Rejected));
    // None of these paths shows a dialog.
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstAcilisReklam::buttons()
{
    auto w = open();
    QCOMPARE(colourOf(w->cxImage1->picture()), QStringLiteral("red"));
    // After loading, both buttons are enabled and the busy animation is stopped.
    QVERIFY(w->Button1->isEnabled() && w->Button2->isEnabled() && !w->gifstokara->running());
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    // The position label changes as soon as the click lands, while the buttons stay disabled and
    // the animation runs until the load finishes.
    QCOMPARE(w->Label2->text(), QStringLiteral("2 / 3")); // at once
    QVERIFY(!w->Button1->isEnabled() && !w->Button2->isEnabled() && w->gifstokara->running());
    waitForBackgroundTasks();
    QVERIFY(w->Button1->isEnabled() && w->Button2->isEnabled() && !w->gifstokara->running());
    QCOMPARE(colourOf(w->cxImage1->picture()), QStringLiteral("green"));
    QCOMPARE(w->arama, QStringLiteral("#YENİ#"));
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    waitForBackgroundTasks();
    QCOMPARE(w->Label2->text(), QStringLiteral("1 / 3"));
    // Every screen is fetched anew, count included; the position goes from 0.
    QCOMPARE(m_server->methods(), (QStringList{"AcilisReklamAdet", "AcilisREklamVer", "AcilisReklamAdet",
                                               "AcilisREklamVer", "AcilisReklamAdet", "AcilisREklamVer"}));
    QCOMPARE(m_server->callsOf("AcilisREklamVer").at(1).params, QJsonArray{1});
    // Button1xxx closes the window as rejected.
    QTest::mouseClick(w->Button1xxx, Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TstAcilisReklam::choosingAScreen_data()
{
    QTest::addColumn<QString>("arama");
    QTest::addColumn<int>("result");
    // Clicking the picture accepts only when the search text has something besides blanks; blank
    // or empty text closes the window as rejected.
    QTest::newRow("search text") << "BOSCH BUJI" << int(QDialog::Accepted);
    QTest::newRow("blank closes without a choice") << "   " << int(QDialog::Rejected);
    QTest::newRow("empty closes without a choice") << "" << int(QDialog::Rejected);
}

void TstAcilisReklam::choosingAScreen()
{
    QFETCH(QString, arama);
    QFETCH(int, result);
    m_screens[0].arama = arama;
    auto w = open();
    QCOMPARE(w->arama, arama);
    // A click on the picture.
    QTest::mouseClick(w->cxImage1->canvas(), Qt::LeftButton);
    QCOMPARE(w->result(), result);
}

void TstAcilisReklam::pictureNotAJpeg()
{
    // The PNG is not shown as the picture, yet the title and search text still switch to the
    // second screen and the red picture stays, with no dialog or error.
    m_screens[1].picture = encoded(Qt::green, "PNG", QSize(60, 40));
    auto w = open();
    w->Button2Click();
    waitForBackgroundTasks();
    // The title and the choice follow the screen; the picture stays.
    QCOMPARE(w->Label1->text(), QStringLiteral("Yeni"));
    QCOMPARE(w->arama, QStringLiteral("#YENİ#"));
    QCOMPARE(colourOf(w->cxImage1->picture()), QStringLiteral("red"));
    QVERIFY(m_seams->dialogs.isEmpty() && m_seams->errors.isEmpty());
}

void TstAcilisReklam::serverGoneKeepsTheScreen()
{
    auto w = open();
    // Pointing the window's own connection at a closed port makes the next load fail; the window
    // keeps the first screen and stays usable.
    w->con->Params["Port"] = QString::number(closedPort());
    w->Button2Click();
    waitForBackgroundTasks();
    QCOMPARE(w->Label1->text(), QStringLiteral("Fren"));
    QCOMPARE(w->arama, QStringLiteral("#KAMPANYA#"));
    QVERIFY(w->Button2->isEnabled());
    // The connect helper's own message, and no other.
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QVERIFY(m_seams->errors.isEmpty());
}

void TstAcilisReklam::keyWhileLoadingShowsTheNewestScreen()
{
    auto w = open();
    // Two Rights before the first load is back: each on its own connection.
    QTest::keyClick(w.get(), Qt::Key_Right);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QVERIFY(waitForBackgroundTasks());
    // The labels and search text end on screen 3, with the buttons enabled and the animation
    // stopped.
    QCOMPARE(w->Label2->text(), QStringLiteral("3 / 3"));
    QCOMPARE(w->Label1->text(), QStringLiteral("Buji"));
    QCOMPARE(w->arama, QStringLiteral("BOSCH BUJI"));
    QVERIFY(w->Button1->isEnabled() && !w->gifstokara->running());
}

void TstAcilisReklam::countShrankStopsAtTheEnd()
{
    auto w = open();
    w->Button2Click();
    waitForBackgroundTasks();
    // Removing the last screen makes the count call answer 2 and makes a request for the third
    // screen out of range.
    m_screens.removeLast(); // the server now has two
    w->Button2Click();      // to the third, which is gone
    waitForBackgroundTasks();
    // After the failed step the window has read the new count of 2 and sirasi is 3, so a further
    // Right sends no screen request.
    QCOMPARE(w->adet, 2);
    const int asked = m_server->callsOf("AcilisREklamVer").size();
    w->Button2Click();      // past the end: nothing
    waitForBackgroundTasks();
    QCOMPARE(m_server->callsOf("AcilisREklamVer").size(), asked);
    QCOMPARE(w->sirasi, 3);
}

void TstAcilisReklam::offeredAfterTheStartupLoad_data()
{
    QTest::addColumn<QString>("arama");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("currentTab");
    QTest::addColumn<QStringList>("searched");
    // The markers #KAMPANYA# and #YENİ# open the campaign and new-items tabs without a search, any
    // other text is sent as an untrimmed search, and closing without a choice leaves the stock
    // list tab current.
    QTest::newRow("campaign marker") << "#KAMPANYA#" << true << "skampanyali" << QStringList();
    QTest::newRow("new-items marker") << "#YENİ#" << true << "syeniler" << QStringList();
    QTest::newRow("search text, untrimmed") << " fren " << true << "sstoklistesi" << QStringList{" fren "};
    QTest::newRow("closed without a choice") << "#YENİ#" << false << "sstoklistesi" << QStringList();
}

void TstAcilisReklam::offeredAfterTheStartupLoad()
{
    QFETCH(QString, arama);
    QFETCH(bool, choose);
    QFETCH(QString, currentTab);
    QFETCH(QStringList, searched);
    m_screens[0].arama = arama;
    // Tabs with these names let findTab locate them afterwards.
    for (const char *name : {"sstoklistesi", "syeniler", "skampanyali"})
        m_shell->addTab(QLatin1String(name), QLatin1String(name));
    // Content is created before startup so that it can offer the opening screen after the startup
    // load, and the spy records each searchRequested signal.
    auto *content = new Content(*m_shell, m_shell->context, m_shell.get());
    QSignalSpy searches(content, &Content::searchRequested);
    QList<Tacilisreklam *> offered;
    // The fake dialog runner waits for the window's first screen, then either clicks the picture
    // or presses Escape, and returns the window's result as the exec result.
    m_seams->onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tacilisreklam *>(d);
        offered << w;
        waitForBackgroundTasks();
        if (choose)
            w->cxImage1Click();
        else
            QTest::keyClick(w, Qt::Key_Escape);
        return w->result();
    };
    m_shell->runStartup();
    QVERIFY(waitForBackgroundTasks());
    // The opening window is offered exactly once.
    QCOMPARE(offered.size(), 1);
    QCOMPARE(m_shell->findTab(currentTab)->isCurrent(), true);
    QStringList got;
    for (const QList<QVariant> &s : searches)
        got << s.at(0).toString();
    QCOMPARE(got, searched);
}

QTEST_MAIN(TstAcilisReklam)
#include "tst_acilisreklam.moc"
