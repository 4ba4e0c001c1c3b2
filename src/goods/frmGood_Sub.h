// The goods list: the rental items one page at a time, narrowed by a status
// tab, the category cascade, a text over one of eight fields, a date range and
// seven code filters, with the counters of the matching items and the
// commands on the list and on the chosen item.
#pragma once
#include "core/ListFrame.h"

#include <QPixmap>
#include <QVariantList>

class QCheckBox;
class QFrame;
class QProgressBar;

class frmGood_Sub : public ListFrame {
  Q_OBJECT
 public:
  frmGood_Sub();

  // The refresh: the page that cbPage shows, with the filters as they stand.
  // Editors call it after a save.
  void BtnSerch_Click() override;
  // The export of the list, called by MakeExcel when its user chose it.
  Q_INVOKABLE void SetMakeExcelFunc();
  // Applies the column flags of RurEzez.ini (VIEW, GOOD).
  Q_INVOKABLE void UseColView();

  void BtnSubFunc_Click(int index);
  void BtnSerchSub_Click();
  void BtnSerchSubClose_Click();
  void ChkView_Click();
  void CbStatus_Click();
  void CbGoods_Click(int index);
  void CbItemCd_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The list's conditions as plain values: the search bar, the status tab
  // (0 every item), the large, middle and small category codes, the six
  // code filters (set, kind, size, the first goods label, buyer, manager)
  // and the branch; a null value is no condition.
  struct Filter {
    listquery::Search search;
    int tab = 0;
    QVariant category[3];
    QVariant codes[6];
    QVariant branch;
  };
  Filter ListFilter() const;
  // The 27 filter arguments of the two list procedures.
  static QVariantList Arguments(const Filter& f);
  QVariantList FilterArguments() const;
  // The list's procedure with its filter arguments; a page of it takes the
  // first and the last row asked for after them.
  static listquery::Query Query(const Filter& f);
  // The grid's columns, the search fields and the date kinds.
  static listcolumns::Columns Columns();
  // The rows asked for by the last page load (first, last).
  qint64 AskedFirstRow() const { return askedFirst_; }
  qint64 AskedLastRow() const { return askedLast_; }
  bool SubSearchOpen() const { return subSearchOpen_; }

  int nCurRow = 0;

  // CbSerch: the eight search fields; tab 0 every item, then one per status;
  // PlMain: the twelve counters.
  ControlArray<QPushButton> BtnSubFunc;  // 0 sale, 1 repair, 2 instalment
  QCheckBox* ChkView;
  QComboBox* CbStatus;                   // large category
  ControlArray<QComboBox> CbGoods;       // 0 middle, 1 small category
  QPushButton* BtnSerchSub;
  QFrame* PlSubSerchBar;
  ControlArray<QComboBox> CbItemCd;
  QPushButton* BtnSerchSubClose;
  QProgressBar* PB;
  QList<QPixmap> ImgStatus;               // one per GoodStatus, 0 to 8

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  // The code filters only: the list waits for its first refresh.
  void Form_FirstActivate() override;
  // The page asked for (PageAsked).
  void SearchList() override;
  bool MayList() const override { return true; }
  // The status pictures, then the row the last edit opened.
  void AfterRefresh() override;
  void Form_Unload(bool& cancel) override;

 private:
  QList<int> NeverShown() const;
  void ShowStatusIcons();
  void ApplyRateView();
  void CloseSubSearch();
  void OpenItemEditor(const QString& name, int index);
  void AddGood();
  void EditChosen();
  void DeleteChosen();
  void ExportList();
  void DeleteFound();

  bool subSearchOpen_ = false;
  qint64 askedFirst_ = 0, askedLast_ = 0;
};
