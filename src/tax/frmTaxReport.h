// The tax invoice list: the purchase or sales invoices of a period, narrowed
// by a search text and the three codes, with four totals, and the commands
// that make, edit, delete, export, print and text them.
#pragma once
#include "core/ListFrame.h"

#include <QPixmap>


class frmTaxReport : public ListFrame {
  Q_OBJECT
 public:
  frmTaxReport();

  // What the list is narrowed by, as plain values: the search bar, the chosen
  // entry of each CbType box (0 any, then the codes "0" and "1") and the tab
  // (0 purchase, 1 sale).
  struct Filter {
    listquery::Search search;
    int codes[3] = {};
    int kind = 1;
  };
  static listquery::Query Query(const Filter& f);
  // The list's columns, its search fields and date kinds.
  static const listcolumns::Columns& Columns();

  // PlMain: 0 count, 1 supply, 2 VAT, 3 total.
  ControlArray<QComboBox> CbType;  // 0 taxed, 1 VAT, 2 claim or receipt
  QLabel* LblETaxStatus;  // the status sync's progress
  QPixmap ImgStatus[2];  // 0 purchase, 1 sale

 protected:
  void Form_Activate() override;
  // The first activation that the read right grants loads the list.
  void Form_FirstActivate() override {}
  void LayoutGrid() override;
  void LoadFilters() override;
  void SearchList() override;

 private:
  // The commands: BtnFunc 0 purchase, 6 sale, 1 edit, 2 delete, 3 Excel,
  // 4 e-tax site, 5 close, 7 SMS, 8 print, 9 e-tax results.
  void EditTax();
  void DeleteTax();
  void NewTax(const QString& kind);
  void ExportList();
  void ShowETaxSite();
  void ApplyETaxResults();
  void SendSms();
  void PrintPaper();

  int activations_ = 0;  // activations that loaded the list
  // The e-tax service: the cancel of the current row's document before its
  // delete, the service's site, and the statuses of the listed documents.
  bool CancelETaxDocument(qint64 key, const QString& documentNo);
  void OpenETaxSite();
  void SyncETaxStatus();
};
