// Hostile text in the cash book's search and edit fields: nothing is written
// that should not be, wildcards match literally, nothing crashes.
#include "cashbook/dlgCashCode.h"
#include "cashbook/dlgUpdateCash.h"
#include "cashbook/frmCashPayment.h"
#include "cashbook/frmCashPaymentReport.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Drives the real cash-book windows with the shared hostile texts. The helpers here bring a window
// to the state in which one field can be tested; the searching, saving and comparing come from
// HostileInputTest.
class CashbookHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2024-03-20 10:20");
    // One entry and one account item for each of the two names, so a search for the wildcard name
    // that matched by pattern could show itself by also finding the plain one.
    for (const QString& name : {kWildName, kPlainName}) {
      Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashPayType, CashTargetNm, Remark, RegDt) "
           "VALUES ('2024-03-20', '0', 2, 1000, 63, ?, ?, '2024-03-20 09:00:00')",
           {name, name});
      Exec("INSERT INTO CashCodeSub (CashMstCd, CashSubNm, IsUse) VALUES (1, ?, '1')", {name});
    }
  }
  // Unloads whichever of the windows a test left registered before the base fixture is torn down,
  // so that none carries its state into the next test.
  void TearDown() override {
    for (const char* name : {"dlgUpdateCash", "dlgCashCode", "frmCashPaymentReport", "frmCashPayment"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
  // A new income of 45,000 for the rent item, so that only the field under test can refuse.
  static dlgUpdateCash& NewIncome() {
    auto& d = forms::Get<dlgUpdateCash>();
    // The add mode is set and the calling form cleared before Load, so the dialog loads as a new
    // entry without a caller.
    d.pboolAdd = true;
    d.pFrm.clear();
    d.Load();
    d.CbType->setCurrentIndex(d.CbType->findText("대여료"));
    d.txtUpdate(2)->setText("45000");
    return d;
  }
  // Loads the window only the first time. Later calls return the same one with its edit panel
  // still open, which the separate open, save and close steps below depend on.
  static dlgCashCode& Chart() {
    auto& d = forms::Get<dlgCashCode>();
    if (!d.IsLoaded()) {
      d.Load();
      d.Activate();
    }
    return d;
  }
};

TEST_F(CashbookHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmCashPayment>({0, 1});  // the content, the counterpart
  // The entries by account item show the counterpart and the content.
  SearchEachField<frmCashPaymentReport>({0, 1}, [](frmCashPaymentReport& w) { w.TabControl->ClickTab(1); });
  {
    SCOPED_TRACE("account items");
    auto& d = Chart();
    SearchEach(d.TxtSerch, d.fpSpreadSub, [&] { d.BtnMainFunc_Click(3); });
  }
}

TEST_F(CashbookHostileInputTest, TheEntryEditorStoresTheCounterpartAndContentAsTheirFieldsHoldThem) {
  const auto close = [] {
    if (Form* f = forms::Find("dlgUpdateCash")) f->Unload();
  };
  const auto save = [] { forms::Get<dlgUpdateCash>().BtnFunc_Click(0); };
  // The three steps open a new entry and hand back the field, save it, and unload the dialog; the
  // names after them say which table, column and key to read the result from.
  SaveEach({[] { return NewIncome().txtUpdate(1); }, save, close, "CashPayment", "CashTargetNm", "CashCd"});
  SaveEach({[] { return NewIncome().txtRemark; }, save, close, "CashPayment", "Remark", "CashCd"});
}

TEST_F(CashbookHostileInputTest, TheChartStoresCategoryAndItemTextsAsTheirFieldsHoldThem) {
  SaveEach({[] {
              auto& d = Chart();
              d.BtnMainFunc_Click(0);
              return d.txtUpdateMst;
            },
            [] { Chart().BtnUpdateMstFunc_Click(0); }, [] { Chart().PlUpdateMst->hide(); }, "CashCodeMst",
            "CashMstNm", "CashMstCd"});
  SaveEach({[] {
              auto& d = Chart();
              d.BtnMainFunc_Click(1);
              return d.txtUpdateSub(0);
            },
            [] { Chart().BtnUpdateSubFunc_Click(0); }, [] { Chart().PlUpdateSub->hide(); }, "CashCodeSub",
            "CashSubNm", "CashSubCd"});
  // Numbers the item names (메모과목1, 메모과목2 and so on), so every round saves an item with its own
  // valid name and only the remark holds the text under test.
  int n = 0;
  SaveEach({[&n] {
              auto& d = Chart();
              d.BtnMainFunc_Click(1);
              d.txtUpdateSub(0)->setText(QStringLiteral("메모과목%1").arg(++n));
              return d.txtUpdateSub(1);
            },
            [] { Chart().BtnUpdateSubFunc_Click(0); }, [] { Chart().PlUpdateSub->hide(); }, "CashCodeSub", "Remark",
            "CashSubCd"});
}

}  // namespace
