// The vehicle field-dispatch editor ("현장출동 등록"): the date, time, place
// and content of one call-out to a vehicle. No menu opens it; an opener sets
// pboolAdd and pFrm, then SetCar(CarID) for a new record or
// Sp_GetCarRepair4(CarRpID) for an edit, and shows it modally.
#pragma once
#include "core/EditorForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateRepair4 : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateRepair4();

  // The vehicle of a new record: its fields shown, its key in PLRent(0)'s Tag.
  Q_INVOKABLE void SetCar(int nCarID);
  // Loads one dispatch record; nothing while busy.
  Q_INVOKABLE void Sp_GetCarRepair4(int nRepair4Key);

  QLabel* LblKey;
  ControlArray<QLabel> PLRent;       // 0 number (Tag CarID), 1 model, 2 year, 3 chassis, 4 colour, 5 branch
  ControlArray<QLineEdit> txtUpdate;  // 0 date, 1 time, 2 place; the content is txtRemark
  QPlainTextEdit* txtRemark;         // "txtUpdate(3)"
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnDtSelect;  // 1 the calendar
  ControlArray<QPushButton> BtnDtCancel;  // 1 clears the date
  ::MonthView* MonthView;

  void BtnDtSelect_Click();
  void BtnDtCancel_Click();
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void LoadCar(const QString& where, int key, bool withRecord);
  bool ShowCar(const QString& where, const QVariant& key, bool withRecord);
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
};
