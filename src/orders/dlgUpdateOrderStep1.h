// The goods selection of an order ("렌탈가능 상품선택"): the rental period,
// the goods free in it, the chosen goods, the rent preview, and the hand-over
// of period and goods to the order form that opened it (OrderGoodsHost).
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class MonthView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Spread;
class OrderGoodsHost;

class dlgUpdateOrderStep1 : public Form {
  Q_OBJECT
 public:
  dlgUpdateOrderStep1();

  // True when the order already has goods: a change of the period then
  // warns and closes (the period of such an order is changed in the order form).
  bool nUpdate = false;
  // "" for the order form, "Corlin" for the client-variant form.
  QString nFrmNm;
  // Reads the opener's goods lines into the chosen list.
  void GetSelectGood();
  // A fresh layout of the available grid, then the search.
  void BtnSerch_Click();

  // Period.
  ControlArray<QLineEdit> txtSDt, txtEDt;  // 0 date, 1 hour, 2 minute
  ControlArray<QPushButton> BtnSDt, BtnEDt;
  QFrame* PlMonthView;
  ::MonthView* MonthView;
  ControlArray<QPushButton> btnMonthView;  // 0 "오늘로", 1 "취소"
  ControlArray<QFrame> PlTreeView;         // 0 hours, 1 minutes
  ControlArray<QTreeWidget> TreeView;
  QComboBox* CbType;  // turnaround

  // Filters.
  QComboBox* CbGoodType;
  ControlArray<QComboBox> CbGoods;  // 0 large, 5 middle, 6 small, 1 set, 2/4 extra codes, 3 branch
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  QPushButton* BtnClear;
  QPushButton* Picture1;

  // Grids and counters.
  Spread* fpSpreadTarget;  // available goods
  Spread* fpSpread;        // chosen goods
  QLabel* lblTarCnt;
  QLabel* lblSelectCnt;
  QLabel* LblTotalCnt;
  QLabel* PlAmt;
  QLabel* Panel1;
  ControlArray<QPushButton> BtnAction;  // 0 "선택 상품담기", 1 "전체 상품삭제"
  QCheckBox* Check1;
  QLineEdit* txtSelect;
  QPushButton* BtnSelect;
  ControlArray<QPushButton> BtnFunc;  // 0 apply, 1 close, 2 rent preview

  QPixmap ImgSelect[2];  // not marked, marked
  QPixmap Image1;        // the remove button

  // Event handlers, as the controls run them.
  void BtnFunc_Click(int index);
  void BtnAction_Click(int index);
  void BtnSDt_Click(int index);
  void BtnEDt_Click(int index);
  void MonthView_DateClick();
  void btnMonthView_Click(int index);
  void TreeView_Click(int index);
  void CbGoods_Click(int index);
  void CbType_Click();
  void CbGoodType_Click();
  void CbSerch_Click();
  void TxtSerch_Enter();
  void fpSpreadTarget_Click(int col, int row);
  void fpSpreadTarget_DblClick(int col, int row);
  void fpSpread_Click(int col, int row);
  void Check1_Click();
  void BtnSelect_Click();
  void BtnClear_Click();
  void Picture1_Click();
  bool CheckRentPeriod();

  int SelectedCount() const { return selectCount_; }

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetGridTarget();
  void SetGridSelect();
  void ShowSelectCounts();
  void SelectByBarcode();
  void SearchTarget();
  void PeriodRefresh();
  void ShowRentAmt();
  void Apply();
  bool CheckApplyPeriod();
  void OpenPeriodPanel(bool end, int index);
  void PeriodBox_KeyEnter(bool start, int index);
  void PeriodBox_Change(bool start, int index);
  void ResetTitleOnly(int index, const QString& title);
  void ToggleMark(int row);
  void SetMark(int row, bool marked);
  void MoveToChosen(int row);
  bool IsMarkedPicture(int row) const;
  QString PeriodPoint(bool start) const;
  qint64 PeriodMinutes() const;
  void FillCategory(int index, int level, int parentIndex, const QString& title);

  int selectCount_ = 0;
  bool inChange_ = false;  // a box's own masks write into it
  // The opener's lines could not all be read back: handing over would drop them.
  bool readBackIncomplete_ = false;
};
