// The vendor's request board "Norvo 요청사항" in a web view of its own window.
#pragma once
#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QProgressBar;
class VendorWebView;

class frmBoard : public Form {
  Q_OBJECT
 public:
  frmBoard();

  VendorWebView* Web;
  QFrame* PNDataProcess;
  QLabel* Label4;
  QProgressBar* PB;

  void Web_ProgressChange(int Progress, int ProgressMax);
  void Web_DocumentComplete();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;

 private:
  qint16 activations_ = 0;
};
