// Hostile text in the staff and branch screens' search and edit fields:
// nothing is written that should not be, wildcards match literally.
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "staff/dlgUpdateAgent.h"
#include "staff/frmAdmin.h"
#include "staff/frmAgent.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Gives each test one row named kWildName and one named kPlainName in both Agent and Admin, so a
// search can be checked for what it finds and for what it leaves out.
class StaffHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    Exec("INSERT INTO Agent (AgentNm, AgStatus, RegDt) VALUES (?, '0', '2026-12-01 09:00:00'), "
         "(?, '0', '2026-12-01 09:00:00')",
         {kWildName, kPlainName});
    Exec("INSERT INTO Admin (AdminNm, LoginID, Approve, UseType, RegDt) VALUES "
         "(?, 'wild', '1', '0', '2026-12-01 09:00:00'), (?, 'plain', '1', '0', '2026-12-01 09:00:00')",
         {kWildName, kPlainName});
  }
  void TearDown() override {
    // Find gives null for a form that does not exist, which is skipped. The windows go before the
    // base class tears down, also when a test stopped halfway and left one open.
    for (const char* name : {"dlgUpdateAgent", "frmAdmin", "frmAgent"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(StaffHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  {
    SCOPED_TRACE("staff list");
    auto& w = forms::Get<frmAdmin>();
    w.Load();
    w.Activate();
    w.CbSerch->setCurrentIndex(0);  // the name
    // The helper gets the box to fill, the grid to read and the action that runs the search.
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
  {
    SCOPED_TRACE("branch list");
    auto& w = forms::Get<frmAgent>();
    w.Load();
    w.Activate();
    w.CbSerch->setCurrentIndex(0);
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
}

TEST_F(StaffHostileInputTest, TheBranchEditorStoresANameAsItsFieldHoldsItOrRefusesIt) {
  // The three steps open a new record and return its name box, press save, and close the editor if
  // it still exists. The strings name the table, the name column and the key column to look in.
  SaveEach({[] {
              auto& d = forms::Get<dlgUpdateAgent>();
              // Set before Load, as an opener must do.
              d.pboolAdd = true;
              d.Load();
              return d.txtUpdate(1);
            },
            [] { forms::Get<dlgUpdateAgent>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdateAgent")) f->Unload();
            },
            "Agent", "AgentNm", "AgentCd"});
}

}  // namespace
