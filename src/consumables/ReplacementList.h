// What the two replacement lists (the due list and the history) share on the
// list frame: the category, consumable and branch filters after the period,
// the item's columns of a replacement, the filters they set, the goods
// editor opened on a row's item, and the row found again by its RpID after
// every refresh.
#pragma once
#include "core/ListFrame.h"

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

 protected:
  // `counters` empty counters; `days` the entries of CbDays.
  ReplacementList(const Description& d, int counters, const QStringList& days);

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
  // The text search, the period on the column of the chosen date kind, the
  // category, consumable and branch of the search bar, and the branch scope
  // of a branch user.
  void AddFilters(QStringList& conds, QVariantList& args, const QList<const char*>& dayColumns = {}) const;
  // The branch scope alone, for the counters.
  static void AddBranchScope(QStringList& conds, QVariantList& args);
  static QString Where(const QStringList& conds);

  // The active row of a list with `rows` record rows (a totals row may
  // follow them): 0 when there is none.
  int ChosenRow(int rows) const;
  // The goods editor on the item of the active row (column 2), opened as the
  // list's "확인" command.
  void OpenGoodsEditor(int row);
  // Kept at each editor's opening and found again after each refresh.
  void RememberRow(int row);

 private:
  QStringList days_;
};
