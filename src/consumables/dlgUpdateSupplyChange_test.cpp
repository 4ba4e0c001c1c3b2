// The replacement editor, opened from the goods editor's consumables tab as
// a user opens it: the next date follows the done date and the cycle only,
// the cycle is a whole number of days, a consumable is required, and a save
// keeps the item's current replacement right and reloads the tab.
#include "consumables/dlgUpdateSupplyChange.h"

#include "consumables/ConsumablesTest.h"
#include "core/ScreenValues.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace vb;

namespace {

// Each test starts with one goods item, two consumables of category 70 and one current
// replacement, RpID 21, and reaches the editor through the goods editor's tab, so the opener's
// part of the work is tested as well.
class ReplacementEditorTest : public ConsumablesTest {
 protected:
  void SetUp() override {
    ConsumablesTest::SetUp();
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('G000000001', '카메라', 1)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, MstCd_1) VALUES (1, 'C000000001', '캐논 R5', 'G000000001')");
    // The cycle is 90 days and the cost 3000; the next consumable has a cycle of 0 and no cost,
    // which tells a stored zero from a missing value.
    filter_ = AddSupply("에어필터", 70, 90, 3000);
    AddSupply("필터 점검", 70, 0, QVariant());
    // RSeq 0 marks the item's current replacement. The dates agree with the cycle: 90 days after
    // 2023-12-01 is 2024-02-29.
    Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt) VALUES "
         "(21, 1, 0, 70, ?, '2023-12-01', '2024-02-29', 90, 3000)",
         {filter_});
    // A new replacement starts on today's date, so the clock has to stand still for the expected
    // 2026-12-10.
    FixClock("2026-12-10 10:00:00");
  }
  dlgUpdateGood_Sub& Goods() {
    auto& g = forms::Get<dlgUpdateGood_Sub>();
    g.pboolAdd = false;
    OnModal("dlgUpdateGood_Sub", [](Form&) {});
    g.Sp_GetGood(1);
    g.show();
    // Tab 2 lists the replacements; the buttons that FromTab presses act on it.
    g.OptTab_Click(2);
    return g;
  }
  // Opens the editor from the tab (0 new, 1 the active row) and runs `drive` on it.
  void FromTab(int command, const std::function<void(dlgUpdateSupplyChange&)>& drive) {
    auto& g = Goods();
    // The expectations inside the driver run only if the editor opens. Without this flag a test
    // whose editor never appeared would pass.
    bool shown = false;
    OnModal("dlgUpdateSupplyChange", [&](Form& f) {
      shown = true;
      drive(static_cast<dlgUpdateSupplyChange&>(f));
    });
    g.BtnSubFunc_Click(command);
    EXPECT_TRUE(shown);
  }
  // The done date is read-only, so it can be changed only through the calendar. A failed ASSERT
  // here leaves this helper alone, not the test that called it.
  static void PickDoneDate(dlgUpdateSupplyChange& d, const QDate& day) {
    d.BtnDtSelect_Click(0);
    ASSERT_TRUE(d.PlMonthView->isVisible());
    d.MonthView_DateClick(day);
  }
  qint64 filter_ = 0;
};

}  // namespace

TEST_F(ReplacementEditorTest, ANewReplacementTakesItsNextDateFromTheCycleAndBecomesCurrent) {
  FromTab(0, [&](dlgUpdateSupplyChange& d) {
    EXPECT_EQ(TagOf(d.LblGoodCd), "1");
    EXPECT_EQ(d.txtChangeDt->text(), "2026-12-10");
    // Until a category is chosen the consumables hold nothing but their title row.
    EXPECT_EQ(d.CbType(1)->count(), 1);
    PickDoneDate(d, QDate(2024, 3, 5));
    EXPECT_FALSE(d.PlMonthView->isVisible());
    Choose(d.CbType(0), "필터류");
    Choose(d.CbType(1), "에어필터");
    EXPECT_EQ(d.txtUpdate(0)->text(), "90");
    EXPECT_EQ(d.txtUpdate(2)->text(), "3,000");
    // 26 days are left in March, April has 30 and May 31, which makes 87; three more lead to 3
    // June.
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-06-03");
    // A next date typed by hand survives a change of the cost.
    d.txtUpdate(1)->clear();
    // Only digits are typed; the field itself ends up with the hyphens.
    testsupport::TypeText(d.txtUpdate(1), "20240701");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-07-01");
    d.txtUpdate(2)->clear();
    testsupport::TypeText(d.txtUpdate(2), "3500");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-07-01");
    testsupport::TypeText(d.txtUpdate(3), "정기 교체");
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(LastMessage().text, "정상적으로 소모품 교환내역을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "소모품 교환 등록완료");
  const adodb::ResultData row = Query("SELECT RSeq, SpCategory, RpSDt, RpEDt, RpCycle, RpAmt, Remark, RegDt "
                                      "FROM Good_Service WHERE RpID <> 21");
  ASSERT_EQ(row.rows.size(), 1);
  // The new row takes RSeq 0, and the check on RpID 21 further down shows the former current row
  // moved to 1.
  EXPECT_EQ(row.rows[0][0].toInt(), 0);
  EXPECT_EQ(row.rows[0][1].toInt(), 70);
  EXPECT_EQ(row.rows[0][2].toString(), "2024-03-05");
  EXPECT_EQ(row.rows[0][3].toString(), "2024-07-01");
  EXPECT_EQ(row.rows[0][4].toInt(), 90);
  // The field groups thousands while it is edited, but the amount is stored as a plain number.
  EXPECT_EQ(row.rows[0][5].toLongLong(), 3500);
  EXPECT_EQ(row.rows[0][6].toString(), "정기 교체");
  EXPECT_EQ(Scalar("SELECT RSeq FROM Good_Service WHERE RpID = 21").toInt(), 1);
  // The goods editor's tab was read again: the new row leads.
  auto& g = forms::Get<dlgUpdateGood_Sub>();
  ASSERT_EQ(g.fpSpread->MaxRows(), 2);
  // The column comes first and the row second: this is the done date of the top row.
  EXPECT_EQ(g.fpSpread->GetText(2, 1), "2024-03-05");
  EXPECT_EQ(g.PlCount->text(), "총 2회");
}

// Blank and "0" are separate cases: a blank cycle gives no next date and is stored as NULL, while
// 0 makes the item due on the done date. "1000" also passes through the regrouping to "1,000" and
// must still be stored as 1000.
TEST_F(ReplacementEditorTest, TheCycleDecidesTheNextDateAndOnlyAWholeNumberOfDaysIsSaved) {
  const struct {
    const char* cycle;
    const char* next;     // after typing the cycle
    const char* refused;  // nullptr: saved
  } cases[] = {
      {"0", "2024-03-05", nullptr},
      {"", "", nullptr},
      {"-5", "", "교환주기 : 올바른 주기가 아닙니다. 다시 입력하여 주십시오."},
      {"1.5", "", "교환주기 : 올바른 주기가 아닙니다. 다시 입력하여 주십시오."},
      {"1000", "2026-11-30", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cycle);
    // Removes what the previous case saved, so that the queries below find at most this case's row
    // beside RpID 21.
    Exec("DELETE FROM Good_Service WHERE RpID <> 21");
    ClearMessages();
    bool stillOpen = false;
    FromTab(0, [&](dlgUpdateSupplyChange& d) {
      PickDoneDate(d, QDate(2024, 3, 5));
      Choose(d.CbType(0), "필터류");
      Choose(d.CbType(1), "에어필터");
      // Takes away the 90 that came with the consumable. For the blank case this is the whole
      // input, and it has to clear the next date as well.
      d.txtUpdate(0)->clear();
      testsupport::TypeText(d.txtUpdate(0), QString::fromUtf8(c.cycle));
      EXPECT_EQ(d.txtUpdate(1)->text(), QString::fromUtf8(c.next));
      d.BtnFunc_Click(0);
      // Noted before the Unload, which would hide whether the save itself had closed the editor. A
      // refused save leaves it open, and the test must then close it for the next case to start.
      stillOpen = d.IsLoaded();
      if (stillOpen) d.Unload();
    });
    if (c.refused) {
      EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.refused));
      EXPECT_EQ(LastMessage().title, "교환주기");
      EXPECT_TRUE(stillOpen);
      // Only the row from SetUp is left, so the refused save wrote nothing.
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Service").toInt(), 1);
    } else {
      EXPECT_EQ(LastMessage().title, "소모품 교환 등록완료");
      const adodb::ResultData row = Query("SELECT RpCycle, RpEDt FROM Good_Service WHERE RpID <> 21");
      ASSERT_EQ(row.rows.size(), 1);
      EXPECT_EQ(row.rows[0][1].toString(), QString::fromUtf8(c.next));
      if (QString::fromUtf8(c.cycle).isEmpty()) EXPECT_TRUE(row.rows[0][0].isNull());
      else EXPECT_EQ(row.rows[0][0].toString(), QString::fromUtf8(c.cycle));
    }
  }
  // A consumable whose own cycle is 0 is due again on its done date.
  FromTab(0, [&](dlgUpdateSupplyChange& d) {
    PickDoneDate(d, QDate(2024, 3, 5));
    Choose(d.CbType(0), "필터류");
    Choose(d.CbType(1), "필터 점검");
    EXPECT_EQ(d.txtUpdate(0)->text(), "0");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-03-05");
    d.Unload();
  });
}

// Tries the save twice: with nothing chosen at all, and after a category was chosen and taken
// back.
TEST_F(ReplacementEditorTest, ASaveWithoutAConsumableIsRefused) {
  FromTab(0, [&](dlgUpdateSupplyChange& d) {
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "필수항목 : 처리항목은 필수항목입니다. 반드시 선택하여 주십시오.!!!");
    EXPECT_EQ(LastMessage().title, "처리항목");
    Choose(d.CbType(0), "필터류");
    Choose(d.CbType(0), "          --   소모품분류  --");  // back to the title row empties the consumables
    EXPECT_EQ(d.CbType(1)->count(), 1);
    // Clears the first refusal, which has the same title; otherwise the check below would pass on
    // the old message.
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "처리항목");
    EXPECT_TRUE(d.IsLoaded());
    d.Unload();
  });
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Service").toInt(), 1);
}

// The driver runs when the editor is shown, so its first expectations prove that the row was
// loaded by then. The category is out of use, yet it must still be displayed and survive the save.
TEST_F(ReplacementEditorTest, AnEditLoadsTheRowBeforeTheEditorShowsAndKeepsItsCategory) {
  Exec("UPDATE BasicCode SET IsUse = '0' WHERE BasicCd = 70");  // the category retired since
  auto& g = Goods();
  // The edit button works on the active row, here the only one, RpID 21.
  g.fpSpread->SetActiveCell(1, 1);
  bool shown = false;
  OnModal("dlgUpdateSupplyChange", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateSupplyChange&>(f);
    EXPECT_EQ(d.Caption(), "교환 수정");
    EXPECT_EQ(d.Label6->text(), "교환 수정");
    EXPECT_EQ(d.record.key, "21");
    EXPECT_EQ(d.txtChangeDt->text(), "2023-12-01");
    EXPECT_EQ(d.CbType(0)->currentText(), "필터류");
    EXPECT_EQ(d.CbType(1)->currentText(), "에어필터");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-02-29");
    // Choosing the cost again leaves the stored next date.
    d.txtUpdate(2)->clear();
    testsupport::TypeText(d.txtUpdate(2), "4000");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2024-02-29");
    d.BtnFunc_Click(0);
  });
  g.BtnSubFunc_Click(1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(LastMessage().text, "정상적으로 소모품 교환내역을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "소모품 교환 수정완료");
  const adodb::ResultData row = Query("SELECT RSeq, SpCategory, RpAmt, RpEDt, EditDt FROM Good_Service WHERE RpID = 21");
  // Editing the item's current replacement leaves it current.
  EXPECT_EQ(row.rows[0][0].toInt(), 0);
  EXPECT_EQ(row.rows[0][1].toInt(), 70);
  EXPECT_EQ(row.rows[0][2].toLongLong(), 4000);
  EXPECT_EQ(row.rows[0][3].toString(), "2024-02-29");
  EXPECT_FALSE(row.rows[0][4].toString().isEmpty());
}

// Deletes from the tab without opening the replacement editor; the remaining row has to move up
// from RSeq 1 to 0.
TEST_F(ReplacementEditorTest, DeletingTheCurrentReplacementOnTheTabMakesTheEarlierCurrent) {
  // RpID 21 is set back first, so that RpID 22 can go in as the current row with RSeq 0.
  Exec("UPDATE Good_Service SET RSeq = 1 WHERE RpID = 21");
  Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SpCategory, SupplyID, RpSDt) VALUES (22, 1, 0, 70, ?, '2024-03-01')",
       {filter_});
  auto& g = Goods();
  // Column 1 holds the RpID; this makes sure that the row about to be deleted is the current one.
  ASSERT_EQ(g.fpSpread->GetText(1, 1), "22");
  g.fpSpread->SetActiveCell(1, 1);
  // The reply has to be set before the click, because the deletion asks for it while the click is
  // still running.
  Answer(vbYes);
  g.BtnSubFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "교환내역 삭제 : 정상적으로 교환내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT RSeq FROM Good_Service WHERE RpID = 21").toInt(), 0);
  EXPECT_EQ(g.fpSpread->MaxRows(), 1);
}
