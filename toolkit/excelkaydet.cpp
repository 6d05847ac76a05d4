/*
 * Asks the seams for a save path and writes the grid to it through xlsPath and the XLS exporter.
 * An export error is reported; a cancelled dialog returns false without a message.
 */
#include "excelkaydet.h"

#include "gridexport.h"
#include "messages.h"
#include "seams.h"

bool ExcelKaydet(const DataGrid &grid)
{
    const QString chosen = Seams::instance().saveFileName(QStringLiteral("Excel (*.xls*)"));
    if (chosen.isEmpty())
        return false;
    QString error;
    if (exportGridToXls(grid, xlsPath(chosen), &error))
        return true;
    ReportError(error);
    return false;
}
