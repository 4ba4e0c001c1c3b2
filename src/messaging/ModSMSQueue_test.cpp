/*
 * Checks what SendAutoSMS and GetSMSAccount write to or read from the SMS database, what the user
 * is told when that database fails, what the menu command hands to Pelliset, and which notices a
 * return saved on the order form queues. Exec, Query and Scalar work on the SMS database when
 * their last argument is "sms", otherwise on the tenant's. The first fixture calls the functions
 * directly, the second drives the form's own handlers. Account values and the busy mark are
 * globals, so a test sets them before the call it judges, then compares SMSTran rows as text and
 * the recorded message boxes.
 */
#include "messaging/ModSMSQueue.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "core/ModMakeSMS.h"
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "settings/ModGetSetupData.h"
#include "core/MenuActions.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/RawSession.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for direct calls. The clock stands still at 09:20:05, so both dates of a queued row can
// be compared as fixed text.
class AutoSmsTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    PutSmsDatabaseOnServer();
    LoginAs(0);
    FixClock("2030-03-10 09:20:05");
    // These globals outlive a test. With both reset here, a callback number or unit seen later
    // must have been set within the same test.
    gCallBackNo.clear();
    gSUnit = 0;
  }
  // Switches 1 to 8 as the Setup row holds them ("1" on).
  void Switches(const QString& on) {
    // The row is replaced whole, so one Setup row is left whatever was there before. The loop
    // below reads on[0] to on[7] unchecked, so the text needs eight characters; "11101111" turns
    // off SMS_Auto4 alone.
    Exec("DELETE FROM Setup");
    QVariantList v;
    for (int i = 0; i < 8; ++i) v << QString(on[i]);
    Exec("INSERT INTO Setup (SetupNo, SMS_Auto1, SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Auto5, SMS_Auto6, SMS_Auto7, "
         "SMS_Auto8) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)",
         v);
    // Has to follow the insert, so that it reads the switches just written.
    GetSetupSMS();
  }
  // The queued rows, one text each.
  QStringList Queued() {
    QStringList out;
    const auto r = Query(
        "SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, tran_etc1, tran_etc2, "
        "tran_etc3, tran_regdate FROM SMSTran ORDER BY tran_pr",
        {}, "sms");
    for (const auto& row : r.rows) {
      QStringList cells;
      // NULL gets a word of its own, because toString() would give the same empty text for it as
      // for an empty string.
      for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
};

TEST_F(AutoSmsTest, SendAutoSMSQueuesByKindSwitchAndPhone) {
  // The two other codes are the own code with one digit more and one digit less, so a match by
  // prefix would bring in 99 or 88 instead of 17. The spaces around the own number must be gone in
  // the queued callback.
  Exec("INSERT INTO SMSSetup (OrgCode, CustNm, TelNo, SUnit) VALUES ('1234567890', '한빛', ' 02-555-0100 ', 17), "
       "('12345678901', '다른곳', '02-999-9999', 99), ('123456789', '다른곳', '02-888-8888', 88)",
       {}, "sms");
  const QString at = "2030-03-10 09:20:05";
  // A case differs from a sendable message in one respect: a kind outside 1 to 8, its switch off,
  // nine characters, or the prefix 013. " 0101234567 " passes because it has ten characters once
  // trimmed, and a blank name is queued as NULL.
  struct Case {
    const char* what;
    const char* switches;
    const char* phone;
    const char* name;
    const char* kind;
    const char* queued;  // nullptr: nothing
  } cases[] = {
      {"kind 9", "11111111", "010-1234-5678", "홍길동", "9", nullptr},
      {"kind empty", "11111111", "010-1234-5678", "홍길동", "", nullptr},
      {"switch off", "11101111", "010-1234-5678", "홍길동", "4", nullptr},
      {"9 characters", "11111111", "010123456", "홍길동", "4", nullptr},
      {"013", "11111111", "013-1234-5678", "홍길동", "4", nullptr},
      {"10 characters", "00010000", " 0101234567 ", "홍길동", "4",
       "1234567890|0101234567|02-555-0100|본문|T|1|홍길동|NULL|17|T"},
      {"empty name", "00000001", "019-123-4567", " ", "8",
       "1234567890|019-123-4567|02-555-0100|본문|T|1|NULL|NULL|17|T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Switches(QString::fromLatin1(c.switches));
    // Emptied for each case, so that a row found afterwards can only come from this call.
    Exec("DELETE FROM SMSTran", {}, "sms");
    ClearMessages();
    SendAutoSMS(QString::fromUtf8(c.phone), QString::fromUtf8(c.name), "본문", QString::fromLatin1(c.kind));
    EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
    // A T in the expected text marks a date. The first replace fills the one between two bars, the
    // second the one at the end, which has no bar after it.
    const QStringList want =
        c.queued ? QStringList{QString::fromUtf8(c.queued).replace("|T|", "|" + at + "|").replace("|T", "|" + at)}
                 : QStringList{};
    EXPECT_EQ(Queued(), want);
  }

  // Without an account row the values stay as they were, and the message still goes.
  Exec("DELETE FROM SMSSetup WHERE OrgCode = '1234567890'", {}, "sms");
  // The switches still stand as the last case left them, 00000001, so kind 8 is the one that can
  // go. The two similar codes are still in SMSSetup, and their numbers must not turn up in place
  // of the deleted row's.
  Exec("DELETE FROM SMSTran", {}, "sms");
  gCallBackNo.clear();
  gSUnit = 0;
  SendAutoSMS("010-1234-5678", "홍길동", "본문", "8");
  EXPECT_EQ(Queued(), QStringList{"1234567890|010-1234-5678|NULL|본문|" + at + "|1|홍길동|NULL|0|" + at});
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
}

// The automatic SMS never touches the caller's tenant connection; an
// unreachable SMS database is told once per notice.
TEST_F(AutoSmsTest, TheCallersConnectionStaysOpenAndAFailureIsToldOnce) {
  Switches("11111111");
  ASSERT_TRUE(DBOpenConnection());
  // Leaves a recordset standing on its row, as a caller in the middle of its own reading would;
  // the send must neither close nor move it.
  ASSERT_TRUE(DBOpenRecordset("SELECT SetupNo FROM Setup"));
  SendAutoSMS("010-1234-5678", "홍길동", "본문", "4");
  EXPECT_EQ(Queued().size(), 1);
  ASSERT_TRUE(gAdoConn && gAdoRs);
  EXPECT_FALSE(gAdoRs->Eof());
  EXPECT_TRUE(DBOpenRecordset("SELECT SetupNo FROM Setup"));

  // Changed after a send that worked, so the second call has to notice the new target rather than
  // carry on with the old one.
  SetInstallSetting("SmsDbHost", "");
  SetInstallSetting("SmsDbName", "missing.db");
  // Stands for a caller that is busy while it sends. The failure report must leave this mark as it
  // was, which is checked after the message.
  gBusy = -1;
  ClearMessages();
  SendAutoSMS("010-1234-5678", "홍길동", "본문", "4");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, kProgramTitle + " - 오류!!!");
  EXPECT_EQ(LastMessage().text, "★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n"
                                "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  EXPECT_EQ(gBusy, -1);
  ASSERT_TRUE(gAdoConn);
  EXPECT_TRUE(DBOpenRecordset("SELECT SetupNo FROM Setup"));
  DBCloseAll();
}

// On the server another licensee's writes, left open in a transaction, keep
// the notice waiting for nothing; a lock of the vendor's upkeep fails it
// within the queue's time-out with the server message, and nothing is queued.
TEST_F(AutoSmsTest, ANoticeWaitsForNoOtherLicenseeAndGivesUpOnAHeldQueueQueueingNothing) {
  REQUIRE_SERVER_ENGINE();
  Switches("11111111");
  // The second account belongs to the other licensee, whose session changes it below while the own
  // notice is being queued.
  Exec("INSERT INTO SMSSetup (OrgCode, TelNo, SUnit) VALUES ('1234567890', '02-555-0100', 17), "
       "('2223334444', '02-2', 10)",
       {}, "sms");
  Exec("INSERT INTO SMSTran (tran_id, tran_phone, tran_date, tran_regdate) VALUES "
       "('2223334444', '010-1', '2030-03-20 10:00:00', '2030-03-01 00:00:00')",
       {}, "sms");
  const QString key = Scalar("SELECT MAX(tran_pr) FROM SMSTran", {}, "sms").toString();
  // Counts the own rows alone, since the other licensee's row is in the same table.
  const auto queuedOfA = [&] {
    return Scalar("SELECT COUNT(*) FROM SMSTran WHERE tran_id = '1234567890'", {}, "sms").toInt();
  };
  const LicenseeRole b = AddLicenseeRole("sms", kLicenseeB);
  RawSession other(ServerTarget("sms", &b));
  // The three calls leave a cancelled row, a changed account and a new queue row uncommitted.
  // Their results are asserted because a call that failed would hold no locks, and the test would
  // then pass without proving anything.
  ASSERT_EQ(other.Run("BEGIN"), "");
  ASSERT_EQ(other.Run("SELECT sms_cancel(" + key + ", '2223334444', '2030-03-10 09:20:05')"), "1");
  ASSERT_EQ(other.Run("SELECT sms_account_change('2223334444', NULL, '02-3', NULL)"), "1");
  ASSERT_FALSE(other.Run("SELECT sms_queue('2223334444', '010-2', NULL, 'x', '2030-03-10 09:20:05', NULL, NULL, "
                         "'2030-03-10 09:20:05')")
                   .startsWith("error"));
  ClearMessages();
  // Sent while the other transaction is still open; a wait on its rows would end in the time-out
  // message.
  SendAutoSMS("010-1234-5678", "홍길동", "본문", "4");
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(queuedOfA(), 1);
  // Frees the other licensee's locks, so that the second half meets the vendor's lock alone.
  other.Run("ROLLBACK");

  RawSession vendor(ServerTarget("sms"));
  // Should it wait, the lock goes when the vendor's session is ended, and
  // the message then goes in.
  ASSERT_TRUE(vendor.HoldLock("SMSTran", "SHARE"));
  ClearMessages();
  SendAutoSMS("010-1234-5678", "홍길동", "본문", "4");
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n"
                                "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  // The lock is released before counting, so that an insert still waiting for it would have its
  // chance to go in. The count stays at 1, the row of the first notice.
  vendor.Run("ROLLBACK");
  EXPECT_EQ(queuedOfA(), 1);
}

TEST_F(AutoSmsTest, GetSMSAccountReadsOnlyTheLicenseesOwnRow) {
  Exec("INSERT INTO SMSSetup (OrgCode, TelNo, SUnit) VALUES ('12345678901', '02-999-9999', 99)", {}, "sms");
  // A number that is in neither account row, so finding it unchanged shows that the longer code
  // was not taken for the own one.
  gCallBackNo = "02-111-1111";
  GetSMSAccount();
  EXPECT_EQ(gCallBackNo, "02-111-1111");
  EXPECT_EQ(gSUnit, 0);
  Exec("INSERT INTO SMSSetup (OrgCode, TelNo, SUnit) VALUES ('1234567890', ' 02-555-0100', 17)", {}, "sms");
  GetSMSAccount();
  EXPECT_EQ(gCallBackNo, "02-555-0100");
  EXPECT_EQ(gSUnit, 17);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
}

// "문자발송" of the main menu: one empty record, for its owner alone, and
// Pelliset started with the eight fields, the password left out.
TEST_F(AutoSmsTest, TheMenuCommandHandsTheEmptyRecordToPelliset) {
  LoginAs(7, "1", 0, "홍길동");
  // The connection values all differ, so a field in the wrong place of the argument shows up, and
  // the password can be searched for by its text.
  gDBName = "rental";
  gDBServer = "db.example";
  gDBPort = "5433";
  gDBUser = "rent";
  gDBPassword = "s3cret";
  {
    // Both files are closed at the end of this block, before the command runs. The old data file
    // holds other text and is readable by others, so the checks below prove that its content is
    // replaced and its permissions are narrowed.
    QFile program(AppPath() + "/Pelliset");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    QFile old(AppPath() + "/SMSData");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  }
  QStringList started;
  // Records the call instead of starting a program; returning true reports a successful start. It
  // refers to the local list, so it is taken out again once the command has run.
  SetSmsProgramStarter([&](const QString& program, const QStringList& arguments) {
    started << program;
    started += arguments;
    return true;
  });
  ASSERT_TRUE(RunMenuAction("SendSMSGrid"));
  SetSmsProgramStarter({});
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  QFile data(AppPath() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  // The record is 247 bytes long: the letter S, 245 spaces and a carriage return.
  EXPECT_EQ(data.readAll(), "S" + QByteArray(245, ' ') + "\r");
  // Qt also reports what the current user may do, in the User bits. They are masked out, so that
  // the comparison covers owner, group and others.
  EXPECT_EQ(data.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Two entries mean the program and a single argument; the eight fields travel in that one
  // argument, separated by U+25A0. The password keeps its place as an empty fifth field.
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[0], AppPath() + "/Pelliset");
  EXPECT_EQ(started[1].split(QChar(0x25A0)),
            QStringList({"rental", "db.example", "5433", "rent", "", "7", "홍길동", "1234567890"}));
  EXPECT_FALSE(started[1].contains("s3cret"));
}

}  // namespace

// --- the client firm's order form ----------------------------------------------

namespace {

// Sets up one order of four lines, approved by four branches, to show how the form turns a return
// into notices.
class ClientOrderNoticeTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(true);
    PutSmsDatabaseOnServer();
    // Both numbers have the same ten digits, one written with dashes and one without.
    SetInstallSetting("CorlinRegNo", "123-45-67890");
    gOwnRegNo = "1234567890";
    // The two bracketed words are filled in per notice: branch 3 and its goods give "서초점 반납 카메라
    // A".
    Exec("UPDATE Setup SET SMS_Auto8 = '1', SMS_Msg8 = '[받는사람] 반납 [상품명칭]'");
    GetSetupData();
    DBCloseAll();
    GetSetupSMS();
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Passwd, Approve, UseType) VALUES (7, '김직원', 'kim', 'x', '0', '0')");
    // Each line names the branch that approved it by its code.
    Exec("INSERT INTO Agent (AgentCd, AgentNm, TelNo2) VALUES (3, '서초점', '010-3333-0003'), "
         "(4, '역삼점', '010-4444-0004'), (5, '강남점', '010-3333-0003'), (6, '송파점', NULL)");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustType, HPhoneNo) VALUES (21, '홍길동', '0', '010-1111-2222')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo, AmtD1) VALUES "
         "(1, 'C01', '카메라 A', '1', 'SN-1', 11000), (2, 'C02', '조명 B', '1', 'SN-2', 15), "
         "(3, 'C03', '삼각대 C', '1', 'SN-3', 20), (4, 'C04', '배터리 D', '1', 'SN-4', 5)");
    Exec("INSERT INTO SMSSetup (OrgCode, TelNo, SUnit) VALUES ('1234567890', '02-555-0100', 17)", {}, "sms");
    Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, "
         "RentAmt, RentToTalAmt, AdminCd, ApproveCd, ApproveDt, InDt, RegDt) VALUES ('1', '0', 'R-0001', '2030-03-09', "
         "'2030-03-10', '10', '00', '2030-03-12', '10', '00', 21, 0, 0, 7, 7, '2030-03-09 11:00', "
         "'2030-03-10 10:00', '2030-03-09 10:00:00')");
    key_ = Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, ApproveAgentCd) VALUES (?, 1, 1, 3), (?, 2, 2, 4), "
         "(?, 3, 3, 5), (?, 4, 4, 6)",
         {key_, key_, key_, key_});
  }
  // The order loaded, its return entered, then saved.
  void ReturnAndSave() {
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.SetCaption("대여 수정");
    f.pboolAdd = false;
    f.pFrm = "frmOrder";
    f.Sp_GetOrder(key_);
    f.BtnSelect_Click(1);
    gBusy = -1;
    f.DTPInoutDt(0)->setText("2030-03-12");
    f.DTPInoutDt(1)->setText("10:00");
    gBusy = 0;
    f.BtnUpdateFunc_Click(0);
    // A failed ASSERT here leaves this helper but not the calling test, which then goes on to its
    // own checks.
    ASSERT_FALSE(f.Pl_OUTDt->text().isEmpty()) << MessageTexts().join('\n').toStdString();
    ASSERT_EQ(f.fpSpreadRent->MaxRows(), 4);
    // Cleared last, so that the list holds just what the save shows. The answer is given in
    // advance because the question comes up inside the click.
    ClearMessages();
    Answer(vb::vbYes);  // the return completes the order
    f.BtnFunc_Click(0);
  }
  // The titles of the boxes the save showed after its completion question.
  QStringList Titles() {
    QStringList out;
    for (const auto& m : Messages()) out << m.title;
    // The question is dropped only from first place; anywhere else it stays in the list and fails
    // the comparison.
    if (!out.isEmpty() && out.first() == "대여완료") out.removeFirst();
    return out;
  }
  QStringList Queued() {
    QStringList out;
    for (const auto& row :
         Query("SELECT tran_phone, tran_msg, tran_etc1 FROM SMSTran ORDER BY tran_pr", {}, "sms").rows)
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    return out;
  }
  int key_ = 0;
};

// Between two notices the form reads the next branch on its own connection:
// each branch phone gets its one message and the save shows only its own box.
TEST_F(ClientOrderNoticeTest, AReturnQueuesOneMessagePerBranchPhone) {
  ReturnAndSave();
  EXPECT_EQ(Titles(), QStringList{"대여 수정완료"}) << MessageTexts().join('\n').toStdString();
  // The third line's goods appear in no message, because its branch has the phone already used for
  // the first line.
  EXPECT_EQ(Queued(), (QStringList{"010-3333-0003|서초점 반납 카메라 A|서초점", "010-4444-0004|역삼점 반납 조명 B|역삼점"}));
}

TEST_F(ClientOrderNoticeTest, AnUnreachableSmsDatabaseIsToldOncePerNoticeAndTheOrderStaysSaved) {
  // Set after SetUp, which still needs the working SMS database for its account row.
  SetInstallSetting("SmsDbHost", "");
  SetInstallSetting("SmsDbName", "missing.db");
  ReturnAndSave();
  const QString report = kProgramTitle + " - 오류!!!";
  // Two phones make two attempts and so two reports. The box of the saved order comes before them.
  EXPECT_EQ(Titles(), (QStringList{"대여 수정완료", report, report})) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n"
                                "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.");
  // The row began with RStatus '1', so '3' shows that the return was stored although both notices
  // failed. The first 16 characters end at the minute.
  const auto saved = Query("SELECT RStatus, OutDt FROM RentOrder WHERE RentKey = ?", {key_}).rows;
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0][0].toString(), "3");
  EXPECT_EQ(saved[0][1].toString().left(16), "2030-03-12 10:00");
}

}  // namespace
