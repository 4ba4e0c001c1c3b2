// The consumable item editor: a new item takes the user's branch, the head
// office stores none; required fields; a cycle of 0 stays 0; an item of a
// retired category can be edited; an item deleted meanwhile is not saved.
#include "consumables/dlgUpdateSupply.h"

#include "consumables/ConsumablesTest.h"
#include "core/DBConnect.h"
#include "core/ModCompareCombo.h"
#include "core/ScreenValues.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

class SupplyEditorTest : public ConsumablesTest {
 protected:
  // The add flag is set before Load, so the editor comes up in add mode; the tests then type into
  // it as a user would.
  dlgUpdateSupply& New() {
    auto& d = forms::Get<dlgUpdateSupply>();
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  // There is no Load call here: Sp_GetSupply fills the editor from the stored row, and the tests
  // find it loaded afterwards. The add flag must be off first, so that the save updates that row
  // instead of inserting one.
  dlgUpdateSupply& Edit(qint64 key) {
    auto& d = forms::Get<dlgUpdateSupply>();
    d.pboolAdd = false;
    d.Sp_GetSupply(int(key));
    return d;
  }
};

}  // namespace

TEST_F(SupplyEditorTest, ANewItemTakesTheUsersBranchAndTheHeadOfficeStoresNone) {
  // Agent 2 expects its own branch preselected and 2 stored; agent 0 expects the placeholder entry
  // and a null AgentCd.
  const struct {
    int agent;
    const char* shown;
    QVariant stored;
  } cases[] = {{2, "부산점", 2}, {0, "       --  영업소 --", QVariant()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.agent);
    // The login comes before the editor is opened because the preselected branch depends on it.
    LoginAs(0, "0", c.agent);
    auto& d = New();
    EXPECT_EQ(d.CbStatus->currentText(), "사용");
    EXPECT_EQ(d.CbType->currentText(), "     --  소모품분류 --");
    EXPECT_EQ(d.CbType->findText("구형부품"), -1);  // retired categories are not offered
    EXPECT_EQ(d.CbAgent->currentText(), QString::fromUtf8(c.shown));
    Choose(d.CbType, "필터류");
    testsupport::TypeText(d.txtUpdate(0), "에어필터");
    testsupport::TypeText(d.txtUpdate(1), "1234");
    // The point is dropped and the remaining digits are grouped again: "15.000" becomes 15000,
    // shown as "15,000" and stored as 15000.
    testsupport::TypeText(d.txtUpdate(2), "15.000");  // the point never gets in
    EXPECT_EQ(d.txtUpdate(1)->text(), "1,234");
    EXPECT_EQ(d.txtUpdate(2)->text(), "15,000");
    ClearMessages();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상적으로 소모품을 등록 하였습니다.");
    EXPECT_EQ(LastMessage().title, "소모품 등록완료");
    // A successful save unloads the editor, so d is not touched again in this pass.
    EXPECT_FALSE(forms::Find("dlgUpdateSupply"));
    const adodb::ResultData row = Query("SELECT SpStatus, SpCategory, SpChange, SpAmt, AgentCd, Remark, AdminCd, RegDt "
                                        "FROM Good_Supply WHERE SpNm = '에어필터'");
    ASSERT_EQ(row.rows.size(), 1);
    EXPECT_EQ(row.rows[0][0].toString(), "1");
    EXPECT_EQ(row.rows[0][1].toInt(), 70);
    EXPECT_EQ(row.rows[0][2].toInt(), 1234);
    EXPECT_EQ(row.rows[0][3].toLongLong(), 15000);
    // Null is compared on its own because toInt of a null QVariant is 0, which would hide a stored
    // 0.
    EXPECT_EQ(row.rows[0][4].isNull(), c.stored.isNull());
    if (!c.stored.isNull()) EXPECT_EQ(row.rows[0][4].toInt(), c.stored.toInt());
    EXPECT_TRUE(row.rows[0][5].isNull());
    EXPECT_TRUE(row.rows[0][6].isNull());  // the master login
    EXPECT_FALSE(row.rows[0][7].toString().isEmpty());
    // Both passes use the same item name, and the check above expects exactly one row, so the
    // first pass must clear its row.
    Exec("DELETE FROM Good_Supply");
  }
}

TEST_F(SupplyEditorTest, TheNameAndTheCategoryAreRequired) {
  auto& d = New();
  // With both fields empty the name is reported first; the category message appears only once the
  // name is filled.
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "소모품명은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "소모품명");
  testsupport::TypeText(d.txtUpdate(0), "램프");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "필수항목 : 소모품 분류는 필수항목입니다. 반드시 선택하여 주십시오.!!!");
  EXPECT_EQ(LastMessage().title, "소모품 분류");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Supply").toInt(), 0);
  // A refused save leaves the editor open with its input, so the test has to unload it itself.
  EXPECT_TRUE(d.IsLoaded());
  d.Unload();
}

TEST_F(SupplyEditorTest, AnItemOfARetiredCategoryIsEditedAndKeepsItsCategoryAndACycleOfZero) {
  // The item has retired category 72, a cycle of 0, no price, branch 1 and status "0"; each of
  // these must survive an edit that changes only the remark.
  const qint64 key = AddSupply("구형 램프", 72, 0, QVariant(), 1, "0");
  auto& d = Edit(key);
  EXPECT_EQ(d.record.key, QString::number(key));
  EXPECT_EQ(d.CbType->currentText(), "구형부품");
  EXPECT_EQ(d.CbStatus->currentText(), "비사용");
  EXPECT_EQ(d.CbAgent->currentText(), "강남점");
  // A cycle of 0 is shown as "0" while a null price is shown empty, so the two stay
  // distinguishable on the way back to the table.
  EXPECT_EQ(d.txtUpdate(1)->text(), "0");
  EXPECT_EQ(d.txtUpdate(2)->text(), "");
  testsupport::TypeText(d.txtUpdate(3), "단종");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 소모품을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "소모품 수정완료");
  const adodb::ResultData row =
      Query("SELECT SpCategory, SpChange, SpAmt, SpStatus, AgentCd, Remark, UpdateDt FROM Good_Supply WHERE SupplyID = ?",
            {key});
  EXPECT_EQ(row.rows[0][0].toInt(), 72);
  EXPECT_EQ(row.rows[0][1].toInt(), 0);
  // The toInt check alone would also pass for null; this one proves that a real 0 was written.
  EXPECT_FALSE(row.rows[0][1].isNull());
  EXPECT_TRUE(row.rows[0][2].isNull());
  EXPECT_EQ(row.rows[0][3].toString(), "0");
  EXPECT_EQ(row.rows[0][4].toInt(), 1);
  EXPECT_EQ(row.rows[0][5].toString(), "단종");
  EXPECT_FALSE(row.rows[0][6].toString().isEmpty());
}

TEST_F(SupplyEditorTest, AnItemDeletedMeanwhileIsNotSaved) {
  const qint64 key = AddSupply("필터", 70, 90, 3000);
  auto& d = Edit(key);
  // The row disappears after the editor has read it, so the update finds nothing to change. The
  // save must report that, keep the editor open and not insert the item again.
  Exec("DELETE FROM Good_Supply");
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "☞ : " + kNoRowChangedMessage);
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Supply").toInt(), 0);
  d.Unload();
}
