// The repair case editor, opened as the goods list and the goods editor open
// it, with its checks, completion questions, SMS and receipt; the dispatch
// editor.
#include "repair/dlgUpdateAS.h"
#include "repair/dlgUpdateRepair4.h"

#include "codes/CodePickerTargets.h"
#include "core/DBConnect.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "documents/PrintTestKit.h"
#include "goods/dlgGoodSelect.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "goods/frmGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// Seeds two branches, three staff members, a few codes, two customers and one item with key 5; the
// expected names and numbers in the tests come from these rows and AddCase. The helpers open the
// editor without showing it, while tests that start from a calling form reach it in an OnModal
// handler.
class RepairCaseTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // Default dates, case numbers and EditDt are checked against this clock: the first case of the
    // day is 2026121600001, received at 10:05.
    FixClock("2026-12-16 10:05");
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산점', '0'), (4, '대구점', '0')");
    // Staff 8 has left (UseType '1') and staff 9 belongs to branch 4, so a new case in branch 3
    // offers 김접수 alone.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType, AgentCd) VALUES "
         "(7, '김접수', 'kim', '0', 3), (8, '박퇴사', 'park', '1', 3), (9, '이대구', 'lee', '0', 4)");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES "
         "(5801, '58', '소음', '1'), (5901, '59', '부품교체', '1'), (301, '03', '현금', '1')");
    Exec("INSERT INTO Customer (CustCd, CustNm, HPhoneNo, TelNo, CorpNm) VALUES "
         "(1, '홍길동', '010-1234-5678', '02-555-1234', '길동상사'), (2, '임꺽정', '', '', '')");
    // GoodStatus starts at '0'; receiving a case must turn it to '1' and deleting the case must
    // turn it back.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus, GoodAgentCd) VALUES "
         "(5, 'C000000005', '캐논 R5', 'SN-5', '0', 3)");
  }
  void TearDown() override {
    // The starter of the SMS test refers to a local of that test, so it must be gone before
    // another test runs.
    SetSmsProgramStarter({});
    for (const char* name : {"dlgUpdateAS", "dlgUpdateRepair4", "dlgUpdateGood_Sub", "frmGood_Sub"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // A user of branch 3 with the goods list and repair rights.
  void LoginBranchUser() {
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate, IsDelete, IsPrint) VALUES "
         "(7, 'B0002', '1', '1', '1', '1', '1'), (7, 'B0006', '1', '1', '1', '1', '1')");
    LoginAs(7, "0", 3, "김접수");
    LoadRights();
  }
  // The reference holds until the form unloads, which a successful save does by itself, so a test
  // must not touch it after such a save.
  dlgUpdateAS& OpenNew() {
    auto& d = forms::Get<dlgUpdateAS>();
    d.pboolAdd = true;
    d.Load();
    return d;
  }
  dlgUpdateAS& OpenCase(int key) {
    auto& d = forms::Get<dlgUpdateAS>();
    d.pboolAdd = false;
    d.Sp_Get_AS(key);
    return d;
  }
  // What a pick of the code picker writes.
  static void Pick(const char* key, const char* code, const char* name) {
    // The key joins the form name and the field index: dlgUpdateAS_02 fills txtUpdate(2),
    // dlgUpdateAS_06 txtUpdate(6). The name is Korean and is therefore read as UTF-8.
    codepicker::HandBack(QString::fromLatin1(key), {QString(), QString::fromLatin1(code), QString::fromUtf8(name), {}});
  }
  // Gives the box both a name and the key in its Tag. The key is what counts as a choice: a name
  // typed without it is refused by the save.
  static void ChooseItem(dlgUpdateAS& d) {
    d.TxtSerch(1)->setText("캐논 R5");
    codepicker::SetTag(d.TxtSerch(1), "5");
  }
  // As a loader writes: no typing rule runs.
  static void Put(QLineEdit* box, const QString& text) {
    // While the guard lives the text handlers stand back, so a value such as 2026-1-5 or 25:99
    // reaches the box as written and the save has to judge it.
    BusyGuard busy;
    box->setText(text);
  }
  // Stores a case straight in the table, with 50000 charged and 20000 paid. Receiving staff and
  // branch are NULL unless given. GoodStatus is not touched, so a test that needs the item under
  // repair sets that itself.
  qint64 AddCase(const QString& status, const QVariant& sAdmin = {}, const QVariant& sAgent = {}) {
    // The number is the day and a five-digit count: in an empty table the count is 0 + 1, padded
    // to 00001, giving 2026121500001.
    Exec("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_SawonCd, S_AgentCd, S_ReceiptCd, "
         "S_Receipt, ResultAmt, PaidAmt, AdminCd, RegDt) VALUES (?, ?, 1, 5, '2026-12-15', '09:10', ?, ?, 5801, "
         "'전원 불량', 50000, 20000, 7, '2026-12-15 09:12:00')",
         {status, QStringLiteral("20261215%1").arg(Scalar("SELECT COUNT(*) + 1 FROM Good_AS").toInt(), 5, 10, QChar(u'0')),
          sAdmin, sAgent});
    return Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  }
  QString Stored(const char* column) {
    return Scalar(QStringLiteral("SELECT %1 FROM Good_AS ORDER BY ASKey DESC LIMIT 1").arg(QLatin1String(column)))
        .toString();
  }
  static QStringList Items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
};

}  // namespace

TEST_F(RepairCaseTest, TheGoodsListReceivesACaseUnderTheNextNumberOfTheDay) {
  LoginBranchUser();
  auto& list = forms::Get<frmGood_Sub>();
  list.Load();
  list.Activate();
  list.BtnSerch_Click();
  ASSERT_EQ(list.fpSpread->MaxRows(), 1);
  list.fpSpread->SetActiveCell(1, 1);
  // Registered meanwhile: the refresh after the save lists it.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, GoodAgentCd) VALUES (6, 'C6', '니콘 Z6', '0', 3)");
  bool shown = false;
  // The handler is set up before the click below, which shows the editor modally. The shown flag
  // proves that the checks in here ran; otherwise a button that opened nothing could go unnoticed.
  OnModal("dlgUpdateAS", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateAS&>(f);
    EXPECT_EQ(d.txtUpdate(0)->text(), "2026-12-16");
    EXPECT_EQ(d.txtUpdate(1)->text(), "10:05");
    EXPECT_TRUE(d.OptStatus(0)->isChecked());
    EXPECT_EQ(d.CbAgent(0)->currentText(), "부산점");
    EXPECT_EQ(d.CbAgent(1)->currentText(), "부산점");
    EXPECT_EQ(d.CbAgent(1)->itemText(0), "   --  처리 영업소 --");
    // Only the branch's active staff, nobody chosen.
    EXPECT_EQ(Items(d.CbAdmin(0)), (QStringList{"    --   접수자  --", "김접수"}));
    EXPECT_EQ(d.CbAdmin(0)->currentIndex(), 0);
    EXPECT_EQ(d.TxtSerch(1)->text(), "캐논 R5");
    EXPECT_EQ(d.PLRent(5)->text(), "C000000005");
    EXPECT_EQ(d.PLRent(9)->text(), "SN-5");
    d.CbAdmin(0)->setCurrentIndex(1);
    Pick("dlgUpdateAS_02", "5801", "소음");
    d.txtReceipt->setPlainText("셔터 소음");
    d.BtnFunc_Click(0);
  });
  list.BtnSubFunc_Click(1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(LastMessage().text, "정상적으로 해당 상품에 대한 수리내역을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "수리내역 등록완료");
  EXPECT_FALSE(forms::Find("dlgUpdateAS"));
  // The first eleven columns are compared as text. E_SawonCd stands last, at index 11, because it
  // must be NULL, which as text looks the same as an empty string.
  const auto row = Query("SELECT ASNo, ASStatus, GoodCd, S_Dt, S_Time, S_SawonCd, S_AgentCd, E_AgentCd, S_ReceiptCd, "
                         "S_Receipt, AdminCd, E_SawonCd FROM Good_AS");
  ASSERT_EQ(row.rows.size(), 1);
  const QStringList expected{"2026121600001", "0", "5", "2026-12-16", "10:05", "7", "3", "3", "5801", "셔터 소음", "7"};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(row.rows[0][i].toString(), expected[i]) << i;
  EXPECT_TRUE(row.rows[0][11].isNull());
  EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = 5").toString(), "1");
  // Item 6 was stored after the list had been read, so it can show up here only through a second
  // read.
  bool listed = false;
  for (int r = 1; r <= list.fpSpread->MaxRows(); ++r) listed = listed || list.fpSpread->GetText(1, r) == "6";
  EXPECT_TRUE(listed);
}

// One editor goes through the whole table and keeps its values, so a step relies on the earlier
// ones: the receipt item picked in the second is still there in the last. A step cannot simply be
// moved or run alone.
TEST_F(RepairCaseTest, SaveChecksStopWithTheirMessageAndSaveNothing) {
  auto& d = OpenNew();
  EXPECT_EQ(d.CbAgent(0)->currentIndex(), 0);  // head office: the title row
  const struct {
    const char* what;
    std::function<void()> set;
    const char* text;
    const char* title;
  } steps[] = {
      {"no receipt item", [] {}, "접수제목은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "접수제목"},
      {"an item name typed, none chosen",
       [&] {
         Pick("dlgUpdateAS_02", "5801", "소음");
         TypeText(d.TxtSerch(1), "캐논");
       },
       "필수항목 : 수리하실 상품을 반드시 선택하여 주십시오.!!!", "수리처리"},
      {"payment date of another form",
       [&] {
         ChooseItem(d);
         // The save empties this date when it refuses it, as the check after the loop shows, so
         // the next step need not remove it.
         Put(d.txtUpdate(11), "2026-1-5");
       },
       "잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.", "잘못된 날짜형식"},
      {"processing time past midnight", [&] { Put(d.txtUpdate(5), "25:99"); },
       "잘못된 시간형식 : 올바른 시간형식이 아닙니다. 다시 확인하여 주십시오.", "잘못된 시간형식"},
      {"processed before it was received",
       [&] {
         // 2026-12-15 09:00 lies before the receipt at 2026-12-16 10:05, which the editor filled
         // in by default. Both values are valid by themselves, so what fails is the comparison.
         Put(d.txtUpdate(5), "09:00");
         Put(d.txtUpdate(4), "2026-12-15");
       },
       "잘못된 처리일시 : 처리일시가 접수일시보다 이전입니다. 다시 확인하여 주십시오.", "처리일시"},
      {"done by hand without a processing date",
       [&] {
         Put(d.txtUpdate(4), "");
         Put(d.txtUpdate(5), "");
         d.OptStatus(2)->setChecked(true);
       },
       "처리일시은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "처리일시"},
  };
  for (const auto& s : steps) {
    s.set();
    // Cleared for each step, so that a size of 1 means this save stopped at its first fault.
    ClearMessages();
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1) << s.what;
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(s.text)) << s.what;
    EXPECT_EQ(LastMessage().title, QString::fromUtf8(s.title)) << s.what;
  }
  EXPECT_TRUE(d.txtUpdate(11)->text().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS").toInt(), 0);
  EXPECT_TRUE(forms::Find("dlgUpdateAS"));
}

// Status, processing date, time and result, the answers given: the status
// saved, or the message that stops the save.
TEST_F(RepairCaseTest, CompletionQuestionsTable) {
  const QString dateQ = "처리일시 : 처리일시가 있습니다. 현재 처리상태를 '완료' 상태로 변경 하시겠습니까";
  const QString resultQ = "처리결과 : 처리결과가 있습니다. 현재 처리상태를 '완료' 상태로 변경 하시겠습니까";
  // A Yes to the date question settles the status: the first row has a result too, yet resultQ is
  // not asked. After a No the result question follows, as in the second row, where its Yes still
  // saves '2'. A done case needs both date and time, so the fourth and fifth rows are refused in
  // spite of the Yes.
  const struct {
    const char* what;
    int status;
    bool date, time, result;
    QList<int> answers;
    QStringList questions;
    const char* saved;  // nullptr: refused with `stop`
    const char* stop;
  } cases[] = {
      {"received, date, Yes", 0, true, true, true, {vbYes}, {dateQ}, "2", nullptr},
      {"received, date and result, No then Yes", 0, true, true, true, {vbNo, vbYes}, {dateQ, resultQ}, "2", nullptr},
      {"in progress, date, No", 1, true, true, false, {vbNo}, {dateQ}, "1", nullptr},
      {"received, result only, Yes", 0, false, false, true, {vbYes}, {resultQ}, nullptr,
       "처리일시은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"made done by a Yes without a time", 0, true, false, true, {vbYes}, {dateQ}, nullptr,
       "처리시간은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"held with processing data: no question", 3, true, true, true, {}, {}, "3", nullptr},
      {"cancelled: no question", 4, true, false, false, {}, {}, "4", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stored reads the newest row and a refused save is checked by a count of 0, so rows of the
    // case before must go.
    Exec("DELETE FROM Good_AS");
    auto& d = OpenNew();
    ChooseItem(d);
    Pick("dlgUpdateAS_02", "5801", "소음");
    d.OptStatus(c.status)->setChecked(true);
    if (c.date) Put(d.txtUpdate(4), "2026-12-16");
    if (c.time) Put(d.txtUpdate(5), "11:00");
    if (c.result) Pick("dlgUpdateAS_06", "5901", "부품교체");
    ClearMessages();
    for (int a : c.answers) Answer(a);
    d.BtnFunc_Click(0);
    QStringList asked;
    // The title is compared whole, so the message after a save, titled 수리내역 등록완료, does not count
    // as a question.
    for (const ShownMessage& m : Messages())
      if (m.title == "수리내역 등록") asked << m.text;
    EXPECT_EQ(asked, c.questions);
    if (c.saved) {
      EXPECT_EQ(Stored("ASStatus"), c.saved);
      EXPECT_FALSE(forms::Find("dlgUpdateAS"));
    } else {
      EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.stop));
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS").toInt(), 0);
      d.Unload();
    }
  }
}

// The case was received by staff 8, who has left, in branch 4, which is not the user's. Loading
// must show both and saving must write them back, or an edit of the remark would change who
// received the case.
TEST_F(RepairCaseTest, AStaffMemberWhoLeftAndAnotherBranchSurviveAnEdit) {
  LoginBranchUser();
  const qint64 key = AddCase("1", 8, 4);
  auto& d = OpenCase(int(key));
  EXPECT_EQ(d.PLRent(0)->text(), "2026121500001");
  EXPECT_FALSE(d.LblTitle11(2)->isHidden());
  EXPECT_TRUE(d.OptStatus(1)->isChecked());
  EXPECT_EQ(d.TxtSerch(0)->text(), "홍길동");
  EXPECT_EQ(d.PLRent(8)->text(), "010-1234-5678");
  EXPECT_EQ(d.txtUpdate(2)->text(), "소음");
  EXPECT_EQ(d.txtUpdate(8)->text(), "50,000");
  // 50,000 charged less 20,000 paid; after 45,000 is typed below it falls to 5,000.
  EXPECT_EQ(d.txtUpdate(10)->text(), "30,000");
  EXPECT_EQ(d.LblRegDt(0)->text(), "등록일시 : 2026-12-15 09:12:00, 등록자 : 김접수");
  EXPECT_TRUE(d.LblRegDt(1)->text().isEmpty());
  EXPECT_EQ(d.CbAdmin(0)->itemText(0), "   --  접수자 --");
  EXPECT_EQ(d.CbAdmin(0)->currentText(), "박퇴사");
  EXPECT_EQ(d.CbAgent(0)->currentText(), "대구점");
  EXPECT_EQ(d.CbAdmin(1)->currentIndex(), 0);
  // The unpaid amount follows the charge and the payment.
  d.txtUpdate(12)->clear();
  TypeText(d.txtUpdate(12), "45000");
  EXPECT_EQ(d.txtUpdate(10)->text(), "5,000");
  d.txtUpdate(13)->setText("부품 대기");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 해당 상품에 대한 수리내역을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "수리내역 수정완료");
  const auto row = Query("SELECT S_SawonCd, S_AgentCd, E_SawonCd, PaidAmt, Remark, UpdateAdminCd, EditDt, ASNo "
                         "FROM Good_AS WHERE ASKey = ?",
                         {key});
  EXPECT_EQ(row.rows[0][0].toInt(), 8);
  EXPECT_EQ(row.rows[0][1].toInt(), 4);
  // The title row of a staff list is stored as NULL, not as a code of 0.
  EXPECT_TRUE(row.rows[0][2].isNull());
  EXPECT_EQ(row.rows[0][3].toInt(), 45000);
  EXPECT_EQ(row.rows[0][4].toString(), "부품 대기");
  EXPECT_EQ(row.rows[0][5].toInt(), 7);
  EXPECT_EQ(row.rows[0][6].toString(), "2026-12-16 10:05:00");
  EXPECT_EQ(row.rows[0][7].toString(), "2026121500001");
}

// The row is deleted behind the open editor, so the update finds nothing to change. That must
// count as a failure, not as a save, and the editor keeps its values so that the user loses
// nothing typed.
TEST_F(RepairCaseTest, ACaseGoneMeanwhileIsReportedAndTheEditorStays) {
  const qint64 key = AddCase("0");
  auto& d = OpenCase(int(key));
  Exec("DELETE FROM Good_AS");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text,
            "☞ : 저장 실패 : 해당 수리내역이 없습니다. 다른 사용자가 이미 삭제하였는지 다시 조회하여 확인하여 주십시오.");
  EXPECT_TRUE(forms::Find("dlgUpdateAS"));
  EXPECT_EQ(d.TxtSerch(0)->text(), "홍길동");
}

TEST_F(RepairCaseTest, SmsGoesOnlyToAMobileNumber) {
  // An empty file plays the SMS program. The starter below notes the path it is given and reports
  // success, so no program runs.
  QFile program(Home() + "/Pelliset");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  QStringList started;
  SetSmsProgramStarter([&](const QString& program, const QStringList&) {
    started << program;
    return true;
  });
  Exec("UPDATE Customer SET HPhoneNo = '' WHERE CustCd = 1");
  auto& d = OpenCase(int(AddCase("0")));
  d.BtnSMS_Click();
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(Messages().isEmpty());
  // The number is taken from the label, not read again from the customer, so changing the label is
  // enough.
  d.PLRent(8)->setText("010-9876-5432");
  d.BtnSMS_Click();
  EXPECT_EQ(started.size(), 1);
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  EXPECT_EQ(data.readAll(), SmsDataRecord("1", "홍길동", "010-9876-5432"));
}

// Drives the case editor from the goods editor, and checks that its list of cases and the item's
// status follow the changes.
TEST_F(RepairCaseTest, TheGoodsEditorEditsAndDeletesItsItemsCases) {
  const qint64 key = AddCase("0");
  // AddCase leaves the item at '0'; it is set to '1' so that the return to '0' after the delete
  // means something.
  Exec("UPDATE Good_Sub SET GoodStatus = '1' WHERE GoodCd = 5");
  auto& goods = forms::Get<dlgUpdateGood_Sub>();
  goods.pboolAdd = false;
  OnModal("dlgUpdateGood_Sub", [](Form&) {});
  goods.Sp_GetGood(5);
  goods.show();
  goods.OptTab_Click(1);
  ASSERT_EQ(goods.fpSpread->MaxRows(), 1);
  goods.fpSpread->SetActiveCell(1, 1);
  bool shown = false;
  OnModal("dlgUpdateAS", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateAS&>(f);
    EXPECT_EQ(d.Caption(), "수리내역 수정");
    EXPECT_EQ(d.PLTitle->text(), "수리내역 수정");
    EXPECT_EQ(d.record.key, QString::number(key));
    EXPECT_EQ(d.TxtSerch(1)->text(), "캐논 R5");
    d.OptStatus(1)->setChecked(true);
    d.BtnFunc_Click(0);
  });
  goods.BtnSubFunc_Click(1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(LastMessage().title, "수리내역 수정완료");
  EXPECT_EQ(goods.fpSpread->GetText(2, 1), "진행중");  // the tab was read again

  Answer(vbYes);
  goods.BtnSubFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 접수내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_AS").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = 5").toString(), "0");
  EXPECT_EQ(goods.fpSpread->MaxRows(), 0);
}

TEST_F(RepairCaseTest, TheReceiptPrintsTheStoredCase) {
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::RepairReceipt, "REPAIR"));
  Exec("DELETE FROM Setup");
  Exec("INSERT INTO Setup (SetupNo, CompanyNm, TelNo) VALUES (1, '마로비렌탈', '051-000-1111')");
  const qint64 key = AddCase("0", 7, 3);
  documents::OpenedCopies copies;
  auto& d = OpenCase(int(key));
  d.BtnFunc_Click(2);
  ASSERT_EQ(copies.paths.size(), 1);
  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  ASSERT_TRUE(reader.Open(copies.paths.first()));
  ASSERT_TRUE(reader.ReadSheet("Vintrel", sheet));
  auto at = [&](const char* address) {
    int row = 0, col = 0;
    documents::CellAddress(address, &row, &col);
    return sheet.Text(row, col);
  };
  // Some cells join two values: F3 is the receipt date and time, B18 the company name and
  // telephone number with two spaces between.
  const QList<QPair<const char*, QString>> cells{
      {"A1", "접 수 증"},   {"B3", "2026121500001"}, {"F3", "2026-12-15 09:10"}, {"B5", "홍길동"},
      {"F5", "길동상사"},   {"B6", "02-555-1234"},   {"F6", "010-1234-5678"},    {"B8", "C000000005"},
      {"F8", "캐논 R5"},    {"B9", "SN-5"},          {"B11", "소음"},            {"B12", "전원 불량"},
      {"B16", "김접수"},    {"F16", "부산점"},       {"B18", "마로비렌탈  051-000-1111"}};
  for (const auto& [address, text] : cells) EXPECT_EQ(at(address), text) << address;

  // A new case has nothing to print yet.
  d.Unload();
  auto& n = OpenNew();
  n.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().title, "수리 접수증");
  EXPECT_EQ(copies.paths.size(), 1);
}

// Vehicle 11 has a model but no branch, vehicle 12 a branch but model 99, which CarCode lacks.
// Between them they cover both gaps the editor's query has to bridge.
TEST_F(RepairCaseTest, TheDispatchEditorNeedsAVehicle) {
  Exec("INSERT INTO CarCode (CarSubID, CarSubNm) VALUES (1, '포터')");
  Exec("INSERT INTO Car (CarID, CarNo, CarYear, CarSubID, AgentCd) VALUES (11, '12가3456', '2024', 1, NULL), "
       "(12, '34나5678', '2023', 99, 4)");
  LoginAs(7, "0", 3);
  auto& d = forms::Get<dlgUpdateRepair4>();
  d.pboolAdd = true;
  d.Load();
  EXPECT_EQ(d.txtUpdate(0)->text(), "2026-12-16");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "차량선택 : 출동 차량을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "차량선택");
  d.SetCar(11);
  EXPECT_EQ(d.PLRent(0)->text(), "12가3456");
  EXPECT_EQ(d.PLRent(1)->text(), "포터");
  EXPECT_EQ(d.PLRent(5)->text(), "");  // head office
  TypeText(d.txtUpdate(1), "1230");
  EXPECT_EQ(d.txtUpdate(1)->text(), "12:30");
  d.txtUpdate(2)->setText("해운대");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 해당 차량에 대한 현장출동 내역을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "현장출동 등록완료");
  const auto row = Query("SELECT CarID, MoveDt, MoveTime, MoveArea, AgentCd, AdminCd FROM CarRepair4");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][0].toInt(), 11);
  EXPECT_EQ(row.rows[0][2].toString(), "12:30");
  EXPECT_EQ(row.rows[0][4].toInt(), 3);  // the user's branch, not the vehicle's

  // A vehicle whose model is gone still loads; an edit of a gone record fails.
  Exec("UPDATE CarRepair4 SET CarID = 12");
  auto& e = forms::Get<dlgUpdateRepair4>();
  e.pboolAdd = false;
  e.Sp_GetCarRepair4(Scalar("SELECT CarRpID FROM CarRepair4").toInt());
  EXPECT_EQ(e.PLRent(0)->text(), "34나5678");
  EXPECT_EQ(e.PLRent(5)->text(), "대구점");
  EXPECT_EQ(e.txtUpdate(2)->text(), "해운대");
  // The record goes after it was loaded, so the update changes no row and the save fails.
  Exec("DELETE FROM CarRepair4");
  ClearMessages();
  e.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "☞ : " + kNoRowChangedMessage);
  EXPECT_TRUE(forms::Find("dlgUpdateRepair4"));
}

TEST_F(RepairCaseTest, TheGoodsFinderLooksForTheTypedName) {
  auto& d = OpenNew();
  TypeText(d.TxtSerch(1), "캐논");
  QString searched;
  QStringList listed;
  OnModal("dlgGoodSelect", [&](Form& f) {
    auto& picker = static_cast<dlgGoodSelect&>(f);
    searched = picker.TxtSerch->text();
    for (int r = 1; r <= picker.fpSpread->MaxRows(); ++r) listed << picker.fpSpread->GetText(8, r);
    picker.Unload();
  });
  d.BtnSerch_Click(1);
  EXPECT_EQ(searched, "캐논");
  EXPECT_EQ(listed, QStringList{"캐논 R5"});
  // A chosen item's name is no search: the finder opens as it was left.
  ChooseItem(d);
  OnModal("dlgGoodSelect", [&](Form& f) {
    searched = static_cast<dlgGoodSelect&>(f).TxtSerch->text();
    f.Unload();
  });
  d.BtnSerch_Click(1);
  // The variable still held 캐논 from the first round, so an empty value also proves that the second
  // finder was opened.
  EXPECT_TRUE(searched.isEmpty());
}
