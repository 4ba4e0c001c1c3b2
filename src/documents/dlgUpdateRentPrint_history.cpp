// What the history picker's record writes into the statement editor.
#include "documents/dlgUpdateRentPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "statistics/dlgSerchRentList.h"

#include <QLineEdit>

namespace {

// The remark first: SetTarget dates the lines it appends from it.
const bool kStatementHistoryRows = [] {
  handback::Register<rentalhistory::PickedRecord>(
      handback::kRentalHistory, QStringLiteral("dlgUpdateRentPrint"), [](const rentalhistory::PickedRecord& picked) {
        auto* f = forms::Existing<dlgUpdateRentPrint>();
        if (!f) return;
        f->txtUpdate(5)->setText(picked.dateText);
        f->SetTarget(picked.kind, int(picked.key));
      });
  return true;
}();

}  // namespace
