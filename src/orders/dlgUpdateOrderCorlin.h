// The client firm's reservation form ("예약접수"): the customer, the period,
// the goods lines with the branch that approves each of them, the VAT mode,
// the status and three free texts. The reservation and contract lists open
// it instead of the order form for the firm's users who are not
// administrators.
//
// A new reservation: pboolAdd = true, pFrm, ShowModal(). A stored one:
// caption "예약 수정", pFrm, pboolAdd = false, Sp_GetOrder(key), which loads
// the order and shows the form itself. An opener that wants to hear of the
// saves connects to them (ConnectOpener, through core/OrderFormOpening.h).
//
// A line's approver is the branch that holds its item (Good_Sub.GoodAgentCd,
// none for the head office), kept as a code in the hidden column 8 beside
// its name in column 4; column 3 holds when it approved. The user of that
// branch approves it. The save writes through orders::WriteOrder.
#pragma once
#include "core/EditorForm.h"
#include "core/OrderFormOpening.h"
#include "orders/OrderGoodsHost.h"
#include "orders/PeriodEntry.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <QString>

class MonthView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Spread;
namespace orders {
struct OrderWrite;
}

class dlgUpdateOrderCorlin : public Form, public OrderGoodsHost, public OrderFormLink {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  dlgUpdateOrderCorlin();

  bool pboolAdd = true;
  // The opener's name, the key of its connection to saved.
  QString pFrm;
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) override;

  // Loads the stored order and its lines into an emptied form and shows it.
  // A failed or empty read reports and shows nothing.
  Q_INVOKABLE void Sp_GetOrder(int nRentKey);
  // The goods lines and their count; the caller has the connection open.
  Q_INVOKABLE void Sp_GetOrderSub(int nRentKey);
  Q_INVOKABLE void BtnSerchCustom_Click();

  // --- OrderGoodsHost ---------------------------------------------------------
  Form* HostForm() override { return this; }
  QLineEdit* HostSDt(int index) override { return txtSDt(index); }
  QLineEdit* HostEDt(int index) override { return txtEDt(index); }
  void SetOrderDateCaption(const QString& caption) override;
  Spread* HostRentGrid() override { return fpSpreadRent; }
  bool IsClientVariant() const override { return true; }
  void GoodsHandedBack() override;

  // The period check before goods are added and after a period box changed.
  bool CheckRentPeriod();
  // The goods lines no longer free for the period, or empty; when all are
  // free, the duration and the lines' VAT are renewed.
  QString RecheckRentGoods();

  QString RentKeyTag() const { return record.key.trimmed(); }
  // The order being edited: its key, empty for one never saved.
  EditedRecord record;

  // --- controls ---------------------------------------------------------------
  QLabel* lblRentKey;
  QLabel* PlOrderDate;
  ControlArray<QLabel> LblTitle;
  ControlArray<QLineEdit> txtSDt, txtEDt;
  ControlArray<QFrame> PlSDt, PlEDt;
  ControlArray<QPushButton> BtnRentDt;  // 0 start, 1 end, 2 approval date
  ControlArray<QLineEdit> txtUpdate;    // 0-9 (10 and 50 are memos)
  QPlainTextEdit* txtUpdate10;
  QPlainTextEdit* txtUpdate50;
  ControlArray<QFrame> PLtxtBack;
  QPushButton* BtnSerchCustom;
  QPushButton* BtnSerchJuSo;
  QComboBox* CbCustType;
  QComboBox* CbStatus;  // item data: RStatus
  QComboBox* CbTax;
  QLabel* PlApproveDt;
  ControlArray<QPushButton> BtnSMS;     // 0 SMS, 1 e-mail
  QLabel* lblCnt;
  ControlArray<QPushButton> BtnRentFunc;  // 0 add, 1 remove all
  Spread* fpSpreadRent;
  ControlArray<QLabel> LblRegDt;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, 2 approve
  QFrame* PlMonthView;
  MonthView* MonthView1;
  ControlArray<QPushButton> btnMonthView;

  // --- handlers ---------------------------------------------------------------
  void BtnFunc_Click(int index);
  void BtnSMS_Click(int index);
  void BtnRentFunc_Click(int index);
  void BtnRentDt_Click(int index);
  void BtnSerchJuSo_Click();
  void MonthView_DateClick();
  void btnMonthView_Click(int index);
  void fpSpreadRent_ButtonClicked(int col, int row);
  void lblCnt_Click();

 signals:
  // A save of the order `key` is done.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildScreen();
  void InitRentGrid();
  void ResetForm();
  void FillStatusList(const QString& status);
  orders::PeriodBoxes Period() const;
  void PeriodBox_LostFocus(bool start, int index);
  void txtUpdate_Change(int index);
  bool Save();
  bool WriteForm();
  bool CheckBeforeSave();
  // The write of the form as it stands, with the approvals this save stamps
  // (`stamps`: row -> date) and the order's approval date.
  orders::OrderWrite OrderValues(QHash<int, QString>& stamps) const;
  void SendApprovalRequests();
  // After a save: the opener is told, and the form keeps it no more.
  void RefreshOpener();

  QString loadedStatus_, loadedSDt_, loadedEDt_, loadedSTime_, loadedETime_;
  QString storedApproveDt_;  // the order's approval date as loaded
  QString storedOrderDt_;    // and its order date, which an edit keeps
  int monthTarget_ = -1;
  // Approvals of the lines before the goods selection wrote the grid anew,
  // by goods key: approver code and date.
  QHash<QString, QPair<QString, QString>> keptApprovals_;
  OpenerLink link_;
};
