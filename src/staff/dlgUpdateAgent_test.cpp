/*
 * Drives the branch editor through its widgets and buttons and checks the outcome in the messages,
 * the widgets and the Agent table. A case starts from OpenNew or OpenEdit, which differ in
 * pboolAdd and in who loads the form. Nothing waits for a user: Answer sets the reply to a
 * question before the click that raises it, and OnModal supplies a handler that plays the part of
 * a picker. A successful save unloads the form, so a case that goes on afterwards opens it again.
 */
#include "staff/dlgUpdateAgent.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "customers/dlgAddressSerch.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "staff/StaffTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace vb;

namespace {

class BranchEditorTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    LoginAs(0);
  }
  // Load is called here because nothing else would run Form_Load; in OpenEdit, Sp_GetAgent does
  // it.
  dlgUpdateAgent& OpenNew() {
    auto& d = forms::Get<dlgUpdateAgent>();
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  dlgUpdateAgent& OpenEdit(int key) {
    auto& d = forms::Get<dlgUpdateAgent>();
    d.pboolAdd = false;
    d.Sp_GetAgent(key);
    return d;
  }
  // Reads the new code back as the largest one, which holds as long as codes grow with each
  // insert. Type '64' is the one the editor asks the picker for.
  int AreaCode(const QString& name) {
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES ('64', ?, '1', 1)", {name});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toInt();
  }
};

}  // namespace

// Saves twice: the first click stops at the empty name and leaves the form usable, the second
// stores the row and unloads the form.
TEST_F(BranchEditorTest, ANewBranchStoresEmptyFieldsAsNull) {
  auto& d = OpenNew();
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.CbStatus->currentText(), "영업중");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "영업소명은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  d.txtUpdate(1)->setText(" 강남지점 ");
  d.CbStatus->setCurrentIndex(1);
  d.BtnFunc_Click(0);
  // The double blank is intended: the message repeats the name as typed, with its outer blanks,
  // while the table receives it trimmed.
  EXPECT_EQ(LastMessage().text, "정상적으로  강남지점 를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "영업소 등록완료");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateAgent"));
  const auto r = Query("SELECT AgentNm, AgStatus, RePreNm, TelNo1, TelNo2, ZipCode, Address1, Address2, Email, Remark, "
                       "AreaCd, RegDt, EditDt FROM Agent")
                     .rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "강남지점");
  EXPECT_EQ(r[0][1].toString(), "1");
  // Result columns 2 to 10 run from RePreNm to AreaCd, the nine optional fields left blank here.
  for (int k = 2; k <= 10; ++k) EXPECT_TRUE(r[0][k].isNull()) << k;
  EXPECT_FALSE(r[0][11].toString().isEmpty());
  // An insert sets RegDt alone; EditDt belongs to the update.
  EXPECT_TRUE(r[0][12].isNull());
}

// Uses one editor for both answers. After No the table still has one row and the typed name is
// kept, so the same click with Yes brings the count to two.
TEST_F(BranchEditorTest, ADuplicateNameAsksYesAddsNoKeepsTheEditor) {
  AddAgent("부산지점");
  auto& d = OpenNew();
  d.txtUpdate(1)->setText("부산지점");
  Answer(vbNo);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "이미 등록된 동일한 영업소명이 있습니다. 그래도 등록을 계속하시겠습니까?");
  EXPECT_EQ(LastMessage().title, "중복 영업소명 확인!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Agent").toInt(), 1);
  ASSERT_TRUE(IsFormLoaded("dlgUpdateAgent"));
  EXPECT_EQ(d.txtUpdate(1)->text(), "부산지점");
  Answer(vbYes);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "영업소 등록완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Agent WHERE AgentNm = '부산지점'").toInt(), 2);
}

TEST_F(BranchEditorTest, AnEditLoadsTheBranchAndItsGoods) {
  const int area = AreaCode("영남권");
  const int key = AddAgent("부산지점");
  const int other = AddAgent("대구지점");
  Exec("UPDATE Agent SET TelNo1 = '051-123-4567', AreaCd = ?, Remark = '메모' WHERE AgentCd = ?", {area, key});
  // The goods are inserted against their sort order: G-1 has group 'A' and must come before G-2
  // with group 'B'. G-3 belongs to the other branch, so two rows remain.
  Exec("INSERT INTO Good_Sub (GoodMNo, GoodStatus, GoodNm, GoodAgentCd, MstCd_1, BuyAmt, SaleAmt1) "
       "VALUES ('G-2', '2', '카메라', ?, 'B', 1500000, 0), ('G-1', '0', '삼각대', ?, 'A', 30000, 45000), "
       "('G-3', '0', '조명', ?, 'A', 1, 1)",
       {key, key, other});
  auto& d = OpenEdit(key);
  EXPECT_EQ(d.txtUpdate(0)->text(), QString::number(key));
  EXPECT_EQ(d.txtUpdate(3)->text(), "051-123-4567");
  EXPECT_EQ(d.txtUpdate(10)->text(), "영남권");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(10)), QString::number(area));
  EXPECT_EQ(d.txtUpdate9->toPlainText(), "메모");
  ASSERT_EQ(d.fpSpread->MaxRows(), 2);
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "G-1");
  EXPECT_EQ(d.fpSpread->GetText(3, 2), "카메라");

  // Renaming to another branch's name asks nothing.
  d.txtUpdate(1)->setText("대구지점");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "영업소 수정완료");
  EXPECT_EQ(Scalar("SELECT AgentNm FROM Agent WHERE AgentCd = ?", {key}).toString(), "대구지점");
  EXPECT_FALSE(Scalar("SELECT EditDt FROM Agent WHERE AgentCd = ?", {key}).toString().isEmpty());
}

// Takes the area through its three states: picked, with a code; typed over, without one; and
// cancelled, which must be stored as NULL.
TEST_F(BranchEditorTest, ATypedAreaLeavesNoStaleCode) {
  const int area = AreaCode("수도권");
  const int key = AddAgent("강남지점");
  bool shown = false;
  OnModal("dlgBasicCode", [&](Form& f) {
    auto& picker = static_cast<dlgBasicCode&>(f);
    shown = picker.BasicType() == "64" && picker.nFrmNm == "dlgUpdateAgent_10";
    // Of the values handed back, the second ends up as the tag of the area box and the third as
    // its text, as the checks below show.
    codepicker::HandBack(picker.nFrmNm, {"64", QString::number(area), "수도권", ""});
  });
  auto& d = OpenEdit(key);
  d.BtnSelect_Click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(d.txtUpdate(10)->text(), "수도권");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(10)), QString::number(area));

  d.txtUpdate(10)->setFocus();
  // A real key press is needed, since setText does not emit the textEdited signal that empties the
  // tag.
  QTest::keyClick(d.txtUpdate(10), Qt::Key_Backspace);  // typed over by hand
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(10)), "");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT AreaCd FROM Agent WHERE AgentCd = ?", {key}).toInt(), 0);

  // The save above closed the editor, so the branch is loaded afresh before the area is cancelled.
  auto& e = OpenEdit(key);
  e.BtnCancel_Click();
  e.BtnFunc_Click(0);
  EXPECT_TRUE(Scalar("SELECT AreaCd FROM Agent WHERE AgentCd = ?", {key}).isNull());
}

// Deletes the row behind the open editor, so the UPDATE finds nothing to change. The user must see
// one message and keep what was typed.
TEST_F(BranchEditorTest, AFailedSaveKeepsTheEditorOpen) {
  const int key = AddAgent("강남지점");
  auto& d = OpenEdit(key);
  Exec("DELETE FROM Agent WHERE AgentCd = ?", {key});
  d.txtUpdate(2)->setText("홍소장");
  // Drops earlier messages so that the count of one below covers the save alone.
  ClearMessages();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "☞ : 영업소 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  ASSERT_TRUE(IsFormLoaded("dlgUpdateAgent"));
  EXPECT_EQ(d.txtUpdate(2)->text(), "홍소장");
}

TEST_F(BranchEditorTest, TypingRulesOfTheFields) {
  auto& d = OpenNew();
  d.txtUpdate(3)->setFocus();
  QTest::keyClicks(d.txtUpdate(3), "02a12b34");
  EXPECT_FALSE(d.txtUpdate(3)->text().contains(u'a'));
  EXPECT_FALSE(d.txtUpdate(3)->text().contains(u'b'));
  // Hyphens put in by the phone mask are removed first, so the check does not depend on how six
  // digits are grouped.
  EXPECT_EQ(d.txtUpdate(3)->text().remove(u'-'), "021234");
  // The limit counts a Hangul syllable as two bytes: 30 syllables make 60, and the 50 allowed keep
  // 25. It applies to text set from code too.
  d.txtUpdate(1)->setText(QString(30, QChar(0xAC00)));  // 60 bytes
  EXPECT_EQ(d.txtUpdate(1)->text().size(), 25);
}

TEST_F(BranchEditorTest, TheAddressSearchWritesPostcodeAndAddress) {
  QString asked;
  OnModal("dlgAddressSerch", [&](Form& f) {
    // The tag of this label carries the name given to OpenAddressSearch, and HandBack needs that
    // name to find the fields to fill.
    asked = qobject_cast<dlgAddressSerch*>(&f)->lblAddrType->property("Tag").toString();
    EXPECT_TRUE(addresspicker::HandBack(asked, {"48058", "부산 해운대구 우동", "3층", "051"}));
  });
  auto& d = OpenNew();
  d.BtnSerchJuSo_Click();
  EXPECT_EQ(asked, "AGENT");
  EXPECT_EQ(d.txtUpdate(5)->text(), "48058");
  EXPECT_EQ(d.txtUpdate(6)->text(), "부산 해운대구 우동");
  EXPECT_EQ(d.txtUpdate(7)->text(), "3층");
  EXPECT_EQ(d.txtUpdate(3)->text(), "");  // the area code is the partner editor's only
}

// The name's own caption names it, Enter and the keypad's Enter move on, and
// the arrow keys leave the memo at its ends as they leave a field.
TEST_F(BranchEditorTest, TheKeysMoveThroughTheFieldsAndTheMemo) {
  auto& d = OpenNew();
  EXPECT_EQ(d.LblTitle(1)->text(), "영업소명");
  EXPECT_TRUE(d.LblTitle(1)->isVisibleTo(&d));
  d.show();
  d.activateWindow();
  // A widget reports focus just while its window is active, so the checks below would fail without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

  d.txtUpdate9->setPlainText("첫줄\n둘째줄");
  d.txtUpdate(8)->setFocus();
  QTest::keyClick(d.txtUpdate(8), Qt::Key_Return);
  EXPECT_TRUE(d.txtUpdate9->hasFocus());
  // Qt returns selected text with U+2029 in place of a line break. Both lines being selected shows
  // that Enter selected the whole memo.
  EXPECT_EQ(d.txtUpdate9->textCursor().selectedText(), QString("첫줄") + QChar(0x2029) + "둘째줄");

  d.txtUpdate9->moveCursor(QTextCursor::Start);
  QTest::keyClick(d.txtUpdate9, Qt::Key_Up);
  EXPECT_TRUE(d.txtUpdate(8)->hasFocus());
  d.txtUpdate9->setFocus();
  d.txtUpdate9->moveCursor(QTextCursor::End);
  QTest::keyClick(d.txtUpdate9, Qt::Key_Down);
  EXPECT_FALSE(d.txtUpdate9->hasFocus());
  // Inside the text the arrows move the caret.
  d.txtUpdate9->setFocus();
  d.txtUpdate9->moveCursor(QTextCursor::End);
  QTest::keyClick(d.txtUpdate9, Qt::Key_Left);
  EXPECT_TRUE(d.txtUpdate9->hasFocus());

  // Return and the keypad's Enter are different key codes in Qt, so the combo box is tried with
  // both.
  for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
    d.CbStatus->setFocus();
    QTest::keyClick(d.CbStatus, mods ? Qt::Key_Enter : Qt::Key_Return, mods);
    EXPECT_TRUE(d.txtUpdate(2)->hasFocus());
  }
}
