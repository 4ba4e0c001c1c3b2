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

// The branch editor either refuses the name with a message or stores it as
// its field holds it; never a second row.
TEST_F(StaffHostileInputTest, TheBranchEditorStoresANameAsItsFieldHoldsItOrRefusesIt) {
  for (const auto& h : testsupport::HostileTexts()) {
    SCOPED_TRACE(h.name);
    const int before = Scalar("SELECT COUNT(*) FROM Agent").toInt();
    auto& d = forms::Get<dlgUpdateAgent>();
    d.pboolAdd = true;
    d.Load();
    d.txtUpdate(1)->setText(h.text);
    const QString held = d.txtUpdate(1)->text();
    ClearMessages();
    d.BtnFunc_Click(0);
    const int after = Scalar("SELECT COUNT(*) FROM Agent").toInt();
    ASSERT_LE(after - before, 1);
    EXPECT_FALSE(Messages().isEmpty());
    if (after > before) {
      const QString stored =
          Scalar("SELECT AgentNm FROM Agent WHERE AgentCd = (SELECT MAX(AgentCd) FROM Agent)").toString();
      EXPECT_TRUE(testsupport::StoredAsHeld(stored, held)) << stored.left(40).toStdString();
    }
    if (Form* f = forms::Find("dlgUpdateAgent")) f->Unload();
  }
}

}  // namespace
