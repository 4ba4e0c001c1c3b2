/*
 * Runs the category editors against a Good_Mst table with known rows, partly through the list
 * window and partly by loading an editor directly. Dialogs that open modally are driven by a
 * handler registered with OnModal beforehand, and replies to questions are set with Answer before
 * the click that raises them. Results are checked on the controls, on the recorded messages and on
 * the rows read back from the table.
 */
#include "goods/GoodCategoryEditor.h"

#include "goods/GoodCategory.h"
#include "goods/GoodCategoryTestKit.h"
#include "goods/dlgUpdateGood_1.h"
#include "goods/dlgUpdateGood_2.h"
#include "goods/dlgUpdateGood_3.h"
#include "goods/frmGood_Mst.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

class CategoryEditorTest : public goodcattest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The tests count on these eight rows. 냉장고 is not in use yet has a child, OLED's 5 leaves a
    // gap after LED's 0, 복사기 has no children, and 13 is the highest code number. A row added here
    // shifts the expected counts, order lists and the next code.
    Add("G000000001", "가전", 1, 0, {});
    Add("G000000002", "사무", 1, 1, {});
    Add("G000000005", "TV", 2, 0, "G000000001");
    Add("G000000006", "냉장고", 2, 1, "G000000001", "0");
    Add("G000000007", "복사기", 2, 0, "G000000002");
    Add("G000000011", "LED", 3, 0, "G000000005");
    Add("G000000012", "OLED", 3, 5, "G000000005");
    Add("G000000013", "양문형", 3, 0, "G000000006");
  }
  static QStringList Items(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  frmGood_Mst& OpenList() {
    auto& w = forms::Get<frmGood_Mst>();
    w.Load();
    w.Activate();
    return w;
  }
};

TEST_F(CategoryEditorTest, CodesAndItemData) {
  EXPECT_EQ(goodcat::CodeNumber("G000000012"), 12);
  EXPECT_EQ(goodcat::CodeOf(12), "G000000012");
  EXPECT_EQ(goodcat::CodeOf(1), "G000000001");
}

TEST_F(CategoryEditorTest, NewMiddleCategoryWithTheDuplicateWarning) {
  auto& list = OpenList();
  int round = 0;
  // Registered before the click below, because the dialog runs inside that call. `round` proves
  // that the handler ran; without it the checks inside could be skipped unnoticed.
  OnModal("dlgUpdateGood_2", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGood_2&>(f);
    EXPECT_EQ(d.Caption(), "중분류 등록");
    EXPECT_EQ(d.CbGoods->currentData().toInt(), 1);
    EXPECT_EQ(d.CbGoods->itemText(0), QString(21, ' ') + "--   대분류    --");
    // TV has 0 and 냉장고 has 1, so the count is 2 and the highest plus one is 2 as well. 냉장고 counts
    // although it is not in use.
    EXPECT_EQ(Items(d.CbCnt), (QStringList{"0", "1", "2"}));  // two siblings
    EXPECT_EQ(d.CbCnt->currentText(), "0");
    d.txtUpdate(0)->setText(" 복사기 ");  // a name used under another parent
    d.CbCnt->setCurrentIndex(2);
    ++round;
    Answer(vbNo);
    d.BtnFunc_Click(0);
    // Still the eight rows of SetUp, so answering no wrote nothing.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Mst").toInt(), 8);
    ASSERT_TRUE(d.IsLoaded());  // stays open with its entries
    EXPECT_EQ(d.txtUpdate(0)->text(), " 복사기 ");
    Answer(vbYes);
    d.BtnFunc_Click(0);
  });
  list.BtnAddFunc_Click(2);
  ASSERT_EQ(round, 1);
  const auto shown = Messages();
  // The duplicate question twice, once for each click, and then the completion message.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0].text, "이미 등록된 동일한 중분류가 있습니다. 그래도 등록을 계속하시겠습니까?");
  EXPECT_EQ(shown[0].title, "중복명칭 확인!!!");
  EXPECT_EQ(shown[0].icon, vbInformation);
  EXPECT_EQ(shown[2].text, "정상적으로 중분류를 등록 하였습니다.");
  EXPECT_EQ(shown[2].title, "중분류 등록완료");
  // The new row is looked up by the code that follows the highest one in the sample, G000000013.
  const auto row = Query("SELECT MstNm, MstLevel, IsUse, OrderKey, ParentCd FROM Good_Mst WHERE MstCd = 'G000000014'");
  ASSERT_EQ(row.rows.size(), 1);
  // The name was typed with spaces around it and is stored trimmed.
  EXPECT_EQ(row.rows[0][0].toString(), "복사기");
  EXPECT_EQ(row.rows[0][3].toInt(), 2);
  EXPECT_EQ(row.rows[0][4].toString(), "G000000001");
  // The list reloaded its middle grid.
  EXPECT_EQ(list.fpSpread(2)->MaxRows(), 2);
}

TEST_F(CategoryEditorTest, EditingASmallCategoryKeepsItsParentAndOrder) {
  auto& list = OpenList();
  OnModal("dlgUpdateGood_3", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGood_3&>(f);
    EXPECT_EQ(d.Caption(), "소분류 수정");
    EXPECT_EQ(d.Label6->text(), "소분류 수정");
    EXPECT_EQ(d.txtUpdate(0)->text(), "OLED");
    EXPECT_EQ(d.CbGoods->currentData().toInt(), 1);
    EXPECT_EQ(d.CbGoodSubs->currentData().toInt(), 5);
    EXPECT_EQ(Items(d.CbGoodSubs).mid(1), QStringList{"TV"});  // only the chosen large category's
    // LED alone gives a count of 1 and a highest plus one of 1; the stored 5, passed as `keep`,
    // stretches the list to 0 to 5.
    EXPECT_EQ(d.CbCnt->currentText(), "5");                     // above the one-sibling range
    d.txtUpdate(0)->setText("OLED 4K");
    d.BtnFunc_Click(0);
  });
  list.fpSpread_ButtonClicked(3, 5, 2);
  EXPECT_EQ(LastMessage().text, "정상적으로 소분류를 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "소분류 수정완료");
  const auto row = Query("SELECT MstNm, OrderKey, ParentCd FROM Good_Mst WHERE MstCd = 'G000000012'");
  EXPECT_EQ(row.rows[0][0].toString(), "OLED 4K");
  // Only the name was edited, so order and parent must come back as they were.
  EXPECT_EQ(row.rows[0][1].toInt(), 5);
  EXPECT_EQ(row.rows[0][2].toString(), "G000000005");
}

TEST_F(CategoryEditorTest, AStoredParentNotInUseIsOfferedAndKept) {
  auto& d = forms::Get<dlgUpdateGood_3>();
  // Sp_GetGoodMst loads the form itself, so the test needs neither Load nor a modal run.
  ASSERT_TRUE(d.Sp_GetGoodMst("G000000013"));
  // 냉장고 is not in use and so missing from the normal list; FillChooser inserts it in row 1, under
  // the title.
  EXPECT_EQ(d.CbGoodSubs->currentIndex(), 1);
  EXPECT_EQ(d.CbGoodSubs->currentText(), "냉장고");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT ParentCd FROM Good_Mst WHERE MstCd = 'G000000013'").toString(), "G000000006");
}

TEST_F(CategoryEditorTest, TheSmallEditorFollowsTheChosenLargeCategory) {
  auto& d = forms::Get<dlgUpdateGood_3>();
  d.pboolAdd = true;
  // The parents have to be set before Load, which preselects them in the choosers.
  d.pRentHCd = "G000000001";
  d.pRentMCd = "G000000005";
  d.Load();
  EXPECT_EQ(d.CbGoodSubs->currentText(), "TV");
  // LED has 0 and OLED 5: the count is 2, but the highest plus one is 6, and the larger wins.
  EXPECT_EQ(Items(d.CbCnt), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));  // past OLED's 5
  // The item data is the number in the code, so 2 finds G000000002. The index change sets off the
  // refill of the middle chooser.
  d.CbGoods->setCurrentIndex(d.CbGoods->findData(2));
  EXPECT_EQ(Items(d.CbGoodSubs).mid(1), QStringList{"복사기"});
  EXPECT_EQ(d.CbGoodSubs->currentIndex(), 0);  // TV is not under 사무: the user chooses
  d.CbGoodSubs->setCurrentIndex(1);
  // 복사기 has no children, so the count is 0, there is no highest number, and 0 is the only choice.
  EXPECT_EQ(Items(d.CbCnt), QStringList{"0"});
  d.txtUpdate(0)->setText("레이저");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT ParentCd FROM Good_Mst WHERE MstNm = '레이저'").toString(), "G000000007");
}

TEST_F(CategoryEditorTest, ChecksBeforeSaving) {
  // The parents are checked before the name, so the first two cases fail on their choosers
  // although a name is given. The third has no parent to check and fails on its blank name, with
  // the label text of the name field as the title. At level 3 both choosers are unset and the
  // large one is reported first.
  const struct {
    int level;  // the choosers stay on their title rows
    const char* name;
    const char* title;
  } cases[] = {
      {2, "x", "상품분류 필수항목"},
      {3, "x", "대분류"},
      {1, "  ", "대 분 류"},
  };
  for (const auto& c : cases) {
    // Starts each case from an empty record, so that the one message counted below belongs to it.
    ClearMessages();
    GoodCategoryEditor* d = c.level == 1 ? static_cast<GoodCategoryEditor*>(&forms::Get<dlgUpdateGood_1>())
                            : c.level == 2 ? static_cast<GoodCategoryEditor*>(&forms::Get<dlgUpdateGood_2>())
                                           : static_cast<GoodCategoryEditor*>(&forms::Get<dlgUpdateGood_3>());
    d->pboolAdd = true;
    d->Load();
    d->txtUpdate(0)->setText(QString::fromUtf8(c.name));
    d->BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1) << c.level;
    EXPECT_EQ(LastMessage().title, QString::fromUtf8(c.title));
    EXPECT_TRUE(d->IsLoaded());
    d->Unload();
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Mst").toInt(), 8);
}

TEST_F(CategoryEditorTest, AMissingOrDeletedCategoryIsRefused) {
  auto& d = forms::Get<dlgUpdateGood_2>();
  EXPECT_FALSE(d.Sp_GetGoodMst("G000000099"));
  EXPECT_EQ(LastMessage().text, "수정확인 : 해당 중분류를 찾을 수 없습니다. 다른 사용자가 삭제하였을 수 있습니다.");
  EXPECT_FALSE(d.IsLoaded());

  // Fetched anew, because the refused load has unloaded the first editor.
  auto& e = forms::Get<dlgUpdateGood_2>();
  ASSERT_TRUE(e.Sp_GetGoodMst("G000000007"));
  // The row vanishes between loading and saving. The duplicate check then finds nothing to ask
  // about, so the single message is the update's own error, and the editor stays open because
  // nothing was written.
  Exec("DELETE FROM Good_Mst WHERE MstCd = 'G000000007'");  // another workstation
  ClearMessages();
  e.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "☞ : 상품분류 수정 : 수정하실 분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다.");
  EXPECT_TRUE(e.IsLoaded());
}

}  // namespace
