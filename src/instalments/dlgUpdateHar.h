// The editor of one instalment contract: the goods bought, the finance
// company, the period and terms, the paying branch and a remark, with what
// has been paid and what remains for a stored contract.
//
// The opener connects to its save (ConnectOpener, which names it in pFrm)
// and sets pboolAdd before the editor loads (the goods list presets the goods
// and the principal after that), for an edit the caption and Label6, then
// Sp_GetHar(key); it shows the editor only when record.key then holds the
// key.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateHar : public EditorForm {
  Q_OBJECT

 public:
  dlgUpdateHar();

  // Loads a contract; one that is gone is reported and record.key stays empty.
  Q_INVOKABLE void Sp_GetHar(qint32 harMstCd);

  void BtnSerch_Click(int index);  // 0 goods picker, 1 partner search
  void BtnDtSelect_Click(int index);
  void BtnDtCancel_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;  // 0 today, 1 cancel

  QLabel* Label6;
  QLabel* LblKey;  // the first section's title
  QFrame* PLAgent;  // Tag: the stored branch
  QComboBox* CbStatus;
  QComboBox* CbCnt;
  QComboBox* CbPayDt;
  QComboBox* CbAgentCd;
  ControlArray<QLineEdit> txtUpdate;  // 0-12
  QPlainTextEdit* txtUpdate13;        // the remark, three lines high
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnSerch;
  ControlArray<QPushButton> BtnDtSelect;
  ControlArray<QPushButton> BtnDtCancel;
  ::MonthView* MonthView;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
  void ProposeEndDate();

  int calendarField_ = 3;
  QString proposedEnd_;  // the end date last proposed from the start and the months
};
