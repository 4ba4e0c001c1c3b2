// The postcode search: finds the postal addresses of a dong, eup or myeon in
// the hosted address database and writes the chosen one, with the rest of
// the address the user typed, into the editor that opened it.
//
// Opening: the opener's key into the Tag of lblAddrType, then ShowModal().
// Each editor registers, in its own file, what its key writes:
//
//   static const bool kAddress = [] {
//     addresspicker::RegisterFields<dlgUpdateAgent>("AGENT", 5, 6, 7);
//     return true;
//   }();
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class Spread;

class dlgAddressSerch : public Form {
  Q_OBJECT
 public:
  dlgAddressSerch();

  QLabel* lblAddrType;  // Tag: the opener's key
  QLineEdit* txtAddress;
  QPushButton* BtnAddressSerch;
  ControlArray<QLabel> Label1;
  Spread* fpSpread1;
  QLineEdit* txtPostAddress;
  QLabel* Label2;  // the chosen postcode
  QLineEdit* txtLastAddress;
  QPushButton* BtnAddressApply;
  QPushButton* BtnAddressCancel;

  void BtnAddressSerch_Click();
  void BtnAddressApply_Click();
  void BtnAddressCancel_Click();
  void fpSpread1_Click(int col, int row);
  void fpSpread1_DblClick(int col, int row);

  // F5 applies, Esc closes.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  void Form_Load() override;

 private:
  void TakeActiveRow();
  bool chosen_ = false;  // an address was taken from the list
};

namespace addresspicker {

struct PickedAddress {
  QString zipCode;   // the postcode
  QString address;   // province, district, dong and village
  QString rest;      // what the user typed after it
  QString areaCode;  // the telephone area code, trimmed
};

// The address rows of the one picker registry (handback::kAddress), keyed by
// the Tag of lblAddrType.
using Writer = std::function<void(const PickedAddress&)>;
inline void RegisterTarget(const QString& key, Writer writer) {
  handback::Register<PickedAddress>(handback::kAddress, key, std::move(writer));
}
inline bool HasTarget(const QString& key) { return handback::Has(handback::kAddress, key); }
inline QStringList TargetKeys() { return handback::Keys(handback::kAddress); }
// Runs the writer of the key; false for a key nobody registered.
inline bool HandBack(const QString& key, const PickedAddress& address) {
  return handback::HandBack(handback::kAddress, key, address);
}

// The common row: postcode, address and rest into three txtUpdate fields of
// F's instance (none: nothing written).
template <class F>
void RegisterFields(const QString& key, int zipIndex, int addressIndex, int restIndex) {
  RegisterTarget(key, [=](const PickedAddress& a) {
    F* f = forms::Existing<F>();
    if (!f) return;
    f->txtUpdate(zipIndex)->setText(a.zipCode);
    f->txtUpdate(addressIndex)->setText(a.address);
    f->txtUpdate(restIndex)->setText(a.rest);
  });
}

}  // namespace addresspicker
