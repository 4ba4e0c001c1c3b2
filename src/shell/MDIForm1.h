// The main window: the frame of every list window.
#pragma once
#include "platform/forms/Form.h"

class QMdiArea;

class MDIForm1 : public Form {
  Q_OBJECT
 public:
  MDIForm1();
  QMdiArea* MdiArea() const { return mdiArea_; }

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  QMdiArea* mdiArea_;
};
