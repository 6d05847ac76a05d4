// "Excel Kaydet" of a large grid: 20 000 rows of 30 columns (text with
// Turkish letters, money, whole numbers, dates) written as an Excel 97-2003
// workbook, and how much memory the export adds while it writes compared
// with the text the grid holds. See docs/performance.md.

#include "benchsupport.h"
#include "clientdataset.h"
#include "datagrid.h"
#include "gridexport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lets VmHWM start again from the current resident size.
void resetPeak()
{
    // If the file cannot be opened, the peak is not reset, so the growth read at the end of the
    // run may still hold a higher peak from sample building or an earlier run.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Keeps the grid's column definitions and table data together with textBytes, the UTF-16 size of
// every string cell, which is printed beside the export's peak memory growth.
struct Sample {
    std::vector<GridColumn> columns;
    TableData table;
    qint64 textBytes = 0;
};

// Columns 0–9 are strings, 10–19 Float, 20–24 Integer and 25–29 DateTime, where the DateTime cells
// are filled through setFloat.
Sample makeSample(int rows)
{
    // There are 14 entries, matching the modulo 14 used below, and they carry Turkish letters.
    static const char *const words[] = {"FREN", "BALATASI", "ÖN", "ŞANZIMAN", "YAĞ", "FİLTRESİ", "ÇAMURLUK", "IŞIK",
                                        "DİSKİ", "GÖSTERGE", "AMORTİSÖR", "ÜST", "BAĞLANTI", "ĞIRTLAK"};
    Sample s;
    QList<FieldDef> fields;
    for (int c = 0; c < 30; ++c) {
        const QString name = QStringLiteral("ALAN%1").arg(c);
        const FieldType type = c < 10 ? FieldType::String
                               : c < 20 ? FieldType::Float
                               : c < 25 ? FieldType::Integer
                                        : FieldType::DateTime;
        fields.append({name, type});
        s.columns.push_back({name, QStringLiteral("Sütun %1").arg(c), 1, Show::Yes});
    }
    s.table.setFields(fields);
    s.table.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const int row = s.table.appendRow();
        for (int c = 0; c < 30; ++c) {
            if (c < 10) {
                // The two-argument arg fills %1 and %2, then arg(r) fills %3 and arg(c) fills %4;
                // for r = 3, c = 2 this gives words[5] and words[(21 + 2) % 14 = 9], that is
                // "FİLTRESİ GÖSTERGE 3-2".
                const QString text = QStringLiteral("%1 %2 %3-%4")
                                         .arg(QString::fromUtf8(words[(r + c) % 14]), QString::fromUtf8(words[(r * 7 + c) % 14]))
                                         .arg(r)
                                         .arg(c);
                // Counts only the UTF-16 payload, two bytes per QChar, not any QString overhead.
                s.textBytes += text.size() * qint64(sizeof(QChar));
                s.table.setString(row, c, text);
            } else if (c < 20) {
                s.table.setFloat(row, c, r * 1.25 + c);
            } else if (c < 25) {
                s.table.setInt(row, c, r * 31 + c);
            } else {
                // Odd columns get a fractional part of 0.375 and even columns stay whole; the
                // whole part cycles through 400 consecutive values.
                s.table.setFloat(row, c, 46023 + (r + c) % 400 + (c % 2 ? 0.375 : 0));
            }
        }
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 20000;
    constexpr int kRuns = 5;

    Sample sample = makeSample(rows);
    TClientDataSet ds;
    // The table is moved into the dataset, so only sample.columns and sample.textBytes are used
    // after this line.
    ds.loadFromPacket(std::move(sample.table));
    FormatFloatFields(ds);
    DataGrid grid(sample.columns);
    grid.setDataSet(&ds);
    grid.resize(1600, 800);

    // A second argument keeps the workbook there, to open it in a spreadsheet program.
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("liste.xls"));
    std::vector<double> times, cpu;
    long peakGrowthKb = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Each run writes a fresh workbook rather than overwriting the previous run's file.
        QFile::remove(path);
        // Resident size is read before the peak is reset, so VmHWM minus this value is the most
        // the export added over its starting point; the largest over all runs is kept.
        const long before = procStatusKb("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuMs();
        QString error;
        if (!exportGridToXls(grid, path, &error)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
            return 1;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - cpu0);
        peakGrowthKb = std::max(peakGrowthKb, procStatusKb("VmHWM:") - before);
    }
    // With kRuns = 5, the median printed below is index 2 of the sorted list.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("export of %d rows x 30 columns: median %.1f ms wall (min %.1f, max %.1f), %.1f ms CPU; %d runs\n",
                rows, times[times.size() / 2], times.front(), times.back(), cpu[cpu.size() / 2], kRuns);
    // This is the size of the last run's workbook.
    std::printf("workbook: %.1f MB\n", QFileInfo(path).size() / 1e6);
    std::printf("text held by the grid: %.1f MB; peak memory added while exporting: %.1f MB\n",
                sample.textBytes / 1e6, peakGrowthKb / 1e3);
    return 0;
}
