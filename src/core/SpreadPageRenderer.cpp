/*
 * Lays a grid out on paper and draws it page by page. PageLayoutFor turns the grid's print
 * settings into a page layout; the constructor takes the content area from a layout and paginates.
 * Paginate collects the columns and rows to print with their sizes in points and cuts them into
 * bands. A page is one column band crossed with one row band, numbered down the rows first.
 * RenderPage scales points to the target rectangle, and DrawPage paints from the lists that
 * Paginate filled. Print does this for the chosen pages on a printer.
 */
#include "SpreadPageRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <QSet>

#include "platform/grid/Spread.h"

namespace {

// The grid measures in screen pixels of 96 to the inch; paper in points.
constexpr double kPtPerPx = 72.0 / 96.0;
// Margins come in twips, 1440 to the inch: 720 twips are 36 points.
constexpr double kPtPerTwip = 72.0 / 1440.0;
constexpr double kPad = 2.0;  // text inset in points

const QColor kGridLine(192, 192, 192);
const QColor kHeadingFill(232, 232, 232);
const QColor kHeadingShade(128, 128, 128);

// Fonts come in points; the painter's own scale already maps points to the
// device, so the size is taken back by the device's resolution.
QFont PaperFont(QFont f, const QPaintDevice* device) {
  // A font set in pixels reports a point size of -1, so its pixel size is converted instead: 16
  // pixels are 12 points.
  const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * kPtPerPx;
  const int dpi = device ? device->logicalDpiY() : 72;
  // At 600 dpi, 12 points become 1.44, which Qt turns into 12 units that the painter's scale then
  // enlarges. The lower bound is there because setPointSizeF needs a size above zero.
  f.setPointSizeF(std::max(0.01, pt * 72.0 / std::max(1, dpi)));
  return f;
}

// A value that is not tested for falls back to left and to the vertical centre.
Qt::Alignment AlignmentOf(int h, int v) {
  Qt::Alignment a;
  a |= h == Spread::TypeHAlignRight ? Qt::AlignRight : h == Spread::TypeHAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  a |= v == Spread::TypeVAlignTop ? Qt::AlignTop : v == Spread::TypeVAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  return a;
}

// DrawPage leaves out BorderStyleNone before asking, so the solid default does not draw a border
// that is switched off.
Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case Spread::BorderStyleDash: return Qt::DashLine;
    case Spread::BorderStyleDot: return Qt::DotLine;
    default: return Qt::SolidLine;
  }
}

}  // namespace

// Only the page size is taken from `paper`; orientation and margins come from the grid's print
// settings.
QPageLayout PageLayoutFor(const Spread& spd, const QPageLayout& paper) {
  const auto& ps = spd.PrintSettings();
  const auto orientation = ps.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
  QPageLayout l(paper.pageSize(), orientation, QMarginsF(), QPageLayout::Point, QMarginsF());
  // In full page mode setMargins accepts any values; in standard mode margins out of bounds would
  // be refused and stay unset.
  l.setMode(QPageLayout::FullPageMode);
  const QSizeF full = l.fullRectPoints().size();
  double left = std::max(0.0, ps.marginLeft * kPtPerTwip), right = std::max(0.0, ps.marginRight * kPtPerTwip);
  double top = std::max(0.0, ps.marginTop * kPtPerTwip), bottom = std::max(0.0, ps.marginBottom * kPtPerTwip);
  // At least half an inch of paper stays for the grid.
  const double roomW = full.width() - 36, roomH = full.height() - 36;
  // Both margins shrink by one factor, so their proportion stays. On paper 595 points wide,
  // margins of 600 and 518 exceed the room of 559, so k is 0.5 and they become 300 and 259. The
  // second test prevents a division by zero.
  if (left + right > roomW && left + right > 0) {
    const double k = roomW / (left + right);
    left *= k, right *= k;
  }
  if (top + bottom > roomH && top + bottom > 0) {
    const double k = roomH / (top + bottom);
    top *= k, bottom *= k;
  }
  l.setMargins(QMarginsF(left, top, right, bottom));
  return l;
}

SpreadPageRenderer::SpreadPageRenderer(const Spread& spd, const QPageLayout& layout) : spd_(spd), layout_(layout) {
  layout_.setUnits(QPageLayout::Point);
  const QRectF full = layout_.fullRectPoints();
  const QMarginsF m = layout_.margins(QPageLayout::Point);
  // Measured from the corner of the sheet, the same origin that RenderPage sets up for drawing.
  content_ = QRectF(m.left(), m.top(), full.width() - m.left() - m.right(), full.height() - m.top() - m.bottom());
  Paginate();
}

// Settles the cell range first, then the columns and rows that have a size, the bands that fit the
// page and last the page numbers to print. The column, row and heading lists are appended to
// without being cleared, so it has to run just once for each renderer.
void SpreadPageRenderer::Paginate() {
  const auto& ps = spd_.PrintSettings();
  int c1 = 1, c2 = spd_.MaxCols(), r1 = 1, r2 = spd_.MaxRows();
  if (ps.type == 1) {
    // The ends may come in either order and are cut to the grid: columns 7 to 3 of a grid with 5
    // give 3 to 5.
    c1 = std::max(1, std::min(ps.colStart, ps.colEnd));
    c2 = std::min(c2, std::max(ps.colStart, ps.colEnd));
    r1 = std::max(1, std::min(ps.rowStart, ps.rowEnd));
    r2 = std::min(r2, std::max(ps.rowStart, ps.rowEnd));
  } else if (ps.useDataMax) {
    // The last row and column that hold something; headings count for
    // columns so that a list without rows still prints its headings.
    auto holds = [&](int c, int r) { return !spd_.ShownText(c, r).isEmpty() || !spd_.PictureAt(c, r).isNull(); };
    int lastRow = 0, lastCol = 0;
    for (int c = 1; c <= c2; ++c) {
      bool any = !spd_.HeadingText(0, c).trimmed().isEmpty() ||
                 (spd_.ColHeaderRows() > 1 && !spd_.HeadingText(1, c).trimmed().isEmpty());
      // Searches upwards and stops at the first filled cell, since no higher one can raise
      // lastRow. A blank column left of the last used one still prints.
      for (int r = r2; r >= 1; --r)
        if (holds(c, r)) {
          lastRow = std::max(lastRow, r);
          any = true;
          break;
        }
      if (any) lastCol = c;
    }
    c2 = lastCol;
    r2 = lastRow;
  }
  // Columns and rows without a size drop out, so cols_ and rows_ can skip grid numbers. Bands
  // refer to positions in these lists, not to grid numbers.
  for (int c = c1; c <= c2; ++c)
    if (const int w = spd_.ColWidthInPixels(c); w > 0) cols_.push_back(c), colW_.push_back(w * kPtPerPx);
  for (int r = r1; r <= r2; ++r)
    if (const int h = spd_.RowHeightInPixels(r); h > 0) rows_.push_back(r), rowH_.push_back(h * kPtPerPx);
  if (ps.rowHeaders && spd_.RowHeadersShow()) headW_ = spd_.ColWidthInPixels(0) * kPtPerPx;
  if (ps.colHeaders && spd_.ColHeadersShow()) {
    for (int r : {int(Spread::SpreadHeader), int(Spread::SpreadHeader2)})
      if (const int h = spd_.RowHeightInPixels(r); h > 0) headRows_.push_back(r), headH_.push_back(h * kPtPerPx);
  }

  // Fills each band until the next item no longer fits: sizes 100, 100, 100 in a room of 250 give
  // the bands 0 to 1 and 2 to 2. An item larger than the room gets a band to itself. The 1e-6
  // keeps rounding in the sum from pushing out an item that just fits.
  auto bands = [](const std::vector<double>& sizes, double room) {
    std::vector<Band> out;
    double used = 0;
    for (int i = 0; i < int(sizes.size()); ++i) {
      if (out.empty() || used + sizes[size_t(i)] > room + 1e-6) {
        out.push_back({i, i});
        used = 0;
      }
      out.back().last = i;
      used += sizes[size_t(i)];
    }
    // With last below first, the loops over this band run zero times.
    if (out.empty()) out.push_back({0, -1});  // nothing but headings: one page
    return out;
  };
  double headTotal = 0;
  for (double h : headH_) headTotal += h;
  // Headings are drawn again on each page, so their width and height come off the room beforehand.
  colBands_ = bands(colW_, content_.width() - headW_);
  rowBands_ = bands(rowH_, content_.height() - headTotal);

  const int total = TotalPages();
  printed_.clear();
  if (ps.type == 3) {
    // Cut to the pages that exist: 0 to 9 of 3 pages gives 1, 2, 3.
    for (int p = std::max(1, ps.pageStart); p <= std::min(total, ps.pageEnd); ++p) printed_ << p;
  } else if (ps.type == 2) {
    // The page that holds the active cell.
    int page = 1;
    // An active cell that lies in none of the bands leaves page 1.
    for (int cb = 0; cb < int(colBands_.size()); ++cb)
      for (int rb = 0; rb < int(rowBands_.size()); ++rb) {
        const Band& c = colBands_[size_t(cb)];
        const Band& r = rowBands_[size_t(rb)];
        // An empty band has no entry to look up, so last >= first must be tested before cols_ or
        // rows_ is indexed.
        const bool colIn = c.last >= c.first && spd_.ActiveCol() >= cols_[size_t(c.first)] &&
                           spd_.ActiveCol() <= cols_[size_t(c.last)];
        const bool rowIn = r.last >= r.first && spd_.ActiveRow() >= rows_[size_t(r.first)] &&
                           spd_.ActiveRow() <= rows_[size_t(r.last)];
        // With 3 row bands, column band 1 and row band 2 give 1 * 3 + 2 + 1 = page 6.
        if (colIn && rowIn) page = cb * int(rowBands_.size()) + rb + 1;
      }
    printed_ << page;
  } else {
    for (int p = 1; p <= total; ++p) printed_ << p;
  }
}

// Maps the layout's points onto `paper`, whatever the painter's units: a target 1190 wide for a
// 595-point sheet gives a scale of 2. The painter's state is restored afterwards.
void SpreadPageRenderer::RenderPage(QPainter& painter, int page, const QRectF& paper) const {
  const QRectF full = layout_.fullRectPoints();
  painter.save();
  painter.translate(paper.topLeft());
  painter.scale(paper.width() / full.width(), paper.height() / full.height());
  painter.setClipRect(QRectF(QPointF(0, 0), full.size()), Qt::IntersectClip);
  DrawPage(painter, page);
  painter.restore();
}

void SpreadPageRenderer::DrawPage(QPainter& p, int page) const {
  if (page < 1 || page > TotalPages()) return;
  const auto& ps = spd_.PrintSettings();
  const int nRow = int(rowBands_.size());
  // Undoes the numbering of Paginate: with 3 row bands, page 6 gives 5 / 3 = column band 1 and 5 %
  // 3 = row band 2. There is at least one row band, even for an empty grid, so nRow is not 0.
  const Band cb = colBands_[size_t((page - 1) / nRow)];
  const Band rb = rowBands_[size_t((page - 1) % nRow)];

  // The page's own grid: heading column and rows first, then the bands.
  struct Line {
    int index;  // grid column or row
    double pos, size;
  };
  // The columns and rows of this page with their places on paper; index 0 is the heading column, a
  // negative index a heading row.
  std::vector<Line> pc, pr;
  double x = content_.left(), y = content_.top();
  if (headW_ > 0) pc.push_back({0, x, headW_}), x += headW_;
  for (int i = cb.first; i <= cb.last; ++i) pc.push_back({cols_[size_t(i)], x, colW_[size_t(i)]}), x += colW_[size_t(i)];
  for (size_t i = 0; i < headRows_.size(); ++i) pr.push_back({headRows_[i], y, headH_[i]}), y += headH_[i];
  for (int i = rb.first; i <= rb.last; ++i) pr.push_back({rows_[size_t(i)], y, rowH_[size_t(i)]}), y += rowH_[size_t(i)];
  if (pc.empty() || pr.empty()) return;
  const QRectF block(content_.left(), content_.top(), x - content_.left(), y - content_.top());

  // Where a span's cells lie on this page.
  auto spanRect = [&](const SpreadSpan& s, int ci, int ri) {
    // Grows from the given cell for as long as the neighbours on this page belong to the span.
    // Columns left out or on another page take no room: a span over columns 2 to 5 whose column 5
    // falls on the next page covers 2 to 4 here.
    int c0 = ci, c1 = ci, r0 = ri, r1 = ri;
    while (c0 > 0 && pc[size_t(c0 - 1)].index >= s.col && pc[size_t(c0 - 1)].index < s.col + s.numCols) --c0;
    while (c1 + 1 < int(pc.size()) && pc[size_t(c1 + 1)].index < s.col + s.numCols && pc[size_t(c1 + 1)].index >= s.col) ++c1;
    auto inRows = [&](int row) {
      // Heading rows and data rows are spanned apart.
      if (s.row < 0) return row < 0 && row >= s.row && row < s.row + s.numRows;
      return row >= s.row && row < s.row + s.numRows;
    };
    while (r0 > 0 && inRows(pr[size_t(r0 - 1)].index)) --r0;
    while (r1 + 1 < int(pr.size()) && inRows(pr[size_t(r1 + 1)].index)) ++r1;
    return QRectF(pc[size_t(c0)].pos, pr[size_t(r0)].pos, pc[size_t(c1)].pos + pc[size_t(c1)].size - pc[size_t(c0)].pos,
                  pr[size_t(r1)].pos + pr[size_t(r1)].size - pr[size_t(r0)].pos);
  };

  const QColor black(Qt::black);
  // Keyed by the span's first cell, which may lie on an earlier page or be left out. The first
  // cell met on this page therefore draws the span, with the content of that first cell.
  QSet<quint64> drawnSpans;
  QPen gridPen(ps.grid ? kGridLine : QColor(Qt::transparent), 0.5);

  for (size_t ri = 0; ri < pr.size(); ++ri) {
    const int row = pr[ri].index;
    const bool headRow = row < 0;
    for (size_t ci = 0; ci < pc.size(); ++ci) {
      const int col = pc[ci].index;
      const bool heading = headRow || col == 0;
      QRectF rect(pc[ci].pos, pr[ri].pos, pc[ci].size, pr[ri].size);
      int anchorCol = col, anchorRow = row;
      const SpreadSpan span = spd_.SpanAt(col, row);
      bool lastCol = true, lastRow = true;
      if (span.IsSpan()) {
        // True where the span ends on this page: at its own last column, at the page's edge, or
        // when the next column shown lies beyond it.
        lastCol = col == span.col + span.numCols - 1 || ci + 1 == pc.size() || pc[ci + 1].index >= span.col + span.numCols;
        const int spanEndRow = span.row + span.numRows - 1;
        // The last clause ends a span where heading rows meet data rows.
        lastRow = row == spanEndRow || ri + 1 == pr.size() || pr[ri + 1].index > spanEndRow ||
                  (pr[ri + 1].index >= 0) != (row >= 0);
        // The row goes through quint32 first, so that the sign of a negative heading row does not
        // spill into the column's half.
        const quint64 key = (quint64(quint32(span.col)) << 32) | quint32(span.row);
        if (!drawnSpans.contains(key)) {
          drawnSpans.insert(key);
          rect = spanRect(span, int(ci), int(ri));
          anchorCol = span.col, anchorRow = span.row;
        } else {
          rect = QRectF();  // drawn with its anchor
        }
      }

      // An empty rectangle skips only fill, picture and text; grid lines and borders are still
      // drawn cell by cell.
      if (!rect.isEmpty()) {
        QColor fill;
        if (heading && ps.shadows) fill = kHeadingFill;
        // Comes second, so that a cell's own colour replaces the heading fill.
        if (ps.color && spd_.BackColorAt(anchorCol, anchorRow).isValid()) fill = spd_.BackColorAt(anchorCol, anchorRow);
        if (fill.isValid()) p.fillRect(rect, fill);
        p.save();
        // Keeps long text inside the cell or span; the restore below lifts the clip again.
        p.setClipRect(rect, Qt::IntersectClip);
        const QPixmap pic = spd_.PictureAt(anchorCol, anchorRow);
        if (!pic.isNull()) {
          // Fits the picture inside the inset and centres it: 200 by 100 pixels in a cell of 54 by
          // 54 points has 50 by 50 to fill and becomes 50 by 25.
          const QSizeF s = QSizeF(pic.size()).scaled(rect.size() - QSizeF(2 * kPad, 2 * kPad), Qt::KeepAspectRatio);
          p.drawPixmap(QRectF(rect.center() - QPointF(s.width() / 2, s.height() / 2), s), pic, QRectF(pic.rect()));
        }
        const QString text = spd_.ShownText(anchorCol, anchorRow);
        if (!text.isEmpty()) {
          p.setFont(PaperFont(spd_.FontAt(anchorCol, anchorRow), p.device()));
          const QColor fore = spd_.ForeColorAt(anchorCol, anchorRow);
          p.setPen(ps.color && fore.isValid() ? fore : black);
          p.drawText(rect.adjusted(kPad, 0, -kPad, 0),
                     int(AlignmentOf(spd_.HAlignAt(anchorCol, anchorRow), spd_.VAlignAt(anchorCol, anchorRow))), text);
        }
        p.restore();
      }

      // Grid lines on the right and bottom edges that are not inside a span.
      const QRectF cell(pc[ci].pos, pr[ri].pos, pc[ci].size, pr[ri].size);
      if (ps.grid || (heading && ps.shadows)) {
        p.setPen(heading && ps.shadows ? QPen(kHeadingShade, 0.5) : gridPen);
        // Neighbours share an edge, so a cell draws its right and bottom ones; only the first
        // column and row add the outer left and top.
        if (lastCol) p.drawLine(cell.topRight(), cell.bottomRight());
        if (lastRow) p.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (ci == 0) p.drawLine(cell.topLeft(), cell.bottomLeft());
        if (ri == 0) p.drawLine(cell.topLeft(), cell.topRight());
      }
      if (!heading) {
        const SpreadBorder b = spd_.BorderAt(col, row);
        auto side = [&](const SpreadBorderSide& s, QPointF a, QPointF z) {
          if (s.style == Spread::BorderStyleNone) return;
          p.setPen(QPen(ps.color ? Spread::ToQColor(s.color) : black, 0.75, PenStyleOf(s.style)));
          p.drawLine(a, z);
        };
        // Borders follow the cell's grid lines so that they lie on top of them.
        side(b.left, cell.topLeft(), cell.bottomLeft());
        side(b.right, cell.topRight(), cell.bottomRight());
        side(b.top, cell.topLeft(), cell.topRight());
        side(b.bottom, cell.bottomLeft(), cell.bottomRight());
      }
    }
  }
  // Drawn last, around the headings and cells of this page, not around the whole content area.
  if (ps.border) {
    p.setPen(QPen(black, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(block);
  }
}

bool SpreadPageRenderer::Print(QPrinter& printer) const {
  if (printed_.isEmpty()) return true;  // a page range beyond the last page prints nothing
  // Puts the painter's origin at the corner of the sheet. content_ already counts the margins, so
  // an origin inside them would apply them twice.
  printer.setFullPage(true);
  printer.setPageLayout(layout_);
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  for (int i = 0; i < printed_.size(); ++i) {
    // Beginning to paint has already opened the first page; a new one there would leave a blank
    // sheet in front.
    if (i > 0 && !printer.newPage()) return false;
    RenderPage(p, printed_[i], QRectF(QPointF(0, 0), paper.size()));
  }
  return p.end();
}
