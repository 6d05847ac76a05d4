// The representative's tools with 5 000 customers: filling the status board,
// listing customers by state, searching them, and changing the customer
// (header, basket and stock list refreshed), end to end in the real windows
// against the stand-in server on loopback. See docs/performance.md.

#include "benchsupport.h"
#include "baskettab.h"
#include "datagrid.h"
#include "program.h"
#include "reptools.h"
#include "seccari.h"
#include "shelltab.h"
#include "stocklists.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {

// Nine runs per step; median takes the middle of the sorted times, index 4.
constexpr int kRuns = 9;

double worst(const QList<double> &v)
{
    // An empty list gives 0 instead of dereferencing the end of an empty range.
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

void row(const char *what, int rows, const QList<double> &runs)
{
    std::printf("| %s | %d | %.1f | %.1f |\n", what, rows, median(runs), worst(runs));
    // Flushed so each row shows up while the later, longer steps run.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApp bench(argc, argv);

    // TEMSILCI looks after 1001, 1002 and the seeded ones: 5 000 in all.
    const int customers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    // One database per customer count, kept in the current folder and built only when missing.
    const QString db = QDir::currentPath() + QStringLiteral("/rep-%1.sqlite").arg(customers);
    if (!QFile::exists(db)) {
        std::printf("Building a database with %d customers for TEMSILCI in %s ...\n", customers, qPrintable(db));
        std::fflush(stdout);
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedChannels);
        // The generator adds customers - 2 seeded customers, so the default 5000 gives 4998 plus
        // 1001 and 1002.
        gen.start(QStringLiteral(ZERDA_SERVER_BIN), {"--db", db, "--items", "20000", "--rep-customers",
                                                     QString::number(customers - 2), "--generate-only"});
        // A timeout of -1 waits for the generator however long it takes.
        gen.waitForFinished(-1);
    }
    TestServer server({QStringLiteral("--items"), QStringLiteral("20000")});
    server.useDatabase(db);
    if (!server.start() || !server.registerWorkstation(QStringLiteral("BENCH-REP"), QStringLiteral("TEMSILCI"))) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }

    TForm1 form;
    form.bagc.Params["Port"] = QString::number(server.port());
    const Subsystems installed = installSubsystems(form);
    benchLogin(form, QStringLiteral("BENCH-REP"), QStringLiteral("TEMSILCI"));
    // Shown at a fixed size with its main information loaded, so the timed paints are those of a
    // real window.
    form.resize(1600, 900);
    form.show();
    form.ShapeForCustomerType(form.context().customerType());
    form.AnaBilgiAl();
    QCoreApplication::processEvents();

    // Each call builds a fresh Tseccari on the form's connection and session, destroyed when its
    // unique_ptr leaves scope.
    const auto window = [&form] {
        auto w = std::make_unique<Tseccari>(&form, form.bagc, form.sbilgi);
        w->resize(1500, 820);
        return w;
    };
    // grab renders the widget into a pixmap, so painting is finished inside the timed span.
    const auto painted = [](Tseccari &w) { w.grab(); };

    std::printf("\n## Representative with %d customers, %d runs each (ms)\n\n", customers, kRuns);
    std::printf("| step | rows | median | worst |\n|---|---:|---:|---:|\n");

    // The board: both counters fetched and the window shown with them.
    {
        QList<double> runs;
        for (int i = 0; i < kRuns; ++i) {
            auto w = window();
            QElapsedTimer t;
            t.start();
            // Either count failing ends the benchmark with exit code 1.
            if (!w->SepetSayisiYaz() || !w->TusSonuclari())
                return 1;
            w->show();
            painted(*w);
            runs << ms(t);
        }
        row("status board filled and shown (SepetSayisi + TusSonuclariVer)", 0, runs);
    }

    // Each state's list, painted.
    {
        auto w = window();
        w->show();
        // Entry 0 is blank so that names[n] lines up with the state n passed to DurumaGoreListele.
        const char *const names[] = {"", "list by state 1 (basket)", "list by state 2 (Alındı)", "list by state 3 (Onaylandı)",
                                     "list by state 4 (Görüldü)", "list by state 5 (Parçalı)", "list by state 6 (Hazırlandı)",
                                     "list by state 7 (Sevk Edildi)"};
        // One window serves all seven states; each run lists again into it.
        for (int n = 1; n <= 7; ++n) {
            QList<double> runs;
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer t;
                t.start();
                w->DurumaGoreListele(n);
                painted(*w);
                runs << ms(t);
            }
            // The rows column is the record count after the last run.
            row(names[n], w->CARILER.RecordCount(), runs);
        }
    }

    // Searches: all customers, a word of many names, a code, one firm.
    {
        auto w = window();
        w->show();
        const struct { const char *text, *what; } searches[] = {
            {"", "search: all customers (blank text)"},
            {"ışık", "search: \"ışık\" (name and city words)"},
            {"120.34", "search: code prefix \"120.34\""},
            {"AKDENIZ OTOMOTIV", "search: one firm by two words"},
        };
        for (const auto &s : searches) {
            QList<double> runs;
            for (int i = 0; i < kRuns; ++i) {
                // The text is set before the clock starts, so only the search and the paint are
                // timed.
                w->NEdit1->setText(QString::fromUtf8(s.text));
                QElapsedTimer t;
                t.start();
                w->NEdit1Enter();
                painted(*w);
                runs << ms(t);
            }
            row(s.what, w->CARILER.RecordCount(), runs);
        }
    }

    // Changing customer: "Seç" on a row, then header, basket and stock list
    // follow (as after "Başka Cari Seç"), until the main window has painted.
    {
        QList<int> withBasket;
        QSqlQuery q(server.db());
        // Up to kRuns customers of saticino 1, those with the most basket lines first. There is
        // one run per customer, so fewer such customers mean fewer runs.
        q.exec(QStringLiteral("SELECT b.carino FROM sepet b JOIN cari c ON c.carino = b.carino WHERE c.saticino = 1"
                              " GROUP BY b.carino ORDER BY COUNT(*) DESC LIMIT %1").arg(kRuns));
        while (q.next())
            withBasket << q.value(0).toInt();
        installed.basket->ssepet->activate();
        waitForLoads();
        QList<double> runs;
        int lines = 0;
        for (int carino : withBasket) {
            // A list on the stock tab to be emptied, and the customer's row in the window.
            installed.catalogue->sstoklistesi->activate();
            // Filling the stock tab with a search gives the change of customer a non-empty list to
            // empty.
            form.araedit->setText(QStringLiteral("FREN DISKI"));
            QTest::keyClick(form.araedit, Qt::Key_Return);
            waitForLoads();
            installed.basket->ssepet->activate();
            waitForLoads();
            auto w = window();
            w->show();
            w->NEdit1->setText(QString());
            w->CariListele();
            // Focuses rows one by one until the chosen customer's CARINO is found; if none
            // matches, the loop ends on the last row focused.
            for (int r = 0; r < w->CARILER.RecordCount(); ++r)
                if (w->cxGrid1->focusRecord(r) && w->cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt() == carino)
                    break;
            QElapsedTimer t;
            t.start();
            w->CariSec();
            // Emitted by hand so header, basket and stock list react to the choice inside the
            // timed span.
            emit installed.rep->customerChanged();
            // Grabbing the main form makes its repaint part of the measured time.
            form.grab();
            runs << ms(t);
            // The basket size of the last customer is what the rows column shows.
            lines = installed.basket->sepet.RecordCount();
            // A mismatch is only printed; its run still counts in the timings.
            if (form.sbilgi.snapshot().CARINO() != carino || installed.catalogue->sstoklistesi->caption() != QStringLiteral("0=Stok Listesi"))
                std::fprintf(stderr, "the views did not follow customer %d\n", carino);
        }
        row("change customer: session, header, basket reloaded, stock list emptied, window painted", lines, runs);
    }
    Seams::install(nullptr);
    return 0;
}
