/*
 * Drives the client firm's reservation form against a seeded database with a fixed clock, and
 * checks the stored rows, the messages shown, the notices sent and the searches of the opening
 * list. The fixture logs in a branch user and replaces the notice sender and the procedure
 * dispatcher with recorders, which TearDown takes out again. Tests get the form from
 * NewReservation or Opened, which clear earlier messages so that LastMessage speaks of the test's
 * own steps. Answers to questions and handlers for modal dialogs have to be registered before the
 * click that brings them up.
 */
#include "orders/dlgUpdateOrderCorlin.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "customers/dlgSerchCustom.h"
#include "database/ProcedureHost.h"
#include "orders/OrderFormTestKit.h"
#include "core/OrderNotices.h"
#include "orders/OrderWrite.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "messaging/MailTestKit.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

struct Good {
  int key;
  const char* name;
};

// The client firm's branch user 김지점 of 강남점 (7); 부산점 (8) and 서면점 (9)
// share one phone. 카메라 is the head office's, 삼각대 and 조명 강남점's,
// 렌즈 부산점's and 필터 서면점's.
class CorlinFormTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // This setting and the firm's own number below hold the same digits, one with dashes and one
    // without. The save asks branches for approval only where IsCorlinLicensee says yes.
    SetInstallSetting(QStringLiteral("CorlinRegNo"), QStringLiteral("220-81-12345"));
    gOwnRegNo = QStringLiteral("2208112345");
    LoginAs(0, "1", 7, "김지점");
    FixClock("2030-03-10 09:20");
    // The settings row has to be in place before the two reads below, which take the contact rule
    // and the message template from it. StpType2 '0' leaves the contact number optional.
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, CompanyNm, StpType2, RentAmtType, SMS_Msg3) VALUES "
         "(1, '코린렌탈', '0', '0', '[받는사람]님 [보내는사람] [상품명칭] [대여예정일] 승인요청')");
    GetSetupData();
    GetSetupSMS();
    DBCloseAll();
    Exec("INSERT INTO Agent (AgentCd, AgentNm, TelNo2) VALUES (7, '강남점', '010-7777-0007'), "
         "(8, '부산점', '010-8888-0008'), (9, '서면점', '010-8888-0008')");
    // The price 12,346 is no round number, so its tenth, 1,234.6, shows in the VAT test how won
    // are rounded. GoodAgentCd decides who approves a line.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, GoodAgentCd, AmtD1) VALUES "
         "(1, '카메라', '0', NULL, 12346), (2, '삼각대', '0', 7, 10000), (3, '조명', '0', 7, 0), "
         "(4, '렌즈', '0', 8, 0), (5, '필터', '0', 9, 0)");
    // Notices are recorded as kind:phone:name:text and go no further. The former sender is kept
    // for TearDown.
    oldSender_ = orders::SetNoticeSender([this](const orders::Notice& n) {
      notices_ << n.kind + u':' + n.phone + u':' + n.name + u':' + n.text;
    });
    // The refresh of the opening list starts with its counters' procedure.
    adodb::SetProcedureDispatcher([this](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                         adodb::ResultData& out) {
      // Counts the call and still passes it on, so the list gets its real data.
      if (name == QLatin1String("sGet_RentOrderSum1")) ++listSearches_;
      return database::DispatchProcedure(conn, name, params, out);
    });
  }
  void TearDown() override {
    // The recorder holds a pointer to this test object, so it must be out before the object goes.
    adodb::SetProcedureDispatcher(database::DispatchProcedure);
    if (auto* list = forms::Find(QStringLiteral("frmOrder"))) list->Unload();
    orders::SetNoticeSender(oldSender_);
    // A hook may hold references to a test's local variables, which are gone by now.
    orders::testing::SetLineHook({});
    if (auto* f = forms::Existing<dlgUpdateOrderCorlin>()) {
      // A test that stopped halfway can leave the flag raised, and it would carry over into what
      // follows.
      gBusy = 0;
      f->CbStatus->setCurrentIndex(1);
      f->Unload();
    }
    orderformtest::UnloadQuietly();
    MarrowbyTest::TearDown();
  }

  // The goods as the selection hands them over.
  void HandOver(dlgUpdateOrderCorlin& f, const QList<int>& goods) {
    // Going through zero rows drops the old cells. The approver and approval columns therefore
    // start blank, and GoodsHandedBack has to fill them.
    f.fpSpreadRent->SetMaxRows(0);
    f.fpSpreadRent->SetMaxRows(int(goods.size()));
    for (int r = 1; r <= goods.size(); ++r) {
      // Grid rows count from 1, the list from 0.
      f.fpSpreadRent->SetText(1, r, QString::number(goods[r - 1]));
      f.fpSpreadRent->SetText(2, r, Scalar("SELECT GoodNm FROM Good_Sub WHERE GoodCd = ?", {goods[r - 1]}).toString());
    }
    f.GoodsHandedBack();
  }

  // A new reservation for 홍길동 (user 사용자A), 2030-03-11 10:00 to 2030-03-12 10:00.
  dlgUpdateOrderCorlin& NewReservation(const QList<int>& goods) {
    auto& f = forms::Get<dlgUpdateOrderCorlin>();
    f.pboolAdd = true;
    NameOpener(f);
    f.Load();
    f.ShowModeless();
    // The flag is up while the boxes are filled by program and down before the goods arrive,
    // because the form's buttons ignore clicks as long as it is raised.
    gBusy = -1;
    // Start date, hour and minute, then the same three for the end, which is why the end boxes
    // read from i + 3.
    const char* period[6] = {"2030-03-11", "10", "00", "2030-03-12", "10", "00"};
    for (int i = 0; i < 3; ++i) {
      f.txtSDt(i)->setText(period[i]);
      f.txtEDt(i)->setText(period[i + 3]);
    }
    f.txtUpdate(0)->setText("홍길동");
    f.txtUpdate(2)->setText("사용자A");
    gBusy = 0;
    HandOver(f, goods);
    // Whatever the setup brought up is forgotten, so a test sees the messages of its own steps.
    ClearMessages();
    return f;
  }

  // A stored reservation with its lines: goods, approving branch (0: none)
  // and approval date.
  int StoreOrder(const QString& status, const QList<std::tuple<int, int, QString>>& lines,
                 const QVariant& approveDt = {}, const QVariant& tax = {}) {
    Exec("INSERT INTO Customer (CustNm, CustType, HPhoneNo, MailAddr) VALUES ('박고객', '1', '010-2222-3333', "
         "'park@example.com')");
    // The highest key belongs to the customer just inserted.
    const int cust = Scalar("SELECT MAX(CustCd) FROM Customer").toInt();
    // The period lies ten days after the fixture's date, and the order date of 1 March differs
    // from it, so a test can tell a kept date from a new stamp.
    Exec("INSERT INTO RentOrder (RStatus, RType, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, CustCd, "
         "RTaxType, ApproveDt, RegDt, UseRemark1, Remark) VALUES (?, '0', '2030-03-01', '2030-03-20', '10', '00', "
         "'2030-03-21', '10', '00', ?, ?, ?, '2030-03-01 09:00', '행사', '메모')",
         {status, cust, tax, approveDt});
    const int key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
    int seq = 0;
    for (const auto& [good, agent, date] : lines)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, ApproveAgentCd, LineApproveDt) "
           "VALUES (?, ?, ?, 0, ?, ?)",
           {key, ++seq, good, agent == 0 ? QVariant() : QVariant(agent), date.isEmpty() ? QVariant() : QVariant(date)});
    // The lines are numbered from 1 in the order given. Branch 0 and an empty date went in as
    // NULL, which is how the head office and an open approval are stored.
    return key;
  }

  dlgUpdateOrderCorlin& Opened(int key) {
    auto& f = forms::Get<dlgUpdateOrderCorlin>();
    // Set before the load, because Sp_GetOrder also shows the form and the form must know by then
    // that it is editing.
    f.pboolAdd = false;
    NameOpener(f);
    f.Sp_GetOrder(key);
    ClearMessages();
    return f;
  }

  QList<QStringList> Lines(int key) {
    // Each line comes out as goods, branch, approval date and amount. NULL reads as "0" or an
    // empty text, so expected lines can be written as plain strings, and RSeq gives the order of
    // the grid.
    QList<QStringList> out;
    for (const auto& r : Query("SELECT GoodCd, COALESCE(ApproveAgentCd, 0), COALESCE(LineApproveDt, ''), GoodAmt "
                               "FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq",
                               {key})
                             .rows)
      out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()};
    return out;
  }
  // Gives 0 on an empty table.
  int LastKey() { return Scalar("SELECT COALESCE(MAX(RentKey), 0) FROM RentOrder").toInt(); }
  int Orders() { return Scalar("SELECT COUNT(*) FROM RentOrder").toInt(); }

  // The reservation list as the form's opener: connected to the saves when
  // it is open, else only named.
  static void NameOpener(dlgUpdateOrderCorlin& f) {
    if (Form* list = forms::Find(QStringLiteral("frmOrder")); list && list->IsLoaded())
      orderformtest::ConnectList(f, *list);
    else
      f.pFrm = QStringLiteral("frmOrder");
  }

  // The reservation list, open as the form's opener; its searches so far.
  void OpenList() {
    // Opened before NewReservation or Opened runs, the list gets connected to the form's saves by
    // NameOpener; otherwise the form merely carries its name.
    Form* list = forms::GetByName(QStringLiteral("frmOrder"));
    ASSERT_NE(list, nullptr);
    list->Load();
    list->Activate();
    // The searches made by opening the list are dropped, so later counts show refreshes after a
    // save.
    listSearches_ = 0;
  }

  // In the order sent.
  QStringList notices_;
  orders::NoticeSender oldSender_;
  int listSearches_ = 0;
};

TEST_F(CorlinFormTest, ANewReservationStartsFromTheDefaults) {
  // At 23:30 the defaults are still this day and the next with 00 for hour and minute, so the late
  // hour does not push the start into tomorrow.
  FixClock("2030-03-10 23:30");
  auto& f = forms::Get<dlgUpdateOrderCorlin>();
  f.Load();
  EXPECT_EQ(f.txtSDt(0)->text(), "2030-03-10");
  EXPECT_EQ(f.txtEDt(0)->text(), "2030-03-11");
  for (int i : {1, 2}) {
    EXPECT_EQ(f.txtSDt(i)->text(), "00");
    EXPECT_EQ(f.txtEDt(i)->text(), "00");
  }
  EXPECT_EQ(f.CbStatus->currentText(), "예약");
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 0);
  // There is nothing to approve yet; the button appears once a stored order is loaded, as the next
  // test shows.
  EXPECT_TRUE(f.BtnFunc(2)->isHidden());
}

// One table of stored orders loaded one after the other into the same form.
TEST_F(CorlinFormTest, LoadsShowEachOrderAsStored) {
  // The status list depends on the stored status: 0 and 4 offer reserved and cancelled, 1 and 2
  // add their own state, and 3 offers finished and returning. A NULL tax mode shows the same text
  // as "0".
  const struct {
    const char* status;
    QVariant tax;
    const char* taxShown;
    QStringList statusItems;
    const char* statusShown;
  } cases[] = {
      {"3", {}, "없음", {"완료", "반납중"}, "완료"},
      {"0", "1", "별도", {"예약", "취소"}, "예약"},
      {"4", "2", "포함", {"예약", "취소"}, "취소"},
      {"1", "0", "없음", {"예약", "취소", "출고중"}, "출고중"},
      {"2", "0", "없음", {"예약", "취소", "반납중"}, "반납중"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // The camera comes twice, to see the count grouped by goods, and branch 99 is not in the
    // branch table.
    const int key = StoreOrder(c.status, {{1, 0, "2030-03-02"}, {1, 7, ""}, {2, 99, ""}}, {}, c.tax);
    auto& f = Opened(key);
    EXPECT_EQ(f.RentKeyTag(), QString::number(key));
    EXPECT_EQ(f.CbTax->currentText(), c.taxShown);
    QStringList items;
    for (int i = 0; i < f.CbStatus->count(); ++i) items << f.CbStatus->itemText(i);
    // The whole list is compared, so entries left over from the order before would show up.
    EXPECT_EQ(items, c.statusItems);
    EXPECT_EQ(f.CbStatus->currentText(), c.statusShown);
    EXPECT_EQ(f.txtUpdate(0)->text(), "박고객");
    EXPECT_EQ(f.CbCustType->currentIndex(), 1);
    EXPECT_EQ(f.txtUpdate(9)->text(), "행사");
    EXPECT_EQ(f.txtUpdate50->toPlainText(), "메모");
    EXPECT_TRUE(f.BtnFunc(2)->isVisibleTo(&f));
    ASSERT_EQ(f.fpSpreadRent->MaxRows(), 3);
    EXPECT_EQ(f.fpSpreadRent->GetText(3, 1), "2030-03-02");
    EXPECT_EQ(f.fpSpreadRent->GetText(4, 1), "본사");
    EXPECT_EQ(f.fpSpreadRent->GetText(4, 2), "강남점");
    EXPECT_EQ(f.fpSpreadRent->GetText(8, 2), "7");
    EXPECT_EQ(f.fpSpreadRent->GetText(4, 3), "99");  // a branch no longer listed keeps its code
    EXPECT_EQ(f.lblCnt->text(), "3개의 상품");
    // Three lines but two kinds of goods: the label counts lines, the tooltip counts per name.
    EXPECT_EQ(f.lblCnt->toolTip(), "카메라 : 2개,  삼각대 : 1개,  ");
    EXPECT_EQ(f.LblRegDt(0)->text(), "등록일시 : 2030-03-01 09:00, 등록자 : ");
    EXPECT_TRUE(f.LblRegDt(1)->text().isEmpty());
  }
  // A key without an order keeps nothing of the last one and shows nothing new.
  auto& f = forms::Get<dlgUpdateOrderCorlin>();
  f.Sp_GetOrder(9999);
  EXPECT_EQ(LastMessage().title, "렌탈접수");
  EXPECT_TRUE(f.RentKeyTag().isEmpty());
  EXPECT_TRUE(f.txtUpdate(0)->text().isEmpty());
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 0);
  EXPECT_EQ(f.CbStatus->currentText(), "예약");
  EXPECT_TRUE(f.lblCnt->toolTip().isEmpty());
}

TEST_F(CorlinFormTest, TheCountLabelShowsItsGoodsOnAClick) {
  auto& f = Opened(StoreOrder("0", {{1, 0, ""}, {2, 7, ""}}));
  // The click shows the text of the label's tooltip in a message, with the separator after the
  // last item too.
  f.lblCnt_Click();
  EXPECT_EQ(LastMessage().title, "대여상품");
  EXPECT_EQ(LastMessage().text, "카메라 : 1개,  삼각대 : 1개,  ");
}

TEST_F(CorlinFormTest, OnlyABranchUserStampsTheApprovalDate) {
  auto& f = forms::Get<dlgUpdateOrderCorlin>();
  f.Load();
  f.ShowModeless();
  f.Activate();
  EXPECT_TRUE(f.BtnRentDt(2)->isVisibleTo(&f));
  // Queued before the unload, for the question that closing the form may bring up.
  Answer(vbYes);
  f.Unload();
  // Branch 0 is the head office. The form is loaded, shown and activated anew, so that it sees the
  // new user.
  LoginAs(0, "1", 0);
  auto& head = forms::Get<dlgUpdateOrderCorlin>();
  head.Load();
  head.ShowModeless();
  head.Activate();
  EXPECT_FALSE(head.BtnRentDt(2)->isVisibleTo(&head));
}

// The customer lookup, started on the typed name, writes the customer's fields.
TEST_F(CorlinFormTest, TheLookupsFillTheCustomer) {
  Exec("INSERT INTO Customer (CustNm, CustType, CorpNm, HPhoneNo, TelNo, ZipCode, Address1, MailAddr, CustStatus) "
       "VALUES ('홍길동', '1', '한빛상사', '010-1234-5678', '02-555-1234', '06236', '서울 강남구', "
       "'hong@example.com', '0')");
  const QString key = Scalar("SELECT MAX(CustCd) FROM Customer").toString();
  auto& f = forms::Get<dlgUpdateOrderCorlin>();
  f.Load();
  // Part of the name is enough: the lookup opens with this text and finds the one customer.
  f.txtUpdate(0)->setText("홍길");
  // The handler runs inside BtnSerchCustom_Click while the dialog is up. Button 0 takes the row
  // found.
  OnModal("dlgSerchCustom", [](Form& d) {
    auto& s = static_cast<dlgSerchCustom&>(d);
    EXPECT_EQ(s.TxtSerch->text(), "홍길");
    ASSERT_EQ(s.fpSpread->MaxRows(), 1);
    s.BtnFunc_Click(0);
  });
  f.BtnSerchCustom_Click();
  EXPECT_EQ(f.txtUpdate(0)->text(), "홍길동");
  // The save reads this Tag as the customer's code, so without it the order would not point to the
  // chosen customer.
  EXPECT_EQ(f.txtUpdate(0)->property("Tag").toString(), key);
  EXPECT_EQ(f.CbCustType->currentIndex(), 1);
  EXPECT_EQ(f.txtUpdate(1)->text(), "한빛상사");
  EXPECT_EQ(f.txtUpdate(4)->text(), "010-1234-5678");
  EXPECT_EQ(f.txtUpdate(8)->text(), "hong@example.com");
}

TEST_F(CorlinFormTest, ThePeriodCheckNamesTheFirstWrongBox) {
  // Hours need two digits, so "7" fails as "24" does, and minutes go in tens, so "05" fails. A
  // start after the end empties the start date, while two equal times empty no box. From 14:00 to
  // 14:10, one step of minutes, the period passes.
  const struct {
    bool lines;
    const char* s[3];
    const char* e[3];
    const char* title;  // empty: passes
    const char* text;
    const char* emptied;  // the box left empty: "s0", "e1" ...
  } cases[] = {
      {false, {"", "10", "00"}, {"2030-03-12", "10", "00"}, "대여 예정일", "대여 예정일를 입력하여 주십시오!", "s0"},
      {true, {"2030-03-11", "10", "00"}, {"2030-03-12", "10", ""}, "반납 예정시간(분)",
       "반납 예정시간(분)를 입력하여 주십시오!", "e2"},
      {false, {"2030-02-30", "10", "00"}, {"2030-03-12", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 입력하여 주십시오!", "s0"},
      {false, {"2030-03-11", "7", "00"}, {"2030-03-12", "10", "00"}, "대여 예정시간",
       "잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!", "s1"},
      {false, {"2030-03-11", "10", "00"}, {"2030-03-12", "24", "00"}, "반납 예정시간",
       "잘못된 반납 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!", "e1"},
      {false, {"2030-03-11", "10", "05"}, {"2030-03-12", "10", "00"}, "대여 예정시간(분)",
       "잘못된 대여 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!", "s2"},
      {false, {"2030-03-12", "10", "00"}, {"2030-03-11", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 입력하여 주십시오!", "s0"},
      // An end before the start on one day, with lines too.
      {true, {"2030-03-11", "14", "00"}, {"2030-03-11", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 입력하여 주십시오!", "s0"},
      {true, {"2030-03-11", "14", "00"}, {"2030-03-11", "14", "00"}, "대여기간",
       "잘못된 대여기간입니다. 대여기간이 동일합니다. 다시 선택하여 주십시오!", ""},
      {true, {"2030-03-11", "14", "00"}, {"2030-03-11", "14", "10"}, "", "", ""},
  };
  auto& f = forms::Get<dlgUpdateOrderCorlin>();
  f.Load();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    gBusy = -1;
    // The same rules have to hold with goods in the grid and without, so the cases use both.
    f.fpSpreadRent->SetMaxRows(c.lines ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
      f.txtSDt(i)->setText(c.s[i]);
      f.txtEDt(i)->setText(c.e[i]);
    }
    gBusy = 0;
    ClearMessages();
    const bool ok = f.CheckRentPeriod();
    EXPECT_EQ(ok, QString(c.title).isEmpty());
    // A period that passes has no message to compare.
    if (ok) continue;
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    const QString emptied = c.emptied;
    if (!emptied.isEmpty()) {
      QLineEdit* box = emptied[0] == u's' ? f.txtSDt(emptied.mid(1).toInt()) : f.txtEDt(emptied.mid(1).toInt());
      EXPECT_TRUE(box->text().isEmpty());
    }
  }
}

TEST_F(CorlinFormTest, AMovedPeriodIsRecheckedAndRepriced) {
  auto& f = NewReservation({1, 2});
  // "별도" 12,346 gives 1,235; "포함" 10,000 gives 909.
  f.CbTax->setCurrentIndex(1);
  // An empty answer means that the goods are still free, and the VAT has then been renewed. With
  // VAT added it is 12,346 x 10 / 100 = 1,234.6, shown as 1,235; with VAT included it is 10,000 x
  // 10 / 110 = 909.09, shown as 909.
  EXPECT_TRUE(f.RecheckRentGoods().isEmpty());
  EXPECT_EQ(f.fpSpreadRent->GetText(5, 1), "1,235");
  EXPECT_EQ(f.fpSpreadRent->GetText(4, 2), "강남점");  // the approver stays
  f.CbTax->setCurrentIndex(2);
  EXPECT_TRUE(f.RecheckRentGoods().isEmpty());
  EXPECT_EQ(f.fpSpreadRent->GetText(5, 2), "909");
  // From 10:00 to 10:00 on the next day counts as one day.
  EXPECT_EQ(f.PlOrderDate->text(), "1일 ");

  // Another booking of 삼각대 in the moved period: only the box left is emptied.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES (50, '0', '2030-03-12', '12', '00', '2030-03-13', '10', '00')");
  // The other booking starts on 12 March at 12:00. The form's end at 10:00 that day leaves the
  // tripod free, and the end at 14:00 set below overlaps by two hours.
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (50, 1, 2)");
  gBusy = -1;
  // Written under the busy flag, so it is the focus event below that sets off the check.
  f.txtEDt(1)->setText("14");
  gBusy = 0;
  ClearMessages();
  QFocusEvent out(QEvent::FocusOut);
  // Sent straight to the box, so the test does not depend on the window really having the focus.
  QApplication::sendEvent(f.txtEDt(1), &out);
  // LastMessage needs a message to exist, so the test stops here if there is none.
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text,
            "대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     \r\n\r\n"
            "※ 예약불가 상품 : 삼각대, 시리얼넘버 : \r\n");
  EXPECT_TRUE(f.txtEDt(1)->text().isEmpty());
  EXPECT_EQ(f.txtEDt(0)->text(), "2030-03-12");
  EXPECT_EQ(f.txtEDt(2)->text(), "00");
  // The clash costs the user the changed hour and no goods.
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 2);
}

TEST_F(CorlinFormTest, DeletingLinesChangesTheGridOnly) {
  const int key = StoreOrder("0", {{1, 0, ""}, {2, 7, ""}});
  auto& f = Opened(key);
  Answer(vbYes);
  // Column 7 holds the row's delete button, and row 1 is the camera.
  f.fpSpreadRent_ButtonClicked(7, 1);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 카메라에 대한 렌탈상품을 삭제하시겠습니까.?");
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 1);
  Answer(vbYes);
  // Index 1 is the button that removes the remaining goods together.
  f.BtnRentFunc_Click(1);
  EXPECT_EQ(LastMessage().title, "렌탈상품 전체삭제");
  EXPECT_EQ(f.fpSpreadRent->MaxRows(), 0);
  // The stored order still has both lines, since nothing was saved.
  EXPECT_EQ(Lines(key).size(), 2);
}

TEST_F(CorlinFormTest, GoodsConfirmedAgainKeepTheirApproval) {
  auto& f = Opened(StoreOrder("0", {{2, 7, "2030-03-05"}, {4, 8, ""}}));
  // An empty handler lets the selection dialog open and close at once. HandOver then plays its
  // result.
  OnModal("dlgUpdateOrderStep1", [](Form&) {});
  // This click has to come before HandOver: the form notes the approvals here, ahead of the grid
  // being written anew.
  f.BtnRentFunc_Click(0);
  // The tripod moves from row 1 to row 2, and its date follows it by goods key, not by row. The
  // third item is new, so it gets its branch from the goods table and no date.
  HandOver(f, {4, 2, 3});
  EXPECT_EQ(f.fpSpreadRent->GetText(3, 2), "2030-03-05");
  EXPECT_EQ(f.fpSpreadRent->GetText(4, 1), "부산점");
  EXPECT_EQ(f.fpSpreadRent->GetText(3, 3), "");
  EXPECT_EQ(f.fpSpreadRent->GetText(8, 3), "7");
}

TEST_F(CorlinFormTest, TheSaveRefusesWhatItCannotStore) {
  // Each case spoils one thing in a reservation that is otherwise complete, so the message can
  // come from that one check.
  const struct {
    const char* what;
    std::function<void(dlgUpdateOrderCorlin&)> arrange;
    QList<int> answers;
    const char* title;
    const char* text;
  } cases[] = {
      {"no goods", [](auto& f) { f.fpSpreadRent->SetMaxRows(0); }, {}, "렌탈접수",
       "렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"},
      {"a start yesterday, refused", [](auto& f) { f.txtSDt(0)->setText("2030-03-09"); }, {vbNo}, "과거 대여 예정일",
       "과거일시 : 선택하신 대여 예정일이 현재일시보다 과거일시입니다. 그래도 계속 진행 하시겠습니까?"},
      {"an end yesterday, refused",
       [](auto& f) {
         // A start of today does not count as past, so the one question comes from the end date.
         f.txtSDt(0)->setText("2030-03-10");
         f.txtEDt(0)->setText("2030-03-09");
       },
       {vbNo}, "과거 반납 예정일",
       "과거일시 : 선택하신 반납 예정일이 현재일시보다 과거일시입니다. 그래도 계속 진행 하시겠습니까?"},
      {"an empty period",
       [](auto& f) {
         // Start and end are now both 11 March at 10:00, a period without length.
         f.txtEDt(0)->setText("2030-03-11");
       },
       {}, "대여기간", "잘못된 대여기간입니다. 대여기간이 동일합니다. 다시 선택하여 주십시오!"},
      {"no customer name", [](auto& f) { f.txtUpdate(0)->clear(); }, {}, "고객성명",
       "고객성명은(는) 필수항목입니다. 반드시 입력하여 주십시오."},
      {"no contact number",
       [this](dlgUpdateOrderCorlin&) {
         // The form uses the settings as last read, so the changed row takes effect with
         // GetSetupData.
         Exec("UPDATE Setup SET StpType2 = '1'");
         GetSetupData();
         DBCloseAll();
       },
       {}, "필수항목",
       "필수항목 : 연락처가 없습니다. 전화번호 또는 휴대번호중 하나를 입력하여 주십시오.!\r\n\r\n※ 필수항목 해제는 "
       "[환경설정]-[프로그램 설정]에서 하실수가 있습니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = NewReservation({1});
    gBusy = -1;
    c.arrange(f);
    gBusy = 0;
    for (int a : c.answers) Answer(a);
    f.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    // A refusal stores nothing and leaves the form open for a correction.
    EXPECT_EQ(Orders(), 0);
    EXPECT_TRUE(f.isVisible());
    // Put back after each round, so that the rule does not reach into the next case.
    Exec("UPDATE Setup SET StpType2 = '0'");
    GetSetupData();
    DBCloseAll();
  }
  // An edit with an empty period is refused too.
  auto& f = Opened(StoreOrder("0", {{1, 0, ""}}));
  // The stored order runs from 20 March to 21 March, both at 10:00. Moving the end to the 20th
  // makes both times equal.
  f.txtEDt(0)->setText("2030-03-20");
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "대여기간");
}

TEST_F(CorlinFormTest, ASavedReservationIsOneOrderWithItsLines) {
  // The list has to be open first, or the form would have no connection to tell it of the save.
  OpenList();
  // Two lines of 강남점, and two branches of one phone.
  auto& f = NewReservation({1, 2, 3, 4, 5});
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "대여 접수완료");
  // The name in the message comes from the third text box, not from the customer's name.
  EXPECT_EQ(LastMessage().text, "정상적으로 사용자A님의 대여건을 접수 하였습니다.");
  const int key = LastKey();
  EXPECT_EQ(f.RentKeyTag(), QString::number(key));
  const auto order = Query("SELECT O.OrderDt, O.ApproveDt, O.RentAmt, C.CustNm FROM RentOrder O "
                           "JOIN Customer C ON C.CustCd = O.CustCd WHERE RentKey = ?",
                           {key});
  ASSERT_EQ(order.rows.size(), 1);
  EXPECT_EQ(order.rows[0][0].toString(), "2030-03-10");
  EXPECT_TRUE(order.rows[0][1].isNull());  // two branch lines are still open
  EXPECT_EQ(order.rows[0][3].toString(), "홍길동");
  // The rent stays an amount; the approval has columns of its own.
  EXPECT_EQ(Lines(key), (QList<QStringList>{{"1", "0", "2030-03-10", "0"},
                                             {"2", "7", "", "0"},
                                             {"3", "7", "", "0"},
                                             {"4", "8", "", "0"},
                                             {"5", "9", "", "0"}}));
  // One save refreshes the list once, not once for each line.
  EXPECT_EQ(listSearches_, 1);
  // The form has let go of its opener, so a later use has to name one again.
  EXPECT_TRUE(f.pFrm.isEmpty());
  EXPECT_FALSE(f.isVisible());
  // Four branch lines give two notices: the second line of the first branch is covered by its
  // first, and the last branch shares a phone already served.
  EXPECT_EQ(notices_, (QStringList{"3:010-7777-0007:강남점:강남점님 코린렌탈 삼각대 2030-03-11 승인요청",
                                   "3:010-8888-0008:부산점:부산점님 코린렌탈 렌즈 2030-03-11 승인요청"}));
}

// The list's next new reservation after a save opens on an empty form.
TEST_F(CorlinFormTest, TheNextNewReservationStartsEmpty) {
  OpenList();
  auto& f = NewReservation({1});
  f.BtnFunc_Click(0);
  ASSERT_EQ(Orders(), 1);
  // These start values cannot come from an empty form, so the test also fails if the dialog did
  // not open.
  QString name = "unset", key = "unset";
  int rows = -1;
  OnModal("dlgUpdateOrderCorlin", [&](Form& g) {
    auto& next = static_cast<dlgUpdateOrderCorlin&>(g);
    // Read while the form is up as a dialog, before the list's handler goes on.
    name = next.txtUpdate(0)->text();
    key = next.RentKeyTag();
    rows = next.fpSpreadRent->MaxRows();
    next.CbStatus->setCurrentIndex(1);
  });
  // The list's button 0 opens a new reservation, the way a user would come back to the form.
  forms::Call(forms::Find(QStringLiteral("frmOrder")), "BtnFunc_Click", {0});
  EXPECT_EQ(name, "");
  EXPECT_EQ(key, "");
  EXPECT_EQ(rows, 0);
}

TEST_F(CorlinFormTest, AFailedLineWritesNothingAndTellsNobody) {
  OpenList();
  // The hook throws at the second of three lines, when the customer, the order and the first line
  // have already been handed to the database. The empty tables below show that they were taken
  // back together.
  orders::testing::SetLineHook([](int seq) {
    if (seq == 2) throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("line refused"));
  });
  auto& f = NewReservation({1, 2, 4});
  f.BtnFunc_Click(0);
  EXPECT_FALSE(MessageTexts().join('|').contains("정상적으로"));
  EXPECT_EQ(Orders(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub").toInt(), 0);
  EXPECT_TRUE(notices_.isEmpty());
  EXPECT_EQ(listSearches_, 0);
  // The opener is still known after a failure, which the second attempt needs to refresh the list.
  EXPECT_EQ(f.pFrm, "frmOrder");
  // The camera is a head-office item and would be stamped with today. The stamp was collected but
  // not put in the grid, because the write failed.
  EXPECT_TRUE(f.fpSpreadRent->GetText(3, 1).isEmpty());  // no stamp left behind
  // The next attempt goes through and refreshes the list.
  orders::testing::SetLineHook({});
  f.BtnFunc_Click(0);
  EXPECT_EQ(Orders(), 1);
  EXPECT_EQ(listSearches_, 1);
}

TEST_F(CorlinFormTest, ALineBookedElsewhereAfterTheLoadIsNamed) {
  // The item booked elsewhere is the third line, so the message has to find row 3 and not just the
  // first one.
  const int key = StoreOrder("0", {{1, 0, ""}, {2, 7, ""}, {3, 7, ""}});
  auto& f = Opened(key);
  // From 20 March at 12:00 this booking overlaps the stored period, which runs until the 21st at
  // 10:00. It is added after the load, so the form cannot know of it before the save.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES (900, '0', '2030-03-20', '12', '00', '2030-03-22', '10', '00')");
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (900, 1, 3)");
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "대여불가!!!");
  EXPECT_EQ(LastMessage().text,
            "대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     \r\n\r\n"
            "※ 예약불가 상품 : 조명, 시리얼넘버 : ");
  EXPECT_EQ(Lines(key).size(), 3);
  // The save would have dated the head office's line. The empty date shows that the refused write
  // left the stored lines untouched.
  EXPECT_TRUE(Lines(key)[0][2].isEmpty());
}

// Who approves which line at a save, and when the order counts as approved.
TEST_F(CorlinFormTest, ApprovalsFollowTheBranchOfEachLine) {
  // A head-office line is dated whoever saves; a branch's line needs both a user of that branch
  // and a date in the panel. One open line is enough to keep the order unapproved, as in the
  // fourth case with the goods of two holders.
  const struct {
    const char* what;
    int agent;             // the user's branch
    QString panel;         // the approval panel's date
    QList<int> goods;
    QStringList dates;     // each line's date after the save
    bool orderApproved;
  } cases[] = {
      {"the head office's goods", 7, "", {1}, {"2030-03-10"}, true},
      {"own branch without a date", 7, "", {2}, {""}, false},
      {"own branch with a date", 7, "2030-03-10", {2, 3}, {"2030-03-10", "2030-03-10"}, true},
      {"another branch", 7, "2030-03-10", {1, 4}, {"2030-03-10", ""}, false},
      {"a head-office user approves no branch", 0, "2030-03-10", {2}, {""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoginAs(0, "1", c.agent, "김지점");
    // Stored without lines, as the insert below takes the approver from the goods table.
    const int key = StoreOrder("0", {});
    for (int i = 0; i < c.goods.size(); ++i)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, ApproveAgentCd) "
           "SELECT ?, ?, GoodCd, GoodAgentCd FROM Good_Sub WHERE GoodCd = ?",
           {key, i + 1, c.goods[i]});
    auto& f = Opened(key);
    // Set directly, in place of picking the date with the form's button.
    f.PlApproveDt->setText(c.panel);
    f.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().title, "대여 수정완료");
    QStringList dates;
    for (const QStringList& l : Lines(key)) dates << l[2];
    EXPECT_EQ(dates, c.dates);
    // NULL reads as empty, so an unapproved order can be compared as text.
    EXPECT_EQ(Scalar("SELECT COALESCE(ApproveDt, '') FROM RentOrder WHERE RentKey = ?", {key}).toString(),
              c.orderApproved ? "2030-03-10" : "");
    // An edit keeps the order date, though the clock stands at 10 March.
    EXPECT_EQ(Scalar("SELECT OrderDt FROM RentOrder WHERE RentKey = ?", {key}).toString(), "2030-03-01");
    EXPECT_TRUE(notices_.isEmpty());  // an edit asks nobody
    // The cases use the same goods in the same period, so an order left behind would clash with
    // the next one.
    Exec("DELETE FROM RentOrderSub");
    Exec("DELETE FROM RentOrder");
  }
}

TEST_F(CorlinFormTest, TheApproveButtonStampsTheUsersLinesAndKeepsEarlierDates) {
  const int key = StoreOrder("0", {{1, 0, "2030-03-02"}, {2, 7, ""}}, {});
  // Five days after the fixture's date, so the new stamp differs from the date already on the
  // first line.
  FixClock("2030-03-15 11:00");
  auto& f = Opened(key);
  // Button 2 puts today in the approval panel and saves. The undated line of branch 7 takes it,
  // and the dated one keeps 2 March.
  f.BtnFunc_Click(2);
  EXPECT_EQ(Lines(key), (QList<QStringList>{{"1", "0", "2030-03-02", "0"}, {"2", "7", "2030-03-15", "0"}}));
  // The second line was the last one open, so the order is approved on the day of this save.
  EXPECT_EQ(Scalar("SELECT ApproveDt FROM RentOrder WHERE RentKey = ?", {key}).toString(), "2030-03-15");
  // Saved again later, the order keeps its approval date; an unapproved line
  // added takes it away.
  FixClock("2030-03-16 11:00");
  auto& again = Opened(key);
  again.BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT ApproveDt FROM RentOrder WHERE RentKey = ?", {key}).toString(), "2030-03-15");
  auto& more = Opened(key);
  OnModal("dlgUpdateOrderStep1", [](Form&) {});
  more.BtnRentFunc_Click(0);
  // Two lines keep their dates and the lens of branch 8 has none, so 2 of 3 are approved and the
  // order's date becomes NULL.
  HandOver(more, {1, 2, 4});
  more.BtnFunc_Click(0);
  EXPECT_TRUE(Scalar("SELECT ApproveDt FROM RentOrder WHERE RentKey = ?", {key}).isNull());
  // The line's own approval outlives that of the order.
  EXPECT_EQ(Lines(key)[1][2], "2030-03-15");
}

TEST_F(CorlinFormTest, TheOrderFormKeepsTheApprovalsWhenAnAdministratorSavesIt) {
  const int key = StoreOrder("0", {{1, 0, "2030-03-02"}, {2, 7, "2030-03-05"}}, "2030-03-05");
  // ApproveCd below names this administrator, so the row has to exist first.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Passwd, Approve, UseType) VALUES (3, '관리자', 'adm', 'x', '0', '0')");
  Exec("UPDATE RentOrder SET ApproveCd = 3 WHERE RentKey = ?", {key});
  // A user of type "0", for whom the lists open the order form instead of this one.
  LoginAs(0, "0");
  auto& f = forms::Get<dlgUpdateOrderStep2>();
  f.pboolAdd = false;
  f.pFrm = QString();
  f.Sp_GetOrder(key);
  ClearMessages();
  f.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "대여 수정완료");
  // The other form saves the same stored lines, so this guards the two approval columns against
  // being emptied by it.
  EXPECT_EQ(Lines(key), (QList<QStringList>{{"1", "0", "2030-03-02", "0"}, {"2", "7", "2030-03-05", "0"}}));
}

TEST_F(CorlinFormTest, ADoubleF2WritesOneOrder) {
  auto& f = NewReservation({1});
  // The second press arrives while the first save is writing.
  bool again = false;
  // The hook runs in the middle of the write, while Save holds the busy flag, so the inner click
  // ends at the first check of BtnFunc_Click. The variable keeps the hook from clicking again on
  // later calls.
  orders::testing::SetLineHook([&](int) {
    if (again) return;
    again = true;
    f.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(0);
  // Shows that the second press really took place, without which the counts below would prove
  // nothing.
  EXPECT_TRUE(again);
  EXPECT_EQ(Orders(), 1);
  EXPECT_EQ(MessageTexts().filter("정상적으로").size(), 1);
}

TEST_F(CorlinFormTest, TheMessageButtonsHandTheCustomerOn) {
  QList<QStringList> shown;
  QList<mailtest::ComposeShowing> showings;
  // Records the opening of the mail window, so the test can look at what it was handed.
  mailtest::RecordCompose(&shown, &showings);
  auto& f = NewReservation({1});
  // The ninth text box is the mail address, which the e-mail button passes on together with the
  // name.
  f.txtUpdate(8)->setText("hong@example.com");
  f.BtnSMS_Click(1);
  // Single mode, addressed to the customer.
  mailtest::ExpectOneSingleCompose(shown, showings, "홍길동", "hong@example.com");
}

}  // namespace
