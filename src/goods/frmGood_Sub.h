// The goods list: the rental items one page at a time, narrowed by a status
// tab, the category cascade, a text over one of eight fields, a date range and
// seven code filters, with the counters of the matching items and the
// commands on the list and on the chosen item.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>
#include <QVariantList>

class DTPicker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Spread;
class TabControl;

class frmGood_Sub : public Form {
  Q_OBJECT
 public:
  frmGood_Sub();

  // The refresh: the page that cbPage shows, with the filters as they stand.
  // Editors call it after a save.
  Q_INVOKABLE void BtnSerch_Click();
  // The export of the list, called by MakeExcel when its user chose it.
  Q_INVOKABLE void SetMakeExcelFunc();
  // Applies the column flags of RurEzez.ini (VIEW, GOOD).
  Q_INVOKABLE void UseColView();

  void BtnFunc_Click(int index);
  void BtnSubFunc_Click(int index);
  void BtnSerchSub_Click();
  void BtnSerchSubClose_Click();
  void ChkView_Click();
  void CbStatus_Click();
  void CbGoods_Click(int index);
  void CbItemCd_Click(int index);
  void cbViewCount_Click();
  void cbPage_Click();
  void cmdMovePage_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The 27 filter arguments of the two list procedures, as the controls stand.
  QVariantList FilterArguments() const;
  // The rows asked for by the last page load (first, last).
  qint64 AskedFirstRow() const { return askedFirst_; }
  qint64 AskedLastRow() const { return askedLast_; }
  bool SubSearchOpen() const { return subSearchOpen_; }

  int nCurRow = 0;

  QLabel* Panel1;
  ControlArray<QPushButton> BtnSubFunc;  // 0 sale, 1 repair, 2 instalment
  ControlArray<QPushButton> BtnFunc;     // 0-6 and 8
  ControlArray<QLabel> PlMain;           // the twelve counters
  QCheckBox* ChkView;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QComboBox* CbStatus;                   // large category
  ControlArray<QComboBox> CbGoods;       // 0 middle, 1 small category
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  QPushButton* BtnSerchSub;
  QFrame* PlSubSerchBar;
  ControlArray<QComboBox> CbItemCd;
  QPushButton* BtnSerchSubClose;
  ::TabControl* TabControl;
  Spread* fpSpread;
  QComboBox* cbViewCount;
  QComboBox* cbPage;
  ControlArray<QPushButton> cmdMovePage;  // 0 previous, 1 next
  QLabel* DataLoading;
  QProgressBar* PB;
  QList<QPixmap> ImgStatus;               // one per GoodStatus, 0 to 8

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void LayoutGrid();
  void LoadGoodsPage(int asked);
  void ChoosePage(int asked);
  void ShowStatusIcons();
  void RestoreCurRow(int row);
  void ApplyRateView();
  void CloseSubSearch();
  void OpenItemEditor(const QString& name, int index);

  int activations_ = 0;
  bool subSearchOpen_ = false;
  qint64 askedFirst_ = 0, askedLast_ = 0;
};
