// The history picker "대상 검색": the rentals, goods sales or repair cases of
// a period, searched by one field, for the editor that opened it. The chosen
// row goes to the editor that pFrmNm names through the pickers' hand-back
// registry (kind handback::kRentalHistory); each editor registers, in its own
// file, what a picked record writes there. The goods sale takes rentals only.
//
// Openers set pFrmNm to their own name and TxtSerch to their customer's name,
// call BtnSerch_Click when that name is not blank, then ShowModal().
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QVariantList>

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

namespace rentalhistory {

// One goods line of a rental, as a goods sale takes it over.
struct GoodsLine {
  QString goodCd, goodMNo, goodNm, unitNm;
  qint64 saleAmt = 0;  // the item's sale price; 0 when it has none
};

// The record handed back.
struct PickedRecord {
  int kind = 0;            // 0 rental, 1 goods sale, 2 repair case
  qint64 key = 0;          // RentKey, SaleID or ASKey
  QString dateText;        // a rental's contract period, a sale's date, a case's processing date
  QList<GoodsLine> goods;  // a rental's lines, in their order
};

// The goods sale's writer: one row per goods line after the grid's rows,
// quantity 1, unit price and the amounts of the VAT mode (0 none, 1 included,
// 2 added; any other leaves the amounts empty), the item's key in column 12.
// The editor runs its CallCalu after it.
void AppendSaleLines(Spread* grid, const PickedRecord& picked, int taxMode);

}  // namespace rentalhistory

class dlgSerchRentList : public Form {
  Q_OBJECT
  Q_PROPERTY(QString pFrmNm MEMBER pFrmNm)
 public:
  dlgSerchRentList();

  QString pFrmNm;  // the receiving editor

  Q_INVOKABLE void BtnSerch_Click();
  void BtnDtFunc_Click(int index);  // 0 previous month, 1 this month, 2 this year, 3 last year
  void BtnClear_Click();
  void CbOrderType_Click();
  void CbSerch_Click();
  void BtnFunc_Click(int index);  // 0 select, 1 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;  // F2 select, Esc close

  // The eight arguments of the kind's search as the search bar stands.
  QVariantList SearchArguments() const;

  QComboBox* CbOrderType;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  ControlArray<DTPicker> DtpDt;
  ControlArray<QPushButton> BtnDtFunc;
  QPushButton* BtnSerch;
  QPushButton* BtnClear;
  Spread* fpSpread;
  QLabel* lblCnt;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitResultGrid();
  void SearchKind(const QString& procedure);
  void FillRentals();
  void SetDefaultPeriod();
  void SetPeriod(const QDate& from, const QDate& to);
  void PickRecord();
};
