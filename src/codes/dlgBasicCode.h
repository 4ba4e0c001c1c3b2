// The shared code picker: lists one code group of BasicCode, keeps it (add,
// edit, delete) and hands the chosen code back to the editor that opened it.
//
// Opening: SetBasicType(group), nFrmNm = caller key (see CodePickerTargets.h),
// optionally TxtSerch, then ShowModal().
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Spread;

class dlgBasicCode : public Form {
  Q_OBJECT
  Q_PROPERTY(QString nFrmNm MEMBER nFrmNm)
 public:
  dlgBasicCode();

  QString nFrmNm;
  void SetBasicType(const QString& basicType);
  QString BasicType() const { return basicType_; }

  ControlArray<QLabel> LblTitle;          // 0 heading, 1 title bar, 2 hint
  ControlArray<QPushButton> BtnTopFunc;   // 1 close
  ControlArray<QPushButton> BtnUse;       // 0 "사용", 1 "사용안함"
  ControlArray<QFrame> PicTolBtnLine;
  QLineEdit* TxtSerch;
  ControlArray<QPushButton> BtnMainFunc;  // 0 add, 1 search
  Spread* fpSpread;
  QLabel* LblTotalCnt;
  ControlArray<QPushButton> BtnFunc;      // 0 hand back, 1 close

  QGroupBox* PlUpdate;
  ControlArray<QLineEdit> txtUpdate;      // 0 name, 1 remark, 2 order position
  ControlArray<QFrame> PLtxtBack;
  QLabel* Label2;
  ControlArray<QLabel> Label1;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  ControlArray<QRadioButton> Option1;     // 1 in use, 0 out of use
  ControlArray<QPushButton> BtnUpdateFunc;  // 0 save, 1 cancel

  void BtnFunc_Click(int index);
  void BtnMainFunc_Click(int index);
  void BtnUse_Click(int index);
  void BtnUpdateFunc_Click(int index);
  void BtnTopFunc_Click(int index);
  void fpSpread_Click(int col, int row);
  void fpSpread_DblClick(int col, int row);
  void fpSpread_ButtonClicked(int col, int row, int buttonDown);
  // Enter in the grid.
  void fpSpread_Enter();

  // F2 add, F12 hand back, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // 0 while "사용" is shown, 1 for "사용안함".
  int UseTab() const { return useTab_; }
  bool IsNewCode() const { return newCode_; }

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitCodeGrid();
  void LoadCodeList();
  void Search();
  void AddCode();
  void EditCode(int row);
  void SaveCode();
  void DeleteCode(int row);
  void HandBack();
  void MarkRow(int row);
  void BtnUse_Look();
  QString PanelCaption() const;

  QString basicType_;
  bool newCode_ = false;
  int useTab_ = 0;
};
