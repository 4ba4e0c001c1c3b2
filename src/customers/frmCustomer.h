// The customer list: the customers one page at a time, narrowed by a search
// bar, a tab per customer level and the branch, with six counters, the
// commands on the list and on the chosen customer, and the rental history of
// the clicked customer beside the grid.
#pragma once
#include "core/OpenerLink.h"
#include "core/ListFrame.h"

#include <QPixmap>
#include <QVariantList>
#include <optional>

class QCheckBox;

// What the customer list and the lists by level share: the edit, the delete
// and the hand-offs of their customers, and the row the last edit opened.
class CustomerListFrame : public ListFrame {
  Q_OBJECT
 public:
  // The row the last edit opened, by its number: active again after each refresh.
  int nSelRow = 0;

 protected:
  using ListFrame::ListFrame;
  void AfterRefresh() override;
  // The chosen customer in its editor, this list (named `name`) refreshed
  // after the save.
  void EditChosenCustomer(const QString& name);
  // The delete of the chosen customer (the lists' one rule), asked with
  // `question` after the customer's name.
  void DeleteChosenCustomer(const QString& question);
  // The SMS and e-mail hand-offs of the consenting customers listed.
  void SendConsentingSms();
  void SendConsentingMail();
};

class frmCustomer : public CustomerListFrame {
  Q_OBJECT
 public:
  frmCustomer();

  // The refresh (the frame's) reads the page that cbPage shows, with the
  // filters as they stand; the customer editor calls it after a save.
  // Applies the column flags of RurEzez.ini (VIEW, Cust).
  Q_INVOKABLE void UseColView();
  // The export of the list, called back by MakeExcel.
  Q_INVOKABLE void SetMakeExcelFunc();

  void ChkView_Click();
  void Grid_Click();

  // The list's choices as plain values: the search bar, the status and the
  // customer kind (their box entries, 0 none), the level of the tab and the
  // branch chosen.
  struct Filter {
    listquery::Search search;
    int status = 0;
    int custType = 0;
    std::optional<qint64> level, branch;
  };
  // The 28 filter arguments of the two list procedures.
  static QVariantList Arguments(const Filter& f);
  // The page procedure with those arguments; the page's rows follow them.
  static listquery::Query Query(const Filter& f);
  // The arguments as the controls stand.
  QVariantList FilterArguments() const;
  qint64 AskedFirstRow() const { return askedFirst_; }
  qint64 AskedLastRow() const { return askedLast_; }

  // CbSerch: the twelve search fields; tab 0 every level, then one per
  // customer level; PlMain: the six counters.
  QComboBox* CbStatus;
  QComboBox* CbCorpType;
  QCheckBox* ChkView;
  Spread* PLViewMac;
  QList<QPixmap> ImgStatus;
  QList<qint64> tabLevels;  // the level of tab n at n - 1

 protected:
  void LayoutGrid() override;
  void LoadFilters() override;
  void FillCombos() override;
  // The page asked for (PageAsked).
  void SearchList() override;
  // A refused read right also clears the busy state.
  bool MayList() const override;

 private:
  Filter Choices() const;
  QList<int> NeverShown() const;
  void ShowStatusPictures();
  void LoadRentHistory();
  void AddCustomer();
  void ExportList();

  qint64 askedFirst_ = 0, askedLast_ = 0;
};

namespace customerlists {
// The customer status pictures: "정상" white on dark blue, "탈퇴" white on orange.
QList<QPixmap> StatusPictures();
// The rows of `grid` whose consent cell is "1", as a grid of their own, for
// the SMS and e-mail hand-offs.
void CopyConsenting(Spread* grid, int consentCol, Spread* into);
// The e-mail hand-off of the consenting rows.
void SendConsentingMail(Spread* grid, int nameCol, int mailCol, int consentCol);
// The SMS hand-off of the consenting rows, each key once.
void SendConsentingSms(Spread* grid, int keyCol, int nameCol, int phoneCol, int consentCol);
// The delete of a customer through sD_Customer, the lists' one rule, and
// its texts; the list searches again whatever the answer.
inline const QString kDeleteCall = QStringLiteral("EXEC sD_Customer ?");
inline const QString kDeleteTitle = QStringLiteral("고객 삭제");
inline const QString kDeleteChoose = QStringLiteral("고객삭제 : 삭제하실 대상을 선택하여 주십시오.");
inline const QString kDeleted = QStringLiteral("삭제완료 : 정상적으로 해당고객이 삭제 되었습니다.");
// The change of many customers' level at once.
void ChangeLevels();
// Opens a stored customer in the editor with "고객 수정", `opener` (named
// `name`) hearing of the save through `onSaved` (ConnectOpener).
void EditCustomer(qint64 key, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
// The edit command: the customer whose key stands in `keyCol` of `row`, or
// the message that none is chosen. `selRow` (when given) keeps the row for
// the refresh after the save.
void EditChosenCustomer(Spread* grid, int keyCol, int row, QObject* opener, const QString& name,
                        OpenerLink::OnSaved onSaved, int* selRow);
// The lists' grid: `cols` columns, five frozen, heading and rows 18 high.
void InitListGrid(Spread* grid, int cols);
// The grid beside the list for a customer's rental history: six columns,
// the key hidden.
void LayoutRentHistoryGrid(Spread* PLViewMac);
// The rental history of one customer into the grid beside the list.
void LoadRentHistory(Spread* PLViewMac, qint64 key);
}  // namespace customerlists
