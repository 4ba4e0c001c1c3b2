// Hostile text in the reservation and contract lists' search: nothing is
// written, wildcards match literally, nothing crashes.
#include "rental_lists/RentalListTestFixture.h"
#include "rental_lists/frmOrder.h"
#include "rental_lists/frmRenter.h"
#include "tests/support/HostileInput.h"

#include <QLineEdit>

namespace {

using RentalListsHostileInputTest = HostileInputOn<RentalListTest>;

TEST_F(RentalListsHostileInputTest, SearchTakesAnyTextLiterally) {
  for (const QString& name : {testsupport::kWildName, testsupport::kPlainName}) {
    // The defaults give status 0 and no OutDt; the copy below changes just the status and OutDt,
    // so each name ends with one order of either kind.
    OrderRow reservation;
    // With cust set, AddOrder does not add its own default customer, and both orders belong to the
    // name under test.
    reservation.cust = AddCustomer(name);
    AddOrder(reservation);
    OrderRow out = reservation;
    out.status = QStringLiteral("1");
    out.outDt = QStringLiteral("2024-05-12 10:00");
    AddOrder(out);
  }
  {
    SCOPED_TRACE("reservation list");
    auto& w = Open<frmOrder>();
    w.CbSerch->setCurrentIndex(0);  // the customer's name
    // The search runs through the button's handler, so the text takes the path a user's text
    // takes.
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
  {
    SCOPED_TRACE("contract list");
    auto& w = Open<frmRenter>();
    w.CbSerch->setCurrentIndex(0);
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
}

}  // namespace
