// The consumable item editor: one consumable part or periodic inspection
// with its status, category, cycle in days, amount, branch and remark.
//
// The consumables list sets pboolAdd (and for an edit the caption and
// PLTitle, then Sp_GetSupply(key)) and shows it modally; with pFrm empty a
// save refreshes that list.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QVariant>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace consumables {
// A stored cycle, amount or cost as the consumables editors show it: blank
// for NULL, 0 kept as "0", thousands grouped.
QString StoredNumberText(const QVariant& v);
}  // namespace consumables

class dlgUpdateSupply : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  dlgUpdateSupply();

  bool pboolAdd = false;
  QString pFrm;

  // Loads the item into the fields; a key that finds no row is reported.
  Q_INVOKABLE void Sp_GetSupply(int nSupplyCd);

  QLabel* PLTitle;
  QLabel* LblKey;                     // Tag: the SupplyID of the loaded item
  QComboBox* CbStatus;                // 0 "비사용", 1 "사용"
  QComboBox* CbType;                  // categories (group 20); title row 9999
  QComboBox* CbAgent;                 // branches; the title row is the head office
  QPushButton* BtnCustomer;           // the category code list
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 cycle, 2 amount, 3 remark
  ControlArray<QFrame> PLtxtBack;
  QFrame* PLType;                     // Tag: the stored category while the combo fills
  QFrame* PLAgent;                    // Tag: the stored branch
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

  void BtnFunc_Click(int index);
  void BtnCustomer_Click();

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Save();
  bool SaveSupply();
};
