/*
 * Gives the goods summaries their common behaviour: thirteen period tabs, the grouping choice, the
 * period's days, a totals row and the panels. The constructor replaces the tabs it inherits, and
 * the year and month later come back from those tabs as text that PeriodDays turns into two dates.
 * TakeGrouping sets nType, so a summary calls it before relying on the grouping. Filling the grid
 * is left to the derived summary, which then calls the totals and panel helpers.
 */
#include "goods_trade/GoodsSumFrame.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSignalBlocker>



GoodsSumFrame::GoodsSumFrame(const QString& name, const QString& title, const QString& module,
                             const QStringList& groupings)
    : YearSumFrame({.name = name, .title = title, .module = module, .groupings = groupings}) {
  // The whole year, then the twelve months; no refresh while they change.
  const QSignalBlocker hold(TabControl);
  while (TabControl->count() > 0) TabControl->removeTab(0);
  // The year tab must stay at index 0, since ShowYearOf writes its caption there. It starts blank
  // and gets its text with the first year shown.
  TabControl->AddTab(QString());
  for (int m = 1; m <= 12; ++m) TabControl->AddTab(QStringLiteral("    %1월   ").arg(m));
}

void GoodsSumFrame::LoadFilters() { nType = 0; }

void GoodsSumFrame::ShowYearOf(int year, bool) {
  listwindow::ShowYear(PlMonth, TabControl, year, false);
  TabControl->setTabText(0, QString(7, u' ') + QString::number(year) + QStringLiteral("년") + QString(7, u' '));
}

// With no option checked the loop leaves nType as it was. The count test before the caption is
// read covers a frame built with no groupings, which yields an empty text.
QString GoodsSumFrame::TakeGrouping() {
  for (int i = 0; i < OptType.Count(); ++i)
    if (OptType(i)->isChecked()) {
      nType = qint16(i);
      break;
    }
  return OptType.Count() > nType ? OptType(nType)->text().trimmed().remove(QStringLiteral("별")) : QString();
}

// The period text holds a year, or a year and month. "2024-02" gives 2024-02-01 to 2024-02-29, and
// "2024" gives 2024-01-01 to 2024-12-31.
QPair<QString, QString> GoodsSumFrame::PeriodDays() const {
  const QString period = listwindow::YearPeriod(PlMonth, TabControl);
  const int year = period.left(4).toInt();
  const int month = period.size() >= 7 ? period.mid(5, 2).toInt() : 0;
  const QDate first(year, month > 0 ? month : 1, 1);
  // Stepping a month on and a day back finds the month's length, leap years included.
  const QDate last = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
  return {first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd"))};
}

void GoodsSumFrame::AddTotalsRow(qint32 n, int first, int last, const QString& label) {
  if (n <= 0) return;
  Spread* s = fpSpread;
  const qint32 total = n + 1;
  s->SetMaxRows(total);
  s->AddCellSpan(1, total, 2, 1);
  s->SetText(1, total, label);
  for (int c = first; c <= last; ++c) {
    // The formula names a column by one letter, so last may be at most 26. With n = 5 and column 3
    // the cell in row 6 gets SUM(C1:C5), which leaves the totals row itself out.
    const QString letter(QLatin1Char(char('A' + c - 1)));
    s->SetCol(c);
    s->SetRow(total);
    s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
  }
  SetCellColor(s, -1, total, Spread::Rgb(204, 255, 204), Spread::Rgb(0, 0, 0));
}

void GoodsSumFrame::ShowPanels(const QStringList& captions, const QList<qint64>& values, const QStringList& units) {
  for (int i = 0; i < 4 && i < captions.size(); ++i) {
    QString text = captions[i];
    // A caption without a value stands alone, and value(i) yields an empty unit when the list is
    // shorter. The English locale groups digits, so 1234567 reads 1,234,567.
    if (i < values.size()) text += QLocale(QLocale::English).toString(values[i]) + units.value(i);
    PlMain(i)->setText(text);
  }
}
