// The customer list: the customers one page at a time, narrowed by a search
// bar, a tab per customer level and the branch, with six counters, the
// commands on the list and on the chosen customer, and the rental history of
// the clicked customer beside the grid.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>
#include <QVariantList>

class DTPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;
class TabControl;

class frmCustomer : public Form {
  Q_OBJECT
 public:
  frmCustomer();

  // The refresh: the page that cbPage shows, with the filters as they stand.
  // The customer editor calls it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // Applies the column flags of RurEzez.ini (VIEW, Cust).
  Q_INVOKABLE void UseColView();
  // The export of the list, called back by MakeExcel.
  Q_INVOKABLE void SetMakeExcelFunc();

  void BtnFunc_Click(int index);
  void ChkView_Click();
  void Grid_Click();
  void cbViewCount_Click();
  void cbPage_Click();
  void cmdMovePage_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The 28 filter arguments of the two list procedures, as the controls stand.
  QVariantList FilterArguments() const;
  qint64 AskedFirstRow() const { return askedFirst_; }
  qint64 AskedLastRow() const { return askedLast_; }

  int nSelRow = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QLabel> PlMain;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbStatus;
  QComboBox* CbCorpType;
  QComboBox* CbAgent;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  ::TabControl* TabControl;
  QCheckBox* ChkView;
  Spread* fpSpread;
  Spread* PLViewMac;
  QComboBox* cbViewCount;
  QComboBox* cbPage;
  ControlArray<QPushButton> cmdMovePage;
  QLabel* DataLoading;
  QList<QPixmap> ImgStatus;
  QList<qint64> tabLevels;  // the level of tab n at n - 1

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void SetSpreadLayout();
  void LoadCustomerPage(int asked);
  void ShowStatusPictures();
  void ChoosePage(int asked);
  void RestoreSelRow();
  void LoadRentHistory();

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
// Deletes one customer through sD_Customer after the question; true when the
// database deleted it. The caller searches again either way.
bool DeleteCustomer(Spread* grid, int row, int nameCol, const QString& module);
// Opens a stored customer in the editor with "고객 수정" and `pFrm`.
void EditCustomer(qint64 key, const QString& pFrm);
// The edit command: the customer whose key stands in `keyCol` of `row`, or
// the message that none is chosen. `selRow` (when given) keeps the row for
// the refresh after the save.
void EditChosenCustomer(Spread* grid, int keyCol, int row, const QString& pFrm, int* selRow);
// A search combo with `items`, `index` chosen, without change events.
void FillChoices(QComboBox* combo, const QStringList& items, int index);
// The lists' grid: `cols` columns, five frozen, heading and rows 18 high.
void InitListGrid(Spread* grid, int cols);
// The grid beside the list for a customer's rental history: six columns,
// the key hidden.
void LayoutRentHistoryGrid(Spread* PLViewMac);
// The rental history of one customer into the grid beside the list.
void LoadRentHistory(Spread* PLViewMac, qint64 key);
}  // namespace customerlists
