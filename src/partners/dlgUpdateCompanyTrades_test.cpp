// The partner editor's trade list: refused for a new partner, the totals of
// the listed trades, the trade editor opened for the partner, and a delete
// that takes the trade's cash-book entry with it or leaves both.
#include "partners/PartnerTest.h"
#include "codes/CodePickerTargets.h"
#include "partners/dlgUpdateCompany.h"
#include "partners/dlgUpdateCompanyTrade.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// Opens the partner editor on a stored partner and adds the cash-book entries that trades can be
// tied to.
class PartnerTradeListTest : public PartnerTest {
 protected:
  // pboolAdd has to be false, or BtnSubFunc_Click would refuse every command. Loading the partner
  // also fills its trade list, which the tests read straight afterwards.
  dlgUpdateCompany& OpenEdit(qint64 key) {
    auto& d = forms::Get<dlgUpdateCompany>();
    d.pboolAdd = false;
    d.Sp_GetCompany(qint32(key));
    return d;
  }
  qint64 AddCash(qint64 amount) {
    Exec("INSERT INTO CashPayment (CashDt, CashType, CashIAmt) VALUES ('2026-12-05', '0', ?)", {amount});
    // Takes the highest key as that of the row just inserted, which holds as long as keys ascend
    // and nothing else inserts in between.
    return Scalar("SELECT MAX(CashCd) FROM CashPayment").toLongLong();
  }
  // Finds a trade by its key in the hidden first column. Rows count from 1, so 0 means the trade
  // is not listed.
  int RowOf(dlgUpdateCompany& d, qint64 trade) {
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r)
      if (d.fpSpread->GetText(1, r) == QString::number(trade)) return r;
    return 0;
  }
};

}  // namespace

TEST_F(PartnerTradeListTest, ANewPartnerRefusesEveryButton) {
  auto& d = forms::Get<dlgUpdateCompany>();
  d.pboolAdd = true;
  d.Load();
  for (int i = 0; i < 6; ++i) {
    // Cleared on each pass so that the message checked belongs to this button and not to the one
    // before.
    ClearMessages();
    d.BtnSubFunc_Click(i);
    EXPECT_EQ(LastMessage().text, "거래내역 : 등록하실 해당 거래처를 저장하신후 사용이 가능합니다.!") << i;
    EXPECT_EQ(LastMessage().title, "거래내역 처리");
  }
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  // Even without a partner the boxes hold zero figures, because the totals are written when the
  // grid is set up.
  EXPECT_EQ(d.PlPayAmt(2)->text(), "0건/0원");
  EXPECT_EQ(d.PlPayAmt(4)->text(), "0원");
}

TEST_F(PartnerTradeListTest, TheTotalsCountAmountsAndWhatIsLeftOpen) {
  const qint64 key = AddPartner("한빛상사");
  const qint64 other = AddPartner("대한렌탈");
  // Only the first purchase has a paid amount, the other two have NULL: 300,000 + 500,000 +
  // 500,000 leaves 1,300,000 open.
  for (int i = 0; i < 3; ++i)
    AddTrade(key, "1", 500000, i == 0 ? QVariant(200000) : QVariant(), "2026-12-0" + QString::number(i + 1));
  AddTrade(key, "0", 1000000, 400000, "2026-12-09");
  // Another partner's sale; were it listed too, the sales box would read 2건 and 1,000,007원.
  AddTrade(other, "0", 7, 0);
  auto& d = OpenEdit(key);
  ASSERT_EQ(d.fpSpread->MaxRows(), 4);
  EXPECT_EQ(d.fpSpread->GetText(3, 1), "2026-12-09");  // newest first
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "매출");
  EXPECT_EQ(d.fpSpread->GetText(2, 2), "매입");
  EXPECT_EQ(d.PlPayAmt(2)->text(), "3건/1,500,000원");
  EXPECT_EQ(d.PlPayAmt(1)->text(), "1,300,000원");  // an empty paid amount leaves the whole amount open
  EXPECT_EQ(d.PlPayAmt(3)->text(), "1건/1,000,000원");
  EXPECT_EQ(d.PlPayAmt(4)->text(), "600,000원");
  // Column 12 is OpenAmt. The separators are removed so that the check is on the figure and not on
  // the cell's format.
  EXPECT_EQ(d.fpSpread->GetText(12, 1).remove(u','), "600000");  // the one open figure
}

TEST_F(PartnerTradeListTest, NewAndEditOpenTheTradeEditorForThisPartner) {
  const qint64 key = AddPartner("한빛상사");
  const qint64 trade = AddTrade(key, "0", 1000, 0);
  auto& d = OpenEdit(key);
  struct Seen {
    bool add = false;
    // Starts as "unset" so that the empty opener expected below can only come from the editor
    // having been opened.
    QString opener = "unset", partnerTag, partnerNm, caption, tradeKey, amount;
  } seen;
  // Copies what the editor shows and then unloads it, which ends the modal call and lets the click
  // return.
  auto look = [&seen](Form& f) {
    auto& e = static_cast<dlgUpdateCompanyTrade&>(f);
    seen = {e.pboolAdd, e.pFrmNm, e.partnerKey, e.lblCompanyNm->text(), e.Caption(),
            e.record.key, e.txtUpdate(3)->text()};
    e.Unload();
  };
  OnModal("dlgUpdateCompanyTrade", look);
  d.BtnSubFunc_Click(0);
  EXPECT_TRUE(seen.add);
  EXPECT_EQ(seen.opener, "");
  EXPECT_EQ(seen.partnerNm, "한빛상사");
  EXPECT_EQ(seen.partnerTag, QString::number(key));
  EXPECT_EQ(seen.caption, "거래내역 등록");

  // Editing works on the chosen row, so the single trade is made active first.
  d.fpSpread->SetActiveCell(1, 1);
  OnModal("dlgUpdateCompanyTrade", look);
  d.BtnSubFunc_Click(1);
  EXPECT_FALSE(seen.add);
  EXPECT_EQ(seen.opener, "");
  EXPECT_EQ(seen.caption, "거래내역 수정");
  EXPECT_EQ(seen.tradeKey, QString::number(trade));
  EXPECT_EQ(seen.amount, "1,000");
}

// A save of a trade opened here reloads this list.
TEST_F(PartnerTradeListTest, ASavedTradeShowsInTheListAtOnce) {
  const qint64 key = AddPartner("한빛상사");
  auto& d = OpenEdit(key);
  // Plays the user inside the modal editor: an item with its code, a kind, an amount, then save.
  // The handler is set before the click because the click does not return until the editor closes.
  OnModal("dlgUpdateCompanyTrade", [](Form& f) {
    auto& e = static_cast<dlgUpdateCompanyTrade&>(f);
    e.txtUpdate(0)->setText("용지");
    codepicker::SetTag(e.txtUpdate(0), "1");
    e.CbType->setCurrentIndex(e.CbType->findData(11));
    e.txtUpdate(3)->setText("2,000");
    e.BtnFunc_Click(0);
  });
  d.BtnSubFunc_Click(0);
  // The row is there without reopening the partner, so the callback given to ConnectOpener has
  // run. The save also wrote one cash-book entry.
  ASSERT_EQ(d.fpSpread->MaxRows(), 1);
  EXPECT_EQ(d.PlPayAmt(2)->text(), "1건/2,000원");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 1);
}

TEST_F(PartnerTradeListTest, ADeleteTakesTheCashEntryWithItOrLeavesBoth) {
  const qint64 key = AddPartner("한빛상사");
  const qint64 cash = AddCash(1000);
  const qint64 unrelated = AddCash(5);
  // Only this trade is tied to a cash entry; the second entry and the trade without one show that
  // the delete reaches no further.
  const qint64 withCash = AddTrade(key, "0", 1000, 0, "2026-12-05", cash);
  const qint64 bare = AddTrade(key, "1", 300, 0, "2026-12-04");
  auto& d = OpenEdit(key);

  // The row is looked up by key because the list is sorted by date, not by the order of insertion.
  d.fpSpread->SetActiveCell(1, RowOf(d, withCash));
  Answer(vbNo);
  d.BtnSubFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 2026-12-05일에 대한 거래내역을 삭제하시겠습니까.? \n\n※ 주의 : 삭제시 "
                                "현금출납장에 등록된 내역까지 삭제가 됩니다.");
  // Answering No keeps both trades, and the same row stays chosen for the second attempt.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CompanyTrade").toInt(), 2);

  Answer(vbYes);
  d.BtnSubFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 일시에 대한 거래내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {cash}).toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = ?", {unrelated}).toInt(), 1);
  // The remaining row is the trade without a cash entry, which shows that the list was reloaded
  // after the delete.
  ASSERT_EQ(d.fpSpread->MaxRows(), 1);

  // A trade that another workstation removed: nothing is deleted, no success.
  Exec("DELETE FROM CompanyTrade WHERE CTradeCd = ?", {bare});
  // The grid still shows the trade just removed behind its back, so the delete starts from a row
  // that no longer exists.
  d.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  Answer(vbYes);
  d.BtnSubFunc_Click(2);
  EXPECT_FALSE(MessageTexts().contains("삭제완료 : 정상적으로 해당 일시에 대한 거래내역이 삭제 되었습니다."));
  // The unrelated entry is still the only one, so the failed delete took nothing from the cash
  // book.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 1);
}
