// The sale's save: header, lines, goods status and cash-book row written
// together or not at all, and the delete that takes them all back.
#include "goods_trade/GoodsSaleTest.h"

#include "cashbook/CashBook.h"
#include "cashbook/frmCashPayment.h"
#include "goods_trade/GoodsSale.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QDate>

using namespace vb;

namespace {

using goodssale::Sale;
using goodssale::SaleLine;

// One piece with a tenth of its price as tax, in whole numbers: a unit of 10000 gives tax 1000 and
// total 11000, and 100 gives 10 and 110.
SaleLine Line(qint64 good, qint64 unit, const QString& remark = QString()) {
  return SaleLine{good, 1, unit, unit, unit / 10, unit + unit / 10, remark};
}

// A new sale, as saleId stays 0, with no payment date and with cnt, amt and vatAmt left unset.
// Tests change these fields afterwards to make edits or odd headers.
Sale NewSale(QList<SaleLine> lines, std::optional<qint64> paid) {
  Sale s;
  s.custCd = 7;
  s.custNm = QStringLiteral("김구매");
  s.saleDt = QStringLiteral("2024-03-05");
  s.vat = QStringLiteral("2");
  s.lines = std::move(lines);
  qint64 total = 0;
  // Sums the line totals, tax included: units of 10000, 20000 and 30000 make 66000.
  for (const SaleLine& l : s.lines) total += l.total;
  s.totalAmt = total;
  s.paidAmt = paid;
  s.paidType = 3;
  s.remark = QStringLiteral("현장판매");
  return s;
}

// Keeps the shared connection open around each test, since StoreSale expects an open one. The
// helpers save a sale and read its lines back as short texts.
class SaleStoreTest : public GoodsSaleTest {
 protected:
  void SetUp() override {
    GoodsSaleTest::SetUp();
    ASSERT_TRUE(DBOpenConnection());
  }
  void TearDown() override {
    DBCloseAll();
    GoodsSaleTest::TearDown();
  }
  std::optional<qint64> Store(const Sale& s) {
    // Opens the connection again if it is missing or closed, so one test can save several times in
    // a row.
    if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) EXPECT_TRUE(DBOpenConnection());
    return goodssale::StoreSale(s);
  }
  // Gives each line as sequence:item:total:remark in SaleSeq order. A NULL remark is spelled out,
  // which keeps it apart from an empty text.
  QStringList Lines(qint64 key) {
    QStringList out;
    for (const auto& r : Query("SELECT SaleSeq, SaleCd, STAmt, Remark FROM Sale_Sub WHERE SaleID = ? ORDER BY SaleSeq",
                               {key})
                             .rows)
      out << QStringLiteral("%1:%2:%3:%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                             r[3].isNull() ? QStringLiteral("NULL") : r[3].toString());
    return out;
  }
};

}  // namespace

// Takes one sale through its whole life: new and part paid, edited to fewer lines, unpaid, then
// paid again. Each step works on what the step before it stored, so their order matters.
TEST_F(SaleStoreTest, NewEditedAndUnpaidSales) {
  const auto key = Store(NewSale({Line(1, 10000, "  선물 "), Line(2, 20000), Line(3, 30000)}, 10000));
  ASSERT_TRUE(key);
  // The first remark comes back without its outer spaces, and the lines without a remark hold
  // NULL.
  EXPECT_EQ(Lines(*key), (QStringList{"1:1:11000:선물", "2:2:22000:NULL", "3:3:33000:NULL"}));
  auto head = Query("SELECT SaleNo, SGoodCd, SaleCustCd, sTotalAmt, AgentCd, AdminCd, RegDt, CashCd FROM Sale_Mst");
  ASSERT_EQ(head.rows.size(), 1);
  // The number is the sale date without dashes followed by a five-digit counter, here 20240305 and
  // 00001.
  EXPECT_EQ(head.rows[0][0].toString(), "2024030500001");
  EXPECT_EQ(head.rows[0][1].toInt(), 1);
  EXPECT_EQ(head.rows[0][3].toLongLong(), 66000);
  EXPECT_TRUE(head.rows[0][4].isNull());  // head office
  EXPECT_TRUE(head.rows[0][5].isNull());  // master login
  EXPECT_EQ(head.rows[0][6].toString(), "2024-03-05 10:00:00");
  // Status "2" marks a sold item; the fixture starts every item at "0".
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(StatusOf(g), "2") << g;
  // Kept for later: the edit below must change this same cash row rather than add another.
  const qint64 cash = head.rows[0][7].toLongLong();
  auto row = Query("SELECT CashDt, CashType, CashTypeCd, CashIAmt, CashPayType, CashTargetNm, Remark FROM CashPayment");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(Scalar("SELECT CashCd FROM CashPayment").toLongLong(), cash);
  EXPECT_EQ(row.rows[0][0].toString(), "2024-03-05");  // no payment date: the sale's
  EXPECT_EQ(row.rows[0][1].toString(), "0");
  EXPECT_EQ(row.rows[0][2].toInt(), 10);
  EXPECT_EQ(row.rows[0][3].toLongLong(), 10000);
  EXPECT_EQ(row.rows[0][4].toInt(), 3);
  EXPECT_EQ(row.rows[0][5].toString(), "김구매");
  EXPECT_EQ(row.rows[0][6].toString(), "현장판매");

  // Edited to two lines: the third item is rentable again, the same cash row follows.
  FixClock("2024-03-06 09:00");
  Sale edit = NewSale({Line(2, 20000), Line(1, 10000)}, 25000);
  edit.saleId = *key;
  // With a payment date set, the cash row takes it instead of the sale date.
  edit.paidDt = QStringLiteral("2024-03-06");
  ASSERT_TRUE(Store(edit));
  EXPECT_EQ(Lines(*key), (QStringList{"1:2:22000:NULL", "2:1:11000:NULL"}));
  EXPECT_EQ(StatusOf(1), "2");
  EXPECT_EQ(StatusOf(3), "0");
  row = Query("SELECT CashCd, CashDt, CashIAmt FROM CashPayment");
  ASSERT_EQ(row.rows.size(), 1);
  // The CashCd is the one stored by the first save, which shows that the linked row was updated in
  // place.
  EXPECT_EQ(row.rows[0][0].toLongLong(), cash);
  EXPECT_EQ(row.rows[0][1].toString(), "2024-03-06");
  EXPECT_EQ(row.rows[0][2].toLongLong(), 25000);
  // The sale keeps its first number although it was edited on a later day.
  EXPECT_EQ(Scalar("SELECT SaleNo FROM Sale_Mst").toString(), "2024030500001");

  // Nothing paid any more: the cash row goes with its link.
  edit.paidAmt = 0;
  // A payment of 0 while a row is linked takes the branch of WriteSaleCash that drops both.
  ASSERT_TRUE(Store(edit));
  EXPECT_EQ(CashRows(), 0);
  EXPECT_TRUE(Scalar("SELECT CashCd FROM Sale_Mst").isNull());
  // Paid again later: a new row.
  edit.paidAmt = 5000;
  ASSERT_TRUE(Store(edit));
  EXPECT_EQ(CashRows(), 1);
  // The link was cleared by the unpaid save, so this one must add a row and link it again.
  EXPECT_EQ(Scalar("SELECT CashCd FROM Sale_Mst").toLongLong(), Scalar("SELECT CashCd FROM CashPayment").toLongLong());
  EXPECT_TRUE(Messages().isEmpty());
}

// A refused line stores nothing of its sale (one message), and an edit that
// fails keeps the sale as it was.
TEST_F(SaleStoreTest, AnItemAlreadySoldStoresNothing) {
  // A refusal is shown as the reporter shows the procedure's own words.
  const QString sold = QStringLiteral("☞ : 판매상품 : 이미 판매된 상품이 있습니다. 확인하여 주십시오.");
  // This paid sale holds item 1, and it accounts for the single header, line and cash row that the
  // loop below expects to find after each refusal.
  const auto first = Store(NewSale({Line(1, 10000)}, 10000));
  ASSERT_TRUE(first);
  const struct {
    const char* name;
    QList<SaleLine> lines;
  } cases[] = {
      {"on another sale", {Line(2, 20000), Line(1, 10000)}},
      {"twice on this one", {Line(2, 20000), Line(3, 30000), Line(2, 20000)}},
  };
  // Both cases start with item 2, which is free, so the refusal comes after at least one line has
  // been written. Its status must still return to "0".
  for (const auto& c : cases) {
    ClearMessages();
    EXPECT_FALSE(Store(NewSale(c.lines, 20000))) << c.name;
    ASSERT_EQ(Messages().size(), 1) << c.name;
    EXPECT_EQ(Messages()[0].text, sold) << c.name;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 1) << c.name;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Sub").toInt(), 1) << c.name;
    EXPECT_EQ(CashRows(), 1) << c.name;
    EXPECT_EQ(StatusOf(2), "0") << c.name;
  }
  // An edit refused on its second line keeps its old line and cash row.
  Store(NewSale({Line(2, 20000)}, 0));
  // Item 3 is free and is written first; item 2 then fails because the sale just stored holds it.
  // By that time the header has been written too, so the checks prove that the edit was undone as
  // a whole.
  Sale edit = NewSale({Line(3, 30000), Line(2, 20000)}, 30000);
  edit.saleId = *first;
  ClearMessages();
  EXPECT_FALSE(Store(edit));
  EXPECT_EQ(Lines(*first), QStringList{"1:1:11000:NULL"});
  EXPECT_EQ(StatusOf(1), "2");
  EXPECT_EQ(StatusOf(3), "0");
  // The query needs no condition, because the second sale was stored unpaid and the first sale's
  // row is the only one.
  EXPECT_EQ(Scalar("SELECT CashIAmt FROM CashPayment").toLongLong(), 10000);
}

// Whatever totals come with the header, it keeps its lines' sums.
TEST_F(SaleStoreTest, TheHeaderKeepsItsLinesSums) {
  Sale s = NewSale({Line(1, 10000), Line(2, 20000)}, 4000);
  // These header figures contradict the lines on purpose: one piece and 4000 against two lines.
  s.cnt = 1;
  s.amt = s.vatAmt = s.totalAmt = 4000;
  const auto key = Store(s);
  ASSERT_TRUE(key);
  const auto head = Query("SELECT sCnt, sAmt, sVat, sTotalAmt FROM Sale_Mst WHERE SaleID = ?", {*key});
  EXPECT_EQ(head.rows[0][0].toLongLong(), 2);
  // 10000 + 20000 of goods, 1000 + 2000 of tax and 33000 together, all taken from the lines and
  // none from the header passed in.
  EXPECT_EQ(head.rows[0][1].toLongLong(), 30000);
  EXPECT_EQ(head.rows[0][2].toLongLong(), 3000);
  EXPECT_EQ(head.rows[0][3].toLongLong(), 33000);
}

// The counter runs separately for each sale date, whatever the clock says.
TEST_F(SaleStoreTest, NumbersFollowTheSaleDate) {
  EXPECT_EQ(Scalar("SELECT SaleNo FROM Sale_Mst WHERE SaleID = ?", {*Store(NewSale({Line(1, 100)}, 0))}).toString(),
            "2024030500001");
  // Lifts the stored number to 41, so the next must be 42. A number made by counting the day's
  // sales would give 2 instead.
  Exec("UPDATE Sale_Mst SET SaleNo = '2024030500041'");
  Sale later = NewSale({Line(2, 100)}, 0);
  EXPECT_EQ(Scalar("SELECT SaleNo FROM Sale_Mst WHERE SaleID = ?", {*Store(later)}).toString(), "2024030500042");
  later.lines = {Line(3, 100)};
  later.saleDt = QStringLiteral("2024-02-29");  // a past date starts its own series
  EXPECT_EQ(Scalar("SELECT SaleNo FROM Sale_Mst WHERE SaleID = ?", {*Store(later)}).toString(), "2024022900001");
}

// Two workstations saving at once on a server: the second waits for the
// first one's number and takes the next.
TEST_F(SaleStoreTest, TwoSavesAtOnceGetTwoNumbers) {
  REQUIRE_SERVER_ENGINE();
  // An outer transaction around the save keeps the lock on the numbering row after StoreSale has
  // returned.
  DBBeginTrans();
  ASSERT_TRUE(Store(NewSale({Line(1, 100)}, 0)));
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  // NOWAIT makes the read fail at once if the row is locked, so the error itself proves the lock
  // without the test having to wait.
  EXPECT_THROW(other.Execute("SELECT DocTable FROM DocumentNoLock WHERE DocTable = 'Sale_Mst' FOR UPDATE NOWAIT"),
               adodb::DbError);
  // Must come before the second insert: both connections run on this one thread, so an insert
  // waiting for the lock would never see it released.
  DBCommitTrans();
  QList<adodb::Parameter> none;
  // Built by hand to run on the second connection, with just the new key, the customer and the
  // sale date.
  adodb::Command cmd;
  cmd.ActiveConnection = &other;
  cmd.CommandText = QStringLiteral("sI_SaleMst");
  cmd.CommandType = adodb::adCmdStoredProc;
  cmd.Append(cmd.CreateParameter("@SaleID", adodb::adInteger, adodb::adParamOutput));
  cmd.Append(cmd.CreateParameter("@CustCd", adodb::adInteger, adodb::adParamInput, 0, 7));
  cmd.Append(cmd.CreateParameter("@SaleDt", adodb::adChar, adodb::adParamInput, 10, "2024-03-05"));
  cmd.Execute();
  EXPECT_EQ(Scalar("SELECT SaleNo FROM Sale_Mst WHERE SaleID = ?", {cmd.ParamValue("@SaleID")}).toString(),
            "2024030500002");
}

// User 5 of branch 2 stores the sale, then user 6 with branch 0 edits it.
TEST_F(SaleStoreTest, AnEditKeepsTheBranchAndAGoneSaleIsRefused) {
  LoginAs(5, "0", 2);
  const auto key = Store(NewSale({Line(1, 100)}, 0));
  ASSERT_TRUE(key);
  LoginAs(6, "0", 0);
  Sale edit = NewSale({Line(1, 200)}, 0);
  edit.saleId = *key;
  ASSERT_TRUE(Store(edit));
  const auto row = Query("SELECT AgentCd, AdminCd, UpdateAdminCd, EditDt FROM Sale_Mst");
  // Branch 2 and user 5 stay as first stored, though the edit passed its own session's values; the
  // editor is kept apart in UpdateAdminCd.
  EXPECT_EQ(row.rows[0][0].toInt(), 2);
  EXPECT_EQ(row.rows[0][1].toInt(), 5);
  EXPECT_EQ(row.rows[0][2].toInt(), 6);
  EXPECT_EQ(row.rows[0][3].toString(), "2024-03-05 10:00:00");

  // Removes the header behind the editor's back, so the row count in StoreSale finds 0 for the
  // edit's SaleID.
  Exec("DELETE FROM Sale_Mst");
  ClearMessages();
  EXPECT_FALSE(Store(edit));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text,
            "☞ : 판매 수정 : 수정할 판매내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
}

// Deletes a sale of two items while another sale of item 3 stays, to show that only the deleted
// sale's own rows and items are touched.
TEST_F(SaleStoreTest, DeleteTakesLinesCashAndGivesTheGoodsBack) {
  const auto key = Store(NewSale({Line(1, 100), Line(2, 200)}, 300));
  ASSERT_TRUE(key);
  Store(NewSale({Line(3, 300)}, 300));
  // The procedure is run directly on the shared connection below, without the reopening that Store
  // does.
  ASSERT_EQ(gAdoConn->State(), adodb::adStateOpen);
  gAdoConn->Execute("EXEC sD_Sale ?", {*key});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Sub").toInt(), 1);
  EXPECT_EQ(CashRows(), 1);
  EXPECT_EQ(StatusOf(1), "0");
  EXPECT_EQ(StatusOf(2), "0");
  EXPECT_EQ(StatusOf(3), "2");
  try {
    // The second delete of the same key must raise the procedure's own error; reaching the next
    // line means that it passed silently.
    gAdoConn->Execute("EXEC sD_Sale ?", {*key});
    ADD_FAILURE() << "a gone sale was deleted";
  } catch (const adodb::DbError& e) {
    EXPECT_EQ(e.Number(), 50000);
    EXPECT_EQ(e.Description(), "판매 삭제 : 삭제할 판매내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  }
}

TEST_F(SaleStoreTest, TheCashBookLeavesTheSalesRowToTheSale) {
  ASSERT_TRUE(Store(NewSale({Line(1, 100)}, 110)));
  const qint64 cash = Scalar("SELECT CashCd FROM Sale_Mst").toLongLong();
  // The refusal is told by the owner that is returned, and the row is still there afterwards.
  EXPECT_EQ(cashbook::DeleteOwnEntry(cash), cashbook::CashOwner::Sale);
  EXPECT_EQ(CashRows(), 1);
  EXPECT_EQ(cashbook::OwnedEntryMessage(cashbook::CashOwner::Sale),
            "수정불가 : 상품 판매내역에서 등록된 현금출납입니다. 메모 외의 내용(일시, 구분, 계정과목, 금액, 세액, 결제방식, "
            "거래처)은 상품 판매내역에서 수정하여 주십시오.!!");
  // The cash book's own writer changes the remark alone; an amount is the sale's.
  cashbook::CashEntry e;
  // Date, kind and account item repeat the stored row, so it is the amount of 50 against the
  // stored 110 that touches what belongs to the sale.
  e.cashDt = Scalar("SELECT CashDt FROM CashPayment WHERE CashCd = ?", {cash}).toString();
  e.cashType = "0";
  e.cashTypeCd = Scalar("SELECT CashTypeCd FROM CashPayment WHERE CashCd = ?", {cash}).toLongLong();
  e.amount = 50;
  ClearMessages();
  cashbook::CashOwner refusedBy = cashbook::CashOwner::None;
  // Unlike WriteSaleCash, this entry does not name the sale as its owner, so the writer refuses it
  // and reports the owner through the last argument.
  EXPECT_FALSE(cashbook::SaveCashPayment(e, cash, false, &refusedBy));
  EXPECT_EQ(refusedBy, cashbook::CashOwner::Sale);
  EXPECT_EQ(Scalar("SELECT CashIAmt FROM CashPayment WHERE CashCd = ?", {cash}).toLongLong(), 110);
}

// The cash list leaves the sale's row to the sale.
TEST_F(SaleStoreTest, TheCashListRefusesToDeleteTheSalesRow) {
  ASSERT_TRUE(Store(NewSale({Line(1, 100)}, 110)));
  DBCloseAll();
  auto& w = forms::Get<frmCashPayment>();
  w.Load();
  w.Activate();
  // The range covers the whole of March, so that the sale's row of 2024-03-05 is listed.
  w.DtpDt(0)->SetDate(QDate(2024, 3, 1));
  w.DtpDt(1)->SetDate(QDate(2024, 3, 31));
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);  // the row and the totals
  w.fpSpread->SetActiveCell(1, 1);
  ClearMessages();
  // The answer has to be set before the click, which shows two messages in a row; the refusal is
  // the second.
  Answer(vbYes);
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, "상품 판매의 현금출납은 판매관리창에서 삭제를 하여 주십시오.!!!");
  EXPECT_EQ(Messages()[1].title, "상품 판매");
  EXPECT_EQ(CashRows(), 1);
  w.Unload();
}
