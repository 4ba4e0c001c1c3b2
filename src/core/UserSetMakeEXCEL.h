// Grid export: any grid saved as a workbook in a folder the user picks, named
// after the list and today's date, and opened with the desktop's program for
// workbooks. The file is an Office Open XML workbook (.xlsx).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QWidget;
class Spread;

// Writes the grid's heading row(s) (two with a non-zero `headFlag`), the first
// of them bold on yellow, then every data row, to sheet "Sheet1" of
// <folder>/<title><YYYYMMDD>.xlsx, and opens the file. The grid is not changed.
void SpreadToExcel(Spread* spd, QWidget* owner, const QString& title, int headFlag);

// The folder the user chooses, or an empty text when the user cancels.
QString BrowseFolder(QWidget* owner, const QString& prompt, const QString& startDir);

// The export's file name: the title with the characters that a file name
// cannot hold replaced by "_", the date as YYYYMMDD, ".xlsx".
QString ExportFileName(const QString& title, const QDate& date);

// Opens a written workbook; false when nothing could open it. The default
// hands it to the desktop (and, while a test script runs, to nobody).
using WorkbookOpener = std::function<bool(const QString& path)>;
void SetWorkbookOpener(WorkbookOpener opener);
// Opens a written workbook with that opener.
bool OpenWorkbook(const QString& path);
// The desktop's program for the file, through xdg-open, whose exit status is
// waited for (the busy flag up meanwhile): false when no program took it.
bool OpenWithDesktop(const QString& path);
// OpenWorkbook, and when nothing opened the file, the message that it is
// saved, with its full path so that the user can open it by hand.
void OpenWorkbookOrTell(const QString& path, const QString& title);
