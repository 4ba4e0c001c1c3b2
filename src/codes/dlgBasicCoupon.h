// The coupon kinds of BasicCoupon: kept here (add, edit, delete) and handed
// back to the customer editor, which opens the dialog as its coupon picker.
//
// Opening: nFrmNm = caller key, optionally TxtSerch, then ShowModal().
#pragma once
#include <QString>
#include <functional>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Spread;

class dlgBasicCoupon : public Form {
  Q_OBJECT
  Q_PROPERTY(QString nFrmNm MEMBER nFrmNm)
 public:
  dlgBasicCoupon();

  QString nFrmNm;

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
  ControlArray<QLineEdit> txtUpdate;      // 0 name, 1 amount, 2 number of uses
  ControlArray<QFrame> PLtxtBack;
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
  bool IsNewKind() const { return newCode_; }

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;

 private:
  void InitCouponGrid();
  void LoadCouponList();
  void Search();
  void AddCode();
  void EditCode(int row);
  void SaveCode();
  void DeleteCode(int row);
  void HandBack();
  void MarkRow(int row);
  void BtnUse_Look();

  bool newCode_ = false;
  int useTab_ = 0;
};

namespace couponpicker {

// The active row of the coupon dialog.
struct PickedCoupon {
  QString key;    // CpCd
  QString name;   // CpNm
  QString count;  // CpCnt: the number of uses
};

// The coupon rows of the one picker registry (platform/forms/HandBack.h, kind
// handback::kCoupon): the writer of a caller key, registered by the editor
// that opens the dialog; a key registered twice stops the program.
void RegisterTarget(const QString& callerKey, std::function<void(const PickedCoupon&)> writer);
bool HasTarget(const QString& callerKey);
// Runs the writer of the key; false when the key is unknown.
bool HandBack(const QString& callerKey, const PickedCoupon& kind);

// The customer editor's writes: the kind into the coupon field (Text the name,
// Tag the key), its number of uses as the total count, and, when a current
// use count is present, the question whether to start it again.
void WriteCustomerCoupon(QLineEdit* coupon, QLineEdit* totalCount, QLineEdit* currentCount, const PickedCoupon& kind);

}  // namespace couponpicker
