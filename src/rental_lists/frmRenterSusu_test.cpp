/*
 * Checks the care-claim list from the arithmetic of one claim up to a full run of its window. The
 * first test calls claims::Compute directly. The others seed orders through the fixture's
 * AddClaim, open frmRenterSusu against the test database, and read back its grid, messages and
 * tables. The procedure dispatcher is the seam for faults: a test wraps it to alter a result,
 * refuse a payment or re-enter the window in mid-posting. The claim form tests record the paths
 * handed to the workbook opener and read the workbooks back. Most expected amounts come from the
 * default claim, 120,000 at 15% for 17 days, which is 10,200.
 */
#include "rental_lists/frmRenterSusu.h"
#include "orders/OrderFormTestKit.h"

#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "rental_lists/ClaimComputation.h"
#include "rental_lists/ClaimTemplates.h"
#include "rental_lists/RentalListTestFixture.h"
#include "tests/support/TypeText.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// The claim comes from the month's amount, not from the rounded day. For 100,100 at 10% the month
// is 10,010 and the day shows 334; 17 days claim 10,010 x 17 / 30 = 5,672, where 334 x 17 would
// give 5,678. Days above 30 count as 30.
TEST(ClaimComputation, MonthDayAndClaimInWholeWon) {
  // Inputs are texts, as the grid's cells hold them, so the rows also cover thousands separators,
  // a percent sign and stray blanks. The item matters only for the electric bed: a trailing blank
  // still matches, a blank inside the name does not, and the flat 50,000 applies even when the fee
  // is 0.
  const struct {
    const char *rent, *fee, *days, *item;
    qint64 month, day, claim;
  } cases[] = {
      {"120000", "15", "17", "", 18000, 600, 10200},
      {"120000", "15", "30", "", 18000, 600, 18000},
      {"120000", "15%", "31", "", 18000, 600, 18000},
      // 10,010 / 30 = 333.67: the day shows 334, yet 30 days never bill more than the month
      {"100100", "10", "30", "", 10010, 334, 10010},
      {"100100", "10", "17", "", 10010, 334, 5672},  // 5,672.33
      {"100100", "10", "31", "", 10010, 334, 10010},
      {"1,200,000", "10", "17", "", 120000, 4000, 68000},
      {"120000", "12.5%", "10", "", 15000, 500, 5000},
      {"120000", " 15 % ", "0", "", 18000, 600, 0},
      // halves go to the even won: 12.5 -> 12, 13.5 -> 14; 3 x 5 / 30 = 0.5 -> 0, 9 x 5 / 30 = 1.5 -> 2
      {"125", "10", "45", "", 12, 0, 12},
      {"135", "10", "45", "", 14, 0, 14},
      {"30", "10", "5", "", 3, 0, 0},
      {"90", "10", "5", "", 9, 0, 2},
      // an electric bed up to 30 days claims 50,000; beyond, the month
      {"120000", "15", "17", "전동침대 ", 18000, 600, 50000},
      {"120000", "15", "30", "전동침대", 18000, 600, 50000},
      {"120000", "15", "31", "전동침대", 18000, 600, 18000},
      {"120000", "15", "17", "전동 침대", 18000, 600, 10200},
      {"120000", "0", "17", "전동침대", 0, 0, 50000},
  };
  // Both flags are asserted before the amounts, so a row that was not worked out fails there and
  // not on a misleading 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rent) + " " + c.fee + " " + c.days);
    const claims::Amounts a = claims::Compute({c.rent, QString::fromUtf8(c.fee), c.days, QString::fromUtf8(c.item)});
    ASSERT_TRUE(a.computed);
    ASSERT_TRUE(a.claimed);
    EXPECT_EQ(a.month, c.month);
    EXPECT_EQ(a.day, c.day);
    EXPECT_EQ(a.claim, c.claim);
  }
  // An empty rent or fee computes nothing; empty days leave the claim.
  EXPECT_FALSE(claims::Compute({"", "15", "17", ""}).computed);
  EXPECT_FALSE(claims::Compute({"120000", "", "17", ""}).computed);
  // The two flags are separate: without days the month and day amounts still stand, and only the
  // claim is missing.
  const claims::Amounts noDays = claims::Compute({"120000", "15", "", ""});
  EXPECT_TRUE(noDays.computed);
  EXPECT_FALSE(noDays.claimed);
  // Text that is present but no number throws, unlike an empty one, which just leaves its flag
  // false. A comma is accepted as a thousands separator in "1,200,000" but refused in "12,5". Each
  // text is tried both as the days and as the fee.
  for (const char* bad : {"1o", "12,5", "--3", "."}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(claims::Compute({"120000", "15", bad, ""}), claims::NotANumber);
    EXPECT_THROW(claims::Compute({"120000", bad, "17", ""}), claims::NotANumber);
  }
}

// Fixture for the window tests: it seeds claim orders, opens the list, posts a month and catches
// the workbooks the window would open. The window is unloaded here before the base fixture is torn
// down.
class ClaimListTest : public RentalListTest {
 protected:
  // One claim line with defaults that give a month of 18,000 and a claim of 10,200. The period,
  // April 1 to June 1, covers the whole of May, the month the posting tests use. Fee, days and
  // remark are variants so that a test can store NULL in them.
  struct Claim {
    QString start = QStringLiteral("2024-04-01");
    QString end = QStringLiteral("2024-06-01");
    QString status = QStringLiteral("1");
    qint64 rent = 120000;
    QVariant fee = 15;
    QVariant days = 17;
    QString code = QStringLiteral("P-100");
    QVariant remark;
  };

  // The opener is replaced so that a filled form is only noted in opened_ and no program is
  // started. The lambda holds this fixture, which is why TearDown has to put another one in its
  // place.
  void SetUp() override {
    RentalListTest::SetUp();
    SetWorkbookOpener([this](const QString& path) {
      opened_ << path;
      return true;
    });
  }
  // The hook goes first: a test may have set one that writes to its own local variable, and that
  // variable is gone by now.
  void TearDown() override {
    SetRecordCountHook({});
    SetWorkbookOpener([](const QString&) { return true; });
    if (Form* f = forms::Find("frmRenterSusu")) f->Unload();
    RentalListTest::TearDown();
  }

  // Inserts the order through the base fixture, then adds the claim fields by two updates. The
  // care number on the order is enough to have it listed; the product code may be missing. Returns
  // the RentKey, which RowOf uses to find the grid row.
  qint64 AddClaim(const Claim& c) {
    OrderRow r;
    r.status = c.status;
    r.start = c.start;
    r.end = c.end;
    r.type = "1";
    const qint64 key = AddOrder(r);
    Exec("UPDATE RentOrder SET SuCareNo = 'L-77', SuCareNm = '김수급', SuOrderParty = '한빛복지', SuOrderNo = 'ORD-9', "
         "Remark = ? WHERE RentKey = ?",
         {c.remark, key});
    // An empty code is stored as NULL, not as an empty text; the posting test relies on this to
    // expect a NULL remark on the payment. The update goes by RentKey alone, so it would reach
    // every line of the order.
    Exec("UPDATE RentOrderSub SET GoodAmt = ?, SuFeeRate = ?, SuUseDays = ?, SuProductCd = ?, SuVendorNm = '가람메디', "
         "SuVendorRegNo = '123-45-67890' WHERE RentKey = ?",
         {c.rent, c.fee, c.days, c.code.isEmpty() ? QVariant() : QVariant(c.code), key});
    return key;
  }

  // The window opens on tab 1. Clicking tab 0 runs the search again, so orders seeded before this
  // call are in the grid when it returns.
  frmRenterSusu& OpenAll() {
    auto& w = Open<frmRenterSusu>();
    w.TabControl->ClickTab(0);
    return w;
  }

  // Posts the month of `date`, answering the question with `answer`.
  void Post(frmRenterSusu& w, const QString& date, int answer = vbYes) {
    // The picker's date serves twice: its month selects the claims and the day itself becomes the
    // payment date. Messages are cleared before the click, so Messages()[0] is the posting's
    // question.
    w.DTPicker1->setDate(QDate::fromString(date, "yyyy-MM-dd"));
    ClearMessages();
    Answer(answer);
    w.BtnFunc_Click(0);
  }

  int Payments() { return Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(); }

  QString TemplatePath(int kind) { return Home() + "/Reports/" + claims::TemplateFileName(kind); }
  // Kind 1 is the customer form and kind 2 the commission form. A failing ASSERT in here leaves
  // only this helper; the calling test goes on.
  void MakeTemplates() {
    QDir().mkpath(Home() + "/Reports");
    for (int kind : {1, 2}) ASSERT_TRUE(claims::WriteTemplate(kind, TemplatePath(kind)));
  }

  // The list as the server gave it, with one cell replaced: a value that is
  // not a number, as a server of another make might return.
  void ServeCell(int col, const QVariant& value) {
    // The real procedure runs first and only the first row of its result is changed. Grid columns
    // count from 1 and result columns from 0, so column 14 becomes index 13. The wrapper stays in
    // place after this call, until a test sets another dispatcher.
    adodb::SetProcedureDispatcher([col, value](adodb::Connection& conn, const QString& name,
                                               QList<adodb::Parameter>& params, adodb::ResultData& out) {
      const bool ok = database::DispatchProcedure(conn, name, params, out);
      if (name == "sR_RentOrder_SuSU" && !out.rows.isEmpty()) out.rows[0][col - 1] = value;
      return ok;
    });
  }

  QStringList opened_;
};

// Three claims cover a part month, exactly 30 days, and days taken from the period. Their claims
// of 10,200, 10,010 and 10,010 add up to the 30,220 in the second panel. The order without claim
// data must not raise the count of 3.
TEST_F(ClaimListTest, TheGridWorksOutEveryRowAndTheCounters) {
  Claim a;
  const qint64 k1 = AddClaim(a);
  a.rent = 100100;
  a.fee = 10;
  a.days = 30;
  const qint64 k2 = AddClaim(a);
  a.days = QVariant();  // the days of the period: 2024-04-01 to 2024-06-01
  const qint64 k3 = AddClaim(a);
  OrderRow plain;  // no care number, no product code: no claim line
  plain.status = "1";
  AddOrder(plain);
  QString bar;
  // Set before the window opens, because the first search already reports its count.
  SetRecordCountHook([&](const QString& title, qint32 count, qint32 goods) {
    bar = QStringLiteral("%1 %2 %3").arg(title).arg(count).arg(goods);
  });
  auto& w = Open<frmRenterSusu>();
  EXPECT_EQ(w.TabControl->Tab(), 1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);
  Spread* s = w.fpSpread;
  const int r1 = RowOf(s, k1), r2 = RowOf(s, k2), r3 = RowOf(s, k3);
  EXPECT_EQ(s->GetText(11, r1), "15%");
  EXPECT_EQ(s->ShownText(12, r1), "18,000");
  EXPECT_EQ(s->ShownText(13, r1), "600");
  EXPECT_EQ(s->ShownText(15, r1), "10,200");
  EXPECT_EQ(s->ShownText(15, r2), "10,010");
  // April 1 to June 1 is 30 + 31 = 61 days, the last day not counted. Above 30 days the claim
  // stays at the month's 10,010.
  EXPECT_EQ(s->GetText(14, r3), "61");
  EXPECT_EQ(s->ShownText(15, r3), "10,010");
  EXPECT_EQ(s->GetText(2, r1), "가람메디");
  EXPECT_EQ(s->GetText(9, r1), "김수급");
  EXPECT_EQ(s->GetText(22, r1), "L-77");
  EXPECT_EQ(s->GetText(24, r1), "123-45-67890");
  EXPECT_EQ(w.PlMain(0)->text(), "청구건수 : 3건");
  EXPECT_EQ(w.PlMain(1)->text(), "청구금액 : 30,220원");
  EXPECT_EQ(bar, "수수료정산 3 0");
  EXPECT_TRUE(w.Computed());

  // Tab 3 (completed) holds none of them: the panels read 0.
  w.TabControl->ClickTab(3);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "청구건수 : 0건");
  EXPECT_EQ(w.PlMain(1)->text(), "청구금액 : 0원");
}

// The spy is set before the window opens, so the first recorded call shows the arguments of
// untouched filters. A login tied to a branch sends that branch last and finds the branch box
// fixed to it.
TEST_F(ClaimListTest, TheArgumentsFollowTheFiltersAndTheBranch) {
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const int branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  LoginAs(0, "0", branch);
  Spy();
  auto& w = Open<frmRenterSusu>();
  const Call first = LastCall("sR_RentOrder_SuSU");
  ASSERT_EQ(first.args.size(), 28);
  for (int i = 0; i < 18; ++i) EXPECT_TRUE(first.args[i].isNull()) << i;
  EXPECT_EQ(first.args[18].toInt(), 1);
  EXPECT_EQ(first.args[27].toLongLong(), branch);
  EXPECT_EQ(w.CbAgent->currentText(), "부산점");
  EXPECT_FALSE(w.CbAgent->isEnabled());
  // A search text of blanks counts as none, so the first ten arguments stay NULL although a search
  // field is chosen.
  w.TxtSerch->setText("   ");
  w.CbSerch->setCurrentIndex(4);
  w.CbDays->setCurrentIndex(3);  // 출고일시, kind 2: arguments 15 and 16
  w.CbType->setCurrentIndex(2);
  w.BtnSerch_Click();
  const Call c = LastCall("sR_RentOrder_SuSU");
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.args[i].isNull()) << i;
  // The args list counts from 0, so the 15th and 16th arguments are at 14 and 15. The dates travel
  // without dashes, and the slot at 10 stays NULL because only the chosen date kind is filled.
  EXPECT_EQ(c.args[14].toString(), "20240510");
  EXPECT_EQ(c.args[15].toString(), "20240510");
  EXPECT_TRUE(c.args[10].isNull());
  EXPECT_EQ(c.args[19].toString(), "1");
  // The text is trimmed before it is sent, and it lands in the argument of the chosen search
  // field: index 4 of the box, args[4].
  w.TxtSerch->setText(" R1 ");
  w.BtnSerch_Click();
  EXPECT_EQ(LastCall("sR_RentOrder_SuSU").args[4].toString(), "R1");
}

// One unreadable cell must stop the whole posting, not just drop its row. The search reports the
// row, the column's name and the value, and Computed() turns false.
TEST_F(ClaimListTest, ACellThatIsNoNumberStopsTheComputationAndBlocksPosting) {
  AddClaim({});
  AddClaim({});
  auto& w = OpenAll();
  ASSERT_EQ(w.PlMain(0)->text(), "청구건수 : 2건");
  ServeCell(14, QStringLiteral("열흘"));
  ClearMessages();
  w.BtnSerch_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "☞ : 수수료정산 : 1번째 줄의 사용일 값 '열흘'은(는) 숫자가 아닙니다. 확인하여 주십시오.");
  EXPECT_FALSE(w.Computed());
  EXPECT_EQ(gBusy, 0);
  EXPECT_EQ(w.PlMain(1)->text(), "청구금액 : 20,400원");  // the previous search's
  ClearMessages();
  // The refusal is the one message here: the posting stops before its question, so nothing needs
  // to be answered.
  w.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            "입금처리 : 청구금액이 계산되지 않은 행이 있습니다. 검색(F5)으로 다시 계산한 후 입금처리하여 주십시오.");
  EXPECT_EQ(Payments(), 0);
  // With the real dispatcher back, a new search works out every row and lifts the block. No
  // reopening of the window is needed.
  adodb::SetProcedureDispatcher(database::DispatchProcedure);
  w.BtnSerch_Click();
  EXPECT_TRUE(w.Computed());
}

// Of the four rows two are paid, the claim of 0 is counted as excluded, and the June order appears
// in none of the counts.
TEST_F(ClaimListTest, PostingTheMonthOnceWithItsCounts) {
  Claim c;
  const qint64 april = AddClaim(c);
  // May 31 is the last start that still belongs to the month; June 1 below is the first that does
  // not.
  c.start = "2024-05-31";
  c.code = QString();
  const qint64 may = AddClaim(c);
  c.start = "2024-06-01";
  AddClaim(c);  // a later month: not part of the posting
  c.start = "2024-05-02";
  c.days = 0;
  AddClaim(c);  // a claim of 0: skipped
  auto& w = OpenAll();
  ASSERT_EQ(w.fpSpread->MaxRows(), 4);

  // Answering No ends the run after the question, with nothing written.
  Post(w, "2024-05-20", vbNo);
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Payments(), 0);

  Post(w, "2024-05-20");
  ASSERT_GE(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "입금처리 : 2024년 05월에 대한 입금처리를 하시겠습니까?");
  EXPECT_EQ(Messages()[0].title, "2024년 05월 입금처리");
  EXPECT_EQ(LastMessage().text,
            "입금처리 완료 : 정상적으로 2024년 05월에 대한 입금처리가 완료 되었습니다.\r\n\r\n입금 : 2건, 제외 : 1건, 실패 : 0건");
  EXPECT_EQ(LastMessage().title, "입금처리 완료");
  const auto rows = Query("SELECT RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
                          "Remark, AdminCd FROM OrderPayment ORDER BY RentKey");
  ASSERT_EQ(rows.rows.size(), 2);
  const qint64 cust = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {april}).toLongLong();
  const QVariantList& p = rows.rows[0];
  EXPECT_EQ(p[0].toLongLong(), april);
  EXPECT_EQ(p[1].toLongLong(), cust);
  // Its cash-book entry: income of the amount, on the posting day.
  const auto cash = Query("SELECT CashType, CashIAmt, CashOAmt, CashDt, RentKey FROM CashPayment WHERE CashCd = ?", {p[2]});
  ASSERT_EQ(cash.rows.size(), 1);
  EXPECT_EQ(cash.rows[0][0].toString(), "0");
  EXPECT_EQ(cash.rows[0][1].toLongLong(), 10200);
  EXPECT_TRUE(cash.rows[0][2].isNull());
  EXPECT_EQ(cash.rows[0][3].toString().left(10), "2024-05-20");
  EXPECT_EQ(cash.rows[0][4].toLongLong(), april);
  EXPECT_EQ(p[3].toString(), "0");
  EXPECT_EQ(p[4].toString(), "202405");
  EXPECT_EQ(p[5].toString(), "2024-05-20");
  EXPECT_EQ(p[6].toInt(), 2);
  EXPECT_EQ(p[7].toInt(), 63);
  EXPECT_EQ(p[8].toLongLong(), 10200);
  EXPECT_EQ(p[9].toString(), "P-100");
  EXPECT_EQ(p[10].toInt(), 0);
  EXPECT_EQ(rows.rows[1][0].toLongLong(), may);
  // The payment's remark carries the product code, so a claim without one leaves it NULL.
  EXPECT_TRUE(rows.rows[1][9].isNull());

  // A second run posts nothing.
  Post(w, "2024-05-03");
  // The run used May 3 where the first used May 20, so a claim counts as already paid by its month
  // and not by its day. The 3 excluded are the two paid claims and the claim of 0.
  EXPECT_EQ(Payments(), 2);
  EXPECT_EQ(LastMessage().text,
            "입금처리 완료 : 정상적으로 2024년 05월에 대한 입금처리가 완료 되었습니다.\r\n\r\n입금 : 0건, 제외 : 3건, 실패 : 0건");
  EXPECT_EQ(gBusy, 0);
}

// A refused payment must not end the loop: its error is shown, the rows after it are still posted,
// and the closing message counts it as failed. The rerun then finds two claims paid and posts the
// one left.
TEST_F(ClaimListTest, AFailingRowIsReportedAndARerunPostsOnlyIt) {
  const qint64 k1 = AddClaim({});
  const qint64 k2 = AddClaim({});
  const qint64 k3 = AddClaim({});
  auto& w = OpenAll();
  adodb::SetProcedureDispatcher([k2](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                     adodb::ResultData& out) {
    // Only the payment call whose first parameter is k2 is refused; every other procedure runs as
    // usual, including the steps before it for the same row.
    if (name == "sI_OrderPayment" && params.value(0).value.toLongLong() == k2)
      throw adodb::ProcedureError("수납저장 : 저장하지 못하였습니다.");
    return database::DispatchProcedure(conn, name, params, out);
  });
  Post(w, "2024-05-20");
  EXPECT_EQ(MessageTexts(), QStringList({"입금처리 : 2024년 05월에 대한 입금처리를 하시겠습니까?",
                                         "☞ : 수납저장 : 저장하지 못하였습니다.",
                                         "입금처리 확인 : 2024년 05월 입금처리 중 처리하지 못한 건이 있습니다.\r\n\r\n"
                                         "입금 : 2건, 제외 : 0건, 실패 : 1건"}));
  EXPECT_EQ(LastMessage().title, "2024년 05월 입금처리");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey IN (?, ?)", {k1, k3}).toInt(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ?", {k2}).toInt(), 0);
  // The refused payment's cash-book entry went with it.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE RentKey = ?", {k2}).toInt(), 0);
  // Undoing the failed row must leave its neighbours alone: both keep their cash-book entries, so
  // each row stands or falls by itself.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE RentKey IN (?, ?)", {k1, k3}).toInt(), 2);
  EXPECT_EQ(gBusy, 0);

  adodb::SetProcedureDispatcher(database::DispatchProcedure);
  Post(w, "2024-05-20");
  EXPECT_EQ(LastMessage().text,
            "입금처리 완료 : 정상적으로 2024년 05월에 대한 입금처리가 완료 되었습니다.\r\n\r\n입금 : 1건, 제외 : 2건, 실패 : 0건");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ?", {k2}).toInt(), 1);
}

// While the posting runs, a tab change, F5, an editor's refresh or a second
// posting change nothing: the loop finishes over the grid it started with.
TEST_F(ClaimListTest, NothingRebuildsTheGridWhileThePostingRuns) {
  for (int i = 0; i < 3; ++i) AddClaim({});
  auto& w = OpenAll();
  int calls = 0;
  QList<int> rowsSeen;
  adodb::SetProcedureDispatcher([&](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    // The counter moves only on payment calls, and the first of them tries each way back into the
    // window. Without the guard the tab click would have emptied the grid under the loop, and the
    // nested posting would have raised calls above 3.
    if (name == "sI_OrderPayment" && calls++ == 0) {
      w.TabControl->ClickTab(3);
      w.Form_KeyDown(Qt::Key_F5, Qt::NoModifier);
      forms::CallIfLoaded("frmRenterSusu", "BtnSerch_Click");
      w.BtnFunc_Click(0);
      rowsSeen << w.fpSpread->MaxRows();
    }
    return database::DispatchProcedure(conn, name, params, out);
  });
  Post(w, "2024-05-20");
  EXPECT_EQ(rowsSeen, QList<int>{3});
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Payments(), 3);
  EXPECT_EQ(Messages().size(), 2);  // the question and the completion, nothing nested
  EXPECT_TRUE(LastMessage().text.endsWith("입금 : 3건, 제외 : 0건, 실패 : 0건"));
  EXPECT_EQ(gBusy, 0);
}

// Two lines of one order with the same product code are two claims: both are
// posted, and a rerun knows both.
TEST_F(ClaimListTest, TwoLinesOfOneOrderArePostedOnceEach) {
  const qint64 key = AddClaim({});
  // The second line differs only in its sequence number and its days. 31 days claim the full
  // 18,000 against 10,200 for the first, so the two payments can be told apart by amount.
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, SuFeeRate, SuUseDays, SuProductCd) "
       "SELECT RentKey, 2, GoodCd, GoodAmt, SuFeeRate, 31, SuProductCd FROM RentOrderSub WHERE RentKey = ?",
       {key});
  auto& w = OpenAll();
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  Post(w, "2024-05-20");
  Post(w, "2024-05-20");
  const auto amounts = Query("SELECT PaidAmt FROM OrderPayment ORDER BY PaidAmt");
  ASSERT_EQ(amounts.rows.size(), 2);
  EXPECT_EQ(amounts.rows[0][0].toLongLong(), 10200);
  EXPECT_EQ(amounts.rows[1][0].toLongLong(), 18000);
  EXPECT_TRUE(LastMessage().text.endsWith("입금 : 0건, 제외 : 2건, 실패 : 0건"));
}

// Before posting, the planned return of an order still out moves up to the
// posting date: never back, never on a returned order, never on a row with a
// remark, never on an order that starts after the month.
TEST_F(ClaimListTest, TheReturnDatePassOnlyMovesOutOrdersForward) {
  // Each case breaks one condition, and c is reused, so a changed field is set back before the
  // next case. Only the first order, due May 1 and still out, moves to May 20.
  Claim c;
  c.end = "2024-05-01";
  const qint64 behind = AddClaim(c);
  c.end = "2024-07-01";
  const qint64 ahead = AddClaim(c);
  c.end = "2024-05-01";
  c.remark = "연장 협의중";
  const qint64 remarked = AddClaim(c);
  c.remark = QVariant();
  // The due date stays at May 1, before the posting date, so nothing but the June start keeps this
  // order from being moved.
  c.start = "2024-06-03";
  const qint64 later = AddClaim(c);
  c.start = "2024-04-01";
  c.status = "2";
  const qint64 returning = AddClaim(c);
  auto& w = OpenAll();
  Post(w, "2024-05-20");
  auto due = [&](qint64 key) { return Scalar("SELECT E_Dt FROM RentOrder WHERE RentKey = ?", {key}).toString(); };
  EXPECT_EQ(due(behind), "2024-05-20");
  EXPECT_EQ(due(ahead), "2024-07-01");
  EXPECT_EQ(due(remarked), "2024-05-01");
  EXPECT_EQ(due(later), "2024-05-01");
  EXPECT_EQ(due(returning), "2024-05-01");
  // The refreshed grid shows the moved date.
  EXPECT_EQ(w.fpSpread->GetText(8, RowOf(w.fpSpread, behind)), "2024-05-20");
}

// The first half shows that an empty grid makes the buttons do nothing, without any message. The
// templates exist by then, so a missing template cannot be what stops the forms. The second half
// has a row but a user who may only read.
TEST_F(ClaimListTest, RightsAndAnEmptyGrid) {
  auto& w = OpenAll();
  ASSERT_EQ(w.fpSpread->MaxRows(), 0);
  MakeTemplates();
  ClearMessages();
  for (int index : {0, 1, 3, 9}) w.BtnFunc_Click(index);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(opened_.isEmpty());
  w.Unload();

  AddClaim({});
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate, IsPrint) VALUES (7, 'A0001', '1', '0', '0')");
  LoginAs(7, "1", 0, "김직원");
  // The rights are read from the database, so the connection is opened around the call and closed
  // again before the window opens.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& v = OpenAll();
  ASSERT_EQ(v.fpSpread->MaxRows(), 1);
  // Buttons 0 and 1 change data and ask for the update right; 2, 3 and 9 produce output and ask
  // for the print right. Each click must give one refusal and nothing else.
  for (int index : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE(index);
    ClearMessages();
    v.BtnFunc_Click(index);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(LastMessage().text.contains(index <= 1 ? "[수정권한]" : "[출력권한]")) << LastMessage().text.toStdString();
  }
  EXPECT_EQ(Payments(), 0);
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(ClaimListTest, EditOpensTheOrderFormOnTheRowsOrder) {
  const bool real = RealScreen("dlgUpdateOrderStep2");
  if (!real) FakeForm::Use("dlgUpdateOrderStep2");
  AddClaim({});
  const qint64 key = AddClaim({});
  auto& w = OpenAll();
  const int row = RowOf(w.fpSpread, key);
  w.fpSpread->SetActiveCell(3, row);
  w.fpSpread_DblClick(3, row);
  Form* editor = forms::Find("dlgUpdateOrderStep2");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Caption(), "대여 수정");
  EXPECT_EQ(editor->property("pFrm").toString(), "frmRenterSusu");
  EXPECT_FALSE(editor->property("pboolAdd").toBool());
  if (auto* fake = qobject_cast<FakeForm*>(editor))
    EXPECT_EQ(fake->CallArguments("Sp_GetOrder").last().value(0).toLongLong(), key);
  else
    EXPECT_EQ(static_cast<dlgUpdateOrderStep2*>(editor)->RentKeyTag(), QString::number(key));
  // The cursor is moved to row 1 before the refresh that an editor triggers by name. The search
  // must bring the active row back to the edited order.
  w.fpSpread->SetActiveCell(1, 1);
  EXPECT_TRUE(forms::CallIfLoaded("frmRenterSusu", "BtnSerch_Click"));
  EXPECT_EQ(w.fpSpread->ActiveRow(), row);
  Close(editor);
  if (!real) FakeForm::Use("dlgUpdateOrderStep2");

  // A row without a rental number.
  w.fpSpread->SetText(1, row, "");
  ClearMessages();
  w.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "대여 수정");
}

// The order form must outlive its opener, since it may hold unsaved input. Button 5 closes the
// list alone.
TEST_F(ClaimListTest, ClosingTheListLeavesTheOrderFormItOpened) {
  if (!RealScreen("dlgUpdateOrderStep2")) FakeForm::Use("dlgUpdateOrderStep2");
  const qint64 key = AddClaim({});
  auto& w = OpenAll();
  w.fpSpread_DblClick(3, RowOf(w.fpSpread, key));
  ASSERT_TRUE(IsFormLoaded("dlgUpdateOrderStep2"));
  w.BtnFunc_Click(5);
  EXPECT_FALSE(IsFormLoaded("frmRenterSusu"));
  EXPECT_TRUE(IsFormLoaded("dlgUpdateOrderStep2"));
}

// Taking the goods table away makes the category box fail during the first activation. The branch
// box and the list load after or beside it all the same, with one message in total and the busy
// count back at 0.
TEST_F(ClaimListTest, AFailedStepOfTheFirstActivationLeavesTheOthersToRun) {
  AddClaim({});
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  Exec("ALTER TABLE Good_Mst RENAME TO Good_Mst_Gone");
  ClearMessages();
  auto& w = Open<frmRenterSusu>();
  Exec("ALTER TABLE Good_Mst_Gone RENAME TO Good_Mst");
  EXPECT_EQ(Messages().size(), 1) << "the category's failure alone";
  EXPECT_EQ(w.CbItemCd(0)->count(), 1);
  EXPECT_EQ(w.CbAgent->count(), 2);
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  EXPECT_EQ(gBusy, 0);
}

// The file name is the clock's time to the second, and a second form within that second gets "_2"
// so it does not overwrite the first. Both are written to Temp, and the templates must come out
// unchanged.
TEST_F(ClaimListTest, TheClaimFormsAreFilledIntoTempAndOpened) {
  FixClock(QStringLiteral("2024-02-10 09:15"));  // a leap year's February
  AddClaim({});
  auto& w = OpenAll();

  // No template yet.
  ClearMessages();
  w.Form_KeyDown(Qt::Key_F7, Qt::NoModifier);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 확인하여 주십시오.!!!");
  EXPECT_EQ(LastMessage().title, "양식 없음");
  EXPECT_TRUE(opened_.isEmpty());

  MakeTemplates();
  w.Form_KeyDown(Qt::Key_F7, Qt::NoModifier);  // the customer form
  w.Form_KeyDown(Qt::Key_F6, Qt::NoModifier);  // the commission form, within the same second
  ASSERT_EQ(opened_.size(), 2);
  EXPECT_EQ(QFileInfo(opened_[0]).fileName(), "20240210091500.xlsx");
  EXPECT_EQ(QFileInfo(opened_[1]).fileName(), "20240210091500_2.xlsx");
  EXPECT_EQ(QFileInfo(opened_[0]).absolutePath(), QDir(Home() + "/Temp").absolutePath());
  EXPECT_EQ(gBusy, 0);

  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  ASSERT_TRUE(reader.Open(opened_[0]));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", sheet));
  EXPECT_EQ(sheet.Text(1, 1), "벤더명");  // the template's heading stays
  // Row 1 is the template's heading, so the first claim is in row 2. Columns missing from this
  // list are not checked.
  const QList<QPair<int, QString>> customer{{1, "가람메디"}, {2, "한빛복지"}, {3, "월렌탈"}, {4, "2024-05-01"},
                                            {6, "캠코더"},   {8, "캠코더"},   {9, "P-100"},   {10, "1"},
                                            {13, "ORD-9"},   {17, "김수급"},  {23, "김수급"}, {27, "010-1234-5678"},
                                            {31, "L-77"}};
  for (const auto& [col, text] : customer) EXPECT_EQ(sheet.Text(2, col), text) << col;

  ASSERT_TRUE(reader.Open(opened_[1]));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", sheet));
  // The commission form is dated on the last day of the clock's month, February 29 here. The
  // amount is written as plain 10200, without the separator that the grid shows.
  const QList<QPair<int, QString>> commission{{1, "20240229"}, {2, "11"},   {4, "123-45-67890"}, {5, "가람메디"},
                                              {6, "A-07"},     {7, "0010"}, {8, "SN-1"},         {9, "P-100"},
                                              {11, "1"},       {18, "김수급"}, {19, "17"},        {20, "10200"}};
  for (const auto& [col, text] : commission) EXPECT_EQ(sheet.Text(2, col), text) << col;
  // The templates themselves are untouched.
  ASSERT_TRUE(reader.Open(TemplatePath(1)));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", sheet));
  EXPECT_EQ(sheet.RowCount(), 1);
}

// Two different failures: a proper workbook that lacks the expected sheet, and a file that is no
// workbook at all. Each gives two messages, the general one first and then the one with its own
// title.
TEST_F(ClaimListTest, ATemplateWithoutItsSheetOrUnreadable) {
  AddClaim({});
  auto& w = OpenAll();
  QDir().mkpath(Home() + "/Reports");
  workbook::WorkbookWriter other;
  other.AddSheet("Sheet1");
  ASSERT_TRUE(other.Save(TemplatePath(2)));
  ClearMessages();
  w.BtnFunc_Click(3);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].title, kProgramTitle);
  EXPECT_EQ(LastMessage().text,
            "출력양식 Sheet명 변경불가 : 출력하실 양식의 시트명은 'Vintrel'입니다. 시트명을 다시 변경하여 주십시오!");
  EXPECT_EQ(LastMessage().title, "출력양식 시트명 임의변경 불가!!!");

  QFile bad(TemplatePath(1));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a workbook");
  bad.close();
  ClearMessages();
  w.BtnFunc_Click(9);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(LastMessage().title, "출력양식 열려져 있는 파일상태!!!");
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_EQ(gBusy, 0);
  // True when Temp is missing or empty: a form that could not be filled must leave no half-made
  // copy behind.
  EXPECT_FALSE(QDir(Home() + "/Temp").exists() && !QDir(Home() + "/Temp").isEmpty());
}

// Runs the whole path: the claim is typed into the order form, saved, and read back through the
// list. It would catch a field that the form stores in one place and the list reads from another.
TEST_F(ClaimListTest, WhatTheOrderFormSavesIsWhatTheListClaims) {
  using testsupport::TypeText;
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (909, '전동휠체어', '0', 'SN-909')");
  const int good = 909;
  auto& f = orderformtest::OpenNew("frmRenterSusu", "이보호", {"2024-05-10", "15", "00", "2024-06-10", "15", "00"});
  f.ChkSelfAmt->setChecked(true);
  orderformtest::SetGoods(f, {{good, "전동휠체어"}});
  f.fpSpreadRent->SetText(4, 1, "120,000");
  f.RentListAmt();
  f.P_lINDt->setText("2024-05-10 15:00");  // out with the customer
  const char* order[4] = {"한빛복지", "김수급", "L-2024-001", "ORD-31"};
  for (int i = 0; i < 4; ++i) TypeText(f.txtClaim(i), QString::fromUtf8(order[i]));
  // The first four claim fields belong to the order, the next five to one goods line. The line is
  // clicked first so that the typed values go to row 1.
  emit f.fpSpreadRent->Click(2, 1);
  const char* line[5] = {"가람메디", "123-45-67890", "P-100", "15%", "17"};
  for (int i = 0; i < 5; ++i) TypeText(f.txtClaim(4 + i), QString::fromUtf8(line[i]));
  ClearMessages();
  f.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(LastMessage().title, "대여 접수완료");
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();

  auto& w = Open<frmRenterSusu>();
  Spread* s = w.fpSpread;
  const int r = RowOf(s, key);
  ASSERT_GT(r, 0);
  EXPECT_EQ(s->GetText(2, r), "가람메디");
  EXPECT_EQ(s->GetText(3, r), "한빛복지");
  EXPECT_EQ(s->GetText(6, r), "P-100");
  EXPECT_EQ(s->GetText(9, r), "김수급");
  EXPECT_EQ(s->ShownText(10, r), "120,000");
  EXPECT_EQ(s->GetText(11, r), "15%");
  // The typed "15%" and "17" come back as numbers the grid can use: 120,000 at 15% is 18,000, and
  // 17 of 30 days make 10,200.
  EXPECT_EQ(s->ShownText(12, r), "18,000");
  EXPECT_EQ(s->GetText(14, r), "17");
  EXPECT_EQ(s->ShownText(15, r), "10,200");
  EXPECT_EQ(s->GetText(22, r), "L-2024-001");
  EXPECT_EQ(s->GetText(24, r), "123-45-67890");
  EXPECT_EQ(s->GetText(25, r), "ORD-31");
}

}  // namespace
