/*
 * Drives the two address book editors through their real fields and buttons and checks the
 * messages, the focus and the rows in the database. Each test starts with the groups 가족 and 회사
 * from SetUp and adds what else it needs. An editor that saved closes itself while a refused one
 * stays open, so the tests fetch a new form after a save and unload the others themselves.
 */
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSGroupEditors.h"
#include "sms_sender/dlgSMSGroupSelect.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GroupEditorTest : public SenderTest {
 protected:
  // The base SetUp comes first, as the login and the inserts build on it. The key of 가족 is read
  // back because the database assigns it, and the messages are cleared last so that a test sees
  // just its own.
  void SetUp() override {
    SenderTest::SetUp();
    LoginAs(7, "1", 0, "홍길동");
    Exec("INSERT INTO SMSGroupMst (GroupNm) VALUES ('가족'), ('회사')");
    family = Scalar("SELECT GroupCd FROM SMSGroupMst WHERE GroupNm = '가족'").toInt();
    ClearMessages();
  }
  // Gives an empty string when there is no message, so a missing one shows up as a failed
  // comparison and not as an access to an empty list.
  QString LastText() const { return Messages().isEmpty() ? QString() : Messages().back().text; }
  int family = 0;
};

TEST_F(GroupEditorTest, GroupNamesAreRequiredTrimmedAndUniqueOnAddAndRename) {
  auto& e = forms::Get<dlgSMSGroupMst>();
  e.Load();
  // Blanks alone must count as no name, since Save trims before it tests.
  e.txtGroupNm->setText(QStringLiteral("   "));
  e.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("그룹명칭을 입력하여 주십시오."));
  // Trimmed to 가족, which SetUp has stored, so the duplicate is found in spite of the blanks.
  e.txtGroupNm->setText(QStringLiteral(" 가족 "));
  e.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("이미 등록된 그룹명칭입니다. 확인하여 주십시오.!"));
  EXPECT_EQ(Messages().back().title, QStringLiteral("기 등록된 그룹"));
  e.txtGroupNm->setText(QStringLiteral(" 친구 "));
  e.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("정상적으로 그룹을 등록 하였습니다."));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSGroupMst WHERE GroupNm = '친구'").toInt(), 1);
  // A successful save has unloaded the editor, so the next forms::Get starts with a new one.
  EXPECT_FALSE(forms::Existing<dlgSMSGroupMst>());

  // A rename to a taken name is refused; to its own name or a free one it is saved.
  auto& r = forms::Get<dlgSMSGroupMst>();
  r.pboolAdd = false;
  // The key is that of 가족 but the name belongs to the other group, so the search finds a row that
  // is not its own.
  r.SetGroup(QStringLiteral("회사"), QString::number(family));
  r.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("이미 등록된 그룹명칭입니다. 확인하여 주십시오.!"));
  // Now name and key belong to the same row, which the query leaves out, and the save goes
  // through.
  r.txtGroupNm->setText(QStringLiteral("가족"));
  r.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("정상적으로 그룹을 수정 하였습니다."));
  EXPECT_EQ(Scalar("SELECT GroupNm FROM SMSGroupMst WHERE GroupCd = ?", {family}).toString(), QStringLiteral("가족"));
}

TEST_F(GroupEditorTest, MemberNumbersNamesAndTheOtherGroup) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // One case for each rule: an older prefix that is accepted, a prefix that is not in the list, a
  // number of 9 characters where 10 are needed, and an ordinary number.
  const Case numbers[] = {{"011-234-56789", true}, {"013-1234-5678", false}, {"010-12345", false},
                          {"010-1234-5678", true}};
  int n = 0;
  for (const Case& c : numbers) {
    auto& e = forms::Get<dlgSMSGroupSub>();
    e.Load();
    e.CbGroup->setCurrentIndex(e.CbGroup->count() - 1);  // "기타"
    // Each case gets its own name, so a duplicate cannot hide the result of the number check. 사람1
    // and 사람4 are saved and used again further down.
    e.txtGroupSub(0)->setText(QStringLiteral("사람%1").arg(++n));
    e.txtGroupSub(1)->setText(QString::fromUtf8(c.typed));
    e.BtnFunc(0)->click();
    EXPECT_EQ(LastText(), c.accepted ? QStringLiteral("정상적으로 하위 발송대상을 등록 하였습니다.")
                                     : QStringLiteral("잘못된 전화번호 형식 : 올바른 휴대전화 번호를 입력하여 주십시오."))
        << c.typed;
    // An accepted number has already closed the editor; only a refused one leaves a form to
    // unload.
    if (forms::Existing<dlgSMSGroupSub>()) e.Unload();
  }
  // The first number keeps its 12 characters as the mask groups them; "기타" is stored NULL.
  EXPECT_EQ(Scalar("SELECT GSPhone FROM SMSGroupSub WHERE GSubNm = '사람1'").toString(), QStringLiteral("011-2345-6789"));
  EXPECT_TRUE(Scalar("SELECT GroupCd FROM SMSGroupSub WHERE GSubNm = '사람1'").isNull());

  // Required fields name the label without blanks.
  auto& e = forms::Get<dlgSMSGroupSub>();
  e.Load();
  EXPECT_EQ(e.CbGroup->itemText(0), QStringLiteral("가족"));
  // Both boxes are empty, but the name is checked first, so the message is about the name.
  e.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("성명:은(는) 필수항목입니다. 반드시 입력하여 주십시오."));
  // A name of another member is refused.
  e.txtGroupSub(0)->setText(QStringLiteral("사람1"));
  e.txtGroupSub(1)->setText(QStringLiteral("010-5555-6666"));
  e.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("이미 등록된 성명입니다. 확인하여 주십시오.!"));
  e.Unload();

  // An edit opens with the member's own group first, "기타" for none.
  const QString other = Scalar("SELECT GSubCd FROM SMSGroupSub WHERE GSubNm = '사람1'").toString();
  auto& o = forms::Get<dlgSMSGroupSub>();
  o.Load();
  // pboolAdd keeps its default here because this form is only looked at and not saved.
  o.GetGroupSubData(other);
  EXPECT_EQ(o.CbGroup->currentText(), QStringLiteral("기타"));
  o.Unload();
  Exec("UPDATE SMSGroupSub SET GroupCd = (SELECT GroupCd FROM SMSGroupMst WHERE GroupNm = '회사') WHERE GSubNm = '사람4'");
  auto& m = forms::Get<dlgSMSGroupSub>();
  m.Load();
  // Without this, Save would insert a second member and not change 사람4.
  m.pboolAdd = false;
  m.GetGroupSubData(Scalar("SELECT GSubCd FROM SMSGroupSub WHERE GSubNm = '사람4'").toString());
  EXPECT_EQ(m.CbGroup->itemText(0), QStringLiteral("회사"));
  EXPECT_EQ(m.CbGroup->currentIndex(), 0);
  // Renamed to a taken name: refused; its group changed to 가족: saved.
  m.txtGroupSub(0)->setText(QStringLiteral("사람1"));
  // The refused rename leaves the form and its key in place, so the same form can save below.
  m.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("이미 등록된 성명입니다. 확인하여 주십시오.!"));
  m.txtGroupSub(0)->setText(QStringLiteral("사람4"));
  m.CbGroup->setCurrentIndex(m.CbGroup->findText(QStringLiteral("가족")));
  m.BtnFunc(0)->click();
  EXPECT_EQ(LastText(), QStringLiteral("정상적으로 하위 발송대상을 수정 하였습니다."));
  // Compares the key and not the name, which shows that the combo's data reached the row.
  EXPECT_EQ(Scalar("SELECT GroupCd FROM SMSGroupSub WHERE GSubNm = '사람4'").toInt(), family);
}

}  // namespace

namespace {

TEST_F(GroupEditorTest, EnterAndTheArrowsWalkTheMemberFields) {
  auto& e = forms::Get<dlgSMSGroupSub>();
  e.ShowModeless();
  e.activateWindow();
  // hasFocus is true only in the active window, so the checks below would fail without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  e.CbGroup->setFocus();
  QTest::keyClick(e.CbGroup, Qt::Key_Return);
  EXPECT_TRUE(e.txtGroupSub(0)->hasFocus());
  e.txtGroupSub(0)->setText(QStringLiteral("김"));
  QTest::keyClick(e.txtGroupSub(0), Qt::Key_Right);  // caret at the end
  EXPECT_TRUE(e.txtGroupSub(1)->hasFocus());
  // The panel behind the focused box is tinted, so the two panels must differ in colour.
  EXPECT_NE(e.PLtxtBack(1)->palette().color(QPalette::Window), e.PLtxtBack(0)->palette().color(QPalette::Window));
  QTest::keyClick(e.txtGroupSub(1), Qt::Key_Up);  // caret at the start of an empty box
  EXPECT_TRUE(e.txtGroupSub(0)->hasFocus());
  // Left leaves a box only from its start, and the caret may stand elsewhere after the move back.
  e.txtGroupSub(0)->setCursorPosition(0);
  QTest::keyClick(e.txtGroupSub(0), Qt::Key_Left);
  EXPECT_TRUE(e.CbGroup->hasFocus());
  e.Unload();
}

// Each refusal of the two editors: its text, title and icon, the focus on
// the field to mend, and nothing saved.
TEST_F(GroupEditorTest, EachRefusalIsShownAndTheFocusGoesToItsField) {
  // Provides the taken name for the last case. It has no group, which also shows that the name
  // test does not depend on one.
  Exec("INSERT INTO SMSGroupSub (GroupCd, GSubNm, GSPhone) VALUES (NULL, '김민수', '010-1111-2222')");
  const int members = Scalar("SELECT COUNT(*) FROM SMSGroupSub").toInt();
  auto& e = forms::Get<dlgSMSGroupSub>();
  e.ShowModeless();
  e.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
  const struct {
    const char* name;
    const char* phone;
    const char* text;
    const char* title;
    int field;
  } cases[] = {
      {"", "010-1234-5678", "성명:은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "성명:", 0},
      {"이영희", "", "휴대번호:은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "휴대번호:", 1},
      {"이영희", "013-1234-5678", "잘못된 전화번호 형식 : 올바른 휴대전화 번호를 입력하여 주십시오.", "하위 발송대상", 1},
      {"김민수", "010-1234-5678", "이미 등록된 성명입니다. 확인하여 주십시오.!", "기 등록된 성명", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ClearMessages();
    e.txtGroupSub(0)->setText(QString::fromUtf8(c.name));
    e.txtGroupSub(1)->setText(QString::fromUtf8(c.phone));
    // The focus is put on a field that no case expects, so finding it on the right box proves that
    // Save moved it.
    e.CbGroup->setFocus();
    e.BtnFunc(0)->click();
    // Exactly one message: the checks stop at the first refusal.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(Messages()[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    EXPECT_TRUE(e.txtGroupSub(c.field)->hasFocus());
    EXPECT_TRUE(forms::Existing<dlgSMSGroupSub>());
  }
  // Compared with the count taken before the loop, so a row saved by mistake in any case would
  // show.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSGroupSub").toInt(), members);
  e.Unload();

  auto& g = forms::Get<dlgSMSGroupMst>();
  g.ShowModeless();
  g.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
  const struct {
    const char* name;
    const char* text;
    const char* title;
  } groups[] = {{"  ", "그룹명칭을 입력하여 주십시오.", "그룹등록"},
                {"가족", "이미 등록된 그룹명칭입니다. 확인하여 주십시오.!", "기 등록된 그룹"}};
  for (const auto& c : groups) {
    SCOPED_TRACE(c.text);
    ClearMessages();
    g.txtGroupNm->setText(QString::fromUtf8(c.name));
    // Moves the focus off the name box, so the later check cannot pass merely because it was there
    // already.
    g.BtnFunc(0)->setFocus();
    g.BtnFunc(0)->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(Messages()[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
    EXPECT_TRUE(g.txtGroupNm->hasFocus());
  }
  // The two groups of SetUp and nothing more: neither refusal has written a row.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSGroupMst").toInt(), 2);
  g.Unload();
}

}  // namespace
