#include "gridexport.h"

#include "clientdataset.h"
#include "datagrid.h"
#include "iconset.h"
#include "xlsworkbook.h"

#include <QFileInfo>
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
        m_data = ds && ds->Active() ? &ds->data() : nullptr;
        for (int c : std::as_const(m_columns))
            m_fields.append(m_data ? grid.fieldOf(c) : -1);
    }

    int columnCount() const override { return int(m_columns.size()); }
    int rowCount() const override { return m_data ? int(m_records.size()) : 0; }
    QString caption(int column) const override { return m_grid.column(m_columns[column]).headerText(); }
    int widthPx(int column) const override { return m_grid.columnWidth(m_grid.column(m_columns[column]).key()); }

    XlsCell cell(int row, int column) const override
    {
        const int f = m_fields[column];
        const int r = m_records[size_t(row)];
        if (f < 0 || f >= m_data->columnCount() || r < 0 || r >= m_data->rowCount() || m_data->isNull(r, f))
            return {};
        const GridColumn &col = m_grid.column(m_columns[column]);
        if (col.kind == Kind::Custom)
            return {};
        if (col.kind == Kind::Icon)
            return {XlsCell::Kind::Text, 0, col.icons ? col.icons().text(int(m_data->intValue(r, f))) : QString()};
        switch (m_data->fields()[f].type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
            return {XlsCell::Kind::Number, double(m_data->intValue(r, f))};
        case FieldType::Float:
        case FieldType::Currency:
            return {col.kind == Kind::Check ? XlsCell::Kind::Number : XlsCell::Kind::Money, m_data->floatValue(r, f)};
        case FieldType::DateTime: {
            const double day = m_data->floatValue(r, f);
            return {day == std::floor(day) ? XlsCell::Kind::Date : XlsCell::Kind::DateTime, day};
        }
        case FieldType::String:
            return {XlsCell::Kind::Text, 0, m_data->stringRef(r, f)};
        case FieldType::Blob:
            return {};
        }
        return {};
    }

private:
    const DataGrid &m_grid;
    QList<int> m_columns;
    std::vector<int> m_records;
    QList<int> m_fields;
    const TableData *m_data = nullptr;
};

} // namespace

QString xlsPath(const QString &chosen)
{
    const QFileInfo fi(chosen);
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString dir = chosen.left(chosen.size() - name.size());
    return dir + base + QStringLiteral(".xls");
}

bool exportGridToXls(const DataGrid &grid, const QString &path, QString *error)
{
    return writeXlsWorkbook(GridTable(grid), path, error);
}
