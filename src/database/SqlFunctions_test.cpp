// The SQL functions on the tenant database of the engine under test: one
// table of cases for both, since SQLite's are C++ and PostgreSQL's PL/pgSQL.
#include "SqlFunctions.h"

#include "platform/clock/AppClock.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

using namespace database;

namespace {

using SqlFunctionsOnTenant = MarrowbyTest;

TEST_F(SqlFunctionsOnTenant, SysCodeNamesAreTheSeededNames) {
  struct Case {
    const char* call;
    const char* name;  // nullptr: NULL
  };
  const Case cases[] = {
      {"func_GetSysCodeName('11', '0')", "예약"},
      {"func_GetSysCodeName('11', RStatus) FROM (SELECT '3' AS RStatus) AS o", "완료"},
      {"func_GetSysCodeName(11, 4)", "취소"},  // numbers name the same code
      {"func_GetSysCodeName('10', 2)", "장기렌탈"},
      {"func_GetSysCodeName(18, '1')", "미수"},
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
  // Bound values name the code as literals do.
  EXPECT_EQ(Scalar("SELECT func_GetSysCodeName(?, ?)", {"11", "0"}).toString(), "예약");
}

TEST_F(SqlFunctionsOnTenant, TaxCodeNamesComeFromTheTaxCodeTable) {
  Exec("INSERT INTO TaxCode (CodeGroup, Code, CodeNm, OrderKey) VALUES ('78', '1', ?, 1)", {"발행완료"});
  EXPECT_EQ(Scalar("SELECT func_GetTaxCodeName('78', 1)").toString(), "발행완료");
  EXPECT_TRUE(Scalar("SELECT func_GetTaxCodeName('78', '2')").isNull());
  EXPECT_EQ(Scalar("SELECT func_GetSysCodeName('77', '1')").toString(), "일요일");  // weekday names
}

TEST_F(SqlFunctionsOnTenant, NewCodesContinueASeriesOrADay) {
  struct Case {
    const char* call;
    const char* code;  // nullptr: NULL
  };
  const Case cases[] = {
      {"func_GetNewCode('C000000000', 1, NULL, NULL)", "C000000001"},
      {"func_GetNewCode('C000000099', 1, NULL, NULL)", "C000000100"},
      {"func_GetNewCode('C999999999', 1, NULL, NULL)", "C1000000000"},
      {"func_GetNewCode('G999', 2, NULL, NULL)", "G1000"},
      {"func_GetNewCode('X', 1, NULL, NULL)", "X1"},
      {"func_GetNewCode(NULL, 1, NULL, NULL)", nullptr},
      // Mode 0 numbers by day: the same day counts on, another day starts again.
      {"func_GetNewCode('2026121600007', 0, '2026-12-16 09:30:00', 'yyyymmdd')", "2026121600008"},
      {"func_GetNewCode('1900010100000', 0, '2026-12-16 09:30:00', 'yyyymmdd')", "2026121600001"},
      {"func_GetNewCode('2026121500042', 0, '2026-12-16', NULL)", "2026121600001"},
      {"func_GetNewCode('26121699', 0, '2026-12-16 10:00:00', 'yymmdd')", "261216100"},
      {"func_GetNewCode('20261216', 0, '2026-12-16 10:00:00', 'yyyymmdd')", "202612161"},
      // Without a day mode 0 continues the series.
      {"func_GetNewCode('A0009', 0, NULL, NULL)", "A0010"},
  };
  for (const Case& c : cases) {
    const QVariant v = Scalar(QStringLiteral("SELECT ") + c.call);
    if (c.code)
      EXPECT_EQ(v.toString(), QString::fromLatin1(c.code)) << c.call;
    else
      EXPECT_TRUE(v.isNull()) << c.call << " gave " << v.toString().toStdString();
  }
  // The numbering query of the goods editor, on an empty table and after a row.
  const QString next = QStringLiteral(
      "SELECT func_GetNewCode('C' || substr(s, length(s) - 8), 1, NULL, NULL) AS GoodNo "
      "FROM (SELECT '000000000' || COALESCE(MAX(GoodCd), 0) AS s FROM Good_Sub) AS g");
  EXPECT_EQ(Scalar(next).toString(), "C000000001");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (99, 'a')");
  EXPECT_EQ(Scalar(next).toString(), "C000000100");
}

TEST_F(SqlFunctionsOnTenant, GetDateIsTheTimeOfDayAsText) {
  const QString now = Scalar("SELECT getdate()").toString();
  EXPECT_EQ(now.size(), 19);
  const QDateTime t = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  ASSERT_TRUE(t.isValid()) << now.toStdString();
  EXPECT_LT(std::abs(t.secsTo(QDateTime::currentDateTime())), 120) << now.toStdString();
  // It compares and cuts as the text columns do.
  EXPECT_EQ(Scalar("SELECT CASE WHEN getdate() > '2000-01-01' THEN 1 ELSE 0 END").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT substr(getdate(), 1, 10)").toString(), now.left(10));
}

}  // namespace

namespace {

TEST_F(SqlFunctionsOnTenant, GetdateFollowsTheProgramClock) {
  appclock::SetFixed(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 700)));
  EXPECT_EQ(Scalar("SELECT getdate()").toString(), "2024-02-29 23:59:58");
  EXPECT_EQ(appclock::NowText(), "2024-02-29 23:59:58");
  EXPECT_EQ(appclock::Today(), QDate(2024, 2, 29));
  // Day series number by the clock's day when no date is given.
  EXPECT_EQ(Scalar("SELECT func_GetNewCode('202402280007', 0, 'x', 'yyyymmdd')").toString(), "202402290001");

  int calls = 0;
  const int id = appclock::OnChange([&] { ++calls; });
  appclock::Clear();
  appclock::RemoveOnChange(id);
  appclock::Clear();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(appclock::IsFixed());
  EXPECT_TRUE(appclock::FixedText().isEmpty());
  const QDateTime sql = QDateTime::fromString(Scalar("SELECT getdate()").toString(), "yyyy-MM-dd HH:mm:ss");
  EXPECT_LE(qAbs(sql.secsTo(QDateTime::currentDateTime())), 5);
}

}  // namespace
