// One reservation taken from start to end through the real screens, on the
// demo business: the reservation list from the toolbar, a new order, the
// goods selection with its prices, the customer search and the bad-customer
// check, the save with its double-booking check, and the refreshed list.
// No screen on the road is a stand-in.
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "customers/dlgSerchCustom.h"
#include "database/TenantDb.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "rental_lists/frmOrder.h"
#include "shell/FrmLogin.h"
#include "shell/MDIForm1.h"
#include "shell/ModMain.h"
#include "core/ModWebPage.h"
#include "tests/support/DemoFrameTest.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

using namespace vb;

namespace {

class RoadTest : public DemoFrameTest {
 protected:
  // Logs in through the login window with a demo login of that role.
  void LogIn(const QString& role) {
    FrmLogin* login = qobject_cast<FrmLogin*>(forms::Find("FrmLogin"));
    ASSERT_NE(login, nullptr);
    for (const auto& l : logins_)
      if (l.role == role) {
        testsupport::TypeText(login->txtLoginID, l.loginId);
        testsupport::TypeText(login->txtLoginPasswd, l.password);
      }
    login->BtnLogin_Click();
    ASSERT_FALSE(forms::Find("FrmLogin") && forms::Find("FrmLogin")->isVisible());
    ClearMessages();
  }

  // Presses the toolbar button of that tag, after choosing its tab.
  void Press(const QString& tag) {
    frame_->ToolBarTab_Click(tag.mid(3, 1).toInt() - 1);
    for (int i = 0; i <= 16; ++i)
      if (!frame_->ToolBar(i)->isHidden() && frame_->ToolBar(i)->Tag == tag) {
        frame_->ToolBar_Click(i);
        return;
      }
    ADD_FAILURE() << "no toolbar button " << tag.toStdString();
  }

  // Free goods of the period, by key, through the same procedure the selection uses.
  QList<qint64> FreeGoods(const QString& start, const QString& end) {
    QList<qint64> keys;
    if (!DBOpenConnection()) return keys;
    QVariantList args{start, QStringLiteral("1000"), end, QStringLiteral("1000"), 0, QStringLiteral("0")};
    while (args.size() < 20) args << QVariant();
    if (DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                        args))
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) keys << gAdoRs->Int(0);
    DBCloseAll();
    return keys;
  }

  struct Road {
    QString customer = QStringLiteral("김민준");
    QString start = QStringLiteral("2027-01-10"), end = QStringLiteral("2027-01-11");
    int items = 2;
    QList<qint64> chosen;  // what the selection handed over
    QStringList messages;  // what the order form showed
    bool formClosed = false;
    std::function<void()> beforeSave;  // what another workstation does meanwhile
  };

  // The road from "예약관리" to the save, as a user takes it.
  void TakeReservation(Road& road, const QList<qint64>& only = {}) {
    Press("TAB1_0");
    auto* list = qobject_cast<frmOrder*>(forms::Find("frmOrder"));
    ASSERT_NE(list, nullptr);
    OnModal("dlgUpdateOrderStep2", [&](Form& f) {
      auto& order = static_cast<dlgUpdateOrderStep2&>(f);
      const QString six[6] = {road.start, "10", "00", road.end, "10", "00"};
      for (int i = 0; i < 3; ++i) {
        order.txtSDt(i)->setText(six[i]);
        order.txtEDt(i)->setText(six[i + 3]);
      }
      OnModal("dlgUpdateOrderStep1", [&](Form& g) {
        auto& pick = static_cast<dlgUpdateOrderStep1&>(g);
        pick.BtnSerch_Click();
        Spread* free = pick.fpSpreadTarget;
        for (int r = 1; r <= free->MaxRows() && road.chosen.size() < road.items; ++r) {
          const qint64 key = free->GetText(1, r).toLongLong();
          if (free->IsRowHidden(r) || (!only.isEmpty() && !only.contains(key))) continue;
          road.chosen << key;
          emit free->DblClick(5, r);  // the row moves to the chosen list
        }
        pick.BtnFunc_Click(0);
      });
      order.BtnRentFunc_Click(0);
      ASSERT_EQ(order.fpSpreadRent->MaxRows(), road.chosen.size());

      order.txtUpdate(2)->clear();
      testsupport::TypeText(order.txtUpdate(2), road.customer);
      OnModal("dlgSerchCustom", [&](Form& s) {
        auto& search = static_cast<dlgSerchCustom&>(s);
        search.BtnSerch_Click();
        ASSERT_GE(search.fpSpread->MaxRows(), 1);
        search.fpSpread->SetActiveCell(1, 1);
        search.BtnFunc_Click(0);
      });
      order.BtnSerchCustom_Click();
      order.txtUpdate(4)->setText(QStringLiteral("900101-1234568"));
      order.BtnBlacklist_Click();
      if (road.beforeSave) road.beforeSave();
      order.BtnFunc_Click(0);
      for (const auto& m : Messages()) road.messages << m.text;
    });
    list->BtnFunc_Click(0);
    road.formClosed = !forms::Find("dlgUpdateOrderStep2") || !forms::Find("dlgUpdateOrderStep2")->isVisible();
  }
};

}  // namespace

TEST_F(RoadTest, AReservationFromTheToolbarToTheRefreshedList) {
  LogIn(QStringLiteral("administrator"));
  const qint64 cust = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '김민준'").toLongLong();
  const qint64 rentCnt = Scalar("SELECT COALESCE(RENT_CNT, 0) FROM Customer WHERE CustCd = ?", {cust}).toLongLong();
  Road road;
  TakeReservation(road);
  ASSERT_EQ(road.chosen.size(), 2);
  EXPECT_TRUE(road.messages.contains(QStringLiteral("정상인증 : 불량고객 명단에 해당 고객이 없습니다.")))
      << road.messages.join('\n').toStdString();
  EXPECT_TRUE(road.formClosed);

  // The rows: the order, its lines, the customer's totals.
  const auto order = Query("SELECT RentKey, RStatus, CustCd, RentCnt, RentToTalAmt, S_Dt, E_Dt FROM RentOrder "
                           "WHERE RentKey = (SELECT MAX(RentKey) FROM RentOrder)")
                         .rows.value(0);
  ASSERT_FALSE(order.isEmpty());
  EXPECT_EQ(order[1].toString(), "0");
  EXPECT_EQ(order[2].toLongLong(), cust);
  EXPECT_EQ(order[3].toInt(), 2);
  EXPECT_EQ(order[5].toString(), road.start);
  const auto lines = Query("SELECT GoodCd, GoodAmt, GoodVat FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq",
                           {order[0]})
                         .rows;
  ASSERT_EQ(lines.size(), 2);
  qint64 sum = 0;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i][0].toLongLong(), road.chosen[i]);
    // Priced by the one-day rate of the item.
    EXPECT_EQ(lines[i][1].toLongLong(),
              Scalar("SELECT AmtD1 FROM Good_Sub WHERE GoodCd = ?", {road.chosen[i]}).toLongLong());
    sum += lines[i][1].toLongLong() + lines[i][2].toLongLong();
  }
  EXPECT_EQ(order[4].toLongLong(), sum);
  EXPECT_EQ(Scalar("SELECT RENT_CNT FROM Customer WHERE CustCd = ?", {cust}).toLongLong(), rentCnt + 1);

  // The goods are no longer free in that period.
  const auto free = FreeGoods("20270110", "20270111");
  for (qint64 g : road.chosen) EXPECT_FALSE(free.contains(g)) << g;

  // The list shows the order, and the status bar counts it.
  auto* list = qobject_cast<frmOrder*>(forms::Find("frmOrder"));
  ASSERT_NE(list, nullptr);
  bool listed = false;
  for (int r = 1; r <= list->fpSpread->MaxRows(); ++r)
    if (list->fpSpread->GetText(1, r).trimmed().toLongLong() == order[0].toLongLong()) listed = true;
  EXPECT_TRUE(listed);
  EXPECT_TRUE(frame_->StatusBar(1)->text().startsWith("[ 예약관리 ]  -  검색된 데이터는 "))
      << frame_->StatusBar(1)->text().toStdString();
}

TEST_F(RoadTest, ASecondBookingOfTheSameItemsForAnOverlappingPeriodIsRefusedAtTheSave) {
  LogIn(QStringLiteral("administrator"));
  Road first;
  TakeReservation(first);
  ASSERT_EQ(first.chosen.size(), 2);
  const qint64 firstKey = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  // The first order moves away, so the selection offers its goods again; while
  // the second order is being taken, another workstation moves it back.
  Exec("UPDATE RentOrder SET S_Dt = '2027-02-10', E_Dt = '2027-02-11' WHERE RentKey = ?", {firstKey});
  Road second;
  second.customer = QStringLiteral("이서연");
  second.end = QStringLiteral("2027-01-12");
  second.beforeSave = [&] {
    Exec("UPDATE RentOrder SET S_Dt = '2027-01-10', E_Dt = '2027-01-11' WHERE RentKey = ?", {firstKey});
  };
  const int orders = Scalar("SELECT COUNT(*) FROM RentOrder").toInt();
  TakeReservation(second, first.chosen);
  EXPECT_EQ(second.chosen, first.chosen);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder").toInt(), orders);
  bool clash = false;
  for (const QString& m : second.messages) clash = clash || m.startsWith(QStringLiteral("대여불가!"));
  EXPECT_TRUE(clash) << second.messages.join('\n').toStdString();
}

TEST_F(RoadTest, ABranchUserSeesTheBranchsGoodsAndTakesAReservation) {
  LogIn(QStringLiteral("user"));
  ASSERT_NE(gAgentCd, 0);
  Road road;
  road.customer = QStringLiteral("이서연");
  TakeReservation(road);
  ASSERT_EQ(road.chosen.size(), 2);
  for (qint64 g : road.chosen)
    EXPECT_EQ(Scalar("SELECT GoodAgentCd FROM Good_Sub WHERE GoodCd = ?", {g}).toInt(), gAgentCd) << g;
  EXPECT_EQ(Scalar("SELECT RAgentCd FROM RentOrder WHERE RentKey = (SELECT MAX(RentKey) FROM RentOrder)").toInt(),
            gAgentCd);
  // Every order the branch user's list shows is the branch's own.
  auto* list = qobject_cast<frmOrder*>(forms::Find("frmOrder"));
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->fpSpread->MaxRows(), 0);
  for (int r = 1; r <= list->fpSpread->MaxRows(); ++r) {
    const qint64 key = list->fpSpread->GetText(1, r).trimmed().toLongLong();
    EXPECT_EQ(Scalar("SELECT RAgentCd FROM RentOrder WHERE RentKey = ?", {key}).toInt(), gAgentCd) << key;
  }
}
