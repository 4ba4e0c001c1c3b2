/*
 * Drives the code list window and its editor through their handlers and controls, then checks grid
 * cells, stored BasicCode rows and message texts. CodeListTest inserts codes and opens the window;
 * CodeEditorTest builds on it and opens the editor without the list. Modal dialogs and questions
 * are answered by OnModal handlers and Answer, which must be set before the action that raises
 * them.
 */
#include "codes/frmbasicCode.h"

#include "codes/dlgUpdateBasicCd.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDate>
#include "platform/forms/DTPicker.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// The tail of the required-field message; the test puts the field's name in front of it.
const QString kBasicCodeListRequired = QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오.");

class CodeListTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // The forms are found by name in a registry that outlasts the test body, so they are unloaded
  // here, before the base fixture ends. The editor goes first because its callback may hold a
  // pointer to the list window.
  void TearDown() override {
    for (const char* name : {"dlgUpdateBasicCd", "frmbasicCode", "frmSpreadPrint"})
      if (auto* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    MarrowbyTest::TearDown();
  }

  // The arguments run in a different order from the columns: use state and position come before
  // the remark. A default QVariant is stored as NULL, so a code has no position unless one is
  // given. The key returned is the highest BasicCd, which is the new row's as long as keys grow.
  int AddCode(const QString& group, const QString& name, const QString& use = "1", const QVariant& order = {},
              const QVariant& remark = {}, const QString& regDt = "2024-03-05 10:00:00") {
    Exec("INSERT INTO BasicCode (BasicType, Value1, Value2, IsUse, OrderKey, RegDt) VALUES (?, ?, ?, ?, ?, ?)",
         {group, name, remark, use, order, regDt});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toInt();
  }

  // Activate brings the first query, so codes must be added before Open to be seen without a
  // refresh.
  frmbasicCode& Open() {
    auto& w = forms::Get<frmbasicCode>();
    w.Load();
    w.Activate();
    return w;
  }

  static QStringList Column(frmbasicCode& w, int col) {
    QStringList out;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) out << w.fpSpread->GetText(col, r);
    return out;
  }

  // Changing the index refreshes the list by itself. Choosing the group already shown changes
  // nothing and so starts no refresh.
  static void SelectGroup(frmbasicCode& w, const QString& group) {
    w.CbType->setCurrentIndex(w.CbType->findData(group));
  }
};

}  // namespace

// Of the four codes, the window's opening tab leaves out the unused one, and the group filter
// leaves out the one in "02". That leaves two rows, with the unpositioned code ahead of position
// 2.
TEST_F(CodeListTest, OpensOnTheInUseCodesOfTheFirstGroup) {
  AddCode("01", "매입처", "1", 2);
  AddCode("01", "매출처", "1", QVariant());
  AddCode("01", "폐업", "0", 1);
  AddCode("02", "렌탈", "1", 0);
  auto& w = Open();
  EXPECT_EQ(w.CbType->count(), 21);
  EXPECT_EQ(w.CbType->itemText(0), "거래처구분");
  EXPECT_EQ(w.CbType->itemData(20).toString(), "63");
  EXPECT_EQ(w.TabControl->tabText(1), "       사 용 중       ");
  EXPECT_EQ(w.TabControl->currentIndex(), 1);
  // A code without a position comes first.
  EXPECT_EQ(Column(w, 3), (QStringList{"매출처", "매입처"}));
  EXPECT_EQ(Column(w, 5), (QStringList{"사용중", "사용중"}));
  EXPECT_EQ(w.fpSpread->GetText(2, 0), "거래처구분");
  EXPECT_EQ(w.PlMain(0)->text(), "거래처구분 : 2건");

  w.TabControl->setCurrentIndex(0);
  // All three codes of the group now appear, ordered by position NULL, 1, 2.
  EXPECT_EQ(Column(w, 3), (QStringList{"매출처", "폐업", "매입처"}));
  w.TabControl->setCurrentIndex(2);
  EXPECT_EQ(Column(w, 5), QStringList{"사용안함"});
  EXPECT_EQ(w.fpSpread->ForeColorAt(5, 1), QColor(255, 0, 0));

  SelectGroup(w, "19");
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  // The heading follows the group even when the group has no rows.
  EXPECT_EQ(w.fpSpread->GetText(2, 0), "등록기관");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CodeListTest, TextAndRegistrationDayFilters) {
  // The three times sit on the edges of one day: its first second, its last second and the first
  // second of the next day.
  AddCode("04", "삼성", "1", 0, "국내", "2024-03-05 00:00:00");
  AddCode("04", "엘지", "1", 1, "국내", "2024-03-05 23:59:59");
  AddCode("04", "소니", "1", 2, "일본", "2024-03-06 00:00:00");
  auto& w = Open();
  SelectGroup(w, "04");
  w.TxtSerch->setText("   ");  // blanks only: no filter
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);

  // Index 1 searches the remark instead of the name, so the Japanese maker drops out.
  w.CbSerch->setCurrentIndex(1);
  w.TxtSerch->setText("국내");
  w.Form_KeyDown(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(Column(w, 3), (QStringList{"삼성", "엘지"}));

  w.TxtSerch->clear();
  w.DtpDt(0)->PickDate(QDate(2024, 3, 5));
  w.DtpDt(1)->PickDate(QDate(2024, 3, 5));
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);  // the dates count only while "등록일시" is chosen
  // CbDays starts no search of its own, hence the explicit click after it.
  w.CbDays->setCurrentIndex(1);
  w.BtnSerch_Click();
  EXPECT_EQ(Column(w, 3), (QStringList{"삼성", "엘지"}));
}

TEST_F(CodeListTest, NewAndEditGoThroughTheEditorAndRefreshTheList) {
  AddCode("13", "소형", "1", 0);
  auto& w = Open();
  SelectGroup(w, "13");
  // The handler is registered before F2 is pressed because the editor runs modally inside that key
  // call.
  OnModal("dlgUpdateBasicCd", [](Form& f) {
    auto& dlg = static_cast<dlgUpdateBasicCd&>(f);
    EXPECT_TRUE(dlg.pboolAdd);
    EXPECT_EQ(dlg.Caption(), "상품구분 등록");
    EXPECT_EQ(dlg.Group(), "13");
    EXPECT_EQ(dlg.CbCnt->count(), 2);  // "0" and "1" for a group of one code
    // The name is stored without its outer blanks, as the query for '대형' below shows, and a remark
    // of blanks only becomes NULL.
    dlg.txtUpdate(0)->setText(" 대형 ");
    dlg.txtUpdate(1)->setText("  ");
    // Position 1 places the new code after "소형", which holds 0.
    dlg.CbCnt->setCurrentIndex(1);
    dlg.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  });
  w.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "정상적으로 기초코드를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "기초코드 등록완료");
  const auto row = Query("SELECT Value1, Value2, IsUse, OrderKey FROM BasicCode WHERE BasicType = '13' AND Value1 = '대형'");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_TRUE(row.rows[0][1].isNull());
  EXPECT_EQ(row.rows[0][3].toInt(), 1);
  EXPECT_EQ(Column(w, 3), (QStringList{"소형", "대형"}));

  ClearMessages();
  // The edit reads the active cell, so this call picks the row; the row passed to the double click
  // below only has to be 1 or more.
  w.fpSpread->SetActiveCell(1, 2);
  OnModal("dlgUpdateBasicCd", [](Form& f) {
    auto& dlg = static_cast<dlgUpdateBasicCd&>(f);
    EXPECT_FALSE(dlg.pboolAdd);
    EXPECT_EQ(dlg.Caption(), "상품구분  수정");
    EXPECT_EQ(dlg.txtUpdate(0)->text(), "대형");
    EXPECT_EQ(dlg.CbCnt->currentText(), "1");
    EXPECT_TRUE(dlg.OptUseType(1)->isChecked());
    dlg.OptUseType(0)->setChecked(true);
    dlg.BtnFunc_Click(0);  // same name: no question
  });
  w.fpSpread_DblClick(3, 2);
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 기초코드를 수정 하였습니다."});
  EXPECT_EQ(Scalar("SELECT IsUse FROM BasicCode WHERE Value1 = '대형'").toString(), "0");
  // The edited code is now unused and leaves the in-use tab. One row remains, so the remembered
  // row 2 is out of range and is not selected.
  EXPECT_EQ(Column(w, 3), QStringList{"소형"});
}

// With no rows, both handlers return before their "select a row" message, so not even that may
// appear.
TEST_F(CodeListTest, EditOrDeleteOnAnEmptyGridDoNothing) {
  auto& w = Open();
  SelectGroup(w, "55");
  ASSERT_EQ(w.fpSpread->MaxRows(), 0);
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CodeListTest, DeleteAsksAndLeavesTheDecisionToTheProcedure) {
  const int used = AddCode("18", "지인소개", "1", 0);
  AddCode("18", "전단지", "1", 1);
  // Counsel.JoinPath holds the code's key, which makes the first code a used one that the
  // procedure refuses to delete.
  Exec("INSERT INTO Counsel (JoinPath) VALUES (?)", {used});
  auto& w = Open();
  SelectGroup(w, "18");

  Answer(vbYes);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);  // row 1: 지인소개
  // The question and the refusal. No completion message follows, because the call did not report
  // success.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text,
            "삭제확인 : 지인소개을(를) 삭제하시겠습니까.?\r\n\r\n"
            "※ 주의 : 이미 사용된 기초코드를 삭제 하실 경우 항목명의 표기가 되지 않습니다. \r\n\r\n"
            "가급적 '사용안함'처리를 하셔서 과거내역을 안전하게 보관하시길 바랍니다. ");
  EXPECT_EQ(Messages()[0].title, "기초코드 삭제");
  EXPECT_EQ(Messages()[1].text,
            "☞ : 기초코드 삭제 : 지인소개(으)로 등록된 상담내역이(가) 있습니다. 삭제 하실수 없습니다. "
            "비사용시 '사용안함'으로 수정하시길 바랍니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '18'").toInt(), 2);
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);  // refreshed all the same

  ClearMessages();
  // The second code has no reference, so the same steps delete it this time.
  w.fpSpread->SetActiveCell(1, 2);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 기초코드가 삭제 되었습니다.");
  EXPECT_EQ(Column(w, 3), QStringList{"지인소개"});
}

TEST_F(CodeListTest, ExcelWritesTheListNamedByTitleAndDate) {
  AddCode("01", "매입처");
  auto& w = Open();
  const QString folder = Home() + "/export";
  QDir().mkpath(folder);
  // The folder is queued before F6, so that the answer is ready when the export asks for it.
  testhooks::QueueFileAnswer(folder);
  w.Form_KeyDown(Qt::Key_F6, Qt::NoModifier);
  EXPECT_TRUE(QFile::exists(folder + "/" + ExportFileName("기초코드관리", QDate::currentDate())));
}

TEST_F(CodeListTest, WithoutTheReadRightTheListStaysEmpty) {
  AddCode("01", "매입처");
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  // The insert right is granted and only the read right withheld, so the outcome depends on IsRead
  // alone.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (7, 'G0000', '0', '1')");
  LoginAs(7, "1", 0, "김직원");
  // LoadUserRights reads the database, so it needs an open connection around it.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& w = Open();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  // Exactly one message: the first activation calls ShowCodeList directly, and the signals raised
  // while the window fills its controls must add none.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_NE(LastMessage().text.indexOf("사용권한이 없습니다"), -1);
}

// --- the code editor ---------------------------------------------------------

namespace {
class CodeEditorTest : public CodeListTest {
 protected:
  // Keeps the order the list window uses: mode and group first, then the stored record, then the
  // form itself. An empty key means there is no record to read.
  dlgUpdateBasicCd& Editor(bool add, const QString& group, const QString& key = {}) {
    auto& dlg = forms::Get<dlgUpdateBasicCd>();
    dlg.pboolAdd = add;
    dlg.SetGroup(group);
    if (!key.isEmpty()) dlg.Sp_GetBasicCode(key);
    dlg.Load();
    return dlg;
  }
};
}  // namespace

// Unused codes count too: three codes give the choices 0 to 3, four entries. A group without codes
// offers only 0.
TEST_F(CodeEditorTest, OrderListRunsFromZeroToTheGroupSize) {
  AddCode("14", "A");
  AddCode("14", "B", "0");
  const int c = AddCode("14", "C", "1", 2);
  auto& dlg = Editor(false, "14", QString::number(c));
  EXPECT_EQ(dlg.CbCnt->count(), 4);
  EXPECT_EQ(dlg.CbCnt->currentText(), "2");
  // Closed first, so that the next call starts with a fresh editor instead of one holding code C.
  dlg.Unload();
  auto& empty = Editor(true, "19");
  EXPECT_EQ(empty.CbCnt->count(), 1);
  EXPECT_EQ(empty.CbCnt->currentText(), "0");
  EXPECT_TRUE(empty.OptUseType(1)->isChecked());
}

// A group of one code would offer only 0 and 1. The stored 9 must still be shown, or saving
// without touching the position would change it.
TEST_F(CodeEditorTest, AStoredPositionBeyondTheListIsKept) {
  const int key = AddCode("14", "A", "1", 9);
  auto& dlg = Editor(false, "14", QString::number(key));
  EXPECT_EQ(dlg.CbCnt->currentText(), "9");
  dlg.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT OrderKey FROM BasicCode WHERE BasicCd = ?", {key}).toInt(), 9);
}

TEST_F(CodeEditorTest, RequiredNameAndTheDuplicateQuestion) {
  AddCode("12", "기본셋트");
  AddCode("13", "일반");
  auto& dlg = Editor(true, "12");
  dlg.txtUpdate(0)->setText("  ");
  dlg.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "기초코드" + kBasicCodeListRequired);
  EXPECT_EQ(LastMessage().title, "기초코드");

  ClearMessages();
  // The leading blank shows that names are compared after trimming. After "No" the field still
  // holds the text exactly as typed.
  dlg.txtUpdate(0)->setText(" 기본셋트");
  Answer(vbNo);
  dlg.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "이미 등록된 동일한 기초코드가 있습니다. 그래도 등록을 계속하시겠습니까?");
  EXPECT_EQ(LastMessage().title, "중복명칭 확인!!!");
  EXPECT_EQ(LastMessage().icon, vbInformation);
  EXPECT_TRUE(forms::Find("dlgUpdateBasicCd"));  // open with its entries
  EXPECT_EQ(dlg.txtUpdate(0)->text(), " 기본셋트");

  // The same name in another group asks nothing.
  ClearMessages();
  // "일반" exists only in group 13, so group 12 accepts it unasked, and the successful save closes
  // the editor.
  dlg.txtUpdate(0)->setText("일반");
  dlg.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 기초코드를 등록 하였습니다."});
  EXPECT_FALSE(forms::Find("dlgUpdateBasicCd"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '12' AND Value1 = '일반'").toInt(), 1);
}

TEST_F(CodeEditorTest, EscClosesWithoutSaving) {
  const int key = AddCode("12", "기본셋트");
  auto& dlg = Editor(false, "12", QString::number(key));
  dlg.txtUpdate(0)->setText("바뀐이름");
  dlg.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(forms::Find("dlgUpdateBasicCd"));
  EXPECT_EQ(Scalar("SELECT Value1 FROM BasicCode WHERE BasicCd = ?", {key}).toString(), "기본셋트");
  EXPECT_TRUE(Messages().isEmpty());
}

// The connection's own failure messages must be the only ones: when it does not open, ShowCodeList
// is skipped, so no query error follows. The list is opened first so that only the refresh meets
// the lost database.
TEST_F(CodeListTest, ARefreshWithoutADatabaseSaysSoOnceByTheConnection) {
  auto& w = Open();
  ClearMessages();
  LoseTenantDatabase();
  w.BtnSerch_Click();
  ExpectOnlyConnectionFailures(2);
}
