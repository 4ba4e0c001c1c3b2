// The batch level change and the point history.
#include "customers/dlgUpdateCustomerLevel.h"
#include "customers/frmRenterPoint.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "core/ModMakeSMS.h"
#include "core/UserAdminView.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

// Each test runs as the user that LoginAs(0) sets, with the clock fixed at 16 December 2026, so
// the month and rights checks give the same result on any day. Open and ChooseLevel drive the
// dialog through its public widgets and handlers, without showing it to a user.
class CustomerLevelTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    // Level 70 is added here because two tests pick it by code through ChooseLevel. ON CONFLICT DO
    // NOTHING lets the insert pass when the code is already there.
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES (70, '15', 'VIP', '1', 1) "
         "ON CONFLICT DO NOTHING");
  }
  void TearDown() override {
    // forms::Find gives null for a form the test never opened, so only the forms in use are
    // unloaded. This comes before the base TearDown, while the fixture's surroundings still stand.
    for (const char* name : {"dlgUpdateCustomerLevel", "frmRenterPoint"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  dlgUpdateCustomerLevel& Open(int rentals) {
    auto& d = forms::Get<dlgUpdateCustomerLevel>();
    d.Load();
    // The entry for n rentals sits at index n + 1, so Open(0) selects index 1. The handler is then
    // called directly to fill the grid.
    d.CbCnt->setCurrentIndex(rentals + 1);
    d.CbCnt_Click();
    return d;
  }
  void ChooseLevel(dlgUpdateCustomerLevel& d, int level) {
    // findData returns -1 for a level that is not in the combo, which would leave nothing
    // selected.
    d.CbLevel->setCurrentIndex(d.CbLevel->findData(level));
  }
};

TEST_F(CustomerLevelTest, ChangesTickedCustomersAndSkipsThoseALevelDoesNotFit) {
  // Each customer covers one case: 갑 has a monthly fee of 50000 and fits level 53, 을 has neither
  // fee nor coupon, and 병 has a fee of 1 but gets unticked below.
  Exec("INSERT INTO Customer (CustNm, CustStatus, PayAmt) VALUES ('갑', '0', 50000), ('을', '0', 0), ('병', '0', 1)");
  Exec("INSERT INTO RentOrder (RentKey, CustCd, RStatus) SELECT 1, CustCd, '4' FROM Customer WHERE CustNm = '병'");
  auto& d = Open(0);  // a cancelled order does not count
  ASSERT_EQ(d.fpSpread->MaxRows(), 3);
  EXPECT_EQ(d.lblCnt->text(), "총 3명의 고객이 선택 되었습니다.");
  int row = 0;
  // The row is looked up by name in column 5, so the test does not depend on the order of the
  // list.
  for (int r = 1; r <= d.fpSpread->MaxRows(); ++r)
    if (d.fpSpread->GetText(5, r) == "병") row = r;
  d.fpSpread->SetActiveCell(5, row);  // 병, unticked
  d.Grid_DblClick();
  EXPECT_EQ(d.TickedCount(), 2);

  ChooseLevel(d, 53);
  // The reply to the confirmation has to be set before the click, because the handler asks while
  // it runs.
  Answer(vbYes);
  d.BtnExcel_Click();
  EXPECT_EQ(LastMessage().text,
            "변경완료 : 1명의 고객등급 및 구분이 정상적으로 변경완료 되었습니다.\n"
            "(월대여료 또는 이용쿠폰이 없는 1명은 변경하지 않았습니다.)");
  // Of the two ticked, 갑 changes and 을 is skipped. 병 has a fee, so its null level shows that the
  // tick decided. EditDt stays null: a batch change does not count as an edit of the customer.
  EXPECT_EQ(Scalar("SELECT CustLevel FROM Customer WHERE CustNm = '갑'").toInt(), 53);
  EXPECT_TRUE(Scalar("SELECT CustLevel FROM Customer WHERE CustNm = '을'").isNull());
  EXPECT_TRUE(Scalar("SELECT CustLevel FROM Customer WHERE CustNm = '병'").isNull());
  EXPECT_TRUE(Scalar("SELECT EditDt FROM Customer WHERE CustNm = '갑'").isNull());
}

TEST_F(CustomerLevelTest, OneFailedUpdateRollsTheBatchBack) {
  Exec("INSERT INTO Customer (CustNm, CustStatus) VALUES ('갑', '0'), ('을', '0')");
  auto& d = Open(0);
  ASSERT_EQ(d.fpSpread->MaxRows(), 2);
  // Deleting after the grid was filled leaves a ticked row with no record behind it, so its update
  // changes nothing and fails the batch.
  Exec("DELETE FROM Customer WHERE CustNm = '을'");  // gone from another workstation
  ChooseLevel(d, 70);
  // Clearing first makes the count exact: two messages come from this click, and the second
  // reports the rollback. 갑 must then have no level, although its own record could be updated.
  ClearMessages();
  Answer(vbYes);
  d.BtnExcel_Click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(Messages()[1].text.contains("변경을 모두 취소하였습니다")) << Messages()[1].text.toStdString();
  EXPECT_TRUE(Scalar("SELECT CustLevel FROM Customer WHERE CustNm = '갑'").isNull());
}

TEST_F(CustomerLevelTest, ChecksComeInOrder) {
  Exec("INSERT INTO Customer (CustNm, CustStatus) VALUES ('갑', '0')");
  auto& d = Open(0);
  // Three refusals are tested in turn: no ticked row, no chosen level, no right to update. The
  // only row is unticked here and ticked again by the second double click, which acts on the same
  // active cell.
  d.fpSpread->SetActiveCell(5, 1);
  d.Grid_DblClick();
  ChooseLevel(d, 70);
  d.BtnExcel_Click();
  EXPECT_EQ(LastMessage().text, "대상없음 : 고객등급을 변경하실 대상이 없습니다. 대상을 선택하여 주십시오.!!!");
  d.Grid_DblClick();
  d.CbLevel->setCurrentIndex(0);
  d.BtnExcel_Click();
  EXPECT_EQ(LastMessage().text, "고객등급 미선택 : 변경하실 고객등급을 선택하여 주십시오.!!!");

  // Admin 7 may read module C0000 but not update it. The rights are read again after the login,
  // over a connection opened just for that.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate) VALUES (7, 'C0000', '1', '0')");
  LoginAs(7, "1");
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  ChooseLevel(d, 70);
  d.BtnExcel_Click();
  EXPECT_TRUE(LastMessage().text.contains("고객관리 】에 대한 [수정권한]이 없습니다")) << LastMessage().text.toStdString();
  EXPECT_TRUE(Scalar("SELECT CustLevel FROM Customer").isNull());
}

TEST_F(CustomerLevelTest, PointSumsAndTheCurrentMonth) {
  Exec("INSERT INTO Customer (CustNm, CustStatus) VALUES ('갑', '0'), ('을', '0')");
  const int a = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '갑'").toInt();
  const int b = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '을'").toInt();
  // The first two rows lie on the first and last second of December, the other two one second
  // outside it. The opening view must show 2 rows with 100 earned and 30 used; tab 0 shows all 4,
  // with 100 + 500 + 700 = 1,300 earned.
  Exec("INSERT INTO RentPoint (CustCd, PType, PointDt, PContent, PPoint) VALUES "
       "(?, '0', '2026-12-01 00:00:00', '적립', 100), (?, '1', '2026-12-31 23:59:59', '사용', 30), "
       "(?, '0', '2026-11-30 23:59:59', '지난달', 500), (?, '0', '2027-01-01 00:00:00', '다음달', 700)",
       {a, a, b, b});
  auto& w = forms::Get<frmRenterPoint>();
  w.Load();
  w.Activate();
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.PlMain(0)->text(), "적립포인트 : 100");
  EXPECT_EQ(w.PlMain(1)->text(), "사용포인트 : 30");
  w.TabControl->ClickTab(0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 4);
  EXPECT_EQ(w.PlMain(0)->text(), "적립포인트 : 1,300");
  // None of the four dates falls under tab 1, so the sum must go back to 0 and not keep the 1,300.
  w.TabControl->ClickTab(1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "적립포인트 : 0");
}

TEST_F(CustomerLevelTest, PointListTextsEachConsentingCustomerOnce) {
  Exec("INSERT INTO Customer (CustNm, CustStatus, HPhoneNo, OK_SMS) VALUES ('갑', '0', '010-1111-2222', '1'), "
       "('을', '0', '010-3333-4444', '0')");
  const int a = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '갑'").toInt();
  const int b = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '을'").toInt();
  // 갑 has three point rows and 을 one, so a text per row would give four records. Only 갑 has OK_SMS
  // set to '1'.
  Exec("INSERT INTO RentPoint (CustCd, PType, PointDt, PContent, PPoint) VALUES "
       "(?, '0', '2026-12-02 10:00:00', '적립', 100), (?, '1', '2026-12-03 10:00:00', '사용', 30), "
       "(?, '0', '2026-12-04 10:00:00', '적립', 50), (?, '0', '2026-12-05 10:00:00', '적립', 70)",
       {a, a, a, b});
  SetSmsProgramStarter([](const QString&, const QStringList&) { return true; });
  auto& w = forms::Get<frmRenterPoint>();
  w.Load();
  w.Activate();
  ASSERT_EQ(w.fpSpread->MaxRows(), 4);
  // By phone: either number, dashes ignored.
  w.CbSerch->setCurrentIndex(1);
  // "3333-44" matches only 을's number and gives 1 row; "0101111" matches 010-1111-2222 without its
  // dashes and gives 갑's 3 rows.
  for (const auto& [text, rows] : {std::pair{"3333-44", 1}, {"0101111", 3}}) {
    w.TxtSerch->setText(QString::fromUtf8(text));
    w.BtnSerch_Click();
    EXPECT_EQ(w.fpSpread->MaxRows(), rows) << text;
  }
  w.TxtSerch->clear();
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 4);
  w.BtnFunc_Click(6);
  SetSmsProgramStarter({});
  QFile file(AppPath() + "/SMSData");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  EXPECT_EQ(data.size(), 247);  // one record: 갑 once, 을 not at all
  // The customer code starts at the second byte of the record, hence mid(1).
  EXPECT_TRUE(data.mid(1).startsWith(QByteArray::number(a)));
  EXPECT_FALSE(data.contains("3333"));
}

}  // namespace
