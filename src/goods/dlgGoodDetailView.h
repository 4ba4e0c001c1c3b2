// The history of one rental item, of one kind (repairs, consumable
// replacements, instalment payments or rentals), over a period the user
// chooses; read only, with an export of the list.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class Spread;

class dlgGoodDetailView : public Form {
  Q_OBJECT
  Q_PROPERTY(QString nGoodCd MEMBER nGoodCd)
  Q_PROPERTY(QString nType MEMBER nType)
 public:
  dlgGoodDetailView();

  QString nGoodCd;  // the item's GoodCd
  QString nType;    // "1" repairs, "2" consumables, "3" instalments, "4" rentals

  // Reloads the grid for the item, the kind and the period as they stand.
  Q_INVOKABLE void Sp_GetTabDataShow();

  void BtnFunc_Click(int index);
  void DtpDt_CloseUp(int index);
  void DtpDt_Change(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QGroupBox* Frame1;
  QLabel* Label2;
  ControlArray<DTPicker> DtpDt;  // 0 from, 1 to
  QLabel* Label1;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 Excel, 1 close
  QFrame* Panel2;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitDetailGrid();

  bool dropped_[2] = {false, false};
};
