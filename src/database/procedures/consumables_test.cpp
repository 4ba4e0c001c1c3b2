// The replacements of consumables on goods items keep one current row per
// item and consumable, whatever is inserted, corrected or deleted; and a
// consumable item that records name is never deleted.
#include "database/procedures/ProcedureTest.h"
#include "database/procedures/consumables.h"

namespace {

// Add writes through the insert procedure and Marks reads the whole table back, so a stray change
// to another item's row shows up in the same comparison.
class ReplacementTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // The tests pass these keys as literals. The consumables must exist before Add runs, since an
    // insert that names a missing one is refused.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm) VALUES (1, '카메라 1'), (2, '카메라 2')");
    Exec("INSERT INTO Good_Supply (SupplyID, SpNm, SpCategory) VALUES (5, '필터', 70), (6, '램프', 70)");
  }
  // Returns the first column of the procedure's first row, used as the new RpID. value() falls
  // back to a default, so an empty result gives 0 instead of an out-of-range access.
  qint64 Add(int good, int supply, const char* done) {
    const adodb::ResultData r = gAdoConn->Query("EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
                                                {good, 70, supply, done, QVariant(), 90, 3000, QVariant(), 0});
    return r.rows.value(0).value(0).toLongLong();
  }
  // "RpID:RSeq" of every row, in RpID order.
  QString Marks() {
    QStringList out;
    for (const QVariantList& row : Query("SELECT RpID, RSeq FROM Good_Service ORDER BY RpID").rows)
      out << row[0].toString() + u':' + row[1].toString();
    return out.join(u' ');
  }
};

}  // namespace

TEST_F(ReplacementTest, EachItemAndConsumableKeepsItsLatestReplacementCurrent) {
  // Item 2 has its own filter rows, marked as stored; none of the steps may touch them.
  Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SupplyID, RpSDt) VALUES (1, 2, 0, 5, '2023-01-01'), "
       "(2, 2, 0, 5, '2023-06-01')");
  const qint64 a = Add(1, 5, "2024-03-05");
  const qint64 b = Add(1, 5, "2024-06-03");
  const qint64 c = Add(1, 5, "2024-01-10");   // an older replacement entered late
  const qint64 d = Add(1, 6, "2024-02-01");
  const qint64 e = Add(1, 5, "2024-06-03");   // the same day as b: the one entered last leads
  const QString ids = QString("%1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(e);
  // The steps below name rows 3, 5 and 7 literally, so the test stops here unless the keys run on
  // from the stored 1 and 2.
  ASSERT_EQ(ids, "3 4 5 6 7");
  // Rows 1 and 2 share a group and both keep 0, so inserts for item 1 left item 2 alone. Filter
  // rows 4 and 7 tie on 2024-06-03 and the higher RpID leads; 6 is the lone lamp row.
  EXPECT_EQ(Marks(), "1:0 2:0 3:1 4:1 5:1 6:0 7:0");

  // Each step starts from the marks the one before left, so their order matters. The first changes
  // two groups: without row 7, row 4 (2024-06-03) leads filter rows 3 and 5, while 7 beats lamp
  // row 6 (2024-02-01). Renumbering just the new group would leave the filter with no current row.
  const struct {
    const char* step;
    const char* sql;
    QVariantList args;
    const char* marks;
  } steps[] = {
      {"the current filter row moves to the lamp: the next filter row leads, and the lamp's newer row",
       "EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?", {7, 70, 6, "2024-06-03", QVariant(), 90, 3000, QVariant(), 0},
       "1:0 2:0 3:1 4:0 5:1 6:1 7:0"},
      {"an edit of an old row's date to the latest makes it current", "EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {3, 70, 5, "2024-07-01", QVariant(), 90, 3000, QVariant(), 0}, "1:0 2:0 3:0 4:1 5:1 6:1 7:0"},
      {"deleting the current filter row makes the one before current", "EXEC sD_Good_Service ?", {3},
       "1:0 2:0 4:0 5:1 6:1 7:0"},
      {"deleting a superseded row changes no mark", "EXEC sD_Good_Service ?", {5}, "1:0 2:0 4:0 6:1 7:0"},
      {"deleting the lamp's current row brings back its earlier one", "EXEC sD_Good_Service ?", {7},
       "1:0 2:0 4:0 6:0"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(Refusal(QString::fromUtf8(s.sql), s.args).first, 0);
    EXPECT_EQ(Marks(), QString::fromUtf8(s.marks));
  }
}

TEST_F(ReplacementTest, AFailedWriteChangesNoRow) {
  const qint64 first = Add(1, 5, "2024-03-05");
  const QString before = Marks();
  const struct {
    const char* what;
    const char* sql;
    QVariantList args;
    // Compared only when text is set; elsewhere any nonzero number passes, so the 0 in those cases
    // is not an expected value.
    long number;
    const char* text;
  } cases[] = {
      {"no done date", "EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {1, 70, 5, QVariant(), QVariant(), 90, 3000, QVariant(), 0}, 0, nullptr},
      {"a consumable deleted meanwhile", "EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {1, 70, 9, "2024-09-01", QVariant(), 90, 3000, QVariant(), 0}, adodb::kErrProcedure,
       "교환등록 : 선택하신 소모품이 없습니다. 다른 사용자가 삭제하였을 수 있습니다."},
      {"no consumable", "EXEC sI_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {1, 70, QVariant(), "2024-09-01", QVariant(), 90, 3000, QVariant(), 0}, adodb::kErrProcedure,
       "교환등록 : 선택하신 소모품이 없습니다. 다른 사용자가 삭제하였을 수 있습니다."},
      {"an edit that loses its done date", "EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {first, 70, 6, QVariant(), QVariant(), 90, 3000, QVariant(), 0}, 0, nullptr},
      {"an edit of a row that is gone", "EXEC sU_Good_Service ?, ?, ?, ?, ?, ?, ?, ?, ?",
       {99, 70, 5, "2024-09-01", QVariant(), 90, 3000, QVariant(), 0}, adodb::kErrProcedure,
       "교환내역 수정 : 수정할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
      {"a delete of a row that is gone", "EXEC sD_Good_Service ?", {99}, adodb::kErrProcedure,
       "교환내역 삭제 : 삭제할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [number, text] = Refusal(QString::fromUtf8(c.sql), c.args);
    EXPECT_NE(number, 0);
    if (c.text) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(Marks(), before);
    // The edit without a done date also asks for consumable 6. Marks would miss a half-done
    // update, because this single row shows 0 under either consumable.
    EXPECT_EQ(Scalar("SELECT SupplyID FROM Good_Service WHERE RpID = ?", {first}).toInt(), 5);
  }
}

TEST_F(ReplacementTest, AConsumableIsDeletedOnlyWhileNothingNamesIt) {
  Exec("INSERT INTO Good_Supply (SupplyID, SpNm) VALUES (7, '벨트')");
  Exec("INSERT INTO Good_Service (GoodCd, SupplyID, RpSDt) VALUES (1, 5, '2024-01-01'), (2, 5, '2024-02-01')");
  // A row of either InOut value blocks the delete. The refusal counts rows, not pieces: consumable
  // 5 has SCnt 3 but is reported with 1 stock entry, beside its 2 replacements.
  Exec("INSERT INTO Good_Stock (InOut, StockCd, SCnt) VALUES ('0', 5, 3), ('1', 6, 1)");
  // Order matters: the first case for 7 deletes it, so the second finds no row and is refused.
  const struct {
    int supply;
    const char* text;  // nullptr: deleted
  } cases[] = {
      {5, "소모품 삭제 : 해당 소모품에 교환내역 2건, 입출고내역 1건이 등록되어 있습니다. 삭제 하실수 없습니다. "
          "비사용시 '비사용'으로 수정하시길 바랍니다."},
      {6, "소모품 삭제 : 해당 소모품에 입출고내역 1건이 등록되어 있습니다. 삭제 하실수 없습니다. "
          "비사용시 '비사용'으로 수정하시길 바랍니다."},
      {7, nullptr},
      {7, "소모품 삭제 : 삭제할 소모품이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supply);
    const auto [number, text] = Refusal("EXEC sD_Good_Supply ?", {c.supply});
    EXPECT_EQ(number, c.text ? adodb::kErrProcedure : 0);
    EXPECT_EQ(text, c.text ? QString::fromUtf8(c.text) : QString());
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Supply").toInt(), 2);
}

TEST_F(ReplacementTest, TheWholeTableCanBeMarkedAtOnce) {
  // The stored marks are wrong on purpose. Rows 2 and 3 tie on 2024-03-01, so 3 takes 0 and 2
  // drops to 1; 4 and 5 stand alone in their groups and go from 1 to 0. Row 6, with no consumable,
  // must end at 0.
  Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SupplyID, RpSDt) VALUES (1, 1, 0, 5, '2024-01-01'), "
       "(2, 1, 0, 5, '2024-03-01'), (3, 1, 1, 5, '2024-03-01'), (4, 1, 1, 6, '2023-01-01'), (5, 2, 1, 5, '2022-01-01'), "
       "(6, 2, 0, NULL, '2022-01-01')");
  database::consumables::RenumberAllReplacements(*gAdoConn);
  EXPECT_EQ(Marks(), "1:1 2:1 3:0 4:0 5:0 6:0");
}
