// The point history: every point entry with its customer, newest first,
// narrowed by name, phone or remark, kind and a date range, with the sums of
// earned and used points.
#pragma once
#include "core/ListFrame.h"

class frmRenterPoint : public ListFrame {
  Q_OBJECT
 public:
  frmRenterPoint();

  // The list's choices as plain values: the search bar and the kind (0
  // both, 1 earned, 2 used).
  struct Filter {
    listquery::Search search;
    int kind = 0;
  };
  static listquery::Query Query(const Filter& f);
  // Its columns, bound to the query's fields by name.
  static const listcolumns::Columns& Table();

  // Tab 0 every day, 1 today, 2 yesterday, 3 this month: the period, then the refresh.
  void TabControl_Click() override;

  // CbSerch: 0 "고객성명", 1 "전화번호", 2 "포인트내용"; PlMain: 0 earned, 1 used.
  ControlArray<QComboBox> CbPayType;  // 0 the kind: earned or used

 protected:
  void LoadFilters() override;
  void SearchList() override;

 private:
  void SetMonth();
  void OpenCustomer();
  void SendSms();
};
