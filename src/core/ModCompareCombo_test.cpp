/*
 * Tests the combo fillers against real tables: a test inserts records, runs a filler and compares
 * the rows, written as text=data, and the selected index. The fixture supplies one group of basic
 * codes and an open connection; other tables are filled by the test that needs them. One combo
 * serves all fills of a test, so repeated calls also show that a fill clears what the previous one
 * left.
 */
#include "core/ModCompareCombo.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ModCompareComboTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Group "ZZ": three codes in use, one out of use.
    for (const auto& [cd, name, use] :
         {std::tuple{901, "다목적", "1"}, {902, "가방", "1"}, {903, "나무", "1"}, {904, "가구", "0"}})
      Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (?, 'ZZ', ?, ?)",
           {cd, QString::fromUtf8(name), QString::fromLatin1(use)});
    // The fillers do not open a connection themselves, so the tests hold one open throughout.
    ASSERT_TRUE(DBOpenConnection());
  }
  void TearDown() override {
    DBCloseAll();
    MarrowbyTest::TearDown();
  }

  // An item without data ends in a bare "=", as the customer test expects.
  static QStringList Rows(const QComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i) + u'=' + c.itemData(i).toString();
    return out;
  }

  QComboBox combo;
};

}  // namespace

TEST_F(ModCompareComboTest, BasicCodesWithTitleAndPreselection) {
  // Sorted by name; 904 is missing because the cases ask for codes in use.
  const QStringList byName = {"- 기초코드 -=9999", "가방=902", "나무=903", "다목적=901"};
  const struct {
    const char* name;
    const char* selectCd;
    QStringList rows;
    int selected;
  } cases[] = {
      {"nothing preselected", "", byName, 0},
      {"last by name moves up", "901", {"- 기초코드 -=9999", "다목적=901", "가방=902", "나무=903"}, 1},
      {"title asked for", "9999", byName, 0},
      // Taken out of use: not offered, and no other code takes its place.
      {"code out of use", "904", byName, 0},
      {"unknown code", "12", byName, 0},
  };
  for (const auto& c : cases) {
    SetComboBasicCode(&combo, "ZZ", QString::fromLatin1(c.selectCd), "", "1");
    EXPECT_EQ(Rows(combo), c.rows) << c.name;
    EXPECT_EQ(combo.currentIndex(), c.selected) << c.name;
  }

  SetComboBasicCode(&combo, "ZZ", "", "", "");  // every code, in use first
  // 가구 would come first by name, but its IsUse "0" sorts after the "1" of the others.
  EXPECT_EQ(Rows(combo).last(), QStringLiteral("가구=904"));
  // Code 901 was inserted under group ZZ, so Z9 lists nothing and the title stays selected.
  SetComboBasicCode(&combo, "Z9", "901", "", "1");
  EXPECT_EQ(Rows(combo), QStringList{"- 기초코드 -=9999"});
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModCompareComboTest, TitlesAndOneChangeSignal) {
  QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
  // Clearing and inserting happen under blocked signals, so only the final move to row 1 is
  // counted.
  SetComboBasicCode(&combo, "ZZ", "903", "   -  대분류  -", "1");
  EXPECT_EQ(combo.itemText(0), QStringLiteral("   -  대분류  -"));
  EXPECT_EQ(combo.currentText(), QStringLiteral("나무"));
  EXPECT_EQ(changes.count(), 1);
  // Selecting row 0 still counts as a change, since the fill puts the index back to -1 beforehand.
  SetComboBasicCode(&combo, "ZZ", "", "   ", "1");
  EXPECT_EQ(combo.itemText(0), QStringLiteral("- 기초코드 -"));
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(ModCompareComboTest, GoodsCategoriesCarryTheirNumber) {
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
       "('G000000012', '카메라', 1, '1', 2, NULL), ('G000000003', '복사기', 1, '1', 1, NULL), "
       "('G000000020', '렌즈', 2, '1', 1, 'G000000012'), ('G000000021', '삼각대', 2, '0', 2, 'G000000012'), "
       "('G000000022', '토너', 2, '1', 3, 'G000000003')");
  // By OrderKey 복사기 would lead; the preselection lifts 카메라 above it.
  SetComboGoodClass(&combo, 1, "G000000012", "", "", "1");
  EXPECT_EQ(Rows(combo), (QStringList{"- 상품분류 -=9999", "카메라=12", "복사기=3"}));
  EXPECT_EQ(combo.currentIndex(), 1);
  // 21 is out of use and 22 has another parent, which leaves 20.
  SetComboGoodClass(&combo, 2, "", "", "G000000012", "1");
  EXPECT_EQ(Rows(combo), (QStringList{"- 상품분류 -=9999", "렌즈=20"}));
  SetComboGoodClass(&combo, 2, "G000000021", "", "G000000012", "1");  // parent's child out of use
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ModCompareComboTest, BranchesStaffPartnersAndAccounts) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '부산', '0'), (2, '대구', '1'), (3, '광주', '0')");
  // The order is status, then name: 광주 and 부산 with "0", then 대구 with "1", which the preselection
  // lifts to row 1.
  SetComboAgent(&combo, "2", "");
  EXPECT_EQ(Rows(combo), (QStringList{"- 영업소 -=9999", "대구=2", "광주=3", "부산=1"}));
  EXPECT_EQ(combo.currentIndex(), 1);

  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES "
       "(11, '김', 'a', '0', 1), (12, '이', 'b', '1', 1), (13, '박', 'c', '0', 3)");
  // 12 drops out for its UseType "1", 13 for its branch 3.
  SetComboAdmin(&combo, "", "", "1");
  EXPECT_EQ(Rows(combo), (QStringList{"-  직 원  -=9999", "김=11"}));

  Exec("INSERT INTO Company (CorpCd, CorpNm, CorpStatus, CorpType) VALUES "
       "(21, '가나상사', '1', 1), (22, '다라물산', '0', 1), (23, '마바기계', '1', 2)");
  // Type 1 without a status filter: 22 leads because status "0" sorts before "1".
  SetComboCompany(&combo, "", "", "", "1");
  EXPECT_EQ(Rows(combo), (QStringList{"- 거래처 -=9999", "다라물산=22", "가나상사=21"}));
  // Now the status filter drops 22, and partners of both types are listed.
  SetComboCompany(&combo, "", "", "1", "");
  EXPECT_EQ(Rows(combo), (QStringList{"- 거래처 -=9999", "가나상사=21", "마바기계=23"}));

  Exec("INSERT INTO CashCodeMst (CashMstCd, CashType, CashMstNm) VALUES (31, '0', '수입'), (32, '1', '지출')");
  Exec("INSERT INTO CashCodeSub (CashSubCd, CashMstCd, CashSubNm, IsUse) VALUES "
       "(41, 31, '렌탈료', '1'), (42, 32, '식대', '1'), (43, 31, '보증금', '0')");
  // 42 hangs under master 32 with CashType "1" and is filtered out; 43 is listed though out of
  // use, because inUse is empty.
  SetComboCashCode(&combo, "43", "", "0", "");
  EXPECT_EQ(Rows(combo).mid(0, 1), QStringList{"- 계정과목 -=9999"});
  EXPECT_TRUE(Rows(combo).contains("보증금=43"));
  EXPECT_FALSE(Rows(combo).contains("식대=42"));
  EXPECT_EQ(combo.currentText(), QStringLiteral("보증금"));
  SetComboCashCode(&combo, "", "", "0", "1");
  EXPECT_FALSE(Rows(combo).contains("보증금=43"));
}

TEST_F(ModCompareComboTest, CustomerSubPersonsUnderTheShownName) {
  Exec("INSERT INTO CustomerSub (CustCd, SubNm) VALUES (5, '홍길동'), (5, '임꺽정 '), (5, '강감찬'), (6, '남')");
  // The record equal to the first text is skipped, the blank after 임꺽정 is trimmed, and the person
  // of customer 6 is left out.
  SetComboCustomerSub(&combo, 5, "홍길동");
  EXPECT_EQ(Rows(combo), (QStringList{"홍길동=", "강감찬=", "임꺽정="}));
  EXPECT_EQ(combo.currentIndex(), 0);
  // None of the three records equals an empty first text, so all follow the blank row: four rows.
  SetComboCustomerSub(&combo, 5, "");
  EXPECT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.currentText(), QString());
}

TEST_F(ModCompareComboTest, FailedQueryLeavesTheTitleRow) {
  // Without a connection the list query fails; SetComboAgent goes on after errors, so the title
  // row still gets selected.
  DBCloseAll();
  SetComboAgent(&combo, "1", "");
  EXPECT_EQ(Rows(combo), QStringList{"- 영업소 -=9999"});
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(Messages().size(), 1);  // reported once, by the database layer
}

TEST_F(ModCompareComboTest, HeldStoredCodeSurvivesTheFill) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '부산', '0')");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES "
       "(11, '김', 'a', '0', 1), (12, '이', 'b', '1', 1), (13, '박', 'c', '0', 2)");
  // Branch "1" lists only 김: 12 fails on UseType, 13 on the branch, and 77 does not exist. The
  // held lookup ignores both filters, so 12 and 13 come back with their names.
  const struct {
    const char* name;
    const char* selectCd;
    StoredCode stored;
    QStringList rows;
    int selected;
  } cases[] = {
      {"listed member: no extra row", "11", StoredCode::Hold, {"-  직 원  -=9999", "김=11"}, 1},
      {"member who left, held", "12", StoredCode::Hold, {"-  직 원  -=9999", "이=12", "김=11"}, 1},
      {"member who left, dropped", "12", StoredCode::Drop, {"-  직 원  -=9999", "김=11"}, 0},
      {"other branch's member, held", "13", StoredCode::Hold, {"-  직 원  -=9999", "박=13", "김=11"}, 1},
      {"member gone: the key itself", "77", StoredCode::Hold, {"-  직 원  -=9999", "77=77", "김=11"}, 1},
      {"no key: nothing held", "", StoredCode::Hold, {"-  직 원  -=9999", "김=11"}, 0},
      {"title key: nothing held", "9999", StoredCode::Hold, {"-  직 원  -=9999", "김=11"}, 0},
  };
  for (const auto& c : cases) {
    SetComboAdmin(&combo, QString::fromLatin1(c.selectCd), "", "1", c.stored);
    EXPECT_EQ(Rows(combo), c.rows) << c.name;
    EXPECT_EQ(combo.currentIndex(), c.selected) << c.name;
  }

  // A code out of use keeps its own name; a goods category is held by its number.
  SetComboBasicCode(&combo, "ZZ", "904", "", "1", StoredCode::Hold);
  EXPECT_EQ(Rows(combo).mid(0, 2), (QStringList{"- 기초코드 -=9999", "가구=904"}));
  EXPECT_EQ(combo.currentData().toInt(), 904);
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
       "('G000000012', '카메라', 1, '0', 1, NULL)");
  // The category is out of use, so the list is empty; the number 12 is rebuilt to "G000000012" for
  // the held lookup.
  SetComboGoodClass(&combo, 1, "12", "", "", "1", StoredCode::Hold);
  EXPECT_EQ(Rows(combo), (QStringList{"- 상품분류 -=9999", "카메라=12"}));
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_TRUE(Messages().isEmpty());
}
