// Fixture of the goods-sale tests: a buyer, three goods items for sale and
// the head-office master login at a fixed time.
#pragma once
#include "core/DBConnect.h"
#include "tests/support/MarrowbyTest.h"

class GoodsSaleTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2024-03-05 10:00");
    Exec("INSERT INTO Customer (CustCd, CustNm, CorpNm, JuminNo, HPhoneNo, CustStatus, CustType) "
         "VALUES (7, '김구매', '구매상사', '123-45-67890', '010-1234-5678', '0', '0')");
    for (int cd = 1; cd <= 3; ++cd)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SaleAmt1) VALUES (?, ?, ?, '0', ?)",
           {cd, QStringLiteral("G-%1").arg(cd), QStringLiteral("상품") + QChar(u'A' + cd - 1), cd * 10000});
  }
  QString StatusOf(int good) { return Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?", {good}).toString(); }
  qint64 CashRows() { return Scalar("SELECT COUNT(*) FROM CashPayment").toLongLong(); }
};
