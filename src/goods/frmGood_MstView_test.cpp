/*
 * Drives the category tree window against a sample category table and checks tabs, tree, totals
 * and goods grid after each step. The tests change the tables through SQL and then open or refresh
 * the window, since what it shows is read at those moments. Modal editors, questions and the popup
 * menu are answered by handlers queued beforehand, so OnModal, Answer and QueueMenuChoice must
 * come before the call that opens them.
 */
#include "goods/frmGood_MstView.h"
#include "platform/forms/TestHooks.h"

#include "goods/GoodCategoryTestKit.h"
#include "goods/dlgUpdateGood_1.h"
#include "goods/dlgUpdateGood_2.h"
#include "goods/dlgUpdateGood_3.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class CategoryTreeTest : public goodcattest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    AddSampleTree("1");
    // Agent 2 owns only LED 65. The other two goods get a NULL agent, which the grid shows as 본사.
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산지점', '0')");
    const char* goods[][3] = {{"LED 55", "G000000005", nullptr}, {"LED 65", "G000000005", "2"}, {"복합기", "G000000007", nullptr}};
    // The large category is looked up as the parent of the middle one, so a good cannot contradict
    // the tree.
    for (const auto& g : goods)
      Exec("INSERT INTO Good_Sub (GoodMNo, GoodNm, MstCd_1, MstCd_2, GoodAgentCd) VALUES ('C1', ?, "
           "(SELECT ParentCd FROM Good_Mst WHERE MstCd = ?), ?, ?)",
           {QString::fromUtf8(g[0]), g[1], g[1], g[2] ? QVariant(QString::fromLatin1(g[2]).toInt()) : QVariant()});
  }
  frmGood_MstView& Open() {
    auto& w = forms::Get<frmGood_MstView>();
    w.resize(900, 600);
    w.ShowModeless();
    return w;
  }
};

TEST_F(CategoryTreeTest, TabsTreeAndCounts) {
  Add("G000000020", "고아", 3, 0, "G000000090");  // its parent is gone: skipped
  auto& w = Open();
  ASSERT_EQ(w.TabControl->count(), 3);  // 카메라 is not in use
  EXPECT_EQ(w.TabControl->tabText(0), "     전 체     ");
  EXPECT_EQ(w.TabControl->tabText(1), "     가전    ");
  EXPECT_EQ(w.TabCode(2), "G000000002");
  // The first activation shows the whole tree.
  EXPECT_EQ(w.PlMain(0)->text(), "대분류 : 3,  중분류 : 3,  소분류 : 2");
  EXPECT_EQ(w.Node("G000000011")->parent(), w.Node("G000000005"));
  EXPECT_EQ(frmGood_MstView::GetNodeLevel(w.Node("G000000011")), 3);
  EXPECT_EQ(w.Node("G000000020"), nullptr);
  // Tab 0 has no category code, and goods are listed for one large category only, so the grid
  // stays empty beside a full tree.
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(Messages().isEmpty());

  w.TabControl->setCurrentIndex(1);
  EXPECT_EQ(w.PlMain(0)->text(), "대분류 : 1,  중분류 : 2,  소분류 : 2");
  EXPECT_EQ(w.TreeView->topLevelItemCount(), 1);
  // 복합기 hangs under G000000007 in the other large category, which leaves the two LED goods.
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.fpSpread->GetText(8, 1), "LED 55");
  EXPECT_EQ(w.fpSpread->GetText(18, 1), "본사");
  EXPECT_EQ(w.fpSpread->GetText(18, 2), "부산지점");

  // A branch user sees the goods of the own branch only.
  LoginAs(0, "0", 2);
  // The login alone changes nothing on the screen; the refresh applies it. LED 55 has no agent and
  // drops out, LED 65 stays.
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 1);
  EXPECT_EQ(w.fpSpread->GetText(8, 1), "LED 65");

  // Nothing left: the tree, the totals and the tabs follow.
  Exec("DELETE FROM Good_Mst");
  w.BtnSerch_Click();
  EXPECT_EQ(w.TreeView->topLevelItemCount(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "대분류 : 0,  중분류 : 0,  소분류 : 0");
  EXPECT_EQ(w.TabControl->count(), 1);
}

TEST_F(CategoryTreeTest, RightClickActsOnTheNodeUnderThePointer) {
  auto& w = Open();
  // A different node is current first, so the later check proves that the click moved the choice.
  w.TreeView->setCurrentItem(w.Node("G000000001"));
  QApplication::processEvents();
  const QPoint at = w.TreeView->visualItemRect(w.Node("G000000006")).center();
  QString loaded;
  OnModal("dlgUpdateGood_2", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGood_2&>(f);
    loaded = d.txtUpdate(0)->text();
    EXPECT_EQ(d.Caption(), "중분류 수정");
    EXPECT_EQ(d.pFrm, "frmGood_MstView");
  });
  // The menu holds until the user chooses: here "수정", after the heading
  // and its separator.
  testhooks::ClearMenus();
  testhooks::QueueMenuChoice(3);
  w.TreeView_MouseDown(Qt::RightButton, Qt::NoModifier, at.x(), at.y());
  EXPECT_EQ(w.TreeView->currentItem(), w.Node("G000000006"));
  EXPECT_EQ(testhooks::ShownMenus(), QStringList{"중분류"});
  EXPECT_EQ(loaded, "냉장고");

  // The add under it opens the small editor with both parents.
  QString large, middle;
  OnModal("dlgUpdateGood_3", [&](Form& f) {
    auto& d = static_cast<GoodCategoryEditor&>(f);
    large = d.CbGoods->currentText();
    middle = d.CbGoodSubs->currentText();
  });
  // No new click is needed: 냉장고 is still the current node from the right-click, and its parent
  // gives the large category.
  w.MstAddFunc2->trigger();
  EXPECT_EQ(large, "가전");
  EXPECT_EQ(middle, "냉장고");
}

TEST_F(CategoryTreeTest, ANewLargeCategoryGetsItsTabAndADeleteRefreshes) {
  auto& w = Open();
  OnModal("dlgUpdateGood_1", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGood_1&>(f);
    d.txtUpdate(0)->setText("의료");
    d.CbCnt->setCurrentIndex(d.CbCnt->count() - 1);  // after the others
    d.BtnFunc_Click(0);
  });
  w.BtnFunc_Click(0);  // no node chosen: a large category
  // The test itself never refreshes here; the fourth tab shows that the editor's save reached the
  // window.
  ASSERT_EQ(w.TabControl->count(), 4);
  EXPECT_EQ(w.TabControl->tabText(3), "     의료    ");
  ASSERT_NE(w.Node("G000000013"), nullptr);

  w.TreeView->setCurrentItem(w.Node("G000000013"));
  Answer(vbYes);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  // A confirmed delete leaves two messages, the question and then the completion, so the question
  // is the last but one.
  EXPECT_EQ(Messages()[Messages().size() - 2].title, "대분류 삭제");
  EXPECT_EQ(LastMessage().title, "대분류삭제완료");
  EXPECT_EQ(w.TabControl->count(), 3);
  EXPECT_EQ(w.Node("G000000013"), nullptr);
}

}  // namespace
