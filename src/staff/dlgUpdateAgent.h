// The editor of one branch, with the branch's goods on a second tab.
#pragma once
#include "staff/StaffEditor.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Spread;

class dlgUpdateAgent : public StaffEditor {
  Q_OBJECT

 public:
  dlgUpdateAgent();

  // Loads one branch and its goods.
  void Sp_GetAgent(qint32 AgentCd);

  void BtnFunc_Click(int index);
  void BtnSelect_Click();
  void BtnCancel_Click();
  void BtnSerchJuSo_Click();

  QLabel* Label5;
  QTabWidget* SSTab1;
  // txtUpdate: 0 number ... 8 e-mail, 10 area (Tag: its code); the memo
  // txtUpdate9 has several lines. LblTitle(31) labels CbStatus. BtnFunc:
  // 0 save, 1 close.
  QPlainTextEdit* txtUpdate9;
  QComboBox* CbStatus;
  QPushButton* BtnSelect;
  QPushButton* BtnCancel;
  QPushButton* BtnSerchJuSo;
  Spread* fpSpread;

 protected:
  void Form_Load() override;

 private:
  void InitGoodsGrid();
  void Save() override;
  void OnEnter(int index) override;
  void FieldTyped(int index) override;
  bool WriteRow();
};
