// The frame that the two group statistics windows share (by year or month,
// and by day or week): the toolbar (detail, Excel, print, close), the search
// bar with the date basis, category and text, the period label and its step
// buttons, the column-group and rate boxes, the tabs, the grid and the five
// panels; the search, the first activation, the detail and the keys. Each
// window adds its period, its tabs and its steps.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "statistics/StatisticsGrid.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;

namespace statistics {

class StatisticsCommands;

class GroupStatisticsWindow : public Form {
  Q_OBJECT
  // The shell sets the group key by name before the window loads.
  Q_PROPERTY(qint16 gType MEMBER gType)
 public:
  qint16 gType = 0;

  void BtnSerch_Click();
  virtual void BtnMoveMonth_Click(int index) = 0;
  void BtnFunc_Click(int index);  // 0 detail, 3 Excel, 4 print, 5 close
  void CheckView_Click(int n);
  void ChkRate_Click();
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbType;
  QComboBox* CbGood;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  QLabel* PlMonth;  // its "Tag" property holds the period
  ControlArray<QPushButton> BtnMoveMonth;
  ControlArray<QCheckBox> CheckView;
  QCheckBox* ChkRate;
  QTabBar* TabControl;
  Spread* fpSpread;
  ControlArray<QLabel> PlMain;
  QLabel* DataLoading;

  QString RightModuleCd() const { return rightModuleCd_; }
  // The grid's request as the controls stand.
  virtual GridRequest Request() const = 0;

 protected:
  struct Style {
    QString categoryTitle;     // CbGood's title row
    QStringList bases;         // CbType's entries
    QList<DateBasis> basisOf;  // the basis of each entry
    // The year window asks the read right before the first activation's
    // work and shows DataLoading; the day window's fill asks it itself.
    bool yearWindow = false;
  };
  // BtnMoveMonth(i) gets stepCaptions[i]; `stepOrder` lists the buttons left
  // to right, the period label standing in the middle.
  GroupStatisticsWindow(const QString& name, Style style, const QList<int>& stepOrder,
                        const QStringList& stepCaptions);

  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;
  // Load: the basis combo and the category's title row, then the layout.
  void LoadSearchBar();
  void InitStatisticsGrid();
  // The request's common part: group key, search, category, basis, branch.
  GridRequest BaseRequest() const;

  qint16 activateCnt_ = 0;

 private:
  void LoadStatistics();

  Style style_;
  StatisticsCommands* commands_;
  QString rightModuleCd_;
};

}  // namespace statistics
