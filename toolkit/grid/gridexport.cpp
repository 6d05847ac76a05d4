/*
 * Exports a DataGrid through an XlsTable adapter that the workbook writer reads from. The
 * constructor takes a snapshot of the visible columns, the records in view order and each column's
 * field, type and icon texts. cell() then builds each value on demand from the dataset's typed
 * storage. xlsPath derives the target name, and exportGridToXls passes a temporary adapter to
 * writeXlsWorkbook.
 */
#include "gridexport.h"

#include "clientdataset.h"
#include "datagrid.h"
#include "iconset.h"
#include "xlsworkbook.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace {

// Reads the cells straight from the dataset's typed columns: no text is
// made for numbers and dates, and text cells share the dataset's strings.
class GridTable : public XlsTable
{
public:
    explicit GridTable(const DataGrid &grid)
        : m_grid(grid), m_columns(grid.visibleColumnsInOrder()), m_records(grid.recordsInViewOrder())
    {
        const TClientDataSet *ds = grid.dataSet();
        // With no dataset or an inactive one, m_data stays null: every field becomes -1 and
        // rowCount reports 0, so the table has its columns but no rows.
        m_data = ds && ds->Active() ? &ds->data() : nullptr;
        for (int c : std::as_const(m_columns)) {
            const GridColumn &col = grid.column(c);
            const int f = m_data ? grid.fieldOf(c) : -1;
            // A field index outside the data's columns counts as no field; the type then stays
            // Blob and every cell of that column is empty.
            Column out{col.headerText(), col.kind, f < 0 || f >= m_data->columnCount() ? -1 : f, FieldType::Blob, {}};
            if (out.field >= 0)
                out.type = m_data->fields()[out.field].type;
            if (col.kind == Kind::Icon && col.icons)
                for (const IconSet::Entry &e : col.icons().entries())
                    out.icons.insert(e.value, e.text);
            m_out.append(out);
        }
    }

    int columnCount() const override { return int(m_columns.size()); }
    int rowCount() const override { return m_data ? int(m_records.size()) : 0; }
    QStringView caption(int column) const override { return m_out[column].caption; }
    // Widths are looked up by column key, so they follow the user's current sizing.
    int widthPx(int column) const override { return m_grid.columnWidth(m_grid.column(m_columns[column]).key()); }

    XlsCell cell(int row, int column) const override
    {
        const Column &col = m_out[column];
        const int f = col.field;
        const int r = m_records[size_t(row)];
        // An empty cell is returned for a column with no field, a custom-painted column, a record
        // index outside the data or a null value.
        if (f < 0 || col.kind == Kind::Custom || r < 0 || r >= m_data->rowCount() || m_data->isNull(r, f))
            return {};
        if (col.kind == Kind::Icon) {
            // Icon columns export the description of the stored integer; a value with no icon
            // entry gives an empty cell.
            const auto it = col.icons.constFind(int(m_data->intValue(r, f)));
            return it == col.icons.cend() ? XlsCell{} : XlsCell{XlsCell::Kind::Text, 0, *it};
        }
        switch (col.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
            return {XlsCell::Kind::Number, double(m_data->intValue(r, f))};
        case FieldType::Float:
        case FieldType::Currency:
            // A float shown as a check box is written as a plain number, while other floats and
            // currency are written as money.
            return {col.kind == Kind::Check ? XlsCell::Kind::Number : XlsCell::Kind::Money, m_data->floatValue(r, f)};
        case FieldType::DateTime: {
            // A whole day number is a date alone: 45000.0 becomes a Date cell and 45000.5 a
            // DateTime.
            const double day = m_data->floatValue(r, f);
            return {day == std::floor(day) ? XlsCell::Kind::Date : XlsCell::Kind::DateTime, day};
        }
        case FieldType::String:
            // Text cells refer to the dataset's string rather than making their own.
            return {XlsCell::Kind::Text, 0, m_data->stringRef(r, f)};
        case FieldType::Blob:
            return {};
        }
        return {};
    }

private:
    // What the writer needs of a column, taken once; captions and icon
    // texts are kept here, as cells point into them.
    struct Column {
        QString caption;
        Kind kind;
        int field;
        FieldType type;
        QHash<int, QString> icons;
    };

    const DataGrid &m_grid;
    QList<int> m_columns;
    std::vector<int> m_records;
    QList<Column> m_out;
    const TableData *m_data = nullptr;
};

} // namespace

QString xlsPath(const QString &chosen)
{
    const QFileInfo fi(chosen);
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a leading dot as part of the name, so ".rapor" gives ".rapor.xls".
    const QString base = dot > 0 ? name.left(dot) : name;
    // The directory is the chosen text minus the file name, so a dot in a folder name is never
    // cut.
    const QString dir = chosen.left(chosen.size() - name.size());
    return dir + base + QStringLiteral(".xls");
}

bool exportGridToXls(const DataGrid &grid, const QString &path, QString *error)
{
    return writeXlsWorkbook(GridTable(grid), path, error);
}
