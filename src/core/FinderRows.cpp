/*
 * Sorts picker keys into partner and customer rows and opens the finders. The customer finder is
 * reached through a stored function, the address finder by its form name.
 */
#include "core/FinderRows.h"

#include "platform/forms/CallByName.h"

namespace customerpicker {

bool IsPartnerKey(const QString& key) {
  // Editors of other folders register their keys under handback::kPartner.
  return key == QLatin1String("dlgUpdateGood_Sub") || key == QLatin1String("dlgUpdateHar") ||
         key == QLatin1String("dlgUpdateGoodStock") || handback::Has(handback::kPartner, key);
}

const QString& KindOf(const QString& key) { return IsPartnerKey(key) ? handback::kPartner : handback::kCustomer; }

}  // namespace customerpicker

namespace finders {
namespace {
std::function<void(const CustomerSearch&)>& CustomerSearchOpener() {
  // Built on first use, so a static initializer in another file can already set it.
  static std::function<void(const CustomerSearch&)> opener;
  return opener;
}
}  // namespace

void SetCustomerSearchOpener(std::function<void(const CustomerSearch&)> opener) {
  CustomerSearchOpener() = std::move(opener);
}

bool OpenCustomerSearch(const CustomerSearch& search) {
  if (!CustomerSearchOpener()) return false;
  CustomerSearchOpener()(search);
  return true;
}

bool OpenAddressSearch(const QString& addrType) {
  Form* picker = forms::GetByName(QStringLiteral("dlgAddressSerch"));
  if (!picker) return false;
  picker->Load();
  // Set between Load and ShowModal, because ShowModal returns only once the dialog has closed.
  forms::SetControlTag(picker, QStringLiteral("lblAddrType"), addrType);
  picker->ShowModal();
  return true;
}

}  // namespace finders
