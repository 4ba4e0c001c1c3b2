// The consumable item editor: one consumable part or periodic inspection
// with its status, category, cycle in days, amount, branch and remark.
//
// The consumables list connects to its save, sets pboolAdd (and for an edit
// the caption and PLTitle, then Sp_GetSupply(key)) and shows it modally.
#pragma once
#include "core/EditorForm.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;

namespace consumables {
// A stored cycle, amount or cost as the consumables editors show it: blank
// for NULL, 0 kept as "0", thousands grouped.
QString StoredNumberText(const QVariant& v);
}  // namespace consumables

class dlgUpdateSupply : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateSupply();

  // Loads the item into the fields; a key that finds no row is reported.
  Q_INVOKABLE void Sp_GetSupply(int nSupplyCd);

  QLabel* PLTitle;
  QLabel* LblKey;                     // the first section's title
  QComboBox* CbStatus;                // 0 "비사용", 1 "사용"
  QComboBox* CbType;                  // categories (group 20); title row 9999
  QComboBox* CbAgent;                 // branches; the title row is the head office
  QPushButton* BtnCustomer;           // the category code list
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 cycle, 2 amount, 3 remark
  ControlArray<QFrame> PLtxtBack;
  QFrame* PLType;                     // Tag: the stored category while the combo fills
  QFrame* PLAgent;                    // Tag: the stored branch

  void BtnCustomer_Click();

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
};
