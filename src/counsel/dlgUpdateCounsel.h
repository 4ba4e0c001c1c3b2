// The editor of one consultation: when and by whom it was taken, how the
// customer came, the customer's contacts, the wished rental and delivery,
// the subject and text of the inquiry, and the result of the follow-up.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateCounsel : public EditorForm {
  Q_OBJECT

 public:
  dlgUpdateCounsel();

  // Loads the consultation into record. A row that is gone is reported,
  // RecordKey() stays 0, and the opener does not show the editor.
  Q_INVOKABLE void Sp_GetCounsel(qint32 key);
  // The CounKey of the loaded consultation; 0 for a new one.
  qint64 RecordKey() const { return record.key.toLongLong(); }

  void BtnSelect_Click(int index);    // code pickers of the fields 2, 14, 17
  void BtnCancel_Click(int index);
  void BtnDtSelect_Click(int index);  // calendar of the fields 0, 9, 11
  void BtnDtCancel_Click(int index);
  void BtnSerchCustom_Click();
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;  // 0 today, 1 cancel

  QLabel* Label6;
  QLabel* Label5;
  // Fields 0-14 and 17; the two memos are txtUpdate16 and txtUpdate18.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtUpdate16;
  QPlainTextEdit* txtUpdate18;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  QComboBox* CbAdmin;
  QComboBox* CbTaxType;
  ControlArray<QLabel> LblRegDt;
  ControlArray<QPushButton> BtnSelect;
  ControlArray<QPushButton> BtnCancel;
  ControlArray<QPushButton> BtnDtSelect;
  ControlArray<QPushButton> BtnDtCancel;
  QPushButton* BtnSerchCustom;
  ::MonthView* MonthView;

 protected:
  void Form_Load() override;

 private:
  void Changed(int index);
  void KeyPress(QObject* box, int& keyAscii);
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
  void WriteCalendarDate(const QDate& date);

  int calendarField_ = 0;  // the date field the calendar writes into
};
