// The vendor's notices "Vintrel 공지사항": the list read from the vendor's
// central database and the page of the chosen notice in a web view. The
// check box records in PopUpNotice whether the popup after login shows the
// current notice again.
#pragma once
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;
class Spread;
class VendorWebView;

class frmNotice : public Form {
  Q_OBJECT
 public:
  frmNotice();

  QFrame* Picture1;
  QLabel* lblTitle;
  QPushButton* BtnTopFunc;
  Spread* fpSpread;
  VendorWebView* Web;
  QFrame* PNDataProcess;
  QLabel* Label4;
  QProgressBar* PB;
  QCheckBox* Check1;
  QPushButton* BntQuit;
  QPushButton* BtnList;

  void fpSpread_DblClick(int Col, int Row);
  void BtnList_Click();
  void BntQuit_Click();
  void BtnTopFunc_Click();
  void Check1_Click();
  void Web_ProgressChange(int Progress, int ProgressMax);
  void Web_DocumentComplete();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  void LayoutGrid();
  void LoadNotices();

  qint16 activations_ = 0;
};
