// The dispatch and return boards: today's planned, done and late hand-overs
// of rental orders, with four counters. Several boards are open at once, one
// per menu tag, each with its own G_Type and Tab_Type.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRenterTypeSub : public RentalListFrame {
  Q_OBJECT
  Q_PROPERTY(qint16 G_Type MEMBER G_Type)
  Q_PROPERTY(qint16 Tab_Type MEMBER Tab_Type)
 public:
  frmRenterTypeSub();

  // 0 the dispatch board, 1 the return board; set before the board loads.
  qint16 G_Type = 0;
  // The status tab selected at load: 0 all, 1 planned, 2 done, 3 late.
  qint16 Tab_Type = 1;

  QComboBox* CbOrderType;

  void TabControl_Click() override;
  void SetSpreadLayout();
  void LoadBoardData();
  // The arguments of the list procedure from the board's filters.
  QVariantList BoardArguments() const;
  // The board's columns, search fields and date kinds (the return board's
  // when `returns`; made at the load, as the setup names some); the search
  // bar and the filters as plain values (the date kind by its place in the
  // box), the procedure's arguments and the board's query for them.
  static listcolumns::Columns Columns(bool returns);
  rentallists::Filter BoardFilter() const;
  static QVariantList BoardArguments(int board, const rentallists::Filter& f);
  static listquery::Query ListQuery(int board, const rentallists::Filter& f);

 protected:
  void LoadFilters() override;
  void Form_Unload(bool& cancel) override;
  void FillCombos() override;
  bool RefreshAllowed() override;
  void LayoutGrid() override { SetSpreadLayout(); }
  void SearchList() override { LoadBoardData(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;

 private:
  bool Return() const { return G_Type == 1; }
  // The selected tab's caption without its blanks ("출고예정").
  QString TabWord() const;
  void EditOrder();
};
