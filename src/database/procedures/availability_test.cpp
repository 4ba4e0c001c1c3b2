#include "database/Availability.h"

#include "core/DBConnect.h"
#include "database/procedures/goods_catalog.h"
#include "tests/support/MarrowbyTest.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <semaphore>

namespace {

class Availability : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    ASSERT_TRUE(DBOpenConnection());
  }
  void Reset() {
    Exec("DELETE FROM RentOrderSub");
    Exec("DELETE FROM RentOrder");
    Exec("DELETE FROM Good_Sub");
  }
  void AddGood(int cd, const QString& status = "0", const QString& name = "카메라") {
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (?, ?, ?)", {cd, name, status});
  }
  // An order of one line; start and end as "YYYY-MM-DD HH:MM".
  void AddOrder(int key, const QString& status, const QString& start, const QString& end, int good) {
    Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) VALUES (?,?,?,?,?,?,?,?)",
         {key, status, start.left(10), start.mid(11, 2), start.mid(14, 2), end.left(10), end.mid(11, 2), end.mid(14, 2)});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)", {key, good});
  }
  QList<int> FreeKeys(const availability::Period& p, const availability::GoodsFilter& f = {}) {
    const auto d = availability::FreeGoods(*gAdoConn, p, f);
    QList<int> keys;
    for (const auto& r : d.rows) keys << r.value(0).toInt();
    return keys;
  }
};

struct Case {
  const char* what;
  const char* orderStatus;  // "" for no order
  const char* orderStart;
  const char* orderEnd;
  int turnaround;
  const char* now;
  bool ownOrder;      // the order is the one being edited
  const char* goodStatus;
  bool free;
};

// The requested period of every case: 2030-03-10 10:00 to 2030-03-12 10:00.
TEST_F(Availability, TableOfCases) {
  const char* kNow = "2030-03-01 12:00";
  const Case cases[] = {
      {"no order", "", "", "", 0, kNow, false, "0", true},
      {"reserved, overlapping", "0", "2030-03-09 10:00", "2030-03-11 10:00", 0, kNow, false, "0", false},
      {"reserved, inside", "0", "2030-03-10 12:00", "2030-03-10 14:00", 0, kNow, false, "0", false},
      {"reserved, around", "0", "2030-03-01 10:00", "2030-03-20 10:00", 0, kNow, false, "0", false},
      {"dispatched, overlapping", "1", "2030-03-11 10:00", "2030-03-15 10:00", 0, kNow, false, "0", false},
      {"returning at our start: touching", "0", "2030-03-08 10:00", "2030-03-10 10:00", 0, kNow, false, "0", true},
      {"starting at our return: touching", "0", "2030-03-12 10:00", "2030-03-14 10:00", 0, kNow, false, "0", true},
      {"same day, an hour before", "0", "2030-03-10 08:00", "2030-03-10 09:50", 0, kNow, false, "0", true},
      {"turnaround 60, touching after it", "0", "2030-03-08 10:00", "2030-03-10 09:00", 60, kNow, false, "0", true},
      {"turnaround 60, ten minutes short", "0", "2030-03-08 10:00", "2030-03-10 09:10", 60, kNow, false, "0", false},
      {"turnaround 60, after our return", "0", "2030-03-12 10:50", "2030-03-14 10:00", 60, kNow, false, "0", false},
      {"turnaround 1440, a day before", "0", "2030-03-07 10:00", "2030-03-09 10:00", 1440, kNow, false, "0", true},
      {"turnaround 1440, back that morning", "0", "2030-03-07 10:00", "2030-03-09 10:10", 1440, kNow, false, "0", false},
      {"turnaround 1440, next order the day after", "0", "2030-03-13 09:00", "2030-03-14 10:00", 1440, kNow, false, "0",
       false},
      {"turnaround 1440, a day after our return", "0", "2030-03-13 10:00", "2030-03-14 10:00", 1440, kNow, false, "0",
       true},
      {"returning (2) never blocks", "2", "2030-03-09 10:00", "2030-03-11 10:00", 0, kNow, false, "0", true},
      {"completed (3) never blocks", "3", "2030-03-09 10:00", "2030-03-11 10:00", 0, kNow, false, "0", true},
      {"cancelled (4) never blocks", "4", "2030-03-09 10:00", "2030-03-11 10:00", 0, kNow, false, "0", true},
      {"dispatched past its return, now in our period", "1", "2030-03-01 10:00", "2030-03-05 10:00", 0,
       "2030-03-10 11:00", false, "0", false},
      {"dispatched past its return, now before our start", "1", "2030-03-01 10:00", "2030-03-05 10:00", 0,
       "2030-03-08 11:00", false, "0", true},
      {"dispatched past its return, turnaround reaches now", "1", "2030-03-01 10:00", "2030-03-05 10:00", 1440,
       "2030-03-09 11:00", false, "0", false},
      {"reserved past its return does not run on", "0", "2030-03-01 10:00", "2030-03-05 10:00", 0, "2030-03-11 11:00",
       false, "0", true},
      {"the edited order's own line", "0", "2030-03-09 10:00", "2030-03-11 10:00", 0, kNow, true, "0", true},
      {"goods in repair", "", "", "", 0, kNow, false, "1", false},
      {"goods stolen", "", "", "", 0, kNow, false, "6", false},
      {"goods for sale are not for rent", "", "", "", 0, kNow, false, "8", false},
  };
  for (const Case& c : cases) {
    Reset();
    AddGood(1, c.goodStatus);
    AddGood(2);  // never booked: always free
    if (*c.orderStatus) AddOrder(7, c.orderStatus, c.orderStart, c.orderEnd, 1);
    availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00", c.turnaround,
                           c.ownOrder ? QVariant(7) : QVariant(), c.now};
    const QList<int> keys = FreeKeys(p);
    EXPECT_EQ(keys.contains(1), c.free) << c.what;
    EXPECT_TRUE(keys.contains(2)) << c.what;
    if (QByteArray(c.goodStatus) == "0") EXPECT_EQ(availability::IsFree(*gAdoConn, 1, p), c.free) << c.what;
  }
}

TEST_F(Availability, ProcedureTakesTheCallersFormsAndFilters) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '기본셋트', '1'), "
       "(502, '14', '대형', '1')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, MstCd_1, MstCd_2, MstCd_3, GoodType, GoodUnit, "
       "SerialNo, BarCode, GoodAgentCd, AmtT12, AmtD1, GRemark1) VALUES "
       "(1, 'C000000001', '카메라 A', '0', 'G000000001', 'G000000002', 'G000000037', 501, 502, 'SN-1', '8801', NULL, "
       "5000, 9000, '배터리 2개'), "
       "(2, 'C000000002', '카메라 B', '0', 'G000000001', 'G000000002', 'G000000038', NULL, NULL, 'SN-2', '8802', 3, "
       "6000, 10000, NULL), "
       "(3, 'C000000003', '조명 100%', '8', 'G000000004', NULL, NULL, NULL, NULL, 'SN-3', '8803', 3, 0, 0, NULL)");
  auto search = [&](const QVariantList& filters) {
    QVariantList args{"2030-03-10", "0930", "2030-03-12", "1000", 0, "0"};
    args << filters;
    while (args.size() < 20) args << QVariant();
    QList<int> keys;
    if (!DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?"),
                         args))
      return keys;
    EXPECT_EQ(gAdoRs->FieldCount(), 16);
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) keys << gAdoRs->Value(0).toInt();
    return keys;
  };
  EXPECT_EQ(search({}), (QList<int>{1, 2}));
  // The padded keys of the three category levels.
  EXPECT_EQ(search({"G000000001"}), (QList<int>{1, 2}));
  EXPECT_EQ(search({"G000000001", "G000000002", "G000000037"}), (QList<int>{1}));
  EXPECT_EQ(search({QVariant(), QVariant(), "G000000038"}), (QList<int>{2}));
  // Set name and branch codes.
  EXPECT_EQ(search({QVariant(), QVariant(), QVariant(), 501}), (QList<int>{1}));
  EXPECT_EQ(search({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 3}), (QList<int>{2}));
  // A search text in one slot: the serial number slot and the components slot.
  QVariantList serial(7);
  serial << QVariant() << QVariant() << "SN-2";
  EXPECT_EQ(search(serial), (QList<int>{2}));
  QVariantList components(11);
  components << "배터리";
  EXPECT_EQ(search(components), (QList<int>{1}));
  // Status "8" lists the goods for sale; a "%" in the text is no wildcard.
  QVariantList sale{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "100%"};
  EXPECT_TRUE(DBOpenRecordset("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
                              QVariantList{"2030-03-10", "0930", "2030-03-12", "1000", 0, "8"} + sale + QVariantList(5)));
  ASSERT_EQ(gAdoRs->RecordCount(), 1);
  EXPECT_EQ(gAdoRs->Text("AgentNm"), "부산지점");
  QVariantList noMatch = sale;
  noMatch[7] = "1000";
  EXPECT_TRUE(DBOpenRecordset("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
                              QVariantList{"2030-03-10", "0930", "2030-03-12", "1000", 0, "8"} + noMatch + QVariantList(5)));
  EXPECT_EQ(gAdoRs->RecordCount(), 0);
  // The columns of the grid, by position.
  search({QVariant(), QVariant(), "G000000037"});
  ASSERT_TRUE(DBOpenRecordset("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
                              QVariantList{"2030-03-10", "0930", "2030-03-12", "1000", 60, "0", QVariant(), QVariant(),
                                           "G000000037"} + QVariantList(11)));
  QStringList row;
  for (int c = 0; c < 15; ++c) row << gAdoRs->Text(c);
  EXPECT_EQ(row, (QStringList{"1", "", "", "C000000001", "카메라 A", "기본셋트", "", "대형", "", "", "SN-1", "8801", "본사",
                              "5000", "9000"}));
}

// The first search of a process makes only the free goods, the later ones
// search the kept catalog: both give the same rows, value for value, for
// every filter, over goods held by overlapping reservations and dispatched
// orders, a dispatched one past its return, returned and cancelled orders,
// goods out of service and goods for sale. The catalog is read once the
// program is idle again.
TEST_F(Availability, TheFirstSearchAnswersAsTheKeptCatalogDoes) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '기본셋트', '1'), "
       "(502, '14', '대형', '1')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, MstCd_1, MstCd_3, GoodType, GoodUnit, SerialNo, "
       "BarCode, GoodAgentCd, AmtT12, AmtD1, GRemark1) VALUES "
       "(1, 'C1', 'Camera A', '0', 'G000000001', 'G000000037', 501, 502, 'SN-1', '8801', NULL, 5000, 9000, '배터리'), "
       "(2, 'C2', 'camera b', '0', 'G000000001', 'G000000038', NULL, NULL, 'SN-2', NULL, 3, 6000, NULL, NULL), "
       "(3, 'C3', 'Camera A', '0', 'G000000001', NULL, 501, NULL, NULL, '8803', 9, NULL, 100, NULL), "
       "(4, 'C4', NULL, '0', NULL, NULL, NULL, 777, 'SN-4', '', NULL, 0, 0, NULL), "
       "(5, 'C5', 'Lamp', '0', 'G000000002', NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL), "
       "(6, 'C6', 'Lamp', '0', 'G000000002', NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL), "
       "(7, 'C7', 'Drone', '0', 'G000000002', NULL, NULL, NULL, NULL, NULL, 3, 1, 1, NULL), "
       "(8, 'C8', 'Bag', '0', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL), "
       "(9, 'C9', 'Tripod', '4', 'G000000001', NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, NULL), "
       "(10, 'C10', 'Camera sale', '8', 'G000000001', NULL, NULL, NULL, 'SN-10', NULL, 3, 1, 1, NULL), "
       "(2000000000, 'C11', 'Bag', '0', 'G000000002', NULL, NULL, NULL, 'SN-11', NULL, NULL, 1, 1, NULL)");
  // The period searched is 2030-03-10 10:00 to 2030-03-12 10:00, now the 10th at 11:00.
  AddOrder(100, "0", "2030-03-09 10:00", "2030-03-11 10:00", 2);  // reserved, overlapping
  AddOrder(101, "1", "2030-03-11 10:00", "2030-03-15 10:00", 5);  // dispatched, overlapping
  AddOrder(102, "1", "2030-03-01 10:00", "2030-03-05 10:00", 6);  // dispatched, past its return
  AddOrder(103, "2", "2030-03-09 10:00", "2030-03-11 10:00", 7);  // returned: free
  AddOrder(104, "4", "2030-03-09 10:00", "2030-03-11 10:00", 8);  // cancelled: free
  AddOrder(105, "0", "2030-03-12 10:00", "2030-03-14 10:00", 3);  // starting at our return: free
  AddOrder(106, "0", "2030-03-10 12:00", "2030-03-10 14:00", 10);  // the item for sale, reserved
  AddOrder(107, "0", "2030-03-09 10:00", "2030-03-11 10:00", 2000000000);  // a key far beyond the others, reserved
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  p.now = QStringLiteral("2030-03-10 11:00");

  struct Filter {
    const char* what;
    std::function<void(availability::GoodsFilter&)> set;
  };
  const Filter filters[] = {
      {"none", [](availability::GoodsFilter&) {}},
      {"large category", [](availability::GoodsFilter& f) { f.mstCd1 = QStringLiteral("1"); }},
      {"small category", [](availability::GoodsFilter& f) { f.mstCd3 = QStringLiteral("G000000037"); }},
      {"set name code", [](availability::GoodsFilter& f) { f.goodType = 501; }},
      {"branch", [](availability::GoodsFilter& f) { f.agentCd = 3; }},
      {"name text", [](availability::GoodsFilter& f) { f.texts[0] = QStringLiteral("camera"); }},
      {"serial text", [](availability::GoodsFilter& f) { f.texts[2] = QStringLiteral("SN-"); }},
      {"components text", [](availability::GoodsFilter& f) { f.texts[4] = QStringLiteral("배터리"); }},
      {"for sale", [](availability::GoodsFilter& f) { f.goodStatus = QStringLiteral("8"); }},
  };
  for (const Filter& filter : filters) {
    SCOPED_TRACE(filter.what);
    availability::GoodsFilter f;
    filter.set(f);
    availability::ForgetCatalogs();
    const adodb::ResultData first = availability::FreeGoods(*gAdoConn, p, f);
    EXPECT_FALSE(availability::CatalogKept(f.goodStatus));
    availability::CatalogOf(*gAdoConn, f.goodStatus);
    ASSERT_TRUE(availability::CatalogKept(f.goodStatus));
    const adodb::ResultData kept = availability::FreeGoods(*gAdoConn, p, f);
    EXPECT_EQ(first.columns, kept.columns);
    ASSERT_EQ(first.rows.size(), kept.rows.size());
    for (qsizetype i = 0; i < first.rows.size(); ++i) {
      ASSERT_EQ(first.rows[i].size(), kept.rows[i].size());
      for (qsizetype c = 0; c < first.rows[i].size(); ++c) {
        EXPECT_EQ(first.rows[i][c].metaType(), kept.rows[i][c].metaType()) << i << ", " << c;
        EXPECT_EQ(first.rows[i][c], kept.rows[i][c]) << i << ", " << c;
      }
    }
    if (QByteArray(filter.what) == "none") {
      QList<int> keys;
      for (const auto& r : first.rows) keys << r[0].toInt();
      // By name (none first), then key; 2, 5, 6 and the far key are held.
      EXPECT_EQ(keys, (QList<int>{4, 8, 1, 3, 7}));
    }
  }
  // A first search leaves the catalog to a reading that starts once the
  // program is idle; without an idle moment the next search reads it.
  availability::ForgetCatalogs();
  availability::FreeGoods(*gAdoConn, p, {});
  EXPECT_FALSE(availability::CatalogKept(QStringLiteral("0")));
  QCoreApplication::processEvents();
  availability::WaitForCatalogReading();
  EXPECT_TRUE(availability::CatalogKept(QStringLiteral("0")));
  availability::ForgetCatalogs();
  availability::FreeGoods(*gAdoConn, p, {});
  const adodb::ResultData second = availability::FreeGoods(*gAdoConn, p, {});
  EXPECT_TRUE(availability::CatalogKept(QStringLiteral("0")));
  EXPECT_EQ(second.rows.size(), 5);
}

// Many goods, as a first search keeps them on a second thread in batches
// where the process has two processors: every cell as the kept catalog
// gives it, with NULL, empty and non-ASCII texts, codes, branches and
// categories, the busy goods left out wherever they fall.
TEST_F(Availability, AFirstSearchOfManyGoodsAnswersAsTheKeptCatalogDoes) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '기본셋트', '1'), "
       "(502, '14', '대형', '1')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, MstCd_1, MstCd_3, GoodType, GoodUnit, SerialNo, "
       "BarCode, GoodAgentCd, AmtT12, AmtD1) "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
       "SELECT i, 'M' || i, CASE WHEN i % 89 = 0 THEN NULL WHEN i % 7 = 0 THEN '카메라 ' || (i % 50) "
       "ELSE 'Lamp ' || (i % 300) END, CASE WHEN i % 11 = 0 THEN '4' ELSE '0' END, "
       "CASE WHEN i % 3 = 0 THEN 'G000000001' ELSE 'G000000002' END, CASE WHEN i % 5 = 0 THEN 'G000000037' END, "
       "CASE WHEN i % 2 = 0 THEN 501 END, CASE WHEN i % 4 = 0 THEN 502 WHEN i % 4 = 1 THEN 999 END, "
       "CASE WHEN i % 13 = 0 THEN '' WHEN i % 6 <> 0 THEN 'SN-' || i END, CASE WHEN i % 9 <> 0 THEN '88' || i END, "
       "CASE WHEN i % 10 = 0 THEN 3 WHEN i % 10 = 1 THEN 9 END, i * 100, CASE WHEN i % 17 <> 0 THEN i END FROM n");
  for (int key = 1; key <= 60; ++key) AddOrder(1000 + key, "0", "2030-03-09 10:00", "2030-03-11 10:00", key * 23);
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  p.now = QStringLiteral("2030-03-10 11:00");
  availability::GoodsFilter category;
  category.mstCd1 = QStringLiteral("G000000001");
  for (const availability::GoodsFilter& f : {availability::GoodsFilter(), category}) {
    SCOPED_TRACE(f.mstCd1.toStdString());
    availability::ForgetCatalogs();
    const adodb::ResultData first = availability::FreeGoods(*gAdoConn, p, f);
    availability::CatalogOf(*gAdoConn, f.goodStatus);
    ASSERT_TRUE(availability::CatalogKept(f.goodStatus));
    const adodb::ResultData kept = availability::FreeGoods(*gAdoConn, p, f);
    ASSERT_EQ(first.rows.size(), kept.rows.size());
    EXPECT_GT(first.rows.size(), f.mstCd1.isEmpty() ? 1000 : 400);
    for (qsizetype i = 0; i < first.rows.size(); ++i) {
      ASSERT_EQ(first.rows[i].size(), kept.rows[i].size());
      for (qsizetype c = 0; c < kept.rows[i].size(); ++c) {
        ASSERT_EQ(first.rows[i][c].metaType(), kept.rows[i][c].metaType()) << i << ", " << c;
        ASSERT_EQ(first.rows[i][c], kept.rows[i][c]) << i << ", " << c;
      }
    }
  }
}

// The whole catalog that a first search leaves to a worker thread, paused at
// its first goods row: the program may change the goods or close meanwhile.
class CatalogReadInBackground : public Availability {
 protected:
  void SetUp() override {
    Availability::SetUp();
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (1, 'Camera', '0'), (2, 'Lamp', '0'), "
         "(3, 'Tripod', '0')");
    availability::ForgetCatalogs();
  }
  void TearDown() override {
    availability::StopCatalogReading();
    availability::SetCatalogReadPause(nullptr);
    Availability::TearDown();
  }
  // Makes a first search and lets the program go idle, which starts the
  // reading; true once the reading stands paused.
  bool StartPaused(std::function<void(const std::atomic<bool>&)> pause) {
    availability::SetCatalogReadPause([this, pause](const std::atomic<bool>& stopping) {
      paused_.release();
      pause(stopping);
    });
    EXPECT_EQ(FreeKeys(p_).size(), 3);
    QCoreApplication::processEvents();
    return paused_.try_acquire_for(std::chrono::seconds(30));
  }
  QStringList Shown() {
    QStringList out;
    for (const auto& r : availability::FreeGoods(*gAdoConn, p_, {}).rows)
      out << r[0].toString() + u':' + r[4].toString();
    return out;
  }
  // Waits in a pause for `go`, or until the reading is stopped.
  static void Until(std::binary_semaphore& go, const std::atomic<bool>& stopping) {
    while (!go.try_acquire_for(std::chrono::milliseconds(10)))
      if (stopping.load()) return;
  }
  // The reading's connections left open.
  static int OwnConnections() {
    int n = 0;
    for (const QString& name : QSqlDatabase::connectionNames()) n += name.startsWith(u"adodb_own_");
    return n;
  }

  const availability::Period p_{"2030-03-10 10:00", "2030-03-12 10:00"};
  std::binary_semaphore paused_{0};
};

// Changes another program writes while the reading is under way show at the
// next search: the reading keeps the goods under the number it read them at.
TEST_F(CatalogReadInBackground, AChangeWrittenDuringTheReadingShowsAtTheNextSearch) {
  std::binary_semaphore written{0};
  ASSERT_TRUE(StartPaused([&](const std::atomic<bool>& stopping) { Until(written, stopping); }));
  Exec("UPDATE Good_Sub SET GoodNm = 'Bag' WHERE GoodCd = 3");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (4, 'Drone', '0')");
  Exec("UPDATE Good_Sub SET GoodStatus = '4' WHERE GoodCd = 2");
  written.release();
  availability::WaitForCatalogReading();
  EXPECT_TRUE(availability::CatalogKept(QStringLiteral("0")));
  EXPECT_EQ(Shown(), (QStringList{"3:Bag", "1:Camera", "4:Drone"}));
}

// Closing while the reading is under way stops it: nothing it read is kept,
// its connection is closed, and the next search reads the catalog itself.
TEST_F(CatalogReadInBackground, ClosingDuringTheReadingStopsItAndKeepsNothing) {
  ASSERT_TRUE(StartPaused([](const std::atomic<bool>& stopping) { stopping.wait(false); }));
  EXPECT_EQ(OwnConnections(), 1);
  availability::StopCatalogReading();
  EXPECT_FALSE(availability::CatalogKept(QStringLiteral("0")));
  EXPECT_EQ(OwnConnections(), 0);
  EXPECT_EQ(Shown(), (QStringList{"1:Camera", "2:Lamp", "3:Tripod"}));
  EXPECT_TRUE(availability::CatalogKept(QStringLiteral("0")));
}

// A search that comes before the reading is done reads the catalog on its
// own connection; the reading's older copy does not replace it.
TEST_F(CatalogReadInBackground, ASearchBeforeTheReadingIsDoneKeepsItsOwnCatalog) {
  std::binary_semaphore searched{0};
  ASSERT_TRUE(StartPaused([&](const std::atomic<bool>& stopping) { Until(searched, stopping); }));
  Exec("UPDATE Good_Sub SET GoodNm = 'Bag' WHERE GoodCd = 3");
  EXPECT_EQ(Shown(), (QStringList{"3:Bag", "1:Camera", "2:Lamp"}));
  const auto own = availability::CatalogOf(*gAdoConn, QStringLiteral("0"));
  searched.release();
  availability::WaitForCatalogReading();
  EXPECT_EQ(availability::CatalogOf(*gAdoConn, QStringLiteral("0")), own);
  EXPECT_EQ(Shown(), (QStringList{"3:Bag", "1:Camera", "2:Lamp"}));
}

// The goods a search keeps between calls never hide a change: a new, renamed,
// moved, deleted or re-coded item, or a renamed code or branch, shows at the
// next search, on whichever connection it was written.
TEST_F(Availability, TheNextSearchSeesEveryChangeToTheGoodsAndTheirNames) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (501, '12', '기본셋트', '1')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1, GoodType, GoodAgentCd) VALUES "
       "(1, 'Camera A', '0', 'G000000001', 501, 3), (2, 'Lamp', '0', 'G000000002', NULL, NULL)");
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  const auto names = [&](const availability::GoodsFilter& f = {}) {
    QStringList out;
    for (const auto& r : availability::FreeGoods(*gAdoConn, p, f).rows)
      out << QStringLiteral("%1:%2:%3:%4").arg(r[0].toString(), r[4].toString(), r[5].toString(), r[12].toString());
    return out;
  };
  EXPECT_EQ(names(), (QStringList{"1:Camera A:기본셋트:부산지점", "2:Lamp::본사"}));
  const struct {
    const char* write;
    QStringList shown;
  } steps[] = {
      {"INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (3, 'Bag', '0')",
       {"3:Bag::본사", "1:Camera A:기본셋트:부산지점", "2:Lamp::본사"}},
      {"UPDATE Good_Sub SET GoodNm = 'Drone' WHERE GoodCd = 3", {"1:Camera A:기본셋트:부산지점", "3:Drone::본사", "2:Lamp::본사"}},
      {"UPDATE Good_Sub SET GoodStatus = '4' WHERE GoodCd = 2", {"1:Camera A:기본셋트:부산지점", "3:Drone::본사"}},
      {"DELETE FROM Good_Sub WHERE GoodCd = 3", {"1:Camera A:기본셋트:부산지점"}},
      {"UPDATE BasicCode SET Value1 = '풀셋트' WHERE BasicCd = 501", {"1:Camera A:풀셋트:부산지점"}},
      {"UPDATE Agent SET AgentNm = '대구지점' WHERE AgentCd = 3", {"1:Camera A:풀셋트:대구지점"}},
      {"UPDATE Good_Sub SET GoodAgentCd = NULL, GoodType = NULL WHERE GoodCd = 1", {"1:Camera A::본사"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.write);
    // Written on a connection of its own, as another program would.
    Exec(QString::fromUtf8(s.write));
    EXPECT_EQ(names(), s.shown);
  }
  // A category moved, then the search texts as the engine's LIKE reads them:
  // the embedded engine folds ASCII case, the server's LIKE does not.
  Exec("UPDATE Good_Sub SET MstCd_1 = 'G000000002' WHERE GoodCd = 1");
  availability::GoodsFilter f;
  f.mstCd1 = QStringLiteral("2");
  EXPECT_EQ(names(f), (QStringList{"1:Camera A::본사"}));
  f = {};
  f.texts[0] = QStringLiteral("camera");
  EXPECT_EQ(names(f).size(), gAdoConn->SqlDialect().IsServer() ? 0 : 1);
  f.texts[0] = QStringLiteral("era A");
  EXPECT_EQ(names(f).size(), 1);
}

// The kept goods take in each change another connection writes, item by
// item: the order by name, the goods of each category and the shown values
// stay those a fresh read gives.
TEST_F(Availability, KeptGoodsTakeInEachChangedAddedOrRetiredItem) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1, MstCd_2, MstCd_3, AmtD1) VALUES "
       "(1, 'Camera', '0', 'G000000001', 'G000000011', 'G000000111', 100), "
       "(2, 'Lamp', '0', 'G000000001', 'G000000011', 'G000000112', 200), "
       "(3, 'Tripod', '0', 'G000000002', 'G000000021', 'G000000211', 300)");
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  // All goods as "key:name:price", then the keys of three categories.
  const auto shown = [&] {
    QStringList all;
    for (const auto& r : availability::FreeGoods(*gAdoConn, p, {}).rows)
      all << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[4].toString(), r[14].toString());
    QStringList out{all.join(u' ')};
    const struct {
      QString availability::GoodsFilter::*level;
      const char* key;
    } categories[] = {{&availability::GoodsFilter::mstCd3, "G000000111"},
                      {&availability::GoodsFilter::mstCd2, "G000000021"},
                      {&availability::GoodsFilter::mstCd1, "G000000001"}};
    for (const auto& c : categories) {
      availability::GoodsFilter f;
      f.*c.level = QString::fromLatin1(c.key);
      QStringList keys;
      for (const auto& r : availability::FreeGoods(*gAdoConn, p, f).rows) keys << r[0].toString();
      out << keys.join(u',');
    }
    return out;
  };
  EXPECT_EQ(shown(), (QStringList{"1:Camera:100 2:Lamp:200 3:Tripod:300", "1", "3", "1,2"}));
  const struct {
    const char* write;
    QStringList shown;
  } steps[] = {
      {"UPDATE Good_Sub SET GoodNm = 'Bag' WHERE GoodCd = 3", {"3:Bag:300 1:Camera:100 2:Lamp:200", "1", "3", "1,2"}},
      {"INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1, MstCd_2, MstCd_3, AmtD1) VALUES "
       "(4, 'Drone', '0', 'G000000001', 'G000000021', 'G000000111', 400)",
       {"3:Bag:300 1:Camera:100 4:Drone:400 2:Lamp:200", "1,4", "3,4", "1,4,2"}},
      {"UPDATE Good_Sub SET MstCd_1 = 'G000000002', MstCd_2 = 'G000000021', MstCd_3 = 'G000000211' WHERE GoodCd = 1",
       {"3:Bag:300 1:Camera:100 4:Drone:400 2:Lamp:200", "4", "3,1,4", "4,2"}},
      {"UPDATE Good_Sub SET AmtD1 = 450 WHERE GoodCd = 4", {"3:Bag:300 1:Camera:100 4:Drone:450 2:Lamp:200", "4", "3,1,4", "4,2"}},
      {"UPDATE Good_Sub SET GoodStatus = '4' WHERE GoodCd = 2", {"3:Bag:300 1:Camera:100 4:Drone:450", "4", "3,1,4", "4"}},
      {"UPDATE Good_Sub SET GoodNm = 'Z' || GoodNm WHERE GoodCd IN (1, 3)",
       {"4:Drone:450 3:ZBag:300 1:ZCamera:100", "4", "4,3,1", "4"}},
      {"UPDATE Good_Sub SET GoodStatus = '0' WHERE GoodCd = 2", {"4:Drone:450 2:Lamp:200 3:ZBag:300 1:ZCamera:100", "4", "4,3,1", "4,2"}},
      {"DELETE FROM Good_Sub WHERE GoodCd = 4", {"2:Lamp:200 3:ZBag:300 1:ZCamera:100", "", "3,1", "2"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.write);
    Exec(QString::fromUtf8(s.write));
    EXPECT_EQ(shown(), s.shown);
  }
}

// Many goods, some written and not yet committed on the search's own
// connection: the search shows those writes, in the order and the
// categories of one query.
TEST_F(Availability, ManyGoodsShowTheSearchsOwnUncommittedChangeInTheirOrder) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1) "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
       "SELECT i, CASE WHEN i % 97 = 0 THEN NULL ELSE 'N' || ((i * 7919) % 1000) END, "
       "CASE WHEN i % 10 = 0 THEN '4' ELSE '0' END, CASE WHEN i % 3 = 0 THEN 'G000000001' ELSE 'G000000002' END "
       "FROM n");
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  availability::GoodsFilter category;
  category.mstCd1 = QStringLiteral("G000000001");
  // The keys one query on `conn` gives, in the search's order.
  const auto expected = [](adodb::Connection& conn, const char* where) {
    QList<int> keys;
    for (const auto& r : conn.Query(QStringLiteral("SELECT GoodCd FROM Good_Sub WHERE GoodStatus = '0'%1 "
                                                   "ORDER BY COALESCE(GoodNm, ''), GoodCd")
                                        .arg(QLatin1String(where)))
                             .rows)
      keys << r.value(0).toInt();
    return keys;
  };
  const auto nameOf = [&](int key) {
    for (const auto& r : availability::FreeGoods(*gAdoConn, p, {}).rows)
      if (r.value(0).toInt() == key) return r.value(4).toString();
    return QStringLiteral("(not shown)");
  };
  gAdoConn->BeginTrans();
  gAdoConn->Execute(QStringLiteral("UPDATE Good_Sub SET GoodNm = 'A0' WHERE GoodCd = 7"));
  EXPECT_EQ(FreeKeys(p), expected(*gAdoConn, ""));
  EXPECT_EQ(nameOf(7), "A0");
  gAdoConn->RollbackTrans();
  EXPECT_EQ(FreeKeys(p), expected(*gAdoConn, ""));
  EXPECT_EQ(FreeKeys(p).size(), 5400);
  EXPECT_EQ(FreeKeys(p, category), expected(*gAdoConn, " AND MstCd_1 = 'G000000001'"));
  EXPECT_EQ(nameOf(7), QStringLiteral("N%1").arg(7 * 7919 % 1000));
}

// A copy of the database that went its own way after the goods were read
// holds other goods under the same change numbers: a search there reads
// them all again instead of taking in only its latest change.
TEST_F(Availability, ACopiedDatabaseGoneItsOwnWayIsReadAgain) {
  if (gAdoConn->SqlDialect().IsServer()) GTEST_SKIP() << "a file copy of the embedded database";
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus) VALUES (1, 'A', '0'), (2, 'B', '0'), (3, 'C', '0')");
  const QString copy = Home() + QStringLiteral("/copy.db");
  Exec("VACUUM INTO ?", {copy});
  availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00"};
  const auto names = [&](adodb::Connection& conn) {
    QStringList out;
    for (const auto& r : availability::FreeGoods(conn, p, {}).rows) out << r[4].toString();
    return out.join(u',');
  };
  Exec("UPDATE Good_Sub SET GoodNm = 'A1' WHERE GoodCd = 1");
  EXPECT_EQ(names(*gAdoConn), "A1,B,C");
  adodb::Connection other;
  other.ConnectionString = QStringLiteral("Initial Catalog=") + copy;
  other.Open();
  other.Execute(QStringLiteral("UPDATE Good_Sub SET GoodNm = 'B2' WHERE GoodCd = 2"));
  other.Execute(QStringLiteral("UPDATE Good_Sub SET GoodNm = 'C3' WHERE GoodCd = 3"));
  EXPECT_EQ(names(other), "A,B2,C3");
  EXPECT_EQ(names(*gAdoConn), "A1,B,C");
  other.Close();
}

// Every write that moves, closes, reopens or re-lines an order changes what
// it blocks at once, whichever of the order and its lines comes first.
TEST_F(Availability, EveryWriteOfAnOrderOrItsLinesCountsAtOnce) {
  AddGood(1);
  AddGood(2);
  const availability::Period p{"2030-03-10 10:00", "2030-03-12 10:00", 0, QVariant(), "2030-03-01 12:00"};
  struct Step {
    const char* sql;
    bool free1, free2;
  };
  const Step steps[] = {
      {"INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (7, 1, 1)", true, true},
      {"INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES (7, '0', '2030-03-09', '10', '00', '2030-03-11', '10', '00')",
       false, true},
      {"UPDATE RentOrder SET E_Dt = '2030-03-10', E_Time = '09' WHERE RentKey = 7", true, true},
      {"UPDATE RentOrder SET E_Dt = '2030-03-10', E_Time = '11' WHERE RentKey = 7", false, true},
      {"UPDATE RentOrder SET RStatus = '3' WHERE RentKey = 7", true, true},
      {"UPDATE RentOrder SET RStatus = '1' WHERE RentKey = 7", false, true},
      {"UPDATE RentOrderSub SET GoodCd = 2 WHERE RentKey = 7", true, false},
      {"DELETE FROM RentOrderSub WHERE RentKey = 7", true, true},
      {"INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (7, 1, 1), (7, 2, 2)", false, false},
      {"UPDATE RentOrder SET RStatus = '4' WHERE RentKey = 7", true, true},
      {"UPDATE RentOrder SET RStatus = '0' WHERE RentKey = 7", false, false},
      {"DELETE FROM RentOrder WHERE RentKey = 7", true, true},
  };
  for (const Step& s : steps) {
    Exec(s.sql);
    EXPECT_EQ(availability::IsFree(*gAdoConn, 1, p), s.free1) << s.sql;
    EXPECT_EQ(availability::IsFree(*gAdoConn, 2, p), s.free2) << s.sql;
    QList<int> free;
    if (s.free1) free << 1;
    if (s.free2) free << 2;
    EXPECT_EQ(FreeKeys(p), free) << s.sql;
    // A filter takes the other path: each item looks up its own lines.
    availability::GoodsFilter named;
    named.texts[0] = QStringLiteral("카메라");
    EXPECT_EQ(FreeKeys(p, named), free) << s.sql;
  }
}

TEST_F(Availability, CheckAnswersWithARowWhenFree) {
  AddGood(1);
  AddOrder(7, "0", "2030-03-09 10:00", "2030-03-11 10:00", 1);
  auto check = [](const QVariant& good, const QVariant& rentKey) {
    if (!DBOpenRecordset(QStringLiteral("EXEC sGet_ReserveTarget_Check ?, ?, ?, ?, ?, ?, ?"),
                         {"2030-03-10", "1000", "2030-03-12", "1000", 0, good, rentKey}))
      return -1;
    return gAdoRs->RecordCount();
  };
  EXPECT_EQ(check(1, QVariant()), 0);
  EXPECT_EQ(check(1, 7), 1);   // its own order
  EXPECT_EQ(check(1, 8), 0);
  EXPECT_EQ(check(99, QVariant()), 0);  // no such item
  Exec("UPDATE RentOrder SET RStatus = '4'");
  EXPECT_EQ(check(1, QVariant()), 1);
}

}  // namespace
