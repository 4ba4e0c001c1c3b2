/*
 * Checks the cash book's entries against a database: first direct saves, then the entries that
 * rental payments bring with them. Each test logs a user in, saves through a small wrapper that
 * opens and closes the connection, and reads the stored columns back by name. The clock is fixed,
 * so registration and update times can be compared exactly. The rental tests build on the same
 * fixture and add a customer and an order to post against.
 */
#include "cashbook/CashBook.h"
#include "billing/PaymentWrite.h"
#include "cashbook/ModRentAmt.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class CashRecordsTest : public MarrowbyTest {
 protected:
  // The tests start as admin 0 at a known minute; those that need another user or time set it
  // again themselves.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-03-05 10:20"));
  }
  // The stored columns of one entry, by name.
  QVariantMap Row(qint64 cashCd) {
    // The column order here must match the names array below, because values are paired with names
    // by position.
    const auto r = Query("SELECT CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, CashTargetNm, "
                         "Remark, RentKey, AgentCd, AdminCd, RegDt, UpdateAdminCd, UpdateDt FROM CashPayment "
                         "WHERE CashCd = ?",
                         {cashCd});
    QVariantMap out;
    // An entry that is gone gives an empty map, which lets a caller tell it from an entry full of
    // NULLs.
    if (r.rows.isEmpty()) return out;
    const char* names[] = {"CashDt", "CashType", "CashTypeCd", "CashIAmt", "CashOAmt", "TaxAmt", "CashPayType",
                           "CashTargetNm", "Remark", "RentKey", "AgentCd", "AdminCd", "RegDt", "UpdateAdminCd",
                           "UpdateDt"};
    // The bound of 15 is the number of selected columns; a column added to the query needs its
    // name in the array and a higher bound here.
    for (int i = 0; i < 15; ++i) out[QString::fromLatin1(names[i])] = r.rows[0][i];
    return out;
  }
  // Opens the connection that SaveCashPayment expects and closes it afterwards, so every save
  // stands alone and what is read next was really stored. It passes no refusedBy, so a refusal
  // arrives as a message.
  std::optional<qint64> Save(const cashbook::CashEntry& e, qint64 key, bool isNew) {
    EXPECT_TRUE(DBOpenConnection());
    const auto result = cashbook::SaveCashPayment(e, key, isNew);
    DBCloseAll();
    return result;
  }
  // A filled-in entry whose counterpart and remark carry spaces on purpose, to show that they are
  // trimmed when stored. It also carries rental order 77; tests that change a stored entry reset
  // that key first, so that the entry is not held by a rental.
  static cashbook::CashEntry Entry(const QString& type, qint64 amount) {
    cashbook::CashEntry e;
    e.cashDt = "2024-03-05";
    e.cashType = type;
    e.cashTypeCd = 2;
    e.amount = amount;
    e.taxAmt = 0;
    e.payType = 0;
    e.targetNm = "  홍길동 ";
    e.remark = " 3월분 ";
    e.rentKey = 77;
    return e;
  }
};

TEST_F(CashRecordsTest, SaveCashPaymentWritesTheColumnsOfEachCase) {
  struct Case {
    const char* what;
    QString type;
    int adminCd, agentCd;
    QString target, remark;
    QVariant inAmt, outAmt, admin, agent, targetNm, remarkNm;
  };
  // An empty QVariant in the last six columns means that NULL is expected. The third case sends a
  // counterpart of two spaces and an empty remark, and both must end up as NULL.
  const Case cases[] = {
      {"income by the master login at the head office", "0", 0, 0, " 홍길동 ", " 3월분 ", 45000, {}, {}, {}, "홍길동", "3월분"},
      {"expense by a branch user", "1", 7, 3, "홍길동", "메모", {}, 45000, 7, 3, "홍길동", "메모"},
      {"any other kind is an expense", "9", 7, 0, "  ", "", {}, 45000, 7, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Logs in again for each case, because the stored user and branch come from the login and not
    // from the entry.
    LoginAs(c.adminCd, "0", c.agentCd);
    auto e = Entry(c.type, 45000);
    e.targetNm = c.target;
    e.remark = c.remark;
    const auto key = Save(e, 0, true);
    ASSERT_TRUE(key && *key > 0) << c.what;
    const QVariantMap r = Row(*key);
    EXPECT_EQ(r["CashDt"].toString(), "2024-03-05") << c.what;
    // Every kind other than "0" is stored as "1", so the "9" of the third case comes back as "1".
    EXPECT_EQ(r["CashType"].toString(), c.type == "0" ? "0" : "1") << c.what;
    EXPECT_EQ(r["CashIAmt"].isNull(), c.inAmt.isNull()) << c.what;
    EXPECT_EQ(r["CashOAmt"].isNull(), c.outAmt.isNull()) << c.what;
    // A NULL reads as 0 here, so the sum shows that the one filled column holds the full 45000.
    EXPECT_EQ(r["CashIAmt"].toLongLong() + r["CashOAmt"].toLongLong(), 45000) << c.what;
    EXPECT_EQ(r["AdminCd"].isNull(), c.admin.isNull()) << c.what;
    if (!c.admin.isNull()) EXPECT_EQ(r["AdminCd"].toInt(), c.admin.toInt()) << c.what;
    EXPECT_EQ(r["AgentCd"].isNull(), c.agent.isNull()) << c.what;
    if (!c.agent.isNull()) EXPECT_EQ(r["AgentCd"].toInt(), c.agent.toInt()) << c.what;
    EXPECT_EQ(r["CashTargetNm"].isNull(), c.targetNm.isNull()) << c.what;
    EXPECT_EQ(r["CashTargetNm"].toString(), c.targetNm.toString()) << c.what;
    EXPECT_EQ(r["Remark"].isNull(), c.remarkNm.isNull()) << c.what;
    EXPECT_EQ(r["Remark"].toString(), c.remarkNm.toString()) << c.what;
    // A tax or payment means of 0 is 0, not NULL.
    EXPECT_FALSE(r["TaxAmt"].isNull()) << c.what;
    EXPECT_EQ(r["TaxAmt"].toLongLong(), 0) << c.what;
    EXPECT_EQ(r["CashPayType"].toLongLong(), 0) << c.what;
    EXPECT_EQ(r["RentKey"].toLongLong(), 77) << c.what;
    // The first 16 characters end at the minute, which leaves the seconds out of the comparison.
    EXPECT_EQ(r["RegDt"].toString().left(16), "2024-03-05 10:20") << c.what;
    EXPECT_TRUE(r["UpdateDt"].isNull()) << c.what;
  }
}

// Saves as user 7 of branch 3, edits as the master login a day later, then edits twice as user 9
// of branch 4. The creator and the registration time must survive the first edit, while the branch
// follows only edits that touch the money.
TEST_F(CashRecordsTest, AnUpdateOfItsMoneyMovesTheEntryToTheEditorsBranchAndKeepsItsCreator) {
  LoginAs(7, "0", 3);
  auto first = Entry("0", 45000);
  first.rentKey.reset();  // the cash book's own entry, which anyone may change
  const auto key = Save(first, 0, true);
  ASSERT_TRUE(key);
  FixClock(QStringLiteral("2024-03-06 09:00"));
  LoginAs(0, "0", 0);
  auto e = Entry("1", 30000);
  e.rentKey.reset();
  const auto updated = Save(e, *key, false);
  ASSERT_TRUE(updated);
  // An update gives 0 and not the entry's key, which tells it from an insert.
  EXPECT_EQ(*updated, 0);
  const QVariantMap r = Row(*key);
  // The kind changes from income to expense, so the amount must leave the income column and not
  // merely be added to the other one.
  EXPECT_TRUE(r["CashIAmt"].isNull());
  EXPECT_EQ(r["CashOAmt"].toLongLong(), 30000);
  // The editor is admin 0 of branch 0, and both are stored as NULL, replacing branch 3.
  EXPECT_TRUE(r["AgentCd"].isNull());
  EXPECT_TRUE(r["UpdateAdminCd"].isNull());
  EXPECT_EQ(r["UpdateDt"].toString().left(16), "2024-03-06 09:00");
  EXPECT_EQ(r["AdminCd"].toInt(), 7);
  EXPECT_EQ(r["RegDt"].toString().left(16), "2024-03-05 10:20");
  EXPECT_TRUE(r["RentKey"].isNull());

  // Another branch's save that changes no day, kind, amount or means leaves
  // the entry where it is booked.
  LoginAs(9, "0", 4);
  // Sends the very values already stored, so user 9 is recorded as the editor but the branch stays
  // NULL.
  ASSERT_TRUE(Save(e, *key, false));
  EXPECT_EQ(Row(*key)["UpdateAdminCd"].toInt(), 9);
  EXPECT_TRUE(Row(*key)["AgentCd"].isNull());
  // From 30000 to 31000 is a change of money, so this time the entry moves to branch 4.
  e.amount = 31000;
  ASSERT_TRUE(Save(e, *key, false));
  EXPECT_EQ(Row(*key)["AgentCd"].toInt(), 4);
}

// The two cases look alike but differ: key 0 succeeds silently without a write, while key 999,
// which matches no row, fails with a message and must not insert one instead.
TEST_F(CashRecordsTest, KeyZeroWritesNothingAndAGoneEntryIsAFailure) {
  const auto nothing = Save(Entry("0", 45000), 0, false);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(*nothing, 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
  EXPECT_TRUE(Messages().isEmpty());

  EXPECT_FALSE(Save(Entry("0", 45000), 999, false));
  EXPECT_EQ(LastMessage().text, "☞ : " + cashbook::kCashEntryGoneMessage);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
}

// An entry a trade holds changes only through that trade: anyone else, and
// another trade, may change its remark alone.
TEST_F(CashRecordsTest, AnOwnedEntryChangesOnlyThroughItsOwnerButForItsRemark) {
  auto e = Entry("1", 45000);
  e.rentKey.reset();
  const auto key = Save(e, 0, true);
  ASSERT_TRUE(key);
  // The link from the trade's row is what makes the entry owned; the entry itself is not changed.
  Exec("INSERT INTO CompanyTrade (CTradeCd, CorpCd, CashCode) VALUES (31, 1, ?)", {*key});
  const cashbook::CashOwnerKey trade{cashbook::CashOwner::Trade, 31}, other{cashbook::CashOwner::Trade, 32};
  // The cases run in order on one entry, so the stored values of one are the starting point of the
  // next. The two refusals must leave 45000 and the first remark, the third case changes the
  // remark alone, and only the trade with the right key moves the amount to 40000.
  const struct {
    const char* who;
    cashbook::CashOwnerKey owner;
    qint64 amount;
    QString remark;
    bool saved;
    qint64 storedAmount;
    QString storedRemark;
  } cases[] = {
      {"the cash book, the amount", {}, 40000, "메모", false, 45000, "3월분"},
      {"another trade, the amount", other, 40000, "메모", false, 45000, "3월분"},
      {"the cash book, the remark alone", {}, 45000, "확인", true, 45000, "확인"},
      {"the trade itself", trade, 40000, "정정", true, 40000, "정정"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    // Starts from the entry as first saved, so a case differs from it only in owner, amount and
    // remark.
    auto change = e;
    change.owner = c.owner;
    change.amount = c.amount;
    change.remark = c.remark;
    // Without this, a message left by an earlier case could pass for this one's refusal.
    ClearMessages();
    EXPECT_EQ(Save(change, *key, false).has_value(), c.saved);
    if (!c.saved) EXPECT_EQ(LastMessage().text, "☞ : " + cashbook::OwnedEntryMessage(cashbook::CashOwner::Trade));
    EXPECT_EQ(Row(*key)["CashOAmt"].toLongLong(), c.storedAmount);
    EXPECT_EQ(Row(*key)["Remark"].toString(), c.storedRemark);
  }
}

// --- the posting of rental payments ---------------------------------------------

class RentalPostingTest : public CashRecordsTest {
 protected:
  // The keys are read back as the highest ones right after each insert, which relies on nothing
  // else adding rows in between.
  void SetUp() override {
    CashRecordsTest::SetUp();
    Exec("INSERT INTO Customer (CustNm) VALUES ('홍길동')");
    cust_ = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt) VALUES ('1', '0', ?, 50000)", {cust_});
    rentKey_ = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  }
  // The fee type 2 and the means 63 differ on purpose, so a posting that swapped the account item
  // and the payment means would be caught.
  cashbook::RentalPayment Payment(const QString& status, qint64 amount) const {
    cashbook::RentalPayment p;
    p.rentKey = rentKey_;
    p.payStatus = status;
    p.reqMonth = "202403";
    p.paidDt = "2024-03-05";
    p.payType = 2;
    p.paidType = 63;
    p.paidAmt = amount;
    p.remark = "현금 수납";
    return p;
  }
  bool Insert(const cashbook::RentalPayment& p) {
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = cashbook::InsertRentalPayment(p);
    DBCloseAll();
    return ok;
  }
  qint64 cust_ = 0, rentKey_ = 0;
};

TEST_F(RentalPostingTest, APaymentIsIncomeARefundAnExpenseABillNothing) {
  const struct {
    const char* status;
    bool entry;
    const char* cashType;
  } cases[] = {{"0", true, "0"}, {"2", true, "1"}, {"1", false, ""}};
  for (const auto& c : cases) {
    // Empties both tables, so that the counts and the single payment row below belong to this case
    // alone.
    Exec("DELETE FROM OrderPayment");
    Exec("DELETE FROM CashPayment");
    ASSERT_TRUE(Insert(Payment(c.status, 30000))) << c.status;
    const auto pay = Query("SELECT CashCd, PayStatus, PaidAmt FROM OrderPayment").rows;
    ASSERT_EQ(pay.size(), 1) << c.status;
    EXPECT_EQ(pay[0][1].toString(), c.status);
    // A bill is still stored as a payment row; it just has no linked entry, and the cash book
    // stays empty.
    if (!c.entry) {
      EXPECT_TRUE(pay[0][0].isNull()) << c.status;
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0) << c.status;
      continue;
    }
    const QVariantMap r = Row(pay[0][0].toLongLong());
    ASSERT_FALSE(r.isEmpty()) << c.status;
    EXPECT_EQ(r["CashType"].toString(), c.cashType) << c.status;
    // Picks the column by kind: a payment's 30000 must be in the income column and a refund's in
    // the expense column, with the opposite one NULL.
    EXPECT_EQ(r[QString(c.cashType) == "0" ? "CashIAmt" : "CashOAmt"].toLongLong(), 30000) << c.status;
    EXPECT_TRUE(r[QString(c.cashType) == "0" ? "CashOAmt" : "CashIAmt"].isNull()) << c.status;
    EXPECT_EQ(r["CashTypeCd"].toInt(), 2);
    EXPECT_EQ(r["CashPayType"].toInt(), 63);
    // The payment carries no name, so this one can only come from the order's customer.
    EXPECT_EQ(r["CashTargetNm"].toString(), "홍길동");
    EXPECT_EQ(r["RentKey"].toLongLong(), rentKey_);
    EXPECT_EQ(r["TaxAmt"].toLongLong(), 0);
  }
}

// A month the procedure refuses must leave both tables empty, which shows that no entry is written
// ahead of a payment that then fails.
TEST_F(RentalPostingTest, APaymentThatFailsLeavesNoEntry) {
  auto p = Payment("0", 30000);
  p.reqMonth = "2024-3";  // refused by the payment procedure
  EXPECT_FALSE(Insert(p));
  EXPECT_EQ(LastMessage().text, "☞ : 수납저장 : 정산월이 올바르지 않습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
}

// Follows one payment through two edits. Turned into a refund of 12000 it keeps its entry, which
// changes from income to expense under the same key; turned into a bill it loses the link and the
// entry is deleted.
TEST_F(RentalPostingTest, AnEditRewritesTheLinkedEntryAndABillLosesIt) {
  ASSERT_TRUE(Insert(Payment("0", 30000)));
  const qint64 id = Scalar("SELECT OrderPayID FROM OrderPayment").toLongLong();
  const qint64 cashCd = Scalar("SELECT CashCd FROM OrderPayment").toLongLong();
  // The entry goes to the branch of the user who changes the payment.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, AgentCd) VALUES (5, '수납직원', 2)");
  LoginAs(5, "0", 2);
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(billing::UpdateRentalPayment(id, Payment("2", 12000)));
  DBCloseAll();
  // The same key as before shows that the entry was rewritten in place, not deleted and inserted
  // again.
  EXPECT_EQ(Scalar("SELECT CashCd FROM OrderPayment").toLongLong(), cashCd);
  QVariantMap r = Row(cashCd);
  EXPECT_EQ(r["CashType"].toString(), "1");
  EXPECT_TRUE(r["CashIAmt"].isNull());
  EXPECT_EQ(r["CashOAmt"].toLongLong(), 12000);
  EXPECT_EQ(r["AgentCd"].toInt(), 2);
  EXPECT_EQ(r["UpdateAdminCd"].toInt(), 5);

  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(billing::UpdateRentalPayment(id, Payment("1", 12000)));
  DBCloseAll();
  EXPECT_TRUE(Scalar("SELECT CashCd FROM OrderPayment").isNull());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment").toInt(), 0);
}

}  // namespace
