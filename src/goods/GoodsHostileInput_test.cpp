// Hostile text in the goods screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "core/UserAdminView.h"
#include "goods/dlgGoodSelect.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "goods/frmGood_Mst.h"
#include "goods/frmGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Starts each test with two categories and one item in each: the first pair carries kWildName, the
// second kPlainName, so that a search can tell a literal match from a wildcard one. The names are
// bound as parameters, so the SQL text does not depend on what they hold.
class GoodsHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
         "('G000000001', ?, 1, '1', 1, NULL), ('G000000002', ?, 1, '1', 2, NULL)",
         {kWildName, kPlainName});
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, MstCd_1, RegDt) VALUES "
         "(1, 'C000000001', ?, '0', 'G000000001', '2026-12-01 09:00:00'), "
         "(2, 'C000000002', ?, '0', 'G000000002', '2026-12-01 09:00:00')",
         {kWildName, kPlainName});
  }
  void TearDown() override {
    // Windows still registered after a test that ended early are unloaded here, before the base
    // fixture tears down; a name that is not found is passed over.
    for (const char* name : {"dlgUpdateGood_Sub", "dlgGoodSelect", "frmGood_Sub", "frmGood_Mst"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

// Runs the same search check on three windows in turn, each handing over its search field, its
// grid and its own search action. The trace names the window in a failure message.
TEST_F(GoodsHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  {
    SCOPED_TRACE("goods list");
    auto& w = forms::Get<frmGood_Sub>();
    w.Load();
    w.Activate();
    w.CbSerch->setCurrentIndex(0);  // the name
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
  {
    SCOPED_TRACE("goods picker");
    auto& p = forms::Get<dlgGoodSelect>();
    // Set before Load(), so that the values are there when the picker loads.
    p.nFrm = QStringLiteral("dlgUpdateGood_Sub");
    p.nType = 1;
    p.Load();
    p.CbSerch->setCurrentIndex(0);
    SearchEach(p.TxtSerch, p.fpSpread, [&] { p.BtnSerch_Click(); });
    p.Unload();
  }
  {
    SCOPED_TRACE("category list");
    auto& m = forms::Get<frmGood_Mst>();
    m.Load();
    m.Activate();
    SearchEach(m.TxtSerch(1), m.fpSpread(1), [&] { m.BtnMainFunc_Click(1); });
    m.Unload();
  }
}

// The editor's name, with a category chosen so that only the name can refuse.
TEST_F(GoodsHostileInputTest, TheEditorStoresANameAsItsFieldHoldsItOrRefusesIt) {
  // SaveEach gets three steps (open the editor and return its name field, press button 0, close
  // the editor), then the table, the name column and the key column.
  SaveEach({[] {
              auto& d = forms::Get<dlgUpdateGood_Sub>();
              d.pboolAdd = true;
              d.Load();
              d.show();
              d.CbGood(0)->setCurrentIndex(d.CbGood(0)->findData(1));
              return d.txtUpdate(3);
            },
            [] { forms::Get<dlgUpdateGood_Sub>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdateGood_Sub")) f->Unload();
            },
            "Good_Sub", "GoodNm", "GoodCd"});
}

}  // namespace
