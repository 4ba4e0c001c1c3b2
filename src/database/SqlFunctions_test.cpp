#include "SqlFunctions.h"

#include "ProcedureHost.h"
#include "TenantDb.h"
#include "platform/db/Ado.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace database;

namespace {

class SqlFunctionsOnTenant : public ::testing::Test {
 protected:
  void SetUp() override {
    Install();
    QString error;
    ASSERT_TRUE(CreateDatabaseFile(Kind::Tenant, dir_.path() + "/t.db", &error)) << error.toStdString();
    conn_.ConnectionString = "Initial Catalog=" + dir_.path() + "/t.db";
    conn_.Open();
  }
  void TearDown() override {
    conn_.Close();
    adodb::ClosePool();
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const adodb::ResultData d = conn_.Query(sql, params);
    return d.rows.isEmpty() ? QVariant() : d.rows.first().value(0);
  }

  QTemporaryDir dir_;
  adodb::Connection conn_;
};

TEST_F(SqlFunctionsOnTenant, SysCodeNamesAreTheSeededNames) {
  struct Case {
    const char* call;
    const char* name;  // nullptr: NULL
  };
  const Case cases[] = {
      {"func_GetSysCodeName('11', '0')", "예약"},
      {"func_GetSysCodeName('11', RStatus) FROM (SELECT '3' AS RStatus)", "완료"},
      {"func_GetSysCodeName(11, 4)", "취소"},  // numbers name the same code
      {"func_GetSysCodeName('10', '2')", "장기렌탈"},
      {"func_GetSysCodeName('18', '1')", "미수"},
      {"func_GetSysCodeName('22', '4')", "제외"},
      {"func_GetSysCodeName('23', '1')", "택배배송"},
      {"func_GetSysCodeName('11', '9')", nullptr},
      {"func_GetSysCodeName('99', '0')", nullptr},
      {"func_GetSysCodeName(NULL, '0')", nullptr},
      {"func_GetTaxCodeName('11', '0')", nullptr},  // tax codes are a table of their own
  };
  for (const Case& c : cases) {
    const QVariant v = Scalar(QStringLiteral("SELECT ") + c.call);
    if (c.name)
      EXPECT_EQ(v.toString(), QString::fromUtf8(c.name)) << c.call;
    else
      EXPECT_TRUE(v.isNull()) << c.call << " gave " << v.toString().toStdString();
  }
}

TEST_F(SqlFunctionsOnTenant, TaxCodeNamesComeFromTheTaxCodeTable) {
  conn_.Execute("INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('77', '1', ?, 1)", {"발행완료"});
  EXPECT_EQ(Scalar("SELECT func_GetTaxCodeName('77', 1)").toString(), "발행완료");
  EXPECT_TRUE(Scalar("SELECT func_GetTaxCodeName('77', '2')").isNull());
  EXPECT_EQ(Scalar("SELECT func_GetSysCodeName('77', '1')").toString(), "일요일");  // weekday names
}

TEST_F(SqlFunctionsOnTenant, NewGoodsNumbersFollowTheHighestKey) {
  // The numbering query of the goods editor, on an empty table and after two rows.
  const QString next = QStringLiteral(
      "SELECT func_GetNewCode('C' || substr('000000000' || COALESCE(MAX(GoodCd), 0), -9), 1, NULL, NULL) AS GoodNo "
      "FROM Good_Sub");
  EXPECT_EQ(Scalar(next).toString(), "C000000001");
  conn_.Execute("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (99, 'a')");
  EXPECT_EQ(Scalar(next).toString(), "C000000100");
  EXPECT_EQ(Scalar("SELECT func_GetNewCode('C999999999', 1, NULL, NULL)").toString(), "C1000000000");
  EXPECT_TRUE(Scalar("SELECT func_GetNewCode(NULL, 1, NULL, NULL)").isNull());
}

}  // namespace
