// Reading the first sheet of a workbook the user chose, for the screens that
// import a sheet into a hidden grid before they take its rows.
#pragma once
#include <QString>

class QComboBox;
class QLabel;
class QWidget;
class Spread;

namespace sheetread {

// Lists the workbook's sheets into `sheets` (in workbook order, the first
// chosen, without firing its signals) and imports the first sheet, heading
// row included, into `into`; the log is "log.txt" in the program folder. A
// file that cannot be read is reported (after `loading` is hidden) and
// gives false.
bool ReadFirstSheet(const QString& path, QComboBox* sheets, Spread* into, int* handle, QWidget* loading);

// The file chooser of those dialogs ("엑셀파일 선택하기", .xls and .xlsx): the
// chosen path goes into `path` (empty when none was chosen) and is read as
// ReadFirstSheet reads it, `loading` shown meanwhile. False when nothing
// was chosen or the file could not be read.
bool ChooseAndReadFirstSheet(QWidget* owner, QLabel* path, QComboBox* sheets, Spread* into, int* handle,
                             QWidget* loading);

// The framed notice shown over the middle of such a dialog while a sheet is
// read, hidden until then.
QLabel* MakeLoadingNotice(QWidget* parent);

}  // namespace sheetread
