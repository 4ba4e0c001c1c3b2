// What the two replacement lists (the due list and the history) share: the
// search bar with its text field, category, consumable, branch and period,
// the item's columns of a replacement, the filters they set, the goods
// editor opened on a row's item, and the row found again by its RpID after
// every refresh.
#pragma once
#include "core/ListWindow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QStringList>
#include <QVariantList>

class DTPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class ReplacementList : public Form {
  Q_OBJECT
 public:
  // The refresh: counters and list with the filters as they stand. The two
  // editors call it after a save when they were opened from this list.
  Q_INVOKABLE void BtnSerch_Click();

  virtual void BtnFunc_Click(int index) = 0;
  void CbType_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  ControlArray<QComboBox> CbType;  // 0 category, 1 consumable of the category
  QComboBox* CbAgent;
  QComboBox* CbSerch;  // 0 "상품명칭", 1 "상품번호", 2 "시리얼넘버", 3 "바코드번호", 4 "비고사항"
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  ControlArray<QLabel> PlMain;  // the counters
  ::TabControl* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  struct Layout {
    const char* name;
    const char* title;
    const char* module;
    QList<QPair<int, QString>> buttons;
    int counters;
    QStringList days;  // the entries of CbDays
    listwindow::FunctionKeys keys;
  };
  explicit ReplacementList(const Layout& layout);

  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Unload(bool& cancel) override;

  // Headings, widths and looks of the grid's columns.
  virtual void InitListGrid() = 0;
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
  // The text search, category, consumable and branch of the search bar, and
  // the branch scope of a branch user.
  void AddFilters(QStringList& conds, QVariantList& args) const;
  // The branch scope alone, for the counters.
  static void AddBranchScope(QStringList& conds, QVariantList& args);
  static QString Where(const QStringList& conds);

  QString Module() const { return module_; }
  QString Title() const { return title_; }
  // The active row of a list with `rows` record rows (a totals row may
  // follow them): 0 when there is none.
  int ChosenRow(int rows) const;
  // The goods editor on the item of the active row (column 2), opened as the
  // list's "확인" command.
  void OpenGoodsEditor(int row);
  // Kept at each editor's opening and found again after each refresh.
  void RememberRow(int row);

 private:
  void RunLoad();
  void ReturnToRememberedRow();

  QString title_;
  QString module_;
  listwindow::FunctionKeys keys_;
  QStringList days_;
  QString rememberedKey_;
};
