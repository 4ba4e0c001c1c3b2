/*
 * Exercises the three linked category grids, where a choice in one level reloads the levels below
 * it. The window is opened through the registry, then loaded and activated by hand, because the
 * first activation starts the cascade. Rights and table contents must therefore be in place before
 * Open. Later steps call the click handlers directly and compare grid texts, totals and collected
 * messages.
 */
#include "goods/frmGood_Mst.h"

#include "core/UserAdminView.h"
#include "goods/GoodCategoryTestKit.h"
#include "goods/dlgUpdateGood_2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class CategoryListTest : public goodcattest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    AddSampleTree("0");  // 냉장고 not in use
  }
  frmGood_Mst& Open() {
    auto& w = forms::Get<frmGood_Mst>();
    w.Load();
    w.Activate();
    return w;
  }
  // Column 3 holds the category name. Data rows count from 1, as row 0 is the heading.
  static QStringList Names(frmGood_Mst& w, int level) {
    QStringList out;
    for (int r = 1; r <= w.fpSpread(level)->MaxRows(); ++r) out << w.fpSpread(level)->GetText(3, r);
    return out;
  }
};

TEST_F(CategoryListTest, FirstActivationCascadesThroughTheThreeGrids) {
  auto& w = Open();
  EXPECT_EQ(Names(w, 1), (QStringList{"가전", "사무"}));
  EXPECT_EQ(Names(w, 2), QStringList{"TV"});
  EXPECT_EQ(Names(w, 3), (QStringList{"LED", "OLED"}));
  EXPECT_EQ(w.LblTotalCnt(1)->text(), "총 2개");
  EXPECT_EQ(w.LblTotalCnt(3)->text(), "총 2개");
  EXPECT_EQ(w.fpSpread(1)->GetText(3, 0), "대분류");
  // Row 1 is the one chosen by the first load: it carries the highlight colour and the marker
  // picture, while row 2 stays plain.
  EXPECT_EQ(w.fpSpread(1)->BackColorAt(3, 1), QColor(255, 255, 214));
  EXPECT_EQ(w.fpSpread(1)->BackColorAt(3, 2), QColor(255, 255, 255));
  EXPECT_FALSE(w.fpSpread(1)->PictureAt(1, 1).isNull());
  EXPECT_TRUE(w.fpSpread(1)->PictureAt(1, 2).isNull());

  // The second large category has one middle category without small ones:
  // the small grid empties instead of keeping TV's.
  w.fpSpread_Click(1, 3, 2);
  EXPECT_EQ(w.ChosenCode(1), "G000000002");
  EXPECT_EQ(Names(w, 2), QStringList{"복사기"});
  EXPECT_EQ(w.fpSpread(3)->MaxRows(), 0);
  EXPECT_EQ(w.LblTotalCnt(3)->text(), "총 0개");

  // A large category without middle ones in use empties both grids.
  Exec("UPDATE Good_Mst SET IsUse = '0' WHERE MstCd = 'G000000007'");
  w.BtnMainFunc_Click(1);
  EXPECT_EQ(w.ChosenRow(1), 2);  // the remembered row survives the reload
  EXPECT_EQ(w.fpSpread(2)->MaxRows(), 0);
  EXPECT_EQ(w.fpSpread(3)->MaxRows(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CategoryListTest, UseFilterAndSearchText) {
  auto& w = Open();
  // Each level has two buttons, the even index for in use and the odd one for not in use. Index 3
  // is thus the second button of level 2, and index 0 the first of level 1.
  w.BtnUse_Click(3);  // level 2 "사용안함"
  EXPECT_FALSE(w.InUseFilter(2));
  // isVisibleTo asks whether the line would show with its window, so the result does not depend on
  // the window being on screen.
  EXPECT_TRUE(w.PicTolBtnLine(3)->isVisibleTo(&w));
  EXPECT_FALSE(w.PicTolBtnLine(2)->isVisibleTo(&w));
  EXPECT_EQ(Names(w, 2), QStringList{"냉장고"});
  EXPECT_EQ(w.fpSpread(3)->MaxRows(), 0);
  EXPECT_EQ(Names(w, 1), (QStringList{"가전", "사무"}));  // other levels keep their filter
  w.BtnUse_Click(2);
  EXPECT_EQ(Names(w, 2), QStringList{"TV"});

  w.BtnUse_Click(1);
  EXPECT_EQ(Names(w, 1), QStringList{"카메라"});
  w.BtnUse_Click(0);
  w.TxtSerch(1)->setText("사");
  w.BtnMainFunc_Click(1);
  EXPECT_EQ(Names(w, 1), QStringList{"사무"});
  EXPECT_EQ(Names(w, 2), QStringList{"복사기"});
  // A text of blanks only counts as no search text, so both large categories come back.
  w.TxtSerch(1)->setText("   ");
  w.BtnMainFunc_Click(1);
  EXPECT_EQ(Names(w, 1), (QStringList{"가전", "사무"}));
  w.TxtSerch(3)->setText("OL");
  w.BtnMainFunc_Click(3);
  EXPECT_EQ(Names(w, 3), QStringList{"OLED"});
}

TEST_F(CategoryListTest, ARefusedReadRightLoadsNothing) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  // The user may insert but not read, which shows that the read right alone decides about loading.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (7, 'B0000', '0', '1')");
  LoginAs(7, "1", 0, "김직원");
  ASSERT_TRUE(DBOpenConnection());
  // The rights are loaded over an open connection, and before Open, since the first activation
  // already asks for them.
  LoadUserRights();
  DBCloseAll();
  auto& w = Open();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_NE(Messages()[0].text.indexOf("사용권한이 없습니다"), -1);
  EXPECT_EQ(w.fpSpread(1)->MaxRows(), 0);
  w.BtnMainFunc_Click(1);
  w.BtnUse_Click(1);
  // One refusal came from opening; the search and the filter button each add another, which makes
  // three.
  EXPECT_EQ(Messages().size(), 3);
  EXPECT_EQ(w.fpSpread(1)->MaxRows(), 0);
}

TEST_F(CategoryListTest, AddActsOnTheHighlightedRowNotTheActiveCell) {
  auto& w = Open();
  // Row 2 is 사무 (G000000002). The highlight stays on row 1, so the new middle category must get
  // G000000001 as its parent.
  w.fpSpread(1)->SetActiveCell(1, 2);  // keyboard move: no row choice
  QString parent;
  OnModal("dlgUpdateGood_2", [&](Form& f) { parent = static_cast<dlgUpdateGood_2&>(f).pParentCd; });
  w.BtnAddFunc_Click(2);
  EXPECT_EQ(parent, "G000000001");
  EXPECT_EQ(Names(w, 2), QStringList{"TV"});
}

TEST_F(CategoryListTest, DeleteFlowPerLevel) {
  // This good keeps 복사기 (G000000007) in use for the refusal at the end of the test.
  Exec("INSERT INTO Good_Sub (GoodNm, MstCd_1, MstCd_2, MstCd_3) VALUES ('복합기', 'G000000002', 'G000000007', NULL)");
  // The cases share one window and run in order. Deleting OLED first leaves LED alone under TV,
  // which is why the second case reports exactly one small category.
  const struct {
    int level, row;
    int answer;
    const char* question;   // title of the question
    const char* completion; // title of the completion; "" when none
    const char* refusal;    // text of the refusal; "" when none
  } cases[] = {
      {3, 2, vbYes, "소분류 삭제", "소분류삭제완료", ""},
      {2, 1, vbYes, "중분류 삭제", "", "☞ : 상품분류 삭제 : TV에 등록된 소분류가 1개 있습니다. 하위 분류를 먼저 삭제하여 주십시오."},
      {1, 1, vbNo, "대분류 삭제", "", ""},
  };
  auto& w = Open();
  for (const auto& c : cases) {
    ClearMessages();
    const QString name = w.fpSpread(c.level)->GetText(3, c.row);
    Answer(c.answer);
    w.fpSpread_ButtonClicked(c.level, 6, c.row);
    const auto shown = Messages();
    ASSERT_GE(shown.size(), 1) << c.level;
    EXPECT_EQ(shown[0].text, "삭제확인 : " + name + "을(를) 삭제하시겠습니까.?");
    EXPECT_EQ(shown[0].title, QString::fromUtf8(c.question));
    // Yes brings a second message, either the completion or the refusal; No ends after the
    // question.
    EXPECT_EQ(shown.size(), c.answer == vbYes ? 2 : 1) << c.level;
    if (*c.completion) {
      EXPECT_EQ(shown.last().text, "삭제완료 : 정상적으로 해당 분류에 대한 삭제가 완료 되었습니다.!");
      EXPECT_EQ(shown.last().title, QString::fromUtf8(c.completion));
    }
    if (*c.refusal) EXPECT_EQ(shown.last().text, QString::fromUtf8(c.refusal));
  }
  EXPECT_EQ(Names(w, 3), QStringList{"LED"});  // reloaded after the delete
  // Only OLED is gone: the refused and the declined delete left their rows in the table.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Mst").toInt(), 7);

  // A middle category that goods still use.
  w.fpSpread_Click(1, 3, 2);
  ClearMessages();
  Answer(vbYes);
  w.fpSpread_ButtonClicked(2, 6, 1);
  EXPECT_EQ(LastMessage().text,
            "☞ : 상품분류 삭제 : 복사기(으)로 등록된 상품이 1개 있습니다. 삭제 하실수 없습니다. 비사용시 "
            "'사용안함'으로 수정하시길 바랍니다.");
}

}  // namespace
