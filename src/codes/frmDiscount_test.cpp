/*
 * Tests the discount window, its two editors and the lookup of the rates in force for a day. The
 * fixture adds one member of staff and two customer levels and logs in as the master user, whose
 * code 0 is stored as null. Tests insert rates directly, open the window or an editor, and compare
 * grid, messages and table rows. Answers to questions and handlers for modal editors have to be
 * queued before the click that needs them.
 */
#include "codes/frmDiscount.h"

#include "codes/DiscountRates.h"
#include "codes/dlgUpdateDiscount1.h"
#include "codes/dlgUpdateDiscount2.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QDate>
#include "platform/forms/DTPicker.h"
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// The common end of the required-field messages; each check puts the field's label in front.
const QString kDiscountRequired = QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오.");

class DiscountTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Staff 7 must exist so that the window's join can turn the code into a name.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '0', '0')");
    LoginAs(0);
    vip_ = AddLevel("VIP");
    gold_ = AddLevel("골드");
  }
  void TearDown() override {
    // Unloads whatever a test left open, so the next one starts with fresh forms; Find gives null
    // for those never opened.
    for (const char* n : {"dlgUpdateDiscount1", "dlgUpdateDiscount2", "frmDiscount"})
      if (auto* f = forms::Find(QString::fromLatin1(n))) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Adds a customer level, which is a BasicCode row of type '15', and returns its code. A use of
  // "0" makes it a level the editor does not offer.
  int AddLevel(const QString& name, const QString& use = "1") {
    Exec("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey, RegDt) VALUES ('15', ?, ?, 0, '2024-01-01 00:00:00')",
         {name, use});
    return Scalar("SELECT MAX(BasicCd) FROM BasicCode").toInt();
  }
  // Unless told otherwise, the rate is in force, has order 0 and was entered by staff 7.
  void AddLevelRate(int level, double rate, const QString& status = "1", int order = 0) {
    Exec("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey, AdminCd, RegDt) "
         "VALUES (?, ?, ?, ?, 7, '2024-01-01 09:00:00')",
         {status, level, rate, order});
  }
  // Names no staff, so the registrar column of such a row stays blank.
  void AddPeriod(const QString& name, const QString& first, const QString& last, double rate, const QString& status = "1") {
    Exec("INSERT INTO RentCharge_Discount (RDStatus, DisSDt, DisEDt, DiscountRate, Remark, RegDt) "
         "VALUES (?, ?, ?, ?, ?, '2024-01-01 09:00:00')",
         {status, first, last, rate, name});
  }
  frmDiscount& Open() {
    auto& w = forms::Get<frmDiscount>();
    w.Load();
    // The grids are filled by the first activation, not by the load.
    w.Activate();
    return w;
  }
  static int LevelIndex(dlgUpdateDiscount1& d, int level) { return d.CbGoods->findData(level); }

  int vip_ = 0, gold_ = 0;
};

}  // namespace

TEST_F(DiscountTest, GridsListRowsInForceFirstWithNames) {
  // The lowest order number, but released: it must still come last, which shows that status sorts
  // before order.
  AddLevelRate(vip_, 10, "0", 0);
  AddLevelRate(vip_, 15, "1", 2);
  AddLevelRate(gold_, -5, "1", 1);
  AddPeriod("여름", "2024-07-01", "2024-08-31", 5);
  AddPeriod("봄", "2024-03-01", "2024-03-31", 3, "0");
  auto& w = Open();
  Spread* up = w.fpSpread(0);
  ASSERT_EQ(up->MaxRows(), 3);
  // Gold has order 1 and VIP order 2, so among the rows in force gold leads although it was
  // inserted last.
  EXPECT_EQ(up->GetText(3, 1), "골드");
  EXPECT_EQ(up->GetText(3, 2), "VIP");
  EXPECT_EQ(up->GetText(4, 2), "15");
  EXPECT_EQ(up->GetText(5, 1), "김직원");
  // The released row keeps its status text underneath the picture.
  EXPECT_EQ(up->GetText(2, 3), "0");
  EXPECT_FALSE(up->PictureAt(2, 3).isNull());
  Spread* low = w.fpSpread(1);
  ASSERT_EQ(low->MaxRows(), 2);
  // Summer is in force and so comes before spring, which starts earlier but is released.
  EXPECT_EQ(low->GetText(3, 1), "여름");
  EXPECT_EQ(low->GetText(4, 1), "2024-07-01 ~ 2024-08-31");
  EXPECT_EQ(low->GetText(6, 1), "");  // no staff row
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DiscountTest, ReleaseStampsTheReleaserAndMovesTheRowDown) {
  AddLevelRate(vip_, 15, "1", 0);
  AddLevelRate(gold_, 5, "1", 1);
  // The read right lets the grids fill and the delete right allows the release.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsDelete) VALUES (7, 'B0015', '1', '1')");
  LoginAs(7, "0", 0, "김직원");
  // The rights come from the database, so a connection must be open while they are loaded.
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  auto& w = Open();
  // The release takes the active row, so the cell is set before the double-click.
  w.fpSpread(0)->SetActiveCell(3, 1);
  Answer(vbNo);
  w.fpSpread_DblClick(0, 3, 1);
  EXPECT_EQ(LastMessage().text, "고객등급 : VIP에 대한 할인율을 해제 하시겠습니까.?");
  EXPECT_EQ(LastMessage().title, "할인율 해제");
  // Answering no leaves both rates in force.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_CustLevel WHERE RStatus = '1'").toInt(), 2);

  ClearMessages();
  Answer(vbYes);
  // The button releases the same active row as the double-click did, this time with the answer
  // yes.
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "해제완료 : 정상적으로 해당 등급에 대한 할인율이 해제 되었습니다.");
  const auto row = Query("SELECT RStatus, UpdateAdminCd, EditDt FROM RentCharge_CustLevel WHERE CustLevel = ?", {vip_});
  EXPECT_EQ(row.rows[0][0].toString(), "0");
  EXPECT_EQ(row.rows[0][1].toInt(), 7);
  EXPECT_FALSE(row.rows[0][2].toString().isEmpty());
  // Gold is now the one rate in force, so VIP has moved from row 1 to row 2.
  EXPECT_EQ(w.fpSpread(0)->GetText(3, 2), "VIP");
  // Column 7 is the releaser, named from the code just stamped.
  EXPECT_EQ(w.fpSpread(0)->GetText(7, 2), "김직원");
}

TEST_F(DiscountTest, ReleasingARowAnotherWorkstationRemovedIsAFailure) {
  // A fixed time lets the stamp be compared exactly at the end.
  FixClock("2024-05-02 14:30:00");
  AddLevelRate(vip_, 15, "1", 0);
  AddPeriod("여름", "2024-07-01", "2024-08-31", 5);
  auto& w = Open();
  w.fpSpread(1)->SetActiveCell(3, 1);
  // Deleted after the grid was filled, so the window still shows the row and its key.
  Exec("DELETE FROM RentCharge_Discount");
  Answer(vbYes);
  w.fpSpread_DblClick(1, 3, 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("☞ : ") + kNoRowChangedMessage);
  // Searches every message, so a success report before or after the failure would be found as
  // well.
  EXPECT_EQ(MessageTexts().filter("해제완료").size(), 0);

  // The release that works is stamped with the program's clock.
  ClearMessages();
  w.fpSpread(0)->SetActiveCell(3, 1);
  Answer(vbYes);
  w.fpSpread_DblClick(0, 3, 1);
  EXPECT_EQ(LastMessage().text, "해제완료 : 정상적으로 해당 등급에 대한 할인율이 해제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT EditDt FROM RentCharge_CustLevel WHERE CustLevel = ?", {vip_}).toString(),
            "2024-05-02 14:30:00");
}

TEST_F(DiscountTest, EmptyGridsAndMissingRightsDoNothing) {
  auto& w = Open();
  // Release, Excel and print on an empty grid end silently. Button 0 is left out because it would
  // open the editor.
  for (int i : {2, 3, 4}) w.BtnFuncSub_Click(i);
  EXPECT_TRUE(Messages().isEmpty());
  AddPeriod("여름", "2024-07-01", "2024-08-31", 5);
  // The row was inserted behind the window's back and appears only after a refill.
  w.Form_KeyDown(Qt::Key_F5, Qt::NoModifier);
  ASSERT_EQ(w.fpSpread(1)->MaxRows(), 1);

  // Read without delete. The login changes while the window is open, so the right has to be
  // checked at the moment of the release.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead) VALUES (7, 'B0015', '1')");
  LoginAs(7, "0", 0, "김직원");
  ASSERT_TRUE(DBOpenConnection());
  LoadUserRights();
  DBCloseAll();
  w.fpSpread_DblClick(1, 3, 1);
  // One message means the refusal came before the confirming question, for which no answer is
  // queued.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_NE(LastMessage().text.indexOf("사용권한이 없습니다"), -1);
  EXPECT_EQ(Scalar("SELECT RDStatus FROM RentCharge_Discount").toString(), "1");
}

TEST_F(DiscountTest, LevelEditorRefusesASecondRateInForce) {
  // One rate in force for VIP, which blocks a second, and two released ones for gold, which do
  // not.
  AddLevelRate(vip_, 15, "1");
  AddLevelRate(gold_, 5, "0");
  AddLevelRate(gold_, 6, "0");
  AddLevel("휴면", "0");
  auto& w = Open();
  ASSERT_EQ(w.fpSpread(0)->MaxRows(), 3);

  // Registered before the click below; the body runs when that click shows the editor.
  OnModal("dlgUpdateDiscount1", [&](Form& f) {
    auto& d = static_cast<dlgUpdateDiscount1&>(f);
    EXPECT_EQ(d.CbGoods->itemText(0), "                    --   고객등급    --");
    EXPECT_EQ(d.CbGoods->findText("휴면"), -1);  // only levels in use
    // "0" to the largest key of the released rows (the two gold rows, keys 2 and 3), not their count.
    const int largest = Scalar("SELECT MAX(CustLevelKey) FROM RentCharge_CustLevel WHERE RStatus = '0'").toInt();
    EXPECT_GT(largest, 2);  // more than the count of released rows
    // Every number from 0 to the largest key is listed: 0, 1, 2 and 3 make four entries.
    EXPECT_EQ(d.CbCnt->count(), largest + 1);
    EXPECT_EQ(d.CbCnt->itemText(d.CbCnt->count() - 1), QString::number(largest));
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "필수항목 : 고객등급은 필수항목입니다. 선택하여 주십시오!!!");
    EXPECT_EQ(LastMessage().title, "고객등급");

    d.CbGoods->setCurrentIndex(LevelIndex(d, vip_));
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "할 인 율" + kDiscountRequired);
    // A negative rate is itself accepted, so the refusal that follows is due to the level alone.
    d.txtUpdate(0)->setText("-5");
    d.OptUseType(0)->setChecked(true);  // refused also when it would be stored released
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "중복할인 : 이미 등록된 동일한 고객등급에 대한 할인율이 있습니다. ");
    EXPECT_EQ(LastMessage().title, "중복등급 할인!!!");

    d.CbGoods->setCurrentIndex(LevelIndex(d, gold_));
    d.OptUseType(1)->setChecked(true);
    // The list starts at "0", so index 2 is the number 2, found again as OrderKey below.
    d.CbCnt->setCurrentIndex(2);
    // F2 saves in the editor, as its button 0 does.
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  });
  w.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 고객등급에 대한 할인율을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "할인율 등록완료");
  const auto row = Query("SELECT RStatus, LevelRate, OrderKey, AdminCd FROM RentCharge_CustLevel "
                         "WHERE CustLevel = ? AND RStatus = '1'",
                         {gold_});
  // Exactly one gold rate is in force; the two released ones are filtered out by the query.
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][1].toDouble(), -5);
  EXPECT_EQ(row.rows[0][2].toInt(), 2);
  EXPECT_TRUE(row.rows[0][3].isNull());  // the master login
  // The three rows from before plus the new one, so the window was refilled after the save.
  EXPECT_EQ(w.fpSpread(0)->MaxRows(), 4);
}

TEST_F(DiscountTest, LevelEditorStoresAReleasedRowAndRefusesARateThatIsNoNumber) {
  // The editor is opened on its own, without the list window behind it.
  auto& d = forms::Get<dlgUpdateDiscount1>();
  d.pboolAdd = true;
  d.Load();
  // With no released row the largest key counts as 0, which leaves the single entry "0".
  EXPECT_EQ(d.CbCnt->count(), 1);
  d.CbGoods->setCurrentIndex(LevelIndex(d, vip_));
  // Not empty, so it passes the required check and has to be refused as a number; nothing may be
  // stored.
  d.txtUpdate(0)->setText("1/2");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().icon, vbCritical);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_CustLevel").toInt(), 0);
  d.txtUpdate(0)->setText("2.5");
  d.OptUseType(0)->setChecked(true);
  d.BtnFunc_Click(0);
  const auto row = Query("SELECT RStatus, LevelRate, UpdateAdminCd, EditDt FROM RentCharge_CustLevel");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][0].toString(), "0");
  EXPECT_DOUBLE_EQ(row.rows[0][1].toDouble(), 2.5);
  // A rate entered as released was never released by anyone, so it carries neither releaser nor
  // time.
  EXPECT_TRUE(row.rows[0][2].isNull());
  EXPECT_TRUE(row.rows[0][3].isNull());
}

TEST_F(DiscountTest, PeriodEditorChecksDaysAndSameDaysInForce) {
  AddPeriod("여름", "2024-07-01", "2024-08-31", 5);
  AddPeriod("가을", "2024-09-01", "2024-09-30", 5, "0");
  auto& d = forms::Get<dlgUpdateDiscount2>();
  d.pboolAdd = true;
  d.Load();
  // The proposed period runs from the program clock's today to the same day a month later.
  EXPECT_EQ(d.DTPicker1(0)->Date(), appclock::Today());
  EXPECT_EQ(d.DTPicker1(1)->Date(), appclock::Today().addMonths(1));

  // The checks report one fault at a time, in the order description, rate, days.
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "기간설명" + kDiscountRequired);
  // The spaces around the text are trimmed before storing: the query at the end finds it without
  // them.
  d.txtUpdate(0)->setText(" 여름 행사 ");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "할 인 율" + kDiscountRequired);
  d.txtUpdate(1)->setText("10");
  d.DTPicker1(0)->PickDate(QDate(2024, 7, 2));
  // One day before the start, the smallest step that must be refused.
  d.DTPicker1(1)->PickDate(QDate(2024, 7, 1));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "기간별 할인율 : 종료일시가 시작일시보다 과거일수 없습니다. 일시를 다시 선택하여 주십시오.");
  // Exactly the first and last day of the summer row, which is in force.
  d.DTPicker1(0)->PickDate(QDate(2024, 7, 1));
  d.DTPicker1(1)->PickDate(QDate(2024, 8, 31));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "기간별 할인율 : 이미 동일한 기간에 대한 할인율이 설정되어 있습니다. 확인하여 주십시오.!!!");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentCharge_Discount").toInt(), 2);

  // A released row of the same days, and overlapping days, do not stop it.
  d.DTPicker1(0)->PickDate(QDate(2024, 9, 1));
  d.DTPicker1(1)->PickDate(QDate(2024, 9, 30));
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 기간별 할인율을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "기간별 할인율 등록완료");
  // A successful save unloads the editor, so d is not used after this point.
  EXPECT_FALSE(forms::Find("dlgUpdateDiscount2"));
  const auto row = Query("SELECT RDStatus, Remark, DiscountRate FROM RentCharge_Discount WHERE Remark = '여름 행사'");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][0].toString(), "1");
  EXPECT_EQ(row.rows[0][2].toDouble(), 10);
}

TEST_F(DiscountTest, PeriodEditorStoresItsUseChoiceAndAcceptsOneDay) {
  auto& d = forms::Get<dlgUpdateDiscount2>();
  d.Load();
  d.txtUpdate(0)->setText("하루 행사");
  d.txtUpdate(1)->setText("-3");
  d.DTPicker1(0)->PickDate(QDate(2024, 5, 5));
  // First and last day are equal, which the check on the order of the days must let through.
  d.DTPicker1(1)->PickDate(QDate(2024, 5, 5));
  // Option 0 stores the period as released, option 1 as in force.
  d.OptUseType(0)->setChecked(true);
  d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  const auto row = Query("SELECT RDStatus, DisSDt, DisEDt, DiscountRate FROM RentCharge_Discount");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_EQ(row.rows[0][0].toString(), "0");
  EXPECT_EQ(row.rows[0][1].toString(), "2024-05-05");
  EXPECT_EQ(row.rows[0][3].toDouble(), -3);
}

TEST_F(DiscountTest, RatesInForceForADayAndALevel) {
  // VIP has an old released rate of 15 beside the current 12, so a wrong pick would show in the
  // value.
  AddLevelRate(vip_, 15, "0");
  AddLevelRate(vip_, 12, "1");
  AddLevelRate(gold_, 5, "0");
  AddPeriod("여름", "2024-07-01", "2024-08-31", 5);
  AddPeriod("광복절", "2024-08-15", "2024-08-15", 7);
  // Covers August but is released, so it must not appear for any day below.
  AddPeriod("8월 해제", "2024-08-01", "2024-08-31", 9, "0");
  ASSERT_TRUE(DBOpenConnection());
  // The days sit on the edges of the periods. On 2024-08-15 both the summer period and the single
  // day apply; 2024-07-01 and 2024-08-31 are the first and last summer days; 2024-09-01 and
  // 2024-06-30 lie just outside. A level rate has no dates, so VIP keeps 12 on 2024-09-01 although
  // no period applies.
  const struct {
    const char* day;
    int level;
    bool hasLevel;
    double levelRate;
    QStringList periods;
  } cases[] = {
      {"2024-08-15", vip_, true, 12, {"여름", "광복절"}},
      {"2024-07-01", gold_, false, 0, {"여름"}},  // only released rows for gold
      {"2024-08-31", 0, false, 0, {"여름"}},      // last day included
      {"2024-09-01", vip_, true, 12, {}},
      {"2024-06-30", 9999, false, 0, {}},
  };
  for (const auto& c : cases) {
    // A new result for each case, so nothing carries over from the one before.
    codes::DiscountsInForce out;
    ASSERT_TRUE(codes::ReadDiscountsInForce(QString::fromLatin1(c.day), c.level, out)) << c.day;
    EXPECT_EQ(out.hasLevelRate, c.hasLevel) << c.day;
    // Without a rate in force the value is 0, so hasLevelRate is what tells that apart from a
    // stored rate of 0.
    EXPECT_EQ(out.levelRate, c.levelRate) << c.day;
    QStringList names;
    for (const auto& p : out.periods) names << p.name;
    // Compares the order as well: summer, which starts in July, comes before the day in August.
    EXPECT_EQ(names, c.periods) << c.day;
  }
  DBCloseAll();
}

// Each grid's load that cannot reach the database says so by its connection
// alone, in Korean.
TEST_F(DiscountTest, AnOpeningWithoutADatabaseSaysSoByTheConnectionsAlone) {
  LoseTenantDatabase();
  // Only messages from opening the window may be counted below.
  ClearMessages();
  Open();
  // Two grids are loaded, so four messages are two for each load.
  ExpectOnlyConnectionFailures(4);  // each grid's connection
}
