/*
 * Drives the dialog through its own click handlers against a test database and checks three things
 * after each step: the grids, the recorded messages and the stored rows. The cases cover the first
 * display, the limit at code 21, duplicate names, deletes of rows in use, a kind without
 * categories and a lost connection. They build on seeded accounts: one income category with ten
 * items and one expense category, number 2, with items up to code 20. Rows a test adds directly
 * must be in place before the dialog reads its lists, or be followed by a click that reads them
 * again.
 */
#include "cashbook/dlgCashCode.h"

#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// A copy of the dialog's text, not a shared constant, so a change of the wording there makes these
// tests fail.
const QString kNotEditable = "수정불가 : 시스템 기본 코드입니다. 수정 하실수가 없습니다.!!";

class CashCodeTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // Load sets up the grids and Activate triggers the first read, so the order matters: when this
  // returns, the categories and the first one's items are listed.
  dlgCashCode& Open() {
    auto& d = forms::Get<dlgCashCode>();
    d.Load();
    d.Activate();
    return d;
  }
  // Gives 0 when the text is not listed. The click handlers ignore row 0, so a wrong search text
  // shows up as a click without effect, not as a crash.
  static int RowOf(Spread* s, int col, const QString& text) {
    for (int r = 1; r <= s->MaxRows(); ++r)
      if (GetCellText(s, col, r) == text) return r;
    return 0;
  }
  static QStringList Column(Spread* s, int col) {
    QStringList out;
    for (int r = 1; r <= s->MaxRows(); ++r) out << GetCellText(s, col, r);
    return out;
  }
  // Takes the highest code as the one just assigned, which holds as long as codes grow and nobody
  // else inserts in between.
  qint64 AddCategory(const QString& type, const QString& name) {
    Exec("INSERT INTO CashCodeMst (CashType, CashMstNm) VALUES (?, ?)", {type, name});
    return Scalar("SELECT MAX(CashMstCd) FROM CashCodeMst").toLongLong();
  }
  qint64 AddItem(qint64 category, const QString& name, const QString& use = "1") {
    Exec("INSERT INTO CashCodeSub (CashMstCd, CashSubNm, IsUse) VALUES (?, ?, ?)", {category, name, use});
    return Scalar("SELECT MAX(CashSubCd) FROM CashCodeSub").toLongLong();
  }
  // Goes the way a user would, through the add button and the confirm button. The assertion
  // catches a panel that was still open, since the add button would then have closed it; a failure
  // ends this helper, not the calling test.
  void NewCategory(dlgCashCode& d, const QString& name) {
    d.BtnMainFunc_Click(0);
    ASSERT_TRUE(d.PlUpdateMst->isVisibleTo(&d));
    d.txtUpdateMst->setText(name);
    d.BtnUpdateMstFunc_Click(0);
  }
};

TEST_F(CashCodeTest, OpensOnTheIncomeCategoriesWithTheFirstOnesItems) {
  auto& d = Open();
  EXPECT_EQ(d.Caption(), "계정과목 설정");
  EXPECT_EQ(Column(d.fpSpread, 3), QStringList{"렌탈수입"});
  EXPECT_EQ(d.LblTotalCnt(0)->text(), "계정분류 : 총 1개");
  // The count of ten comes from the first category's items, which proves that the selection after
  // the category load went through.
  EXPECT_EQ(d.LblTotalCnt(1)->text(), "렌탈수입 : 10개");
  EXPECT_EQ(GetCellText(d.fpSpreadSub, 3, 1), "기타수입");  // by name
}

TEST_F(CashCodeTest, SystemCodesBelow21CannotBeChangedOrDeleted) {
  const qint64 own = AddItem(2, "가구");
  // Pins the first code a user's item can get. The codes 20 and 21 used below are the two sides of
  // the limit.
  ASSERT_EQ(own, 21);
  auto& d = Open();
  // Category 1 is refused at once.
  d.fpSpread_ButtonClicked(4, RowOf(d.fpSpread, 2, "1"));
  EXPECT_EQ(LastMessage().text, kNotEditable);
  EXPECT_EQ(LastMessage().title, "수정불가!!!");
  EXPECT_FALSE(d.PlUpdateMst->isVisibleTo(&d));

  d.BtnUse_Click(1);
  ASSERT_EQ(Column(d.fpSpread, 3), QStringList{"운영비용"});
  ClearMessages();
  d.fpSpreadSub_ButtonClicked(6, RowOf(d.fpSpreadSub, 2, "20"));
  EXPECT_EQ(MessageTexts(), QStringList{kNotEditable});
  EXPECT_FALSE(d.PlUpdateSub->isVisibleTo(&d));
  // The answer is needed although the delete is refused, because the question comes before the
  // test for system codes.
  Answer(vbYes);
  d.fpSpreadSub_ButtonClicked(7, RowOf(d.fpSpreadSub, 2, "20"));
  EXPECT_EQ(LastMessage().text, "삭제불가 : 시스템 기본 코드입니다. 삭제하실수가 없습니다.!!");
  EXPECT_EQ(LastMessage().title, "삭제불가");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeSub WHERE CashSubCd = 20").toInt(), 1);

  ClearMessages();
  d.fpSpreadSub_ButtonClicked(6, RowOf(d.fpSpreadSub, 2, "21"));
  EXPECT_TRUE(Messages().isEmpty());
  ASSERT_TRUE(d.PlUpdateSub->isVisibleTo(&d));
  EXPECT_EQ(d.txtUpdateSub(0)->text(), "가구");
  d.txtUpdateSub(0)->setText("사무가구");
  // Blanks are entered on purpose: the memo must come back as NULL below.
  d.txtUpdateSub(1)->setText("   ");
  d.Option1(0)->setChecked(true);
  d.BtnUpdateSubFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 계정과목을 수정 하였습니다.!");
  EXPECT_EQ(LastMessage().title, "계정과목 수정");
  const auto r = Query("SELECT CashSubNm, Remark, IsUse, CashMstCd FROM CashCodeSub WHERE CashSubCd = 21").rows;
  EXPECT_EQ(r[0][0].toString(), "사무가구");
  EXPECT_TRUE(r[0][1].isNull());
  EXPECT_EQ(r[0][2].toString(), "0");
  // An edit must leave the item in its category.
  EXPECT_EQ(r[0][3].toInt(), 2);
  // Not in use any more: gone from the "사용" tab.
  EXPECT_EQ(RowOf(d.fpSpreadSub, 2, "21"), 0);
}

TEST_F(CashCodeTest, ADuplicateNameIsRefusedOnlyWithinTheSameKind) {
  auto& d = Open();
  // "운영비용" is an expense category: as income it is new.
  NewCategory(d, " 운영비용 ");
  EXPECT_EQ(LastMessage().text, "정상적으로 계정분류를 등록 하였습니다.!");
  EXPECT_EQ(LastMessage().title, "계정분류 등록");
  // The name was typed with a space on each side; finding it by the bare name shows that it was
  // trimmed before it was stored.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeMst WHERE CashMstNm = '운영비용' AND CashType = '0'").toInt(), 1);
  EXPECT_EQ(Column(d.fpSpread, 3), (QStringList{"렌탈수입", "운영비용"}));

  NewCategory(d, "운영비용");
  EXPECT_EQ(LastMessage().text, "중복등록 : 이미 등록된 [운영비용] 라는 계정분류가 있습니다. 확인하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "중복등록");
  EXPECT_FALSE(d.PlUpdateMst->isVisibleTo(&d));
  // Two rows are right: the seeded expense category and the income one added above. The refused
  // attempt added none.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeMst WHERE CashMstNm = '운영비용'").toInt(), 2);

  // Items: unique within their category.
  d.fpSpread_Click(3, RowOf(d.fpSpread, 3, "렌탈수입"));
  d.BtnMainFunc_Click(1);
  d.txtUpdateSub(0)->setText("대여료");
  d.BtnUpdateSubFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "중복등록 : 이미 등록된 [대여료] 라는 계정과목이 있습니다. 확인하여 주십시오.!");
  d.fpSpread_Click(3, RowOf(d.fpSpread, 3, "운영비용"));
  d.BtnMainFunc_Click(1);
  d.txtUpdateSub(0)->setText("대여료");
  d.BtnUpdateSubFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 계정과목을 등록 하였습니다.!");
  // One row in each of the two categories: the name has to be unique within a category, not across
  // them.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeSub WHERE CashSubNm = '대여료'").toInt(), 2);
  EXPECT_EQ(Column(d.fpSpreadSub, 3), QStringList{"대여료"});
}

TEST_F(CashCodeTest, ACategoryOrItemInUseElsewhereIsNotDeleted) {
  const qint64 fixtures = AddCategory("1", "비품");
  // Stored as not in use, so the item is missing from the default list and yet must block the
  // delete of its category.
  AddItem(fixtures, "의자", "0");
  const qint64 empty = AddCategory("1", "예비");
  auto& d = Open();
  d.BtnUse_Click(1);
  // Its only item is not in use, so the "사용" list is empty.
  d.fpSpread_Click(3, RowOf(d.fpSpread, 3, "비품"));
  EXPECT_EQ(d.fpSpreadSub->MaxRows(), 0);
  Answer(vbYes);
  d.fpSpread_ButtonClicked(5, RowOf(d.fpSpread, 3, "비품"));
  // The refusal is the last message, so the question is the one before it.
  EXPECT_EQ(Messages().at(Messages().size() - 2).text, "삭제확인 : 비품을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().text,
            "삭제하실수 없습니다.!!! 해당계정분류에 등록된 하위 계정과목이 있습니다.\r\n\r\n오른쪽 리스트에서 확인하여 주십시오!!!");
  EXPECT_EQ(LastMessage().title, "삭제 불가!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeMst WHERE CashMstCd = ?", {fixtures}).toInt(), 1);

  Answer(vbYes);
  d.fpSpread_ButtonClicked(5, RowOf(d.fpSpread, 3, "예비"));
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeMst WHERE CashMstCd = ?", {empty}).toInt(), 0);
  EXPECT_EQ(RowOf(d.fpSpread, 3, "예비"), 0);

  // An item that one entry names stays.
  const qint64 named = AddItem(2, "간식비");
  // The entry points to the item through CashTypeCd, the column the delete counts.
  Exec("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashOAmt) VALUES ('2024-03-05', '1', ?, 5000)", {named});
  // The item was inserted after the dialog had read its lists, so the category is clicked again to
  // bring it into the grid.
  d.fpSpread_Click(3, RowOf(d.fpSpread, 3, "운영비용"));
  Answer(vbYes);
  d.fpSpreadSub_ButtonClicked(7, RowOf(d.fpSpreadSub, 3, "간식비"));
  EXPECT_EQ(LastMessage().text,
            "삭제하실수 없습니다.!!! 해당계정과목이 현금출납관리에 등록되어 있습니다.\r\n\r\n현금출납관리에서 확인하여 주십시오!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeSub WHERE CashSubCd = ?", {named}).toInt(), 1);
}

TEST_F(CashCodeTest, AKindWithoutCategoriesLeavesNoCategoryForANewItem) {
  // The items go first, so that none is left behind without its category.
  Exec("DELETE FROM CashCodeSub WHERE CashMstCd = 2");
  Exec("DELETE FROM CashCodeMst WHERE CashMstCd = 2");
  auto& d = Open();
  // Shows that the list is filled before the switch; the 0 below then means it was cleared and not
  // that it was empty all along.
  ASSERT_EQ(d.fpSpreadSub->MaxRows(), 10);
  d.BtnUse_Click(1);
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  EXPECT_EQ(d.fpSpreadSub->MaxRows(), 0);
  d.BtnMainFunc_Click(1);
  d.txtUpdateSub(0)->setText("잡비");
  ClearMessages();
  d.BtnUpdateSubFunc_Click(0);
  // The save returns before it reaches the database or a message, since no category is chosen.
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashCodeSub WHERE CashSubNm = '잡비'").toInt(), 0);
}

}  // namespace

// Each reload that cannot reach the database says so once by the connection.
TEST_F(CashCodeTest, AReloadWithoutADatabaseSaysSoOnceByTheConnection) {
  // The dialog has to open while the database is still there. The first case needs a listed
  // category, because LoadItems returns without trying the connection when the active row has no
  // code.
  auto& d = Open();
  LoseTenantDatabase();
  // The two cases take the two reload paths: tab 3 goes straight to LoadItems, tab 1 to
  // ReloadCategories. With no connection the category load is not reached, so it cannot start an
  // item load that would report the failure again.
  const struct {
    const char* what;
    std::function<void()> reload;
  } cases[] = {{"the items not in use", [&] { d.BtnUse_Click(3); }},
               {"the expense categories", [&] { d.BtnUse_Click(1); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    c.reload();
    ExpectOnlyConnectionFailures(2);
  }
}
