// The delivery editor ("발송확인"): the dispatch date, state, courier,
// tracking number, two user fields and the memo of one order. The delivery
// list opens it modally: lblCustNm, ConnectOpener, Sp_GetSend(key).
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class MonthView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class dlgUpdateSend : public Form {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  dlgUpdateSend();

  // The opener's name, the key of its connection to saved.
  QString pFrm;
  // `opener`, named `name`, hears of each save through `onSaved` (the
  // order's key) until another opener is named in pFrm or `opener` goes.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
    link_.Connect(this, &dlgUpdateSend::saved, pFrm, opener, name, std::move(onSaved));
  }
  // The order whose delivery is edited.
  EditedRecord record;

  // Loads the delivery fields of the order; nothing while busy.
  Q_INVOKABLE void Sp_GetSend(int RentKey);

  QLabel* LblKey;
  QLabel* lblCustNm;
  ControlArray<QLabel> LblTitle;
  // txtUpdate: 0 dispatch date, 1 tracking number, 3 courier (Tag: its
  // code), 4 and 5 the user fields; the memo (2) is txtMemo.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtMemo;
  ControlArray<QFrame> PLtxtBack;
  QComboBox* CbPayType;
  ControlArray<QPushButton> BtnDtSelect;
  ControlArray<QPushButton> BtnSelect;  // 0 pick the courier, 1 clear it
  ControlArray<QPushButton> BtnFunc;    // 0 save, 1 close
  QFrame* PlMonthView;
  ::MonthView* MonthView;
  ControlArray<QPushButton> btnMonthView;  // 0 today, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  void BtnSelect_Click(int index);
  void BtnDtSelect_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index);
  // The picker's hand-back: the courier's code and name.
  void SetCourier(const QString& code, const QString& name);

 signals:
  // The delivery of the order `key` is saved.
  void saved(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Save();
  // The courier field shows the name of the code it holds, whatever was typed.
  void ShowHeldCourier();
  void WriteDate(const QDate& date);

  OpenerLink link_;
  QString heldDate_;     // the day the calendar opens on
  QString courierName_;  // the name of the code in txtUpdate(3)'s Tag
};
