// Fixture of the partner screens: kinds, partners and trades written straight
// to the tenant database, and the master login.
#pragma once
#include "tests/support/MarrowbyTest.h"

// The Add methods insert one row and return its key by reading back the highest key in the table,
// which holds as long as keys grow and nothing else inserts in between. The login comes after the
// base fixture's own SetUp.
class PartnerTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  qint64 AddCode(const QString& group, const QString& name, const QString& inUse = "1") {
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES (?, ?, ?, 1)", {group, name, inUse});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  }
  qint64 AddPartner(const QString& name, const QVariant& kind = QVariant(), const QVariant& regNo = QVariant(),
                    const QString& status = "1") {
    // An omitted kind or registration number is bound as a null of a fixed type, not as an invalid
    // QVariant.
    Exec("INSERT INTO Company (CorpNm, CorpType, OwnRegNo, CorpStatus, RegDt) "
         "VALUES (?, ?, ?, ?, '2026-12-01 09:00:00')",
         {name, kind.isValid() ? kind : QVariant(QMetaType::fromType<qint64>()),
          regNo.isValid() ? regNo : QVariant(QMetaType::fromType<QString>()), status});
    return Scalar("SELECT MAX(CorpCd) FROM Company").toLongLong();
  }
  // A trade of the partner; `type` "0" a sale, "1" a purchase.
  qint64 AddTrade(qint64 corpCd, const QString& type, qint64 amount, const QVariant& paid,
                  const QString& day = "2026-12-05", const QVariant& cashCd = QVariant()) {
    // DelayAmt is what remains: 3000 with 1000 paid gives 2000. An omitted `paid` counts as 0 in
    // that subtraction, so InAmt is null and DelayAmt is the full amount.
    Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, TradeDt, TAmt, InAmt, DelayAmt, CashCode) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {corpCd, type, day, amount, paid.isValid() ? paid : QVariant(QMetaType::fromType<qint64>()),
          amount - paid.toLongLong(), cashCd.isValid() ? cashCd : QVariant(QMetaType::fromType<qint64>())});
    return Scalar("SELECT MAX(CTradeCd) FROM CompanyTrade").toLongLong();
  }
};
