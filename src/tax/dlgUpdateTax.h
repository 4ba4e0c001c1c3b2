// The tax invoice editor: the paper form of a purchase or sales invoice with
// both parties, the book and serial number, up to four lines, the totals in
// the form's digit cells, and its save.
//
// Openers (the invoice list, the order form) set pboolAdd, then either
// SetShowTaxType("IN"/"OUT") and show it, or Sp_GetTax(key), which shows it.
// The order form and the pickers write into the fields by control name; the
// order form hears of the invoice's number through ConnectOrder.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "core/TaxInvoiceLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateTax : public Form, public TaxInvoiceLink {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)

 public:
  dlgUpdateTax();

  // True for a new invoice; set by every opener.
  bool pboolAdd = true;
  // The RentKey of the order the invoice is made for; empty from the list.
  QString pFrm;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
  // The order form: the invoice's number (InvoiceNumber) after each save.
  void ConnectOrder(QObject* order, const QString& rentKey,
                    std::function<void(const QString& number)> onNumbered) override;

  // The invoice loaded for an edit, or the one the save wrote; no key for
  // a new one.
  EditedRecord record;

  // Loads the stored invoice and shows the editor; returns when it closed.
  Q_INVOKABLE void Sp_GetTax(qint64 key);
  // Prepares a new invoice: "IN" a purchase, anything else a sale.
  Q_INVOKABLE void SetShowTaxType(const QString& kind);
  // Recomputes the supply and VAT of every line whose amounts are not given,
  // then the totals.
  Q_INVOKABLE void SetTaxCalcu();
  // The one way an opener or a picker fills line 1 to 4: the day it holds
  // (shown by its last five characters), item, quantity and unit price. With
  // `given` the supply and VAT are the source's (a trade, a payment, an
  // order) and SetTaxCalcu keeps them; otherwise they are computed from
  // quantity and price. A quantity or price typed later makes them computed.
  Q_INVOKABLE void SetLine(int line, const QString& day, const QString& item, const QString& quantity,
                           const QString& unitPrice, bool given, qint64 supply, qint64 vat);
  bool LineGiven(int line) const { return line >= 1 && line <= 4 && lineGiven_[line - 1]; }

  void BtnTax_Click();
  void BtnETax_Click();
  void BtnFuncPrint_Click();
  void BtnFonts_Click();
  void BtnCancel_Click();
  void BtnItemSelect_Click(int index);
  void BtnSelectCancel_Click(int index);

  // The loaded editor whose line a picker's Tag ("TAX" and 1 to 4) names,
  // with that line in `line`; nullptr for any other Tag or no open editor.
  static dlgUpdateTax* LineTarget(const QString& tag, int& line);
  // Line 1 to 4 emptied, text and held values, for a picker to fill.
  void ClearLine(int line);
  // The rental payment that line 1 to 4 bills (0 none). The save marks it
  // invoiced in its own transaction and refuses one that another invoice took.
  void SetLinePayment(int line, qint64 orderPayId);
  qint64 LinePayment(int line) const { return line >= 1 && line <= 4 ? linePayments_[line - 1] : 0; }
  // The partner trade that line 1 to 4 bills (0 none), marked as the payments are.
  void SetLineTrade(int line, qint64 tradeCd);

  QString TaxKind() const { return taxKind_; }

  // The form.
  QFrame* ImgTax;
  QFrame* PlTaxLine;
  QFrame* PLTitle;
  QLabel* lblCustCorp;
  QLabel* LblKey;
  QLabel* LblFormTitle;
  QLineEdit* TxtETaxNo;
  ControlArray<QLineEdit> TxtTaxIndex;   // 0 volume, 1 number, 2-7 serial
  ControlArray<QLineEdit> LblInputTax;   // supplier block 0-5
  ControlArray<QLineEdit> LblOutPutTax;  // buyer block 0-5
  QLineEdit* LblStaff;
  QLineEdit* LblEmail;
  QLineEdit* LblTelNo;
  DTPicker* DTPMakeDt;
  ControlArray<QLabel> LblTaxAmt;     // 0 blank count, 1-11 supply digits
  ControlArray<QLabel> LblTaxVatAmt;  // 1-10 VAT digits
  QLabel* LblTaxTotalAmt;
  ControlArray<QLineEdit> TxtTax;   // 0 remark, 1 cash, 2 cheque, 3 bill, 4 on credit
  ControlArray<QLineEdit> TxtTax1;  // line i: 7i date, item, unit, quantity, price, supply, VAT
  ControlArray<QRadioButton> Option1;     // 과세, 면세
  ControlArray<QRadioButton> Option2;     // VAT included, VAT on top
  ControlArray<QRadioButton> OptTaxType;  // 청구, 영수
  ControlArray<QPushButton> BtnItemSelect;    // 0 supplier, 1 buyer, 2-5 line sources
  ControlArray<QPushButton> BtnSelectCancel;  // 2-5 empty a line
  QPushButton* BtnTax;
  QPushButton* BtnETax;
  QPushButton* BtnFuncPrint;
  QPushButton* BtnFonts;
  QPushButton* BtnCancel;
  QLabel* DataLoading;

 signals:
  // A save of the invoice `key` is done.
  void saved(const QString& key);

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  QFrame* BuildPaperForm();
  void ConnectFields();
  void ShowKind(const QString& kind, const QString& caption);
  void SetTaxTotal();
  bool ComputedAmounts(int line, qint64& supply, qint64& vat) const;
  void FillDigits(qint64 supply, qint64 vat);
  void PartyTyped(ControlArray<QLineEdit>& block, int index);
  void LineTyped(int j);
  void LineEnter(int j);
  void MonthDayTyped(QLineEdit* box);
  QLineEdit* OtherBlock(int index) const;
  QLineEdit* OwnBlock(int index) const;
  int OtherButton() const;
  QString InvoiceNumber() const;
  QString IssueDate() const;
  bool LoadLines(qint64 key);

  // The save: checks, then one transaction.
  enum class TaxSaveStep { Saved, Failed, Duplicate };
  bool SaveInvoice();
  bool CheckBeforeSave();
  bool CheckLineRange();
  bool NumbersTaken(bool& taken);
  static void RefuseTakenNumbers();
  TaxSaveStep WriteInvoice(qint64& key);
  qint64 SaveTaxMst();
  bool SaveTaxSub(qint64 key, int sortIndex, const QString& date, const QString& item, const QString& stand,
                  const QString& unit, qint64 count, qint64 unitPrice, qint64 supply, qint64 vat);

  // The electronic issue: the checks of the save before anything is sent.
  bool CheckBeforeIssue();
  static bool RefuseIssued(const QString& number);
  QString SendETaxInvoice();

  QString taxKind_ = QStringLiteral("OUT");
  bool saving_ = false;
  qint64 linePayments_[4] = {};
  qint64 lineTrades_[4] = {};
  bool lineGiven_[4] = {};
  OpenerLink link_;
};
