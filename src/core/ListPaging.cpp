#include "ListPaging.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace listpaging {

Page Compute(qint64 total, int pageSize, int asked) {
  Page p;
  total = qMax<qint64>(total, 0);
  qint64 size = qMax(pageSize, 0);
  const qint64 count = size == 0 ? 1 : (total + size - 1) / size;
  p.pageCount = int(qMax<qint64>(count, 1));
  p.page = asked >= 0 && asked < p.pageCount ? asked : 0;
  p.previousEnabled = p.page > 0;
  p.nextEnabled = p.page < p.pageCount - 1;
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

int MoveTarget(const QComboBox* cbPage, int index) {
  return qMax(0, cbPage->currentIndex() + (index == 0 ? -1 : 1));
}

}  // namespace listpaging
