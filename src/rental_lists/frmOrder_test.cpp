/*
 * Runs the reservation window against a test database and checks it from three sides: the calls it
 * sends, which Spy records in calls_, the grid and labels it shows, and the rows and messages its
 * commands leave. The clock stands at 2024-05-10 14:30, which is why due times and counters can be
 * written as plain literals. Login, licensee and view settings are read when a window loads, so
 * most tests set them before Open. Several tests open the contract list as well, because both
 * windows share one frame and differ in small ways.
 */
#include "rental_lists/frmOrder.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ListWindow.h"
#include "documents/PrintTestKit.h"
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderCorlin.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/workbook/WorkbookReader.h"
#include "rental_lists/RentalListTestFixture.h"
#include "rental_lists/frmRenter.h"

#include "messaging/MailTestKit.h"
#include "messaging/ModMakeEMail.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace vb;

namespace {

class ReservationListTest : public RentalListTest {
 protected:
  // The stored number and the program's own number hold the same ten digits, one with hyphens. The
  // tabs are built at the load, so a test that wants the client firm's tabs calls this before it
  // opens the window.
  void MakeCorlin() {
    SetInstallSetting(QStringLiteral("CorlinRegNo"), QStringLiteral("220-81-12345"));
    gOwnRegNo = QStringLiteral("2208112345");
  }
  // Chooses by the kind's number and not by its row, which changes from tab to tab. A kind that
  // the tab does not offer gives -1 and leaves the combo with nothing selected.
  static void ChooseDateKind(RentalListFrame& w, int kind) { w.CbDays->setCurrentIndex(w.CbDays->findData(kind)); }
};

// What the window sends, case by case, from its filters.
TEST_F(ReservationListTest, TheListArgumentsFollowTheFilters) {
  AddOrder({});
  Spy();
  auto& w = Open<frmOrder>();
  w.TabControl->ClickTab(0);  // every date kind is offered on the first tab
  struct Case {
    const char* name;
    std::function<void(frmOrder&)> set;
    std::function<void(const QVariantList&)> check;
  };
  // Arguments are counted from 1 here and from 0 in the list, hence a[i - 1]. nulls(a, 1, 10, 5)
  // checks the ten text arguments except a[4].
  auto nulls = [](const QVariantList& a, int from, int to, int except = -1, int except2 = -1) {
    for (int i = from; i <= to; ++i)
      if (i != except && i != except2) EXPECT_TRUE(a[i - 1].isNull()) << "argument " << i;
  };
  QList<Case> cases{
      {"a blank text gives ten nulls",
       [](frmOrder& f) {
         // A search column is chosen, so only the blank text can be what keeps the ten arguments
         // null.
         f.CbSerch->setCurrentIndex(3);
         f.TxtSerch->setText("   ");
       },
       [&](const QVariantList& a) { nulls(a, 1, 10); }},
      {"the text goes to its column, trimmed",
       [](frmOrder& f) {
         f.CbSerch->setCurrentIndex(4);
         f.TxtSerch->setText(" R1 ");
       },
       [&](const QVariantList& a) {
         EXPECT_EQ(a[4].toString(), "R1");
         nulls(a, 1, 10, 5);
       }},
      {"no date kind gives ten nulls whatever the pickers show", [](frmOrder& f) { f.CbDays->setCurrentIndex(0); },
       [&](const QVariantList& a) { nulls(a, 11, 20); }},
  };
  // Kind 3 fills a[16] and a[17], which are arguments 17 and 18; the other eight of the ten must
  // stay null. The days are sent without hyphens.
  for (int kind = 0; kind <= 4; ++kind)
    cases << Case{"each date kind fills its own pair", [kind](frmOrder& f) { ChooseDateKind(f, kind); },
                  [&, kind](const QVariantList& a) {
                    EXPECT_EQ(a[10 + 2 * kind].toString(), "20240501") << kind;
                    EXPECT_EQ(a[11 + 2 * kind].toString(), "20240510") << kind;
                    nulls(a, 11, 20, 11 + 2 * kind, 12 + 2 * kind);
                  }};
  cases << Case{"the other filters",
                [](frmOrder& f) {
                  // Row 0 of these combos is the title, so the rows chosen here are real choices
                  // and their codes differ from their row numbers in part: row 2 of CbType sends
                  // "1", row 2 of CbItemCd(5) sends "2".
                  f.CbType->setCurrentIndex(2);
                  f.CbItemCd(3)->setCurrentIndex(1);
                  f.CbItemCd(5)->setCurrentIndex(2);
                },
                [&](const QVariantList& a) {
                  EXPECT_EQ(a[20].toInt(), 0);  // the tab
                  EXPECT_EQ(a[21].toString(), "1");
                  EXPECT_EQ(a[25].toString(), "0");
                  EXPECT_EQ(a[27].toString(), "2");
                  nulls(a, 23, 25);
                  nulls(a, 30, 30);  // a head-office user on the title row of CbAgent
                }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One window serves all the cases, so each starts from the same cleared filters and the same
    // two days; otherwise a choice made by one case would show up in the next.
    w.CbSerch->setCurrentIndex(0);
    w.TxtSerch->clear();
    w.CbDays->setCurrentIndex(0);
    w.CbType->setCurrentIndex(0);
    for (int i : {3, 5}) w.CbItemCd(i)->setCurrentIndex(0);
    w.DtpDt(0)->setDate(QDate(2024, 5, 1));
    w.DtpDt(1)->setDate(QDate(2024, 5, 10));
    calls_.clear();
    c.set(w);
    w.BtnSerch_Click();
    const QVariantList args = w.OrderArguments();
    // The size is asserted before the check, which indexes the list without looking.
    ASSERT_EQ(args.size(), 31);
    c.check(args);
  }
  // The last search's call for the counters takes the branch, null for the head office, then the
  // day and the hour: "14" at 14:30.
  const Call sum = LastCall("sGet_RentOrderSum1");
  ASSERT_EQ(sum.args.size(), 3);
  EXPECT_TRUE(sum.args[0].isNull());
  EXPECT_EQ(sum.args[1].toString(), "2024-05-10");
  EXPECT_EQ(sum.args[2].toString(), "14");
  EXPECT_TRUE(Messages().isEmpty());
}

// The list's start digits (the badges' due) and its two points as shown, an
// hour or minute left empty counting "00", an order without an end showing none.
TEST_F(ReservationListTest, TheListShowsTheStartAndEndOfEachReservation) {
  OrderRow whole;
  AddOrder(whole);
  OrderRow open;
  open.start = "2024-05-13";
  open.startTime = open.startMin = QString();
  open.end = QString();
  const qint64 openKey = AddOrder(open);
  // The hour and minute are set to NULL here by hand, so the case does not depend on what AddOrder
  // writes for an empty text.
  Exec("UPDATE RentOrder SET S_Time = NULL, S_Min = NULL WHERE RentKey = ?", {openKey});
  // The arguments are built by hand: twenty nulls for the texts and dates, the tab, nine more
  // nulls and the closing "1", which makes 20 + 1 + 9 + 1 = 31.
  QVariantList args;
  for (int i = 0; i < 20; ++i) args << QVariant();
  args << 1;
  for (int i = 0; i < 9; ++i) args << QVariant();
  args << QStringLiteral("1");
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(DBOpenRecordset(QStringLiteral("EXEC sR_Order ") + listwindow::ParamMarks(31), args));
  ASSERT_EQ(gAdoRs->RecordCount(), 2);
  EXPECT_EQ(gAdoRs->FieldCount(), 36);
  const struct {
    const char* due;
    const char* start;
    const char* end;
  } shown[] = {{"202405121000", "2024-05-12 10:00", "2024-05-14 10:00"}, {"202405130000", "2024-05-13 00:00", ""}};
  // The recordset counts its fields from 0, so 1, 10 and 12 are the grid's columns 2, 11 and 13.
  // The rows are expected in order of their start.
  for (const auto& row : shown) {
    EXPECT_EQ(gAdoRs->Text(1), row.due);
    EXPECT_EQ(gAdoRs->Text(10), row.start);
    EXPECT_EQ(gAdoRs->Text(12), row.end);
    gAdoRs->MoveNext();
  }
  DBCloseAll();
}

// The grid, filled as the statement steps, shows the procedure's rows cell
// by cell: its made texts, names and amounts, with hours and minutes left
// empty, an order without an end, and a cancellation.
TEST_F(ReservationListTest, TheGridShowsTheProceduresRowsCellByCell) {
  // The same list is fetched in two ways and compared: the window steps its statement and makes
  // three of the texts itself, while sR_Order returns finished rows.
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const qint64 agent = Scalar("SELECT MAX(AgentCd) FROM Agent").toLongLong();
  const qint64 staff = Scalar("SELECT MIN(AdminCd) FROM Admin").toLongLong();
  OrderRow late, open, cancelled;
  late.start = "2024-05-09";
  late.agent = agent;
  open.start = "2024-05-13";
  open.end = QString();
  cancelled.status = "4";
  cancelled.cancelDt = "2024-05-10 09:00:00";
  cancelled.type = "1";
  const qint64 openKey = AddOrder(open, 3);
  AddOrder(late);
  const qint64 cancelKey = AddOrder(cancelled);
  // This order has no start hour, start minute, end hour or end date. Its remark is made of the
  // two LIKE wildcards, which have to come through as ordinary text.
  Exec("UPDATE RentOrder SET S_Time = NULL, S_Min = NULL, E_Time = NULL, InShip = '1', SendStatus = '2', "
       "Remark = '%_' WHERE RentKey = ?",
       {openKey});
  Exec("UPDATE RentOrder SET CancelAdminCd = ?, AdminCd = ?, BilledAmt = 7000 WHERE RentKey = ?",
       {staff, staff, cancelKey});
  auto& w = Open<frmOrder>();
  w.TabControl->ClickTab(0);
  ASSERT_TRUE(DBOpenConnection());
  // The window's own arguments are passed on, so that both ways use the same filters.
  ASSERT_TRUE(DBOpenRecordset(QStringLiteral("EXEC sR_Order ") + listwindow::ParamMarks(31), w.OrderArguments()));
  // The procedure's rows go into a second grid, so that both sides are compared as cell values and
  // not as database values.
  Spread expected;
  expected.SetMaxCols(36);
  expected.SetDataSource(gAdoRs->Data());
  DBCloseAll();
  // The row counts are asserted first, because two empty grids would agree on every cell.
  ASSERT_EQ(expected.MaxRows(), 3);
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 36; ++c) EXPECT_EQ(w.fpSpread->CellValue(c, r), expected.CellValue(c, r)) << r << ", " << c;
  // A literal ties the comparison down, since both ways could be wrong alike: 2024-05-13 without
  // hour or minute gives 202405130000.
  EXPECT_EQ(w.fpSpread->CellValue(2, RowOf(w.fpSpread, openKey)), "202405130000");
}

// A day range bounds dates ("YYYY-MM-DD") and stamps ("YYYY-MM-DD HH:MM:SS")
// alike: the first day from its start, the last day to its end.
TEST_F(ReservationListTest, DateRangesTakeWholeDaysOfDatesAndStamps) {
  // The rows stand one second outside and exactly on each edge of the range from 1 to 10 May. The
  // third is the telling one: as text, a stamp on the last day sorts after the bare day, so a
  // plain comparison with that day would lose it.
  const struct {
    const char* day;  // S_Dt, and RegDt on that day
    const char* time;
    bool inside;
  } cases[] = {{"2024-04-30", "23:59:59", false},
               {"2024-05-01", "00:00:00", true},
               {"2024-05-10", "23:59:59", true},
               {"2024-05-11", "00:00:00", false}};
  QList<qint64> keys;
  for (const auto& c : cases) {
    OrderRow r;
    r.start = c.day;
    const qint64 key = AddOrder(r);
    Exec("UPDATE RentOrder SET RegDt = ? WHERE RentKey = ?", {QString(c.day) + " " + c.time, key});
    keys << key;
  }
  auto& w = Open<frmOrder>();
  w.TabControl->ClickTab(0);
  // The same rows are filtered twice, once by a column that holds a bare date and once by one that
  // holds a stamp.
  for (int kind : {0, 2}) {  // 대여예정 (S_Dt), 등록일시 (RegDt)
    SCOPED_TRACE(kind);
    ChooseDateKind(w, kind);
    w.DtpDt(0)->setDate(QDate(2024, 5, 1));
    w.DtpDt(1)->setDate(QDate(2024, 5, 10));
    w.BtnSerch_Click();
    for (int i = 0; i < int(std::size(cases)); ++i)
      EXPECT_EQ(RowOf(w.fpSpread, keys[i]) > 0, cases[i].inside) << cases[i].day << " " << cases[i].time;
  }
}

TEST_F(ReservationListTest, ABranchUserSendsTheOwnBranchWhateverTheComboShows) {
  Exec("INSERT INTO Agent (AgentNm) VALUES ('강남점')");
  Exec("INSERT INTO Agent (AgentNm) VALUES ('부산점')");
  const int branch = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  // The login comes before the window opens, as the load fixes the branch combo to the user's own
  // branch and locks it.
  LoginAs(0, "1", branch);
  Spy();
  auto& w = Open<frmOrder>();
  EXPECT_FALSE(w.CbAgent->isEnabled());
  EXPECT_EQ(w.CbAgent->currentText(), "부산점");
  // Signals are blocked so that the change itself sets nothing off. The combo then shows its title
  // row, and the arguments must carry the user's branch all the same.
  w.CbAgent->blockSignals(true);
  w.CbAgent->setCurrentIndex(0);
  w.CbAgent->blockSignals(false);
  w.BtnSerch_Click();
  EXPECT_EQ(w.OrderArguments()[29].toInt(), branch);
  EXPECT_EQ(LastCall("sGet_RentOrderSum1").args[0].toInt(), branch);
}

TEST_F(ReservationListTest, TheClientFirmGetsItsTabsAndItsProcedures) {
  MakeCorlin();
  // The three orders start out alike. One is left untouched and waits, one gets an approver, one
  // gets a refusal date, and each must appear on its own tab alone.
  OrderRow waiting, approved, refused;
  const qint64 a = AddOrder(waiting);
  const qint64 b = AddOrder(approved);
  const qint64 c = AddOrder(refused);
  Exec("UPDATE RentOrder SET ApproveCd = 1 WHERE RentKey = ?", {b});
  Exec("UPDATE RentOrder SET RefuseDt = '2024-05-09 10:00:00' WHERE RentKey = ?", {c});
  Spy();
  auto& w = Open<frmOrder>();
  ASSERT_EQ(w.TabControl->count(), 4);
  EXPECT_EQ(w.TabControl->tabText(3), "     승인거절     ");
  EXPECT_FALSE(w.CbType->isEnabled());
  const struct {
    int tab;
    qint64 key;
  } tabs[] = {{1, a}, {2, b}, {3, c}};
  for (const auto& t : tabs) {
    w.TabControl->ClickTab(t.tab);
    const QVariantList args = w.OrderArguments();
    ASSERT_EQ(args.size(), 31);
    EXPECT_EQ(args[20].toInt(), t.tab);
    // The type argument stays null, since the client firm cannot use that combo.
    EXPECT_TRUE(args[21].isNull());
    ASSERT_EQ(w.fpSpread->MaxRows(), 1) << t.tab;
    EXPECT_EQ(RowOf(w.fpSpread, t.key), 1);
  }
  // Tab 3 was clicked last, and only the title row is left in the combo.
  EXPECT_EQ(w.CbDays->count(), 1);  // tab 3 offers no date kind
}

// The badge of each reservation under the fixed clock (2024-05-10 14:30),
// and the counters beside them.
TEST_F(ReservationListTest, BadgesAndCountersFollowTheClock) {
  const struct {
    const char* status;
    const char* day;
    const char* time;
    int badge;  // -1: none
  } cases[] = {
      {"0", "2024-05-11", "0900", 0},  // a later day: 예약
      {"0", "2024-05-10", "1500", 2},  // later today: 당일
      {"0", "2024-05-10", "1431", 2},
      {"0", "2024-05-10", "1430", 3},  // the current minute: 지연
      {"0", "2024-05-10", "1000", 3},
      {"0", "2024-05-09", "1800", 3},  // an earlier day
      {"4", "2024-05-20", "1000", 1},  // 취소 whatever its dates
  };
  QList<qint64> keys;
  for (const auto& c : cases) {
    OrderRow r;
    r.status = c.status;
    r.start = c.day;
    r.startTime = QString::fromLatin1(c.time).left(2);
    r.startMin = QString::fromLatin1(c.time).right(2);
    // The cancellation is stamped earlier on the fixed day, which is what the 금일취소 counter finds
    // below.
    if (r.status == "4") r.cancelDt = "2024-05-10 09:00:00";
    keys << AddOrder(r);
  }
  auto& w = Open<frmOrder>();
  w.TabControl->ClickTab(0);
  // The row count is checked first, so that a missing order is reported as such and not as a wrong
  // picture.
  ASSERT_EQ(w.fpSpread->MaxRows(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = RowOf(w.fpSpread, keys[int(i)]);
    ASSERT_GT(row, 0);
    // Copies of a Qt image share one cache key until they are changed, so equal keys mean the cell
    // holds that very badge. Column 2 is StatusDue.
    EXPECT_EQ(w.fpSpread->PictureAt(2, row).cacheKey(), w.ImgStatus[cases[i].badge].cacheKey())
        << cases[i].day << " " << cases[i].time;
  }
  // Six of the seven rows are reservations and one is a cancellation. Of the six, one is for a
  // later day, three are still due today (15:00, 14:31 and 14:30) and two are late (10:00 and the
  // day before).
  EXPECT_EQ(w.PlMain(0)->text(), "총 예약건수 : 6 건");
  EXPECT_EQ(w.PlMain(1)->text(), "총 취소건수 : 1 건");
  EXPECT_EQ(w.PlMain(2)->text(), "금일예약 건수 : 0 건");
  EXPECT_EQ(w.PlMain(3)->text(), "금일취소 건수 : 1 건");
  // The counters go by the hour they are given: 14:30 and 14:31 still count as due.
  EXPECT_EQ(w.PlMain(4)->text(), "금일출고 대상 : 3 건");
  EXPECT_EQ(w.PlMain(5)->text(), "금일출고 지연 : 2 건");
}

TEST_F(ReservationListTest, BadgesReachRowsBeyondSixteenBits) {
  const qint64 cust = AddCustomer("대량");
  // One recursive statement makes 33000 orders, more than the 32767 that a signed 16-bit row
  // number can hold.
  Exec("INSERT INTO RentOrder (RStatus, RType, S_Dt, S_Time, S_Min, CustCd) "
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
       "SELECT '0', '0', '2024-05-11', '10', '00', ? FROM n",
       {cust});
  // The row inserted last becomes the only late one. It must move to the top, so its badge also
  // shows that badges follow the sorted rows and not the keys.
  Exec("UPDATE RentOrder SET S_Dt = '2024-05-09' WHERE RentKey = (SELECT MAX(RentKey) FROM RentOrder)");
  auto& w = Open<frmOrder>();
  ASSERT_EQ(w.fpSpread->MaxRows(), 33000);
  const int last = w.fpSpread->MaxRows();
  EXPECT_EQ(w.fpSpread->PictureAt(2, 1).cacheKey(), w.ImgStatus[3].cacheKey());  // the late one sorts first
  EXPECT_EQ(w.fpSpread->PictureAt(2, last).cacheKey(), w.ImgStatus[0].cacheKey());
  // Row 32768 is the first one past the signed 16-bit range.
  EXPECT_EQ(w.fpSpread->PictureAt(2, 32768).cacheKey(), w.ImgStatus[0].cacheKey());
}

TEST_F(ReservationListTest, DeleteAsksTwiceThenRemovesTheOrderAndItsLines) {
  const qint64 cust = AddCustomer("김철수");
  OrderRow r;
  r.cust = cust;
  // The order has three lines, and their count shows below whether a refused delete touched
  // anything.
  const qint64 key = AddOrder(r, 3);
  auto& w = Open<frmOrder>();
  ASSERT_EQ(w.fpSpread->MaxRows(), 1);
  const QString first =
      "삭제확인 : 김철수님에 대한 예약건을 삭제하시겠습니까.?\r\n\r\n※ 취소시는 계약상태를 '취소'로 변경하시고 저장하시길 바랍니다.";
  const QString second = "삭제 재확인 : 삭제된 데이터는 저장되지 않습니다. 그래도 계속 삭제를 진행 하시겠습니까?";

  // The first case refuses at the first question, so the second is never shown; the other one
  // agrees once and refuses at the second.
  const struct {
    QList<int> answers;
    int shown;
  } declined[] = {{{vbNo}, 1}, {{vbYes, vbNo}, 2}};
  for (const auto& d : declined) {
    ClearMessages();
    for (int a : d.answers) Answer(a);
    // The refusals go in by the F4 key and the final delete by button 2, so both ways to the
    // command are covered.
    w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
    ASSERT_EQ(Messages().size(), d.shown);
    EXPECT_EQ(Messages()[0].text, first);
    EXPECT_EQ(Messages()[0].title, "예약 삭제");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key}).toInt(), 3);
  }

  ClearMessages();
  Answer(vbYes);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(MessageTexts(), (QStringList{first, second, "삭제완료 : 정상적으로 해당 예약건을 삭제 하였습니다."}));
  EXPECT_EQ(Messages()[1].title, "예약 삭제");
  EXPECT_EQ(Messages()[2].title, "삭제완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder WHERE RentKey = ?", {key}).toInt(), 0);
  // One procedure call removes the order and its lines, and the search that follows empties the
  // grid.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key}).toInt(), 0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

TEST_F(ReservationListTest, EmptyGridAndEmptyKeyCommands) {
  auto& w = Open<frmOrder>();
  ASSERT_EQ(w.fpSpread->MaxRows(), 0);
  // With no row at all, the edit, delete and two print commands do nothing and say nothing; the
  // messages below are for a row without a key.
  for (int i : {1, 2, 4, 9}) w.BtnFunc_Click(i);
  EXPECT_TRUE(Messages().isEmpty());

  AddOrder({});
  w.BtnSerch_Click();
  // Blanking the key cell leaves a row that can be active but names no order.
  w.fpSpread->SetText(1, 1, "");
  const struct {
    int index;
    const char* title;
    const char* text;
  } cases[] = {{1, "예약 수정", "수정확인 : 수정할 대상을 선택하여 주십시오."},
               {2, "예약 삭제", "예약삭제 : 삭제하실 예약대상을 선택하여 주십시오."},
               {4, "계약서 출력", "계약서 출력 : 출력하실 대상을 선택하여 주십시오."},
               {9, "인수증 출력", "인수증 출력 : 출력하실 대상을 선택하여 주십시오."}};
  for (const auto& c : cases) {
    ClearMessages();
    w.BtnFunc_Click(c.index);
    ASSERT_EQ(Messages().size(), 1) << c.index;
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
  }
}

// Which form opens, by licensee and role, with what the list sets on it. The
// rental order form is the real one when it is built, else a fake.
TEST_F(ReservationListTest, TheOrderFormThatOpensByLicenseeAndRole) {
  const bool real = RealScreen("dlgUpdateOrderStep2");
  if (!real) {
    FakeForm::Prepare("dlgUpdateOrderStep2", [](FakeForm& f) {
      // The contract list sets this check box and this combo on the form it opens, so the fake
      // needs both under the same names.
      f.Check("Check1", 2);
      f.Combo("CbStatus")->addItems({"예약", "출고중", "반납중", "완료", "취소"});
    });
    FakeForm::Use("dlgUpdateOrderStep2");
  }
  // The key the form was asked to load.
  auto loaded = [real](Form* f) -> QString {
    // A fake records its calls, so the key is the first argument of its last Sp_GetOrder; the real
    // forms keep the key in a tag. The fake has to be ruled out first, because the cast at the end
    // is unchecked.
    if (auto* fake = qobject_cast<FakeForm*>(f)) {
      const auto args = fake->CallArguments("Sp_GetOrder");
      return args.isEmpty() ? QString() : args.last().value(0).toString();
    }
    if (auto* corlin = qobject_cast<dlgUpdateOrderCorlin*>(f)) return corlin->RentKeyTag();
    return real ? static_cast<dlgUpdateOrderStep2*>(f)->RentKeyTag() : QString();
  };
  // Only the client firm's user with role "1" gets the form of its own. With role "0" the same
  // firm opens the ordinary one.
  const struct {
    bool corlin;
    const char* role;
    const char* orderForm;  // frmOrder's new and both lists' edit
  } cases[] = {{false, "0", "dlgUpdateOrderStep2"},
               {false, "1", "dlgUpdateOrderStep2"},
               {true, "0", "dlgUpdateOrderStep2"},
               {true, "1", "dlgUpdateOrderCorlin"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.corlin ? "client firm, role " : "licensee, role ") + c.role);
    LoginAs(0, c.role);
    if (c.corlin) MakeCorlin();
    else gOwnRegNo = "1234567890";
    const qint64 k1 = AddOrder({});
    const qint64 k2 = AddOrder({});
    const QString form = QString::fromLatin1(c.orderForm);

    auto& order = Open<frmOrder>();
    QString shown;
    // A new order opens modally, so its properties are checked in a handler set before the command
    // runs.
    OnModal(form, [&](Form& f) {
      shown = f.Name();
      EXPECT_EQ(f.property("pFrm").toString(), "frmOrder");
      EXPECT_TRUE(f.property("pboolAdd").toBool());
    });
    // The client firm's form asks before it closes without goods.
    const bool corlinForm = form == QLatin1String("dlgUpdateOrderCorlin");
    if (corlinForm) Answer(vbYes);
    order.BtnFunc_Click(0);
    EXPECT_EQ(shown, form);

    const int row = RowOf(order.fpSpread, k2);
    order.fpSpread->SetActiveCell(3, row);
    order.fpSpread_DblClick(3, row);
    // The edit does not block: the double-click returns with the form open, and it is found by
    // name.
    Form* editor = forms::Find(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Caption(), c.corlin && QString(c.role) == "1" ? "예약 수정" : "대여 수정");
    EXPECT_EQ(editor->property("pFrm").toString(), "frmOrder");
    EXPECT_FALSE(editor->property("pboolAdd").toBool());
    EXPECT_EQ(loaded(editor), QString::number(k2));
    EXPECT_EQ(gBusy, 0);
    // The form's save refreshes its opener; the edited row is active again.
    order.fpSpread->SetActiveCell(1, 1);
    // The refresh is reached as a form would reach it, by the opener's name held in pFrm.
    EXPECT_TRUE(forms::CallIfLoaded(editor->property("pFrm").toString(), "BtnSerch_Click"));
    EXPECT_EQ(order.EditRow, row);
    EXPECT_EQ(order.fpSpread->ActiveRow(), row);
    if (corlinForm) Answer(vbYes);
    order.Unload();
    EXPECT_FALSE(IsFormLoaded(form));  // it named this list

    // The contract list: a new contract always opens the rental order form.
    Exec("UPDATE RentOrder SET RStatus = '1' WHERE RentKey IN (?, ?)", {k1, k2});
    auto& renter = Open<frmRenter>();
    bool opened = false;
    OnModal("dlgUpdateOrderStep2", [&](Form& f) {
      opened = true;
      EXPECT_EQ(f.property("pFrm").toString(), "frmRenter");
      EXPECT_TRUE(f.property("pboolAdd").toBool());
      auto* dispatched = f.findChild<QCheckBox*>("Check1(2)");
      auto* status = f.findChild<QComboBox*>("CbStatus");
      // A missing control would be a null pointer in the lines below, so the assertion leaves the
      // handler here.
      ASSERT_TRUE(dispatched && status);
      EXPECT_TRUE(dispatched->isChecked());
      EXPECT_EQ(status->currentText(), "출고중");
      if (!real || c.corlin) return;  // the client firm's form asks for its approver first
      // As it opened, the new contract saves: dispatched at its planned start.
      auto& step2 = static_cast<dlgUpdateOrderStep2&>(f);
      // The customer's name and one product are filled in by hand; the state and the dispatch mark
      // stay as the list set them.
      step2.txtUpdate(2)->setText("김신규");
      const qint64 good = Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toLongLong();
      orderformtest::SetGoods(step2, {{int(good), "캠코더"}});
      step2.RentListAmt();
      ClearMessages();
      step2.BtnFunc_Click(0);
      EXPECT_EQ(LastMessage().text, "정상적으로 김신규님의 대여건을 접수 하였습니다.");
      const auto saved = Query("SELECT RStatus, InDt, S_Dt FROM RentOrder WHERE RentKey = (SELECT MAX(RentKey) FROM "
                               "RentOrder)");
      ASSERT_EQ(saved.rows.size(), 1);
      EXPECT_EQ(saved.rows[0][0].toString(), "1");
      // InDt is cut to its first ten characters to leave the day, which must equal the planned
      // start.
      EXPECT_EQ(saved.rows[0][1].toString().left(10), saved.rows[0][2].toString());
    });
    renter.BtnFunc_Click(0);
    EXPECT_TRUE(opened);
    renter.fpSpread->SetActiveCell(1, RowOf(renter.fpSpread, k1));
    renter.BtnFunc_Click(1);
    editor = forms::Find(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->property("pFrm").toString(), "frmRenter");
    EXPECT_EQ(loaded(editor), QString::number(k1));
    // The list closes the rental order form it opened for the new contract;
    // the real form's own rule asks first about a dispatched order without goods.
    const bool asks = real && form != QLatin1String("dlgUpdateOrderStep2");
    if (asks) Answer(vbYes);
    ClearMessages();
    renter.Unload();
    EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));
    if (asks) EXPECT_EQ(LastMessage().text, "렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 그래도 계속 종료 하시겠습니까?.");
    // The edit form may still be open, and one left over would carry its opener and key into the
    // next pass.
    for (const char* name : {"dlgUpdateOrderStep2", "dlgUpdateOrderCorlin"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) Close(f);
    // Both tables are emptied, so each pass sees just the two orders it adds itself.
    Exec("DELETE FROM RentOrderSub");
    Exec("DELETE FROM RentOrder");
    if (!real) FakeForm::Use("dlgUpdateOrderStep2");
  }
}

TEST_F(ReservationListTest, ClosingTheListLeavesAFormThatAnotherWindowOpened) {
  auto& editor = forms::Get<dlgUpdateOrderCorlin>();
  editor.Load();
  // The form names another opener. The test before this one shows the opposite case, where closing
  // the list takes along the form that names it.
  editor.pFrm = QStringLiteral("frmRenterTypeSub");
  auto& w = Open<frmOrder>();
  w.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(IsFormLoaded("frmOrder"));
  EXPECT_TRUE(IsFormLoaded("dlgUpdateOrderCorlin"));
  Answer(vbYes);  // the fixture closes the form, which has no goods
}

TEST_F(ReservationListTest, PrintingAndMessagingAreReachedByName) {
  documents::OpenedCopies copies;
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Contract, "A"));
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::OrderSheet, "A"));
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  const qint64 key = AddOrder({});
  Exec("UPDATE Customer SET MailAddr = 'hong@x.kr'");
  auto& w = Open<frmOrder>();
  // F7 prints the contract and button 9 the order sheet. The order of the two commands decides
  // which path is which below.
  w.Form_KeyDown(Qt::Key_F7, Qt::NoModifier);
  w.BtnFunc_Click(9);
  // The selected order's contract, then its order sheet.
  ASSERT_EQ(copies.paths.size(), 2);
  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  ASSERT_TRUE(reader.Open(copies.paths[0]) && reader.ReadSheet("Vintrel", sheet));
  // The sheet's Text takes the row first and then the column, so (28, 5) is E28. The grid's
  // GetText takes the column first: (14, 1) is column 14 of row 1.
  EXPECT_EQ(sheet.Text(28, 5), "홍길동");  // E28
  ASSERT_TRUE(reader.Open(copies.paths[1]) && reader.ReadSheet("Vintrel", sheet));
  EXPECT_EQ(sheet.Text(2, 2).trimmed(), "홍길동");  // B2
  // The name from column 14, the address from the hidden last column.
  w.BtnFunc_Click(8);
  EXPECT_EQ(w.fpSpread->GetText(14, 1), "홍길동");
  EXPECT_EQ(shown, QList<QStringList>{{"1|홍길동|hong@x.kr"}});

  // The client firm's list writes the approval request of the active row's order.
  MakeCorlin();
  Exec("INSERT INTO Agent (AgentNm, Email) VALUES ('지점A', 'a@x.kr')");
  // The recipient is found through the order's line, whose ApproveAgentCd points to the branch
  // with the mail address.
  Exec("UPDATE RentOrderSub SET ApproveAgentCd = (SELECT MAX(AgentCd) FROM Agent) WHERE RentKey = ?", {key});
  mailtest::DraftRecorder recorder;
  w.BtnFunc_Click(8);
  ASSERT_EQ(recorder.drafts().size(), 1);
  EXPECT_EQ(recorder.drafts()[0].to, "\"지점A\" <a@x.kr>");
  EXPECT_EQ(recorder.drafts()[0].subject, messaging::kApprovalMailSubject);
  // The count is still one, so the client firm's command did not open the ordinary mail window as
  // well.
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ReservationListTest, TheColumnViewKeepsItsHiddenColumns) {
  // Each character of the text stands for one column, "1" to show it and "0" to hide it. "1100"
  // covers the first four, and the columns after it stay visible unless they are hidden anyway.
  WriteRurEzez("[VIEW]\r\nRENT1=1100\r\n");
  auto& w = Open<frmOrder>();
  Spread* s = w.fpSpread;
  EXPECT_TRUE(s->IsColHidden(1));   // "1" does not show the key
  EXPECT_FALSE(s->IsColHidden(2));
  EXPECT_TRUE(s->IsColHidden(3));   // "0" on a column hidden anyway
  EXPECT_TRUE(s->IsColHidden(4));
  EXPECT_FALSE(s->IsColHidden(5));  // past the end of the text
  EXPECT_FALSE(s->IsColHidden(35));
  EXPECT_TRUE(s->IsColHidden(36));

  // Fourteen ones, a zero and 29 ones make 44 characters, so only column 15 is hidden by the text.
  // The other columns expected to be hidden have a "1" and stay hidden regardless.
  WriteRurEzez("[VIEW]\r\nRENT2=" + QString(8, '1') + "1" + QString(5, '1') + "0" + QString(29, '1') + "\r\n");
  auto& r = Open<frmRenter>();
  for (int c : {1, 3, 9, 11, 15, 31, 32, 43}) EXPECT_TRUE(r.fpSpread->IsColHidden(c)) << c;
  EXPECT_FALSE(r.fpSpread->IsColHidden(14));
  EXPECT_FALSE(r.fpSpread->IsColHidden(42));

  // A blank text counts as no view. The open window takes it up at its next search, and column 4
  // comes back.
  WriteRurEzez("[VIEW]\r\nRENT1=  \r\n");
  w.BtnSerch_Click();
  EXPECT_FALSE(s->IsColHidden(4));
}

TEST_F(ReservationListTest, CategoryCascadeAndTheDetailedPanel) {
  // One first-level category with two below it, so a filled second combo holds three rows with its
  // title.
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, OrderKey) VALUES ('G000000007', '카메라', 1, 1)");
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, OrderKey, ParentCd) VALUES ('G000000008', '캠코더', 2, 1, 'G000000007')");
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, OrderKey, ParentCd) VALUES ('G000000009', '디카', 2, 2, 'G000000007')");
  Spy();
  auto& w = Open<frmOrder>();
  auto& r = Open<frmRenter>();
  w.BtnSerchSub_Click();
  EXPECT_TRUE(w.DetailPanelOpen());
  // Cleared after the panel is open, so that the check below covers the combo changes alone.
  calls_.clear();
  for (RentalListFrame* f : {static_cast<RentalListFrame*>(&w), static_cast<RentalListFrame*>(&r)}) {
    f->CbItemCd(0)->setCurrentIndex(1);
    EXPECT_EQ(f->CbItemCd(1)->count(), 3);
  }
  EXPECT_EQ(w.CbItemCd(1)->currentText(), "캠코더");   // the reservation list picks the first
  EXPECT_EQ(r.CbItemCd(1)->currentIndex(), 0);
  EXPECT_TRUE(calls_.isEmpty());  // no search

  w.BtnSerch_Click();
  EXPECT_EQ(w.OrderArguments()[22].toString(), "G000000007");
  // The second-level code is sent although nobody picked it, because the reservation list chose
  // the first entry when the parent changed.
  EXPECT_EQ(w.OrderArguments()[23].toString(), "G000000008");

  calls_.clear();
  // Closing the panel puts all seven combos back on their title rows. The second one keeps its
  // three entries, and no search is started.
  w.BtnSerchSub_Click();  // the second press closes it
  EXPECT_FALSE(w.DetailPanelOpen());
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(w.CbItemCd(i)->currentIndex(), 0) << i;
  EXPECT_EQ(w.CbItemCd(1)->count(), 3);
  EXPECT_TRUE(calls_.isEmpty());
  w.BtnSerchSubClose_Click();
  EXPECT_FALSE(w.DetailPanelOpen());

  // With the parent back on its title row, the combos below it are left with nothing but their own
  // titles.
  r.CbItemCd(0)->setCurrentIndex(0);
  EXPECT_EQ(r.CbItemCd(1)->count(), 1);
  EXPECT_EQ(r.CbItemCd(2)->count(), 1);
}

TEST_F(ReservationListTest, TabsRebuildTheDateKindsAndBusyIgnoresEveryKey) {
  auto& w = Open<frmOrder>();
  w.TabControl->ClickTab(2);
  EXPECT_EQ(w.CbDays->itemText(1), "취소일시");
  // The combo's first entry after the title carries kind 4, so the arguments go by the kind and
  // not by the row.
  EXPECT_EQ(w.CbDays->itemData(1).toInt(), 4);
  auto& r = Open<frmRenter>();
  r.TabControl->ClickTab(3);
  EXPECT_EQ(r.CbDays->currentText(), "반납완료일");
  r.TabControl->ClickTab(0);
  EXPECT_EQ(r.CbDays->currentIndex(), 0);

  // Any value other than zero has to count as busy, so a negative one is used. The key is reported
  // as handled, which keeps it from going further, and nothing closes.
  gBusy = -1;
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier));
  w.BtnFunc_Click(5);
  EXPECT_TRUE(IsFormLoaded("frmOrder"));
  gBusy = 0;
  // The same command closes the window once the busy count is zero, so it was the count that held
  // it back before.
  w.BtnFunc_Click(5);
  EXPECT_FALSE(IsFormLoaded("frmOrder"));
}

}  // namespace
