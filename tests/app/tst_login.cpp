// The login dialog against the real stand-in server.
#include "connection.h"
#include "deployment.h"
#include "fakeseams.h"
#include "girisform.h"
#include "session.h"
#include "testserver.h"
#include "utils.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Drives the login dialog against one shared test server, with the XDG homes and the system root
// moved into temporary directories.
class TstLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rememberedLogin_data();
    void rememberedLogin();
    void typedTextIsUpperCase();
    void enterOnEmptyBoxesWarns();
    void outcomes_data();
    void outcomes();
    void typedTurkishIMatchesStoredI();
    void unknownWorkstationShowsRequestForm();
    void outdatedClientSeesUpdateFirst();
    void representativeChoosesBeforeTheDialogCloses_data();
    void representativeChoosesBeforeTheDialogCloses();
    void serverDown();
    void oneAttemptAtATime();

private:
    // Keeps the dialog alive together with the steps its callbacks recorded, so a test can inspect
    // both once the attempt is over.
    struct Attempt {
        std::unique_ptr<Tgirisform> dialog;
        QStringList steps; // update / request / customer, in order
    };
    std::unique_ptr<Attempt> attempt(TestServer &server, const QString &user, const QString &password);
    void setWorkstation(const QString &serial);

    // Parent of the XDG config and data homes set in initTestCase.
    QTemporaryDir m_home;
    // Serves as the system root; setWorkstation writes the disk serial under it.
    QTemporaryDir m_system;
    std::unique_ptr<TestServer> m_server;
    DSConnection m_connection;
    Session m_session;
    bool m_customerChosen = true; // what the scripted customer choice answers
};

void TstLogin::initTestCase()
{
    // Set before any dialog is built, so files kept under the XDG config and data locations go
    // here and not to the user's own.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    Deployment::current().serverHost = QStringLiteral("127.0.0.1");
    Deployment::current().systemRoot = m_system.path();
    m_connection.Params["Port"] = QString::number(m_server->port());
    // Ties WS-DEMO, WS-PASIF and WS-TEMSILCI to their users; WS-NOBODY is never registered, for
    // the unknown-workstation cases.
    for (const char *user : {"DEMO", "PASIF", "TEMSILCI"})
        QVERIFY(m_server->registerWorkstation(QStringLiteral("WS-%1").arg(user), user));
}

void TstLogin::init()
{
    // Each test starts with no remembered-login file and with the DEMO workstation's serial.
    QFile::remove(LoginFilePath());
    setWorkstation(QStringLiteral("WS-DEMO"));
}

void TstLogin::setWorkstation(const QString &serial)
{
    // Clears what an earlier test wrote, then writes the serial that the dialog reports as its
    // workstation id, as rememberedLogin's check of idsi shows.
    QDir(m_system.path()).removeRecursively();
    QDir().mkpath(m_system.path() + "/sys/block/sda/device");
    QFile f(m_system.path() + "/sys/block/sda/device/serial");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(serial.toUtf8());
}

std::unique_ptr<TstLogin::Attempt> TstLogin::attempt(TestServer &server, const QString &user, const QString &password)
{
    auto a = std::make_unique<Attempt>();
    // Set on every attempt because outdatedClientSeesUpdateFirst passes a different server.
    m_connection.Params["Port"] = QString::number(server.port());
    a->dialog = std::make_unique<Tgirisform>(nullptr, &m_connection, &m_session);
    // The callbacks capture the heap-allocated Attempt, which stays put when the unique_ptr is
    // returned; the dialog they belong to is owned by that Attempt, so they cannot outlive it.
    Attempt *raw = a.get();
    a->dialog->OfferUpdate = [raw](int v) { raw->steps << QStringLiteral("update %1").arg(v); };
    a->dialog->ShowRequestForm = [raw] { raw->steps << QStringLiteral("request"); };
    // Reads m_customerChosen when the dialog calls it, so a test can set the answer before the
    // attempt.
    a->dialog->ChooseCustomer = [this, raw] {
        raw->steps << QStringLiteral("customer");
        return m_customerChosen;
    };
    a->dialog->adi->setText(user);
    a->dialog->sifre->setText(password);
    // Starts the login; the wait afterwards lets the background work finish, so result and steps
    // are final when this returns.
    a->dialog->Button1Click();
    waitForBackgroundTasks();
    return a;
}

void TstLogin::rememberedLogin_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("name");
    QTest::newRow("remembered") << "[kullanici]\nisim=DEMO\nsifre=1234\nhatırla=1\n" << true << "DEMO";
    QTest::newRow("hatırla 0 leaves the boxes empty") << "[kullanici]\nisim=DEMO\nsifre=1234\nhatırla=0\n" << false << "";
    // hatırla=-1 still ticks the box and fills the name.
    QTest::newRow("any non-zero number is true") << "[kullanici]\nisim=DEMO\nsifre=1234\nhatırla=-1\n" << true << "DEMO";
    // An empty file value writes nothing, so the dialog sees no file at all and shows its
    // defaults: the box ticked and empty boxes.
    QTest::newRow("no file: defaults") << "" << true << "";
}

void TstLogin::rememberedLogin()
{
    QFETCH(QString, file);
    QFETCH(bool, checked);
    QFETCH(QString, name);
    if (!file.isEmpty()) {
        QFile f(LoginFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
    Tgirisform d(nullptr, &m_connection, &m_session);
    QCOMPARE(d.benihatirla->isChecked(), checked);
    QCOMPARE(d.adi->text(), name);
    // The password box is filled exactly when the name is.
    QCOMPARE(d.sifre->text(), name.isEmpty() ? QString() : QStringLiteral("1234"));
    QCOMPARE(d.idsi, QStringLiteral("WS-DEMO"));
}

void TstLogin::typedTextIsUpperCase()
{
    FakeSeams seams;
    Tgirisform d(nullptr, &m_connection, &m_session);
    // Keys go through the boxes' own input handling, which raises their case.
    QTest::keyClicks(d.adi, QStringLiteral("demo"));
    QTest::keyClicks(d.sifre, QStringLiteral("abc1"));
    QCOMPARE(d.adi->text(), QStringLiteral("DEMO"));
    QCOMPARE(d.sifre->text(), QStringLiteral("ABC1"));
}

void TstLogin::enterOnEmptyBoxesWarns()
{
    FakeSeams seams;
    Tgirisform d(nullptr, &m_connection, &m_session);
    d.show();
    // A name made only of spaces counts as empty.
    d.adi->setText(QStringLiteral("   "));
    QTest::keyClick(d.adi, Qt::Key_Return);
    QTest::keyClick(d.sifre, Qt::Key_Return);
    // One warning for each Enter: first the blank name, then the empty password.
    QCOMPARE(seams.dialogTexts(), QStringList({"Lütfen kullanıcı adını giriniz !", "Lütfen kullanıcı şifresini giriniz !"}));
    QCOMPARE(seams.dialogs.first().kind, int(mtWarning));
    QCOMPARE(seams.beeps, 4); // the error sound, then the dialog's own
    QVERIFY(d.Button1->isEnabled()); // no attempt started
}

void TstLogin::outcomes_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("right name and password") << "WS-DEMO" << "DEMO" << "1234" << true << true;
    QTest::newRow("password differs: ayar.ini unwritten") << "WS-DEMO" << "DEMO" << "9999" << false << false;
    QTest::newRow("name differs") << "WS-DEMO" << "DEMOX" << "1234" << false << false;
    // The inactive account is refused, yet ayar.ini is written first, unlike the wrong password
    // above.
    QTest::newRow("inactive: ayar.ini written, then the warning") << "WS-PASIF" << "PASIF" << "9999" << false << true;
}

void TstLogin::outcomes()
{
    QFETCH(QString, workstation);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(bool, fileWritten);
    FakeSeams seams;
    setWorkstation(workstation);
    auto a = attempt(*m_server, user, password);
    QCOMPARE(a->dialog->result() == QDialog::Accepted, accepted);
    QCOMPARE(QFile::exists(LoginFilePath()), fileWritten);
    // No case here asks the program to exit.
    QVERIFY(seams.exits.isEmpty());
    // A dealer with a known workstation and a current client needs no update, request or customer
    // step.
    QVERIFY(a->steps.isEmpty());
    if (accepted) {
        QVERIFY(seams.dialogs.isEmpty());
        const TSonucBilgisi s = m_session.snapshot();
        QCOMPARE(s.ADI(), QStringLiteral("DEMO"));
        QCOMPARE(s.CARINO(), 1001);
        QCOMPARE(s.BILGISAYARID(), QStringLiteral("WS-DEMO")); // local values put back
        QCOMPARE(s.Disip(), QStringLiteral("127.0.0.1"));
        RememberedLogin saved;
        QVERIFY(ReadRememberedLogin(&saved));
        QCOMPARE(saved.isim, QStringLiteral("DEMO"));
        QCOMPARE(saved.sifre, QStringLiteral("1234"));
        QVERIFY(saved.hatirla);
        // The file holds a password: readable by its owner only.
        QCOMPARE(QFile::permissions(LoginFilePath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile raw(LoginFilePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(raw.readAll()).contains(QStringLiteral("hatırla=1")));
        // The password stayed on the server; the session token came instead,
        // and every connection made from the main one presents it.
        QVERIFY(s.SIFRE().isEmpty());
        QVERIFY(!m_session.token().isEmpty());
        QCOMPARE(m_connection.Params.value("SessionToken"), m_session.token());
        auto clone = m_connection.CloneConnection();
        clone->Open();
        QVERIFY(clone->sessionAccepted());
    } else {
        // The wrong password, the wrong name and the inactive account all get this one text.
        QCOMPARE(seams.dialogTexts(), QStringList{"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"});
        QCOMPARE(seams.dialogs.first().kind, int(mtWarning));
        QVERIFY(a->dialog->Button1->isEnabled()); // ready for another attempt
        QCOMPARE(a->dialog->Button1->text(), QStringLiteral("Giriş!"));
    }
}

void TstLogin::typedTurkishIMatchesStoredI()
{
    // The boxes force Turkish upper case: "temsilci" arrives as "TEMSİLCİ",
    // the account was stored as "TEMSILCI"; the server takes them as one.
    FakeSeams seams;
    setWorkstation(QStringLiteral("WS-TEMSILCI"));
    auto a = attempt(*m_server, QStringLiteral("TEMSİLCİ"), QStringLiteral("1111"));
    QCOMPARE(a->dialog->result(), int(QDialog::Accepted));
    // For a representative this step comes before the dialog accepts.
    QCOMPARE(a->steps, QStringList{"customer"}); // a representative chooses a customer next
    QCOMPARE(m_session.snapshot().ADI(), QStringLiteral("TEMSILCI"));
    RememberedLogin saved;
    QVERIFY(ReadRememberedLogin(&saved));
    QCOMPARE(saved.isim, QStringLiteral("TEMSİLCİ")); // as typed
}

void TstLogin::unknownWorkstationShowsRequestForm()
{
    FakeSeams seams;
    setWorkstation(QStringLiteral("WS-NOBODY"));
    auto a = attempt(*m_server, QStringLiteral("DEMO"), QStringLiteral("1234"));
    QCOMPARE(a->steps, QStringList{"request"});
    // After the request form the program is asked to exit with code 0.
    QCOMPARE(seams.exits, QList<int>{0});
    // Nothing is remembered for a workstation the server does not know.
    QVERIFY(!QFile::exists(LoginFilePath()));
}

void TstLogin::outdatedClientSeesUpdateFirst()
{
    FakeSeams seams;
    TestServer newer({QStringLiteral("--expected-version"), QStringLiteral("9"), QStringLiteral("--items"), QStringLiteral("50")});
    QVERIFY(newer.start());
    setWorkstation(QStringLiteral("WS-NOBODY")); // unknown too: the update still comes first
    auto a = attempt(newer, QStringLiteral("DEMO"), QStringLiteral("1234"));
    // The update offer for version 9 is recorded before the request form.
    QCOMPARE(a->steps, QStringList({"update 9", "request"}));
}

void TstLogin::representativeChoosesBeforeTheDialogCloses_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("customer chosen: logged in") << true;
    // Not chosen: the choice ended the process, or could not be shown and said why.
    QTest::newRow("no choice: the dialog stays") << false;
}

void TstLogin::representativeChoosesBeforeTheDialogCloses()
{
    QFETCH(bool, chosen);
    FakeSeams seams;
    setWorkstation(QStringLiteral("WS-TEMSILCI"));
    m_customerChosen = chosen;
    auto a = attempt(*m_server, QStringLiteral("TEMSILCI"), QStringLiteral("1111"));
    // Put back at once so later tests get a chosen customer again.
    m_customerChosen = true;
    QCOMPARE(a->steps, QStringList{"customer"});
    QCOMPARE(a->dialog->result() == QDialog::Accepted, chosen);
    QVERIFY(seams.dialogs.isEmpty());
    // The button is enabled again only when no customer was chosen and the dialog stays open.
    QCOMPARE(a->dialog->Button1->isEnabled(), !chosen);
}

void TstLogin::serverDown()
{
    FakeSeams seams;
    TestServer gone;
    // Started and then killed, so the port is one with nothing listening on it.
    QVERIFY(gone.start());
    const quint16 port = gone.port();
    gone.kill();
    m_connection.Params["Port"] = QString::number(port);
    Tgirisform d(nullptr, &m_connection, &m_session);
    d.adi->setText(QStringLiteral("DEMO"));
    d.sifre->setText(QStringLiteral("1234"));
    d.Button1Click();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(seams.plain.size(), 11); // each attempt's own text
    QCOMPARE(seams.dialogTexts(), QStringList{"Bağlantı Kurulamadı !"});
    QCOMPARE(seams.dialogs.first().kind, int(mtError));
    QVERIFY(d.Button1->isEnabled());
    // The dialog neither closes nor accepts, so the user can try again.
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TstLogin::oneAttemptAtATime()
{
    FakeSeams seams;
    m_connection.Params["Port"] = QString::number(m_server->port());
    Tgirisform d(nullptr, &m_connection, &m_session);
    d.adi->setText(QStringLiteral("DEMO"));
    d.sifre->setText(QStringLiteral("9999"));
    d.Button1Click();
    // The text shows that an attempt is running.
    QCOMPARE(d.Button1->text(), QStringLiteral("Bağlanıyor..."));
    d.Button1Click(); // ignored while the first runs
    QVERIFY(waitForBackgroundTasks());
    // Only the first click's wrong-password warning appears.
    QCOMPARE(seams.dialogs.size(), 1);
}

// Creates the application object that the dialogs need.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
