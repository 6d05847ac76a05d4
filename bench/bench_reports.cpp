// The orders report of a year: about 50 000 orders of a dozen sales
// representatives, from "Göster" until the grid shows one collapsed line per
// representative with its footer: the call over loopback (a scripted server
// answering at once), reading the reply, the dataset, the grouping and the
// painted grid. Also expanding every group, and the server's own time for a
// year of orders. See docs/performance.md.

#include "benchsupport.h"
#include "callframe.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "raporform.h"
#include "session.h"
#include "sessioncontext.h"
#include "testlogin.h"
#include "testserver.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A year of orders as RaporAlinanSiparisler answers them.
QJsonObject yearOfOrders(int rows)
{
    // Row i belongs to reps[i % 12], so the report groups into twelve representatives.
    static const char *const reps[] = {"Murat Kaya", "Elif Demir", "Ahmet Şahin", "Zeynep Çelik", "Oğuz Öztürk",
                                       "Gülşen Arslan", "İsmail Yıldız", "Derya Koç", "Hakan Aydın", "Selin Ünal",
                                       "Burak Güneş", "Ayşe Doğan"};
    // The order here fixes the column indices the setters below use, from 0 for SATICIADI to 16
    // for TUTAR.
    const QList<FieldDef> fields = {
        {"SATICIADI", FieldType::String}, {"IDNO", FieldType::Float},     {"CARINO", FieldType::Integer},
        {"TARIH", FieldType::DateTime},   {"KUR", FieldType::String},     {"KURTL", FieldType::Float},
        {"VERENIDNO", FieldType::Integer}, {"KARGO", FieldType::String},  {"TESLIM", FieldType::String},
        {"VEREN", FieldType::String},     {"CARIKOD", FieldType::String}, {"CARIADI", FieldType::String},
        {"DURUM", FieldType::String},     {"KARGOADI", FieldType::String}, {"VERGI", FieldType::Float},
        {"NETTUTAR", FieldType::Float},   {"TUTAR", FieldType::Float},
    };
    TableData t(fields);
    t.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        // Row 0 gives 100.25 and row 1 gives 137.25. VERGI is 18 percent rounded to hundredths:
        // 100.25 × 18 = 1804.5 rounds to 1805, giving 18.05. TUTAR is net × 1.1.
        const double net = 100 + (i * 37) % 9000 + 0.25;
        t.setString(r, 0, QString::fromUtf8(reps[i % 12]));
        t.setFloat(r, 1, 100000 + i);
        // 800 distinct customers; CARIKOD and CARIADI follow the same i % 800.
        t.setInt(r, 2, 1000 + i % 800);
        // Integer division spreads the rows over 365 steps from 45658: with 50000 rows, row 137
        // gives 50005 / 50000 = 1, so 45659.
        t.setFloat(r, 3, 45658 + i * 365 / rows);
        t.setString(r, 4, QStringLiteral("TL"));
        t.setFloat(r, 5, 1);
        t.setInt(r, 6, 1 + i % 40);
        t.setString(r, 7, QStringLiteral("Anlaşmalı Kargo"));
        t.setString(r, 8, QStringLiteral("Kargo ile gönderilsin"));
        t.setString(r, 9, QStringLiteral("KULLANICI%1").arg(i % 40));
        t.setString(r, 10, QStringLiteral("120.%1").arg(i % 800));
        t.setString(r, 11, QStringLiteral("Bayi %1 Otomotiv Yedek Parça Ltd. Şti.").arg(i % 800));
        t.setString(r, 12, QStringLiteral("Sevk Edildi"));
        t.setString(r, 13, QStringLiteral("Yurtiçi Kargo"));
        t.setFloat(r, 14, std::round(net * 18) / 100);
        t.setFloat(r, 15, net);
        t.setFloat(r, 16, net * 1.1);
    }
    // The fake server returns this one encoded table for every call.
    return wire::encodeTable(t, false);
}

// The server's time for a year of orders of one representative's customers.
void serverYear(int orders)
{
    TestServer server;
    if (!server.start()) {
        std::printf("server: could not start\n");
        return;
    }
    {
        QSqlDatabase d = server.db();
        QSqlQuery q(d);
        // All inserts go in one transaction and are committed once.
        d.transaction();
        // Totals as an order stores them; the report reads them, not the lines.
        q.prepare("INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi,"
                  " tutar, nettutar, vergi) VALUES (?, ?, 1, 1, 1, '', 4, 3, 3, 300, 256.5, 46.17)");
        QSqlQuery l(d);
        // Stock fields are copied from stok by the SELECT; if no stok row has the given number,
        // that line is simply not inserted.
        l.prepare("INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3,"
                  " ind4, k, veren, sepettarihi, teslimmiktar) SELECT ?, stokno, barkod, adi, 2, listefiyat, kdv, 10, 5, 0, 0,"
                  " 0, 4, ?, 2 FROM stok WHERE stokno = ?");
        for (int i = 0; i < orders; ++i) {
            // Computed in floating point, unlike the reply table's integer division, so
            // consecutive orders get distinct values.
            const double day = 45658 + double(i) * 365 / orders + 0.5;
            // Orders alternate between customers 1001 and 1002.
            q.addBindValue(1001 + i % 2);
            q.addBindValue(day);
            q.exec();
            // The new order's id is the siparis key of its three lines.
            const qint64 id = q.lastInsertId().toLongLong();
            for (int k = 0; k < 3; ++k) {
                l.addBindValue(id);
                l.addBindValue(day);
                // Stock numbers cycle 1 to 300: order 0 uses 1, 2 and 3, and order 100 wraps back
                // to the same three.
                l.addBindValue(1 + (i * 3 + k) % 300);
                l.exec();
            }
        }
        d.commit();
    }
    DSConnection bagc;
    Session sbilgi;
    if (!testLogin(server, bagc, sbilgi, QStringLiteral("TEMSILCI"))) {
        std::printf("server: login failed\n");
        return;
    }
    QList<double> times;
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const auto r = Call(bagc, Report::Direct, [&](TServerMethods1Client &p) {
            // The bounds are 365 apart, as is the span of inserted values.
            return p.RaporAlinanSiparisler(sbilgi.copy(), 45658, 46023)->rowCount();
        });
        times.push_back(t.nsecsElapsed() / 1e6);
        // The row count of the last call, or -1 when that call failed.
        rows = r.valueOr(-1);
    }
    std::printf("server, RaporAlinanSiparisler over %d orders (%d lines): %d rows, median %.0f ms wall\n", orders,
                orders * 3, rows, median(times));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform plugin is chosen during construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // atoi gives 0 for an argument that is not a number.
    const int rows = argc > 1 ? atoi(argv[1]) : 50000;
    constexpr int kRuns = 5;

    FakeSeams seams;
    const QJsonObject reply = yearOfOrders(rows);
    FakeWireServer fake;
    // Method and arguments are ignored, so every call returns the same year and what is measured
    // is the client side.
    fake.setHandler([&](const QString &, const QJsonArray &) { return QJsonArray{reply}; });
    DSConnection bagc;
    fake.pointAt(bagc);
    Session sbilgi;
    const SessionContext context(bagc, sbilgi);

    Traporform form(context, context.clone());
    form.resize(1600, 900);
    form.show();
    QCoreApplication::processEvents();
    QTableView *view = form.cxGrid1->view();

    QList<double> shown, shownCpu, expand;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuMs();
        form.Button1Click();
        // repaint paints at once rather than scheduling it, so the drawing falls inside the
        // timing.
        view->viewport()->repaint();
        form.cxGrid1->repaint();
        shown.push_back(t.nsecsElapsed() / 1e6);
        // Thread CPU time leaves out time the UI thread spent waiting.
        shownCpu.push_back(cpuMs() - cpu0);
        // Restarted so the expansion is timed apart from showing.
        t.restart();
        form.cxGrid1->expandAll();
        view->viewport()->repaint();
        expand.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("orders report, %d rows in %d groups: shown collapsed %.0f ms wall (%.0f ms CPU of the UI thread),"
                " all groups opened %.0f ms; medians of %d\n",
                form.siparis.RecordCount(), form.cxGrid1->groupCount(), median(shown), median(shownCpu), median(expand),
                kRuns);
    // The server part uses the same count as the number of orders it inserts.
    serverYear(rows);
    return 0;
}
