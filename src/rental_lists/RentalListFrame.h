// The frame that the rental list windows share: title, toolbar, search bar
// with filter combos and free text, the detailed-search panel with the goods
// category cascade, status tabs, counter panels and the grid. It runs the
// load, the refresh, the first activation, the tab change, the keys, the
// double click and the unload, and holds the pieces the windows build from
// (grid columns, counters, procedure arguments, the row commands); each
// window supplies its filters, its search, its grid layout, its date kinds
// per tab and its toolbar commands.
#pragma once
#include "core/ListFrame.h"
#include "core/ListPaging.h"
#include "core/ListWindow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QPixmap>
#include <QPair>
#include <functional>

class BusyGuard;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Spread;
class TabControl;

namespace rentallists {
// The search bar and the filters of a rental list as plain values: the
// chosen search field is its entry among the table's search fields, the
// chosen date kind its number among the table's date kinds from 1 (0 none),
// wherever the tab puts it in the box; a filter not chosen is null.
struct Filter {
  listquery::Search search;
  int tab = 0;
  QVariant type, large, middle, small, ship, grade, send, carrier, branch;
  QVariant status;  // the contract state (the boards)
};
// The arguments the order, contract and claim procedures take alike, in
// their order: the search text in the slot of its field of `searchFields`,
// the date pair of the kind of `dateKinds` ("yyyyMMdd"), the tab, the rental
// type, the three categories, delivery method, grade, sending state, carrier
// and the branch.
QVariantList ProcedureArguments(const Filter& f, int searchFields, int dateKinds);
// "EXEC name ?, ?, ..." with one marker per argument.
QString ProcedureCall(const char* name, int arguments);
}  // namespace rentallists

class RentalListFrame : public ListFrame {
  Q_OBJECT
 public:
  // The refresh; also called by the editors an opener opened after a save.
  Q_INVOKABLE void BtnSerch_Click() override;
  void fpSpread_DblClick(int col, int row);

  // The detailed-search panel and the filter combos, as the user clicks them.
  void BtnSerchSub_Click();
  void BtnSerchSubClose_Click();
  void CbItemCd_Click(int index);
  void TabControl_Click() override;
  bool DetailPanelOpen() const;

  // Activations since the load; the first one fills the combos and searches.
  int ActivateCount = 0;
  // EditRow: the row a command acted on; each refresh makes it the active row again.

  QComboBox* CbType;
  QPushButton* BtnSerchSub;
  QPushButton* BtnSerchSubClose;
  QWidget* PlSubSerchBar;
  ControlArray<QComboBox> CbItemCd;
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
  // The load's own part: the window's tabs, filters and grid layout. The
  // frame runs it under the busy flag and then sets the range to today.
  virtual void LoadFilters() = 0;
  virtual void LayoutGrid() = 0;
  virtual void SearchList() = 0;
  // The CbDays entries after the title row for a tab (each with its number,
  // which the procedures take), and the row to select. By default the date
  // kinds of the column table in its order, each numbered by its place there,
  // the title row selected.
  virtual QList<QPair<QString, int>> DateKinds(int tab, int* selected) const;
  // frmOrder selects the first middle category when a large one is chosen.
  bool selectFirstMiddle_ = false;
  // The title row of CbAgent.
  QString branchTitle_;

  // The database-backed combos of the first activation (the tenant
  // connection is open): by default those of the reservation and contract lists.
  virtual void FillCombos();
  // The four database-backed fillers of the reservation and contract lists'
  // combos, in their order (large category, branch, customer level, carrier).
  QList<std::function<void()>> ComboFillers();
  // The refresh runs only when this grants (the boards check their read right).
  virtual bool RefreshAllowed() { return true; }

  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_Unload(bool& cancel) override;

  // Rebuilds CbDays for the tab (title row "- 일시검색 -", item data 999).
  void FillDateKinds(int tab);
  void SetActiveRow(qint32 row);

  // The arguments of the filters: the rental type, category codes, item
  // data and the branch, or NULL.
  QVariant TypeArg() const;
  QVariant CategoryArg(int index) const;
  QVariant ItemTextArg(int index) const;
  QVariant ItemIntArg(int index) const;
  QVariant BranchArg() const;
  // The filters the order, contract and claim lists pass alike
  // (rentallists::ProcedureArguments): a search text per search field of the
  // column table, the date pairs of `dateKinds` kinds, and the rest.
  QVariantList FilterArguments(int dateKinds) const;
  // The search bar and the filters as plain values, as the lists' queries take them.
  rentallists::Filter FilterChoice() const;
  // The user's own branch, or NULL; the item data of a combo's chosen row,
  // or nothing on its title row.
  static QVariant OwnBranchArg();
  static QVariant ChosenData(const QComboBox* combo);

  // Refills a filter combo: its title row (item data 999), then `items`
  // with their item data; the title row chosen.
  static void FillFilter(QComboBox* combo, const QString& title, const QList<QPair<QString, int>>& items = {});
  // The search bar's title rows (the window's load fills the rest).
  void ResetCategoryCombos();
  // The combos every list fills the same way at its load: the search fields
  // of the column table, the rental types, the delivery methods under
  // `shipTitle` and the sending state; and the status tabs, `selected` chosen.
  void FillSearchColumns();
  void FillTypeCombo();
  void FillShipCombo(const QString& shipTitle);
  void FillSendCombo();
  void FillTabs(const QStringList& captions, int selected);
  // The filters of the order lists: the rental types, the category title
  // rows, the delivery methods under `shipTitle` and the sending state.
  void FillOrderFilters(const QString& shipTitle);
  // The status tabs of the contract lists (all, out, returning, completed)
  // and their date kinds: the return date first on the last two tabs.
  static QStringList ContractTabs();
  static QList<QPair<QString, int>> ContractDateKinds(int tab);
  // The ten search fields of the reservation, contract and claim lists and
  // the four date kinds of the contract lists, in the procedures' order:
  // the box entries of their column tables.
  static listcolumns::Columns OrderSearchFields();
  static listcolumns::Columns ContractDateKindTable();
  // An entry of the search field box, or of the date-kind box, only: what
  // it tests is `on`.
  static listcolumns::Column SearchEntry(const QString& caption, const char* on);
  static listcolumns::Column DateKindEntry(const QString& caption, const char* on);
  // The date kinds of `table` that test `tested`, in that order, each with
  // its number among the table's date kinds.
  static QList<QPair<QString, int>> DateKindsOf(const listcolumns::Columns& table, const QList<const char*>& tested);

  // The active row's key (the key column), or empty; `rows` tells whether
  // the grid has rows.
  QString ActiveKey(bool* rows) const;
  // The active row's key for a command on that row: false when the grid has
  // no rows, on the totals row of a table that has one, or when no row is
  // chosen (after `text` under `title`).
  bool RowKey(QString* key, const QString& text, const QString& title, int icon) const;
  // The period of the CbDays kind chosen (its item data indexes `columns`;
  // the title row adds none): the day "YYYY-MM-DD" that the column's date or
  // stamp begins with, from DtpDt(0) to DtpDt(1), both days in.
  void AddDayRange(QString* sql, QVariantList* params, const QStringList& columns) const;
  // The named order form, created when it is not open and connected so that
  // its saves refresh this list; nothing (the user is told) when the program
  // has no such form.
  Form* OrderForm(const QString& name);
  // Loads the order into the rental order form, or the client-variant form,
  // for an edit opened from this list (caption, its saves refreshing the
  // list, pboolAdd, Sp_GetOrder).
  void OpenOrderForEdit(const QString& key, bool variant);
  // The edit command on the active row: its order opened for an edit, after
  // the row is kept for the refresh; with no row or none chosen the user is
  // told under `title`.
  void EditActiveOrder(const QString& title, bool variant);
  // A print command on the active row under the print right of `module`:
  // the documents service's `member` with the row's key.
  void PrintActiveRow(const QString& module, const char* member, const QString& title, const QString& text);
  // The grid to the messaging service's e-mail, addressed by `nameCol`, up to `cols`.
  void MailGrid(int nameCol, int cols);
  // The grid's SMS, to the names and mobile numbers of the columns `nameField`
  // and `phoneField` fill.
  void SendGridSms(const char* nameField, const char* phoneField);
  // The Excel export under the print right of `module`.
  void ExportList(const QString& module, const QString& title);
  // The close command: the window goes and the main window picks its next child.
  void CloseList();

  // A grid laid out from a column table (core/ListColumns.h): `frozen`
  // columns, rows `rowHeight` high; the rows FillRows reads go under the
  // columns that name their fields. The table is made at the load, since
  // captions and widths come from the setup.
  void LayOutColumns(int frozen, double rowHeight, const listcolumns::Columns& table);
  // The table LayOutColumns laid out last.
  const listcolumns::Columns& ColumnTable() const { return table_; }
  // Who registered and last changed an order, and when, as the order
  // procedures name them.
  static listcolumns::Columns StampColumns();
  // The contract number and the goods (type, name, the other lines), the
  // customer, and the amounts with the other fees (the paid one `paid`), as
  // the contract procedures name them.
  static listcolumns::Columns GoodsColumnTable();
  static listcolumns::Columns CustomerColumnTable();
  static listcolumns::Columns AmountColumnTable(const char* paid);
  // The column colours the lists share.
  static const quint32 kYellow, kGreen, kBlue;
  // Starts a grid layout from the grid's defaults: `frozen` columns (none
  // when 0), a header row 18 high, rows `rowHeight` high, `cols` columns.
  void StartGrid(int frozen, double rowHeight, int cols);
  // The width of a date-time column in the setup's date format (GetStpType3
  // "0" 18, "1" 13, "2" 11), `otherwise` for any other format; a period
  // column holds two of them (36, 25, 22, otherwise 18).
  static double DateTimeWidth(double otherwise);
  static double PeriodWidth();

  // Runs a window's search under the busy flag, the hourglass and the
  // loading notice, and clears them after it. `search` returns false when it
  // stopped at a refusal it reported (the report clears them). An error
  // hides the notice and turns the grid's drawing back on on its way out.
  // A search that goes on after an error report renews the flag it is handed.
  void WhileLoading(const std::function<bool(BusyGuard&)>& search);
  // The read right of `module`; without it the notice goes and the refusal
  // is reported.
  bool MayRead(const QString& module);
  // One counter panel: its label, the column of the counters' record and the unit.
  struct Counter {
    const char* label;
    const char* column;
    const char* unit;
  };
  // The counter panels from the current record of `rs`, from PlMain(0) on:
  // `prefix`, the label, the value as CounterText writes it ("0" for an
  // empty one when `zeroWhenEmpty`) and the unit.
  void ShowCounters(const adodb::Recordset& rs, const QList<Counter>& counters, bool zeroWhenEmpty,
                    const QString& prefix = QString());

 private:
  void ClosePanel();

  listcolumns::Columns table_;

};

// "#,###,##0" of a counter value; empty for NULL.
QString CounterText(const QVariant& value);

// Named services of printing (documents) and messaging, reached through
// CallScreenService.
namespace rentallists {
extern const char* const kDocumentsScreen;  // PrintContract(key), PrintOrderSheet(key)
extern const char* const kMessagingScreen;  // SendEMailGrid(...), SendOrderApprovalMail(key)
}  // namespace rentallists
