/*
 * Builds the look of picker lists and keeps track of which row in them is chosen. InitPickerGrid
 * comes first, then the column helpers, then the rows, and after a load either ShowLoaded or
 * RowChoice::Start places the active cell and the mark. The grid setters work on the cells last
 * picked with SetCol and SetRow, where -1 stands for the whole range, so the order of those calls
 * matters. The mouse and key handlers look at gBusy and choose nothing while it is set.
 */
#include "core/GridDialog.h"

#include "core/Globals.h"
#include "platform/grid/Spread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace griddialog {

QHBoxLayout* Line(const QList<QWidget*>& widgets, QWidget* stretching) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w, w == stretching ? 1 : 0);
  return row;
}

// Without a `left` widget a stretch takes its place, so the buttons stay at the right edge either
// way.
QHBoxLayout* ButtonRow(QWidget* left, const QList<QPushButton*>& buttons) {
  auto* row = new QHBoxLayout;
  if (left) row->addWidget(left, 1);
  else row->addStretch();
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

// Returns with redraw still off, so the caller turns it on once the columns are laid out. The lock
// and static text set here cover the whole grid; MarkerColumn and ButtonColumn change single
// columns and therefore have to run afterwards.
void InitPickerGrid(Spread* s, int cols) {
  s->SetReDraw(false);
  s->SetMaxRows(0);
  s->SetMaxCols(cols);
  s->SetFont(QStringLiteral("굴림"));
  s->SetDAutoHeadings(false);
  s->SetDAutoCellTypes(false);
  s->SetRowHeadersShow(false);
  s->SetOperationMode(Spread::OperationModeNormal);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 16);
  s->SetProtect(true);
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetLock(true);
  s->SetCellBorder(-1, -1, -1, -1, Spread::BorderTypeLeft | Spread::BorderTypeRight | Spread::BorderTypeTop | Spread::BorderTypeBottom,
                   Spread::Rgb(223, 223, 223), Spread::BorderStyleSolid);
}

void SetColumns(Spread* s, std::initializer_list<ColumnLook> cols) {
  // Columns count from 1 and row 0 is the heading, so the first entry lands in (1, 0).
  int col = 1;
  for (const ColumnLook& c : cols) {
    s->SetColWidth(col, c.width);
    s->SetText(col, 0, QString::fromUtf8(c.heading));
    ++col;
  }
}

void MarkerColumn(Spread* s, int col) {
  s->SetCol(col);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypePicture);
}

void ButtonColumn(Spread* s, int col, const QString& caption) {
  s->SetCol(col);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeButton);
  s->SetTypeButtonText(caption);
  s->SetTypeButtonColor(Spread::Rgb(255, 255, 255));
  // Undoes, for this column, the lock that InitPickerGrid put on the whole grid.
  s->SetLock(false);
}

QPixmap RowMarker() {
  // Drawn once, at the first call, and shared from then on. A QPixmap needs the GUI application
  // object, so that call must come after it exists.
  static const QPixmap marker = [] {
    QPixmap pm(14, 14);
    // A new QPixmap has undefined contents; the transparent fill lets the row colour show around
    // the triangle.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(231, 76, 60));
    p.setPen(Qt::NoPen);
    const QPointF tri[3] = {{3, 2}, {12, 7}, {3, 12}};
    p.drawPolygon(tri, 3);
    return pm;
  }();
  return marker;
}

void UnmarkRows(Spread* s, int markCol) {
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetBackColor(Spread::Rgb(255, 255, 255));
  // A markCol of 0 stops after the colours, which is how MarkRow clears the old row without
  // touching the pictures twice.
  if (markCol <= 0) return;
  s->SetCol(markCol);
  s->SetRow(-1);
  s->SetTypePictPicture(QPixmap());
}

void MarkRow(Spread* s, int row, int markCol) {
  // Checked before the old mark is cleared: in a list of 3 rows, row 0 or 4 leaves the present
  // mark standing.
  if (row < 1 || row > s->MaxRows()) return;
  UnmarkRows(s, 0);
  s->SetCol(-1);
  s->SetRow(row);
  s->SetBackColor(Spread::Rgb(255, 255, 214));
  if (markCol <= 0) return;
  s->SetCol(markCol);
  // Empties the whole marker column first, as the marker may still stand in the row chosen before.
  s->SetRow(-1);
  s->SetTypePictPicture(QPixmap());
  s->SetCol(markCol);
  s->SetRow(row);
  s->SetTypePictPicture(RowMarker());
}

QString CountText(int rows) { return QStringLiteral("총 ") + QString::number(rows) + QStringLiteral("개"); }

void ShowLoaded(Spread* s, QLabel* count, QWidget* searchBox, int focusCol, int markCol, int startRow) {
  if (count) count->setText(CountText(s->MaxRows()));
  if (s->MaxRows() == 0) {
    if (searchBox) searchBox->setFocus();
    return;
  }
  s->setFocus();
  // A start row past the end, say 5 in a list of 3, is treated like 0: the first row becomes
  // active and none is marked.
  if (startRow >= 1 && startRow <= s->MaxRows()) {
    s->SetActiveCell(focusCol, startRow);
    MarkRow(s, startRow, markCol);
  } else {
    s->SetActiveCell(focusCol, 1);
    UnmarkRows(s, markCol);
  }
}

// The grid is the QObject parent, so it deletes this object; do not delete it separately or put it
// on the stack beyond its grid.
RowChoice::RowChoice(Spread* grid, int markCol, std::function<void(int)> chosen)
    : QObject(grid), grid_(grid), markCol_(markCol), chosen_(std::move(chosen)) {
  connect(grid, &Spread::Click, this, [this](int, int row) {
    if (gBusy == 0 && row >= 1) Choose(row);
  });
  connect(grid, &Spread::LeaveCell, this, [this](int, int, int, int newRow, bool& cancel) {
    if (!cancel && gBusy == 0 && newRow >= 1) Choose(newRow);
  });
  connect(grid, &Spread::KeyDown, this, [this](int& keyCode, int) {
    // Up, down, page up and down, home and end: from no row the first
    // press lands on the row under the active cell.
    const bool moves = keyCode == 38 || keyCode == 40 || keyCode == 33 || keyCode == 34 || keyCode == 35 || keyCode == 36;
    if (!moves || row_ != 0 || gBusy != 0 || grid_->MaxRows() == 0) return;
    // Zeroing the code consumes the press, so the first arrow chooses the active row itself
    // instead of moving on to the next.
    keyCode = 0;
    Choose(qBound(1, grid_->ActiveRow(), grid_->MaxRows()));
  });
}

// Does not run `chosen_`, since this is the opener's value and not a choice of the user. The old
// row is dropped first, so a key that is not listed gives 0. Of several rows with the same key the
// first wins.
int RowChoice::Start(int keyCol, const QString& key, int focusCol) {
  row_ = 0;
  const QString k = key.trimmed();
  if (!k.isEmpty())
    for (int r = 1; r <= grid_->MaxRows(); ++r)
      if (grid_->GetText(keyCol, r).trimmed() == k) {
        row_ = r;
        break;
      }
  if (grid_->MaxRows() > 0) {
    grid_->SetActiveCell(focusCol, row_ > 0 ? row_ : 1);
    if (markCol_ < 0) return row_;
    if (row_ > 0) MarkRow(grid_, row_, markCol_);
    else UnmarkRows(grid_, markCol_);
  }
  return row_;
}

void RowChoice::Choose(int row) {
  if (row < 1 || row > grid_->MaxRows()) return;
  // Set before the callback runs, so that `chosen_` can already read the new row through Row().
  row_ = row;
  if (markCol_ >= 0) MarkRow(grid_, row, markCol_);
  if (chosen_) chosen_(row);
}

bool Chooses(int col, int row, int firstCol, int lastCol) {
  return gBusy == 0 && row >= 1 && col >= firstCol && (lastCol <= 0 || col <= lastCol);
}

void ChooseRows(Spread* s, int firstCol, int lastCol, std::function<void()> choose) {
  QObject::connect(s, &Spread::DblClick, s, [=](int col, int row) {
    if (Chooses(col, row, firstCol, lastCol)) choose();
  });
  QObject::connect(s, &Spread::KeyDown, s, [=](int& keyCode, int) {
    if (keyCode != 13) return;
    // Cleared before the test below, so Enter goes no further even when the column or gBusy
    // forbids choosing.
    keyCode = 0;
    // An active row of 0 counts as row 1. The number of rows is not tested here, so `choose` has
    // to cope with an empty list itself.
    if (Chooses(s->ActiveCol(), qMax(1, s->ActiveRow()), firstCol, lastCol)) choose();
  });
}

}  // namespace griddialog
