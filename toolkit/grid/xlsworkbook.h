#pragma once
// Writes a table as an Excel 97-2003 workbook (.xls): BIFF8 records in the
// "Workbook" stream of an OLE2 compound file, the container written by libgsf.
//
// Cells are asked for twice (once to lay out the shared strings and the sheet
// offsets, once to write), and the records go to the file as they are made.
// Text cells are views of the caller's strings: the only text-sized memory
// the writer holds is the index of distinct strings, which points into them.

#include <QString>
#include <QStringView>

struct XlsCell {
    enum class Kind {
        Blank,    // nothing written
        Number,   // general format
        Money,    // "#,##0.00"
        Date,     // day number since 30 December 1899, shown as a date
        DateTime, // the same with the time of day
        Text,
    };
    Kind kind = Kind::Blank;
    double number = 0;
    QStringView text = {}; // must stay valid until the workbook is written
};

class XlsTable
{
public:
    virtual ~XlsTable() = default;
    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QStringView caption(int column) const = 0; // valid until the workbook is written
    virtual int widthPx(int column) const { Q_UNUSED(column); return 0; } // 0: the sheet's default
    // Must answer the same on every call for the same cell.
    virtual XlsCell cell(int row, int column) const = 0;
};

// A sheet holds 65 536 rows: longer tables go on to "Sayfa2", "Sayfa3", ...,
// each with the header row again. Columns past the 256th are left out.
constexpr int kXlsRowsPerSheet = 65535; // data rows under the header
constexpr int kXlsMaxColumns = 256;
constexpr int kXlsMaxText = 32767;      // characters a cell holds

// Writes (and replaces) `path`. False with the reason in `*error`.
bool writeXlsWorkbook(const XlsTable &table, const QString &path, QString *error = nullptr);
