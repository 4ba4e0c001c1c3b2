// Which columns the goods, customer and trade-partner lists show: one box per
// column of the list's grid, stored per workstation in RurEzez.ini, section
// VIEW, and applied to the list when it is still open.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class Spread;

class dlgUpdateView : public Form {
  Q_OBJECT
  Q_PROPERTY(int nType MEMBER nType)
 public:
  dlgUpdateView();

  // 0 the goods list, 1 the customer list, 2 the trade-partner list.
  int nType = 0;

  static constexpr int kBoxes = 60;
  // The list's form name and its key of section VIEW; empty for another nType.
  static QString ListName(int type);
  static QString ViewKey(int type);

  void Check1_Click();
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  ControlArray<QCheckBox> ChkView;  // box i: grid column i + 1
  QCheckBox* Check1;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close
  QLabel* Label6;
  QLabel* Label5;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  bool SaveViewSetting();
  Spread* ListGrid() const;
};

// A fresh window for the list of `type` (see nType), built from the stored
// flags, shown beside the list and raised; errors are reported through
// DBErrorMessage.
void ShowViewSettings(int type);
