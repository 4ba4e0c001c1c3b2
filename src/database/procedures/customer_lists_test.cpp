// The customer list's counters: each one over the same filter as the rows.
#include "core/DBConnect.h"
#include "tests/support/MarrowbyTest.h"

namespace {

class CustomerCountersTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    ASSERT_TRUE(DBOpenConnection());
  }
  void Add(const char* status, const QVariant& regDt, const QVariant& birthDt = {}, const QVariant& marryDt = {}) {
    Exec("INSERT INTO Customer (CustNm, CustStatus, RegDt, BirthDt, MarryDt) VALUES ('고객', ?, ?, ?, ?)",
         {QString::fromLatin1(status), regDt, birthDt, marryDt});
  }
  // The counters by name, over the status filter (empty for every status).
  QMap<QString, qint64> Counters(const QString& status) {
    QVariantList args;
    for (int i = 0; i < 28; ++i) args << QVariant();
    if (!status.isEmpty()) args[24] = status;
    QStringList marks;
    for (int i = 0; i < 28; ++i) marks << "?";
    const auto r = gAdoConn->Query("EXEC sGet_CustomerSUM_CTE " + marks.join(", "), args);
    QMap<QString, qint64> out;
    for (int i = 0; i < r.columns.size(); ++i) out[r.columns[i]] = r.rows.at(0).at(i).toLongLong();
    return out;
  }
};

TEST_F(CustomerCountersTest, EachCounterWithinTheFilter) {
  Add("0", "2026-12-16 00:00:00", "1980-12-16", "2001-12-16");  // today, birthday and anniversary
  Add("0", "2026-12-16 23:59:59", "1980-12-17");
  Add("0", "2026-12-15 23:59:59", "1990-12-16");
  Add("0", "2026-12-16");                                         // a bare day is that day
  Add("0", "2026-12-1", "12-16", "2001-12-1");                   // too short to name today or its day
  Add("1", "2026-12-16 09:00:00", "1975-12-16", "1999-12-16");
  Add("1", QVariant(), QVariant(), "2010-12-16");

  const QMap<QString, qint64> expected{{"CustType0", 5}, {"CustType3", 3},  {"CusStatus0", 5},
                                       {"CusStatus1", 0}, {"BirthDtCnt", 2}, {"MarryDtCnt", 1}};
  EXPECT_EQ(Counters("0"), expected);
  const QMap<QString, qint64> all{{"CustType0", 7}, {"CustType3", 4},  {"CusStatus0", 5},
                                  {"CusStatus1", 2}, {"BirthDtCnt", 3}, {"MarryDtCnt", 3}};
  EXPECT_EQ(Counters(""), all);
  const QMap<QString, qint64> none{{"CustType0", 0}, {"CustType3", 0},  {"CusStatus0", 0},
                                   {"CusStatus1", 0}, {"BirthDtCnt", 0}, {"MarryDtCnt", 0}};
  EXPECT_EQ(Counters("9"), none);
}

}  // namespace
