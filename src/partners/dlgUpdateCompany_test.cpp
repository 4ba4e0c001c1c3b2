/*
 * Tests the partner editor against a test database, from filling its fields to the row a save
 * leaves in Company. A test adds the codes and partners it needs, opens the editor empty or on a
 * stored partner, sets the fields as a user would and presses save. It then compares the last
 * message, the stored columns and whether the form is still loaded. Fields chosen from a code list
 * hold a text and a code, and several tests turn on the difference between typing the text and
 * picking it. Answers to questions and handlers for modal forms must be set before the click that
 * needs them.
 */
#include "partners/dlgUpdateCompany.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "customers/dlgSerchCustom.h"
#include "partners/PartnerTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

// Opens the editor in either mode and stands in for the code picker, so that most tests need not
// open it.
class PartnerEditorTest : public PartnerTest {
 protected:
  // The mode is set before Load, which prepares the form by it, and pFrm is cleared so that no
  // opener from an earlier use is left.
  dlgUpdateCompany& OpenNew() {
    auto& d = forms::Get<dlgUpdateCompany>();
    d.pboolAdd = true;
    d.pFrm.clear();
    d.Load();
    return d;
  }
  // Sp_GetCompany does the loading here, so no separate Load call is made. It takes a 32-bit key.
  dlgUpdateCompany& OpenEdit(qint64 key) {
    auto& d = forms::Get<dlgUpdateCompany>();
    d.pboolAdd = false;
    d.pFrm.clear();
    d.Sp_GetCompany(qint32(key));
    return d;
  }
  // Hands back a result the way the picker does, addressed to the form and its field 02. The check
  // confirms that the name arrived in txtUpdate(2) before a test goes on to depend on it.
  void PickKind(dlgUpdateCompany& d, qint64 code, const QString& name) {
    codepicker::HandBack("dlgUpdateCompany_02", {"01", QString::number(code), name, ""});
    EXPECT_EQ(d.txtUpdate(2)->text(), name);
  }
  int Partners() { return Scalar("SELECT COUNT(*) FROM Company").toInt(); }
};

}  // namespace

// One save per row: what stands in the editor, what the user answers, and
// what the save shows and leaves.
TEST_F(PartnerEditorTest, TheSaveChecksNameKindAndNumberBeforeItWrites) {
  const qint64 supplier = AddCode("01", "매입처");
  // EditGone opens a stored partner like Edit, but its row is deleted before the save.
  enum Mode { New, Edit, EditGone };
  // Every case starts with two partners, so partnersAfter tells the outcome: 2 when nothing was
  // added, 3 after a new partner, 1 when the edited row had been deleted. stays is true where the
  // save was refused and the form must remain open.
  const struct {
    const char* what;
    Mode mode;
    const char* name;
    bool picked;
    const char* regNo;
    int answer;  // 0: no question expected
    const char* text;
    const char* title;
    int partnersAfter;
    bool stays;
  } cases[] = {
      {"no name", New, "", true, "", 0, "거래처명은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "거래처명", 2, true},
      {"a kind typed, not picked", New, "새상사", false, "", 0,
       "업체구분은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "업체구분", 2, true},
      {"a new partner", New, "새상사", true, "", 0, "정상적으로 새상사에 대한 거래처를  등록 하였습니다.",
       "거래처 등록완료", 3, false},
      {"a duplicate name, No", New, "한빛상사", true, "", vbNo,
       "이미 등록된 거래처명입니다. 확인하여 주십시오.!\n\n그래도 계속 등록을 진행하시겠습니까?!", "기 등록된 거래처", 2, true},
      {"a duplicate name, Yes", New, "한빛상사", true, "", vbYes, "정상적으로 한빛상사에 대한 거래처를  등록 하였습니다.",
       "거래처 등록완료", 3, false},
      {"a held number without dashes", New, "새상사", true, "1234567890", 0,
       "이미 등록된 사업자번호입니다.. 확인하여 주십시오.!", "기 등록된 거래처", 2, true},
      {"a held number with other dashes", New, "새상사", true, "12-345-67890", 0,
       "이미 등록된 사업자번호입니다.. 확인하여 주십시오.!", "기 등록된 거래처", 2, true},
      {"an empty number matches no dash-only number", New, "새상사", true, "", 0,
       "정상적으로 새상사에 대한 거래처를  등록 하였습니다.", "거래처 등록완료", 3, false},
      {"an edit keeping its own name and number", Edit, "한빛상사", true, "123-45-67890", 0,
       "정상적으로 한빛상사에 대한 거래처를  수정 하였습니다.", "거래처 수정완료", 2, false},
      {"an edit to the other's name", Edit, "대한렌탈", true, "123-45-67890", vbNo,
       "이미 등록된 거래처명입니다. 확인하여 주십시오.!\n\n그래도 계속 등록을 진행하시겠습니까?!", "기 등록된 거래처", 2, true},
      {"an edit of a partner deleted meanwhile", EditGone, "한빛상사", true, "123-45-67890", 0,
       "☞ : 거래처 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.", "", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, or a partner saved by an earlier one would upset the duplicate checks
    // and the counts.
    Exec("DELETE FROM Company");
    ClearMessages();
    const qint64 own = AddPartner("한빛상사", supplier, "123-45-67890");
    // A number of dashes alone is empty once they are taken out. It must not count as a duplicate
    // of a number left blank.
    AddPartner("대한렌탈", supplier, "-");
    auto& d = c.mode == New ? OpenNew() : OpenEdit(own);
    d.txtUpdate(1)->setText(QString::fromUtf8(c.name));
    // A pick sets both the text and the code; the other branch sets the same text without a code,
    // which the save must refuse.
    if (c.picked) PickKind(d, supplier, "매입처");
    else d.txtUpdate(2)->setText("매입처");
    d.txtUpdate(3)->setText(QString::fromUtf8(c.regNo));
    // Deleted after the editor has loaded the row, so it is the save that has to notice the loss.
    if (c.mode == EditGone) Exec("DELETE FROM Company WHERE CorpCd = ?", {own});
    // An answer is supplied only where a question is expected.
    if (c.answer) Answer(c.answer);
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.text));
    // An empty title in the table means that the title is not checked, not that it must be empty.
    if (*c.title) EXPECT_EQ(LastMessage().title, QString::fromUtf8(c.title));
    EXPECT_EQ(Partners(), c.partnersAfter);
    EXPECT_EQ(IsFormLoaded("dlgUpdateCompany"), c.stays);
    // The fields are read only while the form is still loaded. Unloading it then gives the next
    // case a fresh editor.
    if (c.stays) {
      EXPECT_EQ(d.txtUpdate(1)->text(), QString::fromUtf8(c.name));  // nothing typed is lost
      d.Unload();
    }
  }
}

TEST_F(PartnerEditorTest, ANewPartnerStoresTrimmedTextsNullsAndTheDefaults) {
  const qint64 kind = AddCode("01", "매입처");
  LoginAs(7, "0", 0);
  auto& d = OpenNew();
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.CbStatus->currentText(), "거래중");
  // This login has no branch of its own and may not choose one, so AgentCd is expected to be NULL
  // below.
  EXPECT_FALSE(d.CbAgent->isEnabled());
  d.txtUpdate(1)->setText(" 한빛상사 ");
  PickKind(d, kind, "매입처");
  // Spaces only: the trimmed text is empty and must be stored as NULL, not as an empty string.
  d.txtUpdate(4)->setText("  ");
  d.txtUpdate19->setPlainText("첫 줄\n둘째 줄");
  d.BtnFunc_Click(0);
  // The message repeats the name as typed, with its spaces, while the stored name below is
  // trimmed.
  EXPECT_EQ(LastMessage().text, "정상적으로  한빛상사 에 대한 거래처를  등록 하였습니다.");
  const auto r = Query("SELECT CorpNm, CorpStatus, CorpType, RepreNm, PayDay, PayTax, GoodCd1, GoodCd2, AgentCd, "
                       "AdminCd, Remark, RegDt, UpdateDt, staffLevel FROM Company")
                     .rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "한빛상사");
  // Status '1', pay day 0 and tax '0' are what a new partner gets when the user leaves those
  // choices alone.
  EXPECT_EQ(r[0][1].toString(), "1");
  EXPECT_EQ(r[0][2].toLongLong(), kind);
  EXPECT_TRUE(r[0][3].isNull());
  EXPECT_EQ(r[0][4].toInt(), 0);
  EXPECT_EQ(r[0][5].toString(), "0");
  // The two categories, the branch, the update time and the staff level: nothing was chosen for
  // them, and a new row has not been updated yet.
  for (int k : {6, 7, 8, 12, 13}) EXPECT_TRUE(r[0][k].isNull()) << k;
  EXPECT_EQ(r[0][9].toInt(), 7);
  EXPECT_EQ(r[0][10].toString(), "첫 줄\n둘째 줄");
  EXPECT_FALSE(r[0][11].toString().isEmpty());
}

TEST_F(PartnerEditorTest, AnEditLoadsEveryFieldAndWritesTheChosenBranchAndCategories) {
  const qint64 kind = AddCode("01", "매입처");
  const qint64 level = AddCode("60", "과장");
  const qint64 bank = AddCode("62", "국민은행");
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산지점', '0')");
  const qint64 agent = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
  // The second category is out of use. The partner is given it below to show that an edit does not
  // lose such a value.
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES ('G000000001', '카메라', 1, '1', 1), "
       "('G000000002', '조명', 1, '0', 2)");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (3, '김등록', 'kim')");
  const qint64 key = AddPartner("한빛상사", kind, "123-45-67890", "0");
  Exec("UPDATE Company SET TelNo1 = '02-123-4567', staffLevel = ?, BankCd = ?, PayDay = 25, PayTax = '2', "
       "GoodCd1 = 'G000000002', OpenDt = '2020-03-02', Remark = '메모', AdminCd = 3 WHERE CorpCd = ?",
       {level, bank, key});
  // A different user from registrar 3, so the two user columns can be told apart after the save.
  LoginAs(9);
  auto& d = OpenEdit(key);
  EXPECT_EQ(d.txtUpdate(0)->text(), QString::number(key));
  EXPECT_EQ(d.txtUpdate(2)->text(), "매입처");
  // The code has to be loaded along with the name; with the name alone the save would treat the
  // kind as not picked.
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(2)), QString::number(kind));
  EXPECT_EQ(d.txtUpdate(21)->text(), "과장");
  EXPECT_EQ(d.txtUpdate(26)->text(), "국민은행");
  EXPECT_EQ(d.txtUpdate(11)->text(), "02-123-4567");
  EXPECT_EQ(d.txtUpdate(17)->text(), "2020-03-02");
  EXPECT_EQ(d.txtUpdate19->toPlainText(), "메모");
  EXPECT_EQ(d.CbStatus->currentText(), "거래중지");
  EXPECT_EQ(d.CbPayDt->currentText(), "25일");
  EXPECT_EQ(d.CbTaxType->currentText(), "포함");
  EXPECT_EQ(d.CbMstCd(0)->currentText(), "조명");  // no longer in use, still shown and kept
  EXPECT_EQ(d.LblRegDt(0)->text(), "(등록자 : 김등록), 등록일시 : 2026-12-01 09:00:00");
  // The partner has not been changed since it was registered, so the second label stays empty.
  EXPECT_TRUE(d.LblRegDt(1)->text().isEmpty());
  ASSERT_TRUE(d.CbAgent->isEnabled());
  // Chosen by key, since that is the value expected in AgentCd.
  d.CbAgent->setCurrentIndex(d.CbAgent->findData(agent));
  d.CbMstCd(1)->setCurrentIndex(d.CbMstCd(1)->findText("카메라"));
  // A position typed without a pick is not stored.
  d.txtUpdate(22)->setText("영업부");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "거래처 수정완료");
  const auto r = Query("SELECT AgentCd, GoodCd1, GoodCd2, staffPart, UpdateAdminCd, AdminCd, PayDay, PayTax, CorpStatus "
                       "FROM Company WHERE CorpCd = ?",
                       {key})
                     .rows;
  EXPECT_EQ(r[0][0].toLongLong(), agent);
  // The category out of use is written back unchanged, and the newly chosen one goes into the
  // second column.
  EXPECT_EQ(r[0][1].toString(), "G000000002");
  EXPECT_EQ(r[0][2].toString(), "G000000001");
  EXPECT_TRUE(r[0][3].isNull());
  // The save records user 9 as the last to change the row and leaves registrar 3 in place.
  EXPECT_EQ(r[0][4].toInt(), 9);
  EXPECT_EQ(r[0][5].toInt(), 3);
  // Pay day, tax and status were not touched in the editor, so these show that a save returns them
  // as they were loaded.
  EXPECT_EQ(r[0][6].toInt(), 25);
  EXPECT_EQ(r[0][7].toString(), "2");
  EXPECT_EQ(r[0][8].toString(), "0");
}

// The branch comes from the login: it is already selected when the editor opens and is stored
// without the user touching the list.
TEST_F(PartnerEditorTest, ABranchUserRegistersIntoTheOwnBranch) {
  const qint64 kind = AddCode("01", "매입처");
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산지점', '0')");
  const int agent = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  // The third argument is the user's branch; the test above passes 0 there for a user without one.
  LoginAs(0, "0", agent);
  auto& d = OpenNew();
  EXPECT_EQ(d.CbAgent->currentText(), "부산지점");
  d.txtUpdate(1)->setText("한빛상사");
  PickKind(d, kind, "매입처");
  d.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT AgentCd FROM Company").toInt(), agent);
}

TEST_F(PartnerEditorTest, ThePickerOpensWithTheTypedWordAndTheSearchOpenerSearchesTheName) {
  const qint64 kind = AddCode("01", "매입처");
  auto& search = forms::Get<dlgSerchCustom>();
  search.Load();
  auto& d = OpenNew();
  // Connected before the save, because the search learns the new partner's name from it.
  search.ConnectPartnerEditor(d);  // as the search does when it opens the editor
  // Stays false if the picker never opens, so the test cannot pass just because the handler was
  // not called.
  bool asked = false;
  OnModal("dlgBasicCode", [&](Form& f) {
    auto& picker = static_cast<dlgBasicCode&>(f);
    // The picker must list code group 01, know which field to answer and start with the word
    // already typed.
    asked = picker.BasicType() == "01" && picker.nFrmNm == "dlgUpdateCompany_02" && picker.TxtSerch->text() == "매입";
    // The result is handed back while the picker is open; unloading it then lets BtnSelect_Click
    // return.
    codepicker::HandBack(picker.nFrmNm, {"01", QString::number(kind), "매입처", ""});
    f.Unload();
  });
  d.txtUpdate(1)->setText("한빛상사");
  d.txtUpdate(2)->setText("매입");
  d.BtnSelect_Click(0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(2)), QString::number(kind));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "거래처 등록완료");
  // The saved name is put into the search box of the form that opened the editor.
  EXPECT_EQ(search.TxtSerch->text(), "한빛상사");
  search.Unload();
}

TEST_F(PartnerEditorTest, TypedDatesAreMaskedCheckedAndMoveOn) {
  auto& d = OpenNew();
  // Eight digits typed without dashes become a date, and a valid one raises no message.
  testsupport::TypeText(d.txtUpdate(17), "20200302");
  EXPECT_EQ(d.txtUpdate(17)->text(), "2020-03-02");
  EXPECT_TRUE(Messages().isEmpty());
  // Month 13 does not exist, so the entry is refused with a message and the field is emptied.
  testsupport::TypeText(d.txtUpdate(18), "20201302");
  EXPECT_EQ(LastMessage().text, "올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)");
  EXPECT_EQ(LastMessage().title, "잘못된 일시");
  EXPECT_TRUE(d.txtUpdate(18)->text().isEmpty());
  // The calendar writes the picked day, or today, into the field it was opened for.
  FixClock("2026-12-17 10:00");
  // Index 0 opens the calendar for txtUpdate(17) and index 1 for txtUpdate(18). It starts on the
  // date the field already holds.
  d.BtnItemSelect_Click(0);
  EXPECT_EQ(d.MonthView->Value(), QDate(2020, 3, 2));
  d.MonthView->ClickDate(QDate(2021, 4, 5));
  EXPECT_EQ(d.txtUpdate(17)->text(), "2021-04-05");
  EXPECT_TRUE(d.PlMonthView->isHidden());
  d.BtnItemSelect_Click(1);
  // Takes today from the fixed clock, and it goes into field 18 because the calendar was last
  // opened for that one.
  d.btnMonthView_Click(0);
  EXPECT_EQ(d.txtUpdate(18)->text(), "2026-12-17");
  // Clears the date field of the same index and leaves the other alone.
  d.BtnItemCancel_Click(0);
  EXPECT_TRUE(d.txtUpdate(17)->text().isEmpty());
  // A name of 25 syllables fits; a 26th is taken back.
  testsupport::TypeText(d.txtUpdate(1), QString(26, QChar(u'가')));
  EXPECT_EQ(d.txtUpdate(1)->text(), QString(25, QChar(u'가')));
}
