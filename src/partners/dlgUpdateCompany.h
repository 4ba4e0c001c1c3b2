// The editor of one trade partner: its particulars in five sections, and in
// the lower right the partner's trades with their totals and commands.
#pragma once
#include "core/EditorForm.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Spread;

class dlgUpdateCompany : public EditorForm {
  Q_OBJECT

 public:
  dlgUpdateCompany();

  // Who opened the editor: "" the partner list, "Serch" the customer and
  // partner search; the one refreshed after a save.

  // Loads the partner into the fields, then lists its trades.
  Q_INVOKABLE void Sp_GetCompany(qint32 nCorpCd);
  // Lists the trades of the partner in txtUpdate(0) with the four totals.
  Q_INVOKABLE void Sp_ShowTradeData();

  void BtnSelect_Click(int index);        // code pickers of the fields 2, 21, 22, 26
  void BtnCancel_Click(int index);
  void BtnSerchJuSo_Click();
  void BtnItemSelect_Click(int index);    // calendar of the fields 17, 18
  void BtnItemCancel_Click(int index);
  void MonthView_DateClick();
  void btnMonthView_Click(int index) override;     // 0 today, 1 cancel
  void BtnSubFunc_Click(int index);       // the trade list: 0 new ... 3 Excel

  // The partner fields 0-7, 9-18 and 20-29; the memo is txtUpdate19.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtUpdate19;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  QLabel* Label6;
  QComboBox* CbStatus;
  QComboBox* CbAgent;
  QComboBox* CbPayDt;
  QComboBox* CbTaxType;
  ControlArray<QComboBox> CbMstCd;
  ControlArray<QLabel> LblRegDt;
  ControlArray<QPushButton> BtnSelect;
  ControlArray<QPushButton> BtnCancel;
  QPushButton* BtnSerchJuSo;
  ControlArray<QPushButton> BtnItemSelect;
  ControlArray<QPushButton> BtnItemCancel;
  ::MonthView* MonthView;

  // The trade list.
  Spread* fpSpread;
  ControlArray<QLabel> PlPayAmt;  // 1 open purchases, 2 purchases, 3 sales, 4 open sales
  ControlArray<QPushButton> BtnSubFunc;

 protected:
  void Form_Load() override;

 private:
  void BuildTradeBox(QWidget* parent, QBoxLayout* into);
  void InitPartnerTradeGrid();
  void ShowTradeTotals();
  void DeleteTrade();
  void OpenTradeEditor(bool add, qint64 key);
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SayNotWritten() override;
  void SaySaved() override;
  // One round of the checks against the other partners and the write;
  // `nameAccepted` once the user said Yes to a duplicate name.
  enum class SaveStep { Saved, Failed, AskName, NumberHeld };
  SaveStep CheckAndWrite(bool nameAccepted);
  bool SaveCompany();
  SaveStep step_ = SaveStep::Failed;  // how the last write ended
  bool nameAccepted_ = false;
  void OnEnter(int index);
  void FieldTyped(int index);
  void FillCombos(const QString& agentCd, const QString& good1, const QString& good2, bool allCategories,
                  const QString& agentTitle);
};
