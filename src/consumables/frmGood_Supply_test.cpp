// The consumables list: the stock of each item, its filters and branch
// scope, and the delete, which the database refuses for an item in use.
#include "consumables/frmGood_Supply.h"

#include "consumables/ConsumablesTest.h"
#include "consumables/dlgUpdateSupply.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// Helpers for the tests below: grid rows are counted from 1 here, and the item name stands in
// column 4.
class SupplyListTest : public ConsumablesTest {
 protected:
  // Rows added before this call are in the list it returns; a change made directly in the database
  // afterwards stays unseen until the form searches again, which the delete test relies on.
  frmGood_Supply& Open() {
    auto& f = forms::Get<frmGood_Supply>();
    f.Load();
    f.Activate();
    return f;
  }
  static QStringList Column(frmGood_Supply& f, int col) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(col, r);
    return out;
  }
  // A missing name gives indexOf -1 and so row 0, which is no grid row; callers check for a result
  // above 0.
  static int RowOf(frmGood_Supply& f, const QString& name) { return int(Column(f, 4).indexOf(name)) + 1; }
};

}  // namespace

TEST_F(SupplyListTest, EachItemShowsItsStockInLessOutAndTheFiltersNarrowTheList) {
  const qint64 filter = AddSupply("에어필터", 70, 90, 3000);
  const qint64 lamp = AddSupply("램프 100%", 71, 180, 20000, 1);
  const qint64 old = AddSupply("구형 벨트", 72, QVariant(), QVariant(), QVariant(), "0");
  // InOut '0' is a booking in and '1' a booking out: the filter has 5 + 3 - 2 = 6 and the lamp,
  // with nothing booked in, 0 - 4 = -4. Stock may thus go below zero.
  Exec("INSERT INTO Good_Stock (InOut, StockCd, SCnt) VALUES ('0', ?, 5), ('0', ?, 3), ('1', ?, 2), ('1', ?, 4), "
       "('0', ?, NULL)",
       {filter, filter, filter, lamp, old});
  // Only the lamp is changed on the day the clock is fixed to, so the "changed today" case must
  // find it alone.
  Exec("UPDATE Good_Supply SET UpdateDt = '2026-12-10 15:00:00' WHERE SupplyID = ?", {lamp});
  FixClock("2026-12-10 10:00:00");

  auto& f = Open();
  ASSERT_EQ(f.TabControl->Tabs(), 3);  // the retired category has no tab
  EXPECT_EQ(f.TabControl->tabText(1), "     필터류    ");
  EXPECT_EQ(Column(f, 4), QStringList({"에어필터", "램프 100%"}));  // in use, by category and name
  EXPECT_EQ(f.fpSpread->GetText(7, 1), "6");
  EXPECT_EQ(f.fpSpread->GetText(7, 2), "-4");
  EXPECT_EQ(f.fpSpread->GetText(8, 1), "본사");
  EXPECT_EQ(f.fpSpread->GetText(8, 2), "강남점");
  EXPECT_EQ(f.fpSpread->GetText(6, 2), "20,000");

  // Each case gives the choices of the filters and the names expected, in grid order. "%" has to
  // find only the name that contains it, where an unescaped LIKE pattern would match all three.
  // "필터" finds nothing in the remarks although a name contains it, which shows that the field box
  // is obeyed.
  const struct {
    const char* what;
    int tab, status, field, days;
    const char* text;
    QStringList names;
  } cases[] = {
      {"사용안함", 0, 2, 0, 0, "", {"구형 벨트"}},
      {"both statuses", 0, 0, 0, 0, "", {"에어필터", "램프 100%", "구형 벨트"}},
      {"a category tab", 2, 0, 0, 0, "", {"램프 100%"}},
      {"a retired category under tab 0 only", 0, 0, 0, 0, "벨트", {"구형 벨트"}},
      {"a wildcard is a character", 0, 0, 0, 0, "%", {"램프 100%"}},
      {"the remark", 0, 0, 1, 0, "필터", {}},
      {"registered today", 0, 0, 0, 1, "", {}},
      {"changed today", 0, 0, 0, 2, "", {"램프 100%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The form keeps its choices between cases, so all five are set anew each time; otherwise a
    // case would depend on the one before it.
    f.TabControl->SetTab(c.tab);
    f.CbStatus->setCurrentIndex(c.status);
    f.CbSerch->setCurrentIndex(c.field);
    f.CbDays->setCurrentIndex(c.days);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    f.BtnSerch_Click();
    EXPECT_EQ(Column(f, 4), c.names);
  }
  // A period whose start lies after its end lists nothing.
  f.CbDays->setCurrentIndex(1);
  // Status, tab and search text are still those of the last case (both statuses, tab 0, no text),
  // so the period alone decides what is listed.
  f.DtpDt(0)->SetDate(QDate(2026, 12, 2));
  f.DtpDt(1)->SetDate(QDate(2026, 12, 1));
  f.BtnSerch_Click();
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  // Start and end are now the same day, 2026-12-01, and all three items appear: both ends belong
  // to the period.
  f.DtpDt(0)->SetDate(QDate(2026, 12, 1));
  f.BtnSerch_Click();
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
}

TEST_F(SupplyListTest, ABranchUserSeesOnlyHisBranchsItems) {
  AddSupply("본사 필터", 70, 90, 3000);
  AddSupply("강남 필터", 70, 90, 3000, 1);
  AddSupply("부산 필터", 70, 90, 3000, 2);
  // The login comes before the form is opened, because the branch box is expected to stand on the
  // user's branch from the start.
  LoginAs(0, "0", 1);
  auto& f = Open();
  EXPECT_EQ(f.CbAgent->currentText(), "강남점");
  EXPECT_EQ(Column(f, 4), QStringList{"강남 필터"});
  // Index 0 chooses no branch, yet the user's own branch still limits the list. Choosing another
  // branch adds a second condition that no item can meet together with the first, hence the empty
  // list below.
  f.CbAgent->setCurrentIndex(0);
  f.BtnSerch_Click();
  EXPECT_EQ(Column(f, 4), QStringList{"강남 필터"});
  f.CbAgent->setCurrentIndex(f.CbAgent->findText("부산점"));
  f.BtnSerch_Click();
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
}

TEST_F(SupplyListTest, DeletingAnItemInUseIsRefusedAndTheRowKept) {
  const qint64 unused = AddSupply("가 미사용", 70, 90, 3000);
  const qint64 replaced = AddSupply("나 교환됨", 70, 90, 3000);
  const qint64 stocked = AddSupply("다 재고있음", 70, 90, 3000);
  const qint64 gone = AddSupply("라 삭제됨", 70, 90, 3000);
  // Two replacements are booked on one item so that the count in the refusal (2건) is checked too.
  Exec("INSERT INTO Good_Service (GoodCd, SupplyID, RpSDt) VALUES (1, ?, '2024-01-01'), (2, ?, '2024-02-01')",
       {replaced, replaced});
  Exec("INSERT INTO Good_Stock (InOut, StockCd, SCnt) VALUES ('0', ?, 1)", {stocked});
  auto& f = Open();
  // Deleted behind the form's back once the list is loaded: the row is still in the grid, and the
  // command meets an item that is already gone.
  Exec("DELETE FROM Good_Supply WHERE SupplyID = ?", {gone});
  const struct {
    const char* name;
    const char* shown;  // the last message
    const char* title;
    int rowsAfter;
  } cases[] = {
      {"나 교환됨",
       "☞ : 소모품 삭제 : 해당 소모품에 교환내역 2건이 등록되어 있습니다. 삭제 하실수 없습니다. 비사용시 '비사용'으로 "
       "수정하시길 바랍니다.",
       nullptr, 4},
      {"다 재고있음",
       "☞ : 소모품 삭제 : 해당 소모품에 입출고내역 1건이 등록되어 있습니다. 삭제 하실수 없습니다. 비사용시 '비사용'으로 "
       "수정하시길 바랍니다.",
       nullptr, 4},
      {"라 삭제됨", "☞ : 소모품 삭제 : 삭제할 소모품이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.", nullptr, 4},
      {"가 미사용", "소모품 삭제 : 정상적으로 해당 소모품이 삭제 되었습니다.", "삭제완료", 2},
  };
  // The order matters: the three refusals leave 4 rows each, and only the successful delete at the
  // end reads the list again. That drops its own row and the one removed earlier, 4 - 2 = 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = RowOf(f, QString::fromUtf8(c.name));
    ASSERT_GT(row, 0);
    f.fpSpread->SetActiveCell(1, row);
    ClearMessages();
    Answer(vbYes);
    f.BtnFunc_Click(2);
    // Exactly two messages: the question answered with yes, then the outcome.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages().first().text, "삭제확인 : " + QString::fromUtf8(c.name) + "을(를) 삭제하시겠습니까.?");
    EXPECT_EQ(Messages().first().title, "소모품 삭제");
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.shown));
    if (c.title) EXPECT_EQ(LastMessage().title, QString::fromUtf8(c.title));
    EXPECT_EQ(f.fpSpread->MaxRows(), c.rowsAfter);  // a refusal keeps the list as it was
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Supply WHERE SupplyID IN (?, ?)", {replaced, stocked}).toInt(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Supply WHERE SupplyID = ?", {unused}).toInt(), 0);
}

TEST_F(SupplyListTest, TheEditorOpensOnTheActiveRowAndRefreshesTheListAfterItsSave) {
  AddSupply("에어필터", 70, 90, 3000);
  auto& f = Open();
  f.fpSpread->SetActiveCell(1, 1);
  bool shown = false;
  // The handler acts as the user while the dialog is open, so it must be registered before the
  // click that opens it.
  OnModal("dlgUpdateSupply", [&](Form& form) {
    shown = true;
    auto& d = static_cast<dlgUpdateSupply&>(form);
    EXPECT_EQ(d.Caption(), "소모품 수정");
    EXPECT_EQ(d.PLTitle->text(), "소모품 수정");
    EXPECT_EQ(d.txtUpdate(0)->text(), "에어필터");
    d.txtUpdate(0)->setText("헤파필터");
    d.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(1);
  // Without this check the test could pass over the expectations inside the handler if the dialog
  // never opened.
  EXPECT_TRUE(shown);
  EXPECT_EQ(Column(f, 4), QStringList{"헤파필터"});
}
