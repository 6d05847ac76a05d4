// Order confirmation and sending: the choices of the dialog, its checks,
// what "Gönder" sends and says, and the balance warning check.

#include "async.h"
#include "callframe.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "testshell.h"
#include "onaysip.h"
#include "siparisgonder.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Shape of the TeslimVer and KargoVer answers: an id and a display text.
const QList<FieldDef> kIdText = {{"ID", FieldType::Integer}, {"ADI", FieldType::String}};
// Shape of a KargolarVer answer; UYARI is the note the dialog shows under the carrier combo, and
// null means no note.
const QList<FieldDef> kCarrier = {{"SIRANO", FieldType::Integer}, {"ADI", FieldType::String}, {"UYARI", FieldType::String}};

// Builds rows with consecutive ids from firstId and texts "Seçenek 1", "Seçenek 2" and so on. For
// example, idRows(3, 10) gives ids 10, 11 and 12, which is why the third delivery state has id 12
// and the second has id 11.
QList<QVariantList> idRows(int count, int firstId)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{firstId + i, QStringLiteral("Seçenek %1").arg(i + 1)};
    return rows;
}

} // namespace

class TestOrder : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    // Recreated in init(); it records every call the code under test makes, and callsOf filters
    // them by method name.
    std::unique_ptr<FakeWireServer> server;
    std::unique_ptr<TestShell> form;
    // Basket dataset handed to GonderClick; fillBasket reloads it in each test that needs it.
    TClientDataSet sepet;
    // Counts calls of the refresh callback passed to GonderClick, which runs only after a
    // successful send.
    int refreshes = 0;
    // Number of delivery states TeslimVer returns; deliveryStateDefault changes it before opening
    // the dialog.
    int deliveryStates = 3;
    // Boolean returned as the SiparisKaydet result; false makes the send count as refused.
    bool stored = true;

    QList<FakeWireServer::Call> callsOf(const QString &method) const { return server->callsOf(method); }

    // Cargo type 40 has one carrier, 41 two, 42 none; 43 fails on the server.
    QJsonArray answer(const QString &method, const QJsonArray &params)
    {
        if (method == "TeslimVer")
            return {FakeWireServer::table(kIdText, idRows(deliveryStates, 10))};
        // Four cargo types with ids 40 to 43, so button(n) of boxkargo selects type 40 + n.
        if (method == "KargoVer")
            return {FakeWireServer::table(kIdText, idRows(4, 40))};
        if (method == "KargolarVer") {
            switch (params[0].toInt()) {
            case 40: return {FakeWireServer::table(kCarrier, {{31, "ARAS", "Cuma günü dağıtım yok"}})};
            case 41: return {FakeWireServer::table(kCarrier, {{32, "MNG", QVariant()}, {33, "YURTİÇİ", "Adrese teslim"}})};
            case 42: return {FakeWireServer::table(kCarrier, {})};
            default: throw std::runtime_error("Kargo listesi alınamadı");
            }
        }
        if (method == "SiparisKaydet")
            return {stored};
        if (method == "CariVadeGunGecmismiBul")
            return {QStringLiteral("Vadesi geçmiş bakiye: %1").arg(params[0].toInt())};
        // Any other method throws, so an unexpected server call shows up as an error instead of
        // passing unnoticed.
        throw std::runtime_error("unexpected " + method.toStdString());
    }

    std::unique_ptr<TONAYSIP> openDialog()
    {
        // The third argument is shown as the warning (Label3) and the last one as the amount in
        // the summary (Label2). Opening the dialog makes it fetch the delivery states and cargo
        // types.
        return TONAYSIP::Ac(form.get(), form->bagc, QStringLiteral("Vadesi geçmiş faturanız var"), form->sbilgi,
                            QStringLiteral("1.234,50"));
    }

    void fillBasket(int selected)
    {
        // Three lines with SIRANO 100 to 102; the first `selected` of them have SEC 1 and the rest
        // 0.
        TableData t({{"SIRANO", FieldType::Integer}, {"SEC", FieldType::Integer}});
        for (int i = 0; i < 3; ++i) {
            const int r = t.appendRow();
            t.setInt(r, 0, 100 + i);
            t.setInt(r, 1, i < selected ? 1 : 0);
        }
        sepet.loadFromPacket(t);
    }

    static void activate(QWidget *w)
    {
        // The dialog must be the active window for focus checks such as hasFocus() to hold.
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void init()
    {
        seams = std::make_unique<FakeSeams>();
        server = std::make_unique<FakeWireServer>();
        server->setHandler([this](const QString &m, const QJsonArray &p) { return answer(m, p); });
        form = std::make_unique<TestShell>();
        server->pointAt(form->bagc);
        form->sbilgi.update([](TSonucBilgisi &s) {
            s.setCARINO(1001);
            s.setSirano(55);
            s.setADI("AHMET");
            s.setCariAdi("DEMO OTOMOTİV");
        });
        refreshes = 0;
        deliveryStates = 3;
        stored = true;
    }

    void cleanup()
    {
        // Background work such as the balance check must finish before the server and shell it
        // uses are destroyed.
        QVERIFY(waitForBackgroundTasks());
        form.reset();
        server.reset();
        seams.reset();
    }

    // ---- the dialog --------------------------------------------------------

    void summary()
    {
        // The labels are padded so the colons line up.
        QCOMPARE(TONAYSIP::ozetMetni("AHMET", "DEMO", "1.234,50"),
                 QString("Kullanıcı: AHMET\nCari     : DEMO\nTutar    : 1.234,50"));
        auto d = openDialog();
        QCOMPARE(d->windowTitle(), QString("Sipariş Onay"));
        QCOMPARE(d->Label2->text(), QString("Kullanıcı: AHMET\nCari     : DEMO OTOMOTİV\nTutar    : 1.234,50"));
        QCOMPARE(d->Label3->text(), QString("Vadesi geçmiş faturanız var"));
        QCOMPARE(d->Label1->text(), QString("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"));
        QCOMPARE(d->Button1->text(), QString("Evet"));
        QCOMPARE(d->Button2->text(), QString("Hayır"));
        // Opening the dialog loads exactly these two lists, then closes the connection.
        QCOMPARE(server->methods(), (QStringList{"TeslimVer", "KargoVer"}));
        QVERIFY(!form->bagc.Connected());
    }

    void deliveryStateDefault_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        // With two or more states the second one is preselected, with one the first, and with none
        // nothing (-1).
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("none") << 0 << -1;
    }
    void deliveryStateDefault()
    {
        QFETCH(int, count);
        deliveryStates = count;
        auto d = openDialog();
        QCOMPARE(d->teslimbox->count(), count);
        QTEST(d->teslimbox->itemIndex(), "selected");
        if (count > 0)
            QCOMPARE(d->teslimbox->text(0), QString("Seçenek 1"));
        QCOMPARE(d->boxkargo->count(), 4);
        QCOMPARE(d->boxkargo->itemIndex(), -1); // the cargo type is always chosen by hand
    }

    void singleCarrierIsChosenByItself()
    {
        auto d = openDialog();
        // Type 40 has one carrier, so the combo gets a blank entry followed by ARAS, and ARAS is
        // selected without user action, together with its note.
        d->boxkargo->button(0)->click();
        QCOMPARE(callsOf("KargolarVer").size(), 1);
        QCOMPARE(callsOf("KargolarVer")[0].params, QJsonArray{40});
        QCOMPARE(d->kargocombo->count(), 2);
        QCOMPARE(d->kargocombo->itemText(0).trimmed(), QString());
        QCOMPARE(d->kargocombo->currentText(), QString("ARAS"));
        QCOMPARE(d->uyarikargo->text(), QString("Cuma günü dağıtım yok"));
        QVERIFY(!form->bagc.Connected());
    }

    void severalCarriersWaitForTheUser()
    {
        auto d = openDialog();
        d->boxkargo->button(0)->click();
        // Switching to type 41 reloads the carriers: a blank entry plus two, with the blank one
        // left current.
        d->boxkargo->button(1)->click();
        QCOMPARE(d->uyarikargo->text(), QString()); // cleared with the new type
        QCOMPARE(d->kargocombo->count(), 3);
        QCOMPARE(d->kargocombo->currentIndex(), 0);
        d->kargocombo->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt emits only for user interaction, so
        // the signal is emitted by hand to run the note update.
        emit d->kargocombo->activated(2);
        QCOMPARE(d->uyarikargo->text(), QString("Adrese teslim"));
        d->kargocombo->setCurrentIndex(1);
        emit d->kargocombo->activated(1);
        QCOMPARE(d->uyarikargo->text(), QString()); // no note
    }

    void checksInOrder()
    {
        auto d = openDialog();
        activate(d.get());
        // Clears the preselected delivery state so that the first check fails.
        d->teslimbox->setItemIndex(-1);
        // Each click stops at the first missing choice, in this order: delivery state, cargo type,
        // carrier. Each failure shows one warning and leaves the dialog open.
        d->Button1->click();
        d->teslimbox->button(2)->click();
        d->Button1->click();
        d->boxkargo->button(1)->click();
        d->Button1->click();
        QCOMPARE(seams->dialogTexts(),
                 (QStringList{"Lütfen Teslim Durumu Seçiniz !", "Lütfen Kargo Türünü Seçiniz !", "Lütfen Kargo  Seçiniz !"}));
        for (const MessageRequest &r : seams->dialogs)
            QCOMPARE(r.kind, int(mtWarning));
        // After the carrier warning, focus moves to the carrier combo.
        QVERIFY(d->kargocombo->hasFocus());
        QVERIFY(d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));

        d->kargocombo->setCurrentIndex(2);
        d->Button1->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // td is the id of the third delivery state (12), kt is the cargo type (41) and KN is the
        // carrier at combo index 2, YURTİÇİ (33).
        QCOMPARE(d->td, 12);
        QCOMPARE(d->kt, 41);
        QCOMPARE(d->KN, 33);
        // A successful confirmation adds no message.
        QCOMPARE(seams->dialogs.size(), 3);
    }

    void typeWithoutCarriersCannotBeConfirmed()
    {
        auto d = openDialog();
        // Type 42 has no carriers, so only the blank entry remains and confirming fails at the
        // carrier check.
        d->boxkargo->button(2)->click();
        QCOMPARE(d->kargocombo->count(), 1);
        d->Button1->click();
        QCOMPARE(seams->dialogTexts(), QStringList{"Lütfen Kargo  Seçiniz !"});
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    void failedCarrierLoadDropsTheOldList()
    {
        auto d = openDialog();
        d->boxkargo->button(0)->click(); // ARAS chosen by itself
        // Type 43 throws on the server. The error is reported and the combo is emptied, so ARAS
        // from the previous type cannot be confirmed.
        d->boxkargo->button(3)->click(); // the server fails
        QCOMPARE(seams->errors, QStringList{"Kargo listesi alınamadı"});
        QCOMPARE(d->kargocombo->count(), 0);
        d->Button1->click();
        QCOMPARE(seams->dialogTexts(), QStringList{"Lütfen Kargo  Seçiniz !"});
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!form->bagc.Connected());
    }

    // ---- "Gönder" ----------------------------------------------------------

    void nothingSelected()
    {
        fillBasket(0);
        bool opened = false;
        // FakeSeams runs this instead of executing the dialog modally, and its return value is
        // taken as the dialog result.
        seams->onDialog = [&](QDialog *) { opened = true; return int(QDialog::Rejected); };
        // No line has SEC 1, so GonderClick warns and stops before opening the dialog or calling
        // the server.
        GonderClick(form->context, form.get(), sepet, QString(), "0,00", [this] { ++refreshes; });
        QCOMPARE(seams->dialogTexts(), QStringList{"Gönderilecek Parça Yok "});
        QCOMPARE(seams->dialogs[0].kind, int(mtWarning));
        QVERIFY(!opened);
        QVERIFY(server->calls().isEmpty());
    }

    void noSendsNothing()
    {
        fillBasket(2);
        seams->onDialog = [](QDialog *d) {
            auto *o = qobject_cast<TONAYSIP *>(d);
            o->boxkargo->button(0)->click();
            // Hayır rejects the dialog, so nothing is stored, nothing is reported and there is no
            // refresh.
            o->Button2->click();
            return o->result();
        };
        GonderClick(form->context, form.get(), sepet, QString(), "10,00", [this] { ++refreshes; });
        QCOMPARE(callsOf("SiparisKaydet").size(), 0);
        QVERIFY(seams->dialogs.isEmpty());
        QCOMPARE(refreshes, 0);
    }

    void sending_data()
    {
        QTest::addColumn<bool>("serverStores");
        QTest::addColumn<bool>("already");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("refreshed");
        // Only a stored order leads to a refresh; a refused one is reported as an error without a
        // refresh.
        QTest::newRow("stored") << true << false << "Siparişiniz Gönderildi !" << int(mtInformation) << 1;
        QTest::newRow("already stored") << true << true << "Siparişiniz daha önce kaydedilmiş. Sipariş No: 77"
                                        << int(mtInformation) << 1;
        QTest::newRow("refused") << false << false << "Sipariş Göndermede Hata" << int(mtError) << 0;
    }
    void sending()
    {
        QFETCH(bool, serverStores);
        QFETCH(bool, already);
        stored = serverStores;
        if (serverStores)
            server->setExtra([already](const QString &m) {
                return m == "SiparisKaydet" ? QJsonObject{{"order", QJsonObject{{"IDNO", 77}, {"already", already}}}} : QJsonObject();
            });
        fillBasket(1);
        QString warning, summary;
        seams->onDialog = [&](QDialog *d) {
            auto *o = qobject_cast<TONAYSIP *>(d);
            warning = o->Label3->text();
            summary = o->Label2->text();
            // Type 41, and combo index 1 is MNG (32). The delivery state keeps its default, the
            // second entry.
            o->boxkargo->button(1)->click();
            o->kargocombo->setCurrentIndex(1);
            o->aciklamagir->setPlainText("Salı öğleden önce");
            o->Button1->click();
            return o->result();
        };
        GonderClick(form->context, form.get(), sepet, "Bakiye uyarısı", "1.234,50", [this] { ++refreshes; });
        QCOMPARE(warning, QString("Bakiye uyarısı"));
        QVERIFY(summary.endsWith("Tutar    : 1.234,50"));
        const auto calls = callsOf("SiparisKaydet");
        QCOMPARE(calls.size(), 1);
        const QJsonArray p = calls[0].params;
        // Seven parameters: the session object followed by the six order values checked below.
        QCOMPARE(p.size(), 7);
        QCOMPARE(p[0]["type"].toString(), QString("baglantiu.TSonucBilgisi"));
        QCOMPARE(p[0]["fields"]["FCARINO"].toInt(), 1001);
        QCOMPARE(p[1].toInt(), 1001);  // _carino
        QCOMPARE(p[2].toInt(), 11);    // _teslim: the second entry
        QCOMPARE(p[3].toInt(), 41);    // _kargo
        QCOMPARE(p[4].toString(), QString("Salı öğleden önce"));
        QCOMPARE(p[5].toInt(), 55);    // _verenid
        QCOMPARE(p[6].toInt(), 32);    // _kargoyeni: MNG
        QCOMPARE(calls[0].request["key"].toString().size(), 36); // the order key, a UUID
        QFETCH(QString, message);
        QCOMPARE(seams->dialogTexts(), QStringList{message});
        QTEST(seams->dialogs[0].kind, "kind");
        QTEST(refreshes, "refreshed");
        // The connection is closed again after the send, whatever the outcome.
        QVERIFY(!form->bagc.Connected());
    }

    void connectionLostBeforeSending()
    {
        fillBasket(1);
        seams->onDialog = [&](QDialog *d) {
            auto *o = qobject_cast<TONAYSIP *>(d);
            o->boxkargo->button(0)->click();
            // The port is changed after the carrier list has loaded, so only the send fails to
            // connect. The connect failure message is followed by the send error.
            form->bagc.Params["Port"] = QString::number(closedPort());
            o->Button1->click();
            return o->result();
        };
        GonderClick(form->context, form.get(), sepet, QString(), "5,00", [this] { ++refreshes; });
        QCOMPARE(seams->dialogTexts(), (QStringList{QString::fromUtf8(kConnectionFailedText), "Sipariş Göndermede Hata"}));
        QCOMPARE(refreshes, 0);
    }

    void resendAfterLostReply()
    {
        // The first send is stored but its reply lost; the resend, with the
        // same key, is answered "already stored" and the dealer is told so.
        fillBasket(1);
        int sends = 0;
        server->setHandler([&](const QString &m, const QJsonArray &p) -> QJsonArray {
            // Drop discards the reply of the first send after the server has handled it, so the
            // client sees a lost reply.
            if (m == "SiparisKaydet" && ++sends == 1)
                throw FakeWireServer::Drop();
            return answer(m, p);
        });
        server->setExtra([](const QString &m) {
            return m == "SiparisKaydet" ? QJsonObject{{"order", QJsonObject{{"IDNO", 4711}, {"already", true}}}} : QJsonObject();
        });
        seams->onDialog = [](QDialog *d) {
            auto *o = qobject_cast<TONAYSIP *>(d);
            o->boxkargo->button(0)->click();
            o->Button1->click();
            return o->result();
        };
        GonderClick(form->context, form.get(), sepet, QString(), "5,00", [this] { ++refreshes; });
        const auto calls = callsOf("SiparisKaydet");
        QCOMPARE(calls.size(), 2);
        QVERIFY(!calls[0].request["key"].toString().isEmpty());
        // The resend reuses the order key, which is how the server can answer "already stored".
        QCOMPARE(calls[1].request["key"], calls[0].request["key"]);
        QVERIFY(seams->errors.isEmpty());
        QCOMPARE(seams->dialogTexts(), QStringList{"Siparişiniz daha önce kaydedilmiş. Sipariş No: 4711"});
        QCOMPARE(seams->dialogs[0].kind, int(mtInformation));
        QCOMPARE(refreshes, 1);
    }

    void serverErrorWhileSending()
    {
        fillBasket(1);
        server->setHandler([this](const QString &m, const QJsonArray &p) -> QJsonArray {
            if (m == "SiparisKaydet")
                throw std::runtime_error("Sipariş kaydedilemedi");
            return answer(m, p);
        });
        seams->onDialog = [](QDialog *d) {
            auto *o = qobject_cast<TONAYSIP *>(d);
            o->boxkargo->button(0)->click();
            o->Button1->click();
            return o->result();
        };
        GonderClick(form->context, form.get(), sepet, QString(), "5,00", [this] { ++refreshes; });
        QCOMPARE(seams->errors, QStringList{"Sipariş kaydedilemedi"});
        QVERIFY(seams->dialogs.isEmpty());
        QCOMPARE(refreshes, 0);
        QVERIFY(!form->bagc.Connected());
    }

    // ---- balance warning -----------------------------------------------------

    void balanceWarning()
    {
        QStringList shown;
        QThread *uiThread = QThread::currentThread();
        bool onUi = false;
        // The check runs in the background, and the callback is delivered on the UI thread with
        // the server's answer, which here echoes CARINO 1001.
        CariBakiyeUyariBak(form->bagc, form->sbilgi, [&](const QString &t) {
            shown << t;
            onUi = QThread::currentThread() == uiThread;
        });
        QVERIFY(waitForBackgroundTasks());
        QCOMPARE(shown, QStringList{"Vadesi geçmiş bakiye: 1001"});
        QVERIFY(onUi);
        QVERIFY(seams->dialogs.isEmpty());
    }

    void balanceWarningServerError()
    {
        // On a server error the callback receives an empty string, replacing the previous text
        // "eski", and nothing is reported to the user.
        server->setHandler([](const QString &, const QJsonArray &) -> QJsonArray { throw std::runtime_error("x"); });
        QStringList shown{"eski"};
        CariBakiyeUyariBak(form->bagc, form->sbilgi, [&](const QString &t) { shown = QStringList{t}; });
        QVERIFY(waitForBackgroundTasks());
        QCOMPARE(shown, QStringList{QString()});
        QVERIFY(seams->errors.isEmpty());
        QVERIFY(seams->dialogs.isEmpty());
    }

    void balanceWarningWithoutServer()
    {
        form->bagc.Params["Port"] = QString::number(closedPort());
        int calls = 0;
        // Without a server the callback is never called, so any warning already shown stays as it
        // is.
        CariBakiyeUyariBak(form->bagc, form->sbilgi, [&](const QString &) { ++calls; });
        QVERIFY(waitForBackgroundTasks());
        QCOMPARE(calls, 0);
        QVERIFY(seams->dialogs.isEmpty()); // report flag 0: no final message
        QCOMPARE(seams->plain.size(), 11);
    }

    void onlyTheLatestCheckReports()
    {
        std::atomic<int> served{0};
        server->setHandler([&](const QString &, const QJsonArray &p) -> QJsonArray {
            // The first check is held for 300 ms, so the second, made for CARINO 2002, finishes
            // first.
            if (served++ == 0) {
                QThread::msleep(300);
                return {QStringLiteral("eski cari %1").arg(p[0].toInt())};
            }
            return {QStringLiteral("yeni cari %1").arg(p[0].toInt())};
        });
        QStringList shown;
        CariBakiyeUyariBak(form->bagc, form->sbilgi, [&](const QString &t) { shown << t; });
        QTRY_COMPARE(int(served), 1);
        form->sbilgi.update([](TSonucBilgisi &s) { s.setCARINO(2002); });
        CariBakiyeUyariBak(form->bagc, form->sbilgi, [&](const QString &t) { shown << t; });
        QVERIFY(waitForBackgroundTasks());
        // Both checks reach the server, but only the latest one's answer is shown; the older
        // check's result is dropped.
        QCOMPARE(served.load(), 2);
        QCOMPARE(shown, QStringList{"yeni cari 2002"});
    }
};

QTEST_MAIN(TestOrder)
#include "tst_order.moc"
