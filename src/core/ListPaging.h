// Server-side paging of the list windows: the page-size combo cbViewCount,
// the page combo cbPage ("   현재 페이지 : n/m Page"), the move buttons
// cmdMovePage(0) previous and (1) next, and the first and last row numbers
// that the list's page procedure takes.
//
//   constructor: root->addLayout(listpaging::BuildFooter(this, cbViewCount, cbPage, cmdMovePage,
//                                                        listpaging::Buttons::AroundPage, handlers));
//   Form_Load:   listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
//   page load:   listpaging::RunPageLoad(DataLoading, [&] {
//                  const qint64 total = ...counter procedure...;
//                  const auto page = listpaging::ReadPage(cbViewCount, cbPage, cmdMovePage, total, asked,
//                                                         "EXEC sR_..._CTE", args, fpSpread, title);
//                  return true;
//                });
//   handlers:    void cbPage_Click() { listpaging::PageComboClicked(cbPage, choose); } (and the other two)
//
// ShowPages rebuilds cbPage with its signals blocked, so its change handler
// does not start another page load.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class Spread;

namespace listpaging {

struct Page {
  int pageCount = 1;   // at least 1
  int page = 0;        // the page shown, from 0
  qint64 firstRow = 1; // counted from 1
  qint64 lastRow = 0;
  bool previousEnabled = false;
  bool nextEnabled = false;

  // The page as a query's LIMIT and OFFSET.
  qint64 Limit() const { return qMax<qint64>(lastRow - firstRow + 1, 0); }
  qint64 Offset() const { return firstRow - 1; }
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

// Where the move buttons stand: around the page combo (◀ page ▶), or both after it.
enum class Buttons { AroundPage, AfterPage };
// What the footer's controls call: a page size chosen, a page chosen, a move button (0 or 1) pressed.
struct FooterEvents {
  std::function<void()> viewCountClicked;
  std::function<void()> pageClicked;
  std::function<void(int)> moveClicked;
};
// The footer of a paged list, centred: "보기단위 :" cbViewCount, "페이지 :",
// then the page combo and the move buttons. Makes the controls into the
// window's members and connects their events.
QHBoxLayout* BuildFooter(QWidget* owner, QComboBox*& cbViewCount, QComboBox*& cbPage,
                         ControlArray<QPushButton>& cmdMovePage, Buttons buttons, const FooterEvents& events);

// Before the first load: the page sizes, the one-row page combo and both move buttons off.
void Reset(QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage);

// The handlers of the footer. Nothing happens while gBusy is set; otherwise
// `choose` loads a page: the one cbPage shows, the first one after a new page
// size (cbPage back on its first row without a change event), or the one
// before or after for a move button.
using PageChooser = std::function<void(int asked)>;
void PageComboClicked(const QComboBox* cbPage, const PageChooser& choose);
void PageSizeClicked(QComboBox* cbPage, const PageChooser& choose);
void MoveClicked(const QComboBox* cbPage, int index, const PageChooser& choose);

// The frame of a page load: the notice `dataLoading` shown, gBusy set and the
// hourglass while `load` runs, then all three back. A `load` that returns
// false lacked the read right, which is reported as the empty error; an error
// that it throws is reported with its number. Either way the notice goes
// first and the report (DBErrorMessage) takes back gBusy and the pointer.
void RunPageLoad(QLabel* dataLoading, const std::function<bool()>& load);

// The page part of a load, after the counter query: shows the pages for
// `total`, then runs `procedure` ("EXEC sR_..._CTE") with `args` and the first
// and last rows bound after them, into `grid`, with the record count in the
// main window's status bar under `title`. A failed counter query has closed
// the connection; it is opened again so that the page is still asked for.
// Returns the page asked for.
Page ReadPage(const QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage,
              qint64 total, int asked, const QString& procedure, const QVariantList& args, Spread* grid,
              const QString& title);
// The same, the page's rows bound by name: `bind` tells, from the result's
// column names, which result column fills each grid column.
Page ReadPage(const QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage,
              qint64 total, int asked, const QString& procedure, const QVariantList& args, Spread* grid,
              const QString& title, const std::function<QList<int>(const QStringList& names)>& bind);

}  // namespace listpaging
