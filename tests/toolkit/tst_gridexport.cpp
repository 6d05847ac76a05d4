// The grid's "Excel Kaydet" workbooks, read back with libfreexl and with
// Python's xlrd: readers written by others, so the file is checked as a
// spreadsheet program sees it.
#include "clientdataset.h"
#include "datagrid.h"
#include "excelkaydet.h"
#include "fakeseams.h"
#include "gridexport.h"
#include "statusicons.h"
#include "xlsworkbook.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <freexl.h>

namespace {

// Column set shared by most tests, in the same order as the fields built by table(). GIZLI is
// Show::Never, so it must not be exported, and DURUM is an icon column whose exported cell is
// expected to be the icon set's text.
const GridColumn kColumns[] = {
    {"STOKNO", "Stok No", 1, Show::Yes},
    {"DURUM", "Durum", 1, Show::Yes, Kind::Icon, &StatusIcons::availability},
    {"ADI", "Açıklama", 3, Show::Yes},
    {"GIZLI", "Gizli", 1, Show::Never},
    {"FIYAT", "Fiyat", 1, Show::Yes},
    {"TARIH", "Tarih", 1, Show::Yes},
    {"VERILISTARIHI", "Sipariş Tarihi", 1, Show::Yes},
};

// 46023 is 1 January 2026.
constexpr double kFirstDay = 46023;

// Turkish letters, including dotted and dotless i, check that text survives both readers intact.
// The row number keeps every name distinct, so a shifted or repeated row is caught.
QString nameOf(int i)
{
    return QStringLiteral("Şoför Çıkışı İğne Ölçü ğüşıöç %1").arg(i);
}

// Every value is computed from the row index alone, so a test can recompute what any exported row
// should hold without keeping the table.
TableData table(int rows)
{
    TableData t({{"STOKNO", FieldType::Integer}, {"DURUM", FieldType::Integer}, {"ADI", FieldType::String},
                 {"GIZLI", FieldType::String}, {"FIYAT", FieldType::Float}, {"TARIH", FieldType::DateTime},
                 {"VERILISTARIHI", FieldType::DateTime}});
    t.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        t.setInt(r, 0, 1000 + i);
        // DURUM cycles through the states 0 to 5, which the read-back test maps through
        // StatusIcons::availability().
        t.setInt(r, 1, i % 6);
        t.setString(r, 2, nameOf(i));
        t.setString(r, 3, QStringLiteral("gizli"));
        // For example, rows 3, 10 and 17 get no price, and the read-back expects an invalid
        // QVariant there.
        if (i % 7 != 3) // some prices are null: an empty cell
            t.setFloat(r, 4, 12.5 + i);
        // TARIH wraps after 365 days, so row 365 repeats row 0's date.
        t.setFloat(r, 5, kFirstDay + i % 365);
        t.setFloat(r, 6, kFirstDay + 0.5); // 12:00
    }
    return t;
}

// One sheet as freexl reads it: typed values, "date:"/"datetime:" for dates.
struct Sheet {
    // Sheet name as the reader reports it, compared against the exporter's "Sayfa1", "Sayfa2"
    // names.
    QString name;
    // Row count as the reader reports it, header row included.
    unsigned rows = 0;
    unsigned short columns = 0;
    // Row-major cell values. Row 0 is the header, and an empty cell is an invalid QVariant.
    QList<QList<QVariant>> cells;
};

// On open failure an empty list comes back, so each caller's size check fails instead of crashing.
// Integer cells are widened to double so that numbers compare the same way whichever reader
// produced them.
QList<Sheet> readBook(const QString &path)
{
    QList<Sheet> sheets;
    const void *h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        freexl_close(h);
        return sheets;
    }
    unsigned count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short s = 0; s < count; ++s) {
        Sheet sheet;
        const char *name = nullptr;
        freexl_get_worksheet_name(h, s, &name);
        sheet.name = QString::fromUtf8(name);
        // Dimensions and cell reads act on the selected worksheet, so selection must come first
        // for each sheet.
        freexl_select_active_worksheet(h, s);
        freexl_worksheet_dimensions(h, &sheet.rows, &sheet.columns);
        for (unsigned r = 0; r < sheet.rows; ++r) {
            QList<QVariant> row;
            for (unsigned short c = 0; c < sheet.columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) {
                    // An unreadable cell is recorded as text rather than skipped, keeping the
                    // columns aligned with the header.
                    row.append(QStringLiteral("error"));
                    continue;
                }
                switch (v.type) {
                case FREEXL_CELL_INT: row.append(double(v.value.int_value)); break;
                case FREEXL_CELL_DOUBLE: row.append(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: row.append(QString::fromUtf8(v.value.text_value)); break;
                case FREEXL_CELL_DATE: row.append(QStringLiteral("date:") + QString::fromUtf8(v.value.text_value)); break;
                case FREEXL_CELL_DATETIME:
                    row.append(QStringLiteral("datetime:") + QString::fromUtf8(v.value.text_value));
                    break;
                // Null or empty cells land here, which is how a missing price reads back as
                // invalid.
                default: row.append(QVariant()); break;
                }
            }
            sheet.cells.append(row);
        }
        sheets.append(sheet);
    }
    freexl_close(h);
    return sheets;
}

// The same, as xlrd reads it; nothing when xlrd fails or complains.
QList<Sheet> readBookXlrd(const QString &path)
{
    QList<Sheet> sheets;
    QProcess xlrd;
    // Runs the helper script under the interpreter named by the build macros. Its stdout is parsed
    // as a JSON array of objects with name, rows, columns and cells.
    xlrd.start(QStringLiteral(DEBIAN_PYTHON3), {QStringLiteral(XLRD_SHEETS), path});
    // Waits at most 60 seconds, and a timeout, crash or non-zero exit yields an empty book.
    if (!xlrd.waitForFinished(60000) || xlrd.exitStatus() != QProcess::NormalExit || xlrd.exitCode() != 0) {
        qWarning() << "xlrd failed:" << xlrd.readAllStandardError();
        return sheets;
    }
    // Any stderr output, such as a format warning, also yields an empty book, so a complaint fails
    // the test through the sheet-count check.
    if (const QByteArray complaints = xlrd.readAllStandardError(); !complaints.isEmpty()) {
        qWarning() << "xlrd:" << complaints;
        return sheets;
    }
    const QJsonArray book = QJsonDocument::fromJson(xlrd.readAllStandardOutput()).array();
    for (const QJsonValue &value : book) {
        const QJsonObject o = value.toObject();
        Sheet sheet;
        sheet.name = o["name"].toString();
        sheet.rows = unsigned(o["rows"].toInt());
        sheet.columns = static_cast<unsigned short>(o["columns"].toInt());
        for (const QJsonValue &row : o["cells"].toArray()) {
            QList<QVariant> cells;
            for (const QJsonValue &cell : row.toArray())
                cells.append(cell.isNull() ? QVariant() : cell.toVariant());
            sheet.cells.append(cells);
        }
        sheets.append(sheet);
    }
    return sheets;
}

// Any reader tag other than "xlrd" falls through to libfreexl.
QList<Sheet> readBookWith(const QString &reader, const QString &path)
{
    return reader == QLatin1String("xlrd") ? readBookXlrd(path) : readBook(path);
}

// Converts a spreadsheet day serial to an ISO date counted from 1899-12-30, for example kFirstDay
// gives 2026-01-01. The qint64 cast drops any fraction, so kFirstDay + 0.5 gives the same date and
// callers append the time.
QString dateText(double day)
{
    return QDate(1899, 12, 30).addDays(qint64(day)).toString(Qt::ISODate);
}

} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    // Running every export under the Turkish default locale means any locale-dependent formatting
    // in the writer is exercised, while the readers still expect plain numbers and dates.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void xlsPath_data();
    void xlsPath();
    void workbookReadsBackCellByCell_data() { readers(); }
    void workbookReadsBackCellByCell();
    void followsColumnOrderSortAndFilter();
    void longListGoesOnToASecondSheet_data() { readers(); }
    void longListGoesOnToASecondSheet();
    void emptyGridWritesHeaderOnly();
    void unwritablePathFails();
    void excelKaydet_data();
    void excelKaydet();

private:
    // Shared data function giving each test using it one row per reader, so each workbook is
    // checked by both.
    static void readers()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("libfreexl") << "libfreexl";
        QTest::newRow("xlrd") << "xlrd";
    }

    // A single temporary directory lives as long as the test object. File names carry the reader
    // tag so data rows don't overwrite each other's output.
    QTemporaryDir m_dir;
};

// Cases cover replacing any last extension case-insensitively with .xls, replacing only the last
// suffix, and not mistaking a dot in a folder name for an extension.
void TestGridExport::xlsPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/belgeler/rapor" << "/belgeler/rapor.xls";
    QTest::newRow("xlsx") << "/belgeler/rapor.xlsx" << "/belgeler/rapor.xls";
    QTest::newRow("xls kept") << "/belgeler/rapor.xls" << "/belgeler/rapor.xls";
    QTest::newRow("last extension only") << "/belgeler/ocak.rapor.txt" << "/belgeler/ocak.rapor.xls";
    QTest::newRow("dotted folder") << "/belge.ler/rapor" << "/belge.ler/rapor.xls";
    QTest::newRow("relative") << "rapor.XLSX" << "rapor.xls";
}

void TestGridExport::xlsPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(::xlsPath(chosen), written);
}

void TestGridExport::workbookReadsBackCellByCell()
{
    QFETCH(QString, reader);
    // Many rows push the writer well past a trivial size while staying under one sheet.
    constexpr int kRows = 10000;
    TClientDataSet ds;
    ds.loadFromPacket(table(kRows));
    FormatFloatFields(ds);
    DataGrid grid(kColumns);
    grid.setDataSet(&ds);
    const QString path = m_dir.filePath(reader + "-liste.xls");
    QFile old(path); // an existing file is replaced without a question
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("eski dosya");
    old.close();

    QString error;
    QVERIFY2(exportGridToXls(grid, path, &error), qPrintable(error));

    const QList<Sheet> book = readBookWith(reader, path);
    QCOMPARE(book.size(), 1);
    const Sheet &s = book.first();
    QCOMPARE(s.name, QStringLiteral("Sayfa1"));
    // One header row plus one row per record.
    QCOMPARE(int(s.rows), kRows + 1);
    QCOMPARE(int(s.columns), 6); // GIZLI is not exported
    QCOMPARE(s.cells[0], (QList<QVariant>{"Stok No", "Durum", "Açıklama", "Fiyat", "Tarih", "Sipariş Tarihi"}));
    const IconSet &icons = StatusIcons::availability();
    for (int i = 0; i < kRows; ++i) {
        const QList<QVariant> &row = s.cells[i + 1];
        QCOMPARE(row[0].toDouble(), double(1000 + i));
        QCOMPARE(row[1].toString(), icons.text(i % 6));
        QCOMPARE(row[2].toString(), nameOf(i));
        if (i % 7 == 3)
            QVERIFY(!row[3].isValid());
        else
            QCOMPARE(row[3].toDouble(), 12.5 + i);
        // Row 0 expects "date:2026-01-01". VERILISTARIHI, with its half-day fraction, must come
        // back as a datetime cell instead.
        QCOMPARE(row[4].toString(), "date:" + dateText(kFirstDay + i % 365));
        QCOMPARE(row[5].toString(), "datetime:" + dateText(kFirstDay) + " 12:00:00");
    }
}

// The export must follow the view, not the dataset: hidden columns are dropped, the dragged order
// is used, and the DURUM filter still applies although its column is hidden. With 20 rows, DURUM
// in {1,3} keeps i = 1, 3, 7, 9, 13, 15, 19, and the descending sort reverses them to 1019 down to
// 1001.
void TestGridExport::followsColumnOrderSortAndFilter()
{
    TClientDataSet ds;
    ds.loadFromPacket(table(20));
    DataGrid grid(kColumns);
    grid.setDataSet(&ds);
    grid.setColumnVisible("DURUM", false);
    grid.setColumnVisible("TARIH", false);
    grid.setColumnVisible("VERILISTARIHI", false);
    QHeaderView *header = grid.view()->horizontalHeader();
    header->moveSection(header->visualIndex(grid.columnIndex("FIYAT")), 0); // user dragged "Fiyat" first
    grid.setColumnFilter("DURUM", {"1", "3"});
    grid.view()->sortByColumn(grid.columnIndex("STOKNO"), Qt::DescendingOrder);

    const QString path = m_dir.filePath("sirali.xls");
    QVERIFY(exportGridToXls(grid, path));
    const QList<Sheet> book = readBook(path);
    QCOMPARE(book.size(), 1);
    QCOMPARE(book[0].cells[0], (QList<QVariant>{"Fiyat", "Stok No", "Açıklama"}));
    QList<double> stoknos;
    for (int r = 1; r < book[0].cells.size(); ++r)
        stoknos << book[0].cells[r][1].toDouble();
    QCOMPARE(stoknos, (QList<double>{1019, 1015, 1013, 1009, 1007, 1003, 1001}));
}

void TestGridExport::longListGoesOnToASecondSheet()
{
    QFETCH(QString, reader);
    // Two columns keep the oversized workbook small.
    static const GridColumn columns[] = {{"STOKNO", "Stok No", 1, Show::Yes}, {"ADI", "Açıklama", 1, Show::Yes}};
    // Ten rows past one sheet's capacity, so the second sheet gets a repeated header plus 10 rows,
    // 11 in all.
    const int rows = kXlsRowsPerSheet + 10;
    TClientDataSet ds;
    ds.loadFromPacket(table(rows));
    DataGrid grid(columns);
    grid.setDataSet(&ds);
    const QString path = m_dir.filePath(reader + "-uzun.xls");
    QVERIFY(exportGridToXls(grid, path));
    const QList<Sheet> book = readBookWith(reader, path);
    QCOMPARE(book.size(), 2);
    QCOMPARE(int(book[0].rows), kXlsRowsPerSheet + 1);
    QCOMPARE(book[1].name, QStringLiteral("Sayfa2"));
    QCOMPARE(int(book[1].rows), 11);
    QCOMPARE(book[1].cells[0], (QList<QVariant>{"Stok No", "Açıklama"}));
    // The first record on the second sheet is record index kXlsRowsPerSheet, so no row is lost or
    // duplicated at the boundary.
    QCOMPARE(book[1].cells[1], (QList<QVariant>{QVariant(double(1000 + kXlsRowsPerSheet)), QVariant(nameOf(kXlsRowsPerSheet))}));
    QCOMPARE(book[1].cells[10][1].toString(), nameOf(rows - 1));
}

void TestGridExport::emptyGridWritesHeaderOnly()
{
    // Export still succeeds with no records, writing the header of the six visible columns.
    TClientDataSet ds; // never loaded
    DataGrid grid(kColumns);
    grid.setDataSet(&ds);
    const QString path = m_dir.filePath("bos.xls");
    QVERIFY(exportGridToXls(grid, path));
    const QList<Sheet> book = readBook(path);
    QCOMPARE(book.size(), 1);
    QCOMPARE(int(book[0].rows), 1);
    QCOMPARE(book[0].cells[0].size(), 6);
}

void TestGridExport::unwritablePathFails()
{
    TClientDataSet ds;
    ds.loadFromPacket(table(3));
    DataGrid grid(kColumns);
    grid.setDataSet(&ds);
    QString error;
    // The folder "yok" doesn't exist, so the write fails, an error text is set and no file is left
    // behind.
    QVERIFY(!exportGridToXls(grid, m_dir.filePath("yok/rapor.xls"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath("yok/rapor.xls")));
}

void TestGridExport::excelKaydet_data()
{
    // Answers are relative names later joined to the temporary directory.
    QTest::addColumn<QString>("answer"); // what the save dialog gives; empty: cancelled
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("reported");
    QTest::newRow("cancelled") << QString() << QString() << false;
    QTest::newRow("no extension") << "rapor" << "rapor.xls" << false;
    QTest::newRow("xlsx") << "rapor2.xlsx" << "rapor2.xls" << false;
    // A missing folder makes ExcelKaydet report exactly one error and write nothing.
    QTest::newRow("folder missing") << "yok/rapor" << QString() << true;
}

void TestGridExport::excelKaydet()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, reported);
    FakeSeams seams;
    // With nothing queued, the fake dialog returns no answer, which stands for cancelling.
    if (!answer.isEmpty())
        seams.saveAnswers << m_dir.filePath(answer);
    TClientDataSet ds;
    ds.loadFromPacket(table(5));
    DataGrid grid(kColumns);
    grid.setDataSet(&ds);

    // ExcelKaydet returns true only when a workbook was actually written.
    QCOMPARE(ExcelKaydet(grid), !written.isEmpty());
    QCOMPARE(seams.saveFilters, QStringList{"Excel (*.xls*)"});
    QCOMPARE(seams.dialogs.size(), 0); // no question, no success message
    QCOMPARE(seams.errors.size(), reported ? 1 : 0);
    // When the extension was replaced, no file may exist under the name as typed.
    if (!answer.isEmpty() && written != answer)
        QVERIFY(!QFile::exists(m_dir.filePath(answer)));
    if (!written.isEmpty()) {
        const QList<Sheet> book = readBook(m_dir.filePath(written));
        QCOMPARE(book.size(), 1);
        // Five records plus the header.
        QCOMPARE(int(book[0].rows), 6);
    }
}

// Generates main(), which runs every private slot with its data rows.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
