/*
 * Drives the consultation editor through its own controls, with the program's clock held at
 * 2026-12-18 14:05, and checks messages, boxes and the stored Counsel row. Cases open the form
 * from the registry, in new mode through OpenNew or Filled and in edit mode through OpenEdit, then
 * save with BtnFunc_Click(0). An edit case first needs a stored row, because the editor loads by
 * key. Pickers and modal dialogs are answered by code, either with HandBack or with a handler set
 * before the click that opens them. A refused save leaves the form loaded, so such cases unload it
 * themselves.
 */
#include "counsel/dlgUpdateCounsel.h"

#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "counsel/CounselTest.h"
#include "customers/dlgSerchCustom.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

class CounselEditorTest : public CounselTest {
 protected:
  // The base fixture comes first because AddCode needs its database. The fixed clock gives the
  // date and time a new editor starts with and the registration stamp read back later; subject_ is
  // the code key expected in CounCd.
  void SetUp() override {
    CounselTest::SetUp();
    FixClock("2026-12-18 14:05");
    subject_ = AddCode("56", "대여문의");
  }
  // pboolAdd is set before Load so that the form already knows its mode when it fills itself.
  dlgUpdateCounsel& OpenNew() {
    auto& d = forms::Get<dlgUpdateCounsel>();
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  // Needs no Load call: Sp_GetCounsel alone brings the editor up on the row. The key is narrowed
  // because that method takes a qint32.
  dlgUpdateCounsel& OpenEdit(qint64 key) {
    auto& d = forms::Get<dlgUpdateCounsel>();
    d.pboolAdd = false;
    d.Sp_GetCounsel(qint32(key));
    return d;
  }
  // Answers as the code list would, addressed by form name and field index: "dlgUpdateCounsel_14"
  // is field 14. The code key has to come with the text, since a save refuses a subject that has
  // text alone.
  void PickSubject(dlgUpdateCounsel& d) {
    codepicker::HandBack("dlgUpdateCounsel_14", {"56", QString::number(subject_), "대여문의", ""});
    EXPECT_EQ(d.txtUpdate(14)->text(), "대여문의");
  }
  // A new consultation with its five required fields.
  dlgUpdateCounsel& Filled() {
    // Only name, subject and text are set here. The other two required fields, date and time, come
    // from the clock when a new editor loads.
    auto& d = OpenNew();
    d.txtUpdate(3)->setText("고객A");
    PickSubject(d);
    d.txtUpdate16->setPlainText("빔프로젝터 대여 문의");
    return d;
  }
  // UseType "0" is active staff and "1" someone who left. The highest AdminCd is taken as the new
  // row's key, which holds as long as keys rise with each insert.
  qint64 AddStaff(const QString& name, int agentCd, const QString& useType = "0") {
    Exec("INSERT INTO Admin (AdminNm, LoginID, AgentCd, UseType) VALUES (?, ?, ?, ?)",
         {name, name + QStringLiteral("_id"), agentCd, useType});
    return Scalar("SELECT MAX(AdminCd) FROM Admin").toLongLong();
  }
  int Rows() { return Scalar("SELECT COUNT(*) FROM Counsel").toInt(); }
  qint64 subject_ = 0;
};

}  // namespace

// Each case leaves one thing wrong in an otherwise complete consultation.
TEST_F(CounselEditorTest, TheSaveRefusesMissingAndMalformedFieldsInOrder) {
  // The field's title goes in front, so a missing name reads "고객성명은(는) 필수항목입니다. ..." and the bare
  // title is also the message's title.
  const QString required = QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  const QString badDate = QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.");
  const QString badTime = QStringLiteral("잘못된 시간형식 : 올바른 시간형식이 아닙니다. 다시 확인하여 주십시오.");
  const struct {
    const char* what;
    std::function<void(dlgUpdateCounsel&)> spoil;
    QString text;
    QString title;
    // Used as an index into txtUpdate for the malformed cases alone. The 16 of "no text" is the
    // memo txtUpdate16, which is not in that array, and its title keeps it away from the lookup.
    int field;
  } cases[] = {
      {"no date", [](dlgUpdateCounsel& d) { d.txtUpdate(0)->clear(); }, "상담일시" + required, "상담일시", 0},
      {"no time", [](dlgUpdateCounsel& d) { d.txtUpdate(1)->setText(" "); }, "상담시간" + required, "상담시간", 1},
      {"no name", [](dlgUpdateCounsel& d) { d.txtUpdate(3)->clear(); }, "고객성명" + required, "고객성명", 3},
      {"no subject", [](dlgUpdateCounsel& d) { d.BtnCancel_Click(1); }, "상담제목" + required, "상담제목", 14},
      {"a subject typed without its code",
       [](dlgUpdateCounsel& d) {
         // Cancel 1 drops the code that Filled picked, so the text typed next has no key behind it
         // even though it matches a real subject.
         d.BtnCancel_Click(1);
         d.txtUpdate(14)->setText("대여문의");
       },
       "상담제목" + required, "상담제목", 14},
      {"no text", [](dlgUpdateCounsel& d) { d.txtUpdate16->setPlainText("  "); }, "상담내용" + required, "상담내용", 16},
      {"a year and month only", [](dlgUpdateCounsel& d) { d.txtUpdate(0)->setText("2024-03"); }, badDate,
       "잘못된 날짜형식", 0},
      {"an hour past 23", [](dlgUpdateCounsel& d) { d.txtUpdate(1)->setText("25:99"); }, badTime, "잘못된 시간형식", 1},
      {"a wished return day cut short", [](dlgUpdateCounsel& d) { d.txtUpdate(11)->setText("2026-12"); }, badDate,
       "잘못된 날짜형식", 11},
      {"a wished time of one digit", [](dlgUpdateCounsel& d) { d.txtUpdate(10)->setText("7"); }, badTime,
       "잘못된 시간형식", 10},
  };
  // The messages are cleared for each case, so LastMessage cannot be one left by the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    auto& d = Filled();
    c.spoil(d);
    d.BtnFunc_Click(0);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(Rows(), 0);
    // Asserted before d is read again, because a save that went through would have unloaded the
    // form d refers to.
    ASSERT_TRUE(IsFormLoaded("dlgUpdateCounsel"));
    // A malformed date or time is emptied for the user to type again.
    if (c.title.startsWith("잘못된")) EXPECT_TRUE(d.txtUpdate(c.field)->text().isEmpty());
    // The next Filled() must start on a new form and not on the boxes spoiled here.
    d.Unload();
  }
}

// The fixture's default login has no staff entry of its own, so the combo rests on its title row
// although 김상담 could be chosen. The save must then store nulls and not a zero or the first name in
// the list.
TEST_F(CounselEditorTest, TheMasterLoginsNewConsultationStoresNoStaffAndNoBranch) {
  AddStaff("김상담", 0);
  auto& d = Filled();
  EXPECT_EQ(d.txtUpdate(0)->text(), "2026-12-18");
  EXPECT_EQ(d.txtUpdate(1)->text(), "14:05");
  EXPECT_EQ(d.CbAdmin->currentIndex(), 0);
  EXPECT_EQ(d.CbAdmin->currentText(), " ----  상담자 ----");
  EXPECT_EQ(d.CbTaxType->currentText(), "  --  세금계산서  --");
  d.CbTaxType->setCurrentIndex(1);
  testsupport::TypeText(d.txtUpdate(6), "01012345678");
  EXPECT_EQ(d.txtUpdate(6)->text(), "010-1234-5678");
  // Eight digits complete the date, and February has no 30th, so the field is refused and emptied
  // during typing, with another message than the one a save gives.
  testsupport::TypeText(d.txtUpdate(9), "20260230");
  EXPECT_EQ(LastMessage().text, "올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)");
  EXPECT_EQ(LastMessage().title, "잘못된 일시");
  EXPECT_TRUE(d.txtUpdate(9)->text().isEmpty());
  testsupport::TypeText(d.txtUpdate(9), "20261224");
  EXPECT_EQ(d.txtUpdate(9)->text(), "2026-12-24");
  testsupport::TypeText(d.txtUpdate(10), "0930");
  EXPECT_EQ(d.txtUpdate(10)->text(), "09:30");
  // The outer blanks must go and the apostrophe must reach the database unchanged.
  d.txtUpdate(13)->setText(" 고객's 창고 ");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "상담관리 : 정상적으로 상담내용을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "상담 등록완료");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateCounsel"));
  // The checks below read r by position, so a column added here must go at the end or the indexes
  // move.
  const auto r = Query("SELECT CounDT, CounTime, CounAdminCd, AgentCd, AdminCd, RegDt, TaxType, TelNo2, S_DT, S_Time, "
                       "Area, CounCd, ResultCd, JoinPath, E_DT, UpdateAdminCd, EditDt FROM Counsel")
                     .rows.value(0);
  ASSERT_EQ(r.size(), 17);
  EXPECT_EQ(r[0].toString(), "2026-12-18");
  EXPECT_EQ(r[1].toString(), "14:05");
  // 2 to 4 are consultant, branch and registrar; 12 to 14 are a result, path and return day left
  // open, stored as null and not as empty text; 15 and 16 are filled by an edit only.
  for (int i : {2, 3, 4, 12, 13, 14, 15, 16}) EXPECT_TRUE(r[i].isNull()) << i;
  // Cut to the minute, so the seconds in RegDt do not matter.
  EXPECT_EQ(r[5].toString().left(16), "2026-12-18 14:05");
  EXPECT_EQ(r[6].toString(), "1");
  EXPECT_EQ(r[7].toString(), "010-1234-5678");
  EXPECT_EQ(r[8].toString(), "2026-12-24");
  EXPECT_EQ(r[9].toString(), "09:30");
  EXPECT_EQ(r[10].toString(), "고객's 창고");
  EXPECT_EQ(r[11].toLongLong(), subject_);
}

// A branch user's new consultation offers that branch's active staff with the
// user on top; an edit offers every branch and keeps a consultant who left.
TEST_F(CounselEditorTest, TheStaffComboFollowsTheUserAndKeepsAStoredConsultant) {
  // Of the four, two are active in branch 2, one belongs to branch 1 and one has left branch 2. A
  // new consultation must therefore drop 박본사 for the branch and 최퇴사 for the UseType.
  const qint64 me = AddStaff("나지점", 2);
  AddStaff("이지점", 2);
  AddStaff("박본사", 1);
  AddStaff("최퇴사", 2, "1");
  // The login comes before the editor opens, since the combo is filled for the user of that
  // moment.
  LoginAs(int(me), "0", 2, "나지점");
  auto& d = Filled();
  QStringList names;
  for (int i = 0; i < d.CbAdmin->count(); ++i) names << d.CbAdmin->itemText(i);
  EXPECT_EQ(names, (QStringList{" ----  상담자 ----", "나지점", "이지점"}));
  EXPECT_EQ(d.CbAdmin->currentText(), "나지점");
  d.BtnFunc_Click(0);
  const qint64 key = Scalar("SELECT MAX(CounKey) FROM Counsel").toLongLong();
  EXPECT_EQ(Scalar("SELECT CounAdminCd FROM Counsel").toLongLong(), me);
  EXPECT_EQ(Scalar("SELECT AgentCd FROM Counsel").toLongLong(), 2);

  const qint64 left = Scalar("SELECT AdminCd FROM Admin WHERE AdminNm = '최퇴사'").toLongLong();
  // Written straight to the table, because the combo of a new consultation does not offer someone
  // who left.
  Exec("UPDATE Counsel SET CounAdminCd = ?", {left});
  auto& e = OpenEdit(key);
  EXPECT_EQ(e.CbAdmin->currentText(), "최퇴사");
  EXPECT_EQ(e.CbAdmin->count(), 5);  // the title, three active staff and the one who left
  EXPECT_TRUE(e.LblRegDt(0)->text().startsWith("등록일시 : 2026-12-18 14:05"));
  EXPECT_TRUE(e.LblRegDt(0)->text().endsWith(", 등록자 : 나지점"));
  EXPECT_TRUE(e.LblRegDt(1)->text().isEmpty());
  e.txtUpdate(3)->setText("고객B");
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "상담관리 : 정상적으로 상담내용을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "상담 수정완료");
  // Saving the edit must not replace the departed consultant. AdminCd keeps the registrar while
  // UpdateAdminCd and EditDt, null after the first save, are now filled; both staff keys are the
  // same user here.
  const auto r = Query("SELECT CounAdminCd, CustNm, AdminCd, UpdateAdminCd, EditDt FROM Counsel").rows.value(0);
  EXPECT_EQ(r.value(0).toLongLong(), left);
  EXPECT_EQ(r.value(1).toString(), "고객B");
  EXPECT_EQ(r.value(2).toLongLong(), me);
  EXPECT_EQ(r.value(3).toLongLong(), me);
  EXPECT_FALSE(r.value(4).isNull());
  EXPECT_EQ(Rows(), 1);
}

TEST_F(CounselEditorTest, TheCustomerSearchFillsTheContactFields) {
  Exec("INSERT INTO Customer (CustNm, CustType, CorpNm, HPhoneNo, TelNo, FaxNo, Address1, Address2, MailAddr, "
       "CustStatus) VALUES ('홍길동', '1', '한빛상사', '010-1234-5678', '02-555-1234', '02-555-9999', '서울 강남구', "
       "'1층', 'hong@example.com', '0')");
  auto& d = OpenNew();
  d.txtUpdate(3)->setText("홍길");
  // Set before the button is clicked, because the modal dialog runs inside that call. An ASSERT in
  // the handler leaves the handler only, so the checks after the click still run.
  OnModal("dlgSerchCustom", [](Form& f) {
    auto& s = static_cast<dlgSerchCustom&>(f);
    EXPECT_EQ(s.TxtSerch->text(), "홍길");
    s.BtnSerch_Click();
    ASSERT_EQ(s.fpSpread->MaxRows(), 1);
    s.BtnFunc_Click(0);
  });
  d.BtnSerchCustom_Click();
  EXPECT_EQ(d.txtUpdate(3)->text(), "홍길동");
  EXPECT_EQ(d.txtUpdate(4)->text(), "한빛상사");
  EXPECT_EQ(d.txtUpdate(5)->text(), "02-555-1234");
  EXPECT_EQ(d.txtUpdate(6)->text(), "010-1234-5678");
  EXPECT_EQ(d.txtUpdate(7)->text(), "02-555-9999");
  EXPECT_EQ(d.txtUpdate(8)->text(), "hong@example.com");
  // Only the start is compared; how the second address line is joined on is left open.
  EXPECT_TRUE(d.txtUpdate(13)->text().startsWith("서울 강남구"));
  d.Unload();
}

TEST_F(CounselEditorTest, AConsultationRemovedMeanwhileIsReportedNotSavedNorShown) {
  auto& d = Filled();
  d.BtnFunc_Click(0);
  const qint64 key = Scalar("SELECT MAX(CounKey) FROM Counsel").toLongLong();
  const QString gone = "☞ : 상담 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.";

  auto& e = OpenEdit(key);
  EXPECT_EQ(e.RecordKey(), key);
  EXPECT_EQ(e.txtUpdate(14)->text(), "대여문의");
  // The row goes while the editor holds it, as when another user deletes it. The save must report
  // this, keep the form open and leave the typed name in its box.
  Exec("DELETE FROM Counsel");
  e.txtUpdate(3)->setText("고객B");
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, gone);
  EXPECT_TRUE(IsFormLoaded("dlgUpdateCounsel"));
  EXPECT_EQ(e.txtUpdate(3)->text(), "고객B");
  EXPECT_EQ(Rows(), 0);  // never inserted in its place
  e.Unload();

  ClearMessages();
  auto& missing = OpenEdit(key);
  EXPECT_EQ(LastMessage().text, gone);
  // The key is 0 as for a new consultation, but pboolAdd is false. The complete save below must
  // therefore still insert nothing.
  EXPECT_EQ(missing.RecordKey(), 0);
  missing.txtUpdate(3)->setText("고객C");
  PickSubject(missing);
  missing.txtUpdate16->setPlainText("내용");
  missing.BtnFunc_Click(0);
  EXPECT_EQ(Rows(), 0);
  missing.Unload();
}

namespace {

// Every calendar opens on the consultation's own date; a day written into its
// field moves on to the time beside it.
TEST_F(CounselEditorTest, TheCalendarsStartOnTheConsultationsDateAndWriteTheirOwnField) {
  auto& d = OpenNew();
  d.txtUpdate(0)->setText("2026-11-05");
  // Calendar button 1 belongs to field 9 and button 2 to field 11. The start date is read from
  // field 0, so it is 2026-11-05 and not the clock's day.
  d.BtnDtSelect_Click(1);
  EXPECT_EQ(d.MonthView->Value(), QDate(2026, 11, 5));
  d.MonthView_DateClick(QDate(2026, 11, 20));
  EXPECT_EQ(d.txtUpdate(9)->text(), "2026-11-20");
  EXPECT_EQ(d.txtUpdate(0)->text(), "2026-11-05");
  // isVisibleTo asks whether the panel would show within the editor, so the check has meaning even
  // while the editor itself is not on screen.
  EXPECT_FALSE(d.PlMonthView->isVisibleTo(&d));
  d.BtnDtSelect_Click(2);
  d.btnMonthView_Click(0);  // today, on the program's clock
  EXPECT_EQ(d.txtUpdate(11)->text(), "2026-12-18");
  d.Unload();
}

// Enter in the subject field opens the subjects code list (group 56) on what was typed.
TEST_F(CounselEditorTest, EnterInTheSubjectOpensItsCodeListOnTheTypedText) {
  auto& d = OpenNew();
  // Set by the handler while sendEvent runs. Without it the case could not tell an opened code
  // list from a subject filled some other way.
  bool asked = false;
  OnModal("dlgBasicCode", [&](Form& f) {
    auto& picker = static_cast<dlgBasicCode&>(f);
    asked = picker.BasicType() == "56" && picker.nFrmNm == "dlgUpdateCounsel_14" && picker.TxtSerch->text() == "대여";
    codepicker::HandBack(picker.nFrmNm, {"56", QString::number(subject_), "대여문의", ""});
    f.Unload();
  });
  d.txtUpdate(14)->setText("대여");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(d.txtUpdate(14), &enter);
  EXPECT_TRUE(asked);
  EXPECT_EQ(d.txtUpdate(14)->text(), "대여문의");
  // The tag holds the code key beside the visible text; it is what the save needs for the subject.
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(14)), QString::number(subject_));
  d.Unload();
}

}  // namespace
