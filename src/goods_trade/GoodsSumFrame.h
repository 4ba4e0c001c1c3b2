// The frame of the goods-trade summaries (sales, consumables stock): the year
// bar with its thirteen tabs (the year, then each month), the grouping
// options, "검색(F5)", "엑셀(F6)", "인쇄(F7)", "닫기(E)", the four totals
// panels and the grid. A summary fills the grid in LoadSum and lays it out
// in InitSumGrid; the frame runs the first activation, the refreshes, the
// year steps and the keys, all idle while gBusy is set.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;
class Spread;
class TabControl;

class GoodsSumFrame : public Form {
  Q_OBJECT
 public:
  // `groupings` are the captions of OptType(0..n-1); the first is checked.
  GoodsSumFrame(const QString& name, const QString& title, const QString& module, const QStringList& groupings);

  // The refresh: the read right, then the grid laid out and filled again.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 the year before, 1 the year after; the tab stays, then a refresh.
  void BtnMoveMonth_Click(int index);
  // 3 Excel, 4 print, 5 close.
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The grouping in effect: the index of the checked option, kept when none is.
  qint16 nType = 0;

  QLabel* Panel1;
  QLabel* PlMonth;
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QRadioButton> OptType;
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // the totals 0-3
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;
  int ActivateCount = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

  virtual void InitSumGrid() = 0;
  virtual void LoadSum() = 0;

  // nType from the options; the grouping's caption without "별".
  QString TakeGrouping();
  // The first and last day ("YYYY-MM-DD") of the shown year or month tab.
  QPair<QString, QString> PeriodDays() const;
  // With n > 0 rows, row n + 1 becomes the totals row: `label` over columns
  // 1-2 and live sums of rows 1..n in columns first..last.
  void AddTotalsRow(qint32 n, int first, int last, const QString& label);
  // The four panels: captions alone, or each with its value and unit.
  void ShowPanels(const QStringList& captions, const QList<qint64>& values = {}, const QStringList& units = {});

  QString Module;
  // The workbook's header flag: 1 for a grid of two header rows.
  int ExportHeadFlag = 0;

 private:
  // The year panel and the year tab's caption.
  void ShowSumYear(int year);
};
