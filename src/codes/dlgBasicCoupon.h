// The coupon kinds of BasicCoupon: kept here (add, edit, delete) and handed
// back to the customer editor, which opens the dialog as its coupon picker.
//
// Opening: nFrmNm = caller key, optionally TxtSerch, then ShowModal().
#pragma once
#include <QString>
#include <functional>

#include "codes/CodeListPicker.h"

class dlgBasicCoupon : public CodeListPicker {
  Q_OBJECT
 public:
  dlgBasicCoupon();

  // txtUpdate: 0 name, 1 amount, 2 number of uses.
  bool IsNewKind() const { return IsNew(); }

 protected:
  void InitListGrid() override;
  void ReadRows() override;
  void FillPanel(int row) override;
  void SaveCode() override;
  void DeleteCode(int row) override;
  void HandBack() override;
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
