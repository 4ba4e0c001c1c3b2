// The Excel import of recipients: the first sheet of a workbook (.xls or
// .xlsx), column A the name, B the phone, C carried along, into the
// per-person grid of the main window.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "sms_sender/SmsExcelRows.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class Spread;

class MakeSMSExcel : public Form {
  Q_OBJECT
 public:
  MakeSMSExcel();

  void cmdSearch_Click();        // choose a workbook and import it
  void BtnFunc_Click(int index);  // 1 close
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // The import of a workbook already chosen (the chooser's part skipped).
  void ImportWorkbook(const QString& path);

  QFrame* Picture1;
  ControlArray<QPushButton> BtnTopFunc;
  ControlArray<QLabel> Label1;  // the heading and the five layout lines
  QLabel* PlExcelPath;
  QPushButton* cmdSearch;
  QLabel* LblTotalCnt;
  QLabel* LblLoseCnt;
  QLabel* lblCountNm;
  QProgressBar* PB;
  ControlArray<QPushButton> BtnFunc;
  Spread* TEMPfpSpread;
  QComboBox* CbExcelSheet;

 protected:
  void Form_Load() override;

 private:
  QLabel* loading_ = nullptr;
};
