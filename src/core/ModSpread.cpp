/*
 * Sets up, fills, colours and reads the Spread grids, and draws the small pictures shown in their
 * cells. The grid works on a current column and row, so most helpers first move that position,
 * where -1 stands for all columns or rows, then set properties on it, and leave it there. Some
 * helpers run inside Trap, while others doing the same work let the error reach their caller; such
 * pairs share one implementation, as SetCellColor and SetCellColor2 do through ApplyCellColor. The
 * last functions lay out columns and fit their widths to the text.
 */
#include "ModSpread.h"

#include "ErrorTrap.h"
#include "platform/db/DbError.h"
#include "platform/grid/Spread.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <cmath>
#include <optional>

namespace {

Spread& Require(Spread* grid) {
  // Turns a null grid into a DbError, which Trap or the caller can handle, instead of a crash at
  // the first use.
  if (!grid) throw adodb::DbError(adodb::kErrObjectNotSet, QStringLiteral("Object variable not set"));
  return *grid;
}

// A colour argument: empty counts 0; anything that is no number is refused.
quint32 ColorArg(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  // Plain numbers are read in place, without the general conversion: a
  // board colours thousands of cells.
  switch (v.typeId()) {
    case QMetaType::Int: return quint32(*static_cast<const int*>(v.constData()));
    case QMetaType::UInt: return *static_cast<const uint*>(v.constData());
    case QMetaType::LongLong: return quint32(*static_cast<const qlonglong*>(v.constData()));
    default: break;
  }
  bool ok = false;
  // Text made of digits still passes here, "255" giving 255, while "red" ends in the type
  // mismatch.
  const qlonglong n = v.toLongLong(&ok);
  if (!ok) throw adodb::DbError(adodb::kErrTypeMismatch, QStringLiteral("Type mismatch"));
  return quint32(n);
}

// Trim of the blanks (spaces) at both ends, as the screens compare keys.
QString TrimBlanks(const QString& s) {
  // Only the space character goes; tabs and line breaks stay, unlike with QString::trimmed. For
  // blanks alone b runs up to e, the second loop does nothing and the result is empty.
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

void ApplyCellColor(Spread* grid, qint32 col, qint32 row, const QVariant& backColor, const QVariant& foreColor) {
  Spread& g = Require(grid);
  g.SetCol(col);
  g.SetRow(row);
  const quint32 fore = ColorArg(foreColor);
  // 0 means "leave the colour as it is", for the text as for the background, so black, which is
  // also 0, cannot be set through here.
  if (fore != 0) g.SetForeColor(fore);
  const quint32 back = ColorArg(backColor);
  if (back != 0) g.SetBackColor(back);
  g.SetBackColorStyle(1);
}

void ApplyCellPicture(Spread* grid, qint32 col, qint32 row, const QPixmap& picture) {
  Spread& g = Require(grid);
  g.SetCol(col);
  g.SetRow(row);
  g.SetCellType(Spread::CellTypePicture);
  g.SetTypePictPicture(picture);
  g.SetTypeHAlign(Spread::TypeHAlignCenter);
  g.SetTypeVAlign(Spread::TypeVAlignCenter);
}

QString CellText(Spread* grid, qint32 col, qint32 row) {
  // Reading moves the grid's current cell too: code that sets properties afterwards has to select
  // its own column and row again.
  Spread& g = Require(grid);
  g.SetRow(row);
  g.SetCol(col);
  return g.Text();
}

}  // namespace

QString VbTrim(const QString& text) { return TrimBlanks(text); }

void InitSpread(Spread* grid) {
  Trap([grid] {
    Spread& g = Require(grid);
    // The reset has to come first, since it would undo the settings that follow.
    g.SetAction(Spread::ActionReset);
    g.SetAppearance(1);
    g.SetDAutoCellTypes(false);
    g.SetFont(Spread::HouseFontName());
    g.SetFontSize(9);
    g.SetDAutoSizeCols(0);
    g.SetUserColAction(1);
    g.SetDAutoHeadings(false);
    g.SetOperationMode(Spread::OperationModeRow);
    g.SetRowHeight(0, 15);
    g.SetRowHeight(-1, 14);
    g.SetUserResizeRow(2);
    g.SetNoBeep(true);
    g.SetSelBackColor(Spread::Rgb(195, 221, 248));
    g.SetSelForeColor(Spread::Rgb(0, 0, 255));
    g.SetGrayAreaBackColor(Spread::Rgb(255, 255, 255));
    g.SetScrollBars(Spread::ScrollBarsBoth);
    g.SetShowScrollTips(3);
    // Selects the whole sheet, so that the cell type, alignment and lock below become the default
    // of every cell. Column helpers called later override it for their column.
    g.SetRow(-1);
    g.SetCol(-1);
    g.SetCellType(Spread::CellTypeStaticText);
    g.SetTypeVAlign(Spread::TypeVAlignCenter);
    g.SetLock(true);
  });
}

void SetColAlign(Spread* grid, qint16 col, qint32 align) {
  Trap([=] {
    Spread& g = Require(grid);
    // Sets no row: the alignment goes to whichever row was selected last. After InitSpread that is
    // -1, the whole column.
    g.SetCol(col);
    g.SetTypeVAlign(Spread::TypeVAlignCenter);
    g.SetTypeHAlign(align);
  });
}

void SetColNumber(Spread* grid, qint16 col) {
  Trap([=] {
    Spread& g = Require(grid);
    g.SetRow(-1);
    g.SetCol(col);
    g.SetCellType(Spread::CellTypeNumber);
    g.SetTypeNumberDecPlaces(0);
    g.SetTypeNumberShowSep(true);
    g.SetTypeVAlign(Spread::TypeVAlignCenter);
  });
}

void SetCellColor2(Spread* grid, qint32 col, qint32 row, const QVariant& backColor, const QVariant& foreColor) {
  Trap([&] { ApplyCellColor(grid, col, row, backColor, foreColor); });
}

void HideCol(Spread* grid, qint32 col) {
  Trap([=] {
    Spread& g = Require(grid);
    g.SetCol(col);
    g.SetColHidden(true);
  });
}

void ClearSpread(Spread* grid, bool clear) {
  Trap([=] {
    Spread& g = Require(grid);
    g.SetCol(-1);
    g.SetRow(-1);
    g.SetMaxRows(0);
    if (clear) g.SetAction(Spread::ActionClearText);
  });
}

void SetCellPicture2(Spread* grid, qint16 col, qint16 row, const QPixmap& picture) {
  Trap([&] { ApplyCellPicture(grid, col, row, picture); });
}

QString GetCellText2(Spread* grid, qint32 col, qint32 row) {
  QString text;
  // An error gives an empty text here, and a good read comes back untrimmed; GetCellText trims and
  // lets the error through.
  if (!Trap([&] { text = CellText(grid, col, row); })) return {};
  return text;
}

void SetCellButton(Spread* grid, qint32 col, const QString& caption, const QPixmap& picture) {
  Q_UNUSED(caption);  // the button shows its picture alone
  Spread& g = Require(grid);
  g.SetRow(-1);
  g.SetCol(col);
  g.SetCellType(Spread::CellTypeButton);
  g.SetTypeButtonShadowSize(1);
  g.SetTypeButtonType(0);
  g.SetTypeButtonColor(Spread::Rgb(255, 255, 255));
  g.SetTypeButtonTextColor(0);
  g.SetTypeButtonPicture(picture);
  g.SetTypeButtonAlign(0);
  g.SetTypeButtonBorderColor(0);
}

void SetCellColor(Spread* grid, qint32 col, qint32 row, const QVariant& backColor, const QVariant& foreColor) {
  ApplyCellColor(grid, col, row, backColor, foreColor);
}

QString GetCellText(Spread* grid, qint32 col, qint32 row) { return TrimBlanks(CellText(grid, col, row)); }

void SetCellCurrency(Spread* grid, qint32 col, qint32 row) {
  Spread& g = Require(grid);
  g.SetRow(row);
  g.SetCol(col);
  g.SetCellType(Spread::CellTypeCurrency);
  g.SetTypeCurrencyMin(-99999999);
  g.SetTypeCurrencyMax(99999999);
  g.SetTypeCurrencyShowSymbol(false);
  g.SetTypeCurrencyDecPlaces(0);
  g.SetTypeCurrencyShowSep(true);
  g.SetTypeCurrencySeparator(QStringLiteral(","));
  g.SetTypeCurrencyNegStyle(0);
  g.SetTypeCurrencyPosStyle(0);
  g.SetTypeHAlign(Spread::TypeHAlignRight);
  g.SetTypeVAlign(Spread::TypeVAlignCenter);
  g.SetTypeNegRed(false);
}

void SetCellPicture(Spread* grid, qint32 col, qint32 row, const QPixmap& picture) {
  ApplyCellPicture(grid, col, row, picture);
}

namespace {
// The badges drawn so far, by picture: a list has a few of them.
QHash<qint64, QString>& BadgeWords() {
  // Keyed by the pixmap's cache key, which copies of one picture share, so a badge taken back from
  // a cell can still be traced to its word.
  static QHash<qint64, QString> words;
  return words;
}
}  // namespace

QString BadgeWord(const QPixmap& badge) { return badge.isNull() ? QString() : BadgeWords().value(badge.cacheKey()); }

QPixmap DrawBadge(const QString& word, quint32 field, quint32 text, quint32 star) {
  // Windows colour values keep red in the low byte.
  auto colour = [](quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
  QPixmap p(42, 16);
  p.fill(colour(field));
  QPainter painter(&p);
  QFont f = painter.font();
  f.setPixelSize(11);
  f.setBold(true);
  painter.setFont(f);
  QRect area = p.rect();
  // A star of 0 means none. Otherwise the mark takes x 1 to 13, and the word is centred in what
  // remains, x 13 to 41, instead of the full width.
  if (star != 0) {
    painter.setPen(colour(star));
    const QRect mark(1, 0, 13, 16);
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("\u2605"));
    area.setLeft(mark.right());
  }
  painter.setPen(colour(text));
  painter.drawText(area, Qt::AlignCenter, word);
  painter.end();
  // Registered only after painting has ended, because drawing on a pixmap changes its cache key
  // and BadgeWord would not find the word under the earlier one.
  BadgeWords().insert(p.cacheKey(), word);
  return p;
}

void ShowAtLeastRows(Spread* grid, int rows) {
  QTableView* view = grid->View();
  const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  const int heading = grid->RowHeightInPixels(Spread::SpreadHeader);
  const int row = view->verticalHeader()->defaultSectionSize();
  // A lower limit only; a layout may make the grid taller. Room for the horizontal bar is kept
  // whether it shows or not. With heading 20, five rows of 18, bar 16 and frame 1 it is 20 + 90 +
  // 16 + 2 + 2 = 130 pixels.
  grid->setMinimumHeight(heading + rows * row + bar + 2 * view->frameWidth() + 2);
}

void LayOutColumns(Spread* grid, const GridColumn* columns, int n, int first) {
  for (int c = first; c < first + n; ++c) {
    // The array counts from 0 whatever the first column is: with first 3 and n 2, columns 3 and 4
    // take entries 0 and 1.
    const GridColumn& k = columns[c - first];
    grid->SetText(c, 0, QString::fromUtf8(k.title));
    if (k.width > 0) grid->SetColWidth(c, k.width);
    if (k.centred) SetColAlign(grid, c, 2);
    if (k.number) SetColNumber(grid, c);
    if (k.back || k.fore) SetCellColor(grid, c, -1, k.back, k.fore);
  }
}

// "1,234,000" gives 1234000; an empty cell or one that holds no whole number gives 0.
qint64 CellAmount(Spread* grid, int col, int row) { return GetCellText(grid, col, row).remove(u',').toLongLong(); }

QPixmap TickBoxPicture(bool ticked, const QColor& tick) {
  QPixmap p(15, 15);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setPen(QColor(110, 110, 110));
  g.drawRect(1, 1, 12, 12);
  if (ticked) {
    // Switched on only for the slanted tick, so the frame drawn before it keeps sharp edges.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(tick, 2));
    g.drawLine(3, 7, 6, 10);
    g.drawLine(6, 10, 12, 3);
  }
  return p;
}

void WidenColumnsToFit(Spread* grid, int firstCol, int lastCol) {
  constexpr int kCellMargin = 4;       // the grid paints a cell's text 2 pixels in from each side
  constexpr double kPixelsPerUnit = 7;  // the grid's character-width unit
  QStringList texts;
  for (int c = firstCol; c <= lastCol && c <= grid->MaxCols(); ++c) {
    if (grid->IsColHidden(c)) continue;
    // Figures of the same length draw alike: only the longest are measured,
    // each text once in each font.
    texts.clear();
    qsizetype longest = 0;
    for (int r = 1; r <= grid->MaxRows(); ++r) {
      texts.append(grid->GetText(c, r));
      longest = qMax(longest, texts.constLast().size());
    }
    // A column without any text keeps its width.
    if (longest == 0) continue;
    int need = 0;
    std::optional<QFont> font;
    std::optional<QFontMetricsF> metrics;
    QSet<QString> measured;
    for (int r = 1; r <= texts.size(); ++r) {
      const QString& text = texts[r - 1];
      if (text.size() != longest) continue;
      const QFont f = grid->FontAt(c, r);
      // A text measured in one font says nothing about its width in another, so a change of font
      // starts the set of measured texts afresh.
      if (!font || f != *font) {
        font = f;
        metrics.emplace(f);
        measured.clear();
      } else if (measured.contains(text)) {
        continue;
      }
      measured.insert(text);
      need = qMax(need, int(std::ceil(metrics->horizontalAdvance(text))) + kCellMargin);
    }
    // Columns only grow, and the width is rounded up to the next half unit: 60 pixels are 8.57
    // units, doubled 17.14, rounded up to 18 and halved to 9, which is 63 pixels.
    if (need > grid->ColWidthInPixels(c)) grid->SetColWidth(c, std::ceil(need / kPixelsPerUnit * 2) / 2);
  }
}
