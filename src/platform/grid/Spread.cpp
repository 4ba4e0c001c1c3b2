/*
 * Implements a grid control whose setters write to a shared SpreadData store that a model, a
 * delegate and up to two table views draw from. Most cell setters act on the cell, row, column or
 * whole grid that Col and Row address, -1 meaning all of them. Work that changes the shape ends in
 * Relayout, ApplySpans or Restyle, and the rest in CellsChanged or Repaint; the constructor leaves
 * the first layout pending, and callers that need geometry run Settle first. The data source
 * overloads collect texts in separate columns and swap them in at the end, then widen columns and
 * lay out once.
 */
#include "Spread.h"

#include "SpreadFormula.h"
#include "SpreadParts.h"
#include "platform/db/Ado.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Row 0 and SpreadHeader are two names for the first heading row. After this step 0 no longer
// occurs, so the code below can take -1 as all rows, anything lower as a heading row and 1 upwards
// as data.
int NormRow(int row) { return row == 0 ? Spread::SpreadHeader : row; }

// The setters here call this before they write anything, so a refused value leaves the grid as it
// was. Being noreturn, it can also end a switch's default branch.
[[noreturn]] void Refuse(const char* what) { throw SpreadError(QStringLiteral("그리드 속성 값이 올바르지 않습니다 (%1)").arg(QLatin1String(what))); }

// Both ends are allowed. A range of 0 to 0 therefore accepts the single value 0, which is how the
// style setters with one supported style use it.
void CheckRange(int value, int lo, int hi, const char* what) {
  if (value < lo || value > hi) Refuse(what);
}

// What a -1 reads as: the first column / row.
int ReadCol(int col) { return col == -1 ? 1 : col; }
// Together with ReadCol this lets a getter answer while Col or Row addresses a whole line: after a
// write with Row -1, reading gives the value in force in row 1.
int ReadRow(int row) { return row == -1 ? 1 : NormRow(row); }

// Stores one setting for whatever Col and Row address. A -1 is passed on as it is, so a whole
// column costs one entry however many rows it has. The new stamp makes this write win over earlier
// ones covering the same cell: bold set for column 3 hides an older setting at (3, 5), and a later
// write at (3, 5) wins there again.
template <class T>
void Write(SpreadData& d, CellLayer<T>& layer, const T& value) {
  const int c = d.col, r = NormRow(d.row);
  layer.Set(c, r, value, d.NextStamp());
  d.CellsChanged(c, r, c, r);
}

// The fallback is what a cell shows when no level of the layer covers it. Each getter names its
// own, so it has to agree with what the painting takes for an unset cell.
template <class T>
T Read(const SpreadData& d, const CellLayer<T>& layer, const T& fallback) {
  return layer.Value(ReadCol(d.col), ReadRow(d.row), fallback);
}

// Writes the text of what (col, row) address: -1 spreads over all columns
// (1..MaxCols) or all rows (1..MaxRows).
void WriteText(SpreadData& d, int col, int row, QStringView text) {
  row = NormRow(row);
  // All columns begin at 1: the row-header column 0 is reached only when it is addressed by
  // itself.
  const int c1 = col == -1 ? 1 : col, c2 = col == -1 ? d.maxCols : col;
  // A heading row is one line, so only the columns are spread out here. The test is for less than
  // -1 because -1 itself means all data rows.
  if (row < -1) {
    for (int c = c1; c <= c2; ++c) d.StoreText(c, row, text);
  } else {
    // Unlike the settings, texts have no column or row level; -1 is written out cell by cell. With
    // both at -1 in a grid of 500 by 500 that makes 250000 calls of StoreText.
    const int r1 = row == -1 ? 1 : row, r2 = row == -1 ? d.maxRows : row;
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r) d.StoreText(c, r, text);
  }
  // One notice for the whole block after the loops, with -1 left in place for a full line, rather
  // than one notice for each cell.
  d.CellsChanged(col, row, col, row);
}

// The decimal digits of `n`, written backwards into the end of `buf`.
QStringView DigitsView(qint64 n, char16_t (&buf)[24]) {
  // The result is a view into buf and holds only until buf is used again. The longest number, the
  // smallest qint64, needs 19 digits and a sign, so 24 places are enough.
  char16_t* p = std::end(buf);
  // Negating in unsigned arithmetic also gives the right magnitude for the smallest qint64, whose
  // positive counterpart does not fit the signed type.
  quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
  // The body runs before the test so that 0 gives one digit. For -307 the loop puts down 7, 0 and
  // 3 from the right, then the sign goes in front.
  do {
    *--p = char16_t(u'0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 0) *--p = u'-';
  return QStringView(p, std::end(buf) - p);
}

// The text a bound value shows: whole numbers without decimals, others as
// they convert. Texts are viewed in place and integers written into `buf`;
// only other values are made into `made`.
QStringView ValueView(const QVariant& v, QString& made, char16_t (&buf)[24]) {
  // The view returned may point into v, made or buf. It must be used before the next call with the
  // same buffers and while v still lives unchanged.
  const int type = v.typeId();
  // A NULL text holds an empty text: no need to ask whether it is null.
  if (type == QMetaType::QString) return *static_cast<const QString*>(v.constData());
  // A NULL of another type shows as an empty text, not as 0.
  if (v.isNull() || !v.isValid()) return {};
  switch (type) {
    case QMetaType::LongLong:
      return DigitsView(*static_cast<const qlonglong*>(v.constData()), buf);
    case QMetaType::Int:
      return DigitsView(*static_cast<const int*>(v.constData()), buf);
    case QMetaType::Double: {
      const double x = *static_cast<const double*>(v.constData());
      // A whole double takes the integer path and shows no decimals: 1500.0 gives 1500, while 2.5
      // goes on to the conversion below.
      if (x == double(qint64(x))) return DigitsView(qint64(x), buf);
      // Fifteen significant digits hide the binary remainder of a sum: 0.1 + 0.2 shows as 0.3 and
      // not as 0.30000000000000004.
      made = QString::number(x, 'g', 15);
      return made;
    }
    default:
      made = v.toString();
      return made;
  }
}

bool IsWindowsKoreanFont(const QString& name) {
  static const QStringList names = {QStringLiteral("굴림"), QStringLiteral("굴림체"), QStringLiteral("돋움"),
                                    QStringLiteral("돋움체"), QStringLiteral("Gulim"), QStringLiteral("GulimChe"),
                                    QStringLiteral("Dotum"), QStringLiteral("DotumChe")};
  // The comparison ignores case, so a screen's gulim matches Gulim. SetFont puts the house font in
  // place of these names.
  return names.contains(name, Qt::CaseInsensitive);
}

}  // namespace

// A colour number carries red in its lowest byte, then green, then blue, the reverse of the usual
// web notation: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
QColor Spread::ToQColor(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
quint32 Spread::FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
QString Spread::HouseFontName() { return QStringLiteral("NanumGothic"); }

Spread::Spread(QWidget* parent) : QWidget(parent), d_(std::make_unique<SpreadData>()) {
  SpreadData& d = *d_;
  // The back pointer is set before the model, delegate and view are made, since all three are
  // given the address of this data.
  d.q = this;
  d.look.fontName = HouseFontName();
  d.model = new SpreadModel(&d, this);
  d.delegate = new SpreadDelegate(&d, this);
  d.view = new SpreadView(&d, false, this);
  d.view->setItemDelegate(d.delegate);
  d.view->setModel(d.model);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(d.view);
  // Focus given to the control goes to the table inside it, so that keys reach the cells.
  setFocusProxy(d.view);
  d.WatchWidths(d.view);
  // The frozen view lies over this one and has to follow its size; eventFilter watches the
  // viewport for that.
  d.view->viewport()->installEventFilter(this);

  d.blink = new QTimer(this);
  d.blink->setInterval(500);
  connect(d.blink, &QTimer::timeout, this, [this] {
    // The phase counts on while the grid is hidden, and only the repaint is spared. PictureAt
    // takes the phase modulo the number of frames, so it never has to be set back.
    ++d_->blinkPhase;
    if (isVisible()) d_->Repaint();
  });
  // The focus sits on child widgets, so the control's own focusOutEvent would not tell when the
  // user leaves the grid. Watching the whole application and comparing both ends lets moves
  // between the table and its children pass without a signal.
  d.focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(old) && !inside(now)) emit LostFocus();
  });

  // Gives the store its default size at once, so that texts and settings can be written before any
  // layout has taken place.
  d.ResizeStore();
  // The default shape is laid out when first needed: a list sets its own
  // shape and size (redraw off) before anything shows, and laying out 500 by
  // 500 cells in two views first would be thrown away.
  d.pendingReset = true;
}

// Builds the second table that keeps the frozen columns in place. It is a child of the main view,
// shares its model and delegate and goes with it when that view is deleted.
void SpreadData::MakeFrozen() {
  frozen = new SpreadView(this, true, view);
  frozen->setItemDelegate(delegate);
  frozen->setModel(model);
  // A view gets a selection model of its own from setModel, and replacing it does not delete it.
  // It is kept here and deleted after the exchange; both tables then show and change one
  // selection.
  QItemSelectionModel* own = frozen->selectionModel();
  frozen->setSelectionModel(view->selectionModel());
  delete own;
  // The two vertical scroll bars drive each other. This does not run in circles, because a scroll
  // bar emits valueChanged only when its value really changes.
  QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, frozen->verticalScrollBar(),
                   &QScrollBar::setValue);
  QObject::connect(frozen->verticalScrollBar(), &QScrollBar::valueChanged, view->verticalScrollBar(),
                   &QScrollBar::setValue);
  WatchWidths(frozen);
  // The new view starts without spans, so the record of what it holds starts empty too.
  viewSpans[1].clear();
}

void SpreadData::WatchWidths(SpreadView* v) {
  // A column the user widens keeps its width in both views.
  QObject::connect(v->Heading(), &QHeaderView::sectionResized, q, [this, v](int col, int, int px) {
    // Only a drag of the user's counts; the layout code resizes sections too.
    if (px <= 0 || QGuiApplication::mouseButtons() == Qt::NoButton || !v->Heading()->underMouse()) return;
    // The width is kept in the same places SetColWidth writes, in units and not pixels, so the
    // next layout brings the user's width back.
    const double units = SpreadData::PixelsToColUnits(px);
    if (col == 0) look.rowHeaderWidth = units;
    else colWidth[col] = units;
    // The other view is looked up when the signal comes and not when it is connected: the frozen
    // view may be made long after the main view was wired, or not at all.
    SpreadView* other = v == view ? frozen : view;
    if (other && !other->isColumnHidden(col)) other->setColumnWidth(col, px);
    UpdateFrozen();
  });
}

Spread::~Spread() {
  // The views go first, while the store they read is still there.
  d_->dying = true;
  // Deleting the view can move the focus, and the handler would then emit LostFocus from an object
  // halfway through its destruction.
  disconnect(d_->focusWatch);
  d_->blink->stop();
  delete d_->view;
  // The frozen view was deleted along with its parent, so both pointers are emptied together.
  d_->view = d_->frozen = nullptr;
  delete d_->tip;
}

bool Spread::eventFilter(QObject* watched, QEvent* event) {
  // The dying test has to come first, because the destructor empties the view pointer that the
  // next test follows. The event is only observed and goes on to the viewport as usual.
  if (!d_->dying && watched == d_->view->viewport() && event->type() == QEvent::Resize) d_->UpdateFrozen();
  return QWidget::eventFilter(watched, event);
}

void Spread::showEvent(QShowEvent* event) {
  // A frozen view that is due is made by a full layout, so one is asked for here and done by
  // Settle before the grid first paints.
  if (d_->FrozenDue()) d_->pendingReset = true;
  d_->Settle();
  QWidget::showEvent(event);
}

void Spread::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d_->UpdateFrozen();
}

void Spread::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }

// --- addressing and size ----------------------------------------------------------

void Spread::SetCol(int col) {
  // SpreadHeader given as a column means the row-header column, which is stored as 0. Columns need
  // no further translation after this, unlike rows.
  if (col == SpreadHeader) col = 0;
  if (col < -1) Refuse("Col");
  d_->col = col;
}
int Spread::Col() const { return d_->col; }

void Spread::SetRow(int row) {
  // Row 0 is accepted and kept as given, so Row() returns what was set; the methods that use it
  // pass it through NormRow. There is no upper limit here: a row beyond MaxRows can be addressed.
  if (row < -1 && row != SpreadHeader && row != SpreadHeader2) Refuse("Row");
  d_->row = row;
}
int Spread::Row() const { return d_->row; }

void Spread::SetMaxRows(int rows) {
  if (rows < 0) Refuse("MaxRows");
  SpreadData& d = *d_;
  if (rows == d.maxRows) return;
  const int old = d.maxRows;
  d.maxRows = rows;
  // The store must have its new size before the model reports the rows, because the views may read
  // them as soon as they are told.
  d.ResizeStore();
  // The quick path below changes the model and the views in place, which makes sense only when
  // they are laid out already and drawing.
  if (!d.redraw || d.pendingReset || d.dying) {
    d.Relayout();
    return;
  }
  // Editor grids add their lines one by one: only the rows at the end change.
  d.model->ResizeRows(rows);
  d.viewSpansKnown = false;  // the view drops or cuts the spans of rows it loses
  // Growing leaves the spans as they are; shrinking may cut some, so they are put in again from
  // the full list.
  if (rows < old && !d.spans.empty()) d.ApplySpans();
  d.SetActive(d.activeCol, d.activeRow);
  d.UpdateFrozen();
  d.Repaint();
}
int Spread::MaxRows() const { return d_->maxRows; }

void Spread::SetMaxCols(int cols) {
  if (cols < 0) Refuse("MaxCols");
  if (cols == d_->maxCols) return;
  d_->maxCols = cols;
  d_->ResizeStore();
  // A change in columns always takes the full layout; the path for single lines that SetMaxRows
  // has is for rows only.
  d_->Relayout();
}
int Spread::MaxCols() const { return d_->maxCols; }

int Spread::ActiveCol() const { return d_->activeCol; }
int Spread::ActiveRow() const { return d_->activeRow; }

// Rows count from 1 and column 0 is the row header, so the model index uses row - 1 but col
// unchanged: cell (3, 5) lies at model row 4, column 3. A cell beyond the grid's size is passed to
// SetActive but not scrolled to.
void Spread::SetActiveCell(int col, int row) {
  if (col < 0 || row < 1) Refuse("ActiveCell");
  d_->SetActive(col, row);
  d_->Settle();
  if (d_->redraw && row <= d_->maxRows && col <= d_->maxCols)
    d_->view->scrollTo(d_->model->index(row - 1, col));
}

int Spread::TopRow() const {
  d_->Settle();
  const int r = d_->view->rowAt(0);
  // An empty grid has no row at the top and answers 1, so callers always get a valid row number.
  return r < 0 ? 1 : r + 1;
}

void Spread::SetTopRow(int row) {
  if (row < 1) Refuse("TopRow");
  if (!d_->redraw || row > d_->maxRows) return;
  d_->Settle();
  // scrollTo brings the column of its index into view as well, so a column already on screen is
  // chosen. The right edge is tried first, and the left when the columns do not reach that far;
  // with no column at all there is nothing to scroll.
  int col = d_->view->columnAt(d_->view->viewport()->width() - 1);
  if (col < 0) col = d_->view->columnAt(0);
  if (col < 0) return;
  d_->view->scrollTo(d_->model->index(row - 1, col), QAbstractItemView::PositionAtTop);
}

// The frozen view covers the left part of the main one, so this many pixels of the main viewport
// are out of sight. While it is missing or hidden nothing is covered.
static int FrozenWidth(const SpreadData& d) {
  return d.frozen && d.frozen->isVisible() ? d.frozen->width() : 0;
}

int Spread::LeftCol() const {
  d_->Settle();
  const int c = d_->view->columnAt(FrozenWidth(*d_));
  // The answer is never a frozen column or the row header: with 2 frozen columns it is at least 3,
  // with none at least 1.
  return c < 0 ? d_->look.colsFrozen + 1 : std::max(c, d_->look.colsFrozen + 1);
}

void Spread::SetLeftCol(int col) {
  if (col < 1) Refuse("LeftCol");
  if (!d_->redraw || col > d_->maxCols) return;
  d_->Settle();
  QScrollBar* sb = d_->view->horizontalScrollBar();
  // The column's position is relative to the viewport, so it is added to the present scroll value.
  // With the bar at 50, the column at 340 and 100 pixels frozen, the bar goes to 290 and the
  // column starts right beside the frozen part. The scroll bar limits values beyond its end.
  sb->setValue(sb->value() + d_->view->columnViewportPosition(col) - FrozenWidth(*d_));
}

// Gives the smallest block that holds all selected ranges, or the active cell when nothing is
// selected. Columns 2 to 3 in rows 1 to 2 together with cell (5, 10) give columns 2 to 5, rows 1
// to 10, including cells between them that are not selected.
static void SelectionBounds(const SpreadData& d, int& c1, int& r1, int& c2, int& r2) {
  c1 = c2 = d.activeCol;
  r1 = r2 = d.activeRow;
  const QItemSelection sel = d.view->selectionModel() ? d.view->selectionModel()->selection() : QItemSelection();
  if (sel.isEmpty()) return;
  c1 = r1 = INT_MAX;
  c2 = r2 = INT_MIN;
  for (const QItemSelectionRange& r : sel) {
    c1 = std::min(c1, r.left());
    c2 = std::max(c2, r.right());
    r1 = std::min(r1, r.top() + 1);
    r2 = std::max(r2, r.bottom() + 1);
  }
  // Selecting whole rows takes in the row-header column, which does not count as part of the
  // block.
  c1 = std::max(c1, 1);
}

int Spread::SelBlockCol() const { int c1, r1, c2, r2; SelectionBounds(*d_, c1, r1, c2, r2); return c1; }
int Spread::SelBlockRow() const { int c1, r1, c2, r2; SelectionBounds(*d_, c1, r1, c2, r2); return r1; }
int Spread::SelBlockCol2() const { int c1, r1, c2, r2; SelectionBounds(*d_, c1, r1, c2, r2); return c2; }
int Spread::SelBlockRow2() const { int c1, r1, c2, r2; SelectionBounds(*d_, c1, r1, c2, r2); return r2; }

void Spread::SetAction(int action) {
  SpreadData& d = *d_;
  switch (action) {
    case ActionActiveCell:
      // Where Col or Row addresses no single data cell, the active cell's own column or row stands
      // in. Column 0 is passed on as it is.
      SetActiveCell(d.col < 0 ? d.activeCol : d.col, d.row < 1 ? d.activeRow : d.row);
      return;
    case ActionClearText: {
      const int c = d.col, r = NormRow(d.row);
      if (c == -1 && r == -1) {
        // The loop starts at 1, so the row-header texts stay, as do the headings and all cell
        // settings. Emptying whole columns spares the cell by cell writing of WriteText.
        for (size_t i = 1; i < d.text.size(); ++i) d.text[i].ClearAll();
        std::erase_if(d.formulas, [](const auto& e) { return SpreadData::KeyCol(e.first) >= 1; });
        // The texts and formulas were changed here without StoreText, so the generation is counted
        // up by hand.
        ++d.generation;
        d.CellsChanged(-1, -1, -1, -1);
      } else {
        // Only data rows are searched for formulas, since SetFormula refuses heading rows. The
        // formulas have to go as well as the texts, as a cell that has one is shown by it and not
        // by its stored text.
        if (r >= -1) {
          const int c1 = c == -1 ? 1 : c, c2 = c == -1 ? d.maxCols : c;
          const int r1 = r == -1 ? 1 : r, r2 = r == -1 ? d.maxRows : r;
          for (int cc = c1; cc <= c2; ++cc)
            for (int rr = r1; rr <= r2; ++rr) d.formulas.erase(SpreadData::Key(cc, rr));
        }
        WriteText(d, c, r, QStringView());
      }
      return;
    }
    case ActionReset: {
      // Puts back the defaults of the constructor, but leaves the redraw flag alone, as well as
      // fillRows and fillUnits. A list that is reset and filled again can thus still reserve the
      // room of its last fill.
      d.look = SpreadLook();
      d.look.fontName = HouseFontName();
      d.cells.Clear();
      d.noteSource = nullptr;
      d.formulas.clear();
      d.formulaCache.clear();
      // The columns are emptied in place: a reset right after the grid is
      // made would otherwise throw away and build again its 500 columns.
      for (TextColumn& tc : d.text) tc.Resize(0);
      for (auto& h : d.heading) std::fill(h.begin(), h.end(), QString());
      d.colWidth.clear();
      d.colHidden.clear();
      d.rowHeight.clear();
      d.rowHidden.clear();
      // As the cells, the spans keep their room for the fill that follows.
      const qsizetype spans = d.spans.size(), spanRows = d.spanRows.size();
      // Both sizes were read before this point, since clearing sets them to 0.
      d.spans.clear();
      d.spanRows.clear();
      if (spans > 0) d.spans.reserve(spans);
      if (spanRows > 0) d.spanRows.reserve(spanRows);
      d.print = SpreadPrintSettings();
      d.maxRows = SpreadData::kDefaultMaxRows;
      d.maxCols = SpreadData::kDefaultMaxCols;
      d.col = d.row = 1;
      d.activeCol = d.activeRow = 1;
      // No pictures are left to animate. SetTypePictPicture starts the timer again when it gets
      // more than one frame.
      d.blink->stop();
      // Comes after the default size is set and brings the arrays emptied above back to it;
      // SetRowHidden and SetColHidden index them without growing them.
      d.ResizeStore();
      d.Relayout();
      return;
    }
    default:
      Refuse("Action");
  }
}

// MaxRows stays the same: rows pushed past the end are lost. In a grid of 10 rows, InsertRows(3,
// 2) moves row 3 to 5 and row 8 to 10, and the old rows 9 and 10 disappear. Texts, formulas,
// settings, heights, hidden flags and spans must all shift alike, or they would no longer belong
// to the same row.
void Spread::InsertRows(int row, int count) {
  SpreadData& d = *d_;
  if (row < 1 || count < 0) Refuse("InsertRows");
  if (count == 0 || row > d.maxRows) return;
  for (TextColumn& tc : d.text) {
    // A column may hold fewer entries than the grid has rows. It is brought to full length first,
    // so that the shift works on the same rows in every column.
    if (tc.Size() < d.maxRows) tc.Resize(d.maxRows);
    tc.InsertShift(row - 1, count);
  }
  std::unordered_map<quint64, QString> formulas;
  for (const auto& [k, f] : d.formulas) {
    int r = SpreadData::KeyRow(k);
    if (r >= row) r += count;
    // The formula is moved to its new key and its text is passed through ShiftRows with the same
    // row and count. Formulas that stay above the insertion are treated too, as they can refer to
    // rows below it.
    if (r <= d.maxRows) formulas[SpreadData::Key(SpreadData::KeyCol(k), r)] = spreadformula::ShiftRows(f, row, count);
  }
  d.formulas.swap(formulas);
  d.cells.ShiftRows(row, count);
  // The shift moves settings past the last row without dropping them; left there, they would show
  // up again if the grid grew later.
  d.cells.Truncate(d.maxCols, d.maxRows);
  std::unordered_map<int, double> heights;
  for (const auto& [r, h] : d.rowHeight)
    if (r < row) heights[r] = h;
    else if (r + count <= d.maxRows) heights[r + count] = h;
  d.rowHeight.swap(heights);
  // The new rows start visible. Cutting the array back to MaxRows drops the flags of the rows
  // pushed out.
  d.rowHidden.insert(d.rowHidden.begin() + (row - 1), size_t(count), 0);
  d.rowHidden.resize(size_t(d.maxRows));
  d.ShiftSpans(row, count);
  // Results kept from before belong to the old positions.
  d.formulaCache.clear();
  ++d.generation;
  d.Relayout();
}

// The rows below move up and empty ones follow at the end, since MaxRows does not change. The same
// set of stores is shifted as in InsertRows.
void Spread::DeleteRows(int row, int count) {
  SpreadData& d = *d_;
  if (row < 1 || count < 0) Refuse("DeleteRows");
  if (count == 0 || row > d.maxRows) return;
  // A count that reaches past the end is cut to the rows that exist: in a grid of 10 rows,
  // DeleteRows(9, 5) removes 2.
  count = std::min(count, d.maxRows - row + 1);
  for (TextColumn& tc : d.text) {
    if (tc.Size() < d.maxRows) tc.Resize(d.maxRows);
    tc.RemoveShift(row - 1, count);
  }
  std::unordered_map<quint64, QString> formulas;
  for (const auto& [k, f] : d.formulas) {
    int r = SpreadData::KeyRow(k);
    // Formulas in the deleted rows are left out of the new map. With rows 4 and 5 deleted, one in
    // row 6 moves to row 4, and its text is shifted by -2.
    if (r >= row && r < row + count) continue;
    if (r >= row + count) r -= count;
    formulas[SpreadData::Key(SpreadData::KeyCol(k), r)] = spreadformula::ShiftRows(f, row, -count);
  }
  d.formulas.swap(formulas);
  d.cells.ShiftRows(row, -count);
  std::unordered_map<int, double> heights;
  for (const auto& [r, h] : d.rowHeight)
    if (r < row) heights[r] = h;
    else if (r >= row + count) heights[r - count] = h;
  d.rowHeight.swap(heights);
  d.rowHidden.erase(d.rowHidden.begin() + (row - 1), d.rowHidden.begin() + (row - 1 + count));
  // The rows that become free at the end are visible.
  d.rowHidden.resize(size_t(d.maxRows), 0);
  d.ShiftSpans(row, -count);
  d.formulaCache.clear();
  ++d.generation;
  d.Relayout();
}

// --- contents ---------------------------------------------------------------------------

void Spread::SetText(const QString& text) { WriteText(*d_, d_->col, d_->row, text); }
QString Spread::Text() const { return d_->ShownText(ReadCol(d_->col), ReadRow(d_->row)); }
// Writes exactly as SetText does; the two properties differ only in reading, where Text gives what
// the cell shows and Value goes through ValueText.
void Spread::SetValue(const QString& value) { WriteText(*d_, d_->col, d_->row, value); }
QString Spread::Value() const { return d_->ValueText(ReadCol(d_->col), ReadRow(d_->row)); }

void Spread::SetFormula(const QString& formula) {
  SpreadData& d = *d_;
  const int c = d.col, r = NormRow(d.row);
  // Formulas belong to data cells alone. ClearText and the row shifts rely on this and look
  // nowhere else.
  if (r < -1 || c == 0) Refuse("Formula");
  const int c1 = c == -1 ? 1 : c, c2 = c == -1 ? d.maxCols : c;
  const int r1 = r == -1 ? 1 : r, r2 = r == -1 ? d.maxRows : r;
  for (int cc = c1; cc <= c2; ++cc)
    for (int rr = r1; rr <= r2; ++rr) {
      // A cell addressed beyond the grid's size is passed over without an error, so no formula is
      // kept for a cell that does not exist.
      if (cc > d.maxCols || rr > d.maxRows) continue;
      // An empty formula removes the entry instead of storing an empty one. WidenForValues takes
      // its quick paths only while the map is empty. Otherwise the same text is stored for each
      // cell, without adapting its references to the row.
      if (formula.isEmpty()) d.formulas.erase(SpreadData::Key(cc, rr));
      else d.formulas[SpreadData::Key(cc, rr)] = formula;
    }
  ++d.generation;
  d.CellsChanged(c, r, c, r);
}

QString Spread::Formula() const {
  auto it = d_->formulas.find(SpreadData::Key(ReadCol(d_->col), ReadRow(d_->row)));
  return it == d_->formulas.end() ? QString() : it->second;
}

void Spread::SetCellNote(const QString& note) { Write(*d_, d_->cells.note, note); }
QString Spread::CellNote() const { return d_->NoteOf(ReadCol(d_->col), ReadRow(d_->row)); }
// A later source replaces this one, and ActionReset drops it, so a screen that resets its grid has
// to set it again.
void Spread::SetNoteSource(std::function<QString(int col, int row)> source) { d_->noteSource = std::move(source); }

void Spread::SetText(int col, int row, const QString& text) { SetText(col, row, QStringView(text)); }

void Spread::SetText(int col, int row, QStringView text) {
  // Addresses its cell by the arguments and leaves Col and Row as they are. A column or row of -1
  // spreads the text as WriteText does.
  if (col < -1 || (row < -1 && row != SpreadHeader && row != SpreadHeader2)) Refuse("SetText");
  WriteText(*d_, col, row, text);
}

QString Spread::GetText(int col, int row) const { return d_->ShownText(ReadCol(col), ReadRow(row)); }

// Meant for a caller about to write all rows one by one: the data columns reach full length once
// here, instead of while the rows are written.
void Spread::ExpectEveryRow() {
  SpreadData& d = *d_;
  for (int c = 1; c <= d.maxCols; ++c) {
    TextColumn& tc = d.text[size_t(c)];
    if (tc.Size() < d.maxRows) tc.Resize(d.maxRows);
    tc.MakeDense();
  }
}

// --- cell settings ------------------------------------------------------------------------

void Spread::SetCellType(int type) {
  // Only the types listed are taken; any other number is refused here, before it can reach the
  // code that draws or formats by type.
  switch (type) {
    case CellTypeEdit:
    case CellTypeStaticText:
    case CellTypeButton:
    case CellTypePicture:
    case CellTypeCurrency:
    case CellTypeNumber:
      break;
    default:
      Refuse("CellType");
  }
  Write(*d_, d_->cells.cellType, type);
}
int Spread::CellType() const { return d_->CellTypeAt(ReadCol(d_->col), ReadRow(d_->row)); }

void Spread::SetTypeHAlign(int align) {
  CheckRange(align, 0, 2, "TypeHAlign");
  Write(*d_, d_->cells.hAlign, align);
}
int Spread::TypeHAlign() const { return d_->HAlignAt(ReadCol(d_->col), ReadRow(d_->row)); }
void Spread::SetTypeVAlign(int align) {
  CheckRange(align, 0, 2, "TypeVAlign");
  Write(*d_, d_->cells.vAlign, align);
}
int Spread::TypeVAlign() const { return d_->VAlignAt(ReadCol(d_->col), ReadRow(d_->row)); }

void Spread::SetLock(bool lock) { Write(*d_, d_->cells.lock, lock); }
bool Spread::Lock() const { return Read(*d_, d_->cells.lock, false); }
// Only the three colour bytes are kept, here and in the other colour setters, so that equal
// colours also compare equal as numbers.
void Spread::SetForeColor(quint32 color) { Write(*d_, d_->cells.fore, color & 0xFFFFFF); }
quint32 Spread::ForeColor() const { return Read(*d_, d_->cells.fore, quint32(0)); }
void Spread::SetBackColor(quint32 color) { Write(*d_, d_->cells.back, color & 0xFFFFFF); }
// An unset background reads as white here, whereas BackColorAt returns an invalid colour for it.
// Code that must tell white from unset has to use BackColorAt.
quint32 Spread::BackColor() const { return Read(*d_, d_->cells.back, Rgb(255, 255, 255)); }
void Spread::SetBackColorStyle(int style) {
  CheckRange(style, 0, 3, "BackColorStyle");
  Write(*d_, d_->cells.backStyle, style);
}
int Spread::BackColorStyle() const { return Read(*d_, d_->cells.backStyle, 0); }
void Spread::SetFontBold(bool bold) { Write(*d_, d_->cells.bold, bold); }
bool Spread::FontBold() const { return Read(*d_, d_->cells.bold, false); }

void Spread::SetTypeMaxEditLen(int len) {
  if (len < 0) Refuse("TypeMaxEditLen");
  Write(*d_, d_->cells.maxEditLen, len);
}
int Spread::TypeMaxEditLen() const { return Read(*d_, d_->cells.maxEditLen, 0); }
void Spread::SetTypeNumberDecPlaces(int places) {
  CheckRange(places, 0, 9, "TypeNumberDecPlaces");
  Write(*d_, d_->cells.numDec, places);
}
void Spread::SetTypeNumberShowSep(bool show) { Write(*d_, d_->cells.numSep, show); }
void Spread::SetTypeCurrencyMin(double min) { Write(*d_, d_->cells.curMin, min); }
void Spread::SetTypeCurrencyMax(double max) { Write(*d_, d_->cells.curMax, max); }
void Spread::SetTypeCurrencyShowSymbol(bool show) { Write(*d_, d_->cells.curSymbol, show); }
void Spread::SetTypeCurrencyDecPlaces(int places) {
  CheckRange(places, 0, 9, "TypeCurrencyDecPlaces");
  Write(*d_, d_->cells.curDec, places);
}
void Spread::SetTypeCurrencyShowSep(bool show) { Write(*d_, d_->cells.curSep, show); }
void Spread::SetTypeCurrencySeparator(const QString& sep) { Write(*d_, d_->cells.curSepChar, sep); }
void Spread::SetTypeCurrencyNegStyle(int style) {
  // Style 0 is the one the screens use: a leading minus sign.
  CheckRange(style, 0, 0, "TypeCurrencyNegStyle");
  Write(*d_, d_->cells.curNeg, style);
}
void Spread::SetTypeCurrencyPosStyle(int style) {
  CheckRange(style, 0, 0, "TypeCurrencyPosStyle");
  Write(*d_, d_->cells.curPos, style);
}
void Spread::SetTypeNegRed(bool red) { Write(*d_, d_->cells.negRed, red); }

void Spread::SetTypeButtonText(const QString& text) { Write(*d_, d_->cells.btnText, text); }
QString Spread::TypeButtonText() const { return Read(*d_, d_->cells.btnText, QString()); }
void Spread::SetTypeButtonShadowSize(int size) {
  CheckRange(size, 0, 8, "TypeButtonShadowSize");
  Write(*d_, d_->cells.btnShadow, size);
}
void Spread::SetTypeButtonType(int type) {
  // 0: push button (the only kind the screens use).
  CheckRange(type, 0, 0, "TypeButtonType");
  Write(*d_, d_->cells.btnType, type);
}
void Spread::SetTypeButtonColor(quint32 color) { Write(*d_, d_->cells.btnColor, color & 0xFFFFFF); }
void Spread::SetTypeButtonTextColor(quint32 color) { Write(*d_, d_->cells.btnTextColor, color & 0xFFFFFF); }
void Spread::SetTypeButtonBorderColor(quint32 color) { Write(*d_, d_->cells.btnBorder, color & 0xFFFFFF); }
void Spread::SetTypeButtonPicture(const QPixmap& picture) { Write(*d_, d_->cells.btnPicture, picture); }
QPixmap Spread::TypeButtonPicture() const { return Read(*d_, d_->cells.btnPicture, QPixmap()); }
void Spread::SetTypeButtonAlign(int align) {
  CheckRange(align, 0, 3, "TypeButtonAlign");
  Write(*d_, d_->cells.btnAlign, align);
}

void Spread::SetTypePictPicture(const QPixmap& picture) {
  SpreadPicture p;
  // A null picture is stored as an entry without frames, not skipped: being the newest write, it
  // hides a picture set earlier for the same cells.
  if (!picture.isNull()) p.frames.append(picture);
  Write(*d_, d_->cells.picture, p);
}

void Spread::SetTypePictPicture(const QList<QPixmap>& frames) {
  SpreadPicture p;
  p.frames = frames;
  Write(*d_, d_->cells.picture, p);
  // One timer serves the whole grid and starts with the first picture of several frames.
  // ActionReset stops it.
  if (frames.size() > 1 && !d_->blink->isActive()) d_->blink->start();
}

QPixmap Spread::TypePictPicture() const {
  const SpreadPicture p = Read(*d_, d_->cells.picture, SpreadPicture());
  // Gives the first frame whatever the blink phase is; PictureAt gives the frame showing now.
  return p.frames.isEmpty() ? QPixmap() : p.frames.first();
}

// --- rows and columns --------------------------------------------------------------------------

void Spread::SetColHidden(bool hidden) {
  SpreadData& d = *d_;
  // All columns means 1 to MaxCols; the row header is shown or hidden through SetRowHeadersShow.
  const int c1 = d.col == -1 ? 1 : d.col, c2 = d.col == -1 ? d.maxCols : d.col;
  // The second limit keeps the index inside colHidden when Col addresses a column beyond the grid.
  for (int c = c1; c <= c2 && c <= d.maxCols; ++c) {
    d.colHidden[size_t(c)] = hidden;
    d.ApplyColumn(c);
  }
  // Done once after the loop, because the frozen view's width depends on all its columns together.
  d.UpdateFrozen();
}
bool Spread::ColHidden() const { return IsColHidden(ReadCol(d_->col)); }

void Spread::SetRowHidden(bool hidden) {
  SpreadData& d = *d_;
  const int r = NormRow(d.row);
  if (r < -1) Refuse("RowHidden");
  const int r1 = r == -1 ? 1 : r, r2 = r == -1 ? d.maxRows : r;
  if (r1 > d.maxRows) return;
  for (int rr = r1; rr <= r2; ++rr) d.rowHidden[size_t(rr - 1)] = hidden;
  // From 1002 rows on, one full layout replaces the work on each single row.
  if (r2 - r1 > 1000) {
    d.Relayout();
  } else {
    for (int rr = r1; rr <= r2; ++rr) d.ApplyRow(rr);
  }
}
bool Spread::RowHidden() const { return IsRowHidden(ReadRow(d_->row)); }

void Spread::SetColWidth(int col, double width) {
  SpreadData& d = *d_;
  if (col < -1 || width < 0) Refuse("ColWidth");
  if (col == -1) {
    d.look.defColWidth = width;
    // A new default drops every width set for single columns, including those the user dragged and
    // those WidenForValues made. The row header keeps its own width, which lies in the look.
    d.colWidth.clear();
    d.Relayout();
    return;
  }
  if (col == 0) d.look.rowHeaderWidth = width;
  else d.colWidth[col] = width;
  d.ApplyColumn(col);
  // Only columns up to the last frozen one, the row header included, count towards the frozen
  // view's width.
  if (col <= d.look.colsFrozen) d.UpdateFrozen();
}
double Spread::ColWidth(int col) const { return d_->ColWidthUnits(col < 0 ? 1 : col); }

void Spread::SetRowHeight(int row, double height) {
  SpreadData& d = *d_;
  if (height < 0 || (row < -1 && row != SpreadHeader && row != SpreadHeader2)) Refuse("RowHeight");
  // Row 0 is not the same as SpreadHeader here, so NormRow is left out: 0 sets the height of both
  // heading rows, SpreadHeader only the first and SpreadHeader2 only the second.
  if (row == 0 || row == SpreadHeader || row == SpreadHeader2) {
    if (row != SpreadHeader2) d.look.headRowHeight[0] = height;
    if (row != SpreadHeader) d.look.headRowHeight[1] = height;
    d.Restyle();
    return;
  }
  if (row == -1) {
    d.look.defRowHeight = height;
    // As with the columns, a new default drops the heights of single rows.
    d.rowHeight.clear();
    d.Relayout();
    return;
  }
  d.rowHeight[row] = height;
  d.ApplyRow(row);
}
double Spread::RowHeight(int row) const { return d_->RowHeightUnits(row == -1 ? 1 : row); }

void Spread::AddCellSpan(int col, int row, int numCols, int numRows) {
  SpreadData& d = *d_;
  row = NormRow(row);
  if (col < 0 || numCols < 1 || numRows < 1 || (row < 1 && row != SpreadHeader && row != SpreadHeader2))
    Refuse("AddCellSpan");
  SpreadSpan s;
  s.col = col;
  s.row = row;
  s.numCols = numCols;
  // There are at most two heading rows, so a span of 3 rows from the first heading is cut to 2,
  // and one from the second heading to 1.
  s.numRows = row < 0 ? std::min(numRows, row == SpreadHeader ? 2 : 1) : numRows;
  const bool replaced = d.AddSpan(s);
  // Heading spans are not given to the table views, whose spans cover data rows only; painting the
  // heading again is enough.
  if (row < 0) {
    d.Repaint();
  } else if (replaced || !d.redraw || d.pendingReset || row > d.maxRows || col > d.maxCols) {
    d.ApplySpans();
  } else if (s.IsSpan()) {
    // A board draws hundreds of bars: add this one without redoing the others.
    const int rows = std::min(s.numRows, d.maxRows - row + 1), cols = std::min(s.numCols, d.maxCols - col + 1);
    // The block was cut to the grid first: 4 rows from row 9 of 10 become 2. If only one cell
    // remains there is nothing to join, and QTableView takes no span of a single cell.
    if (rows * cols > 1) {
      // The span goes straight into the views, so the record of what they hold no longer matches
      // them.
      d.viewSpansKnown = false;
      d.view->setSpan(row - 1, col, rows, cols);
      if (d.frozen && col <= d.look.colsFrozen) d.frozen->setSpan(row - 1, col, rows, cols);
    }
  }
}

void Spread::RemoveCellSpan(int col, int row) {
  d_->RemoveSpan(col, NormRow(row));
  if (NormRow(row) < 0) d_->Repaint();
  else d_->ApplySpans();
}

void Spread::SetCellBorder(int col, int row, int col2, int row2, int type, quint32 color, int style) {
  SpreadData& d = *d_;
  row = NormRow(row);
  row2 = NormRow(row2);
  if (col < -1 || row < -1 || type < 0 || type > 31) Refuse("SetCellBorder");
  CheckRange(style, 0, 3, "SetCellBorder style");
  // The corners may come in either order. A -1 in the first place is left out of the exchange, as
  // it means all columns and not a position.
  if (col != -1 && col2 < col) std::swap(col, col2);
  if (row != -1 && row2 < row) std::swap(row, row2);
  // A -1 on either end makes the whole line: columns 3 and -1 are exchanged to -1 and 3 above, and
  // the end becomes -1 here.
  if (col == -1) col2 = -1;
  if (row == -1) row2 = -1;
  const SpreadBorderSide side{style, color & 0xFFFFFF};
  // With both ends at -1 a loop runs once and writes a single entry at the column or row level, so
  // whole lines stay cheap.
  auto setRange = [&](CellLayer<SpreadBorderSide>& layer, int c1, int c2, int r1, int r2) {
    for (int c = c1; c <= c2; ++c)
      for (int r = r1; r <= r2; ++r) layer.Set(c, r, side, d.NextStamp());
  };
  // The type is a sum of sides, each tested by itself, so one call can set several.
  if (type & BorderTypeLeft) setRange(d.cells.borderLeft, col, col2, row, row2);
  if (type & BorderTypeRight) setRange(d.cells.borderRight, col, col2, row, row2);
  if (type & BorderTypeTop) setRange(d.cells.borderTop, col, col2, row, row2);
  if (type & BorderTypeBottom) setRange(d.cells.borderBottom, col, col2, row, row2);
  if (type & BorderTypeOutline) {
    // The frame of the block: whole columns (-1 rows) keep their column level.
    const int first = col == -1 ? 1 : col, last = col == -1 ? d.maxCols : col2;
    // The ends are fixed at the size the grid has now: if it grows later, the frame's last row and
    // column stay where they were drawn. For columns 2 to 4 and rows 3 to 6 the left side goes to
    // column 2, the right to column 4, the top to row 3 and the bottom to row 6.
    const int top = row == -1 ? 1 : row, bottom = row == -1 ? d.maxRows : row2;
    setRange(d.cells.borderLeft, first, first, row, row2);
    setRange(d.cells.borderRight, last, last, row, row2);
    setRange(d.cells.borderTop, col, col2, top, top);
    setRange(d.cells.borderBottom, col, col2, bottom, bottom);
  }
  // The layers were written directly and not through Write, so no notice has gone out yet.
  d.Repaint();
}

void Spread::SetColsFrozen(int cols) {
  SpreadData& d = *d_;
  if (cols < 0) Refuse("ColsFrozen");
  d.look.colsFrozen = cols;
  // Changing the number can move any column from one view to the other, so all are applied again,
  // the row header included.
  for (int c = 0; c <= d.maxCols; ++c) d.ApplyColumn(c);
  // The frozen view holds the spans of its own columns only.
  if (!d.spans.empty()) d.ApplySpans();
  d.UpdateFrozen();
}
int Spread::ColsFrozen() const { return d_->look.colsFrozen; }

void Spread::SetColHeaderRows(int rows) {
  CheckRange(rows, 1, 2, "ColHeaderRows");
  d_->look.colHeaderRows = rows;
  d_->Restyle();
}
int Spread::ColHeaderRows() const { return d_->look.colHeaderRows; }
void Spread::SetColHeadersShow(bool show) {
  d_->look.colHeadersShow = show;
  d_->Restyle();
}
bool Spread::ColHeadersShow() const { return d_->look.colHeadersShow; }
void Spread::SetRowHeadersShow(bool show) {
  d_->look.rowHeadersShow = show;
  // The row header is column 0 of the views, and IsColHidden answers for it from this flag.
  d_->ApplyColumn(0);
  d_->UpdateFrozen();
}
bool Spread::RowHeadersShow() const { return d_->look.rowHeadersShow; }

// --- grid-wide look ----------------------------------------------------------------------------

void Spread::SetReDraw(bool redraw) {
  SpreadData& d = *d_;
  // Calls are not counted: one switch on ends any number of switches off.
  if (redraw == d.redraw) return;
  d.redraw = redraw;
  setUpdatesEnabled(redraw);
  if (!redraw) return;
  // A pending layout covers a pending repaint, so only one of the two is done. Either way the
  // repaint is no longer owed afterwards.
  if (d.pendingReset) d.Relayout();
  else if (d.pendingRepaint) d.Repaint();
  d.pendingRepaint = false;
}
bool Spread::ReDraw() const { return d_->redraw; }

void Spread::SetProtect(bool protect) {
  d_->look.protect = protect;
  d_->Repaint();
}
bool Spread::Protect() const { return d_->look.protect; }

void Spread::SetOperationMode(int mode) {
  CheckRange(mode, 0, 5, "OperationMode");
  // Multi and extended row selection act as row mode.
  d_->look.operationMode = mode > OperationModeSingle ? OperationModeRow : mode;
  d_->Restyle();
}
int Spread::OperationMode() const { return d_->look.operationMode; }

void Spread::SetFont(const QString& name) {
  // An empty name and the Windows Korean fonts become the house font. FontName then returns the
  // house font and not the name asked for.
  d_->look.fontName = IsWindowsKoreanFont(name) || name.isEmpty() ? HouseFontName() : name;
  d_->Restyle();
}
QString Spread::FontName() const { return d_->look.fontName; }
void Spread::SetFontSize(double size) {
  if (size <= 0) Refuse("FontSize");
  d_->look.fontSize = size;
  d_->Restyle();
}
double Spread::FontSize() const { return d_->look.fontSize; }

void Spread::SetSelBackColor(quint32 color) {
  d_->look.selBack = color & 0xFFFFFF;
  d_->Repaint();
}
quint32 Spread::SelBackColor() const { return d_->look.selBack; }
void Spread::SetSelForeColor(quint32 color) {
  d_->look.selFore = color & 0xFFFFFF;
  d_->Repaint();
}
quint32 Spread::SelForeColor() const { return d_->look.selFore; }
void Spread::SetGrayAreaBackColor(quint32 color) {
  d_->look.grayBack = color & 0xFFFFFF;
  d_->Restyle();
}
quint32 Spread::GrayAreaBackColor() const { return d_->look.grayBack; }
void Spread::SetScrollBars(int bars) {
  CheckRange(bars, 0, 3, "ScrollBars");
  d_->look.scrollBars = bars;
  d_->Restyle();
}
int Spread::ScrollBars() const { return d_->look.scrollBars; }
void Spread::SetScrollBarExtMode(bool whenNeeded) {
  d_->look.scrollBarExtMode = whenNeeded;
  d_->Restyle();
}
bool Spread::ScrollBarExtMode() const { return d_->look.scrollBarExtMode; }
void Spread::SetShowScrollTips(int tips) {
  CheckRange(tips, 0, 3, "ShowScrollTips");
  d_->look.showScrollTips = tips;
}
int Spread::ShowScrollTips() const { return d_->look.showScrollTips; }
void Spread::SetGridShowHoriz(bool show) {
  d_->look.gridShowHoriz = show;
  d_->Repaint();
}
bool Spread::GridShowHoriz() const { return d_->look.gridShowHoriz; }
void Spread::SetGridShowVert(bool show) {
  d_->look.gridShowVert = show;
  d_->Repaint();
}
bool Spread::GridShowVert() const { return d_->look.gridShowVert; }
void Spread::SetGridColor(quint32 color) {
  d_->look.gridColor = color & 0xFFFFFF;
  d_->Repaint();
}
quint32 Spread::GridColor() const { return d_->look.gridColor; }
void Spread::SetTextTip(int mode) {
  CheckRange(mode, 0, 4, "TextTip");
  d_->look.textTip = mode;
  // A tip already on screen would otherwise stay after tips were turned off.
  if (mode == TextTipOff) d_->HideTip();
}
int Spread::TextTip() const { return d_->look.textTip; }
void Spread::SetTextTipAppearance(const QString& fontName, double fontSize, bool bold, bool italic, quint32 backColor,
                                  quint32 foreColor) {
  SpreadLook& l = d_->look;
  l.tipFontName = fontName;
  l.tipFontSize = fontSize;
  l.tipBold = bold;
  l.tipItalic = italic;
  l.tipBack = backColor & 0xFFFFFF;
  l.tipFore = foreColor & 0xFFFFFF;
}

void Spread::SetAppearance(int appearance) { d_->look.appearance = appearance; }
int Spread::Appearance() const { return d_->look.appearance; }
void Spread::SetDAutoCellTypes(bool on) { d_->look.dAutoCellTypes = on; }
bool Spread::DAutoCellTypes() const { return d_->look.dAutoCellTypes; }
void Spread::SetDAutoSizeCols(int mode) { d_->look.dAutoSizeCols = mode; }
int Spread::DAutoSizeCols() const { return d_->look.dAutoSizeCols; }
// TakeFilledColumns reads this flag during a fill, so switching it on does not head columns that
// were filled before.
void Spread::SetDAutoHeadings(bool on) { d_->look.dAutoHeadings = on; }
bool Spread::DAutoHeadings() const { return d_->look.dAutoHeadings; }
void Spread::SetUserColAction(int action) { d_->look.userColAction = action; }
int Spread::UserColAction() const { return d_->look.userColAction; }
void Spread::SetUserResizeRow(int mode) {
  CheckRange(mode, 0, 2, "UserResizeRow");
  d_->look.userResizeRow = mode;
}
int Spread::UserResizeRow() const { return d_->look.userResizeRow; }
void Spread::SetUserResizeCol(int mode) {
  CheckRange(mode, 0, 2, "UserResizeCol");
  d_->look.userResizeCol = mode;
  d_->Restyle();
}
int Spread::UserResizeCol() const { return d_->look.userResizeCol; }
void Spread::SetNoBeep(bool on) { d_->look.noBeep = on; }
bool Spread::NoBeep() const { return d_->look.noBeep; }

// --- binding -----------------------------------------------------------------------------------

// A fill's columns, each to be added to row after row: room for `rows`
// rows, and for as much text as the column held last time.
std::vector<TextColumn> Spread::FillColumns(int cols, int rows) const {
  const SpreadData& d = *d_;
  std::vector<TextColumn> filled(size_t(std::max(cols, 0)));
  for (int c = 0; c < cols; ++c) {
    // Filled column c becomes grid column c + 1, since the grid's column 0 is the row header. The
    // larger of the present and the last fill's size is taken, because the grid's own columns may
    // have been emptied in between.
    const size_t units = size_t(c + 1) < d.text.size() ? d.text[size_t(c + 1)].Units() : 0;
    filled[size_t(c)].Reserve(rows, std::max(units, size_t(c) < d.fillUnits.size() ? d.fillUnits[size_t(c)] : 0));
    filled[size_t(c)].MakeDense();
  }
  return filled;
}

// The filled columns become the grid's texts, `rows` rows of them, under the
// names given where the grid heads its columns with them.
void Spread::TakeFilledColumns(std::vector<TextColumn>& filled, int rows, const QStringList& names) {
  SpreadData& d = *d_;
  d.maxRows = rows;
  d.fillRows = rows;
  d.fillUnits.resize(filled.size());
  // The sizes are noted before the columns are moved into the grid below.
  for (size_t c = 0; c < filled.size(); ++c) d.fillUnits[c] = filled[c].Units();
  // The store needs its new size first, so that the old texts are cleared and the new columns
  // moved into places that exist. The callers limit the filled columns to MaxCols, which this
  // method does not test.
  d.ResizeStore();
  d.ClearContents();
  for (int c = 1; c <= int(filled.size()); ++c) {
    filled[size_t(c - 1)].Resize(rows);
    filled[size_t(c - 1)].FitRoom();
    d.text[size_t(c)] = std::move(filled[size_t(c - 1)]);
    // The names must be at least as many as the filled columns; MappedNames makes exactly that
    // number, with empty ones for columns without a field.
    if (d.look.dAutoHeadings) d.heading[0][size_t(c)] = names[c - 1];
  }
  DataSourceFilled();
}

void Spread::SetDataSource(const adodb::ResultData& data) {
  const int rows = int(data.rows.size());
  // Fields beyond MaxCols are dropped: a fill sets the number of rows from the data but never adds
  // columns.
  const int cols = std::min(int(data.columns.size()), d_->maxCols);
  std::vector<TextColumn> filled = FillColumns(cols, rows);
  // Row by row, as the result lies in memory; each value converted once.
  QString made;
  char16_t digits[24];
  for (const QVariantList& row : data.rows) {
    const int n = std::min(cols, int(row.size()));
    for (int c = 0; c < n; ++c) filled[size_t(c)].Append(ValueView(row[c], made, digits));
    // A row with fewer values than columns is completed with empty texts. Without them the
    // following rows would move up in those columns.
    for (int c = n; c < cols; ++c) filled[size_t(c)].Append({});
  }
  TakeFilledColumns(filled, rows, data.columns);
}

void Spread::SetDataSource(adodb::Cursor& rows, const std::function<void(const adodb::Cursor&)>& onRow) {
  if (!onRow) {
    // The empty function of the other type selects the overload that does the work, and its loop
    // then makes no row object at all.
    SetDataSource(rows, std::function<void(const adodb::Cursor&, SpreadFilledRow&)>());
    return;
  }
  SetDataSource(rows, [&](const adodb::Cursor& row, SpreadFilledRow&) { onRow(row); });
}

void SpreadFilledRow::Put(int col, QStringView text) {
  // Columns count from 1, as in the grid. One outside the filled columns is ignored, which happens
  // when MaxCols is smaller than the row-making code expects.
  if (col >= 1 && col <= int(cols_.size())) cols_[size_t(col - 1)].Set(row_, text);
}

QStringView SpreadFilledRow::Text(int col) const {
  return col >= 1 && col <= int(cols_.size()) ? cols_[size_t(col - 1)].View(row_) : QStringView();
}

void Spread::SetDataSource(adodb::Cursor& rows, const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make) {
  // The rows are counted as they come, each added after the last. The last
  // fill's size is the best guess at this one's (the same search again,
  // often after the list was emptied): its room taken at once spares the
  // columns' growth by doubling.
  const int cols = std::min(rows.FieldCount(), d_->maxCols);
  // The larger of the two sizes is used because the grid may have been emptied since its last
  // fill. It is only a reservation: more rows than this still fit.
  std::vector<TextColumn> filled = FillColumns(cols, std::max(d_->maxRows, d_->fillRows));
  int count = 0;
  QString scratch;
  while (rows.Next()) {
    // The whole row is appended before make is called, so make can read the texts of its row and
    // replace them through Put. The grid keeps its old contents until the loop has ended, so texts
    // that make writes with SetText into a filled column are replaced by the fill.
    for (int c = 0; c < cols; ++c) filled[size_t(c)].Append(rows.TextView(c, scratch));
    if (make) {
      SpreadFilledRow row(filled, count);
      make(rows, row);
    }
    ++count;
  }
  TakeFilledColumns(filled, count, rows.Columns());
}

namespace {
QStringList MappedNames(const QStringList& names, const QList<int>& fieldOf, int cols) {
  QStringList mapped;
  // A field number below 0 or past the names gives an empty heading: fields 2, -1, 0 over the
  // names a, b, c give c, empty, a.
  for (int c = 0; c < cols; ++c) mapped << (fieldOf[c] >= 0 && fieldOf[c] < names.size() ? names[fieldOf[c]] : QString());
  return mapped;
}
}  // namespace

void Spread::SetDataSource(adodb::Cursor& rows, const QList<int>& fieldOf,
                           const std::function<void(const adodb::Cursor&)>& onRow) {
  if (!onRow) {
    SetDataSource(rows, fieldOf, std::function<void(const adodb::Cursor&, SpreadFilledRow&)>());
    return;
  }
  SetDataSource(rows, fieldOf, [&](const adodb::Cursor& row, SpreadFilledRow&) { onRow(row); });
}

void Spread::SetDataSource(adodb::Cursor& rows, const QList<int>& fieldOf,
                           const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make) {
  const int cols = std::min(int(fieldOf.size()), d_->maxCols);
  std::vector<TextColumn> filled = FillColumns(cols, std::max(d_->maxRows, d_->fillRows));
  int count = 0;
  QString scratch;
  while (rows.Next()) {
    for (int c = 0; c < cols; ++c) {
      // fieldOf is read by grid column, so a field may appear in several columns, in any order. A
      // number that is no field, such as -1, leaves the column empty for make to fill.
      const int f = fieldOf[c];
      filled[size_t(c)].Append(f >= 0 && f < rows.FieldCount() ? rows.TextView(f, scratch) : QStringView());
    }
    if (make) {
      SpreadFilledRow row(filled, count);
      make(rows, row);
    }
    ++count;
  }
  TakeFilledColumns(filled, count, MappedNames(rows.Columns(), fieldOf, cols));
}

void Spread::DataSourceFilled() {
  SpreadData& d = *d_;
  // The inner max keeps the upper limit from falling below the lower when the result has no rows;
  // the active row is then 1.
  d.activeRow = std::clamp(d.activeRow, 1, std::max(1, d.maxRows));
  ++d.generation;
  // Widening comes before the layout, so that the new widths are laid out together with the new
  // rows.
  WidenForValues();
  d.Relayout();
}

void Spread::WidenForValues() {
  // A date, an amount or a code cut short reads wrong; a name cut short
  // still reads. Values are short runs of digits, Latin letters and signs.
  SpreadData& d = *d_;
  const int rows = std::min(d.maxRows, 500);  // enough to know a column's values
  const bool typeByColumn = d.cells.cellType.OnlyColumnWide(), boldByColumn = d.cells.bold.OnlyColumnWide();
  // With the number formats set on whole columns only, a number cell shows
  // what its stored text alone makes.
  const SpreadCellSettings& cs = d.cells;
  const bool formatByColumn = typeByColumn && d.formulas.empty() && cs.numDec.OnlyColumnWide() &&
                              cs.numSep.OnlyColumnWide() && cs.curDec.OnlyColumnWide() && cs.curSep.OnlyColumnWide() &&
                              cs.curSepChar.OnlyColumnWide() && cs.curSymbol.OnlyColumnWide();
  for (int c = 1; c <= d.maxCols; ++c) {
    // A column laid out 0 wide takes no room whatever it holds (a code the
    // rows carry for the program).
    if (IsColHidden(c) || d.ColWidthUnits(c) <= 0) continue;
    const TextColumn& tc = d.text[size_t(c)];
    // Without a text or a formula every cell shows empty.
    if (tc.NoText() && d.formulas.empty()) continue;
    int need = 0;
    QString made;
    // A column's values come in runs (days, states, codes): a text like the
    // one before it, in the same font, is not measured again.
    QString last;
    bool lastBold = false;
    int lastWidth = -1;
    const int columnType = typeByColumn ? d.CellTypeAt(c, 1) : 0;
    const bool columnBold = boldByColumn && d.cells.bold.Value(c, 1, false);
    // A number like the one before it in the same font shows the same, which
    // is counted already: it is not formatted again.
    QString lastStored;
    // The separate flag is needed because an empty first text would equal the empty lastStored and
    // be skipped as a repeat.
    bool lastStoredBold = false, haveStored = false;
    for (int r = 1; r <= rows; ++r) {
      const int type = typeByColumn ? columnType : d.CellTypeAt(c, r);
      if (type == CellTypePicture || type == CellTypeButton) continue;
      const bool bold = boldByColumn ? columnBold : d.cells.bold.Value(c, r, false);
      // Plain cells show their text as it is stored.
      QStringView text;
      const bool number = type == CellTypeNumber || type == CellTypeCurrency;
      const bool run = number && formatByColumn;
      if (run) {
        if (haveStored && bold == lastStoredBold && tc.View(r - 1) == lastStored) continue;
        // Emptying and appending reuses the string's room from one row to the next, instead of
        // making a new string for each value.
        lastStored.resize(0);
        lastStored.append(tc.View(r - 1));
        lastStoredBold = bold;
        haveStored = true;
      }
      // Numbers and formula cells show something other than their stored text, so they are
      // measured by what ShownText makes of them.
      if (number || (!d.formulas.empty() && d.formulas.count(SpreadData::Key(c, r)))) {
        made = d.ShownText(c, r);
        text = made;
      } else {
        text = tc.View(r - 1);
      }
      if (!SpreadData::LooksLikeValue(text)) continue;
      if (lastWidth < 0 || bold != lastBold || text != last) {
        lastWidth = d.TextWidth(text, bold);
        lastBold = bold;
        last.resize(0);
        last.append(text);
      }
      need = std::max(need, lastWidth + 5);  // the cell's margins
    }
    // Columns are only ever made wider: one of 80 pixels whose longest value needs 85 gets the
    // units for 85. The result is kept like a width set by hand, so a later fill with shorter
    // values does not narrow it again.
    if (need > ColWidthInPixels(c)) d.colWidth[c] = SpreadData::PixelsToColUnits(need);
  }
}

// --- readers -----------------------------------------------------------------------------------

QString Spread::CellValue(int col, int row) const { return d_->ValueText(col, NormRow(row)); }
QString Spread::ShownText(int col, int row) const { return d_->ShownText(col, NormRow(row)); }
QString Spread::HeadingText(int headRow, int col) const {
  // Heading rows count from 0 here: 1 is the second one, any other number gives the first.
  return d_->ShownText(col, headRow == 1 ? SpreadHeader2 : SpreadHeader);
}
int Spread::CellTypeAt(int col, int row) const { return d_->CellTypeAt(col, NormRow(row)); }
int Spread::HAlignAt(int col, int row) const { return d_->HAlignAt(col, NormRow(row)); }
int Spread::VAlignAt(int col, int row) const { return d_->VAlignAt(col, NormRow(row)); }
bool Spread::LockAt(int col, int row) const { return d_->cells.lock.Value(col, NormRow(row), false); }
QColor Spread::BackColorAt(int col, int row) const {
  // An invalid colour tells the caller that nothing was set, which a default colour could not.
  const quint32* c = d_->cells.back.Get(col, NormRow(row));
  return c ? ToQColor(*c) : QColor();
}
QColor Spread::ForeColorAt(int col, int row) const {
  const quint32* c = d_->cells.fore.Get(col, NormRow(row));
  return c ? ToQColor(*c) : QColor();
}
QFont Spread::FontAt(int col, int row) const {
  QFont f = d_->BaseFont();
  f.setBold(d_->cells.bold.Value(col, NormRow(row), false));
  return f;
}
QPixmap Spread::PictureAt(int col, int row) const {
  row = NormRow(row);
  // Buttons keep their picture in a setting of their own, so a picture set for picture cells does
  // not appear on them.
  if (d_->CellTypeAt(col, row) == CellTypeButton) return d_->cells.btnPicture.Value(col, row, QPixmap());
  const SpreadPicture* p = d_->cells.picture.Get(col, row);
  if (!p || p->frames.isEmpty()) return {};
  // With 2 frames, phase 5 gives frame 1. The empty list was turned away above, which also keeps
  // the division from being by 0.
  return p->frames[d_->blinkPhase % p->frames.size()];
}
QString Spread::NoteAt(int col, int row) const { return d_->NoteOf(col, NormRow(row)); }
SpreadSpan Spread::SpanAt(int col, int row) const { return d_->SpanAt(col, NormRow(row)); }
SpreadBorder Spread::BorderAt(int col, int row) const {
  row = NormRow(row);
  const SpreadBorderSide none;
  const SpreadCellSettings& c = d_->cells;
  // Each side is looked up by itself and only for this cell: a right border of column 2 is not
  // reported as the left border of column 3.
  return SpreadBorder{c.borderLeft.Value(col, row, none), c.borderRight.Value(col, row, none),
                      c.borderTop.Value(col, row, none), c.borderBottom.Value(col, row, none)};
}
bool Spread::IsColHidden(int col) const {
  if (col == 0) return !d_->look.rowHeadersShow;
  // A column outside the grid counts as not hidden, and the limits keep the index inside the
  // array.
  return col > 0 && col < int(d_->colHidden.size()) && d_->colHidden[size_t(col)];
}
bool Spread::IsRowHidden(int row) const {
  return row >= 1 && row <= d_->maxRows && d_->rowHidden[size_t(row - 1)];
}
int Spread::ColWidthInPixels(int col) const {
  return IsColHidden(col) ? 0 : SpreadData::ColUnitsToPixels(d_->ColWidthUnits(col));
}
int Spread::RowHeightInPixels(int row) const {
  row = NormRow(row);
  // A heading row that is not shown takes no height, whatever height was set for it.
  if (row == SpreadHeader2 && d_->look.colHeaderRows < 2) return 0;
  if (row < 0 && !d_->look.colHeadersShow) return 0;
  return IsRowHidden(row) ? 0 : SpreadData::RowUnitsToPixels(d_->RowHeightUnits(row));
}

SpreadPrintSettings& Spread::PrintSettings() { return d_->print; }
const SpreadPrintSettings& Spread::PrintSettings() const { return d_->print; }

QTableView* Spread::View() const {
  d_->viewRead = true;
  // The same steps as in showEvent, so that a grid that was never shown also hands out a view that
  // is laid out.
  if (d_->FrozenDue()) d_->pendingReset = true;
  d_->Settle();
  return d_->view;
}

QImage Spread::Snapshot() {
  View();  // laid out, the frozen view made
  // Delivers the layout requests still waiting, so that the widgets have their final sizes. The
  // frozen view is fitted once more after that, and only then is the picture taken.
  QCoreApplication::sendPostedEvents();
  d_->UpdateFrozen();
  return grab().toImage();
}
