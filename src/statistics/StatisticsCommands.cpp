/*
 * Gives the statistics windows their shared behaviour around a grid: period tabs that carry date
 * ranges, check boxes that hide column groups, a rate view, and the shared commands and detail
 * call. The date helpers hold no state; SetPeriodTabs stores each range in its tab and
 * PeriodTabRange reads it back. StatisticsCommands keeps pointers to the window's grid and boxes,
 * and its view methods do nothing to the groups until BuildViewBoxes has run. ApplyView is the one
 * place that turns box states into hidden columns, so loading, clicking and a new layout lead
 * there.
 */
#include "statistics/StatisticsCommands.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "statistics/dlgRentSumList.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace statistics {

// Steps from Sunday to Sunday and clips both ends to the month. With a 31-day month whose 1st is a
// Wednesday, the loop starts three days before the 1st and yields 1-4, 5-11, 12-18, 19-25 and
// 26-31. When the 1st is a Sunday, 7 % 7 is 0 and the loop starts on the 1st itself.
QList<DayRange> MonthWeeks(const QDate& day) {
  const QDate first(day.year(), day.month(), 1);
  const QDate last(day.year(), day.month(), first.daysInMonth());
  QList<DayRange> weeks;
  // Qt counts Monday 1 ... Sunday 7: the Sunday on or before the 1st.
  QDate sunday = first.addDays(-(first.dayOfWeek() % 7));
  for (; sunday <= last; sunday = sunday.addDays(7))
    weeks.append({qMax(sunday, first), qMin(sunday.addDays(6), last)});
  return weeks;
}

QString DayTabCaption(int day) { return u' ' + QString::number(day) + QStringLiteral("일 "); }

QString WeekTabCaption(int week) {
  return QString(7, u' ') + QString::number(week) + QStringLiteral("주차") + QString(7, u' ');
}

int TodaysPeriodTab(const QDate& month, bool weeks, const QDate& today) {
  // Outside today's month, the tab of the same day of the month.
  const int days = QDate(month.year(), month.month(), 1).daysInMonth();
  // A 31st has no counterpart in a 30-day month; returning here also keeps the date built below
  // valid.
  if (today.day() > days) return -1;
  if (!weeks) return today.day();
  const QDate same(month.year(), month.month(), today.day());
  const QList<DayRange> w = MonthWeeks(month);
  // List index 0 is tab 1, because tab 0 stands for the whole month. In the month of the example
  // at MonthWeeks, the 12th falls in w[2] and gives tab 3.
  for (int i = 0; i < w.size(); ++i)
    if (same >= w[i].first && same <= w[i].last) return i + 1;
  return -1;
}

void SetPeriodTabs(QTabBar* tabs, const QDate& month, bool weeks, const QString& wholeCaption, const QDate& today) {
  // Removing and adding tabs moves the current index, and ConnectSearchStarts ties that signal to
  // a search. Blocked, the rebuild starts none, so a caller that wants figures for the new tab has
  // to search itself.
  const QSignalBlocker quiet(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  tabs->addTab(wholeCaption);
  // The two dates go in as a list of exactly two entries, the form PeriodTabRange checks for.
  auto add = [&](const QString& caption, const QDate& first, const QDate& last) {
    const int i = tabs->addTab(caption);
    tabs->setTabData(i, QVariantList{first, last});
  };
  if (weeks) {
    const QList<DayRange> w = MonthWeeks(month);
    for (int i = 0; i < w.size(); ++i) add(WeekTabCaption(i + 1), w[i].first, w[i].last);
  } else {
    const QDate first(month.year(), month.month(), 1);
    // Days are added in order after tab 0, so the tab index equals the day of the month, which
    // TodaysPeriodTab relies on.
    for (int d = 1; d <= first.daysInMonth(); ++d) add(DayTabCaption(d), first.addDays(d - 1), first.addDays(d - 1));
  }
  const int tab = TodaysPeriodTab(month, weeks, today);
  tabs->setCurrentIndex(tab >= 0 ? tab : 0);
}

DayRange PeriodTabRange(QTabBar* tabs, int index) {
  const QVariantList d = tabs->tabData(index).toList();
  // Tab 0 carries no data, and an index out of range gives none either; both end as two invalid
  // dates, which callers must test before using them.
  if (d.size() != 2) return {};
  return {d[0].toDate(), d[1].toDate()};
}

// Each pair is count then amount, in the same order as the box captions in BuildViewBoxes and the
// columns 9 to 18 in StatMeasureOfColumn. Change the three together.
QList<ColumnGroup> RentalTypeColumns() { return {{9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}}; }

// The window becomes the QObject parent and so deletes this object. The module and the search are
// kept as functions and called at the time of use, so a module code that changes later is still
// picked up.
StatisticsCommands::StatisticsCommands(Form* window, Spread* grid, std::function<QString()> module,
                                       std::function<void()> search, QList<ColumnGroup> groups, int rateFirst,
                                       int rateLast)
    : QObject(window),
      window_(window),
      grid_(grid),
      module_(std::move(module)),
      search_(std::move(search)),
      groups_(std::move(groups)),
      rateFirst_(rateFirst),
      rateLast_(rateLast) {}

void StatisticsCommands::BuildViewBoxes(QBoxLayout* into, ControlArray<QCheckBox>& CheckView, QCheckBox*& ChkRate,
                                        const QString& rateCaption, bool couponBlankFirst) {
  // Only the address is kept, so the window's array has to live as long as this object is used.
  checkView_ = &CheckView;
  QString coupon = GetCouponRentalNm();
  coupon.remove(QStringLiteral("렌탈"));
  const QString captions[] = {QStringLiteral(" 일반"), QStringLiteral(" 월렌탈"), QStringLiteral(" 장기"),
                              couponBlankFirst ? u' ' + coupon : coupon + u' ', QStringLiteral(" 기타")};
  // There are five captions, so a longer group list gets boxes for its first five groups only;
  // ApplyView shows groups without a box unless the rate view is on.
  for (int n = 0; n < groups_.size() && n < 5; ++n) {
    auto* box = new QCheckBox(captions[n], window_);
    box->setChecked(true);
    CheckView.Set(n, box);
    into->addWidget(box);
    // clicked comes from the user and not from setChecked, so ReadColumnGroups can set the boxes
    // without an ApplyView for each one.
    connect(box, &QCheckBox::clicked, this, [this, n] { CheckView_Click(n); });
  }
  ChkRate = new QCheckBox(rateCaption, window_);
  chkRate_ = ChkRate;
  into->addWidget(ChkRate);
  connect(ChkRate, &QCheckBox::clicked, this, [this] { ChkRate_Click(); });
}

void StatisticsCommands::ReadColumnGroups() {
  if (!checkView_) return;
  for (int n = 0; n < groups_.size(); ++n) {
    const QString v = listwindow::ColumnViewFlags(QStringLiteral("V%1").arg(n));
    bool number = false;
    const int state = v.toInt(&number);
    // "1", an empty value and text such as "abc" leave the box checked; "0" or another number such
    // as "2" unchecks it.
    if (QCheckBox* box = (*checkView_)(n)) box->setChecked(v.isEmpty() || !number || state == 1);
  }
  ApplyView();
}

void StatisticsCommands::WriteColumnGroups() const {
  if (!checkView_) return;
  for (int n = 0; n < groups_.size(); ++n)
    if (const QCheckBox* box = (*checkView_)(n))
      listwindow::SaveColumnView(QStringLiteral("V%1").arg(n), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Hides first the rate range, then sets each group. With the rate view off, only the group columns
// are set again; other columns the rate view had hidden stay hidden until a new layout.
void StatisticsCommands::ApplyView() {
  const bool rate = chkRate_ && chkRate_->isChecked();
  auto hideCol = [this](int c, bool hidden) {
    grid_->SetCol(c);
    grid_->SetColHidden(hidden);
  };
  // hideCol moves the grid's current column, so it is remembered here and put back at the end.
  const int keepCol = grid_->Col();
  if (rate)
    for (int c = rateFirst_; c <= rateLast_; ++c) hideCol(c, true);
  for (int n = 0; checkView_ && n < groups_.size(); ++n) {
    const QCheckBox* box = (*checkView_)(n);
    // The rate view wins over the boxes, so a checked group is hidden as well while it is on.
    const bool hide = rate || (box && !box->isChecked());
    for (int c = groups_[n].firstCol; c <= groups_[n].lastCol; ++c) hideCol(c, hide);
  }
  grid_->SetCol(keepCol);
}

void StatisticsCommands::CheckView_Click(int) {
  // During a busy spell the click changes the box but not the grid; the next ApplyView brings them
  // together.
  if (gBusy != 0) return;
  ApplyView();
}

void StatisticsCommands::ChkRate_Click() {
  if (gBusy != 0) return;
  // Unchecked, a search lays the columns out again.
  if (chkRate_->isChecked()) ApplyView();
  else search_();
}

void StatisticsCommands::Export() {
  listwindow::ExportGrid(grid_, window_, module_(), window_->Caption(), exportHeadFlag_);
}

void StatisticsCommands::Print() { listwindow::PrintGrid(grid_, module_(), false); }

bool StatisticsCommands::KeyDown(int key) {
  // The callback gets the toolbar's own indexes, 3 for the workbook and 4 for printing, so keys
  // and buttons end in the same methods.
  return listwindow::HandleListKey(
      window_, key, {-1, -1, -1, 3, 4},
      [this](int i) {
        if (i == 3) Export();
        else if (i == 4) Print();
      },
      search_);
}

// The layout runs before the connection is opened because a layout may open and close one of its
// own, as InitStatisticsGrid does; its DBCloseAll would otherwise take away the connection load()
// needs.
void RunStatisticsSearch(Spread* grid, const std::function<void()>& layout, const std::function<void()>& load) {
  Trap([&] {
    grid->SetReDraw(false);
    layout();
    grid->SetReDraw(true);
    DBOpenConnectionWithRetry();
    load();
    DBCloseAll();
  });
  // Repeated outside the trap: when layout() ends in an error, the call inside is skipped and the
  // grid would stay without redrawing.
  grid->SetReDraw(true);
}

void StatisticsCommands::LayOutBody(QBoxLayout* root, ControlArray<QCheckBox>& CheckView, QCheckBox*& ChkRate,
                                    ControlArray<QLabel>& PlMain, const QString& rateCaption, bool couponBlankFirst,
                                    const QStringList& panelTexts) {
  auto* views = new QHBoxLayout;
  BuildViewBoxes(views, CheckView, ChkRate, rateCaption, couponBlankFirst);
  views->addStretch();
  root->addLayout(views);
  // Stretch 1 gives the grid the spare height, while the two rows around it keep theirs.
  root->addWidget(grid_, 1);
  auto* sums = new QHBoxLayout;
  BuildSummaryPanels(window_, sums, PlMain, panelTexts);
  root->addLayout(sums);
}

void BuildStatisticsToolbar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc,
                            std::function<void(int)> click) {
  auto* bar = new QHBoxLayout;
  listwindow::BuildToolbar(owner, bar, BtnFunc,
                           {{0, QStringLiteral("상세보기")}, {3, QStringLiteral("엑셀(F6)")},
                            {4, QStringLiteral("인쇄(F7)")}, {5, QStringLiteral("닫기(&E)")}},
                           std::move(click));
  bar->addStretch();
  into->addLayout(bar);
}

void BuildSummaryPanels(QWidget* owner, QBoxLayout* into, ControlArray<QLabel>& PlMain, const QStringList& texts) {
  for (int i = 0; i < 5; ++i) {
    // value(i) gives an empty text past the end of the list, so an empty or short list still makes
    // five panels.
    PlMain.Set(i, new QLabel(texts.value(i), owner));
    into->addWidget(PlMain(i));
  }
}

void ConnectSearchStarts(QObject* owner, QPushButton* BtnSerch, QComboBox* CbType, QComboBox* CbGood, QTabBar* tabs,
                         const std::function<void()>& search) {
  QObject::connect(BtnSerch, &QPushButton::clicked, owner, search);
  QObject::connect(CbType, &QComboBox::activated, owner, search);
  QObject::connect(CbGood, &QComboBox::activated, owner, search);
  // Qt reports index -1 when the last tab is removed; there is no period to search then.
  QObject::connect(tabs, &QTabBar::currentChanged, owner, [search](int index) {
    if (index >= 0) search();
  });
}

// The group type is tested first, so a row that fails both tests shows one message only.
bool DetailRefused(qint16 gType, DateBasis basis) {
  if (gType == 6 || gType == 7) {
    MsgBox(QStringLiteral("대여내역 : 수납방식,요금타입은 수납관리에서 상세내역을 확인 하십시오.!"),
           vb::vbOKOnly + vb::vbCritical, QStringLiteral("대여내역"));
    return true;
  }
  if (basis == DateBasis::Settlement || basis == DateBasis::PaidDate) {
    MsgBox(QStringLiteral("상세보기 : 입금일 기준 또는 정산월 기준의 상세보기는 수납내역에서 확인 하시길 바랍니다."),
           vb::vbOKOnly + vb::vbCritical, QStringLiteral("매출현황"));
    return true;
  }
  return false;
}

void OpenRentDetail(const OrderCondition& condition) {
  if (Form* open = forms::Find(QStringLiteral("dlgRentSumList"))) open->Unload();
  auto& dlg = forms::Get<dlgRentSumList>();
  dlg.Load();
  // The list is filled before it is shown, and the old one is unloaded first so that none of its
  // rows or conditions carry over.
  dlg.Sp_ShowRentData(condition);
  dlg.ShowModeless();
}

}  // namespace statistics
