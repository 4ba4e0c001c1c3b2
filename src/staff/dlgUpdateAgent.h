// The editor of one branch, with the branch's goods on a second tab.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Spread;

class dlgUpdateAgent : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)

 public:
  dlgUpdateAgent();

  // True to enter a new branch; set by the opener before it shows the editor.
  bool pboolAdd = true;
  // Loads one branch and its goods.
  void Sp_GetAgent(qint32 AgentCd);

  void BtnFunc_Click(int index);
  void BtnSelect_Click();
  void BtnCancel_Click();
  void BtnSerchJuSo_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* PLTitle;
  QLabel* Label5;
  QTabWidget* SSTab1;
  // 0 number ... 8 e-mail, 10 area (Tag: its code); the memo (9) is txtMemo.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtMemo;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;  // 31 labels CbStatus
  QComboBox* CbStatus;
  QPushButton* BtnSelect;
  QPushButton* BtnCancel;
  QPushButton* BtnSerchJuSo;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

 protected:
  void Form_Load() override;

 private:
  void InitGoodsGrid();
  void Save();
  bool WriteRow();
  void OnEnter(int index);
};
