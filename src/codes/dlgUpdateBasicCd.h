// The code editor of the code list window: one code's name, remark, use
// state and order number.
//
// Opening: pboolAdd, pFrm (empty for the code list window), SetGroup(group)
// before anything loads the dialog, the caption, Sp_GetBasicCode for an edit,
// then ShowModal().
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateBasicCd : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  dlgUpdateBasicCd();

  bool pboolAdd = false;
  QString pFrm;
  void Sp_GetBasicCode(const QString& nBasicCd);

  // The group of the codes edited, kept in the Tag of Label5.
  void SetGroup(const QString& basicType);
  QString Group() const;
  // The caption, copied into the title label.
  void SetTitle(const QString& caption);

  ControlArray<QLabel> LblTitle;
  ControlArray<QLineEdit> txtUpdate;  // 0 name, 1 remark
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QRadioButton> OptUseType;  // 1 " 사  용", 0 " 안  함"
  QComboBox* CbCnt;
  QLabel* Label6;
  QLabel* Label5;
  ControlArray<QLabel> Label4;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void Save();
  bool SaveBasicCode();
};
