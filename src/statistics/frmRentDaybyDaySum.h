// Sales by period: the days, the weeks or the weekdays of a month, the hours
// of a day or seven years, for all branches, the head office or one branch,
// with the goods-sale and repair revenue beside the rentals (not per hour);
// a row opens the rentals behind it.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/SalesMeasures.h"

#include <QDate>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Spread;
class TabControl;

namespace statistics {
class StatisticsCommands;

// The kinds of report, by pType.
enum class PeriodKind { Days = 0, Weeks = 1, Hours = 2, Weekdays = 3, Years = 4 };
PeriodKind PeriodKindOf(qint16 pType);
QString PeriodTitle(PeriodKind kind);  // "일일 매출현황" ...
// The period's caption ("2024년 03월", "2024년 03월 05일", "2024년") and key
// ("2024-03", "2024-03-05", "2024") of the date `d`.
QString PeriodCaption(PeriodKind kind, const QDate& d);
QString PeriodKey(PeriodKind kind, const QDate& d);
// The date a key stands for: the 1st of its month, its day, 1 January.
QDate PeriodOfKey(PeriodKind kind, const QString& key);
// BtnMoveMonth(index) from `d`: 0 and 1 a month back and forward (a day for
// hours), 2 and 3 a year (a month for hours); a year for years.
QDate PeriodStep(PeriodKind kind, const QDate& d, int index);
// The grid's rows: labels and keys (a week's key is its seven dates).
struct PeriodRows {
  QStringList labels, keys;
};
PeriodRows PeriodRowsOf(PeriodKind kind, const QDate& period);
}  // namespace statistics

class frmRentDaybyDaySum : public Form {
  Q_OBJECT
  // The shell sets the kind of report by name before the window loads.
  Q_PROPERTY(qint16 pType MEMBER pType)
 public:
  frmRentDaybyDaySum();

  qint16 pType = 0;

  void BtnSerch_Click();
  void BtnMoveMonth_Click(int index);
  void BtnFunc_Click(int index);  // 0 detail, 3 Excel, 4 print, 5 close
  void CheckView_Click(int n);
  void ChkRate_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The figures' query as the controls stand: the period, basis, tab,
  // category and the user's branch.
  statistics::MeasureQuery Query() const;
  // The orders behind data row `row`, in the same scope.
  statistics::OrderCondition RowCondition(int row) const;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbType;
  QComboBox* CbGood;
  QPushButton* BtnSerch;
  QLabel* PlMonth;  // its "Tag" property holds the period key
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  ::TabControl* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  statistics::PeriodKind Kind() const;
  QDate Period() const;
  void SetPeriod(const QDate& d);
  void LayoutPeriodGrid();
  void FillPeriodSums();
  void ShowDetail(int row);

  statistics::StatisticsCommands* commands_;
  qint32 activateCnt_ = 0;
};
