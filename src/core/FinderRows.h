// The customer, partner and address finders as their callers see them: the
// rows they hand back, and opening them. The finders' screens live with the
// customers; an editor of any folder registers its own row here, in its own
// file, and opens a finder without knowing its screen:
//
//   static const bool kPick = [] {
//     customerpicker::RegisterTarget("dlgUpdateCounsel", [](const customerpicker::PickedRow& row) { ... });
//     addresspicker::RegisterFields<dlgUpdateAgent>("AGENT", 5, 6, 7);
//     return true;
//   }();
//   finders::OpenCustomerSearch({.callerKey = "dlgUpdateCounsel", .text = name});
#pragma once
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace customerpicker {

// The chosen row, its cells trimmed; Cell(1) is the key.
struct PickedRow {
  QStringList cells;  // cells[0] is column 1
  bool partner = false;
  QString Cell(int column) const { return cells.value(column - 1); }
};

// True for the keys of the partner editors and those registered as partner rows.
bool IsPartnerKey(const QString& key);

// The customer and partner rows of the one picker registry: the partner
// editors' keys under handback::kPartner, every other under kCustomer.
using Writer = std::function<void(const PickedRow&)>;
const QString& KindOf(const QString& key);
inline void RegisterTarget(const QString& key, Writer writer) {
  handback::Register<PickedRow>(KindOf(key), key, std::move(writer));
}
inline bool HasTarget(const QString& key) { return handback::Has(KindOf(key), key); }
inline QStringList TargetKeys() { return handback::Keys(handback::kCustomer) + handback::Keys(handback::kPartner); }
// Runs the writer of the key (compared exactly); false for an unknown key.
inline bool HandBack(const QString& key, const PickedRow& row) { return handback::HandBack(KindOf(key), key, row); }

}  // namespace customerpicker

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

namespace finders {

// How an editor opens the customer (or partner) finder.
struct CustomerSearch {
  QString callerKey;            // the finder's nType: whose row it hands back
  std::optional<QString> text;  // typed into its search box, when given
  int field = -1;               // its search field (CbSerch), when 0 or more
  bool load = false;            // loaded before the values are set
};
// Shows the finder as a modal dialog; returns when it has closed. The
// finder's screen sets the opener; false when it is not installed.
bool OpenCustomerSearch(const CustomerSearch& search);
void SetCustomerSearchOpener(std::function<void(const CustomerSearch&)> opener);

// The address finder for the opener's key (the Tag of its lblAddrType), modal.
// False when the program has no address finder.
bool OpenAddressSearch(const QString& addrType);

}  // namespace finders
