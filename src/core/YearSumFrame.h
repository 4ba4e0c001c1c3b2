// The frame of a year's summary window: the title, the year bar ("◀", the
// year, "▶") with the window's grouping options, "검색(F5)", "엑셀(F6)",
// "인쇄(F7)", "닫기(E)", the totals panels, a tab for the year and one for
// each month, the grid and the loading notice. It runs the load, the first
// activation, the refresh (the busy flag, the read right, one connection
// whose failure is reported once, the loading notice), the year steps, the
// toolbar and the keys; a summary gives its grid layout and its query.
#pragma once
#include "core/ListCommands.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QStringList>

class QLabel;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class Spread;
class TabControl;

class YearSumFrame : public Form {
  Q_OBJECT
 public:
  // The refresh: the read right, the grid laid out again, then the query.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 the year before, 1 the year after; the tab stays, then a refresh.
  void BtnMoveMonth_Click(int index);
  // Excel, print and close, from the command table.
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  QLabel* PlMonth;  // Tag: the year "YYYY"
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QRadioButton> OptType;  // the groupings; a click refreshes
  QPushButton* BtnSerch;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // the totals
  ::TabControl* TabControl;     // 0 the year, 1-12 the months
  Spread* fpSpread;
  QLabel* DataLoading;
  // Activations since the load; the first one reads the summary, under the
  // read right (a refusal is said once, and the next activation reads nothing).
  int ActivateCount = 0;

 protected:
  struct Description {
    QString name;
    QString title;
    QString module;  // the rights of Excel and print
    QStringList groupings = {};
    int totals = 4;
  };
  explicit YearSumFrame(const Description& d);

  // The summary's own parts.
  // The grid's columns; run by the load and by each refresh.
  virtual void LayoutGrid() = 0;
  // The choices of the year bar the load fills; the first grouping is
  // checked before it.
  virtual void LoadFilters() {}
  // The query on the open connection: fills the grid and the panels. It runs
  // under the busy flag, the hourglass and the loading notice, after the read
  // right; its errors are trapped.
  virtual void SearchList() = 0;

  void Form_Load() override;
  void Form_Activate() override;

  // Adds a control to the year bar, before the search button.
  void AddToBar(QWidget* control);
  // Shows `year` in the year panel and its tab; `stepped` when the user
  // moved to it.
  virtual void ShowYearOf(int year, bool stepped);

  QString module_;
  // The workbook's header flag: 1 for a grid of two header rows.
  int exportHeadFlag_ = 0;

 private:
  void LoadSummary();

  QHBoxLayout* bar_;
  listwindow::Commands commands_;
};
