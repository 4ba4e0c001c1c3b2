/*
 * Runs the category procedures and the goods search through the application's own database calls
 * and checks the stored rows, the result lists and the refusal texts. Each test starts from a
 * small seeded tree with one filed item, so the expected codes follow from the largest seeded
 * code. Within a test the calls build on one another, and later expectations hold only after the
 * earlier calls have run in order. The numbering test also opens a second connection to act as
 * another workstation.
 */
#include "core/DBConnect.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

// Two large, three middle and two small categories, codes up to G000000012;
// one item filed under the small category G000000011.
class CategoryProcTest : public MarrowbyTest {
 protected:
  // The largest code stored here is G000000012, so the first category a test inserts through the
  // procedure gets G000000013. Seeding a higher code would shift the numbers expected below.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Add("G000000001", "가전", 1, 1, {});
    Add("G000000002", "사무", 1, 0, {});
    Add("G000000005", "TV", 2, 0, "G000000001");
    Add("G000000006", "냉장고", 2, 1, "G000000001");
    Add("G000000007", "복사기", 2, 0, "G000000002");
    Add("G000000011", "LED", 3, 0, "G000000005");
    Add("G000000012", "OLED", 3, 1, "G000000005");
    // The three codes match the seeded tree: LED hangs under TV, and TV under 가전. The move test
    // and the refused delete of G000000011 both depend on this item.
    Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, MstCd_2, MstCd_3) VALUES ('LED 55', 'G000000001', 'G000000005', "
         "'G000000011')");
  }
  // Writes the row directly, past the checks and numbering of sI_Good_Mst, so a test can choose
  // the code and even store a category whose parent does not exist.
  void Add(const QString& code, const QString& name, int level, int order, const QVariant& parent) {
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES (?, ?, ?, '1', ?, ?)",
         {code, name, level, order, parent});
  }
  // Runs one call; the text of the refusal, empty when it went through.
  QString Call(const QString& sql, const QVariantList& args) {
    // Old messages are dropped first, so the last one read below belongs to this call.
    ClearMessages();
    // An ASSERT macro cannot stand here, because it returns without a value and this method
    // returns a QString.
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = DBOpenRecordset(sql, args);
    DBCloseAll();
    if (ok) return QString();
    // A failure without a message gives "?", since an empty text would read as success.
    return Messages().isEmpty() ? QStringLiteral("?") : Messages().last().text;
  }
};

// Arguments go by position, in the order each PROCEDURE declares them: name, level, use flag,
// order and parent, with the code put first for an update.
const QString kIns = QStringLiteral("EXEC sI_Good_Mst ?, ?, ?, ?, ?");
const QString kUpd = QStringLiteral("EXEC sU_Good_Mst ?, ?, ?, ?, ?, ?");
const QString kDel = QStringLiteral("EXEC sD_Good_Mst ?");

TEST_F(CategoryProcTest, WritesAndRefusals) {
  const QVariant null;
  // The order of the cases matters: the second files its category under G000000013, the code the
  // first one creates. The first also passes a parent, which CheckedParent ignores at level 1.
  const struct {
    const char* what;
    QString sql;
    QVariantList args;
    const char* refusal;  // "" when the call goes through
  } cases[] = {
      {"new large category", kIns, {" 카메라 ", 1, "1", 0, "G000000002"}, ""},
      {"new middle category", kIns, {"DSLR", 2, "0", 3, "G000000013"}, ""},
      {"missing name", kIns, {"  ", 2, "1", 0, "G000000001"}, "☞ : 상품분류 등록 : 중분류 명칭은 필수항목입니다."},
      {"middle without parent", kIns, {"x", 2, "1", 0, null},
       "☞ : 상품분류 등록 : 중분류의 상위분류(대분류)를 선택하여 주십시오."},
      {"small under a large one", kIns, {"x", 3, "1", 0, "G000000001"},
       "☞ : 상품분류 등록 : 소분류의 상위분류는 중분류이어야 합니다."},
      {"parent gone", kIns, {"x", 3, "1", 0, "G000000099"},
       "☞ : 상품분류 등록 : 선택하신 상위분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다."},
      {"update of a deleted category", kUpd, {"G000000098", "x", 1, "1", 0, null},
       "☞ : 상품분류 수정 : 수정하실 분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다."},
      {"delete with children", kDel, {"G000000005"},
       "☞ : 상품분류 삭제 : TV에 등록된 소분류가 2개 있습니다. 하위 분류를 먼저 삭제하여 주십시오."},
      {"delete with goods", kDel, {"G000000011"},
       "☞ : 상품분류 삭제 : LED(으)로 등록된 상품이 1개 있습니다. 삭제 하실수 없습니다. 비사용시 '사용안함'으로 "
       "수정하시길 바랍니다."},
      {"delete of a leaf", kDel, {"G000000012"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(c.sql, c.args), QString::fromUtf8(c.refusal)) << c.what;

  const auto large = Query("SELECT MstNm, MstLevel, IsUse, OrderKey, ParentCd FROM Good_Mst WHERE MstCd = 'G000000013'");
  ASSERT_EQ(large.rows.size(), 1);
  EXPECT_EQ(large.rows[0][0].toString(), "카메라");   // trimmed
  EXPECT_TRUE(large.rows[0][4].isNull());             // a large category never keeps a parent
  const auto middle = Query("SELECT IsUse, OrderKey, ParentCd FROM Good_Mst WHERE MstCd = 'G000000014'");
  ASSERT_EQ(middle.rows.size(), 1);
  EXPECT_EQ(middle.rows[0][0].toString(), "0");
  EXPECT_EQ(middle.rows[0][1].toInt(), 3);
  EXPECT_EQ(middle.rows[0][2].toString(), "G000000013");
  // A refused insert that still stored its row, or a refused delete that still removed one, would
  // change this count.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Mst").toInt(), 8);  // 7 + 2 new - 1 leaf
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Mst WHERE MstCd = 'G000000012'").toInt(), 0);
}

// Two workstations adding a category at once on a server: the second waits
// for the first one's code to be committed and takes the next, instead of
// reading the same largest code and failing on the unique code.
TEST_F(CategoryProcTest, TwoWorkstationsAddingACategoryTakeTurns) {
  REQUIRE_SERVER_ENGINE();
  ASSERT_TRUE(DBOpenConnection());
  // The open transaction keeps the lock row taken by NextCode held after the insert returns.
  DBBeginTrans();
  gAdoConn->Execute(kIns, {"카메라", 1, "1", 0, QVariant()});
  // Both connections run in this one thread, so the second must not wait for the first. NOWAIT
  // turns the held lock into an immediate error instead of a wait that nothing could end.
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  // The numbering is held until the first insert is committed.
  EXPECT_THROW(other.Execute("SELECT LockId FROM GoodNoLock WHERE LockId = 1 FOR UPDATE NOWAIT"), adodb::DbError);
  // The commit has to come before the second insert, which would otherwise block on the lock row.
  DBCommitTrans();
  DBCloseAll();
  other.BeginTrans();
  EXPECT_NO_THROW(other.Execute(kIns, {"조명", 1, "1", 0, QVariant()}));
  other.CommitTrans();
  EXPECT_EQ(Scalar("SELECT MstCd FROM Good_Mst WHERE MstNm = '카메라'").toString(), "G000000013");
  EXPECT_EQ(Scalar("SELECT MstCd FROM Good_Mst WHERE MstNm = '조명'").toString(), "G000000014");
}

TEST_F(CategoryProcTest, MovesKeepTheGoodsCodesInStep) {
  // The small category moves to a middle one of the other large category.
  EXPECT_EQ(Call(kUpd, {"G000000011", "LED", 3, "1", 0, "G000000007"}), "");
  // G000000007 hangs under G000000002, so a level 3 move rewrites both upper codes of the item and
  // leaves MstCd_3 alone.
  auto g = Query("SELECT MstCd_1, MstCd_2, MstCd_3 FROM Good_Sub");
  EXPECT_EQ(g.rows[0][0].toString(), "G000000002");
  EXPECT_EQ(g.rows[0][1].toString(), "G000000007");
  EXPECT_EQ(g.rows[0][2].toString(), "G000000011");
  // The middle category moves to the first large one: the goods follow.
  EXPECT_EQ(Call(kUpd, {"G000000007", "복사기", 2, "1", 0, "G000000001"}), "");
  // A level 2 move finds goods by MstCd_2, which the first move set to G000000007, and rewrites
  // only MstCd_1.
  g = Query("SELECT MstCd_1, MstCd_2 FROM Good_Sub");
  EXPECT_EQ(g.rows[0][0].toString(), "G000000001");
  EXPECT_EQ(g.rows[0][1].toString(), "G000000007");
  // A level cannot change, nor can a middle category go under a small one.
  EXPECT_EQ(Call(kUpd, {"G000000007", "복사기", 1, "1", 0, QVariant()}),
            "☞ : 상품분류 수정 : 분류단계는 바꿀 수 없습니다.");
  EXPECT_EQ(Call(kUpd, {"G000000007", "복사기", 2, "1", 0, "G000000011"}),
            "☞ : 상품분류 수정 : 중분류의 상위분류는 대분류이어야 합니다.");
  // Both refusals come before the UPDATE, so the parent from the last accepted move remains.
  EXPECT_EQ(Scalar("SELECT ParentCd FROM Good_Mst WHERE MstCd = 'G000000007'").toString(), "G000000001");
}

TEST_F(CategoryProcTest, TreeComesParentsFirstWithPathSeq) {
  Add("G000000020", "고아", 3, 0, "G000000090");  // parent missing: left out
  Exec("UPDATE Good_Mst SET OrderKey = 5 WHERE MstCd = 'G000000001'");
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(DBOpenRecordset("EXEC sGet_Good_Mst_Tree"));
  QStringList rows;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
    rows << gAdoRs->Text("Lvl") + " " + gAdoRs->Text("MstCd") + " " + gAdoRs->Text("MstNm") + " [" +
                gAdoRs->Text("PathSeq") + "]";
  // OrderKey decides before the code: 사무 with 0 precedes 가전 with 5. The orphan waits under the key
  // G000000090, which no listed category looks up.
  EXPECT_EQ(rows, (QStringList{"1 G000000002 사무 []", "2 G000000007 복사기 [G000000002]", "1 G000000001 가전 []",
                               "2 G000000005 TV [G000000001]", "3 G000000011 LED [G000000001/G000000005]",
                               "3 G000000012 OLED [G000000001/G000000005]", "2 G000000006 냉장고 [G000000001]"}));
  // Naming a large category keeps only that root, here 사무 with 복사기 below it.
  ASSERT_TRUE(DBOpenRecordset("EXEC sGet_Good_Mst_Tree ?", {"G000000002"}));
  EXPECT_EQ(gAdoRs->RecordCount(), 2);
  EXPECT_EQ(gAdoRs->Text("PathSeq").mid(0, 10), "");
  gAdoRs->MoveNext();
  EXPECT_EQ(gAdoRs->Text("PathSeq").mid(0, 10), "G000000002");
  DBCloseAll();
}

// The picker's search: each argument narrows the list on its own.
TEST_F(CategoryProcTest, GoodsSearchArguments) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산지점', '0')");
  // The seeded item would otherwise show up among the results expected by key.
  Exec("DELETE FROM Good_Sub");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo, MstCd_1, MstCd_2, MstCd_3, GoodAgentCd, "
       "AmtD1) VALUES "
       "(1, 'C000000001', 'LED 55', '0', 'S-100', 'G000000001', 'G000000005', 'G000000011', NULL, 10000), "
       "(2, 'C000000002', 'OLED 65', '0', 'S-200', 'G000000001', 'G000000005', 'G000000012', 2, 0), "
       "(3, 'C000000003', '복사기 50%', '1', 'S-300', 'G000000002', 'G000000007', NULL, NULL, 0), "
       "(4, 'C000000004', 'LED 42', '0', 'X_1', 'G000000001', 'G000000005', 'G000000011', 2, 0), "
       "(5, 'C000000005', NULL, '0', NULL, 'G000000002', NULL, NULL, NULL, 0)");
  const QVariant n;
  // Starts from status "0" with the other twelve arguments NULL, then applies pairs of a position
  // counted from 1 and a value: {1, "1", 2, "50%"} sets the status and the name.
  auto args = [&](const QVariantList& set) {
    QVariantList a{"0", n, n, n, n, n, n, n, n, n, n, n, n};
    for (int i = 0; i + 1 < set.size(); i += 2) a[set[i].toInt() - 1] = set[i + 1];
    return a;
  };
  // The keys are listed in result order, by name: 5 has none, then LED 42 (4), LED 55 (1) and OLED
  // 65 (2).
  const struct {
    const char* what;
    QVariantList set;  // position, value, ...
    QList<int> goods;
  } cases[] = {
      {"status 0, head office: everything of that status, a nameless item first", {}, {5, 4, 1, 2}},
      {"another status", {1, "1"}, {3}},
      {"name contains", {2, "LED"}, {4, 1, 2}},
      {"letters keep their case", {2, "led"}, {}},
      {"a literal percent sign", {1, "1", 2, "50%"}, {3}},
      {"goods number", {3, "0002"}, {2}},
      {"serial, underscore literal", {5, "X_"}, {4}},
      {"small category", {12, "G000000012"}, {2}},
      {"large and middle", {10, "G000000001", 11, "G000000005"}, {4, 1, 2}},
      {"the branch", {13, 2}, {4, 2}},
  };
  ASSERT_TRUE(DBOpenConnection());
  for (const auto& c : cases) {
    ASSERT_TRUE(DBOpenRecordset("EXEC sR_Serch_Good ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?", args(c.set))) << c.what;
    QList<int> got;
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) got << gAdoRs->Text(0).toInt();
    EXPECT_EQ(got, c.goods) << c.what;
  }
  ASSERT_TRUE(DBOpenRecordset("EXEC sR_Serch_Good ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?", args({3, "0001"})));
  // Held in a local before the connection is closed, so the checks below do not need the
  // recordset.
  const adodb::ResultData d = gAdoRs->Data();
  DBCloseAll();
  // Readers take columns by position, so one added or removed in the middle shifts those after it.
  // Indexes here start at 0, which makes the tick flag, column 6, index 5.
  ASSERT_EQ(d.columns.size(), 50);
  ASSERT_EQ(d.rows.size(), 1);
  EXPECT_EQ(d.rows[0][3].toString(), "C000000001");
  EXPECT_EQ(d.rows[0][5].toString(), "0");
  EXPECT_EQ(d.rows[0][7].toString(), "LED 55");
  EXPECT_EQ(d.rows[0][14].toString(), "S-100");
  EXPECT_EQ(d.rows[0][17].toString(), "본사");
  EXPECT_EQ(d.rows[0][32].toLongLong(), 10000);  // AmtD1, column 33
}

}  // namespace
