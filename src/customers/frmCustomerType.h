// The customers of one level: nType 0 the monthly flat-rate customers
// (level 53), nType 1 the coupon customers (level 54), with their tabs by
// pay day or coupon, two counters and the commands of the customer list.
#pragma once
#include "customers/frmCustomer.h"

#include <QPixmap>
#include <optional>

class QCheckBox;

class frmCustomerType : public CustomerListFrame {
  Q_OBJECT
  Q_PROPERTY(int nType MEMBER nType)
 public:
  frmCustomerType();

  QString RightModule() const override { return sModuleCd; }
  void Grid_Click();

  int nType = 0;
  QString sModuleCd;  // the rights of the level shown

  // CbSerch: the eleven search fields; tab 0 every customer, then one per
  // pay day (nType 0) or coupon (nType 1); PlMain: 0 count, 1 amount or coupons.
  Spread* PLViewMac;
  QCheckBox* ChkView;
  QCheckBox* CheckBox1;
  QComboBox* CbStatus;
  QComboBox* CbCorpType;
  QComboBox* CbTaxType;  // the branch
  QList<QPixmap> ImgStatus;

  // The list's choices as plain values: the kind of list (nType), the
  // search bar, the status and the pay way (their box entries, 0 none), the
  // branch and the tab's pay day or coupon.
  struct Filter {
    int nType = 0;
    listquery::Search search;
    int status = 0;
    int payType = 0;
    std::optional<qint64> branch, tabKey;
  };
  static listquery::Query Query(const Filter& f);
  // The columns of the list of kind `nType`, bound to the query's fields by name.
  static listcolumns::Columns Table(int nType);

 protected:
  void Form_Load() override;
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  // The counters under their own right, then the rows under the read right.
  void SearchList() override;
  bool MayList() const override { return true; }

 private:
  Filter Choices() const;
  void AddCustomer();
  void FromMode();
};
