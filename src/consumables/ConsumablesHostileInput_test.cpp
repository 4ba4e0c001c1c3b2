// Hostile text in the consumables screens' search and edit fields: nothing
// is written that should not be, wildcards match literally, nothing crashes.
#include "consumables/ConsumablesTest.h"
#include "consumables/dlgUpdateSupply.h"
#include "consumables/dlgUpdateSupplyChange.h"
#include "consumables/frmGood_Check.h"
#include "consumables/frmGood_Check_Tk.h"
#include "consumables/frmGood_Supply.h"
#include "core/ScreenValues.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Starts each test with one product and two supplies, one named kWildName and one kPlainName. Each
// supply carries its name in the remark too, so a search on either column can find it.
class ConsumablesHostileInputTest : public HostileInputOn<ConsumablesTest> {
 protected:
  void SetUp() override {
    HostileInputOn<ConsumablesTest>::SetUp();
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '캐논 R5')");
    for (const QString& name : {kWildName, kPlainName}) {
      const qint64 key = AddSupply(name, 70, 90, 3000);
      Exec("UPDATE Good_Supply SET Remark = ? WHERE SupplyID = ?", {name, key});
    }
  }
  // Unloads the editors before the lists, and all of them before the base fixture ends.
  void TearDown() override {
    for (const char* name : {"dlgUpdateSupplyChange", "dlgUpdateSupply", "frmGood_Supply", "frmGood_Check",
                             "frmGood_Check_Tk"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputOn<ConsumablesTest>::TearDown();
  }
};

TEST_F(ConsumablesHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmGood_Supply>({0, 1});
}

// A replacement done and due today of an item whose every searched column
// holds the name, for each name: both lists show it on their first tab.
TEST_F(ConsumablesHostileInputTest, TheReplacementListsTakeAnySearchTextLiterally) {
  // The clock stands on the day used for RpSDt and RpEDt below, so the rows count as done and due
  // today.
  FixClock("2026-12-10 10:00:00");
  const qint64 supply = AddSupply(QStringLiteral("에어필터"), 70, 90, 3000);
  int n = 1;
  for (const QString& name : {kWildName, kPlainName}) {
    // Raised before use, so the products start at 2; SetUp has already taken GoodCd 1.
    ++n;
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, BarCode) VALUES (?, ?, ?, ?, ?)",
         {n, name, name, name, name});
    Exec("INSERT INTO Good_Service (GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt, Remark, "
         "AdminCd, RegDt) VALUES (?, 0, 70, ?, '2026-12-10', '2026-12-10', 90, 3000, ?, 0, '2026-12-01 09:00:00')",
         {n, supply, name});
  }
  // Five search fields for the five columns that hold the name: GoodMNo, GoodNm, SerialNo, BarCode
  // and Remark.
  SearchEachField<frmGood_Check>({0, 1, 2, 3, 4});
  SearchEachField<frmGood_Check_Tk>({0, 1, 2, 3, 4});
}

TEST_F(ConsumablesHostileInputTest, TheEditorsStoreTheirTextsAsTheirFieldsHoldThem) {
  int n = 0;
  for (const auto& [field, column] : {std::pair{0, "SpNm"}, std::pair{3, "Remark"}}) {
    SCOPED_TRACE(column);
    // A plain copy, because a lambda cannot capture a structured binding before C++20.
    const int f = field;
    // Opens an editor that is ready to save and returns the field to be tested. The counter is
    // captured by reference and runs on across both columns, so each opening gets a new name and
    // meets no duplicate question.
    SaveEach({[&n, f]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateSupply>();
                d.pboolAdd = true;
                d.Load();
                d.txtUpdate(0)->setText(QStringLiteral("새 소모품%1").arg(++n));
                Choose(d.CbType, "필터류");
                return d.txtUpdate(f);
              },
              [] { forms::Get<dlgUpdateSupply>().BtnFunc_Click(0); },
              [] {
                // Uses Find rather than Get, because a successful save may already have closed the
                // editor and Get would bring one up again.
                if (Form* form = forms::Find("dlgUpdateSupply")) form->Unload();
              },
              "Good_Supply", QString::fromLatin1(column), "SupplyID"});
  }
  // The replacement's memo, and its next date, which refuses any text.
  for (const auto& [field, column, text] : {std::tuple{3, "Remark", true}, std::tuple{1, "RpEDt", false}}) {
    // For RpEDt the flag is false and the date message is expected in place of a stored text.
    SCOPED_TRACE(column);
    const int f = field;
    SaveEach({[f]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateSupplyChange>();
                d.pboolAdd = true;
                // The tag names product 1 from SetUp and is set before Load, so the form loads
                // with its product known.
                SetTagOf(d.LblGoodCd, "1");
                d.Load();
                // The category is chosen before the item, which is the plain-named supply from
                // SetUp.
                Choose(d.CbType(0), "필터류");
                Choose(d.CbType(1), kPlainName);
                return d.txtUpdate(f);
              },
              [] { forms::Get<dlgUpdateSupplyChange>().BtnFunc_Click(0); },
              [] {
                if (Form* form = forms::Find("dlgUpdateSupplyChange")) form->Unload();
              },
              "Good_Service", QString::fromLatin1(column), "RpID", QVariant(), text, false,
              text ? QStringList() : QStringList{QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.")}});
  }
}

}  // namespace
