// What the two replacement lists (the due list and the history) share on the
// list frame: the category, consumable and branch filters after the period,
// the item's columns of a replacement, the filters they set, the goods
// editor opened on a row's item, and the row found again by its RpID after
// every refresh.
#pragma once
#include "core/ListFrame.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

class ReplacementList : public ListFrame {
  Q_OBJECT
 public:
  void CbType_Click(int index);
  // The period of the chosen tab, then the refresh.
  void TabControl_Click() override;

  // CbSerch: 0 "상품명칭", 1 "상품번호", 2 "시리얼넘버", 3 "바코드번호", 4 "비고사항".
  ControlArray<QComboBox> CbType;  // 0 category, 1 consumable of the category

  // The lists' choices as plain values: the search bar, the category,
  // consumable and branch chosen (0 none) and the user's own branch; the
  // due list adds its day and whether its overdue tab is chosen.
  struct Filter {
    listquery::Search search;
    qint64 category = 0;
    qint64 supply = 0;
    qint64 branch = 0;
    qint64 ownBranch = 0;
    QDate today = {};
    bool overdue = false;
  };
  // The entries both lists' tables share: the hidden RpID (the key) and
  // GoodCd; the item's columns of ItemColumnsSql, the category and the
  // consumable as wide as given; the search fields.
  static listcolumns::Columns KeyColumns();
  static listcolumns::Columns ItemColumns(double categoryWidth, double supplyWidth);
  static listcolumns::Columns SearchFields();

 protected:
  // `counters` empty counters; `days` the entries of CbDays, when the
  // table gives no date kinds.
  ReplacementList(const Description& d, int counters, const QStringList& days = {});
  // The search bar and the filter boxes as a Filter.
  Filter ChosenFilter() const;

  void LoadFilters() override;
  void FillCombos() override;
  // The counters, then the rows.
  void SearchList() override;
  void Form_Unload(bool& cancel) override;

  // The tabs, inserted at the first activation, and the one selected then.
  virtual QStringList TabCaptions() const = 0;
  virtual int FirstTab() const = 0;
  // What selecting a tab writes into the period (and the date kind).
  virtual void WritePeriodOfTab(int tab) = 0;
  // The counters and the rows, on the open connection, after the read right.
  virtual void LoadCounters() = 0;
  virtual void LoadRows() = 0;

  // "FROM Good_Service A" with the item (B, which must exist), the
  // consumable (C), the item's staff member (M), the category (K) and the
  // item's branch (G), each when there is one.
  static QString ReplacementSource();
  // GoodMNo, GoodNm, SerialNo, GoodAdminNm, CategoryNm and SpNm.
  static QString ItemColumnsSql();
  // The item's branch, "본사" for the head office.
  static QString AgentNmSql();
  // The text search and the period of the chosen date kind of `table`, the
  // category, consumable and branch chosen, and the branch scope of a
  // branch user.
  static void AddFilters(const listcolumns::Columns& table, const Filter& f, listquery::Query& q);
  // The branch scope alone, for the counters.
  static void AddBranchScope(QStringList& conds, QVariantList& args);
  static QString Where(const QStringList& conds);

  // The active row of a list with `rows` record rows (a totals row may
  // follow them): 0 when there is none.
  int ChosenRow(int rows) const;
  // The goods editor on the item of the active row, opened as the list's
  // "확인" command.
  void OpenGoodsEditor(int row);
  // Kept at each editor's opening and found again after each refresh.
  void RememberRow(int row);

 private:
  QStringList days_;
};
