// The tax invoice list: the purchase or sales invoices of a period, narrowed
// by a search text and the three codes, with four totals, and the commands
// that make, edit, delete, export, print and text them.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmTaxReport : public Form {
  Q_OBJECT
 public:
  frmTaxReport();

  // The refresh; the editor calls it after a save opened from here.
  Q_INVOKABLE void BtnSerch_Click();
  // 0 purchase, 6 sale, 1 edit, 2 delete, 3 Excel, 4 e-tax site, 5 close,
  // 7 SMS, 8 print, 9 e-tax results.
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;  // 0 count, 1 supply, 2 VAT, 3 total
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  ControlArray<QComboBox> CbType;  // 0 taxed, 1 VAT, 2 claim or receipt
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;
  QLabel* LblETaxStatus;  // the status sync's progress
  QPixmap ImgStatus[2];  // 0 purchase, 1 sale

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void InitTaxListGrid();
  void LoadTaxList();
  void EditTax();
  void DeleteTax();
  void NewTax(const QString& kind);

  // The grid column of the electronic document number.
  static constexpr int kETaxNoCol = 14;
  int activations_ = 0;  // activations that loaded the list
  // The e-tax service: the cancel of the current row's document before its
  // delete, the service's site, and the statuses of the listed documents.
  bool CancelETaxDocument(qint64 key, const QString& documentNo);
  void OpenETaxSite();
  void SyncETaxStatus();
};
