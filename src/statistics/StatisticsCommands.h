// What the statistics windows share around their grids: the day and week
// tabs of a month, the five column groups of rental types (RurEzez.ini,
// section VIEW, keys V0 to V4, written by the period windows) and the rate
// view, applied again after every layout; Excel, print, the keys; and the
// detail of a row, with its two refusals, into the rental list.
//
//   commands_ = new statistics::StatisticsCommands(this, fpSpread, [this] { return rightModuleCd_; },
//                                                  [this] { BtnSerch_Click(); });
//   commands_->BuildViewBoxes(viewBar, CheckView, ChkRate);
//   ... first activation, after the figures: commands_->ReadColumnGroups();
//   ... after every layout of the grid:      commands_->ApplyView();
//   bool Form_KeyDown(int key, ...) { return commands_->KeyDown(key); }
//   ... detail of a row: if (!statistics::DetailRefused(gType, basis) && CheckRightRead(module))
//                          statistics::OpenRentDetail(condition);
// GroupStatisticsWindow is the frame of the two group windows built on it.
#pragma once
#include "platform/forms/ControlArray.h"
#include "statistics/SalesMeasures.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class Form;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;
class Spread;

namespace statistics {

// --- period tabs ---------------------------------------------------------------

struct DayRange {
  QDate first, last;  // both within the month
};
// The weeks of the month of `day`, Sunday to Saturday, each cut to the month:
// as many as the month touches, four to six.
QList<DayRange> MonthWeeks(const QDate& day);
QString DayTabCaption(int day);    // " 1일 "
QString WeekTabCaption(int week);  // "       1주차       "
// The tab of `today` among the tabs of the month of `month` (0 the whole
// month): its day, or the week holding it; -1 when the month has no such tab.
int TodaysPeriodTab(const QDate& month, bool weeks, const QDate& today);
// Replaces the tabs by the month's: tab 0 `wholeCaption`, then the days or
// the weeks, each carrying its first and last date (a QVariantList of two
// QDates); selects today's tab where the month has one.
void SetPeriodTabs(QTabBar* tabs, const QDate& month, bool weeks, const QString& wholeCaption, const QDate& today);
// The dates a tab carries; an invalid range for tab 0.
DayRange PeriodTabRange(QTabBar* tabs, int index);

// --- window commands -------------------------------------------------------------

struct ColumnGroup {
  int firstCol, lastCol;
};
// The rental types' count and amount columns: 9-10 일반 ... 17-18 기타.
QList<ColumnGroup> RentalTypeColumns();

class StatisticsCommands : public QObject {
 public:
  // `module` gives the window's rights module; `search` is its BtnSerch_Click.
  // Rate view: columns rateFirst..rateLast hidden, the name and rate stay.
  StatisticsCommands(Form* window, Spread* grid, std::function<QString()> module, std::function<void()> search,
                     QList<ColumnGroup> groups = RentalTypeColumns(), int rateFirst = 2, int rateLast = 35);

  // The five check boxes " 일반", " 월렌탈", " 장기", the coupon label (without
  // "렌탈", a blank after it, or before it with `couponBlankFirst`), " 기타"
  // and the rate box, connected, added to `into`.
  void BuildViewBoxes(QBoxLayout* into, ControlArray<QCheckBox>& CheckView, QCheckBox*& ChkRate,
                      const QString& rateCaption = QStringLiteral(" 출고율"), bool couponBlankFirst = false);
  // The window's body under its tabs, added to `root`: the row of view boxes
  // (as BuildViewBoxes), the grid, and the row of the five summary panels
  // with `panelTexts` (as BuildSummaryPanels).
  void LayOutBody(QBoxLayout* root, ControlArray<QCheckBox>& CheckView, QCheckBox*& ChkRate,
                  ControlArray<QLabel>& PlMain, const QString& rateCaption = QStringLiteral(" 출고율"),
                  bool couponBlankFirst = false, const QStringList& panelTexts = {});
  // First activation: the states from V0 to V4 (1 checked; a value that is
  // not a number counts 1; no file: all checked), then applied.
  void ReadColumnGroups();
  // The period windows' unload: V0 to V4 "1" or "0", only while RurEzez.ini
  // exists.
  void WriteColumnGroups() const;
  // The groups and the rate view as the boxes say; after every layout.
  void ApplyView();
  void CheckView_Click(int n);
  void ChkRate_Click();
  // F6 / BtnFunc(3): the workbook of the grid, titled by the caption, with
  // its heading rows as set below. F7 / BtnFunc(4): the print preview. Both ask the print right.
  void Export();
  void Print();
  // The export's heading rows: 1 (the default) or 2.
  void SetExportHeadingRows(int rows) { exportHeadFlag_ = rows > 1 ? 1 : 0; }
  // F5 search, F6, F7, Esc unload; busy: swallowed. True when handled.
  bool KeyDown(int key);

 private:
  Form* window_;
  Spread* grid_;
  std::function<QString()> module_;
  std::function<void()> search_;
  QList<ColumnGroup> groups_;
  int rateFirst_, rateLast_;
  int exportHeadFlag_ = 0;
  ControlArray<QCheckBox>* checkView_ = nullptr;
  QCheckBox* chkRate_ = nullptr;
};

// --- the window's frame -----------------------------------------------------------

// A search after the window's checks: the layout with the grid's redrawing
// off, then the figures on a connection opened for them (one retry).
void RunStatisticsSearch(Spread* grid, const std::function<void()>& layout, const std::function<void()>& load);
// The toolbar BtnFunc(0) "상세보기", (3) "엑셀(F6)", (4) "인쇄(F7)", (5) "닫기(E)",
// as a row added to `into`; a click calls click(index).
void BuildStatisticsToolbar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc,
                            std::function<void(int)> click);
// The five summary panels PlMain(0) to (4), with `texts` as their first
// texts, added to `into`.
void BuildSummaryPanels(QWidget* owner, QBoxLayout* into, ControlArray<QLabel>& PlMain, const QStringList& texts = {});
// What starts a search: the button, a choice in the basis or category
// combo, another tab.
void ConnectSearchStarts(QObject* owner, QPushButton* BtnSerch, QComboBox* CbType, QComboBox* CbGood, QTabBar* tabs,
                         const std::function<void()>& search);

// --- the detail -----------------------------------------------------------------

// The two refusals, before any rights check: payment methods and fee types
// (gType 6, 7) "대여내역 : 수납방식,요금타입은 ...", and the settlement and
// paid-date bases "상세보기 : 입금일 기준 또는 정산월 기준의 ...". True when refused.
bool DetailRefused(qint16 gType, DateBasis basis);
// Replaces an open rental list by a fresh one listing the orders of
// `condition`, shown modeless.
void OpenRentDetail(const OrderCondition& condition);

}  // namespace statistics
