// Spread: the spreadsheet grid of every list, editor grid, board and statistics
// screen, over a QTableView with a model of its own.
//
// Addressing: Col and Row are 1-based; -1 means all columns or all rows; column
// 0 is the row-header column; row 0 (also -1000) is the first heading row and
// -999 the second. Cell-level properties act on what Col and Row address at
// the moment they are written, and nothing restores Col and Row afterwards.
//
// Colours are Windows colour values: red in the low byte, then green, blue.
//
// Storage is column-wise for texts and sparse for everything else, so 100,000
// rows by 60 columns cost a few bytes per cell and no object per cell.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace adodb {
struct ResultData;
class Cursor;
}

class QTableView;
class SpreadModel;
class SpreadView;
struct SpreadData;
class TextColumn;

// A row being filled from a cursor: the reader of Spread::SetDataSource's
// `make` puts the texts it makes from the row into its columns (1-based; a
// column past the fill's is ignored), over what the statement gave there.
class SpreadFilledRow {
 public:
  void Put(int col, QStringView text);
  // The text the row holds in a column of the fill: what the statement gave
  // there, read without asking the cursor to convert it again.
  QStringView Text(int col) const;
  // Row `row` of columns being filled (a list's query read without a grid).
  SpreadFilledRow(std::vector<TextColumn>& cols, int row) : cols_(cols), row_(row) {}

 private:
  std::vector<TextColumn>& cols_;
  int row_;
};

// A value the grid refuses (a column beyond range, an unknown cell type ...).
class SpreadError : public std::invalid_argument {
 public:
  explicit SpreadError(const QString& what) : std::invalid_argument(what.toStdString()) {}
};

// The anchor and size of a span (a block of cells shown as one).
struct SpreadSpan {
  int col = 0, row = 0;          // anchor
  int numCols = 1, numRows = 1;  // 1 x 1: no span
  bool IsSpan() const { return numCols > 1 || numRows > 1; }
};

// One side of a cell's border.
struct SpreadBorderSide {
  int style = 0;      // BorderStyleNone when not set
  quint32 color = 0;
};
struct SpreadBorder {
  SpreadBorderSide left, right, top, bottom;
};

// Print settings kept on the grid for the print preview and printing.
struct SpreadPrintSettings {
  double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // twips
  int orientation = 1;  // 1 portrait, 2 landscape
  bool colHeaders = true, rowHeaders = true, border = true, useDataMax = true;
  bool color = false, shadows = true, grid = true;
  int type = 0;  // 0 all pages, 1 cell range, 2 current page, 3 page range
  int colStart = 1, colEnd = 1, rowStart = 1, rowEnd = 1;
  int pageStart = 1, pageEnd = 1;
};

class Spread : public QWidget {
  Q_OBJECT
 public:
  // --- constants ---------------------------------------------------------

  static constexpr int SpreadHeader = -1000;   // first heading row (same as 0)
  static constexpr int SpreadHeader2 = -999;   // second heading row

  enum CellTypes {
    CellTypeEdit = 1,
    CellTypeStaticText = 5,
    CellTypeButton = 7,
    CellTypePicture = 9,
    CellTypeCurrency = 12,
    CellTypeNumber = 13,
  };
  enum HAligns { TypeHAlignLeft = 0, TypeHAlignRight = 1, TypeHAlignCenter = 2 };
  enum VAligns { TypeVAlignTop = 0, TypeVAlignBottom = 1, TypeVAlignCenter = 2 };
  enum Actions { ActionActiveCell = 0, ActionClearText = 12, ActionReset = 28 };
  enum OperationModes {
    OperationModeNormal = 0,
    OperationModeReadOnly = 1,
    OperationModeRow = 2,
    OperationModeSingle = 3,
  };
  enum ScrollBarsValues { ScrollBarsNone = 0, ScrollBarsHorizontal = 1, ScrollBarsVertical = 2, ScrollBarsBoth = 3 };
  // SetCellBorder: sides (may be or-ed) and line styles.
  enum BorderTypes { BorderTypeLeft = 1, BorderTypeRight = 2, BorderTypeTop = 4, BorderTypeBottom = 8, BorderTypeOutline = 16 };
  enum BorderStyles { BorderStyleNone = 0, BorderStyleSolid = 1, BorderStyleDash = 2, BorderStyleDot = 3 };
  // TextTip: when cell notes and fetched tips show.
  enum TextTips { TextTipOff = 0, TextTipFixed = 1, TextTipFloating = 2 };

  static constexpr quint32 Rgb(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
  }
  static QColor ToQColor(quint32 color);
  static quint32 FromQColor(const QColor& color);

  // The house font in place of the Windows Korean UI font.
  static QString HouseFontName();

  explicit Spread(QWidget* parent = nullptr);
  ~Spread() override;

  // --- addressing and size -------------------------------------------------

  void SetCol(int col);
  int Col() const;
  void SetRow(int row);
  int Row() const;
  void SetMaxRows(int rows);
  int MaxRows() const;
  void SetMaxCols(int cols);
  int MaxCols() const;

  // Active cell (the cursor), 1-based.
  int ActiveCol() const;
  int ActiveRow() const;
  void SetActiveCell(int col, int row);
  // First data row in view; setting it scrolls.
  int TopRow() const;
  void SetTopRow(int row);
  // First scrollable column in view.
  int LeftCol() const;
  void SetLeftCol(int col);

  // Selected block (row mode: the active row over all columns).
  int SelBlockCol() const;
  int SelBlockRow() const;
  int SelBlockCol2() const;
  int SelBlockRow2() const;

  // Action = 0 activates Col/Row, 12 clears the text of the addressed cells,
  // 28 resets the grid to its defaults.
  void SetAction(int action);
  // Inserts or deletes rows; MaxRows is not changed (as the grid's own
  // commands do: the last rows fall off or empty rows come in).
  void InsertRows(int row, int count);
  void DeleteRows(int row, int count);

  // --- cell contents (addressed by Col/Row) --------------------------------

  // Text: writing sets the cell's value (a formula is dropped); reading gives
  // the shown text (numbers formatted, formulas evaluated).
  void SetText(const QString& text);
  QString Text() const;
  // Value: the stored, unformatted value.
  void SetValue(const QString& value);
  QString Value() const;
  // A1-style formula, "SUM(C1:C12)" or a cell reference; its result is shown.
  void SetFormula(const QString& formula);
  QString Formula() const;
  // The cell's note, shown as its tip.
  void SetCellNote(const QString& note);
  QString CellNote() const;
  // Notes that the grid asks for when a cell has none of its own (its tip,
  // CellNote, NoteAt) in place of storing them: a board's thousands of notes
  // are then made only for the few cells that show one. Null for none; the
  // reset (Action 28) drops it.
  void SetNoteSource(std::function<QString(int col, int row)> source);

  // Methods that take the cell explicitly (they do not move Col/Row).
  void SetText(int col, int row, const QString& text);
  // The same from a view: a fill that reads each cell into one buffer
  // makes no text of its own for it.
  void SetText(int col, int row, QStringView text);
  QString GetText(int col, int row) const;
  // Before a fill that writes every row, cell by cell: each column keeps all
  // its rows from the start rather than its first few by row. Texts stay.
  void ExpectEveryRow();

  // --- cell settings (addressed by Col/Row) --------------------------------

  void SetCellType(int type);
  int CellType() const;
  void SetTypeHAlign(int align);
  int TypeHAlign() const;
  void SetTypeVAlign(int align);
  int TypeVAlign() const;
  void SetLock(bool lock);
  bool Lock() const;
  void SetForeColor(quint32 color);
  quint32 ForeColor() const;
  void SetBackColor(quint32 color);
  quint32 BackColor() const;
  // 0 the back colour shows under the grid lines, 1 it covers them.
  void SetBackColorStyle(int style);
  int BackColorStyle() const;
  void SetFontBold(bool bold);
  bool FontBold() const;

  // Edit cells.
  void SetTypeMaxEditLen(int len);
  int TypeMaxEditLen() const;
  // Number cells.
  void SetTypeNumberDecPlaces(int places);
  void SetTypeNumberShowSep(bool show);
  // Currency cells.
  void SetTypeCurrencyMin(double min);
  void SetTypeCurrencyMax(double max);
  void SetTypeCurrencyShowSymbol(bool show);
  void SetTypeCurrencyDecPlaces(int places);
  void SetTypeCurrencyShowSep(bool show);
  void SetTypeCurrencySeparator(const QString& sep);
  void SetTypeCurrencyNegStyle(int style);  // 0: "-1,234"
  void SetTypeCurrencyPosStyle(int style);  // 0: "1,234"
  void SetTypeNegRed(bool red);
  // Button cells.
  void SetTypeButtonText(const QString& text);
  QString TypeButtonText() const;
  void SetTypeButtonShadowSize(int size);
  void SetTypeButtonType(int type);  // 0 push button
  void SetTypeButtonColor(quint32 color);
  void SetTypeButtonTextColor(quint32 color);
  void SetTypeButtonBorderColor(quint32 color);
  void SetTypeButtonPicture(const QPixmap& picture);
  QPixmap TypeButtonPicture() const;
  void SetTypeButtonAlign(int align);  // 0 picture beside/above the text, centred
  // Picture cells. Readers tell pictures apart by identity (cacheKey()).
  void SetTypePictPicture(const QPixmap& picture);
  // A picture that blinks between its frames.
  void SetTypePictPicture(const QList<QPixmap>& frames);
  QPixmap TypePictPicture() const;

  // --- rows and columns ----------------------------------------------------

  // Hidden columns (Col, -1 all) and rows (Row, -1 all).
  void SetColHidden(bool hidden);
  bool ColHidden() const;
  void SetRowHidden(bool hidden);
  bool RowHidden() const;
  // Width in character units (column -1: all); 0 hides nothing but shows nothing.
  void SetColWidth(int col, double width);
  double ColWidth(int col) const;
  // Height in the grid's row units (points); row 0 the heading rows, -1 all
  // data rows, -1000/-999 one heading row.
  void SetRowHeight(int row, double height);
  double RowHeight(int row) const;

  // Spans: a block of cells shown as its anchor cell. Works on heading rows
  // (-1000/-999) and on data rows, and includes the row-header column 0.
  void AddCellSpan(int col, int row, int numCols, int numRows);
  void RemoveCellSpan(int col, int row);
  // Borders on a block: type is a BorderType mask; Outline frames the block.
  void SetCellBorder(int col, int row, int col2, int row2, int type, quint32 color, int style);

  void SetColsFrozen(int cols);
  int ColsFrozen() const;
  void SetColHeaderRows(int rows);  // 1 or 2
  int ColHeaderRows() const;
  void SetColHeadersShow(bool show);
  bool ColHeadersShow() const;
  void SetRowHeadersShow(bool show);
  bool RowHeadersShow() const;

  // --- grid-wide look and behaviour -----------------------------------------

  // Redraw off suspends repainting (and layout work) until it is on again.
  void SetReDraw(bool redraw);
  bool ReDraw() const;
  void SetProtect(bool protect);  // locked cells refuse edits only while on
  bool Protect() const;
  void SetOperationMode(int mode);
  int OperationMode() const;
  void SetFont(const QString& name);
  QString FontName() const;
  void SetFontSize(double size);
  double FontSize() const;
  void SetSelBackColor(quint32 color);
  quint32 SelBackColor() const;
  void SetSelForeColor(quint32 color);
  quint32 SelForeColor() const;
  void SetGrayAreaBackColor(quint32 color);
  quint32 GrayAreaBackColor() const;
  void SetScrollBars(int bars);
  int ScrollBars() const;
  // Scroll bars only when needed.
  void SetScrollBarExtMode(bool whenNeeded);
  bool ScrollBarExtMode() const;
  void SetShowScrollTips(int tips);
  int ShowScrollTips() const;
  void SetGridShowHoriz(bool show);
  bool GridShowHoriz() const;
  void SetGridShowVert(bool show);
  bool GridShowVert() const;
  void SetGridColor(quint32 color);
  quint32 GridColor() const;
  void SetTextTip(int mode);
  int TextTip() const;
  // Look of tips that show a cell note.
  void SetTextTipAppearance(const QString& fontName, double fontSize, bool bold, bool italic,
                            quint32 backColor, quint32 foreColor);

  // Settings that only shape how a bound result is taken in, or how the
  // user may resize, kept so that they read back.
  void SetAppearance(int appearance);
  int Appearance() const;
  void SetDAutoCellTypes(bool on);
  bool DAutoCellTypes() const;
  void SetDAutoSizeCols(int mode);
  int DAutoSizeCols() const;
  void SetDAutoHeadings(bool on);
  bool DAutoHeadings() const;
  void SetUserColAction(int action);
  int UserColAction() const;
  void SetUserResizeRow(int mode);  // 2: rows cannot be resized by the user
  int UserResizeRow() const;
  void SetUserResizeCol(int mode);  // 2: columns cannot be resized by the user
  int UserResizeCol() const;
  void SetNoBeep(bool on);
  bool NoBeep() const;

  // --- binding ---------------------------------------------------------------

  // Binds a result by position: result column k fills grid column k (up to
  // MaxCols), MaxRows becomes the row count. With DAutoHeadings on the column
  // names become the headings. Cell settings stay as they are, but a column
  // too narrow for its dates, amounts or codes is widened to show them.
  void SetDataSource(const adodb::ResultData& data);
  // The same, each row taken as the cursor steps to it and its texts kept
  // straight in the grid's store; `onRow`, when given, reads each row too
  // (a list's totals) while the cursor stands on it.
  void SetDataSource(adodb::Cursor& rows, const std::function<void(const adodb::Cursor&)>& onRow = {});
  // The same, with texts made from each row as it is filled, in place of a
  // pass over the grid after it: names from a lookup, texts made of several
  // columns.
  void SetDataSource(adodb::Cursor& rows, const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make);
  // Binds a result by name: grid column k is filled from result column
  // fieldOf[k - 1] (-1 leaves it empty), whatever the result's order; the
  // grid has fieldOf.size() columns (up to MaxCols). `onRow` as above.
  void SetDataSource(adodb::Cursor& rows, const QList<int>& fieldOf,
                     const std::function<void(const adodb::Cursor&)>& onRow = {});
  // The same, `make` putting texts made from each row into its grid columns.
  void SetDataSource(adodb::Cursor& rows, const QList<int>& fieldOf,
                     const std::function<void(const adodb::Cursor&, SpreadFilledRow&)>& make);

  // --- reading for print, preview and export (no Col/Row movement) ---------

  QString CellValue(int col, int row) const;   // stored value
  QString ShownText(int col, int row) const;   // as shown (formatted, evaluated)
  QString HeadingText(int headRow, int col) const;  // headRow 0 or 1
  int CellTypeAt(int col, int row) const;
  int HAlignAt(int col, int row) const;
  int VAlignAt(int col, int row) const;
  bool LockAt(int col, int row) const;
  QColor BackColorAt(int col, int row) const;  // invalid: no colour of its own
  QColor ForeColorAt(int col, int row) const;  // invalid: default text colour
  QFont FontAt(int col, int row) const;
  QPixmap PictureAt(int col, int row) const;   // picture or button picture
  QString NoteAt(int col, int row) const;
  SpreadSpan SpanAt(int col, int row) const;   // the span covering the cell
  SpreadBorder BorderAt(int col, int row) const;
  bool IsColHidden(int col) const;
  bool IsRowHidden(int row) const;
  int ColWidthInPixels(int col) const;   // 0 for hidden columns
  int RowHeightInPixels(int row) const;  // 0 for hidden rows; -1000/-999 heading rows

  SpreadPrintSettings& PrintSettings();
  const SpreadPrintSettings& PrintSettings() const;

  // The view, for tests and for widgets that draw the grid (print preview).
  QTableView* View() const;
  // Renders the visible grid into an image of the widget's size.
  QImage Snapshot();

 signals:
  void Click(int col, int row);
  void DblClick(int col, int row);
  // Push buttons: once per click, buttonDown 0.
  void ButtonClicked(int col, int row, int buttonDown);
  // After the user changed a cell's text.
  void Change(int col, int row);
  // Before the active cell moves; setting cancel keeps it where it is.
  void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  // Key codes as the keyboard's virtual-key numbers (13 Enter, 27 Esc ...);
  // setting keyCode (keyAscii) to 0 swallows the key.
  void KeyDown(int& keyCode, int shift);
  void KeyPress(int& keyAscii);
  void MouseMove(int button, int shift, double x, double y);
  void LostFocus();
  // Asked before a tip shows over a cell; the handler may set the text.
  void TextTipFetch(int col, int row, int& multiLine, int& tipWidth, QString& tipText, bool& showTip);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class SpreadModel;
  friend class SpreadView;
  friend class SpreadDelegate;
  friend class SpreadHeaderView;

  void WidenForValues();
  std::vector<TextColumn> FillColumns(int cols, int rows) const;
  void TakeFilledColumns(std::vector<TextColumn>& filled, int rows, const QStringList& names);
  void DataSourceFilled();

  std::unique_ptr<SpreadData> d_;
};
