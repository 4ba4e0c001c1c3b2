// The history picker's searches of rentals, goods sales and repair cases.
#include "database/procedures/ProcedureTest.h"
#include "database/procedures/history.h"

#include <QMap>

namespace {

// Runs the three history searches through the database connection against a small set of records
// and compares what they list. SetUp stores rentals, sales and repair cases on either side of the
// limits the searches must respect, and keeps each key under a short label such as "r1". Search
// calls a procedure with its eight arguments, and Found turns the returned keys back into labels,
// so a test states its expectation as an ordered list of labels. The later tests read cells by
// position, and the last one also holds the C++ text functions against the same texts made by the
// engine in SQL.
class HistorySearchTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    FixClock("2024-06-10 09:00");
    Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
    // The largest key is taken as the row just inserted, here and in the helpers below, so each
    // read has to come before the next insert into the same table.
    branch_ = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
    const qint64 sky = Customer("김하늘", "02-555-1234", "01012345678", "하늘상사");
    // The percent sign in this name lets a search for "%" tell a literal match from a wildcard:
    // literal finds this customer alone, a wildcard would find everybody.
    const qint64 pct = Customer("박%수", QVariant(), "010-9999-0000", QVariant());
    const qint64 cam = Goods("캠코더", "SN-100", "G-1");
    // This item is in r1 but is not its first, so finding r1 by it shows that the search looks
    // through the item rows and not just at the order's leading item.
    const qint64 tri = Goods("삼각대", "TR-200", "G-2");
    const qint64 lens = Goods("렌즈", QVariant(), "G-3");

    // Both ends of May, one day on either side of it, and a cancelled one.
    key_["r1"] = Rental("3", "0", "2024-05-01", sky, {cam, tri}, QVariant(), "출장 촬영", 30000);
    key_["r2"] = Rental("1", "1", "2024-05-31", pct, {lens}, branch_, QVariant(), 90000);
    key_["r3"] = Rental("3", "0", "2024-04-30", sky, {cam}, QVariant(), QVariant(), 1000);
    key_["r4"] = Rental("0", "0", "2024-06-01", sky, {cam}, QVariant(), QVariant(), 1000);
    key_["r5"] = Rental("4", "0", "2024-05-15", sky, {cam}, QVariant(), "출장", 1000);
    // Dispatch and return are 70.5 hours apart but three calendar days, the 1st to the 4th, so the
    // expected "3일" shows that days are counted and not full 24-hour spans. OutAgentCd stays null,
    // which gives the head office's name in its column.
    Exec("UPDATE RentOrder SET InDt = '2024-05-01 10:30', OutDt = '2024-05-04 09:00', InAgentCd = ? WHERE RentKey = ?",
         {branch_, key_["r1"]});
    // Paid 20,000 and 5,000 given back; the monthly order has one bill open.
    Pay(key_["r1"], "0", 20000);
    Pay(key_["r1"], "2", 5000);
    // Paid and open amounts of r2 add up to 60,000 of its 90,000 total. The difference matters:
    // total less paid would be 60,000, while the open bill that the column must show is 30,000.
    Pay(key_["r2"], "0", 30000);
    Pay(key_["r2"], "1", 30000);

    key_["s1"] = Sale("2024-05-10", sky, cam, {cam, lens}, 50000, 20000, QVariant(), "택배 발송");
    key_["s2"] = Sale("2024-05-20", pct, tri, {tri}, 10000, 10000, branch_, QVariant());
    key_["s3"] = Sale("2024-06-01", sky, cam, {cam}, 10000, 0, QVariant(), QVariant());

    Exec("INSERT INTO BasicCode (BasicType, Value1) VALUES ('59', '헤드 교체')");
    const qint64 result = Scalar("SELECT MAX(BasicCd) FROM BasicCode").toLongLong();
    // Received at the head office (null) and processed at the branch, the reverse of a3. A branch
    // search that finds both therefore has to compare both branch columns.
    key_["a1"] = Repair("2", "AS-1", "2024-05-05", sky, tri, QVariant(), branch_, "액정 파손");
    Exec("UPDATE Good_AS SET E_Dt = '2024-05-07', E_Time = '14:00', E_ResultCd = ?, ResultAmt = 25000, "
         "PaidAmt = 5000 WHERE ASKey = ?",
         {result, key_["a1"]});
    key_["a2"] = Repair("4", "AS-2", "2024-05-06", pct, cam, QVariant(), QVariant(), QVariant());
    key_["a3"] = Repair("0", "AS-3", "2024-05-31", pct, lens, branch_, QVariant(), QVariant());
  }

  qint64 Customer(const char* name, const QVariant& tel, const QVariant& mobile, const QVariant& corp) {
    Exec("INSERT INTO Customer (CustNm, TelNo, HPhoneNo, CorpNm) VALUES (?, ?, ?, ?)",
         {QString::fromUtf8(name), tel, mobile, corp});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
  }
  qint64 Goods(const char* name, const QVariant& serial, const char* number) {
    Exec("INSERT INTO Good_Sub (GoodNm, SerialNo, GoodMNo) VALUES (?, ?, ?)",
         {QString::fromUtf8(name), serial, QString::fromLatin1(number)});
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
  }
  // Stores a rental planned for two days from `start`, 10:00 to 10:00, with one item row for each
  // of `goods`, and returns its key. The first item becomes the order's leading one, and the order
  // number comes from the day: "2024-05-01" gives "R-2024-05-01" and a planned end of
  // "2024-05-03".
  qint64 Rental(const char* status, const char* type, const char* start, qint64 cust, const QList<qint64>& goods,
                const QVariant& branch, const QVariant& remark, qint64 total) {
    Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, RGoodCd, "
         "RentCnt, RentToTalAmt, RAgentCd, Remark, RentDateNm) "
         "VALUES (?, ?, ?, ?, '10', '00', ?, '10', '00', ?, ?, ?, ?, ?, ?, '2일 대여')",
         {QString::fromLatin1(status), QString::fromLatin1(type), QStringLiteral("R-%1").arg(start),
          QString::fromLatin1(start), QDate::fromString(start, "yyyy-MM-dd").addDays(2).toString("yyyy-MM-dd"), cust,
          goods.value(0), goods.size(), total, branch, remark});
    const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    for (int i = 0; i < goods.size(); ++i)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, ?, ?)", {key, i + 1, goods[i]});
    return key;
  }
  void Pay(qint64 rent, const char* status, qint64 amount) {
    Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, ?, ?)",
         {rent, QString::fromLatin1(status), amount});
  }
  // Stores a sale with one row per item and returns its key. Tax is total / 11 in whole numbers
  // and the net amount is the total less that, so the two add up whatever the rounding: 50,000
  // gives 4,545 and 45,455.
  qint64 Sale(const char* day, qint64 cust, qint64 first, const QList<qint64>& goods, qint64 total, qint64 paid,
              const QVariant& branch, const QVariant& remark) {
    Exec("INSERT INTO Sale_Mst (SaleDt, SaleCustCd, SGoodCd, sCnt, sAmt, sVat, sTotalAmt, PaidAmt, AgentCd, Remark) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {QString::fromLatin1(day), cust, first, goods.size(), total - total / 11, total / 11, total, paid, branch,
          remark});
    const qint64 key = Scalar("SELECT MAX(SaleID) FROM Sale_Mst").toLongLong();
    for (int i = 0; i < goods.size(); ++i)
      Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt) VALUES (?, ?, ?, 1)", {key, i + 1, goods[i]});
    return key;
  }
  // `received` and `done` are the branches that took the case in and processed it; a null one
  // stands for the head office. RegDt is the same for every case, so it cannot account for the
  // order in which the search lists them.
  qint64 Repair(const char* status, const char* number, const char* day, qint64 cust, qint64 goods,
                const QVariant& received, const QVariant& done, const QVariant& remark) {
    Exec("INSERT INTO Good_AS (ASStatus, ASNo, S_Dt, S_Time, CustCd, GoodCd, S_AgentCd, E_AgentCd, Remark, RegDt) "
         "VALUES (?, ?, ?, '09:00', ?, ?, ?, ?, ?, '2024-05-01 09:00:00')",
         {QString::fromLatin1(status), QString::fromLatin1(number), QString::fromLatin1(day), cust, goods, received,
          done, remark});
    return Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  }

  // Field 1-5 with its text (0: none), the period of May 2024 unless given.
  adodb::ResultData Search(const char* proc, int field, const QString& text, const QVariant& branch = {},
                           const QString& from = "20240501", const QString& to = "20240531") {
    QVariantList args;
    // The five text arguments go by position and just the chosen one is filled; the others are
    // null, which sets no condition. Field 0 matches no position, so then the period and the
    // branch alone decide.
    for (int i = 1; i <= 5; ++i) args << (i == field ? QVariant(text) : QVariant());
    args << from << to << branch;
    return gAdoConn->Query(QStringLiteral("EXEC %1 ?, ?, ?, ?, ?, ?, ?, ?").arg(QLatin1String(proc)), args);
  }
  // Gives the labels of the found records in the order of the rows, so comparing the lists checks
  // the sorting as well as the selection.
  QStringList Found(const char* proc, int field, const QString& text, const QVariant& branch = {}) {
    const auto r = Search(proc, field, text, branch);
    // Keys are numbered per table: the kind's letter tells them apart.
    const QChar kind = QLatin1String(proc) == QLatin1String("sR_Serch_Rent")   ? u'r'
                       : QLatin1String(proc) == QLatin1String("sR_Serch_Sale") ? u's'
                                                                               : u'a';
    QStringList names;
    for (const auto& row : r.rows) {
      // A row whose key has no label stays "?", so an unexpected record fails the comparison
      // instead of dropping out of it.
      QString name = QStringLiteral("?");
      for (auto it = key_.cbegin(); it != key_.cend(); ++it)
        if (it.key().front() == kind && it.value() == row[0].toLongLong()) name = it.key();
      names << name;
    }
    return names;
  }

  qint64 branch_ = 0;
  QMap<QString, qint64> key_;
};

TEST_F(HistorySearchTest, EachFieldAloneThePeriodAndTheBranch) {
  // Blank text filters nothing, but a phone text without digits, "없음", finds nothing. Phone texts
  // match whatever their separators: "02 555" finds "02-555-1234". Serial numbers match in either
  // case, so "tr-2" finds "TR-200". The branch search leaves out r1 although that branch
  // dispatched it, since the rental's own branch is what counts.
  const struct {
    const char* proc;
    int field;
    const char* text;
    bool branch;
    QStringList found;
  } cases[] = {
      // Both days of the period included, newest first; cancelled rentals absent.
      {"sR_Serch_Rent", 0, "", false, {"r2", "r1"}},
      {"sR_Serch_Rent", 1, "하늘", false, {"r1"}},
      {"sR_Serch_Rent", 1, "%", false, {"r2"}},  // literal
      {"sR_Serch_Rent", 1, "  ", false, {"r2", "r1"}},
      {"sR_Serch_Rent", 2, "010-1234-5678", false, {"r1"}},
      {"sR_Serch_Rent", 2, "9999", false, {"r2"}},
      {"sR_Serch_Rent", 2, "02 555", false, {"r1"}},  // the other number
      {"sR_Serch_Rent", 2, "없음", false, {}},
      {"sR_Serch_Rent", 3, "삼각", false, {"r1"}},  // not the order's leading item
      {"sR_Serch_Rent", 4, "tr-2", false, {"r1"}},
      {"sR_Serch_Rent", 4, "_", false, {}},
      {"sR_Serch_Rent", 5, "출장", false, {"r1"}},
      {"sR_Serch_Rent", 0, "", true, {"r2"}},
      {"sR_Serch_Sale", 0, "", false, {"s2", "s1"}},
      {"sR_Serch_Sale", 1, "하늘", false, {"s1"}},
      {"sR_Serch_Sale", 2, "0101234", false, {"s1"}},
      {"sR_Serch_Sale", 3, "렌즈", false, {"s1"}},
      {"sR_Serch_Sale", 4, "TR", false, {"s2"}},
      {"sR_Serch_Sale", 5, "택배", false, {"s1"}},
      {"sR_Serch_Sale", 0, "", true, {"s2"}},
      {"sR_Serch_AS", 0, "", false, {"a3", "a1"}},
      {"sR_Serch_AS", 1, "%", false, {"a3"}},
      {"sR_Serch_AS", 2, "0000", false, {"a3"}},
      {"sR_Serch_AS", 3, "삼각대", false, {"a1"}},
      {"sR_Serch_AS", 4, "sn", false, {}},  // only in the cancelled case
      {"sR_Serch_AS", 5, "액정", false, {"a1"}},
      {"sR_Serch_AS", 0, "", true, {"a3", "a1"}},  // received there, or processed there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.proc) + " field " + std::to_string(c.field) + " " + c.text);
    EXPECT_EQ(Found(c.proc, c.field, QString::fromUtf8(c.text), c.branch ? QVariant(branch_) : QVariant()), c.found);
  }
  // A branch without records must find nothing. This also shows that records without a branch are
  // not listed under whichever branch is asked for.
  Exec("INSERT INTO Agent (AgentNm) VALUES ('대구점')");
  const qint64 other = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
  for (const char* proc : {"sR_Serch_Rent", "sR_Serch_Sale", "sR_Serch_AS"})
    EXPECT_TRUE(Found(proc, 0, QString(), other).isEmpty()) << proc;
  // With the same day as start and end the period is that one day, and r4 begins on it.
  EXPECT_EQ(Search("sR_Serch_Rent", 0, QString(), {}, "20240601", "20240601").rows.size(), 1);
  EXPECT_EQ(Search("sR_Serch_Rent", 0, QString(), {}, "20240515", "20240515").rows.size(), 0);  // cancelled
}

// The numbers a phone search compares follow every write of a customer's numbers.
TEST_F(HistorySearchTest, PhoneSearchFollowsChangedNumbers) {
  // SetUp does not keep the customer's key, so it is read back from the rental r1.
  const qint64 sky = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {key_["r1"]}).toLongLong();
  Exec("UPDATE Customer SET HPhoneNo = '010-7777-8888', TelNo = NULL WHERE CustCd = ?", {sky});
  const struct {
    const char* text;
    QStringList found;
  } cases[] = {
      {"01012345678", {}},  // the old numbers are gone
      {"02-555", {}},
      {"7777 8888", {"r1"}},
      {"0107777", {"r1"}},
      {"9999", {"r2"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Found("sR_Serch_Rent", 2, QString::fromUtf8(c.text)), c.found) << c.text;
  // A change of other columns keeps the numbers; a customer's own row holds them as compared.
  Exec("UPDATE Customer SET CustNm = '김하늘2', TelNo = '031-1-2' WHERE CustCd = ?", {sky});
  // "031-1-2" is compared as "03112", so "0311" matches across the hyphen. The next line checks
  // that the mobile number, which this update did not name, is still found.
  EXPECT_EQ(Found("sR_Serch_Rent", 2, QStringLiteral("0311")), QStringList{"r1"});
  EXPECT_EQ(Found("sR_Serch_Rent", 2, QStringLiteral("0107777")), QStringList{"r1"});
  // Just the hyphens go from the stored numbers: "-" becomes empty and the blank in "010 5555"
  // stays. Joining with || would give null if either column were null, so the expected text also
  // shows that TelDigits is empty and not null.
  const qint64 other = Customer("최다은", "-", "010 5555", QVariant());
  EXPECT_EQ(Scalar("SELECT HPhoneDigits || '/' || TelDigits FROM Customer WHERE CustCd = ?", {other}).toString(),
            QStringLiteral("010 5555/"));
}

TEST_F(HistorySearchTest, ColumnsByPositionWithWhatEachRecordStillOwes) {
  const auto rent = Search("sR_Serch_Rent", 0, QString());
  ASSERT_EQ(rent.columns.size(), 29);
  ASSERT_EQ(rent.rows.size(), 2);
  // Takes column numbers counted from 1, while the constants in history.h count from 0: column 13
  // here is kRentPeriodColumn, 12.
  auto cells = [](const QVariantList& row, std::initializer_list<int> cols) {
    QStringList out;
    for (int c : cols) out << row[c - 1].toString();
    return out;
  };
  // The refunded order owes its total less what was kept; the monthly one its open bill.
  EXPECT_EQ(cells(rent.rows[1], {2, 4, 5, 6, 7, 8, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 27, 28, 29}),
            (QStringList{"완료", "R-2024-05-01", "일반렌탈", "캠코더", "2개", "SN-100", "24-05-01 10:00~24-05-03 10:00",
                         "2일", "김하늘", "하늘상사", "2024-05-01 10:30", "2024-05-04 09:00", "3일", "30000", "15000",
                         "15000", "부산점", "본사", "출장 촬영"}));
  // r2 was never dispatched, so its days are empty, and its single item reads "단품" instead of a
  // count.
  EXPECT_EQ(cells(rent.rows[0], {2, 5, 7, 22, 23, 24, 25}),
            (QStringList{"출고중", "월렌탈", "단품", "", "90000", "30000", "30000"}));

  const auto sale = Search("sR_Serch_Sale", 0, QString());
  ASSERT_EQ(sale.columns.size(), 15);
  ASSERT_EQ(sale.rows.size(), 2);
  // 50,000 less the 20,000 paid leaves 30,000, hence "미수"; s2 below is paid in full and reads "완납"
  // with 0.
  EXPECT_EQ(cells(sale.rows[1], {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15}),
            (QStringList{"2024-05-10", "미수", "김하늘", "01012345678", "캠코더", "2개", "2", "50000", "20000", "30000",
                         "본사", "택배 발송"}));
  EXPECT_EQ(cells(sale.rows[0], {3, 5, 13, 14}), (QStringList{"완납", "010-9999-0000", "0", "부산점"}));

  const auto repair = Search("sR_Serch_AS", 0, QString());
  ASSERT_EQ(repair.columns.size(), 19);
  ASSERT_EQ(repair.rows.size(), 2);
  EXPECT_EQ(cells(repair.rows[1], {4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
            (QStringList{"AS-1", "완료", "2024-05-05", "김하늘", "G-2", "삼각대", "2024-05-07 14:00", "헤드 교체",
                         "25000", "5000", "20000", "본사", "액정 파손"}));
  // A case without a result has an empty processing moment and owes 0, not an empty amount.
  EXPECT_EQ(cells(repair.rows[0], {5, 13, 17, 18}), (QStringList{"접수", "", "0", "부산점"}));
}

// A rental's period and the period's name are made from its stored columns
// as the engine's own text functions made them in the statement: the
// expressions below are that statement's, evaluated on each row.
TEST_F(HistorySearchTest, PeriodAndItsNameAreMadeAsTheStatementMadeThem) {
  const QVariant none;
  // The cases separate a null hour or minute, shown as "00", from an empty one, which stays empty:
  // "" and "5" give ":5". The day is cut from its third character on, so the short "24-7-1" gives
  // "-7-1" and "2024" gives "24".
  const struct {
    QVariant sDt, sTime, sMin, eDt, eTime, eMin, name;
    const char* period;
    const char* shown;
  } cases[] = {
      {"2024-07-01", "10", "00", "2024-07-03", "18", "30", "2일 대여", "24-07-01 10:00~24-07-03 18:30", "2일"},
      {"2024-07-02", none, none, none, "10", "00", "예약 3일", "24-07-02 00:00~", "3일"},
      {"2024-07-03", "", "5", "", none, none, "  대여 예약  ", "24-07-03 :5~", ""},
      {"2024-07-04", "09", "07", "24-7-1", "1", "2", none, "24-07-04 09:07~-7-1 1:2", ""},
      // One word taken out leaves the other to take out.
      {"2024-07-05", "09", "00", "2024", "09", "00", "대예약여", "24-07-05 09:00~24 09:00", ""},
      {"2024-07-06", "09", "00", "2024-07-06", "09", "00", "월 렌탈", "24-07-06 09:00~24-07-06 09:00", "월 렌탈"},
      // Without a start day no search lists it; the texts are made alike.
      {none, "10", "00", "2024-07-09", "10", "00", " 월 ", "~24-07-09 10:00", "월"},
      {"", "10", "00", "2024-07-09", "10", "00", "장기", "~24-07-09 10:00", "장기"},
  };
  const QString stored = QStringLiteral(
      "CASE WHEN COALESCE(S_Dt, '') = '' THEN '' ELSE substr(S_Dt, 3, 8) || ' ' || COALESCE(S_Time, '00') || ':' || "
      "COALESCE(S_Min, '00') END || '~' || CASE WHEN COALESCE(E_Dt, '') = '' THEN '' ELSE substr(E_Dt, 3, 8) || ' ' "
      "|| COALESCE(E_Time, '00') || ':' || COALESCE(E_Min, '00') END, "
      "TRIM(REPLACE(REPLACE(COALESCE(RentDateNm, ''), '예약', ''), '대여', ''))");
  QMap<qint64, QStringList> expected;
  for (const auto& c : cases) {
    Exec("INSERT INTO RentOrder (RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, RentDateNm) "
         "VALUES ('1', ?, ?, ?, ?, ?, ?, ?)",
         {c.sDt, c.sTime, c.sMin, c.eDt, c.eTime, c.eMin, c.name});
    const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    SCOPED_TRACE(c.period);
    // The engine's result is checked against the written texts first, so a wrong expectation in
    // the table shows up here and not as a fault of the C++ functions.
    const auto engine = gAdoConn->Query(QStringLiteral("SELECT ") + stored + " FROM RentOrder WHERE RentKey = ?", {key});
    ASSERT_EQ(engine.rows.size(), 1);
    const QStringList made{QString::fromUtf8(c.period), QString::fromUtf8(c.shown)};
    EXPECT_EQ((QStringList{engine.rows[0][0].toString(), engine.rows[0][1].toString()}), made);
    const auto row = gAdoConn->Query(
        "SELECT S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, RentDateNm FROM RentOrder WHERE RentKey = ?", {key});
    // The strings in `t` own the characters that the views passed below point to, and `period` and
    // `name` are the buffers the results may be made in, so they must outlive both calls.
    QString t[7], period, name;
    for (int i = 0; i < 7; ++i) t[i] = row.rows[0][i].toString();
    // Null has to be asked of the row itself, because toString makes null and empty the same and
    // the two are shown differently.
    auto isNull = [&](int i) { return row.rows[0][i].isNull(); };
    using namespace database::history;
    EXPECT_EQ(RentPeriodText({t[0], t[1], t[2], isNull(1), isNull(2)}, {t[3], t[4], t[5], isNull(4), isNull(5)}, period)
                  .toString(),
              made[0]);
    EXPECT_EQ(RentDateName(t[6], name).toString(), made[1]);
    if (!c.sDt.toString().isEmpty()) expected[key] = made;
  }
  // No rental of SetUp starts in July, so this period lists just the rows added above. They have
  // neither customer nor items and must be listed all the same.
  const auto found = Search("sR_Serch_Rent", 0, QString(), {}, "20240701", "20240731");
  QMap<qint64, QStringList> listed;
  for (const auto& r : found.rows) listed[r[0].toLongLong()] = QStringList{r[12].toString(), r[13].toString()};
  // Comparing whole maps by key ignores the order of the rows but fails on a missing or additional
  // rental; the two cases without a start day are not among the expected ones.
  EXPECT_EQ(listed, expected);
}

}  // namespace
