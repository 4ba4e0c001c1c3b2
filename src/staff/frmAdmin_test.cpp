/*
 * Drives the staff list window against a test database: it searches and filters the rows, then
 * runs the commands for editing, deleting, rights, export, print, text messages and mail. SetUp
 * stores three staff members whose keys the tests keep. A window test signs in a user, opens the
 * form, selects a row where the command needs one, and passes a command number to BtnFunc_Click.
 * It then checks the grid, the messages or the tables. The last test leaves the window out and
 * runs the query itself with plain filter values.
 */
#include "staff/frmAdmin.h"

#include "core/ModMakeSMS.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "staff/StaffTest.h"
#include "staff/dlgUpdateAdmin.h"
#include "staff/dlgUpdateAdminView.h"
#include "messaging/MailTestKit.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

using namespace vb;

namespace {

// Two of the three staff members have no branch and one belongs to a branch, so order and branch
// limits show. 이사원 is retired and has only a landline, while 김직원 has the only mobile number and
// resident number. Several expectations below rest on these differences.
class StaffListTest : public StaffTest {
 protected:
  void SetUp() override {
    StaffTest::SetUp();
    branch_ = AddAgent("부산지점");
    boss_ = AddStaff("관리자", "boss", "0", QVariant(QMetaType::fromType<int>()), "1");
    kim_ = AddStaff("김직원", "kim", "1", branch_);
    Exec("UPDATE Admin SET HPhoneNo = '010-1234-5678', JuminNo = '750505-2345678' WHERE AdminCd = ?", {kim_});
    lee_ = AddStaff("이사원", "lee", "1");
    Exec("UPDATE Admin SET TelNo = '0212345678', UseType = '1' WHERE AdminCd = ?", {lee_});
  }
  // Each test signs in before calling this, because what the list shows and allows depends on the
  // user. Load comes before Activate, and the returned reference is the registered form, not a
  // copy.
  frmAdmin& Open() {
    auto& f = forms::Get<frmAdmin>();
    f.Load();
    f.Activate();
    return f;
  }
  // Collects column 3, the staff name, from top to bottom, so comparing the result checks the sort
  // order as well as the rows found. Grid rows count from 1, and an empty grid gives an empty
  // list.
  QStringList Names(frmAdmin& f) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << f.fpSpread->GetText(3, r);
    return out;
  }
  // Finds the row by the staff number in column 1. If the key is not listed, the active cell stays
  // where it was and a following command would act on that other row.
  void Select(frmAdmin& f, int key) {
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
      if (f.fpSpread->GetText(1, r).toInt() == key) f.fpSpread->SetActiveCell(1, r);
  }
  int branch_ = 0, boss_ = 0, kim_ = 0, lee_ = 0;
};

}  // namespace

TEST_F(StaffListTest, TheListShowsHeadOfficeFirstAndHidesMostOfTheResidentNumber) {
  SignIn(boss_, "0");
  auto& f = Open();
  ASSERT_EQ(Names(f), QStringList({"관리자", "이사원", "김직원"}));
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "본사");
  EXPECT_EQ(f.fpSpread->GetText(2, 3), "부산지점");
  EXPECT_EQ(f.fpSpread->GetText(4, 3), "750505-*******");
  EXPECT_EQ(f.fpSpread->GetText(6, 2), "퇴사");
  EXPECT_EQ(f.fpSpread->ForeColorAt(6, 2), QColor(255, 0, 0));
  EXPECT_EQ(f.fpSpread->GetText(7, 1), "관리자");
  EXPECT_EQ(f.fpSpread->ForeColorAt(7, 1), QColor(0, 0, 255));

  // The field is the position in the search box: 0 name, 2 resident number, 3 telephone. Telephone
  // text matches without hyphens on both sides: "02-1234" becomes 021234, which begins the stored
  // 0212345678. The resident number matches only in its visible part, so "5-2" finds nothing
  // although the stored 750505-2345678 contains it. A "%" is plain text, not a wildcard.
  const struct {
    int field;
    const char* text;
    QStringList found;
  } cases[] = {
      {2, "750505", {"김직원"}},
      {2, "2345678", {}},  // the hidden part is not searched
      {2, "5-2", {}},
      {3, "010-1234", {"김직원"}},
      {3, "02-1234", {"이사원"}},
      {0, "직원", {"김직원"}},
      {0, "%", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(c.text);
    f.BtnSerch_Click();
    EXPECT_EQ(Names(f), c.found);
  }
  // The last case left "%" in the box, which would keep the list empty whatever the state box
  // says.
  f.TxtSerch->clear();
  f.CbAdminUse->setCurrentIndex(2);
  f.BtnSerch_Click();
  EXPECT_EQ(Names(f), QStringList{"이사원"});
  // Back to both states before the tab changes, since the retired filter would otherwise hide the
  // administrator. Changing the tab searches without the search button.
  f.CbAdminUse->setCurrentIndex(0);
  f.TabControl->setCurrentIndex(1);
  EXPECT_EQ(Names(f), QStringList{"관리자"});
}

TEST_F(StaffListTest, TheDateSearchTakesWholeDaysAndRowsNeverEditedAreNotEdited) {
  // The clock is fixed before the form opens because both date boxes start on the current day.
  FixClock("2024-03-09 11:00");
  // The three registration times sit on the edges of 5 March: one second before it, its first
  // second, and the first second after it. A search from the 5th to the 5th must therefore find
  // 이사원 alone. The edit time 23:59:59 checks that the last second of the end day still counts.
  Exec("UPDATE Admin SET RegDt = '2024-03-04 23:59:59' WHERE AdminCd = ?", {kim_});
  Exec("UPDATE Admin SET RegDt = '2024-03-05 00:00:00', EditDt = '2024-03-05 23:59:59' WHERE AdminCd = ?", {lee_});
  Exec("UPDATE Admin SET RegDt = '2024-03-06 00:00:00', EditDt = '2024-03-05 08:00:00' WHERE AdminCd = ?", {boss_});
  SignIn(boss_, "0");
  auto& f = Open();
  EXPECT_EQ(f.DtpDt(0)->Date(), QDate(2024, 3, 9));
  EXPECT_EQ(f.DtpDt(1)->Date(), QDate(2024, 3, 9));
  // Choosing the field and the days does not search by itself.
  f.CbDays->setCurrentIndex(1);
  f.DtpDt(0)->PickDate(QDate(2024, 3, 5));
  f.DtpDt(1)->PickDate(QDate(2024, 3, 5));
  EXPECT_EQ(Names(f).size(), 3);

  // In the days column, 0 means no date condition, 1 the registration date and 2 the edit date.
  // With 0 even a reversed range finds everybody, because the dates are ignored. With 2 the same
  // reversed range finds nobody, as the two days are not swapped.
  const struct {
    int days;
    QDate from, to;
    QStringList found;
  } cases[] = {
      {1, {2024, 3, 5}, {2024, 3, 5}, {"이사원"}},
      {1, {2024, 3, 4}, {2024, 3, 6}, {"관리자", "이사원", "김직원"}},
      {2, {2024, 3, 5}, {2024, 3, 5}, {"관리자", "이사원"}},  // 김직원 was never edited
      {2, {2024, 3, 6}, {2024, 3, 5}, {}},                    // from after to
      {0, {2024, 3, 6}, {2024, 3, 5}, {"관리자", "이사원", "김직원"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.toString().toStdString() + " " + std::to_string(c.days));
    f.CbDays->setCurrentIndex(c.days);
    f.DtpDt(0)->PickDate(c.from);
    f.DtpDt(1)->PickDate(c.to);
    f.BtnSerch_Click();
    EXPECT_EQ(Names(f), c.found);
  }
}

TEST_F(StaffListTest, ABranchUserSeesOnlyHisBranchAndOpensOnlyHisOwnRow) {
  // A colleague in the same branch, so the row is listed and the refusal below comes from opening
  // it, not from its absence.
  const int other = AddStaff("박지점", "park", "1", branch_);
  // With the update right granted, the refusal to edit must come from the user role and not from a
  // missing module right.
  Exec("UPDATE AdminView SET IsRead = '1', IsUpdate = '1', IsDelete = '1' WHERE AdminCd = ? AND ModuleCd = 'G0001'",
       {kim_});
  SignIn(kim_, "1", branch_, "김직원");
  auto& f = Open();
  ASSERT_EQ(Names(f), QStringList({"김직원", "박지점"}));
  Select(f, other);
  f.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "현재 접속하신 사용자 : 김직원님은 사용자권한 상태입니다. 사용하실 권한이 없습니다.");
  EXPECT_EQ(LastMessage().title, "사용자권한");
  f.BtnFunc_Click(6);
  EXPECT_EQ(LastMessage().title, "권한설정");

  // Starts false so that the test also fails when the editor never opens. The handler is set
  // before the click because the dialog runs while the click is still being handled.
  bool opened = false;
  OnModal("dlgUpdateAdmin", [&](Form& form) {
    auto& d = static_cast<dlgUpdateAdmin&>(form);
    opened = d.txtUpdate(0)->text() == QString::number(kim_);
  });
  Select(f, kim_);
  f.BtnFunc_Click(1);
  EXPECT_TRUE(opened);
}

TEST_F(StaffListTest, DeletingTakesTheRightsRowsAlongButNeverOnesOwnRow) {
  SignIn(boss_, "0");
  auto& f = Open();
  Select(f, boss_);
  // Cleared so that the count of one covers this command alone: the refusal appears with no other
  // message beside it.
  ClearMessages();
  f.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "삭제 : 현재 접속하신 본인의 직원정보는 삭제하실 수 없습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", {boss_}).toInt(), 1);

  Select(f, kim_);
  // The reply is set before the click, since the question is asked inside the command. Answering
  // no must leave the row in place.
  Answer(vbNo);
  f.BtnFunc_Click(2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", {kim_}).toInt(), 1);

  Select(f, kim_);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", {kim_}).toInt(), 0);
  // The rights rows are keyed by the same staff number and must go together with the staff row, or
  // they would belong to nobody.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AdminView WHERE AdminCd = ?", {kim_}).toInt(), 0);
  // The deleted name disappears without a click on search, so the command refreshes the list
  // itself.
  EXPECT_EQ(Names(f), QStringList({"관리자", "이사원"}));
}

TEST_F(StaffListTest, AUserDeletesNoAdministrator) {
  // The delete right is granted on purpose, so that only the role of the chosen row, an
  // administrator, can cause the refusal.
  Exec("UPDATE AdminView SET IsRead = '1', IsDelete = '1' WHERE AdminCd = ? AND ModuleCd = 'G0001'", {lee_});
  SignIn(lee_, "1", 0, "이사원");
  auto& f = Open();
  Select(f, boss_);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제 : 관리자 권한의 직원은 관리자만 삭제하실 수 있습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Admin WHERE AdminCd = ?", {boss_}).toInt(), 1);
}

TEST_F(StaffListTest, TheRightsCommandOpensTheEditorOnTheRow) {
  LoginAs(0);
  auto& f = Open();
  Select(f, kim_);
  QString tag, title;
  int rows = 0;
  // The handler copies the values out while the dialog is open, and they are compared after the
  // command returns.
  OnModal("dlgUpdateAdminView", [&](Form& form) {
    auto& d = static_cast<dlgUpdateAdminView&>(form);
    tag = d.record.key;
    title = d.PLTitle->text();
    rows = d.fpSpread->MaxRows();
  });
  f.BtnFunc_Click(6);
  EXPECT_EQ(tag, QString::number(kim_));
  EXPECT_EQ(title, "    (김직원)");
  // The rights editor shows one row for each module in AdminModule, so the expected count is read
  // from the table instead of being fixed here.
  EXPECT_EQ(rows, Scalar("SELECT COUNT(*) FROM AdminModule").toInt());
}

TEST_F(StaffListTest, TextMessagesGoToTheSenderForMobileRowsOnly) {
  QStringList started;
  // Replaces the program start with a recorder, so no process runs. Program and arguments go into
  // one flat list, and a start with a single argument adds two entries.
  SetSmsProgramStarter([&](const QString& program, const QStringList& args) {
    started << program << args;
    return true;
  });
  // Creates an empty file at the path that is later expected as the started program.
  QFile exe(Home() + "/Pelliset");
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.close();
  LoginAs(0, "0", 0, "관리자");
  auto& f = Open();
  f.BtnFunc_Click(7);
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  const QByteArray bytes = data.readAll();
  // One record is 247 bytes long, so this size means one recipient. The staff number fills 20
  // bytes from offset 1, and the telephone number fills 16 bytes from offset 41: 13 characters and
  // three blanks.
  ASSERT_EQ(bytes.size(), 247);  // only 김직원 has a mobile number
  EXPECT_EQ(bytes.left(1), "S");
  EXPECT_EQ(bytes.mid(1, 20).trimmed(), QByteArray::number(kim_));
  EXPECT_EQ(bytes.mid(41, 16), "010-1234-5678   ");
  EXPECT_EQ(bytes.right(1), "\r");
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[0], Home() + "/Pelliset");
  // The connection values of either engine, never the password.
  EXPECT_EQ(started[1], QStringList({gDBName, gDBServer, gDBPort, gDBUser, "", "0", "관리자", "1234567890"}).join("■"));

  f.CbSerch->setCurrentIndex(0);
  f.TxtSerch->setText("이사원");
  f.BtnSerch_Click();
  f.BtnFunc_Click(7);
  EXPECT_EQ(LastMessage().text, "문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!");
  // The data file of the first sending must be gone too, so a refused sending leaves no earlier
  // recipients behind.
  EXPECT_FALSE(QFile::exists(Home() + "/SMSData"));
  EXPECT_EQ(started.size(), 2);
  // The recorder holds a reference to the local list and would outlive it, so the real start is
  // put back before the test ends.
  SetSmsProgramStarter([](const QString& p, const QStringList& a) { return QProcess::startDetached(p, a); });
}

TEST_F(StaffListTest, MailGoesToTheComposeWindowForRowsWithAnAddressOnly) {
  // The blanks around this address must be removed before it is used. The next one has no @ and
  // does not count as an address, so its owner is left out.
  Exec("UPDATE Admin SET MailAddr = ' kim@example.kr ' WHERE AdminCd = ?", {kim_});
  Exec("UPDATE Admin SET MailAddr = 'lee.example.kr' WHERE AdminCd = ?", {lee_});
  QList<QStringList> shown;
  // Adds one entry for each compose window, holding its recipients. That is how the second, empty
  // window can be told from no window at all.
  mailtest::RecordCompose(&shown);
  LoginAs(0, "0", 0, "관리자");
  auto& f = Open();
  f.BtnFunc_Click(8);
  EXPECT_EQ(shown, QList<QStringList>{{"1|김직원|kim@example.kr"}});

  // No address at all still opens the window, without recipients.
  f.TxtSerch->setText("이사원");
  f.BtnSerch_Click();
  f.BtnFunc_Click(8);
  EXPECT_EQ(shown, (QList<QStringList>{{"1|김직원|kim@example.kr"}, {}}));
}

// Excel and print ask the print right first, also of an empty list, which
// then makes nothing.
TEST_F(StaffListTest, ExcelAndPrintAskThePrintRightFirstAlsoOfAnEmptyList) {
  // Read and summary rights let the list open, while the print right is still missing.
  Exec("UPDATE AdminView SET IsRead = '1', IsReadSum = '1' WHERE AdminCd = ? AND ModuleCd = 'G0001'", {lee_});
  SignIn(lee_, "1", 0, "이사원");
  auto& f = Open();
  f.TxtSerch->setText("없는이름");
  f.BtnSerch_Click();
  ASSERT_EQ(f.fpSpread->MaxRows(), 0);
  for (int command : {3, 4}) {
    SCOPED_TRACE(command);
    ClearMessages();
    f.BtnFunc_Click(command);
    // A single message shows that the right is asked first and that nothing is said about the
    // empty list.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다.")) << LastMessage().text.toStdString();
  }
  Exec("UPDATE AdminView SET IsPrint = '1' WHERE AdminCd = ? AND ModuleCd = 'G0001'", {lee_});
  // Signs in again after the grant, before the same commands are repeated on the still empty list.
  SignIn(lee_, "1", 0, "이사원");
  for (int command : {3, 4}) {
    ClearMessages();
    f.BtnFunc_Click(command);
    EXPECT_TRUE(Messages().isEmpty());
  }
}

// The list's query alone, on the test database: each value under its
// caption, and the filters as plain values.
TEST_F(StaffListTest, TheQueryPutsEachValueUnderItsCaptionAndFiltersWithoutAWindow) {
  QStringList captions;
  for (const auto& c : listcolumns::GridColumns(frmAdmin::Columns())) captions << c.Caption();
  // Opens and closes the connection around each query, since no form does it here.
  auto rows = [&](const frmAdmin::Filter& f) {
    EXPECT_TRUE(DBOpenConnection());
    const QList<QStringList> found = listquery::Rows(frmAdmin::Query(f), frmAdmin::Columns());
    DBCloseAll();
    return found;
  };
  // Looks a cell up by its caption, so moving a column does not break the test. An unknown caption
  // gives position -1 and therefore an empty text, which fails the comparison instead of reading
  // outside the row.
  auto cell = [&](const QStringList& row, const char* caption) { return row.value(captions.indexOf(caption)); };

  const QList<QStringList> all = rows({});
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(cell(all[2], "번호"), QString::number(kim_));
  EXPECT_EQ(cell(all[2], "직원성명"), "김직원");
  EXPECT_EQ(cell(all[2], "소속"), "부산지점");
  EXPECT_EQ(cell(all[2], "주민번호"), "750505-*******");
  EXPECT_EQ(cell(all[2], "휴대번호"), "010-1234-5678");
  EXPECT_EQ(cell(all[1], "직원성명"), "이사원");
  EXPECT_EQ(cell(all[1], "근무여부"), "퇴사");
  EXPECT_EQ(cell(all[1], "전화번호"), "0212345678");
  EXPECT_EQ(cell(all[0], "권한상태"), "관리자");

  // Each filter changes one field and keeps the defaults for the others, so a wrong result points
  // to one condition.
  frmAdmin::Filter retired, admins, branch, number;
  retired.use = 2;
  admins.role = 1;
  branch.ownBranch = branch_;
  number.search = {1, QString::number(lee_)};  // the staff number, which the grid shows under "번호"
  const struct {
    const char* what;
    frmAdmin::Filter filter;
    QStringList names;
  } cases[] = {{"retired", retired, {"이사원"}},
               {"administrators", admins, {"관리자"}},
               {"own branch", branch, {"김직원"}},
               {"staff number", number, {"이사원"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList names;
    for (const QStringList& row : rows(c.filter)) names << cell(row, "직원성명");
    EXPECT_EQ(names, c.names);
  }
}
