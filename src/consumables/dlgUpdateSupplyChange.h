// The replacement editor: one replacement (or inspection) of a consumable
// on a goods item, with its done date, cycle, next due date, cost and memo.
//
// Openers connect to its save (ConnectOpener), set pboolAdd and the goods
// code in the Tag of LblGoodCd; for an edit also the caption and Label6
// ("교환 수정") and Sp_GetService with the row's RpID; then they show it
// modally.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QDate;
class QLabel;
class QLineEdit;

class dlgUpdateSupplyChange : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateSupplyChange();

  // Loads the replacement whose RpID is `nGoodCd` (the row's key, whatever
  // its name says); an empty key changes nothing.
  Q_INVOKABLE void Sp_GetService(const QString& nGoodCd);
  // A new replacement of the consumable that a due row names: its category
  // and item chosen as the user would choose them (cycle, cost and next date
  // follow). Either left as it is when the lists do not hold it.
  void PresetItem(const QString& category, const QString& supplyId);

  QLabel* Label6;
  QLabel* LblGoodCd;                  // Tag: the goods code
  QLabel* LblKey;                     // the first section's title; record.key: the loaded RpID
  QLineEdit* txtChangeDt;             // done date, set through the calendar (Tag = text)
  ControlArray<QComboBox> CbType;     // 0 category, 1 consumable
  ControlArray<QLineEdit> txtUpdate;  // 0 cycle, 1 next date, 2 cost, 3 memo
  ControlArray<QFrame> PLtxtBack;     // 0-3 the fields', 10 the done date's
  QFrame* PLSpCategory;               // Tag: the loaded row's category
  QFrame* PLSupplyID;                 // Tag: the loaded row's consumable
  ControlArray<QPushButton> BtnDtSelect;  // 0 done date, 1 next date
  MonthView* monthView;

  void BtnDtSelect_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;
  void CbType_Click(int index);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetDoneDate(const QString& day);
  void ApplyNextDate();
  void CycleTyped();
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
};
