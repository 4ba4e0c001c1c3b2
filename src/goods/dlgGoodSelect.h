// The goods picker: searches rental goods and hands the chosen row (or, for
// the goods sale, every ticked row) to the editor named by nFrm through the
// shared hand-back registry (kind handback::kGoods). Each opener registers,
// in its own file, what a picked row writes into its controls; the writers
// below are the ones the openers share.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

namespace goodspicker {

// The picked rows: the trimmed texts of grid columns 1 to 50 of each row.
struct PickedGoods {
  QList<QStringList> rows;
  QString Cell(int row, int col) const { return rows.value(row).value(col - 1); }
};

// The writers the openers share.
// Quotation: one line per picked row (number, key, goods number, name, size, first extra field).
void AppendQuotationLine(Spread* grid, const PickedGoods& picked);
// Goods sale: one line per picked row not yet on the sale (key in column 12),
// with quantity 1 and the amounts of the VAT mode (0 none, 1 included, 2 on
// top, by core's VAT pair); returns the lines added.
int AppendSaleLines(Spread* grid, const PickedGoods& picked, int taxMode);
// Repair case and instalment: the named fields of the editor.
void WriteRepairCase(Form* editor, const PickedGoods& picked);
void WriteInstalment(Form* editor, const PickedGoods& picked);

}  // namespace goodspicker

class dlgGoodSelect : public Form {
  Q_OBJECT
  Q_PROPERTY(QString nFrm MEMBER nFrm)
  Q_PROPERTY(qint16 nType MEMBER nType)
 public:
  dlgGoodSelect();

  QString nFrm;
  qint16 nType = 0;

  Q_INVOKABLE void BtnSerch_Click();
  void BtnFunc_Click(int index);
  void BtnClear_Click();
  void CbGoods_Click(int index);
  void Check1_Click();
  void fpSpread_Click(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The 13 arguments of sR_Serch_Good as the filters stand.
  QVariantList SearchArguments() const;
  bool SaleMode() const { return nFrm == QLatin1String("dlgUpdateGoodSale"); }

  QComboBox* CbStatus;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  ControlArray<QComboBox> CbGoods;
  QPushButton* BtnSerch;
  QPushButton* BtnClear;
  Spread* fpSpread;
  QCheckBox* Check1;
  ControlArray<QPushButton> BtnFunc;  // 0 choose, 1 close, 2 unused
  QList<QPixmap> ImgSelect;           // 0 unticked, 1 ticked

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void InitGoodsGrid();
  void SetTick(int row, bool ticked);
  void MarkGoodsOnOrders();
  void HandOver();
};
