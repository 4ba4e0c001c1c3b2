// The frame of the dialogs that list rows in a grid and hand the chosen one
// back to their opener (the code and coupon pickers, the customer and address
// searches): the search line and the button row, the pickers' list look, the
// chosen row marked, the count, and double-click or Enter choosing the row.
#pragma once
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class Spread;

namespace griddialog {

// A line of widgets in order; `stretching` (one of them, or nullptr) takes the room.
QHBoxLayout* Line(const QList<QWidget*>& widgets, QWidget* stretching = nullptr);
// The bottom row: `left` (or nothing) taking the room, then the buttons at the right.
QHBoxLayout* ButtonRow(QWidget* left, const QList<QPushButton*>& buttons);

// The pickers' list: `cols` columns and no rows, no row headings, heading row
// 15 and rows 16 high, locked static text with grey borders.
void InitPickerGrid(Spread* grid, int cols);
struct ColumnLook {
  const char* heading;
  double width;  // 0 hides nothing by itself; HideCol does
};
// Headings and widths from column 1 on.
void SetColumns(Spread* grid, std::initializer_list<ColumnLook> cols);
// The whole column holds the chosen row's marker.
void MarkerColumn(Spread* grid, int col);
// The whole column a white button with `caption`, unlocked.
void ButtonColumn(Spread* grid, int col, const QString& caption);

// The marker of the chosen row.
QPixmap RowMarker();
// The chosen row pale yellow, the others white; with markCol > 0 the marker
// stands in that column of the chosen row only. Rows outside the grid: nothing.
void MarkRow(Spread* grid, int row, int markCol);

// No row marked: every row white, no marker in markCol (> 0).
void UnmarkRows(Spread* grid, int markCol);

// "총 n개".
QString CountText(int rows);
// After a list was loaded: the count, then the focus in `searchBox` when
// nothing is listed, else in the grid on `startRow`'s `focusCol`, marked;
// startRow 0 marks no row (the active cell stays on the first).
void ShowLoaded(Spread* grid, QLabel* count, QWidget* searchBox, int focusCol, int markCol, int startRow = 1);

// The row of a picker's list that the user has chosen, the one Enter hands
// back. A list starts on the row of the opener's current value, or on none;
// a click on a row or a move of the active cell chooses one, and the first
// arrow key from none chooses the row under the active cell. With none
// chosen, Enter closes the picker without a change: a picker never hands
// back a row the user did not choose. Lives as long as its grid.
class RowChoice : public QObject {
 public:
  // `chosen` (may be empty) runs after a row was chosen; markCol as
  // MarkRow's, below 0 for a list that shows its choice by the active cell only.
  RowChoice(Spread* grid, int markCol, std::function<void(int row)> chosen = {});
  // After a load: the row whose `keyCol` holds `key` (both trimmed) becomes
  // the active, marked row at `focusCol`; none when the key is empty or not
  // listed. Returns that row, or 0.
  int Start(int keyCol, const QString& key, int focusCol);
  // The chosen row, 0 for none.
  int Row() const { return row_; }
  void Choose(int row);

 private:
  Spread* grid_;
  int markCol_;
  std::function<void(int)> chosen_;
  int row_ = 0;
};

// Whether a double-click on (col, row) chooses: a row of the list, in columns
// firstCol..lastCol (lastCol 0: any), while the program is not busy.
bool Chooses(int col, int row, int firstCol, int lastCol);
// A double-click on a row in columns firstCol..lastCol (lastCol 0: any) or
// Enter on the grid runs `choose`, unless the program is busy. Enter always
// stops there.
void ChooseRows(Spread* grid, int firstCol, int lastCol, std::function<void()> choose);

}  // namespace griddialog
