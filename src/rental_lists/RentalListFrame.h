// The frame that the rental list windows share: title, toolbar, search bar
// with filter combos and free text, the detailed-search panel with the goods
// category cascade, status tabs, counter panels and the grid. It runs the
// refresh, the first activation, the tab change, the keys, the double click
// and the unload; each window supplies its search, its grid layout, its date
// kinds per tab and its toolbar commands.
#pragma once
#include "core/ListWindow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QPixmap>
#include <QPair>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Spread;
class TabControl;

class RentalListFrame : public Form {
  Q_OBJECT
 public:
  // The refresh; also called by the editors an opener opened after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // The toolbar command `index` (buttons, function keys, double click).
  Q_INVOKABLE virtual void BtnFunc_Click(int index) = 0;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  void fpSpread_DblClick(int col, int row);

  // The detailed-search panel and the filter combos, as the user clicks them.
  void BtnSerchSub_Click();
  void BtnSerchSubClose_Click();
  void CbItemCd_Click(int index);
  virtual void TabControl_Click();
  bool DetailPanelOpen() const;

  // Activations since the load; the first one fills the combos and searches.
  int ActivateCount = 0;
  // The row a command acted on; each refresh makes it the active row again.
  qint32 EditRow = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  QComboBox* CbDays;
  ControlArray<QDateEdit> DtpDt;
  QComboBox* CbType;
  QComboBox* CbAgent;
  QPushButton* BtnSerchSub;
  QPushButton* BtnSerchSubClose;
  QWidget* PlSubSerchBar;
  ControlArray<QComboBox> CbItemCd;
  ::TabControl* TabControl;
  ControlArray<QLabel> PlMain;
  Spread* fpSpread;
  QLabel* DataLoading;
  // The status badges of the window, in their index order.
  QList<QPixmap> ImgStatus;

 protected:
  struct Badge {
    const char* word;
    quint32 field;  // Spread::Rgb
    quint32 text;
  };
  // `branchTitle` titles CbAgent; `counters` is the number of PlMain panels.
  RentalListFrame(const QString& name, const QString& caption, const QString& branchTitle, int counters,
                  const QList<Badge>& badges);

  // Each window's own parts.
  virtual void LayoutGrid() = 0;
  virtual void SearchList() = 0;
  // The CbDays entries after the title row for a tab, and the row to select.
  virtual QList<QPair<QString, int>> DateKinds(int tab, int* selected) const = 0;
  // frmOrder selects the first middle category when a large one is chosen.
  bool selectFirstMiddle_ = false;
  // The title row of CbAgent.
  QString branchTitle_;

  // The database-backed combos of the first activation (the tenant
  // connection is open): by default those of the reservation and contract lists.
  virtual void FillCombos();
  // The refresh runs only when this grants (the boards check their read right).
  virtual bool RefreshAllowed() { return true; }
  // The toolbar index each function key presses.
  virtual listwindow::FunctionKeys Keys() const { return {}; }
  // Adds a control to the search bar, before the search button.
  void AddToSearchBar(QWidget* control);

  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(bool& cancel) override;

  // Builds the toolbar buttons.
  void SetToolbar(const QList<QPair<int, QString>>& buttons);
  // Rebuilds CbDays for the tab (title row "- 일시검색 -", item data 999).
  void FillDateKinds(int tab);
  void SetActiveRow(qint32 row);

  // The search text of column position 0 to 9, or NULL; the date pair of the
  // selected kind, or NULLs; category codes, item data, the branch.
  QVariantList SearchTexts() const;
  QVariantList DatePairs(int kinds) const;
  QVariant TypeArg() const;
  QVariant CategoryArg(int index) const;
  QVariant ItemTextArg(int index) const;
  QVariant ItemIntArg(int index) const;
  QVariant BranchArg() const;

  // The search bar's title rows (the window's load fills the rest).
  void ResetCategoryCombos();
  // The combos every list fills the same way at its load: the ten search
  // columns, the rental types, the delivery methods under `shipTitle` and
  // the sending state; and the status tabs, `selected` chosen.
  void FillSearchColumns();
  void FillTypeCombo();
  void FillShipCombo(const QString& shipTitle);
  void FillSendCombo();
  void FillTabs(const QStringList& captions, int selected);

  // The active row's key (column 1), or empty; `rows` tells whether the grid
  // has rows.
  QString ActiveKey(bool* rows) const;
  // The active row's key for a command on that row: false when the grid has
  // no rows, or when no row is chosen (after `text` under `title`).
  bool RowKey(QString* key, const QString& text, const QString& title, int icon) const;
  // The named order form, created when it is not open; nothing (the user is
  // told) when the program has no such form.
  static Form* OrderForm(const QString& name);
  // Loads the order into the rental order form, or the client-variant form,
  // for an edit opened from this list (caption, pFrm, pboolAdd, Sp_GetOrder).
  void OpenOrderForEdit(const QString& key, bool variant);

  // The search bar, for a window's own panel at its right end.
  QHBoxLayout* searchBar_ = nullptr;

 private:
  void ClosePanel();

  QWidget* toolbarHost_ = nullptr;
};

// "#,###,##0" of a counter value; empty for NULL.
QString CounterText(const QVariant& value);
