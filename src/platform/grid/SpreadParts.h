// Internals of Spread: the cell store and the Qt classes that show it.
#pragma once
#include "CellLayer.h"
#include "Spread.h"
#include "TextColumn.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class SpreadModel;
class SpreadView;
class SpreadDelegate;
class SpreadHeaderView;

// A picture cell's picture; several frames blink.
struct SpreadPicture {
  QList<QPixmap> frames;
};

// Cell-level settings, one layer each.
struct SpreadCellSettings {
  CellLayer<int> cellType, hAlign, vAlign, backStyle;
  CellLayer<bool> lock, bold;
  CellLayer<quint32> fore, back;
  CellLayer<QString> note;
  CellLayer<int> maxEditLen;
  CellLayer<int> numDec;
  CellLayer<bool> numSep;
  CellLayer<double> curMin, curMax;
  CellLayer<bool> curSymbol, curSep, negRed;
  CellLayer<int> curDec, curNeg, curPos;
  CellLayer<QString> curSepChar;
  CellLayer<QString> btnText;
  CellLayer<int> btnShadow, btnType, btnAlign;
  CellLayer<quint32> btnColor, btnTextColor, btnBorder;
  CellLayer<QPixmap> btnPicture;
  CellLayer<SpreadPicture> picture;
  CellLayer<SpreadBorderSide> borderLeft, borderRight, borderTop, borderBottom;

  void Clear();
  void ShiftRows(int at, int delta);
  void Truncate(int maxCol, int maxRow);
};

// Grid-wide settings that Action 28 puts back.
struct SpreadLook {
  QString fontName;
  double fontSize = 9;
  bool protect = true;
  int operationMode = Spread::OperationModeNormal;
  quint32 selBack = Spread::Rgb(0, 0, 128), selFore = Spread::Rgb(255, 255, 255);
  quint32 grayBack = Spread::Rgb(128, 128, 128);
  quint32 gridColor = Spread::Rgb(192, 192, 192);
  int scrollBars = Spread::ScrollBarsBoth;
  bool scrollBarExtMode = false;
  int showScrollTips = 0;
  bool gridShowHoriz = true, gridShowVert = true;
  int textTip = Spread::TextTipFloating;
  QString tipFontName;
  double tipFontSize = 9;
  bool tipBold = false, tipItalic = false;
  quint32 tipBack = Spread::Rgb(255, 255, 225), tipFore = 0;
  int appearance = 0;
  bool dAutoCellTypes = true, dAutoHeadings = true;
  int dAutoSizeCols = 2;
  int userColAction = 0, userResizeRow = 0, userResizeCol = 0;
  bool noBeep = false;
  int colsFrozen = 0;
  int colHeaderRows = 1;
  bool colHeadersShow = true, rowHeadersShow = true;
  double defColWidth = 9, rowHeaderWidth = 5;
  double defRowHeight = 12;
  double headRowHeight[2] = {12, 12};
};

struct SpreadData {
  static constexpr int kDefaultMaxRows = 500, kDefaultMaxCols = 500;

  Spread* q = nullptr;
  SpreadModel* model = nullptr;
  SpreadView* view = nullptr;
  // Made once the grid has frozen columns and is shown or its view is read:
  // a list never shown (one printed or exported) and a grid without frozen
  // columns go without it.
  SpreadView* frozen = nullptr;
  bool viewRead = false;
  struct ViewList {
    SpreadView* v[2];
    int n;
    SpreadView* const* begin() const { return v; }
    SpreadView* const* end() const { return v + n; }
  };
  // The views there are: the main one, then the frozen one once made.
  ViewList Views() const { return {{view, frozen}, frozen ? 2 : 1}; }
  bool FrozenDue() const { return !frozen && look.colsFrozen > 0 && (viewRead || q->isVisible()); }
  void MakeFrozen();
  void WatchWidths(SpreadView* v);
  SpreadDelegate* delegate = nullptr;
  QLabel* tip = nullptr;
  QTimer* blink = nullptr;
  int blinkPhase = 0;

  int col = 1, row = 1;
  int maxRows = kDefaultMaxRows, maxCols = kDefaultMaxCols;
  int activeCol = 1, activeRow = 1;
  bool redraw = true;
  bool dying = false;
  QMetaObject::Connection focusWatch;
  bool pendingReset = false;  // shape or layout changed while redraw was off
  bool pendingRepaint = false;

  // Texts: one column each (index = grid column, 0 the row headers); rows 1.. at index row - 1.
  std::vector<TextColumn> text;
  std::vector<QString> heading[2];
  // The last cursor fill's rows and the units of text of each of its
  // columns: the next fill's room, kept where the grid is emptied before it.
  int fillRows = 0;
  std::vector<size_t> fillUnits;
  std::unordered_map<quint64, QString> formulas;
  quint64 generation = 0;  // bumps with every change of a value
  struct Cached {
    quint64 generation;
    double value;
    bool ok;
  };
  mutable std::unordered_map<quint64, Cached> formulaCache;
  mutable int evalDepth = 0;

  SpreadCellSettings cells;
  std::function<QString(int col, int row)> noteSource;
  quint64 stamp = 0;

  std::unordered_map<int, double> colWidth;  // columns with a width of their own
  std::vector<char> colHidden;               // index = column
  std::unordered_map<int, double> rowHeight; // data rows with a height of their own
  std::vector<char> rowHidden;               // index = row - 1

  // Spans by anchor, and for each row they cover its spans as intervals:
  // first column -> anchor (heading rows use rows -1000 / -999). The spans
  // of one row never overlap, so a lookup is one search in its row.
  QHash<quint64, SpreadSpan> spans;
  QHash<int, std::map<int, quint64>> spanRows;
  // What each view (main, frozen) was given last as its spans: model row,
  // column, rows, columns, in order; unknown once the view may have changed
  // them itself (rows taken off its end).
  using ViewSpan = std::array<int, 4>;
  std::vector<ViewSpan> viewSpans[2];
  bool viewSpansKnown = false;

  SpreadLook look;
  SpreadPrintSettings print;

  // Pressed button cell (col, row) while the mouse is down on it.
  int pressedCol = -1, pressedRow = -1;

  static quint64 Key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
  static int KeyCol(quint64 k) { return int(quint32(k)); }
  static int KeyRow(quint64 k) { return int(quint32(k >> 32)); }
  static int HeadIndex(int row) { return row == Spread::SpreadHeader2 ? 1 : 0; }

  quint64 NextStamp() { return ++stamp; }

  // Contents.
  QString StoredText(int col, int row) const;
  void StoreText(int col, int row, QStringView text);  // one cell, no notification
  double NumberAt(int col, int row) const;             // as a formula reads it
  bool EvaluateFormula(int col, int row, double& value) const;
  QString ShownText(int col, int row) const;
  QString ValueText(int col, int row) const;
  QString Format(int col, int row, double value) const;
  void ResizeStore();
  void ClearContents();

  // The cell's note: its own, else what the note source gives.
  QString NoteOf(int col, int row) const;
  // Settings with their defaults.
  int CellTypeAt(int col, int row) const;
  int HAlignAt(int col, int row) const;
  int VAlignAt(int col, int row) const;
  bool Editable(int col, int row) const;

  // Spans.
  SpreadSpan SpanAt(int col, int row) const;
  bool AddSpan(const SpreadSpan& s);  // true when it replaced spans it overlaps
  void RemoveSpan(int col, int row);
  void ShiftSpans(int at, int delta);
  // Calls f(row) for each row span `s` covers, heading rows as their keys.
  template <typename F> static void ForSpanRows(const SpreadSpan& s, F f);

  // Keeping the views in step (each does nothing but note it while redraw is off).
  void CellsChanged(int col1, int row1, int col2, int row2);  // -1: all
  void Relayout();        // shape, sizes, hidden rows/columns, spans: views rebuilt
  // True when the views are not to be touched now: redraw is off (the change
  // is noted for later) or a layout was owed and has just done everything.
  bool Held();
  // Runs a layout still owed, for readers of the views.
  void Settle();
  void ApplyColumn(int col);
  void ApplyRow(int row);
  void ApplySpans();
  void ApplyLook();
  void Restyle();  // look only: selection, scroll bars, fonts, headings; sizes stay
  void UpdateFrozen();
  void Repaint();
  void SetActive(int col, int row);  // moves the views' current cell too
  // Asks LeaveCell; true when the move may go on.
  bool AllowLeave(int newCol, int newRow);
  // KeyDown / KeyPress; true when the handler swallowed the key.
  bool HandleKey(QKeyEvent* e);
  void UserEdited(int col, int row, const QString& text);
  void ShowTip(const QPoint& globalPos, int col, int row);
  void HideTip();

  // Sizes in pixels.
  static int ColUnitsToPixels(double units);
  static double PixelsToColUnits(int px);
  static int RowUnitsToPixels(double units);
  double ColWidthUnits(int col) const;
  double RowHeightUnits(int row) const;
  int HeadingHeightPixels() const;
  const QFont& BaseFont() const;
  const QFont& CellFont(int col, int row) const;  // bold where the cell says so
  mutable QFont font_, boldFont_;
  mutable QString fontName_;
  mutable double fontSize_ = -1;
  QFont appliedFont_;  // the font the views were last given
  // The width in pixels of `text` in the grid's font (bold or not). Each
  // text is measured once and kept until the font changes: lists show the
  // same dates, amounts and codes search after search.
  int TextWidth(QStringView text, bool bold) const;
  // The same width added up from the advances of the text's characters, or
  // -1 where the font may not add up: a character beyond ASCII or a pair of
  // characters that shows narrower or wider together than apart (kerning, a
  // ligature). Each character and pair is measured the first time it comes,
  // so a column of values costs a look-up a character rather than a kept
  // text's hash.
  int SummedWidth(QStringView text, int b) const;
  mutable std::optional<QFontMetrics> metrics_[2];
  mutable QHash<QString, int> widths_[2];
  struct Advances {
    static constexpr qint16 kUnmeasured = -1, kUneven = -2;
    explicit Advances(const QFont& font) : metrics(font) { advance.fill(kUnmeasured); }
    QFontMetricsF metrics;
    std::array<qint16, 128> advance;  // in 64ths of a pixel
    std::bitset<128 * 128> checked, adds;  // pairs measured, and those that add up
  };
  mutable std::unique_ptr<Advances> advances_[2];
  // A short run of digits, Latin letters and signs (a date, an amount, a
  // code): the texts a column is widened to show whole.
  static bool LooksLikeValue(QStringView text);
  // A text of digits, "," and a leading "-" read as the number it writes.
  static bool WholeGridNumber(QStringView text, double& value);

  // Range of addressed columns / rows: -1 expands to all.
  int FirstCol(int c) const { return c == -1 ? 1 : c; }
  int LastCol(int c) const { return c == -1 ? maxCols : c; }
  int FirstRow(int r) const { return r == -1 ? 1 : r; }
  int LastRow(int r) const { return r == -1 ? maxRows : r; }
};

class SpreadModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SpreadModel(SpreadData* d, QObject* parent = nullptr) : QAbstractTableModel(parent), d_(d) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Takes the store's shape (after a reset of the views).
  void Reset();
  // Rows added or taken at the end, the views keeping everything else.
  void ResizeRows(int rows);
  // Notes the changed cells (grid columns and rows, 1-based rows); the views
  // are told of them together, once control is back in the event loop.
  void CellsChanged(int col1, int row1, int col2, int row2);

 private:
  void TellChanged();
  SpreadData* d_;
  int rows_ = 0, cols_ = 0;
  bool changed_ = false;
  std::pair<int, int> changedFrom_, changedTo_;  // (column, row) corners
};

class SpreadDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SpreadDelegate(SpreadData* d, QObject* parent = nullptr) : QStyledItemDelegate(parent), d_(d) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Paints one cell (or span) of the grid at `rect`.
  void PaintCell(QPainter* p, const QRect& rect, int col, int row, bool selected) const;

 protected:
  // Keys typed into an editor reach KeyDown / KeyPress too.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  SpreadData* d_;
};

// Column headings: one or two heading rows with spans.
class SpreadHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  SpreadHeaderView(SpreadData* d, QWidget* parent);
  QSize sizeHint() const override;
  // The heading cell (col, heading row -1000/-999) under a point of the viewport.
  bool CellAt(const QPoint& pos, int& col, int& row) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  SpreadData* d_;
};

class SpreadView : public QTableView {
  Q_OBJECT
 public:
  SpreadView(SpreadData* d, bool frozen, QWidget* parent);
  SpreadHeaderView* Heading() const { return heading_; }
  void Refit();  // after heading height or scroll bar changes
  // Grid cell under a viewport point (the span's anchor); false outside cells.
  bool CellAt(const QPoint& pos, int& col, int& row) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void scrollContentsBy(int dx, int dy) override;
  // The cells as QTableView paints them (spans first, then the cells row by
  // row, each through SpreadDelegate::PaintCell), but a run of cells that
  // show nothing but one back colour and the grid lines is filled at once:
  // a board's hour columns are a pixel wide, a few dozen thousand cells.
  void paintEvent(QPaintEvent* e) override;

 private:
  SpreadData* d_;
  bool frozen_;
  SpreadHeaderView* heading_;
  bool clickArmed_ = false;
  int clickCol_ = -1, clickRow_ = -1;
  // Where and when the last press was, to tell the double click it begins.
  quint64 pressTime_ = 0;
  QPointF pressAt_;
};

// A cell's text as painted in `width` pixels: whole, else ending in "…", else
// the whole letters that fit; never a letter cut through.
QString SpreadFittedText(const QFont& font, const QString& text, int width);

// Keyboard codes of the virtual-key table for a Qt key.
int SpreadVirtualKey(int qtKey);
int SpreadShiftMask(Qt::KeyboardModifiers modifiers);
