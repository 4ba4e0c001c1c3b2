// Fixture of the consultation and bad-customer screens: rows written straight
// to the tenant and the central database, and the master login.
#pragma once
#include "tests/support/MarrowbyTest.h"

class CounselTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    PutCentralDatabaseOnServer();  // in the server pass, with the licensee's own login
    LoginAs(0);
  }
  // A bad-customer row on the central database; `owner` the registering
  // licensee's number (NULL for a row older than that column).
  qint64 AddBlacklist(const QString& name, const QVariant& jumin, const QVariant& phone,
                      const QString& regType = "11", const QVariant& owner = QStringLiteral("1234567890"),
                      const QString& regDt = "2026-11-02", const QString& remark = "연체") {
    const QVariant none(QMetaType::fromType<QString>());
    Exec("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo) "
         "VALUES (?, ?, ?, ?, ?, '갑상회', ?, ?)",
         {regType, regDt, name, jumin.isValid() ? jumin : none, phone.isValid() ? phone : none, remark,
          owner.isValid() ? owner : none},
         "central");
    return Scalar("SELECT MAX(BlackKey) FROM Blacklist", {}, "central").toLongLong();
  }
  qint64 AddCode(const QString& group, const QString& name, const QString& inUse = "1") {
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES (?, ?, ?, 1)", {group, name, inUse});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
  }
};
