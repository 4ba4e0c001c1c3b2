// The print setup dialog of the print preview: print range, orientation,
// margins in centimetres and six print options. Applying stores margins and
// options in PrintS.ini for every later preview and hands everything to the
// open preview.
#pragma once

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

class dlgPrintSetup : public Form {
  Q_OBJECT
 public:
  dlgPrintSetup();

  QTabBar* TabStrip1;
  QWidget* PicTab1;
  QWidget* PicTab2;
  QWidget* PicTab3;
  ControlArray<QRadioButton> Option1;      // 0 all, 1 from the block, 2 current page, 3 pages
  ControlArray<QLineEdit> TxtRange;        // first and last page
  ControlArray<QRadioButton> porientation; // 0 portrait, 1 landscape
  ControlArray<QLabel> Image1;
  QLabel* Picture1;
  ControlArray<QLineEdit> Text1;           // margins left, right, top, bottom
  ControlArray<QCheckBox> Check1;          // 0, 1, 3, 4, 5, 6 (there is no 2)
  QPushButton* BtnPrint;                   // apply
  QPushButton* BtnExit;                    // cancel

  void TabStrip1_Click();
  void Option1_Click(int index);
  void Text1_KeyPress(int index, int& keyAscii);
  void TxtRange_KeyPress(int index, int& keyAscii);
  void TxtRange_KeyUp(int index);
  void BtnPrint_Click();
  void BtnExit_Click();

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
