/*
 * Turns a row total, a page size and a requested page into a row range, and keeps a list window's
 * footer in step with it. BuildFooter creates the controls and must run before Reset, which fills
 * them. The click handlers drop out while gBusy is nonzero, otherwise they pass a page index to
 * the window's chooser. The window's load then runs inside RunPageLoad and calls ReadPage, which
 * goes through ShowPages and Compute before it queries the rows into the grid.
 */
#include "ListPaging.h"

#include "DBConnect.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "ListWindow.h"
#include "platform/forms/Form.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <exception>

namespace listpaging {

// For example, total 95, size 30 and asked 3 give (95 + 29) / 30 = 4 pages and rows 91 to 120. The
// last row may pass the total, as it isn't cut to it.
Page Compute(qint64 total, int pageSize, int asked) {
  Page p;
  total = qMax<qint64>(total, 0);
  qint64 size = qMax(pageSize, 0);
  const qint64 count = size == 0 ? 1 : (total + size - 1) / size;
  p.pageCount = int(qMax<qint64>(count, 1));
  // A page out of range falls back to the first page, not the last: with 4 pages, asked 4 or -1
  // gives 0.
  p.page = asked >= 0 && asked < p.pageCount ? asked : 0;
  p.previousEnabled = p.page > 0;
  p.nextEnabled = p.page < p.pageCount - 1;
  // Without this a size of 0 would give rows 1 to 0 for a full list. A total of 0 does give 1 to
  // 0, so Limit() is 0.
  if (p.pageCount == 1) size = total;
  p.firstRow = size * p.page + 1;
  p.lastRow = size * (p.page + 1);
  return p;
}

QString PageCaption(int n, int pageCount) {
  return QStringLiteral("   현재 페이지 : ") + QString::number(n) + u'/' + QString::number(pageCount) +
         QStringLiteral(" Page");
}

void FillPageSizes(QComboBox* cbViewCount) {
  const QSignalBlocker block(cbViewCount);
  cbViewCount->clear();
  for (int size : {30, 60, 70, 100, 200, 300}) cbViewCount->addItem(QString::number(size) + QStringLiteral("건"), size);
  cbViewCount->addItem(QStringLiteral("전체"), 0);
  cbViewCount->setCurrentIndex(0);
}

// With no row chosen the data is an invalid QVariant, which reads as 0 and so means one page with
// everything.
int PageSize(const QComboBox* cbViewCount) { return cbViewCount->currentData().toInt(); }

void ResetPageCombo(QComboBox* cbPage) {
  const QSignalBlocker block(cbPage);
  cbPage->clear();
  cbPage->addItem(QStringLiteral("   현재 페이지 : 1 /  1 Page"));
  cbPage->setCurrentIndex(0);
}

Page ShowPages(QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage, qint64 total, int pageSize,
               int asked) {
  const Page p = Compute(total, pageSize, asked);
  {
    const QSignalBlocker block(cbPage);
    cbPage->clear();
    for (int n = 1; n <= p.pageCount; ++n) cbPage->addItem(PageCaption(n, p.pageCount));
    cbPage->setCurrentIndex(p.page);
  }
  if (cmdMovePage.Has(0)) cmdMovePage(0)->setEnabled(p.previousEnabled);
  if (cmdMovePage.Has(1)) cmdMovePage(1)->setEnabled(p.nextEnabled);
  return p;
}

// Only the lower end is held here. A step past the last page is left to Compute, which turns it
// into page 0.
int MoveTarget(const QComboBox* cbPage, int index) {
  return qMax(0, cbPage->currentIndex() + (index == 0 ? -1 : 1));
}

QHBoxLayout* BuildFooter(QWidget* owner, QComboBox*& cbViewCount, QComboBox*& cbPage,
                         ControlArray<QPushButton>& cmdMovePage, Buttons buttons, const FooterEvents& events) {
  auto* footer = new QHBoxLayout;
  footer->addStretch();
  footer->addWidget(new QLabel(QStringLiteral("보기단위 :"), owner));
  cbViewCount = new QComboBox(owner);
  footer->addWidget(cbViewCount);
  footer->addWidget(new QLabel(QStringLiteral("페이지 :"), owner));
  // The handler and the index are copied into the connection, because `events` and `i` are gone by
  // the time a button is clicked.
  auto makeButton = [&](int i) {
    cmdMovePage.Set(i, new QPushButton(i == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), owner));
    QObject::connect(cmdMovePage(i), &QPushButton::clicked, owner, [move = events.moveClicked, i] { move(i); });
  };
  // Qt's default tab order follows creation order, so the widgets are made in the order in which
  // they stand.
  if (buttons == Buttons::AroundPage) {
    for (int i = 0; i < 2; ++i) makeButton(i);
    cbPage = new QComboBox(owner);
    footer->addWidget(cmdMovePage(0));
    footer->addWidget(cbPage);
    footer->addWidget(cmdMovePage(1));
  } else {
    cbPage = new QComboBox(owner);
    footer->addWidget(cbPage);
    for (int i = 0; i < 2; ++i) {
      makeButton(i);
      footer->addWidget(cmdMovePage(i));
    }
  }
  footer->addStretch();
  // activated comes only from a user's choice, also when the current row is chosen again, so that
  // asks for a load too.
  QObject::connect(cbViewCount, &QComboBox::activated, owner, [f = events.viewCountClicked] { f(); });
  QObject::connect(cbPage, &QComboBox::activated, owner, [f = events.pageClicked] { f(); });
  return footer;
}

void Reset(QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage) {
  FillPageSizes(cbViewCount);
  ResetPageCombo(cbPage);
  // Unlike ShowPages, this doesn't test Has, so both buttons must exist.
  for (int i = 0; i < 2; ++i) cmdMovePage(i)->setEnabled(false);
}

void PageComboClicked(const QComboBox* cbPage, const PageChooser& choose) {
  if (gBusy != 0) return;
  choose(cbPage->currentIndex());
}

void PageSizeClicked(QComboBox* cbPage, const PageChooser& choose) {
  if (gBusy != 0) return;
  {
    const QSignalBlocker hold(cbPage);
    cbPage->setCurrentIndex(0);
  }
  choose(0);
}

void MoveClicked(const QComboBox* cbPage, int index, const PageChooser& choose) {
  if (gBusy != 0) return;
  choose(MoveTarget(cbPage, index));
}

void RunPageLoad(QLabel* dataLoading, const std::function<bool()>& load) {
  dataLoading->show();
  // repaint draws the notice at once; an update() would wait for the event loop, which `load`
  // holds up.
  dataLoading->repaint();
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  try {
    if (!load()) {
      dataLoading->hide();
      DBErrorMessage(0, QString());
      return;
    }
  } catch (const adodb::DbError& e) {
    dataLoading->hide();
    DBErrorMessage(e.Number(), e.Description());
    return;
  } catch (const std::exception& e) {
    dataLoading->hide();
    DBErrorMessage(-1, QString::fromUtf8(e.what()));
    return;
  }
  dataLoading->hide();
  SetMousePointer(vbDefault);
}

Page ReadPage(const QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage,
              qint64 total, int asked, const QString& procedure, const QVariantList& args, Spread* grid,
              const QString& title) {
  return ReadPage(cbViewCount, cbPage, cmdMovePage, total, asked, procedure, args, grid, title, {});
}

Page ReadPage(const QComboBox* cbViewCount, QComboBox* cbPage, const ControlArray<QPushButton>& cmdMovePage,
              qint64 total, int asked, const QString& procedure, const QVariantList& args, Spread* grid,
              const QString& title, const std::function<QList<int>(const QStringList& names)>& bind) {
  SetBusy(-1, nullptr);  // a failed counter query's report took the load's flag down
  // The combo and buttons change before the query runs, so they show the new page even if the fill
  // fails.
  const Page page = ShowPages(cbPage, cmdMovePage, total, PageSize(cbViewCount), asked);
  if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) DBOpenConnectionWithRetry();
  // Two more marks than `args` has, for the first and last rows: 3 arguments make 5 marks. The
  // values bind by position, so the row numbers must stay last.
  const QString sql = procedure + u' ' + listwindow::ParamMarks(int(args.size()) + 2);
  const QVariantList params = args + QVariantList{page.firstRow, page.lastRow};
  const std::function<void(const adodb::Cursor&)> noRowReader;
  if (bind ? DBFillGrid(grid, sql, params, bind, noRowReader) : DBFillGrid(grid, sql, params)) {
    ShowRecordCount(title, grid->MaxRows(), 0);
  }
  return page;
}

}  // namespace listpaging
