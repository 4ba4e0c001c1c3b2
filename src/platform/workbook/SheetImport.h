// The grid's sheet import: list a workbook's sheets, then load one of them,
// heading row included, into a grid. Every step is noted in a log file (the
// screens pass "log.txt" in the program folder).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Spread;

namespace workbook {

// Opens the workbook and lists its sheet names in workbook order. `count`
// receives their number and `handle` a number that ImportSheet takes; with
// `replaceLog` the log file starts afresh. False for a file that cannot be
// read (names empty, count 0, handle 0), with the reason in the log.
bool ReadSheetList(const QString& fileName, QStringList& names, int& count, const QString& logFile, int& handle,
                   bool replaceLog);

// Loads the named sheet of the workbook behind `handle` into the grid: the
// grid's rows become the sheet's rows (sheet row 1 is grid row 1), its
// columns at least the sheet's, every cell the text the sheet shows. The
// grid keeps what it had when the import fails.
bool ImportSheet(Spread& spd, int handle, const QString& sheetName);

// The cells of the last imported sheet that hold a formula, as (row, column).
// A formula's cell shows the value the file keeps for it, which an .xls
// read here never has: a screen that takes values refuses such cells.
QList<QPair<int, int>> LastImportFormulas();

// The reason of the last failure of either call, for a screen that shows it.
QString LastImportError();

}  // namespace workbook
