// Prints a grid on pages with its print settings: margins, orientation,
// headings, border, data area only, colour, shadows, grid lines, and the
// print type (all pages, a cell range, the current page, a page range).
// Pages run down the rows first, then across the column bands.
#pragma once

#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <vector>

class QPainter;
class QPrinter;
class Spread;

class SpreadPageRenderer {
 public:
  // `layout` is the paper, orientation and margins; see PageLayoutFor.
  SpreadPageRenderer(const Spread& spd, const QPageLayout& layout);

  // Pages of the whole printed area.
  int TotalPages() const { return int(colBands_.size() * rowBands_.size()); }
  // Page numbers (1-based, in print order) that the grid's print type selects.
  const QList<int>& PrintedPages() const { return printed_; }
  // The number of pages a print gives.
  int PageCount() const { return int(printed_.size()); }

  // Draws page `page` (a number from PrintedPages) so that its paper fills
  // `paper`, given in the painter's coordinates.
  void RenderPage(QPainter& painter, int page, const QRectF& paper) const;

  // Prints the selected pages; false when the printer could not start.
  bool Print(QPrinter& printer) const;

  const QPageLayout& Layout() const { return layout_; }

 private:
  struct Band {
    int first = 0, last = 0;  // indexes into cols_ / rows_
  };
  void Paginate();
  QRectF CellRect(int colIndex, int rowIndex, const Band& cb, const Band& rb) const;
  void DrawPage(QPainter& p, int page) const;

  const Spread& spd_;
  QPageLayout layout_;
  QRectF content_;  // in points, on the paper
  std::vector<int> cols_, rows_;        // grid columns and rows that print
  std::vector<double> colW_, rowH_;     // their sizes in points
  double headW_ = 0;                    // row-heading column, 0 when not printed
  std::vector<int> headRows_;           // -1000 and -999 when headings print
  std::vector<double> headH_;
  std::vector<Band> colBands_, rowBands_;
  QList<int> printed_;
};

// The paper of `printer` with the grid's orientation and margins. Margins that
// leave no room for the grid are narrowed.
QPageLayout PageLayoutFor(const Spread& spd, const QPageLayout& paper);
