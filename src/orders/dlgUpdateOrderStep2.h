// The order form ("렌탈 접수"): one reservation or rental contract with its
// customer, period, goods lines, rents, discount, extra charges, delivery,
// dispatch and return, payments and registration lines.
//
// A new order: close an open instance, set pboolAdd = true and pFrm, then
// ShowModal(). A stored order: caption "대여 수정", pFrm, pboolAdd = false,
// then Sp_GetOrder(key), which loads the order and shows the form itself.
// An opener that wants to hear of the saves connects to them
// (ConnectOpener, through core/OrderFormOpening.h), which names it in pFrm.
//
// The controls keep their classic names because other screens write into
// them: the goods selection (through OrderGoodsHost), the customer search,
// the code picker and the address search. The order's key is record.key
// (RentKeyTag()), empty for an order never saved.
//
// The form is split over several files of one class: this header; the
// screen, loading and pricing (dlgUpdateOrderStep2.cpp); the save sequence
// and the write (dlgUpdateOrderStep2_save.cpp); payments, other commands and
// the care-equipment claim (dlgUpdateOrderStep2_claims.cpp) in files of their own.
#pragma once
#include "core/EditorForm.h"
#include "core/OrderFormOpening.h"
#include "orders/OrderGoodsHost.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DTPicker;
class MonthView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class Spread;
namespace adodb {
class Recordset;
}
namespace orders {
struct OrderLine;
struct OrderWrite;
struct PeriodBoxes;
}  // namespace orders

class dlgUpdateOrderStep2 : public Form, public OrderGoodsHost, public OrderFormLink {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  dlgUpdateOrderStep2();

  // True: a new order. The opener of a stored order sets it to false.
  bool pboolAdd = true;
  // The opener's name, the key of its connection to saved.
  QString pFrm;
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) override;

  // Loads the stored order into the form and shows it (modeless), or brings
  // the shown form to the front. A missing key reports and changes nothing.
  Q_INVOKABLE void Sp_GetOrder(int nRentKey);
  // (Re)loads the goods lines and their count; the caller has the tenant
  // connection open.
  Q_INVOKABLE void Sp_GetOrderSub(int nRentKey);
  // Prices every goods line, then the totals and the discount lookup.
  Q_INVOKABLE void RentListAmt() override;
  // Fetches the level and period discount rates and applies them.
  Q_INVOKABLE void BtnRateApply_Click();

  // --- the order's key and the values as loaded ---------------------------
  QString RentKeyTag() const { return record.key; }
  void SetRentKeyTag(const QString& key) { record.key = key; }
  // The order being edited.
  EditedRecord record;
  QString OldRStatus() const { return mOldRStatus; }
  QString OldSDt() const { return mOldSDt; }
  QString OldSTime() const { return mOldSTime; }
  QString OldEDt() const { return mOldEDt; }
  QString OldETime() const { return mOldETime; }
  // The save was started from the payments panel.
  bool SavingForPayment = false;

  // --- title bar ----------------------------------------------------------
  QLabel* PLTitle1;   // "■ 예약 접수"
  QLabel* PLTitle;    // the window caption
  QLineEdit* lblOrderNo;  // contract number; "자동생성" until numbered
  ControlArray<QLabel> LblTitle;  // 0 hidden; 1, 6, 9, 18, 20-22, 24, 27, 29 captions
  ControlArray<QLabel> LblOrder;  // captions 2-12, 24-26, 45
  ControlArray<QLabel> LblRegDt;  // 0 registered, 1 changed or cancelled

  // --- text fields: 0, 2, 4-7, 9-26, 48, 49; the remarks, 50, are txtUpdate50
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtUpdate50;
  ControlArray<QFrame> PLtxtBack;  // the panel of each text field

  // --- 1. contract ----------------------------------------------------------
  QComboBox* CbType;    // 0 general, 1 monthly, 2 long-term, 3 coupon, 4 other
  QComboBox* CbStatus;  // item data = RStatus
  QPushButton* BtnHelp;
  QFrame* PicToolTip;
  QPushButton* BtnHelpClose;
  ControlArray<QLineEdit> txtSDt, txtEDt;  // 0 date, 1 hour, 2 minute
  ControlArray<QFrame> PlSDt, PlEDt;       // the panel of each period box
  ControlArray<QPushButton> BtnRentDt;     // 0 start, 1 end, 2 contract date, 3 send date
  QPushButton* BtnContinue;
  ControlArray<QComboBox> CbShip;   // 0 out, 1 back
  ControlArray<QCheckBox> Check1;   // 0 return delivery, 1 return branch, 2 dispatched, 3 returned
  ControlArray<QComboBox> CbAgent;  // 0 receiving, 1 returning branch
  ControlArray<QFrame> PLAgent;     // Tag: branch codes to select
  QFrame* PlCorlin;                 // approval panel of the client variant
  QComboBox* CbApproveCd;
  QFrame* PlApproveCd;              // Tag: the approver to select
  QLabel* PlApproveDt;

  // --- 2. customer ----------------------------------------------------------
  QPushButton* BtnSerchCustom;
  QPushButton* BtnBlacklist;
  QComboBox* CbCustType;  // 0 person, 1 business
  QComboBox* BCustNm;     // editable: the guarantor
  ControlArray<QPushButton> BtnSelect;  // 0 dispatch, 1 return, 2 level, 3 courier, 4 approval
  ControlArray<QPushButton> BtnCancel;  // 2 level, 3 courier
  ControlArray<QPushButton> BtnSMS;     // 0 SMS, 1 e-mail, 2 waybill (Tag: tracking address)
  QPushButton* BtnSerchJuSo;
  QLabel* lblAddrType;  // Tag for the address search

  // --- 3. goods lines -------------------------------------------------------
  QLabel* lblCnt;
  QCheckBox* ChkSelfAmt;  // line amounts typed by hand
  QComboBox* CbTax;       // 0 "없음", 1 "별도", 2 "포함"
  ControlArray<QPushButton> BtnRentFunc;  // 0 add, 1 remove all
  Spread* fpSpreadRent;

  // --- care-equipment claim ("청구정보"), beside the goods lines -------------
  // 0 ordering party, 1 care recipient, 2 long-term-care number, 3 order
  // number (the order's); 4 vendor, 5 vendor's business number, 6 product
  // code, 7 fee %, 8 days of use (the goods line shown in LblClaimLine).
  ControlArray<QLineEdit> txtClaim;
  QLabel* LblClaimLine;
  // Shows the claim of the goods line in `row` (0 or out of range: none).
  void ShowClaimLine(int row);
  // The row whose claim the line boxes show; 0 for none.
  int ClaimLineRow() const;
  // False, with the message shown and the focus in the box, when a line's
  // fee or days of use cannot be saved.
  bool CheckClaimFields();
  // A fee as typed ("15", "15%", "12.5 %") as a number; false when it is none
  // or outside 0 to 100 or has more than two decimals.
  static bool ClaimFee(const QString& text, double& fee);
  // Days of use as typed: a whole number, 0 or more.
  static bool ClaimDays(const QString& text, qint64& days);

  // --- 4. rents ---------------------------------------------------------------
  QLabel* PlOrderDate;
  QFrame* PCoupon;
  ControlArray<QLabel> PLCoupon;  // 0 used, 1 total coupon uses
  QPushButton* BtnRateApply;
  QComboBox* CbRateApply;
  QPushButton* BtnAmtRate;
  QLabel* PlRate;
  ControlArray<QComboBox> CbAddAmt;          // 0-5
  ControlArray<QLabel> LblRentAmt;           // 0-5 charge names, 7 total caption
  ControlArray<QLineEdit> txtUpdateRentAmt;  // 0-5
  ControlArray<QFrame> PLtxtBackRentAmt;     // 0-5
  QLabel* PlDelayAmt;                        // Tag: the unpaid amount

  // --- 5. dispatch and return -----------------------------------------------
  QLabel* P_lINDt;
  QLabel* Pl_OUTDt;
  ControlArray<QComboBox> CbAdmin;  // 0 dispatched by, 1 taken back by
  ControlArray<QFrame> PLAdmin;     // Tag: staff codes to select
  QLabel* PlOrderOver;
  QComboBox* CbSendType;
  ControlArray<QPushButton> BtnDtCancel;  // 3 send date
  QLabel* LblTaxNo;

  // --- 6. payments ------------------------------------------------------------
  ControlArray<QLabel> PlPayAmt;  // 0 paid, 1 unpaid (Tag: plain amounts)
  ControlArray<QPushButton> BtnPayFunc;  // 0 add, 1 delete, 2 change
  Spread* fpSpread;

  // --- toolbar and pop-up panels ---------------------------------------------
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, 2 invoice, 3 contract, 4 partial return, 5, 6, 7 lists
  QFrame* PlInOutDt;
  ControlArray<QLineEdit> DTPInoutDt;  // 0 date "YYYY-MM-DD", 1 time "HH:MM"
  ControlArray<QPushButton> BtnUpdateFunc;
  QFrame* PlMonthView;
  MonthView* MonthView1;
  ControlArray<QPushButton> btnMonthView;  // 0 today, 1 cancel

  // --- handlers, as the controls run them ------------------------------------
  void BtnFunc_Click(int index);
  void BtnHelp_Click();
  void BtnCancel_Click(int index);
  void BtnAmtRate_Click();
  void CbRateApply_Click();
  void CbAddAmt_Click(int index);
  void CbTax_Click();
  void CbType_Click();
  void SetRentGridLayout();
  // Grand total and unpaid amounts from the fields.
  void CalcOrderTotals();

  // --- the write ----------------------------------------------------------------
  // The whole save sequence (checks, customer, order, refresh of the opener).
  void SaveOrder();
  // The order row, its customer and its lines in one transaction; false
  // after a reported failure. The new key lands in RentKeyTag().
  bool SaveOrderHeader();
  // The order as the write takes it: customer, header and every grid row.
  orders::OrderWrite OrderValues() const;

  // Text of txtUpdate(i) (50: the remarks), trimmed.
  QString FieldText(int index) const;

  // OrderGoodsHost: what the goods selection reads and writes.
  Form* HostForm() override { return this; }
  QLineEdit* HostSDt(int index) override { return txtSDt(index); }
  QLineEdit* HostEDt(int index) override { return txtEDt(index); }
  void SetOrderDateCaption(const QString& caption) override;
  Spread* HostRentGrid() override { return fpSpreadRent; }
  bool IsClientVariant() const override { return false; }
  int RentalTypeRow() const override;

  // === the save's checks and the payments (dlgUpdateOrderStep2_save.cpp, _pay.cpp) ===
  // Reloads the payments grid and the paid and unpaid amounts.
  Q_INVOKABLE void Sp_GetOrderPayment(int nRentKey);
  // 0 new payment, 1 delete, 2 change.
  void BtnPayFunc_Click(int index);
  // Toolbar commands 2 to 7, after the entry checks (_commands.cpp).
  void OtherCommand(int index);
  // 2: the delivery company's tracking page.
  void BtnSMS_Click(int index);

 private:
  bool EntryChecks();
  bool RunSave();
  bool SettleStatus();
  bool CheckSaveRight();
  // The form of the resident or business number typed: false with the
  // question and title the save asks with when its check digit is wrong.
  bool NumberFormValid(QString* question, QString* title) const;
  bool CheckAvailability();
  // After a save: the opener is told, and the form keeps it no more.
  void RefreshOpener();
  // The opener connected hears of the order's save (its rows and header
  // sums change), the form keeping it.
  void TellOpener();
  void SendNotices(bool approvedBefore);
  OpenerLink link_;

  // === end of the save's block ===

 public:
  // === period, goods lines, availability, customer, dispatch and return and
  // the field rules (dlgUpdateOrderStep2_entry.cpp) ===
  // Checks the six period boxes; false after its message, with the focus set.
  bool CheckPeriodFields();
  // The clash list of the goods lines for the period (empty: all free, and
  // the lines are priced for it); nothing is checked without lines or period.
  QString CheckGoodsAvailability();
  void BtnContinue_Click();
  void BtnRentDt_Click(int index);
  void MonthView_DateClick();
  // Enter on the calendar: the day the user moved to, or closed without a change.
  void MonthView_Enter();
  void btnMonthView_Click(int index);
  void BtnDtCancel_Click(int index);
  void BtnRentFunc_Click(int index);
  void fpSpreadRent_ButtonClicked(int col, int row);
  void lblCnt_Click();
  Q_INVOKABLE void BtnSerchCustom_Click();
  void BtnSerchJuSo_Click();
  void BtnBlacklist_Click();
  void BCustNm_Click();
  void CbCustType_Click();
  void BtnSelect_Click(int index);
  void BtnUpdateFunc_Click(int index);
  void Check1_Click(int index);
  void CbStatus_Click();
  // The charge of a late return: the discounted rent of the actual period,
  // rounded up to 100 won, less the planned rent; never below 0. OverRate
  // (empty: none) lowers it by that percentage.
  static qint64 OvertimeCharge(qint64 actual, qint64 planned, double rate, const QString& overRate);
  // The refund of an early return (a positive amount, shown negative).
  static qint64 RefundCharge(qint64 rent, qint64 used, double rate);
  // The customer key and the name it came with: a name typed over it is
  // another customer, so the key goes (and comes back with the name).
  void RememberCustomerKey();
  // The user chose a level in the form (the picker or the clear button):
  // only then does the save change the customer's stored level.
  void SetLevelChosen() { levelChosen_ = true; }

 private:
  void WireEntry();
  bool EntryFilter(QObject* watched, QEvent* e);
  void PeriodBox_Change(bool start, int index);
  bool PeriodBox_KeyPress(bool start, int index, int key, const QString& text);
  // The six period boxes, for the period piece the forms share.
  orders::PeriodBoxes PeriodBoxesOf() const;
  void PeriodBox_LostFocus(bool start, int index);
  void txtUpdate_Change(int index);
  bool txtUpdate_KeyPress(int index, int key, const QString& text, Qt::KeyboardModifiers modifiers);
  void InOutBox_Change(int index);
  void ReturnCharge();
  void DispatchAtPlannedStart();
  // Lines and totals for the period (without the discount lookup).
  void PriceLines();
  // The period's caption, the lines priced for it, the discount and totals.
  void RepriceForPeriod();
  // The six period boxes as one text, to tell whether the period moved.
  QString PeriodText() const;
  // The period the lines were last priced for (or loaded with), and whether
  // the user changed a period box since.
  QString pricedPeriod_;
  bool periodEdited_ = false;
  int monthTarget_ = -1;
  bool inFieldChange_ = false;
  QString custKey_, custKeyName_;
  bool levelChosen_ = false;
  // The calendar was opened on no date or the user has not moved it yet.
  bool monthUnmoved_ = false;

 signals:
  // A save of the order `key` is done, or a payment of it written or deleted.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The screen, one builder per panel of the form.
  void BuildTextFields();
  void BuildTitleBar(QVBoxLayout* root);
  void BuildContractPanel(QVBoxLayout* column);
  void BuildCustomerPanel(QVBoxLayout* column);
  void BuildGoodsPanel(QVBoxLayout* column);
  void BuildRentPanel(QVBoxLayout* column);
  void BuildDispatchPanel(QVBoxLayout* column);
  void BuildPaymentPanel(QVBoxLayout* column);
  void BuildToolbar(QVBoxLayout* root);
  void BuildPopups();
  void WireScreen();
  void FillStatusList(bool completed);
  void SetRentCaptions(int rentalType);
  void SetPaymentGridLayout();
  void ResetConditionalState();
  enum class HeaderLoad { Loaded, Missing, Failed };
  HeaderLoad LoadHeader(int nRentKey);
  // The payments grid and the paid and unpaid amounts, whatever the busy flag.
  void LoadPayments(int nRentKey);
  void FillListsFromTags();
  void SetLineVat(int row, qint64 amount);
  qint64 ExtraCharges() const;
  void WriteTotals(qint64 total, bool clearUnpaidOnZero);
  bool CheckRate();
  void ExtraChargeEnabled(int index, bool enabled);
  void txtUpdateRentAmt_Change(int index);
  void txtUpdateRentAmt_LostFocus(int index);
  // One row of the goods grid as a line of the write (row from 1).
  orders::OrderLine SaveOrderLines(int row) const;

  QString mOldRStatus, mOldSDt, mOldSTime, mOldEDt, mOldETime;

  // The claim section (dlgUpdateOrderStep2_claims.cpp).
  void BuildClaimSection(QVBoxLayout* column);
  void ClearClaims();
  void ReadClaimHeader(const adodb::Recordset& rs);
  void ReadClaimLine(int row, const adodb::Recordset& rs);
  void RefreshClaimLine();
  void FillClaimLine(orders::OrderLine& line, const QString& goodCd) const;
  // The claim of each goods line, by goods key: a line keeps it when the
  // goods selection writes the grid anew or another line is deleted.
  QHash<QString, QStringList> claimLines_;
  // The client firm's approval of each line as stored, by goods key: the
  // approving branch and its date. A save writes them back unchanged.
  QHash<QString, QPair<QVariant, QVariant>> lineApprovals_;
  QString claimGood_;
  bool fillingClaim_ = false;
};
