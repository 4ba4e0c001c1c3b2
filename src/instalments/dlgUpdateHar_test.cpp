// The instalment contract editor: a new contract's start, the required
// fields with picked keys, the principal against the instalments, and an
// edit with its paid and remaining figures.
#include "instalments/dlgUpdateHar.h"

#include "core/ScreenValues.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"
#include "core/ModFuncPublic.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::PressReturnAtStart;
using testsupport::TypeText;

namespace {

// Each test starts from the head office's login, a fixed day and one row each of branch, company
// and goods. The keys given here (branch 1, company 41, goods 1) are the ones the tests later put
// into tags and compare with stored rows.
class HarEditorTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2024-03-05 10:00:00");
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '1')");
    Exec("INSERT INTO Company (CorpCd, CorpNm, CorpType) VALUES (41, '우리캐피탈', 82)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라')");
  }
  // The add flag is set before Load and the form is loaded before it is shown, so a test can read
  // the starting values as soon as this returns.
  dlgUpdateHar& OpenNew() {
    auto& d = forms::Get<dlgUpdateHar>();
    d.pboolAdd = true;
    d.pFrm.clear();
    d.Load();
    d.show();
    return d;
  }
  // The goods and the company as the pickers write them, and the terms.
  static void Fill(dlgUpdateHar& d, const QString& principal, const QString& monthly) {
    // A picked entry is two things, the name in the text and the key in the tag. The save takes
    // the key, so a name without its tag counts as not filled in.
    d.txtUpdate(1)->setText("카메라");
    SetTagOf(d.txtUpdate(1), "1");
    d.txtUpdate(2)->setText("우리캐피탈");
    SetTagOf(d.txtUpdate(2), "41");
    // Both lists start at 1, so index 11 is 12 months and index 4 is the 5th day of the month.
    d.CbCnt->setCurrentIndex(11);
    d.CbPayDt->setCurrentIndex(4);
    // The amounts are emptied first so that the typed digits stand alone. They are typed rather
    // than set, so they pass through the field's own input handling, which groups the digits.
    for (int i : {5, 8}) d.txtUpdate(i)->clear();
    TypeText(d.txtUpdate(5), principal);
    TypeText(d.txtUpdate(8), monthly);
  }
};

TEST_F(HarEditorTest, ANewContractStartsBlankAndSavesWhenThePrincipalCoversTheInstalments) {
  auto& d = OpenNew();
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.CbStatus->currentText(), "할부진행");
  EXPECT_EQ(d.CbCnt->currentText(), "1개월");
  EXPECT_EQ(d.CbPayDt->currentText(), "1일");
  EXPECT_EQ(d.CbCnt->count(), 60);
  EXPECT_EQ(d.CbPayDt->count(), 31);

  // 12 x 100,000 above 1,199,999 asks; No writes nothing.
  Fill(d, "1199999", "100000");
  ClearMessages();
  // The answer is laid ready before the click, because the question comes up and is answered
  // inside the save.
  Answer(vbNo);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "할부대금");
  EXPECT_EQ(LastMessage().text, "할부대금 : 개월수 * 월납입액이 할부원금보다 많습니다. 그래도 계속 진행 하시겠습니까?");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarMst").toInt(), 0);

  // Only the principal changes. 12 x 100,000 is now exactly 1,200,000, and an equal sum is not
  // more than the principal, so the save goes through with the success message alone.
  d.txtUpdate(5)->clear();
  TypeText(d.txtUpdate(5), "1200000");
  EXPECT_EQ(d.txtUpdate(5)->text(), "1,200,000");
  // The end date is left to the editor: twelve months from 2024-03-05, less a day, gives the
  // 2025-03-04 expected in the stored row.
  d.txtUpdate(3)->setText("2024-03-05");
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "정상적으로 할부금 정보를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "할부금 정보 등록완료");
  // A finished save closes the editor; a refused one leaves it loaded, as the later tests check.
  EXPECT_FALSE(d.IsLoaded());
  const auto row = Query("SELECT HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarPayDt, HarMonthAmt, "
                         "AgentCd FROM Good_HarMst")
                       .rows;
  ASSERT_EQ(row.size(), 1);
  QStringList cells;
  // A null is turned into an empty cell, so the closing bar in the expected text stands for a
  // branch that was not set.
  for (const QVariant& v : row[0]) cells << (v.isNull() ? QString() : v.toString());
  EXPECT_EQ(cells.join('|'), "0|1|41|2024-03-05|2025-03-04|12|1200000|5|100000|");  // the end follows
}

TEST_F(HarEditorTest, TheEndDateFollowsTheStartAndTheMonthsUntilTheUserGivesOne) {
  auto& d = OpenNew();
  // Eight digits are enough for the start to count as a date, and the end is worked out at once,
  // without leaving the field.
  TypeText(d.txtUpdate(3), "20240305");
  EXPECT_EQ(d.txtUpdate(4)->text(), "2024-04-04");  // one month
  // Index 23 is 24 months: 2024-03-05 plus 24 months is 2026-03-05, and the term ends the day
  // before.
  d.CbCnt->setCurrentIndex(23);
  EXPECT_EQ(d.txtUpdate(4)->text(), "2026-03-04");
  d.txtUpdate(4)->clear();
  TypeText(d.txtUpdate(4), "20251231");
  // Twelve months would give 2025-03-04. The typed end date wins, so changing the months no longer
  // moves it.
  d.CbCnt->setCurrentIndex(11);
  EXPECT_EQ(d.txtUpdate(4)->text(), "2025-12-31");  // the user's date stays
  // Eight digits that are no date: the message, and the field empty again.
  d.txtUpdate(3)->clear();
  ClearMessages();
  TypeText(d.txtUpdate(3), "20241305");
  EXPECT_EQ(LastMessage().text, "올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)");
  EXPECT_EQ(LastMessage().title, "잘못된 일시");
  EXPECT_TRUE(d.txtUpdate(3)->text().isEmpty());
}

TEST_F(HarEditorTest, RequiredFieldsNeedAPickedKeyAndAmountsAboveZero) {
  const struct {
    const char* what;
    // Applied to a form that is otherwise valid, so the message that follows can only come from
    // this one change.
    std::function<void(dlgUpdateHar&)> change;
    QString text;
  } cases[] = {
      {"goods typed, not picked", [](dlgUpdateHar& d) { SetTagOf(d.txtUpdate(1), ""); },
       "할부상품은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"company typed, not picked", [](dlgUpdateHar& d) { SetTagOf(d.txtUpdate(2), ""); },
       "할부기관은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"no principal", [](dlgUpdateHar& d) { d.txtUpdate(5)->clear(); },
       "할부원금은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"a principal of 0", [](dlgUpdateHar& d) { d.txtUpdate(5)->setText("0"); },
       "할부원금 : 할부원금은(는) 0보다 커야 합니다."},
      {"no monthly amount", [](dlgUpdateHar& d) { d.txtUpdate(8)->clear(); },
       "월납입액은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"a bad start day, as a loader would put it (typing refuses it at once)",
       [](dlgUpdateHar& d) {
         // Held while the text is set, so that the change is not handled as the user's typing.
         // February 30 then stays in the field and has to be caught by the check in the save.
         BusyGuard busy;
         d.txtUpdate(3)->setText("2024-02-30");
       },
       "잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& d = OpenNew();
    Fill(d, "1200000", "100000");
    c.change(d);
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_TRUE(d.IsLoaded());
    // The refusal leaves the editor open, so it is closed here before the next case opens its own.
    d.Unload();
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarMst").toInt(), 0);
}

TEST_F(HarEditorTest, AnEditShowsWhatIsPaidAndKeepsAClosedBranch) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '폐점', '0')");
  Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt, HarAmt, HarPayDt, HarMonthAmt, "
       "AgentCd) VALUES (51, '0', 1, 41, 12, 1200000, 5, 100000, 2)");
  // The payment goes in through the procedure the payment editor uses, so the contract is loaded
  // with one real payment of 100,000.
  Exec("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?", {51, "2024-03-05", 1, 63, 100000, QVariant(), "0", 0});
  auto& d = forms::Get<dlgUpdateHar>();
  d.pboolAdd = false;
  d.Sp_GetHar(51);
  EXPECT_EQ(d.record.key, "51");
  EXPECT_EQ(d.txtUpdate(2)->text(), "우리캐피탈");
  EXPECT_EQ(d.CbCnt->currentText(), "12개월");
  // Paid and remaining are worked out from the payments: 1 of 12 leaves 11, and 1,200,000 less
  // 100,000 leaves 1,100,000.
  EXPECT_EQ(d.txtUpdate(9)->text(), "1");
  EXPECT_EQ(d.txtUpdate(10)->text(), "100,000");
  EXPECT_EQ(d.txtUpdate(11)->text(), "11");
  EXPECT_EQ(d.txtUpdate(12)->text(), "1,100,000");
  EXPECT_EQ(d.CbAgentCd->currentText(), "폐점");
  d.show();
  // Only the memo is touched. The branch still being 2 after the save shows that a closed branch
  // is not lost or replaced by an unrelated edit.
  d.txtUpdate13->setPlainText("메모");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "할부금 정보 수정완료");
  EXPECT_EQ(Scalar("SELECT AgentCd FROM Good_HarMst WHERE HarMstCd = 51").toInt(), 2);
  EXPECT_EQ(Scalar("SELECT Remark FROM Good_HarMst WHERE HarMstCd = 51").toString(), "메모");

  // A contract deleted meanwhile: the load says so and leaves no key.
  auto& again = forms::Get<dlgUpdateHar>();
  again.pboolAdd = false;
  ClearMessages();
  again.Sp_GetHar(99);
  EXPECT_TRUE(LastMessage().text.contains("해당 할부정보가 없습니다"));
  // The empty key is how an opener learns that there is nothing to edit.
  EXPECT_TRUE(again.record.key.isEmpty());
  again.Unload();
}

// A change of the finance company and the goods after two payments renames
// both payments' cash rows in the same save; their branch and money stay.
TEST_F(HarEditorTest, TheCashRowsFollowTheContractsCompanyAndGoods) {
  Exec("INSERT INTO Company (CorpCd, CorpNm, CorpType) VALUES (42, '한빛할부', 82)");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (2, '렌즈')");
  Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt, HarAmt, HarPayDt, HarMonthAmt, "
       "AgentCd) VALUES (51, '0', 1, 41, 12, 1200000, 5, 100000, 1)");
  // The procedure writes a cash-book row with each payment. A plain insert into Good_HarSub would
  // leave the cash book empty and this test with nothing to compare.
  for (int n : {1, 2})
    Exec("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?", {51, "2024-03-05", n, 63, 100000, QVariant(), "0", 0});
  const auto cashRows = [this] {
    QStringList out;
    for (const QVariantList& r :
         Query("SELECT CashTargetNm, Remark, CashOAmt, AgentCd FROM CashPayment ORDER BY CashCd").rows) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      out << cells.join('|');
    }
    return out;
  };
  ASSERT_EQ(cashRows(), (QStringList{"우리캐피탈|카메라 1회차|100000|1", "우리캐피탈|카메라 2회차|100000|1"}));

  // A change of neither leaves the rows as they are.
  Exec("UPDATE CashPayment SET Remark = '장부 메모' WHERE CashCd = (SELECT MIN(CashCd) FROM CashPayment)");
  // One whole edit: load, show, change, save. It also checks the success title, so a refused save
  // cannot pass for an edit that left the cash rows alone.
  const auto edit = [this](const std::function<void(dlgUpdateHar&)>& change) {
    auto& d = forms::Get<dlgUpdateHar>();
    d.pboolAdd = false;
    d.Sp_GetHar(51);
    d.show();
    change(d);
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "할부금 정보 수정완료");
  };
  // Neither company nor goods changes here, so the remark written by hand on the first cash row
  // has to survive.
  edit([](dlgUpdateHar& d) { d.txtUpdate13->setPlainText("계약 메모"); });
  EXPECT_EQ(cashRows(), (QStringList{"우리캐피탈|장부 메모|100000|1", "우리캐피탈|카메라 2회차|100000|1"}));

  edit([](dlgUpdateHar& d) {
    d.txtUpdate(1)->setText("렌즈");
    SetTagOf(d.txtUpdate(1), "2");
    d.txtUpdate(2)->setText("한빛할부");
    SetTagOf(d.txtUpdate(2), "42");
  });
  // The rename builds each remark afresh from the goods name and the instalment number, so the
  // handwritten remark of the first row is replaced too. Amount and branch are the same as before.
  EXPECT_EQ(cashRows(), (QStringList{"한빛할부|렌즈 1회차|100000|1", "한빛할부|렌즈 2회차|100000|1"}));
  EXPECT_EQ(Scalar("SELECT HarCorpCd FROM Good_HarMst WHERE HarMstCd = 51").toInt(), 42);

  // A contract deleted after its load is refused, and the editor keeps its input.
  auto& d = forms::Get<dlgUpdateHar>();
  d.pboolAdd = false;
  d.Sp_GetHar(51);
  d.show();
  // The editor now holds a key whose contract no longer exists, which only the save can find out.
  Exec("EXEC sD_Har ?", {51});
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains("해당 할부정보가 없습니다")) << LastMessage().text.toStdString();
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(d.txtUpdate(2)->text(), "한빛할부");
  d.Unload();
}

// The remark is three lines high: Enter adds a line at its end wherever the
// caret stands, and the lines are stored as typed.
TEST_F(HarEditorTest, EnterInTheRemarkAddsALineAtItsEnd) {
  auto& d = OpenNew();
  Fill(d, "1200000", "100000");
  d.txtUpdate13->setPlainText("첫줄");
  // The caret is put at the start before Enter. Were the line added at the caret, the text would
  // begin with an empty line instead of ending with the new one.
  PressReturnAtStart(d.txtUpdate13);
  TypeText(d.txtUpdate13, "둘째");
  EXPECT_EQ(d.txtUpdate13->toPlainText(), "첫줄\n둘째");
  EXPECT_GE(d.txtUpdate13->height(), 3 * d.txtUpdate13->fontMetrics().lineSpacing());
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT Remark FROM Good_HarMst").toString(), "첫줄\n둘째");
}

}  // namespace
