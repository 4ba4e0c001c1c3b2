// Server-side paging of the list windows: the page-size combo cbViewCount,
// the page combo cbPage ("   현재 페이지 : n/m Page"), the move buttons
// cmdMovePage(0) previous and (1) next, and the first and last row numbers
// that the list's page procedure takes.
//
//   Form_Load:   listpaging::FillPageSizes(cbViewCount); listpaging::ResetPageCombo(cbPage);
//   page load:   const qint64 total = ...counter procedure...;
//                const auto page = listpaging::ShowPages(cbPage, cmdMovePage, total,
//                                                        listpaging::PageSize(cbViewCount), asked);
//                ... run the page procedure with page.firstRow, page.lastRow ...
//   move button: LoadPage(listpaging::MoveTarget(cbPage, Index));
//
// ShowPages rebuilds cbPage with its signals blocked, so its change handler
// does not start another page load.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QString>

class QComboBox;
class QPushButton;

namespace listpaging {

struct Page {
  int pageCount = 1;   // at least 1
  int page = 0;        // the page shown, from 0
  qint64 firstRow = 1; // counted from 1
  qint64 lastRow = 0;
  bool previousEnabled = false;
  bool nextEnabled = false;
};

// Page count = total / size rounded up (1 when size is 0, "전체", or the total
// is 0); the page shown is `asked` when below the count, else 0; with one
// page the size becomes the total; first = size x page + 1, last = size x (page + 1).
Page Compute(qint64 total, int pageSize, int asked);

// "   현재 페이지 : n/m Page".
QString PageCaption(int n, int pageCount);

// "30건" ... "300건", "전체" with their sizes as item data; the first chosen.
void FillPageSizes(QComboBox* cbViewCount);
int PageSize(const QComboBox* cbViewCount);
// The one row shown before the first load: "   현재 페이지 : 1 /  1 Page".
void ResetPageCombo(QComboBox* cbPage);

// Rebuilds cbPage for the total, chooses the page shown and sets the move
// buttons (index 0 previous, 1 next); returns the rows to ask for.
Page ShowPages(QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage, qint64 total, int pageSize,
               int asked);

// The page a move button asks for: cbPage's row minus 1 (index 0) or plus 1 (index 1).
int MoveTarget(const QComboBox* cbPage, int index);

}  // namespace listpaging
