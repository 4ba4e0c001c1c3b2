/*
 * Runs the instalment procedures through gAdoConn and checks what they leave in Good_HarMst,
 * Good_HarSub and CashPayment. The tests start from contract 51, which SetUp stores, add payments
 * with Pay, and read the tables back with Status, CashRows and Scalar. A payment and its cash row
 * are tied both ways: Good_HarSub.CashCd names the row, and the row's owner, as LockRow reads it,
 * names the payment. Refusals are checked by number and text, and then by rows and marks that stay
 * as they were.
 */
#include "ProcedureTest.h"
#include "database/procedures/cash_rows.h"
#include "database/procedures/instalments.h"

namespace {

// Bound by position: contract, date, instalment number, means, amount, remark, paid-off mark, and
// a last value that is 0 throughout these tests.
const QString kInsertHarPay = QStringLiteral("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?");
// Takes the payment's key in place of the contract and has no paid-off mark, hence seven values
// and not eight.
const QString kUpdateHarPay = QStringLiteral("EXEC sU_HarPay ?, ?, ?, ?, ?, ?, ?");

// A contract of 3 instalments on a camera through a finance company.
class InstalmentProcTest : public ProcedureTest {
 protected:
  // The names stored here come back in the cash rows: 우리캐피탈 as the counterpart and 카메라 at the head
  // of the remark.
  void SetUp() override {
    ProcedureTest::SetUp();
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '우리캐피탈')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라')");
    Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt, HarMonthAmt) "
         "VALUES (51, '0', 1, 41, 3, 100000)");
  }
  // Returns the new payment's key from the first cell of the result. An empty result gives 0,
  // because value(0) falls back to a default, so a caller that needs the key must check that it is
  // above 0.
  qint64 Pay(int count, qint64 amount, const QString& paidOff = "0", qint64 contract = 51) {
    return gAdoConn
        ->Query(kInsertHarPay, {contract, "2024-03-05", count, 63, amount, "메모", paidOff, 0})
        .rows.value(0)
        .value(0)
        .toLongLong();
  }
  QString Status() { return Scalar("SELECT HarStatus FROM Good_HarMst WHERE HarMstCd = 51").toString(); }
  // The cash rows: day|kind|item|out|means|counterpart|remark.
  QStringList CashRows() {
    QStringList out;
    for (const auto& r :
         gAdoConn
             ->Query("SELECT CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, CashPayType, CashTargetNm, Remark "
                     "FROM CashPayment ORDER BY CashCd")
             .rows) {
      // NULL becomes an empty cell, so "11||100000" reads as item 11, no amount in, 100000 out.
      QStringList cells;
      for (const QVariant& v : r) cells << (v.isNull() ? QString() : v.toString());
      out << cells.join('|');
    }
    return out;
  }
};

}  // namespace

TEST_F(InstalmentProcTest, APaymentIsBookedAsAnExpenseAndFollowsItsEdits) {
  const qint64 sub = Pay(1, 100000);
  ASSERT_GT(sub, 0);
  const qint64 cash = Scalar("SELECT CashCd FROM Good_HarSub WHERE HarSubCd = ?", {sub}).toLongLong();
  ASSERT_GT(cash, 0);
  EXPECT_EQ(CashRows(), QStringList{"2024-03-05|1|11||100000|63|우리캐피탈|카메라 1회차"});
  // The remark is passed as NULL, yet the row is expected to say "카메라 2회차": the cash remark
  // follows the instalment number.
  gAdoConn->Execute(kUpdateHarPay, {sub, "2024-03-06", 2, 64, 90000, QVariant(), 0});
  EXPECT_EQ(CashRows(), QStringList{"2024-03-06|1|11||90000|64|우리캐피탈|카메라 2회차"});
  EXPECT_EQ(Scalar("SELECT PaidAmt FROM Good_HarSub WHERE HarSubCd = ?", {sub}).toLongLong(), 90000);
  // The same key as before shows that the edit changed the cash row in place and did not write a
  // second one.
  EXPECT_EQ(Scalar("SELECT CashCd FROM Good_HarSub WHERE HarSubCd = ?", {sub}).toLongLong(), cash);

  // The payment owns its row: the cash writer changes no more of it than its remark.
  const auto stored = database::cash::LockRow(*gAdoConn, cash);
  // An assertion, not an expectation, because the next line dereferences the result.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->owner, (database::cash::Owner{database::cash::OwnerKind::Instalment, sub}));

  gAdoConn->Execute("EXEC sD_HarPay ?", {sub});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toLongLong(), 0);
  EXPECT_TRUE(CashRows().isEmpty());
}

TEST_F(InstalmentProcTest, ThePaidOffMarkGoesWithItsPaymentAndComesOffWithTheLast) {
  Pay(1, 100000);
  Pay(2, 100000);
  const qint64 last = Pay(3, 100000, "1");
  EXPECT_EQ(Status(), "1");
  gAdoConn->Execute("EXEC sD_HarPay ?", {last});
  EXPECT_EQ(Status(), "0");
  // A refused payment writes nothing, the mark included.
  EXPECT_EQ(Refusal(kInsertHarPay, {51, "2024-03-05", 3, 63, 0, QVariant(), "1", 0}).first, 50000);
  // The refused payment carried the mark "1" with an amount of 0, so a mark stored ahead of the
  // refusal would show here.
  EXPECT_EQ(Status(), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toLongLong(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toLongLong(), 2);
}

TEST_F(InstalmentProcTest, RefusesWhatIsGoneOrCannotBeBooked) {
  // The only payment stored, which makes sub + 1 a key that names none.
  const qint64 sub = Pay(1, 100000);
  const struct {
    const char* what;
    QString sql;
    QVariantList args;
    QString message;
  } cases[] = {
      {"contract gone", kInsertHarPay, {99, "2024-03-05", 1, 63, 1000, QVariant(), "0", 0},
       database::instalments::kContractGoneMessage},
      {"no method", kInsertHarPay, {51, "2024-03-05", 1, QVariant(), 1000, QVariant(), "0", 0},
       "납입방식은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"negative amount", kInsertHarPay, {51, "2024-03-05", 1, 63, -5, QVariant(), "0", 0},
       "납입금액 : 납입금액은 0보다 커야 합니다."},
      {"payment gone", kUpdateHarPay, {sub + 1, "2024-03-05", 1, 63, 1000, QVariant(), 0},
       database::instalments::kPaymentGoneMessage},
      {"delete gone", "EXEC sD_HarPay ?", {sub + 1},
       "납입내역 삭제 : 삭제할 납입내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
      {"contract delete gone", "EXEC sD_Har ?", {99},
       "할부 삭제 : 삭제할 할부정보가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [number, message] = Refusal(c.sql, c.args);
    EXPECT_EQ(number, 50000);
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub").toLongLong(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toLongLong(), 1);
}

TEST_F(InstalmentProcTest, DeletingAContractTakesItsPaymentsAndTheirCashRows) {
  Exec("INSERT INTO Good_HarMst (HarMstCd, HarStatus, GoodCd, HarCorpCd, HarCnt) VALUES (52, '0', 1, 41, 2)");
  Pay(1, 100000);
  Pay(2, 100000);
  Pay(1, 50000, "0", 52);
  // Booked under the same item 11 but belonging to no payment, so a delete that went by the item
  // alone would take it too.
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashOAmt) VALUES ('2024-03-05', '1', 11, 7)");
  gAdoConn->Execute("EXEC sD_Har ?", {51});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarMst").toLongLong(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub WHERE HarMstCd = 51").toLongLong(), 0);
  EXPECT_EQ(CashRows(), (QStringList{"2024-03-05|1|11||50000|63|우리캐피탈|카메라 1회차", "2024-03-05|1|11||7|||"}));
}
