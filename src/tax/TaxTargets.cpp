// What the customer and partner search writes into the tax invoice editor:
// the chosen customer or trade partner into the block of the other party.
#include "customers/dlgSerchCustom.h"
#include "core/ScreenValues.h"
#include "platform/forms/FormRegistry.h"
#include "tax/dlgUpdateTax.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TaxParty {
  QString values[6];  // registration number, firm, representative, address, type, item
  QString staff, email, phone;
};

// A row of the customer grid: the firm name when there is one, else the
// person; the representative falls back on that name.
TaxParty TaxCustomerParty(const customerpicker::PickedRow& row) {
  const QString name = row.Cell(31).isEmpty() ? row.Cell(2) : row.Cell(31);
  const QString representative = row.Cell(28).isEmpty() ? name : row.Cell(28);
  return {{row.Cell(3), name, representative, row.Cell(16) + u' ' + row.Cell(17), row.Cell(29), row.Cell(30)},
          row.Cell(2),
          row.Cell(18),
          row.Cell(5)};
}

// A row of the partner grid.
TaxParty TaxPartnerParty(const customerpicker::PickedRow& row) {
  const QString representative = row.Cell(6).isEmpty() ? row.Cell(4) : row.Cell(6);
  return {{row.Cell(5), row.Cell(4), representative, row.Cell(11), row.Cell(12), row.Cell(13)},
          row.Cell(14),
          row.Cell(16),
          row.Cell(15)};
}

const bool kTaxSearchTarget = [] {
  customerpicker::RegisterTarget(QStringLiteral("TAX"), [](const customerpicker::PickedRow& row) {
    auto* f = forms::Existing<dlgUpdateTax>();
    if (!f || !f->IsLoaded()) return;
    const bool supplier = f->BtnItemSelect(0)->isVisibleTo(f);
    if (!supplier && !f->BtnItemSelect(1)->isVisibleTo(f)) return;
    ControlArray<QLineEdit>& block = supplier ? f->LblInputTax : f->LblOutPutTax;
    const TaxParty p = row.partner ? TaxPartnerParty(row) : TaxCustomerParty(row);
    for (int i = 0; i < 6; ++i) block(i)->clear();
    SetTagOf(f->BtnItemSelect(supplier ? 0 : 1), row.Cell(1));
    for (int i = 0; i < 6; ++i) block(i)->setText(p.values[i]);
    f->LblStaff->setText(p.staff);
    f->LblEmail->setText(p.email);
    f->LblTelNo->setText(p.phone);
    // A customer's key goes to CustCd, a partner's to CorpCd.
    SetTagOf(f->lblCustCorp, row.partner ? QStringLiteral("CORP") : QStringLiteral("CUST"));
  });
  return true;
}();

}  // namespace
