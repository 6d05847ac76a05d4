#pragma once
// What every "Excel Kaydet" button does: the save dialog (filter
// "Excel|*.xls*", no question about an existing file), then the grid written
// as an Excel 97-2003 workbook to the chosen path with the extension ".xls".
// A path that cannot be written goes to the default error report.

class DataGrid;

// True when a workbook was written.
bool ExcelKaydet(const DataGrid &grid);
