/*
 * Drives the customer editor through its own controls and checks what a save leaves behind: the
 * messages shown, the rows in the database and whether the window is still registered. Tests
 * arrange rows with Exec, open the editor with New for a blank customer or Edit for a stored key,
 * press save through BtnFunc_Click(0) and read back with Query or Scalar. The message list is
 * shared and adds up, so steps that count messages call ClearMessages first. Expected answers and
 * handlers for modal windows must be set before the click that needs them. The history tests add
 * orders and payments and compare the stored totals with the editor and its grid.
 */
#include "customers/dlgUpdateCustomer.h"

#include "bulletin/dlgFTPFileTrans.h"

#include "core/DBConnect.h"
#include "core/PictureUpload.h"
#include "core/UserAdminView.h"
#include "customers/CustomerEditorTestKit.h"
#include "database/Passwords.h"
#include "database/demo/DemoBusiness.h"
#include "database/procedures/customers.h"
#include "orders/OrderWrite.h"
#include "platform/forms/FormRegistry.h"
#include "platform/ftp/testing/FtpTestServer.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"
#include "tests/support/FakeForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vb;

namespace {

// An object without the property gives an invalid QVariant, whose text is empty, so a missing tag
// and an empty one look the same to the checks.
QString Tag(const QObject* o) { return o->property("Tag").toString(); }

// A value as a stored record brings it: written while busy, so no typing rule acts.
void Stored(QLineEdit* box, const QString& text) {
  // The flag is global, so it has to be back at 0 before the test presses a button; event handlers
  // that return early while it is not 0 would otherwise do nothing.
  gBusy = -1;
  box->setText(text);
  gBusy = 0;
}

// Customers() counts the whole table, not one test's rows, so the checks for 0 or 1 hold only
// because each test starts from an empty Customer table.
class CustomerEditorTest : public customereditortest::Fixture {
 protected:
  int Customers() { return Scalar("SELECT COUNT(*) FROM Customer").toInt(); }

  // Clearing Setup first leaves exactly one row. The password is written in the form
  // ProtectSetupSecret gives, and GetSetupData comes last so that it runs against the new row.
  void UseFtpSettings() {
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_USER, RFTP_PASS, RFTP_PORT) VALUES (1, '127.0.0.1', 'ftp', ?, "
         "'21')",
         {ProtectSetupSecret("secret")});
    GetSetupData();
  }
  // A picture file of `bytes` bytes in the test's home.
  QString PictureFile(int bytes) {
    // The path is the same on each call, and opening with WriteOnly cuts an earlier file to
    // nothing, so the size is exactly `bytes`. The QFile closes as the function returns, so the
    // content is on disk when the caller gets the path. The bytes are no real image; the tests
    // look at size and name alone.
    const QString picture = Home() + "/face.jpg";
    QFile f(picture);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    return picture;
  }
};

}  // namespace

// The login carries the number of the branch just inserted, and the editor must come up with that
// branch chosen without the user touching the combo.
TEST_F(CustomerEditorTest, NewCustomerOpensWithTheDefaults) {
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산지점', '0')");
  const int agent = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  LoginAs(0, "0", agent);
  auto& d = New();
  EXPECT_EQ(d.txtUpdate(0)->text(), "자동생성");
  EXPECT_EQ(d.CbStatus->currentText(), "정상");
  EXPECT_EQ(d.CbCustType->currentText(), "개인");
  EXPECT_EQ(d.CbCorpType->currentText(), "  --   사업자구분   --");
  EXPECT_FALSE(d.CbCorpType->isEnabled());
  // With 32 entries and day 31 at index 31, the index equals the day of the month. The save test
  // relies on this: it picks index 25 and expects 25 in PayDt.
  EXPECT_EQ(d.CbPayDt->count(), 32);
  EXPECT_EQ(d.CbPayDt->itemText(31), "31일");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(d.ChkService(i)->isChecked()) << i;
  EXPECT_EQ(d.CbAgent->currentData().toInt(), agent);
  EXPECT_EQ(d.Label3(0)->text(), "2.보 증 인");
  // The sub-person button needs a stored customer. It is off here and is found enabled once
  // InsertAndUpdateWriteTheRow opens a saved one.
  EXPECT_FALSE(d.BtnCustomerSub->isEnabled());
  EXPECT_TRUE(d.OptTab(0)->isChecked());
  // The coupon block is on screen, its picker reachable.
  EXPECT_TRUE(d.BtnSelect(2)->isVisibleTo(&d));
  // The red marks of the required fields, and the date fields on grey.
  for (int i : {0, 1}) {
    EXPECT_EQ(d.Label4(i)->text(), "※") << i;
    EXPECT_TRUE(d.Label4(i)->styleSheet().contains("#FF0000")) << i;
  }
  for (int i : {16, 17, 29, 30}) EXPECT_EQ(d.txtUpdate(i)->palette().color(QPalette::Base), QColor(0xF7, 0xF7, 0xF7)) << i;
}

// Runs one table of bad inputs through the same steps. Each case breaks one rule, so the single
// message also shows that the save stopped there and did not go on to the next check.
TEST_F(CustomerEditorTest, RefusalsStopTheSaveWithTheirMessageAndFocus) {
  // `focus` is the index of the txtUpdate box that must hold the cursor after the refusal, so the
  // user lands on the field to correct.
  struct Case {
    const char* what;
    std::function<void(dlgUpdateCustomer&)> fill;
    QString text, title;
    int focus;
  };
  const QString dateMsg = "잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오.";
  // Cases about other fields fill in a valid name first; with an empty name the save could stop at
  // the name rule and never reach the rule under test.
  const auto named = [](dlgUpdateCustomer& d) { d.txtUpdate(1)->setText("홍길동"); };
  // The date cases cover both halves of the check. 2024-02-30 and 2024-13-01 have the right shape
  // but are no calendar days, while 2024-2-3 and 20240101 name real days in the wrong shape. They
  // go in through Stored because the typing rules could change them on the way.
  const QList<Case> cases = {
      {"empty name", [](dlgUpdateCustomer& d) { d.txtUpdate(1)->setText("   "); },
       "고객성명은(는) 필수항목입니다. 반드시 입력하여 주십시오.", "고객성명", 1},
      {"bad birthday", [&](dlgUpdateCustomer& d) { named(d); Stored(d.txtUpdate(16), "2024-02-30"); }, dateMsg,
       "잘못된 날짜형식", 16},
      {"short anniversary", [&](dlgUpdateCustomer& d) { named(d); Stored(d.txtUpdate(17), "2024-2-3"); }, dateMsg,
       "잘못된 날짜형식", 17},
      {"level 53 without a fee",
       [&](dlgUpdateCustomer& d) {
         named(d);
         d.txtUpdate(6)->setText("월정액제");
         // The level's code sits in the Tag, the visible text is only its name. The next case sets
         // the Tag alone and meets the same refusal, so the rule goes by the code.
         d.txtUpdate(6)->setProperty("Tag", "53");
       },
       "필수항목 : 월정액제 고객은 월대여료를 입력하여 주십시오.!", "월정액제", 34},
      {"level 53 with a fee of 0",
       [&](dlgUpdateCustomer& d) {
         named(d);
         d.txtUpdate(6)->setProperty("Tag", "53");
         // A fee of 0 counts as no fee, so it is refused with the same words as an empty box.
         d.txtUpdate(34)->setText("0");
       },
       "필수항목 : 월정액제 고객은 월대여료를 입력하여 주십시오.!", "월정액제", 34},
      {"level 54 without a coupon",
       [&](dlgUpdateCustomer& d) {
         named(d);
         // The blanks around 54 are deliberate: the code must be trimmed before it is compared, or
         // this customer would pass without a coupon.
         d.txtUpdate(6)->setProperty("Tag", " 54 ");
         // Text without a Tag is not a chosen coupon. The rule has to look at the coupon's key,
         // since only that can be stored in the row.
         d.txtUpdate(31)->setText("typed, not picked");
       },
       "필수항목 : 쿠폰제 고객은 이용쿠폰을 입력하여 주십시오.!", "쿠폰제 고객", 31},
      {"bad contract start", [&](dlgUpdateCustomer& d) { named(d); Stored(d.txtUpdate(29), "2024-13-01"); },
       dateMsg, "잘못된 날짜형식", 29},
      {"bad contract end", [&](dlgUpdateCustomer& d) { named(d); Stored(d.txtUpdate(30), "20240101"); }, dateMsg,
       "잘못된 날짜형식", 30},
  };
  for (const Case& c : cases) {
    ClearMessages();
    auto& d = New();
    // A Qt widget reports focus only while its window is the active one, so the hasFocus check
    // below depends on this call.
    Activate(d);
    c.fill(d);
    d.BtnFunc_Click(0);
    // ASSERT rather than EXPECT, because the lines below read Messages()[0] and must not run on an
    // empty list.
    ASSERT_EQ(Messages().size(), 1) << c.what;
    EXPECT_EQ(Messages()[0].text, c.text) << c.what;
    EXPECT_EQ(Messages()[0].title, c.title) << c.what;
    EXPECT_EQ(Messages()[0].icon, vbCritical) << c.what;
    EXPECT_TRUE(d.txtUpdate(c.focus)->hasFocus()) << c.what;
    EXPECT_EQ(Customers(), 0) << c.what;
    EXPECT_TRUE(forms::Find("dlgUpdateCustomer")) << c.what;
    // A refused save leaves the editor open, so it is unloaded here; the next case then starts
    // from fresh defaults and not from this case's input.
    d.Unload();
  }
}

// The staff member may read but neither insert nor update. Both ways of saving are tried, as a new
// customer and as a change to a stored one, and each must end in one message with the table
// untouched.
TEST_F(CustomerEditorTest, SaveChecksTheInsertAndUpdateRights) {
  Exec("INSERT INTO Admin (AdminNm, LoginID, UseType, Approve) VALUES ('직원', 'staff', '0', '1')");
  const int staff = Scalar("SELECT MAX(AdminCd) FROM Admin").toInt();
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate) VALUES (?, 'C0000', '1', '0', '0')",
       {staff});
  LoginAs(staff, "1");
  // The rights are loaded after LoginAs, since they belong to the user logged in, and between
  // opening and closing the shared connection.
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  auto& d = New();
  d.txtUpdate(1)->setText("홍길동");
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.startsWith("※ "));
  EXPECT_EQ(Customers(), 0);
  d.Unload();
  // The row is put in by the fixture and not through the editor, so the missing insert right does
  // not stand in the way of the update half.
  const int key = AddCustomer("김철수");
  ClearMessages();
  Edit(key, [&](dlgUpdateCustomer& e) { e.BtnFunc_Click(0); });
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.startsWith("※ "));
  EXPECT_EQ(Customers(), 1);
  // A successful update fills EditDt, as InsertAndUpdateWriteTheRow shows, so a null here proves
  // that nothing was written.
  EXPECT_TRUE(Scalar("SELECT EditDt FROM Customer").isNull());
}

// Follows one customer through insert, reload and update. It checks how screen text becomes column
// values, and that columns the editor does not own keep what others wrote there.
TEST_F(CustomerEditorTest, InsertAndUpdateWriteTheRow) {
  Exec("INSERT INTO BasicCoupon (CpNm, CpCnt) VALUES ('10회권', 10)");
  const int coupon = Scalar("SELECT MAX(CpCd) FROM BasicCoupon").toInt();
  auto& d = New();
  // The surrounding blanks must go before the name is stored; the row is checked for the bare
  // name.
  d.txtUpdate(1)->setText("  홍길동 ");
  d.txtUpdate(6)->setText("쿠폰제 고객");
  // Level 54 requires a coupon key in the Tag of box 31, set two lines further down; without it
  // the save would be refused.
  d.txtUpdate(6)->setProperty("Tag", "54");
  d.txtUpdate(31)->setText("10회권");
  d.txtUpdate(31)->setProperty("Tag", QString::number(coupon));
  // The amount carries thousands separators as the user sees them. The save has to strip them:
  // "1,200,000" is read back from PayAmt as 1200000.
  d.txtUpdate(34)->setText("1,200,000");
  d.txtUpdate(29)->setText("2026-01-01");
  d.ChkService(1)->setChecked(false);
  d.CbPayDt->setCurrentIndex(25);
  d.BCustNm->setEditText("김보증");
  d.BtnFunc_Click(0);
  // Comparing the whole list also proves that no other message, such as a duplicate question, came
  // up on the way.
  EXPECT_EQ(MessageTexts(), QStringList{"정상처리 : 정상적으로 고객정보를 등록 하였습니다."});
  EXPECT_EQ(LastMessage().title, "고객 등록완료");
  // A successful save unloads the editor, so `d` must not be used from here on.
  EXPECT_FALSE(forms::Find("dlgUpdateCustomer"));

  // The column order here fixes the indexes r[0] to r[19] used below; a column added in the middle
  // shifts all the checks after it.
  const adodb::ResultData row = Query(
      "SELECT CustCd, CustNm, CustStatus, CustType, CorpType, TelNo, CustLevel, Coupon, PayAmt, TPoint, ConStartDt, "
      "OK_SMS, OK_Mail, OK_Point, PayDt, AgentCd, AdminCd, BCustNm, RegDt, Remark FROM Customer");
  ASSERT_EQ(row.rows.size(), 1);
  const QVariantList& r = row.rows[0];
  EXPECT_EQ(r[1].toString(), "홍길동");
  EXPECT_EQ(r[2].toString(), "0");
  EXPECT_EQ(r[3].toString(), "0");
  EXPECT_TRUE(r[4].isNull());  // title row
  EXPECT_TRUE(r[5].isNull());  // empty text
  EXPECT_EQ(r[6].toInt(), 54);
  EXPECT_EQ(r[7].toInt(), coupon);
  EXPECT_EQ(r[8].toLongLong(), 1200000);
  EXPECT_TRUE(r[9].isNull());  // empty amount
  EXPECT_EQ(r[10].toString(), "2026-01-01");
  EXPECT_EQ(r[11].toString(), "1");
  EXPECT_EQ(r[12].toString(), "0");
  EXPECT_EQ(r[14].toInt(), 25);
  EXPECT_TRUE(r[15].isNull());  // head office
  EXPECT_TRUE(r[16].isNull());  // master login
  EXPECT_EQ(r[17].toString(), "김보증");
  EXPECT_FALSE(r[18].toString().isEmpty());
  EXPECT_TRUE(r[19].isNull());
  const int key = r[0].toInt();

  // The customer's own login pair, set elsewhere, survives the editor.
  const QString hash = database::HashPassword("pw1234");
  // Sets up values the editor shows or never asks for. 1500 points earned less 500 used is the
  // 1,000 expected in PlRePoint.
  Exec("UPDATE Customer SET LoginID = 'hong', LoginPwd = ?, TPoint = 1500, UsePoint = 500 WHERE CustCd = ?",
       {hash, key});
  Exec("INSERT INTO Admin (AdminNm, LoginID, UseType, Approve) VALUES ('직원', 'staff', '0', '0')");
  const int staff = Scalar("SELECT MAX(AdminCd) FROM Admin").toInt();
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate) VALUES (?, 'C0000', '1', '1', '1')",
       {staff});
  // The row was inserted under a master login, which stores null as the user. A real staff number
  // is needed now so that UpdateAdminCd has something to show.
  LoginAs(staff);
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  ClearMessages();
  Edit(key, [&](dlgUpdateCustomer& e) {
    EXPECT_EQ(e.txtUpdate(0)->text(), database::customers::CustomerNumber(key));
    EXPECT_EQ(e.record.key, QString::number(key));
    EXPECT_EQ(e.txtUpdate(34)->text(), "1,200,000");
    EXPECT_EQ(e.txtUpdate(27)->text(), "1,500");
    EXPECT_EQ(e.PlRePoint->text(), "1,000");
    EXPECT_EQ(e.txtUpdate(23)->text(), "");  // no rentals: empty, not "0"
    EXPECT_EQ(e.txtUpdate(6)->text(), "쿠폰제 고객");
    EXPECT_EQ(e.txtUpdate(31)->text(), "10회권");
    EXPECT_FALSE(e.ChkService(1)->isChecked());
    EXPECT_EQ(e.CbPayDt->currentIndex(), 25);
    EXPECT_EQ(e.BCustNm->currentText(), "김보증");
    EXPECT_TRUE(e.LblRegDt(0)->text().startsWith("등록일시 : "));
    EXPECT_EQ(e.LblRegDt(1)->text(), "");
    EXPECT_TRUE(e.BtnCustomerSub->isEnabled());
    // Three changes, each with its own check below: the phone number is stored, the emptied fee
    // becomes null, and the emptied Tag clears the level although its text still stands in the
    // box. Without level 54 the coupon rule no longer applies.
    e.txtUpdate(5)->setText("02-123-4567");
    e.txtUpdate(34)->clear();
    e.txtUpdate(6)->setProperty("Tag", "");
    e.BtnFunc_Click(0);
  });
  EXPECT_EQ(MessageTexts(), QStringList{"정상처리 : 정상적으로 고객정보를 수정 하였습니다."});
  EXPECT_EQ(LastMessage().title, "고객 수정완료");
  const adodb::ResultData after =
      Query("SELECT TelNo, PayAmt, CustLevel, UpdateAdminCd, LoginID, LoginPwd, TPoint, EditDt FROM Customer");
  const QVariantList& a = after.rows[0];
  EXPECT_EQ(a[0].toString(), "02-123-4567");
  EXPECT_TRUE(a[1].isNull());
  EXPECT_TRUE(a[2].isNull());
  EXPECT_EQ(a[3].toInt(), staff);
  // The login name, the password hash and the 1500 points must come through the update unchanged,
  // because the editor was not where they were set.
  EXPECT_EQ(a[4].toString(), "hong");
  EXPECT_EQ(a[5].toString(), hash);
  EXPECT_EQ(a[6].toInt(), 1500);
  EXPECT_FALSE(a[7].toString().isEmpty());

  // The record as read never carries the password.
  DBOpenConnection();
  // The recordset is read through the global gAdoRs, so the field check has to come before
  // DBCloseAll.
  ASSERT_TRUE(DBOpenRecordset("EXEC sGet_Customer ?", {key}));
  EXPECT_FALSE(gAdoRs->HasField("LoginPwd"));
  DBCloseAll();
}

// Two customers differ in name and registration number, so each duplicate rule can be set off on
// its own. Answering No must leave table and window as they were; Yes must carry the save through.
TEST_F(CustomerEditorTest, DuplicateQuestionsAnsweredYesAndNo) {
  const int first = AddCustomer("홍길동", "800101-1234567");
  AddCustomer("김철수", "900101-1234568");
  const QString ask = "이미 등록된 동일한 고객성명이 있습니다. 그래도 등록을 계속하시겠습니까?";

  auto& d = New();
  d.txtUpdate(1)->setText("홍길동");
  d.txtUpdate(2)->setText("900101-1234568");  // a new customer's number is not checked
  // The answer is set before the click, because the question is asked and answered inside
  // BtnFunc_Click.
  Answer(vbNo);
  d.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{ask});
  EXPECT_EQ(LastMessage().title, "중복고객 확인!!!");
  EXPECT_EQ(Customers(), 2);
  ASSERT_TRUE(forms::Find("dlgUpdateCustomer"));
  EXPECT_EQ(d.txtUpdate(1)->text(), "홍길동");

  ClearMessages();
  // After No the same window is still open with its text, so the save can be pressed again on it
  // without filling it in anew.
  Answer(vbYes);
  d.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), (QStringList{ask, "정상처리 : 정상적으로 고객정보를 등록 하였습니다."}));
  // Yes allows a real second row of the same name; the table now holds the customer twice.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer WHERE CustNm = '홍길동'").toInt(), 2);

  // Its own row is no duplicate; another's registration number is.
  Exec("DELETE FROM Customer WHERE CustCd <> ? AND CustNm = '홍길동'", {first});
  ClearMessages();
  // The customer now finds only itself under its name. A single success message shows that the
  // check leaves out the row being edited.
  Edit(first, [&](dlgUpdateCustomer& e) { e.BtnFunc_Click(0); });
  EXPECT_EQ(MessageTexts(), QStringList{"정상처리 : 정상적으로 고객정보를 수정 하였습니다."});
  ClearMessages();
  Edit(first, [&](dlgUpdateCustomer& e) {
    e.txtUpdate(2)->setText("900101-1234568");
    Answer(vbNo);
    e.BtnFunc_Click(0);
    EXPECT_EQ(MessageTexts(),
              QStringList{"이미 등록된 동일한 주민/사업자번호가 있습니다. 그래도 등록을 계속하시겠습니까?"});
  });
  // The editor held the other customer's number when No was given, so the old number in the row
  // proves that the answer stopped the write.
  EXPECT_EQ(Scalar("SELECT JuminNo FROM Customer WHERE CustCd = ?", {first}).toString(), "800101-1234567");
}

// Three ways in which the row behind the editor is not the one it loaded: deleted meanwhile, never
// there, and changed by someone else. In each the save must fail, and it must never turn into an
// insert.
TEST_F(CustomerEditorTest, UnknownKeyAndStaleRowEndInSaveFailure) {
  const QString failed = "저장실패 : 고객정보를 수정에 실패 하였습니다. 해당 정보를 다시 확인하여 주십시오.";
  const int key = AddCustomer("홍길동");
  Edit(key, [&](dlgUpdateCustomer& e) {
    Exec("DELETE FROM Customer");  // deleted at another workstation meanwhile
    e.BtnFunc_Click(0);
    // Two messages are expected in this order: first the reason the database gives, then the
    // editor's own report that the save failed.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].text, "☞ : 고객정보 수정 : 해당 고객정보가 없습니다. 삭제된 고객인지 확인하여 주십시오.");
    EXPECT_EQ(Messages()[1].text, failed);
    EXPECT_EQ(Messages()[1].title, "고객 수정실패");
    EXPECT_TRUE(forms::Find("dlgUpdateCustomer"));
  });
  EXPECT_EQ(Customers(), 0);

  // A key that was never there opens the defaults and cannot be saved.
  ClearMessages();
  Edit(987654, [&](dlgUpdateCustomer& e) {
    // The number box is empty here, while a truly new customer shows "자동생성" in it; that keeps an
    // unknown key apart from an insert.
    EXPECT_EQ(e.txtUpdate(0)->text(), "");
    e.txtUpdate(1)->setText("없는고객");
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, failed);
  });
  EXPECT_EQ(Customers(), 0);

  // Points moved by an order after the load are not overwritten.
  const int other = AddCustomer("김철수");
  Exec("UPDATE Customer SET TPoint = 100 WHERE CustCd = ?", {other});
  ClearMessages();
  Edit(other, [&](dlgUpdateCustomer& e) {
    DBOpenConnection();
    // Stands in for an order saved elsewhere: the points move and the row is stamped. The editor
    // still holds 100 points and must not write them over the 250.
    gAdoConn->Execute("UPDATE Customer SET TPoint = 250 WHERE CustCd = ?", {other});
    gAdoConn->Execute("UPDATE Customer SET EditDt = '2026-01-06 09:00:00' WHERE CustCd = ?", {other});
    DBCloseAll();
    e.BtnFunc_Click(0);
    EXPECT_TRUE(Messages()[0].text.contains("다른 곳에서 고객정보가 변경되었습니다")) << Messages()[0].text.toStdString();
    EXPECT_EQ(LastMessage().text, failed);
  });
  EXPECT_EQ(Scalar("SELECT TPoint FROM Customer WHERE CustCd = ?", {other}).toInt(), 250);
}

// Another workstation saves or deletes a coupon rental while the editor holds
// the customer: the editor's old coupon count is never written back.
TEST_F(CustomerEditorTest, CouponOrdersSavedOrDeletedMeanwhileMakeTheEditorsRowStale) {
  // With the clock fixed, loads and order saves share one time of day. The editor must therefore
  // notice a change even when the stamps would fall in the same second.
  FixClock("2031-03-05 10:00");
  Exec("INSERT INTO BasicCoupon (CpNm, CpCnt) VALUES ('10회권', 10)");
  const int coupon = Scalar("SELECT MAX(CpCd) FROM BasicCoupon").toInt();
  const int key = AddCustomer("쿠폰고객");
  Exec("UPDATE Customer SET CustLevel = 54, Coupon = ?, TCpCnt = 10, CurCpCnt = 1 WHERE CustCd = ?", {coupon, key});
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, AmtD1) VALUES (1, 'C01', '카메라', '0', 10000)");
  // Code that writes orders uses the global gAdoConn, so the second connection is swapped in for
  // the length of the work. During it `other` owns the editor's connection; the second swap hands
  // that back before the extra one is closed.
  auto onOtherConnection = [&](const std::function<void()>& work) {
    auto other = std::make_unique<adodb::Connection>();
    ConnectTenant(*other);
    other->Open();
    std::swap(gAdoConn, other);
    work();
    std::swap(gAdoConn, other);
    other->Close();
  };
  // Saves a one-line coupon rental on the other connection and returns its key. Each call raises
  // the customer's used count by one, which the checks on used() follow from 1 to 3.
  auto saveCouponOrder = [&](const QString& day) {
    qint64 rentKey = 0;
    onOtherConnection([&] {
      orders::OrderWrite o;
      // The order must not write the customer's own fields; what changes in the customer row is
      // then the coupon use alone.
      o.writeCustomer = false;
      o.header.CustCd = key;
      o.header.RType = QStringLiteral("3");
      o.header.OrderDt = day;
      o.header.S_Dt = day;
      o.header.S_Time = QStringLiteral("10");
      o.header.S_Min = QStringLiteral("00");
      o.header.E_Dt = day;
      o.header.E_Time = QStringLiteral("18");
      o.header.E_Min = QStringLiteral("00");
      o.header.RentToTalAmt = 10000;
      orders::OrderLine l;
      l.GoodCd = 1;
      l.GoodAmt = 10000;
      o.lines << l;
      const orders::WriteResult r = orders::WriteOrder(o);
      EXPECT_TRUE(r.ok) << r.error.toStdString();
      rentKey = r.rentKey;
    });
    return rentKey;
  };
  // Reads the count from the table and not from the editor, whose box keeps the number it had at
  // load.
  auto used = [&] { return Scalar("SELECT CurCpCnt FROM Customer WHERE CustCd = ?", {key}).toInt(); };
  const QString stale = "다른 곳에서 고객정보가 변경되었습니다";
  // Clears the messages first, since loading or earlier steps may have left some, then expects the
  // reason followed by the failure title. The window has to stay open after the refusal.
  auto saveRefused = [&](dlgUpdateCustomer& e) {
    ClearMessages();
    e.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_TRUE(Messages()[0].text.contains(stale)) << Messages()[0].text.toStdString();
    EXPECT_EQ(Messages()[1].title, "고객 수정실패");
    EXPECT_TRUE(forms::Find("dlgUpdateCustomer"));
  };

  qint64 first = 0, second = 0;
  Edit(key, [&](dlgUpdateCustomer& e) {
    EXPECT_EQ(e.txtUpdate(33)->text(), "1");
    // The table goes from 1 to 2 while the editor still shows 1. If the save went through, it
    // could put the old 1 back and lose a coupon use.
    first = saveCouponOrder("2031-03-06");
    EXPECT_EQ(used(), 2);
    saveRefused(e);
  });
  EXPECT_EQ(used(), 2);
  // Loaded again, and a second order within the same second: still stale.
  Edit(key, [&](dlgUpdateCustomer& e) {
    EXPECT_EQ(e.txtUpdate(33)->text(), "2");
    second = saveCouponOrder("2031-03-07");
    saveRefused(e);
  });
  EXPECT_EQ(used(), 3);
  // The deletion of a coupon rental gives its use back, and stamps the row too.
  Edit(key, [&](dlgUpdateCustomer& e) {
    // Two orders brought the count to 3. Deleting the first takes it to 2, and that change too
    // must make the open editor stale.
    onOtherConnection([&] { gAdoConn->Execute("EXEC sD_Reserve ?", {first}); });
    EXPECT_EQ(used(), 2);
    saveRefused(e);
  });
  EXPECT_EQ(used(), 2);
  // A cancelled coupon rental gave its use back already; deleting it gives none.
  onOtherConnection([&] {
    // Cancels the order by hand: status 4, and the use given back, so the count falls from 2 to 1.
    // The deletion that follows must leave it at 1, or the same use would be returned twice.
    gAdoConn->Execute("UPDATE RentOrder SET RStatus = '4' WHERE RentKey = ?", {second});
    gAdoConn->Execute("UPDATE Customer SET CurCpCnt = CurCpCnt - 1 WHERE CustCd = ?", {key});
    gAdoConn->Execute("EXEC sD_Reserve ?", {second});
  });
  EXPECT_EQ(used(), 1);
  // Loaded afresh, the editor saves and keeps the count.
  Edit(key, [&](dlgUpdateCustomer& e) {
    ClearMessages();
    // The save is accepted because this editor was loaded after the last change, which shows that
    // a refusal depends on the load and not on the customer.
    e.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상처리 : 정상적으로 고객정보를 수정 하였습니다.");
  });
  EXPECT_EQ(used(), 1);
}

// Until the file-store transfer window is part of the program, a chosen
// picture is not stored, and the user is told so; the rest is saved.
TEST_F(CustomerEditorTest, APictureIsNotStoredWithoutTheTransferWindowAndTheUserIsTold) {
  UseFtpSettings();
  const QString picture = PictureFile(100);
  const int key = AddCustomer("홍길동");
  // The doubled backslash is C++ escaping; the column holds Customer\old.jpg with a single one.
  Exec("UPDATE Customer SET Img_Path = 'Customer\\old.jpg' WHERE CustCd = ?", {key});
  // Points the upload at a form name that is not registered. The name is global, so the earlier
  // value is kept and put back at the end for the tests that follow.
  const QString before = pictureupload::testing::SetTransferWindow("dlgFTPFileTrans_absent");
  Edit(key, [&](dlgUpdateCustomer& e) {
    // The Tag of PicImage is the local file just chosen; the path already stored is kept apart, in
    // the Tag of PlImgSource.
    e.PicImage(0)->setProperty("Tag", picture);
    ClearMessages();
    e.BtnFunc_Click(0);
    // The warning about the picture comes before the success message, and the save goes on after
    // it. The old path must still be in the row afterwards.
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].text, pictureupload::kNotStoredMessage);
    EXPECT_EQ(Messages()[0].title, "사진저장");
    EXPECT_EQ(Messages()[1].text, "정상처리 : 정상적으로 고객정보를 수정 하였습니다.");
  });
  pictureupload::testing::SetTransferWindow(before);
  EXPECT_EQ(Scalar("SELECT Img_Path FROM Customer WHERE CustCd = ?", {key}).toString(), "Customer\\old.jpg");
}

TEST_F(CustomerEditorTest, FailedDuplicateCheckStopsWithOneError) {
  auto& d = New();
  d.txtUpdate(1)->setText("홍길동");
  // Renaming the table makes the duplicate query itself fail. The save has to stop at that error:
  // one message, with no question and no second report of a failed save.
  Exec("ALTER TABLE Customer RENAME TO Customer_Moved");
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].title.endsWith(" - 오류!!!"));
  EXPECT_TRUE(forms::Find("dlgUpdateCustomer"));
}

TEST_F(CustomerEditorTest, FieldsKeepToTheirColumnWidths) {
  auto& d = New();
  // Each box is given 60 digits and must cut them to its column width. Digits take one byte each,
  // so the character count can be compared with a width in bytes.
  for (const auto& [index, bytes] : QList<QPair<int, int>>{{19, 50}, {20, 50}, {21, 50}, {39, 20}}) {
    d.txtUpdate(index)->setText(QString(60, u'1'));
    EXPECT_EQ(d.txtUpdate(index)->text().size(), bytes) << index;
  }
}

// Two customers' pictures of one name and day get a file each; a save that
// fails after the upload takes its file from the store at once, and the
// next save sends the picture again.
TEST_F(CustomerEditorTest, EachCustomersPictureGetsAFileOfItsOwnAndAFailedSaveLeavesNone) {
  FtpTestServer server;
  ASSERT_TRUE(server.Running()) << server.Error().toStdString();
  // The day is fixed because it becomes part of the folder name: 2024-01-05 gives the 20240105 in
  // the paths expected below.
  FixClock("2024-01-05 10:00");
  Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_USER, RFTP_PASS, RFTP_PORT, RFTP_PASSIVE) VALUES (1, ?, 'shop', ?, ?, "
       "'1')",
       {server.Host(), ProtectSetupSecret("s3cret"), QString::number(server.Port())});
  GetSetupData();
  const QString picture = PictureFile(2048);
  QStringList sizes, sent;
  // The handler runs each time the save opens the transfer window. It checks what the editor
  // passed in and notes size and file name, so the number of uploads can be counted at the end.
  OnModal(
      "dlgFTPFileTrans",
      [&](Form& f) {
        auto& ftp = static_cast<dlgFTPFileTrans&>(f);
        EXPECT_EQ(ftp.pAction, 0);
        EXPECT_EQ(ftp.pControl, 5);
        EXPECT_EQ(ftp.pFrm, "dlgUpdateCustomer");
        EXPECT_EQ(ftp.lblStatusNm->text(), "파일 전송완료!!!");
        sizes << ftp.LblFileSize->text();
        sent << ftp.LblFileNm->text();
      },
      false);

  // Both customers choose face.jpg on the same day. The first gets the folder 20240105_face; that
  // name is taken for the second, which gets 20240105_face_2.
  const QString stored[] = {"/Customer/20240105_face/face.jpg", "/Customer/20240105_face_2/face.jpg"};
  int n = 0;
  for (const char* name : {"홍길동", "김철수"}) {
    ClearMessages();
    auto& d = New();
    d.txtUpdate(1)->setText(QString::fromUtf8(name));
    d.PicImage(0)->setProperty("Tag", picture);
    d.txtUpdate(27)->setText("abc");  // makes the first write fail, after the upload
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "저장실패 : 고객정보를 등록에 실패 하였습니다. 해당 정보를 다시 확인하여 주십시오.");
    // mid(1) drops the leading slash of the stored path to get one relative to the server's root.
    // The failed save must have removed the uploaded file again.
    EXPECT_FALSE(QFile::exists(server.Path(stored[n].mid(1))));
    // The path of the removed file must not stay in the editor, or the next save could store a
    // path with nothing behind it.
    EXPECT_TRUE(Tag(d.PlImgSource(0)).isEmpty());
    d.txtUpdate(27)->clear();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상처리 : 정상적으로 고객정보를 등록 하였습니다.");
    ++n;
  }
  // Two customers with two saves each make four uploads, and 2048 bytes are shown as 2KB. Fewer
  // entries would mean that the second save skipped the upload.
  EXPECT_EQ(sizes, QStringList(4, "2KB"));  // each save sent it, under its own name
  EXPECT_EQ(sent, QStringList(4, picture));
  const adodb::ResultData paths = Query("SELECT Img_Path FROM Customer ORDER BY CustCd");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(paths.rows[i][0].toString(), stored[i]);
    QFile f(server.Path(stored[i].mid(1)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << stored[i].toStdString();
    EXPECT_EQ(f.size(), 2048);
  }

  // A new picture for the first customer: the old one leaves after the save.
  const int key = Scalar("SELECT MIN(CustCd) FROM Customer").toInt();
  // A copy under another name gives a different folder, so the new and the old picture can be told
  // apart on the server.
  const QString other = Home() + "/other.jpg";
  QFile::copy(picture, other);
  Edit(key, [&](dlgUpdateCustomer& e) {
    e.PicImage(0)->setProperty("Tag", other);
    e.BtnFunc_Click(0);
  });
  EXPECT_EQ(Scalar("SELECT Img_Path FROM Customer WHERE CustCd = ?", {key}).toString(), "/Customer/20240105_other/other.jpg");
  // Only the replaced file may go. The second customer's picture came from the same file on the
  // same day and must still be there.
  EXPECT_FALSE(QFile::exists(server.Path(stored[0].mid(1))));
  EXPECT_TRUE(QFile::exists(server.Path(stored[1].mid(1))));
}

// An unreachable file server: the transfer window says so, and the customer
// is saved all the same, keeping the picture stored before.
TEST_F(CustomerEditorTest, AnUnreachableFileServerKeepsTheOldPictureAndStillSaves) {
  QTcpServer probe;  // a port where nothing listens
  // Port 0 lets the system choose a free port. Once the probe is closed nothing listens on it, so
  // the connection is refused at once instead of hitting some real service.
  probe.listen(QHostAddress::LocalHost, 0);
  const QString closed = QString::number(probe.serverPort());
  probe.close();
  Exec("INSERT INTO Setup (SetupNo, RFTP_HOST, RFTP_USER, RFTP_PASS, RFTP_PORT) VALUES (1, '127.0.0.1', 'ftp', ?, ?)",
       {ProtectSetupSecret("secret"), closed});
  GetSetupData();
  const QString picture = PictureFile(100);
  const int key = AddCustomer("홍길동");
  Exec("UPDATE Customer SET Img_Path = 'Customer\\old.jpg' WHERE CustCd = ?", {key});
  // Presses the window's button in the user's place, since the save goes on only after the modal
  // window has returned.
  OnModal("dlgFTPFileTrans", [](Form& f) { static_cast<dlgFTPFileTrans&>(f).BtnTopFunc_Click(1); });
  Edit(key, [&](dlgUpdateCustomer& e) {
    e.PicImage(0)->setProperty("Tag", picture);
    ClearMessages();
    e.BtnFunc_Click(0);
    // The whole message list is printed on failure, because the count alone would not tell which
    // message is missing or extra.
    ASSERT_EQ(Messages().size(), 3) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(Messages()[1].title, "FTP 서비스 연결");
    EXPECT_EQ(Messages()[2].text, "정상처리 : 정상적으로 고객정보를 수정 하였습니다.");
  });
  EXPECT_EQ(Scalar("SELECT Img_Path FROM Customer WHERE CustCd = ?", {key}).toString(), "Customer\\old.jpg");
}

TEST_F(CustomerEditorTest, StoredPicturePathsGiveSafeNamesAndAddresses) {
  using namespace customerpicture;
  // Either slash separates folders, and only the last part is kept. A path with .. in it gives an
  // empty name even though its last part, x.jpg, would do by itself; so does a path that ends in a
  // separator.
  EXPECT_EQ(SafeFileName("Customer\\20260105_a.jpg"), "20260105_a.jpg");
  EXPECT_EQ(SafeFileName("Customer/b.gif"), "b.gif");
  EXPECT_EQ(SafeFileName("Customer\\..\\..\\x.jpg"), "");
  EXPECT_EQ(SafeFileName("Customer\\"), "");
  EXPECT_EQ(SafeFileName(".."), "");
  // The leading \www folder is dropped, backslashes become slashes and the blank in the name is
  // left as it is.
  EXPECT_EQ(PictureAddress("files.example.com", "\\www\\Customer\\a b.jpg"), "http://files.example.com/Customer/a b.jpg");
}

TEST_F(CustomerEditorTest, StoredPictureWithoutFtpHostKeepsThePlaceholder) {
  const int key = AddCustomer("홍길동");
  Exec("UPDATE Customer SET Img_Path = 'Customer\\a.jpg' WHERE CustCd = ?", {key});
  Edit(key, [&](dlgUpdateCustomer& e) {
    // The stored path is kept even though no picture could be fetched, and the customer's own
    // folder under Temp is made all the same.
    EXPECT_EQ(Tag(e.PlImgSource(0)), "Customer\\a.jpg");
    EXPECT_TRUE(QDir(Home() + "/Temp/" + QString::number(key)).exists());
  });
}

// --- the customer's rental and payment history ----------------------------------

class CustomerHistoryTest : public CustomerEditorTest {
 protected:
  // Writes the order straight into the table, past the rules of the order window. `start` serves
  // as both first and last day, which is why the grid later shows the same date on both sides of
  // the period. The highest RentKey is taken as the new order's key.
  int Order(int cust, const char* status, const char* type, qint64 total, const QString& start, int good) {
    Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RGoodCd, RentToTalAmt, S_Dt, S_Time, S_Min, E_Dt) "
         "VALUES (?, ?, ?, ?, ?, ?, '10', '00', ?)",
         {status, type, cust, good, total, start, start});
    return Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
  }
  // Builds the payment date from the month: "202601" is split into 2026 and 01 and becomes
  // 2026-01-10.
  void Pay(int cust, int rentKey, const char* status, qint64 amount, const char* month) {
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PaidAmt) VALUES (?, ?, ?, ?, ?, ?)",
         {rentKey, cust, status, month, QString::fromLatin1(month).left(4) + "-" + QString::fromLatin1(month).mid(4) +
                                                 "-10", amount});
  }
};

TEST_F(CustomerHistoryTest, CancelledOrdersOweNothingAndRefundsAreGivenBack) {
  Exec("INSERT INTO Good_Sub (GoodNm, GoodStatus) VALUES ('캐논 EOS R5', '0')");
  const int good = Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toInt();
  const int cust = AddCustomer("홍길동");
  const int general = Order(cust, "3", "0", 100000, "2026-01-10", good);
  Pay(cust, general, "0", 30000, "202601");
  Pay(cust, general, "2", 10000, "202602");  // refunded: owed again
  const int cancelled = Order(cust, "4", "0", 50000, "2026-01-20", good);
  Pay(cust, cancelled, "0", 20000, "202601");
  const int monthly = Order(cust, "1", "1", 30000, "2026-01-05", good);
  Pay(cust, monthly, "0", 30000, "202601");
  Pay(cust, monthly, "1", 30000, "202602");
  Order(cust, "0", "0", 40000, "2026-02-01", 99999);  // its item is gone
  Exec("UPDATE Customer SET TPoint = 700, UsePoint = 200 WHERE CustCd = ?", {cust});

  DBOpenConnection();
  // Orders and payments were written directly, so the totals in the customer row have to be worked
  // out before the editor can show them.
  database::customers::UpdateCustomerTotals(*gAdoConn, cust);
  DBCloseAll();
  const adodb::ResultData totals = Query("SELECT RENT_CNT, RENT_AMT, T_DelayAmt FROM Customer");
  EXPECT_EQ(totals.rows[0][0].toInt(), 3);
  // The cancelled order is left out: 100,000 + 30,000 + 40,000 = 170,000 over three orders. The
  // order whose item is gone still counts.
  EXPECT_EQ(totals.rows[0][1].toLongLong(), 170000);
  // The first order owes 100,000 less 30,000 paid; the refunded 10,000 does not lower the debt
  // further once given back, so 80,000 is expected. The monthly rental owes its unpaid February,
  // 30,000, and the last order its full 40,000.
  EXPECT_EQ(totals.rows[0][2].toLongLong(), 80000 + 30000 + 40000);

  Edit(cust, [&](dlgUpdateCustomer& e) {
    EXPECT_EQ(e.txtUpdate(23)->text(), "3");
    // The 80,000 are 30,000, 20,000 and 30,000, so money received on the cancelled order is
    // included here although that order owes nothing.
    EXPECT_EQ(e.txtUpdate(25)->text(), "70,000");  // 80,000 paid, 10,000 refunded
    EXPECT_EQ(e.txtUpdate(26)->text(), "150,000");
    EXPECT_EQ(e.PlRePoint->text(), "500");

    e.OptTab_Click(1);
    // Both history tabs use this one grid, with its titles in row 0; the second tab click replaces
    // titles and rows.
    Spread* s = e.fpSpread;
    EXPECT_TRUE(e.PlTab->isHidden());
    EXPECT_EQ(s->GetText(2, 0), "상태");
    ASSERT_EQ(s->MaxRows(), 3);  // the order without its item is not listed
    EXPECT_EQ(s->GetText(1, 1), QString::number(cancelled));  // latest start first
    // Separators are removed before comparing, so the check depends on the amount and not on how
    // the cell is formatted.
    EXPECT_EQ(s->GetText(6, 1).remove(',').toLongLong(), 0);
    EXPECT_EQ(s->GetText(3, 1), "2026-01-20~2026-01-20");
    EXPECT_EQ(s->GetText(4, 1), "캐논 EOS R5");
    EXPECT_EQ(s->GetText(1, 2), QString::number(general));
    EXPECT_EQ(s->GetText(6, 2).remove(','), "80000");
    EXPECT_EQ(s->GetText(6, 3).remove(','), "30000");

    e.OptTab_Click(2);
    EXPECT_EQ(s->GetText(2, 0), "정산월");
    // All five payments are listed, the one for the cancelled order too. The latest month comes
    // first, with 202602 shown as 2026/02.
    ASSERT_EQ(s->MaxRows(), 5);
    QStringList kinds;
    for (int r = 1; r <= 5; ++r) kinds << s->GetText(3, r);
    EXPECT_EQ(kinds.count("환불"), 1);
    EXPECT_EQ(kinds.count("미수"), 1);
    EXPECT_EQ(s->GetText(2, 1), "2026/02");

    e.OptTab_Click(0);
    EXPECT_FALSE(e.PlTab->isHidden());
  });

  // A new customer sees the titled, empty grid.
  auto& d = New();
  d.OptTab_Click(1);
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  EXPECT_EQ(d.fpSpread->GetText(3, 0), "대여기간");
}

TEST_F(CustomerHistoryTest, TheRuleGivesTheDemoBusinessItsOwnFigures) {
  DBOpenConnection();
  gAdoConn->BeginTrans();
  database::FillDemoBusiness(*gAdoConn, nullptr);
  gAdoConn->CommitTrans();
  // The demo data brings its own totals. They are read before the recalculation overwrites them,
  // and both queries sort by key so the rows can be compared by position.
  const adodb::ResultData demo = gAdoConn->Query("SELECT CustCd, RENT_CNT, RENT_AMT, T_DelayAmt FROM Customer ORDER BY CustCd");
  database::customers::UpdateAllCustomerTotals(*gAdoConn);
  const adodb::ResultData ours = gAdoConn->Query("SELECT CustCd, RENT_CNT, RENT_AMT, T_DelayAmt FROM Customer ORDER BY CustCd");
  DBCloseAll();
  // Two empty results would also be equal, so the test first makes sure there are customers to
  // compare.
  ASSERT_GT(demo.rows.size(), 5);
  EXPECT_EQ(ours.rows, demo.rows);
}

TEST_F(CustomerHistoryTest, DeleteIsRefusedWhileAnOrderExistsAndTakesTheSubPersons) {
  const int busy = AddCustomer("홍길동");
  const int idle = AddCustomer("김철수");
  Order(busy, "3", "0", 10000, "2026-01-10", 1);
  // Two sub-persons belong to the customer without orders and one to the customer with an order.
  // Only the first two may go, leaving one of the three.
  Exec("INSERT INTO CustomerSub (CustCd, SubNm) VALUES (?, '이부장'), (?, '박과장'), (?, '최대리')", {idle, idle, busy});
  DBOpenConnection();
  EXPECT_FALSE(DBExecute("EXEC sD_Customer ?", {busy}));
  EXPECT_EQ(LastMessage().text, "☞ : 고객 삭제 : 해당 고객의 대여주문이(가) 1건 있습니다. 삭제 하실수 없습니다. "
                                "거래하지 않는 고객은 고객상태를 '탈퇴'로 수정하시길 바랍니다.");
  DBOpenConnection();
  EXPECT_TRUE(DBExecute("EXEC sD_Customer ?", {idle}));
  DBCloseAll();
  EXPECT_EQ(Customers(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CustomerSub").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CustomerSub WHERE CustCd = ?", {busy}).toInt(), 1);
}
