#!/usr/bin/python3
# Prints a workbook as xlrd reads it, as JSON: per sheet its name, size and
# cells (numbers, texts, "date:"/"datetime:" texts for dates, null when empty).
# Anything xlrd complains about goes to stderr, which the test wants empty.
import json
import sys

import xlrd


def cell_value(book, cell):
    if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
        return None
    if cell.ctype == xlrd.XL_CELL_DATE:
        y, mo, d, h, mi, s = xlrd.xldate_as_tuple(cell.value, book.datemode)
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        day = "%04d-%02d-%02d" % (y, mo, d)
        if "h" in fmt.lower():
            return "datetime:%s %02d:%02d:%02d" % (day, h, mi, s)
        return "date:" + day
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return float(cell.value)
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cell.value
    return "ctype:%d" % cell.ctype


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=sys.stderr)
    sheets = []
    for sheet in book.sheets():
        cells = [[cell_value(book, sheet.cell(r, c)) for c in range(sheet.ncols)]
                 for r in range(sheet.nrows)]
        sheets.append({"name": sheet.name, "rows": sheet.nrows, "columns": sheet.ncols, "cells": cells})
    json.dump(sheets, sys.stdout, ensure_ascii=True)


main()
