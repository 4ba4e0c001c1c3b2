// The care-equipment claim list: one row per claim line, with the monthly,
// daily and claimed amounts worked out in the grid and two counters; the
// month's claims posted once as paid payments, the order of a row opened, and
// the customer and commission claim forms filled from their templates.
#pragma once
#include "rental_lists/RentalListFrame.h"

class frmRenterSusu : public RentalListFrame {
  Q_OBJECT
 public:
  frmRenterSusu();

  void SetSpreadLayout();
  void LoadClaimList();
  // Posts the claim of one grid row as a paid payment of its order.
  bool PostClaimPayment(qint32 row);
  // Fills the customer form (kind "1") or the commission form (kind "2").
  void MakeClaimForm(const QString& kind);
  // The 28 arguments of the list procedure from the window's filters.
  QVariantList ClaimArguments() const;
  // The list's columns, search fields and date kinds (made at the load, as
  // the setup names some), and its query for the filters `f`.
  static listcolumns::Columns Columns();
  static listquery::Query ListQuery(const rentallists::Filter& f);

  // Every row of the grid has its amounts worked out; a grid whose
  // computation stopped at a row cannot be posted.
  bool Computed() const { return computed_; }
  // The filled copy of the last claim form.
  QString LastFormPath() const { return lastForm_; }

  QWidget* Panel3;
  QDateEdit* DTPicker1;
  QLabel* lblMakeStatus;

 protected:
  void LoadFilters() override;
  void Form_FirstActivate() override;
  void Form_Unload(bool& cancel) override;
  void LayoutGrid() override { SetSpreadLayout(); }
  void SearchList() override { LoadClaimList(); }
  QList<QPair<QString, int>> DateKinds(int tab, int* selected) const override;

 private:
  void EditClaimOrder();
  void PostMonth();
  void ShowStatus(const QString& text, qint32 row, qint32 rows);

  bool computed_ = true;
  bool posting_ = false;
  QString lastForm_;
};
