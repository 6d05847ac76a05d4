#pragma once
// "Excel Kaydet": a grid's content as an Excel 97-2003 workbook. The visible
// columns in their current order with their captions as the header row, then
// every row the grid lists (in its sort order, through its filters, groups
// expanded); numbers, money and dates as typed cells, icon columns as their
// description.

#include <QString>

class DataGrid;

// The path the workbook is written to: its extension replaced by ".xls", or
// ".xls" appended when it has none ("rapor" and "rapor.xlsx" give "rapor.xls").
QString xlsPath(const QString &chosen);

// Writes the grid to `path`, replacing a file there. False with the reason in `*error`.
bool exportGridToXls(const DataGrid &grid, const QString &path, QString *error = nullptr);
