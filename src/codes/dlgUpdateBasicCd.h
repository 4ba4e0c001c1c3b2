// The code editor of the code list window: one code's name, remark, use
// state and order number.
//
// Opening: pboolAdd, ConnectOpener (which names the opener in pFrm) to hear
// of the save, SetGroup(group) before anything loads the dialog, the caption,
// Sp_GetBasicCode for an edit, then ShowModal().
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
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
  // The code being changed.
  EditedRecord record;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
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

 signals:
  // A save of the code `key` (empty for a new one) is done.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void Save();
  bool SaveBasicCode();

  OpenerLink link_;
};
