// Grid helpers: the house look of every grid, and the column and cell
// settings the screens make through them. They keep no state and leave Col and
// Row where they set them.
//
// Two error behaviours: the first group traps its errors and reports them
// through DBErrorMessage, then returns normally (GetCellText2 with an empty
// text); the second group lets an error pass to the caller.
#pragma once
#include <QPixmap>
#include <QString>
#include <QVariant>

class QColor;
class Spread;

// --- trapping ------------------------------------------------------------------

// Reset, then: row selection, 9-point house font, heading row 15 and rows 14
// high, light blue selection with blue text, white grey area, both scroll bars,
// and every cell locked, vertically centred static text.
void InitSpread(Spread* grid);
// Col := col; TypeVAlign := centre; TypeHAlign := align (0 left, 1 right, 2 centre).
void SetColAlign(Spread* grid, qint16 col, qint32 align);
// The whole column a number without decimals, with thousands separators.
void SetColNumber(Spread* grid, qint16 col);
void SetCellColor2(Spread* grid, qint32 col, qint32 row, const QVariant& backColor, const QVariant& foreColor);
void HideCol(Spread* grid, qint32 col);
// No rows; with `clear` also the text of every cell.
void ClearSpread(Spread* grid, bool clear);
void SetCellPicture2(Spread* grid, qint16 col, qint16 row, const QPixmap& picture);
// The cell's text unchanged.
QString GetCellText2(Spread* grid, qint32 col, qint32 row);
// The blanks (spaces) at both ends taken off, as Trim does: line breaks and
// tabs stay.
QString VbTrim(const QString& text);

// --- not trapping ------------------------------------------------------------------

// A listing never shorter than `rows` rows under its heading (five on a small display).
void ShowAtLeastRows(Spread* grid, int rows = 5);

// The whole column a white push button showing `picture`; the caption is not shown.
void SetCellButton(Spread* grid, qint32 col, const QString& caption, const QPixmap& picture);
// Colours (Windows colour values); 0 leaves that colour as it is. -1 in col
// or row addresses all columns or rows.
void SetCellColor(Spread* grid, qint32 col, qint32 row, const QVariant& backColor, const QVariant& foreColor);
// The cell's text without leading and trailing blanks.
QString GetCellText(Spread* grid, qint32 col, qint32 row);
// Whole amounts, right-aligned, "," between thousands, no symbol, never red.
void SetCellCurrency(Spread* grid, qint32 col, qint32 row);
void SetCellPicture(Spread* grid, qint32 col, qint32 row, const QPixmap& picture);
// Widens each shown column from `firstCol` to `lastCol` whose longest text,
// as the grid draws it, does not fit its width; never narrows one. For grids
// laid out in widths that a figure of the data may outgrow.
void WidenColumnsToFit(Spread* grid, int firstCol, int lastCol);

// The 15-pixel tick box of a grid cell, its tick drawn in `tick`.
QPixmap TickBoxPicture(bool ticked, const QColor& tick);
// A status badge of the lists, 42 x 16: `word` in bold on the field colour
// (Windows colour values). A nonzero `star` draws a star of that colour
// before the word.
QPixmap DrawBadge(const QString& word, quint32 field, quint32 text, quint32 star = 0);
// The word a badge of DrawBadge shows (the status it stands for), so that
// an export writes the status and not the value under the picture; empty for
// any other picture.
QString BadgeWord(const QPixmap& badge);

// One column of a listing: its heading, width (0 leaves the width), centring,
// number cells and whole-column colours (0 none).
struct GridColumn {
  const char* title;
  double width;
  bool centred;
  bool number;
  quint32 back;
  quint32 fore;
};
// Headings, widths, alignment, number cells and colours of the n columns
// from `first` on.
void LayOutColumns(Spread* grid, const GridColumn* columns, int n, int first = 1);
// A number cell as a whole number; an empty cell counts as 0.
qint64 CellAmount(Spread* grid, int col, int row);
