// One reservation taken from start to end through the real screens, on the
// demo business: the reservation list from the toolbar, a new order, the
// goods selection with its prices, the customer search and the bad-customer
// check, the save with its double-booking check, and the refreshed list;
// then the payment with its cash-book entry and the printed contract. A
// second road follows a monthly rental through its month: the bill, its
// payment, the arrears list and the cash book. Further roads take a shop
// through its month, its documents included. No screen on the road is a
// stand-in; the SMS senders run as the programs the SMS button starts.
#include "billing/dlgRentPaymentView.h"
#include "billing/dlgUpdatePay_Target.h"
#include "billing/dlgUpdatePayment.h"
#include "billing/frmRenterCharge.h"
#include "billing/frmRenterDelay.h"
#include "billing/frmRenterPayment.h"
#include "documents/dlgUpdateRentPrint.h"
#include "documents/dlgUpdateRentPrintTwo.h"
#include "documents/frmRentPrintTwo.h"
#include "messaging/E_Mail_Send.h"
#include "messaging/ModMakeEMail.h"
#include "platform/etax/testing/ETaxStandIn.h"
#include "platform/ftp/testing/FtpTestServer.h"
#include "settings/SetupSecrets.h"
#include "tax/dlgUpdateTax.h"
#include "tax/frmTaxReport.h"
#include "cashbook/frmCashPayment.h"
#include "cashbook/frmCashPaymentReport.h"
#include "codes/CodePickerTargets.h"
#include "codes/dlgBasicCode.h"
#include "consumables/dlgUpdateSupplyChange.h"
#include "consumables/frmGood_Check_Tk.h"
#include "core/SetupSecrets.h"
#include "customers/frmCustomer.h"
#include "core/ModMakeSMS.h"
#include "core/InstallSettings.h"
#include "core/OrderNotices.h"
#include "settings/ModGetSetupData.h"
#include "goods/dlgGoodSelect.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "goods_trade/frmGoodSale.h"
#include "instalments/dlgUpdateHarPay.h"
#include "instalments/frmGood_Harbu.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/TabControl.h"
#include "repair/dlgUpdateAS.h"
#include "repair/frmGood_AS.h"
#include "core/DBConnect.h"
#include "core/ScreenValues.h"
#include "core/ModfuncModule.h"
#include "documents/PrintTestKit.h"
#include "core/Globals.h"
#include "customers/dlgSerchCustom.h"
#include "database/TenantDb.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "rental_lists/OrderListWindow.h"
#include "rental_lists/frmOrder.h"
#include "rental_lists/frmRenter.h"
#include "statistics/frmRentDaybyDaySum.h"
#include "statistics/frmRentMonthSum.h"
#include "statistics/frmRentSum.h"
#include "platform/forms/DTPicker.h"
#include "shell/FrmLogin.h"
#include "shell/MDIForm1.h"
#include "shell/ModMain.h"
#include "core/ModWebPage.h"
#include "platform/soap/testing/SmsSoapTestService.h"
#include "sms_sender/frmSMSMain.h"
#include "tests/road/PlayedSender.h"
#include "tests/road/RoadKit.h"
#include "platform/desktop/DesktopTestKit.h"
#include "tests/support/DemoFrameTest.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QCheckBox>
#include <QMenu>

using namespace vb;

namespace {

// What the road's user types into a sender, and how it reads merged.
constexpr char kRoadSmsMessage[] = "[받는사람]님, [보내는사람] 겨울 할인 안내";
QString RoadSmsText(const QString& name) { return name + QStringLiteral("님, 한빛카메라렌탈 겨울 할인 안내"); }

class RoadTest : public DemoFrameTest {
 protected:
  void TearDown() override {
    roadkit::RealScreensOnly::CheckShown(shown_);
    DemoFrameTest::TearDown();
  }
  // Keeps what the user was shown before clearing it.
  void ClearShown() {
    shown_ << MessageTexts();
    ClearMessages();
  }
  // The payment means, chosen in the code picker.
  void PayByTransfer(dlgUpdatePayment& d) {
    OnModal("dlgBasicCode", [](Form& f) {
      auto& pick = static_cast<dlgBasicCode&>(f);
      const int row = roadkit::RowOfText(pick.fpSpread, 3, QString::fromUtf8(roadkit::kRoadMeansNm));
      ASSERT_GT(row, 0);
      pick.fpSpread->SetActiveCell(3, row);
      pick.BtnFunc_Click(0);
    });
    d.BtnSelect_Click(0);
    EXPECT_EQ(d.txtUpdate(1)->text(), QString::fromUtf8(roadkit::kRoadMeansNm));
  }
  // Opens the order of that key from a rental list in the order form; null
  // when the list does not hold it or the form did not open on it.
  dlgUpdateOrderStep2* OpenOrder(OrderListWindow* list, qint64 key) {
    const int row = roadkit::RowOfKey(list->fpSpread, key);
    if (row == 0) return nullptr;
    list->fpSpread->SetActiveCell(1, row);
    list->BtnFunc_Click(1);
    auto* order = qobject_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
    return order && order->isVisible() && order->RentKeyTag() == QString::number(key) ? order : nullptr;
  }
  // A payment of `amount` by transfer, saved in the payment editor that
  // `open` brings up; false when none came up.
  bool PayInEditor(qint64 amount, const std::function<void()>& open) {
    bool edited = false;
    OnModal("dlgUpdatePayment", [&](Form& f) {
      auto& d = static_cast<dlgUpdatePayment&>(f);
      edited = true;
      d.OptType(0)->click();
      d.txtUpdate(2)->setText(QString::number(amount));
      PayByTransfer(d);
      d.BtnFunc_Click(0);
    });
    ClearShown();
    open();
    return edited;
  }
  // The customer search that comes up next hands back its first find.
  void PickFirstFoundCustomer() {
    OnModal("dlgSerchCustom", [](Form& s) {
      auto& search = static_cast<dlgSerchCustom&>(s);
      search.BtnSerch_Click();
      ASSERT_GE(search.fpSpread->MaxRows(), 1);
      search.fpSpread->SetActiveCell(1, 1);
      search.BtnFunc_Click(0);
    });
  }
  // Logs in through the login window with a demo login of that role.
  void LogIn(const QString& role) {
    LogInAs(role);
    ASSERT_FALSE(forms::Find("FrmLogin") && forms::Find("FrmLogin")->isVisible());
    ClearShown();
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
    QString listTag = QStringLiteral("TAB1_0");  // the reservation list; "TAB1_1" a rental out today
    int rentalType = 0;  // the order form's 대여구분 row; 1 monthly
  };

  // The road from "예약관리" to the save, as a user takes it.
  void TakeReservation(Road& road, const QList<qint64>& only = {}) {
    Press(road.listTag);
    auto* list = qobject_cast<OrderListWindow*>(forms::Find(road.listTag == QLatin1String("TAB1_0") ? "frmOrder" : "frmRenter"));
    ASSERT_NE(list, nullptr);
    OnModal("dlgUpdateOrderStep2", [&](Form& f) {
      auto& order = static_cast<dlgUpdateOrderStep2&>(f);
      const QString six[6] = {road.start, "10", "00", road.end, "10", "00"};
      for (int i = 0; i < 3; ++i) {
        order.txtSDt(i)->setText(six[i]);
        order.txtEDt(i)->setText(six[i + 3]);
      }
      auto findCustomer = [&] {
        order.txtUpdate(2)->clear();
        testsupport::TypeText(order.txtUpdate(2), road.customer);
        PickFirstFoundCustomer();
        order.BtnSerchCustom_Click();
      };
      // A monthly rental asks for its customer before its goods.
      if (road.rentalType != 0) {
        order.CbType->setCurrentIndex(road.rentalType);
        order.CbType_Click();
        findCustomer();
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

      if (road.rentalType == 0) findCustomer();
      order.txtUpdate(4)->setText(QStringLiteral("900101-1234568"));
      order.BtnBlacklist_Click();
      if (road.beforeSave) road.beforeSave();
      order.BtnFunc_Click(0);
      for (const auto& m : Messages()) road.messages << m.text;
      ClearShown();
    });
    list->BtnFunc_Click(0);
    road.formClosed = !forms::Find("dlgUpdateOrderStep2") || !forms::Find("dlgUpdateOrderStep2")->isVisible();
  }

  // The customer list searched for the address "부산", of whose customers one
  // has refused SMS and one has only a landline, and its SMS button pressed.
  // The sender it starts from the program folder is the built `program`
  // (Quorrel for a web-service licensee), played by the road's user with
  // kRoadSmsMessage. `recipients` gets those the button may hand over,
  // [key, name, phone] by key. Checks what every sender shows alike: the
  // program and its argument, the send dialog's count, the closing question.
  PlayedSender::Report SendFromTheCustomerList(const char* program, bool web, QList<QStringList>& recipients) {
    EXPECT_EQ(UsesWebServiceSender(), web);
    const QString name = QString::fromLatin1(web ? kQuorrelProgram : kPellisetProgram);
    EXPECT_TRUE(QFile::link(QString::fromUtf8(program), AppPath() + u'/' + name));
    const QString busan = QStringLiteral("FROM Customer WHERE CustStatus = '0' AND Address1 LIKE '%부산%'");
    const auto inBusan = Query("SELECT CustCd " + busan + " ORDER BY CustCd").rows;
    if (inBusan.size() < 4) {
      ADD_FAILURE() << "the demo has too few customers in 부산";
      return {};
    }
    Exec("UPDATE Customer SET OK_SMS = '0' WHERE CustCd = ?", {inBusan[0][0]});
    Exec("UPDATE Customer SET HPhoneNo = '051-740-1234' WHERE CustCd = ?", {inBusan[1][0]});
    for (const auto& r : Query("SELECT CustCd, CustNm, HPhoneNo " + busan +
                               " AND OK_SMS = '1' AND substr(HPhoneNo, 1, 3) IN ('010', '011', '016', '017', '018', '019') "
                               "ORDER BY CustCd").rows)
      recipients << QStringList{r[0].toString(), r[1].toString(), r[2].toString()};

    Press(QStringLiteral("TAB3_0"));
    auto* list = qobject_cast<frmCustomer*>(forms::Find("frmCustomer"));
    if (!list) {
      ADD_FAILURE() << "no customer list";
      return {};
    }
    list->CbSerch->setCurrentIndex(7);  // 주소
    list->TxtSerch->setText(QStringLiteral("부산"));
    list->BtnSerch_Click();
    EXPECT_EQ(list->fpSpread->MaxRows(), recipients.size() + 2);
    ClearShown();
    PlayedSender sender(Home(), QString::fromUtf8(kRoadSmsMessage));
    list->BtnFunc_Click(6);
    EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
    const PlayedSender::Report seen = sender.Wait();
    // What the button handed over: one record each.
    QFile data(Home() + "/SMSData");
    EXPECT_TRUE(data.open(QIODevice::ReadOnly));
    QByteArrayList records;
    const QByteArray all = data.readAll();
    for (qsizetype at = 0; at < all.size(); at += 247) records << all.mid(at, 247);
    QByteArrayList wrote;
    for (const auto& r : recipients) wrote << SmsDataRecord(r[0], r[1], r[2]);
    std::sort(records.begin(), records.end());
    std::sort(wrote.begin(), wrote.end());
    EXPECT_EQ(records, wrote);

    // The program built from the sender's sources, on the main client's argument.
    const QJsonArray window = seen.First("window");
    EXPECT_EQ(window.size(), 7) << PlayedSender::Lines(seen).toStdString();
    EXPECT_EQ(window.at(1).toString(), QFileInfo(QString::fromUtf8(program)).canonicalFilePath());
    EXPECT_EQ(window.at(2).toVariant().toStringList(), QStringList{SmsCommandLine(web)});
    EXPECT_EQ(seen.First("dialog").at(1).toString(), QString::number(recipients.size()));
    const QList<QJsonArray> boxes = seen.All("box");
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.value(1).at(2).toString(), "프로그램 종료 : 문자메시지을 종료하시겠습니까?");
    EXPECT_FALSE(seen.First("quit").isEmpty());
    return seen;
  }

  roadkit::RealScreensOnly realScreens_;
  QStringList shown_;
};

// The cells of a grid the sender's user read, by row, in the columns of
// those headers; sorted, since the rows come in the sender's own order.
QList<QStringList> SeenRows(const QJsonArray& headers, const QJsonArray& rows, const QStringList& columns) {
  QList<QStringList> out;
  for (const QJsonValue& row : rows) {
    QStringList cells;
    for (const QString& c : columns) cells << row.toArray().at(headers.toVariantList().indexOf(c)).toString();
    out << cells;
  }
  std::sort(out.begin(), out.end());
  return out;
}
QList<QStringList> SeenRows(const QJsonArray& rows) {
  QList<QStringList> out;
  for (const QJsonValue& row : rows) out << row.toVariant().toStringList();
  std::sort(out.begin(), out.end());
  return out;
}
// Rows read from a database as texts, sorted.
QList<QStringList> TextRows(const QList<QVariantList>& rows) {
  QList<QStringList> out;
  for (const QVariantList& row : rows) {
    QStringList cells;
    for (const QVariant& v : row) cells << v.toString();
    out << cells;
  }
  std::sort(out.begin(), out.end());
  return out;
}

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

// Steps 7 and 8: the saved order opened from the list, paid in full through
// the payment editor with its cash-book entry, and its contract printed.
TEST_F(RoadTest, TheSavedOrderIsPaidWithItsCashBookEntryAndItsContractPrinted) {
  documents::OpenedCopies copies;
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Contract, "B"));
  LogIn(QStringLiteral("administrator"));
  const qint64 cust = Scalar("SELECT CustCd FROM Customer WHERE CustNm = '김민준'").toLongLong();
  const auto totalsBefore = Query("SELECT RENT_AMT, T_DelayAmt FROM Customer WHERE CustCd = ?", {cust}).rows.value(0);
  Road road;
  TakeReservation(road);
  ASSERT_EQ(road.chosen.size(), 2);
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  const qint64 total = Scalar("SELECT RentToTalAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  ASSERT_GT(total, 0);

  auto* list = qobject_cast<frmOrder*>(forms::Find("frmOrder"));
  ASSERT_NE(list, nullptr);
  auto* order = OpenOrder(list, key);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->PlDelayAmt->text(), Won(total));

  // (7) The payment of what is owed.
  bool edited = false;
  OnModal("dlgUpdatePayment", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePayment&>(f);
    edited = true;
    EXPECT_EQ(d.txtUpdate(2)->text(), Won(total));
    PayByTransfer(d);
    d.BtnFunc_Click(0);
  });
  ClearShown();
  order->BtnPayFunc_Click(0);
  ASSERT_TRUE(edited);
  EXPECT_EQ(LastMessage().text, "정상적으로 2026년 12월 17일 목요일에 처리된 내역을 등록 하였습니다.")
      << MessageTexts().join('\n').toStdString();
  const auto pay = Query("SELECT CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PaidType, PaidAmt FROM OrderPayment "
                         "WHERE RentKey = ?", {key}).rows;
  ASSERT_EQ(pay.size(), 1);
  EXPECT_EQ(pay[0][0].toLongLong(), cust);
  EXPECT_EQ(pay[0][2].toString(), "0");
  EXPECT_EQ(pay[0][3].toString(), "202612");
  EXPECT_EQ(pay[0][4].toString(), "2026-12-17");
  EXPECT_EQ(pay[0][5].toString(), roadkit::kRoadMeansCd);
  EXPECT_EQ(pay[0][6].toLongLong(), total);
  const auto cash = Query("SELECT CashDt, CashType, CashIAmt, CashOAmt, CashPayType, CashTargetNm FROM CashPayment "
                          "WHERE CashCd = ? AND RentKey = ?", {pay[0][1], key}).rows;
  ASSERT_EQ(cash.size(), 1);
  EXPECT_EQ(cash[0][0].toString(), "2026-12-17");
  EXPECT_EQ(cash[0][1].toString(), "0");
  EXPECT_EQ(cash[0][2].toLongLong(), total);
  EXPECT_TRUE(cash[0][3].isNull());
  EXPECT_EQ(cash[0][4].toString(), roadkit::kRoadMeansCd);
  EXPECT_EQ(cash[0][5].toString(), road.customer);
  // The order's stored sums, the customer's totals and the form follow.
  const auto sums = Query("SELECT NetPaidAmt, BilledAmt FROM RentOrder WHERE RentKey = ?", {key}).rows.value(0);
  EXPECT_EQ(sums.value(0).toLongLong(), total);
  EXPECT_EQ(sums.value(1).toLongLong(), 0);
  const auto totals = Query("SELECT RENT_AMT, T_DelayAmt FROM Customer WHERE CustCd = ?", {cust}).rows.value(0);
  EXPECT_EQ(totals.value(0).toLongLong(), totalsBefore.value(0).toLongLong() + total);
  EXPECT_EQ(totals.value(1).toLongLong(), totalsBefore.value(1).toLongLong());
  EXPECT_EQ(order->fpSpread->MaxRows(), 1);
  EXPECT_EQ(order->PlDelayAmt->text(), "0");

  // (8) The contract, through the licensee's template.
  ClearShown();
  order->BtnFunc_Click(3);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 1);
  const QString copy = copies.paths[0];
  const QString sheet = documents::Shipped(documents::DocKind::Contract, "B").sheet;
  EXPECT_EQ(roadkit::PrintedCell(copy, sheet, "L1"),
            Scalar("SELECT RentCd FROM RentOrder WHERE RentKey = ?", {key}).toString());
  EXPECT_EQ(roadkit::PrintedCell(copy, sheet, "L5"), road.start);
  EXPECT_EQ(roadkit::PrintedCell(copy, sheet, "D10"), road.customer);
  EXPECT_EQ(roadkit::PrintedCell(copy, sheet, "L41"), Won(total));
  order->Unload();
}

// The monthly rental of the demo business through its month: the bill
// generated from the billing list, the arrears list showing it, the bill
// paid through the payment editor, the arrears list without it again, and
// the income in the cash book and the cash report.
TEST_F(RoadTest, AMonthlyRentalIsBilledPaidAndBookedThroughItsMonth) {
  LogIn(QStringLiteral("administrator"));
  const qint64 key = Scalar(roadkit::kDemoMonthlyRentalSql).toLongLong();
  ASSERT_GT(key, 0);
  const qint64 rent = Scalar("SELECT RentAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  ASSERT_GT(rent, 0);
  const QString billOf = QStringLiteral("SELECT PayStatus, PaidAmt, CashCd FROM OrderPayment "
                                        "WHERE RentKey = ? AND ReqMonth = '202612'");
  ASSERT_TRUE(Query(billOf, {key}).rows.isEmpty());

  // The cash report of the month so far.
  Press("TAB5_1");
  auto* report = qobject_cast<frmCashPaymentReport*>(forms::Find("frmCashPaymentReport"));
  ASSERT_NE(report, nullptr);
  const qint64 incomeBefore = roadkit::PanelAmount(report->PlMain(2)->text());

  // The month's bills, generated from the billing list.
  Press("TAB1_9");
  auto* bills = qobject_cast<frmRenterCharge*>(forms::Find("frmRenterCharge"));
  ASSERT_NE(bills, nullptr);
  bool generated = false;
  OnModal("dlgUpdatePay_Target", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePay_Target&>(f);
    generated = true;
    EXPECT_EQ(d.BillingMonth(), "202612");
    d.BtnSerch_Click();
    EXPECT_GE(d.TickedCount(), 1);
    d.BtnFunc_Click(0);
  });
  ClearShown();
  bills->BtnFunc_Click(1);
  ASSERT_TRUE(generated);
  EXPECT_EQ(LastMessage().text, "정상적으로 청구내역이 생성되었습니다. 청구관리에서 확인하시길 바랍니다.!!!");
  auto bill = Query(billOf, {key}).rows;
  ASSERT_EQ(bill.size(), 1);
  EXPECT_EQ(bill[0][0].toString(), "1");
  EXPECT_EQ(bill[0][1].toLongLong(), rent);
  EXPECT_TRUE(bill[0][2].isNull());
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), rent);

  // The arrears list holds the rental while the bill is open.
  Press("TAB1_11");
  auto* arrears = qobject_cast<frmRenterDelay*>(forms::Find("frmRenterDelay"));
  ASSERT_NE(arrears, nullptr);
  EXPECT_GT(roadkit::RowOfKey(arrears->fpSpread, key), 0);

  // The bill paid from the billing list, through the payment editor.
  Press("TAB1_9");
  const int row = roadkit::RowOfKey(bills->fpSpread, key);
  ASSERT_GT(row, 0);
  bills->fpSpread->SetActiveCell(1, row);
  bool paid = false;
  OnModal("dlgUpdatePayment", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePayment&>(f);
    paid = true;
    EXPECT_EQ(d.txtUpdate(2)->text(), Won(rent));
    d.OptType(0)->click();
    PayByTransfer(d);
    d.BtnFunc_Click(0);
  });
  ClearShown();
  bills->BtnFunc_Click(6);
  ASSERT_TRUE(paid);
  bill = Query(billOf, {key}).rows;
  ASSERT_EQ(bill.size(), 1);
  EXPECT_EQ(bill[0][0].toString(), "0") << MessageTexts().join('\n').toStdString();
  const qint64 cashCd = bill[0][2].toLongLong();
  ASSERT_GT(cashCd, 0);
  EXPECT_EQ(Scalar("SELECT CashIAmt FROM CashPayment WHERE CashCd = ? AND RentKey = ?", {cashCd, key}).toLongLong(),
            rent);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), 0);

  // The arrears list no longer holds it.
  Press("TAB1_11");
  arrears->BtnSerch_Click();
  EXPECT_EQ(roadkit::RowOfKey(arrears->fpSpread, key), 0);

  // Today's cash book lists the income; the report counts it.
  Press("TAB5_0");
  auto* book = qobject_cast<frmCashPayment*>(forms::Find("frmCashPayment"));
  ASSERT_NE(book, nullptr);
  book->BtnSerch_Click();
  const int entry = roadkit::RowOfKey(book->fpSpread, cashCd);
  ASSERT_GT(entry, 0);
  EXPECT_EQ(book->fpSpread->GetText(2, entry), "수입");
  EXPECT_EQ(book->fpSpread->GetText(10, entry), QString::fromUtf8(roadkit::kRoadMeansNm));
  Press("TAB5_1");
  report->BtnSerch_Click();
  EXPECT_EQ(roadkit::PanelAmount(report->PlMain(2)->text()), incomeBefore + rent) << report->PlMain(2)->text().toStdString();
}

namespace {

// The won a statistics or list cell shows ("1,234,500" gives 1234500).
qint64 CellWon(Spread* s, int col, int row) { return s->GetText(col, row).trimmed().remove(u',').toLongLong(); }

// The cash book's income of a rental's payments in a period, read off the
// cash book list: its rows that carry a RentKey (the hidden last column).
qint64 CashBookRentalIncome(frmCashPayment& book, const QDate& from, const QDate& to) {
  book.DtpDt(0)->SetDate(from);
  book.DtpDt(1)->SetDate(to);
  book.BtnSerch_Click();
  qint64 income = 0;
  Spread* s = book.fpSpread;
  for (int r = 1; r <= s->MaxRows(); ++r)
    if (!s->GetText(17, r).trimmed().isEmpty()) income += CellWon(s, 7, r);
  return income;
}

}  // namespace

// A shop's month: three rentals out from the rental list, one of them
// monthly into next month, an order paid in two parts, brought back early
// with its unused time refunded, and completed, the month's bills collected
// (one in part and in full), and a month on the next month's bill run and
// its bill collected in part and in full. After every step the arrears
// list's total is the customers' owed totals; at the end the month's
// statistics (by month, by day, by branch, goods and payment method), the
// cash report and the cash book show what the test wrote, to the won, and
// agree with each other.
TEST_F(RoadTest, AMonthsPaymentsAgreeInTheStatisticsTheCashBookAndTheArrears) {
  LogIn(QStringLiteral("administrator"));
  const QDate first(2026, 12, 1), last(2026, 12, 31);
  // The arrears list's total beside the customers' owed totals.
  auto arrearsAgree = [&](const char* step) {
    SCOPED_TRACE(step);
    Press("TAB1_11");
    auto* arrears = qobject_cast<frmRenterDelay*>(forms::Find("frmRenterDelay"));
    ASSERT_NE(arrears, nullptr);
    arrears->BtnSerch_Click();
    EXPECT_EQ(roadkit::PanelAmount(arrears->PlMain(1)->text()),
              Scalar("SELECT COALESCE(SUM(T_DelayAmt), 0) FROM Customer").toLongLong())
        << arrears->PlMain(1)->text().toStdString();
  };
  // A month's 입금액 and 환불 of the sales by month, by settlement month
  // (December unless told).
  auto statistics = [&](qint64* paid, qint64* refunded, const QDate& month = QDate(2026, 12, 1)) {
    Press("TAB4_4");
    auto* w = qobject_cast<frmRentMonthSum*>(forms::Find("frmRentMonthSum"));
    ASSERT_NE(w, nullptr);
    for (int year; (year = w->PlMonth->property("Tag").toInt()) != month.year();)
      w->BtnMoveMonth_Click(year < month.year() ? 1 : 0);
    w->CbType->setCurrentIndex(2);  // 정산월 기준
    w->BtnSerch_Click();
    *paid = CellWon(w->fpSpread, 6, month.month());
    *refunded = CellWon(w->fpSpread, 27, month.month());
  };
  Press("TAB5_1");
  auto* report = qobject_cast<frmCashPaymentReport*>(forms::Find("frmCashPaymentReport"));
  ASSERT_NE(report, nullptr);
  auto cashReport = [&](qint64* income, qint64* expense, const QDate& from = QDate(2026, 12, 1),
                        const QDate& to = QDate(2026, 12, 31)) {
    Press("TAB5_1");
    report->DtpDt(0)->SetDate(from);
    report->DtpDt(1)->SetDate(to);
    report->BtnSerch_Click();
    *income = roadkit::PanelAmount(report->PlMain(2)->text());
    *expense = roadkit::PanelAmount(report->PlMain(3)->text());
  };
  // December's rentals by their start: count, amount, owed and VAT.
  auto rentals = [&]() {
    Press("TAB4_4");
    auto* w = qobject_cast<frmRentMonthSum*>(forms::Find("frmRentMonthSum"));
    std::array<qint64, 4> v{};
    if (!w) return v;
    w->CbType->setCurrentIndex(0);  // 대여일 기준
    w->BtnSerch_Click();
    for (int i = 0; i < 4; ++i) v[size_t(i)] = CellWon(w->fpSpread, 4 + i + (i > 1 ? 1 : 0), 12);
    return v;
  };
  const auto rentedBefore = rentals();
  qint64 paidBefore = 0, backBefore = 0, incomeBefore = 0, expenseBefore = 0;
  statistics(&paidBefore, &backBefore);
  cashReport(&incomeBefore, &expenseBefore);
  arrearsAgree("as the demo business stands");

  // Three customers rent goods from today, through the rental list; the
  // third monthly, into next month.
  const qint64 lastKey = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  for (const char* customer : {"김민준", "이서연", "박지훈"}) {
    Road road;
    road.customer = QString::fromUtf8(customer);
    road.listTag = QStringLiteral("TAB1_1");
    road.start = QStringLiteral("2026-12-17");
    road.end = QStringLiteral("2026-12-18");
    road.items = 1;
    if (road.customer == QString::fromUtf8("박지훈")) {
      road.rentalType = 1;
      road.end = QStringLiteral("2027-01-16");
    }
    TakeReservation(road);
    ASSERT_EQ(road.chosen.size(), 1) << customer;
    ASSERT_GT(Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong(), lastKey) << road.messages.join('\n').toStdString();
  }
  std::array<qint64, 4> written{};
  // An order's VAT by its RTaxType: "1" on top, "2" included, else none.
  auto VatOf = [](qint64 amount, const QString& taxType) -> qint64 {
    if (taxType == QLatin1String("1")) return VatOnTop(amount);
    if (taxType != QLatin1String("2")) return 0;
    qint64 net = 0, vat = 0;
    SplitVatIncluded(amount, net, vat);
    return vat;
  };
  for (const auto& r : Query("SELECT RStatus, COALESCE(RentToTalAmt, 0), RTaxType, RType FROM RentOrder "
                             "WHERE RentKey > ?", {lastKey}).rows) {
    EXPECT_EQ(r[0].toString(), "1");
    const qint64 amount = r[1].toLongLong();
    written[0] += 1;
    written[1] += amount;
    // Nothing paid yet; a monthly rental owes its open bills, and its
    // December bill is collected in full by the end of the month.
    if (r[3].toString() != QLatin1String("1")) written[2] += amount;
    written[3] += VatOf(amount, r[2].toString());
  }
  EXPECT_EQ(written[0], 3);
  EXPECT_GT(written[1], 0);
  const qint64 ours = Scalar("SELECT RentKey FROM RentOrder WHERE RentKey > ? AND RType = '1'", {lastKey}).toLongLong();
  ASSERT_GT(ours, 0);
  const qint64 ourRent = Scalar("SELECT RentAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong();
  ASSERT_GT(ourRent, 1);
  arrearsAgree("three rentals out");

  // An order of the demo business that is out, owes, and is due back after
  // today: paid in two parts through the order form's payment editor, then
  // brought back early, the unused time given back, and completed.
  const qint64 key = Scalar("SELECT MIN(RentKey) FROM RentOrder WHERE RStatus = '1' AND RType NOT IN ('1', '2') "
                            "AND COALESCE(RentToTalAmt, 0) - NetPaidAmt >= 2000 AND RentKey <= ? "
                            "AND E_Dt > '2026-12-17' AND S_Dt < '2026-12-17'", {lastKey}).toLongLong();
  ASSERT_GT(key, 0);
  const qint64 owed = Scalar("SELECT RentToTalAmt - NetPaidAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  const qint64 part = owed / 2;
  const auto before = Query("SELECT RentToTalAmt, RTaxType, S_Dt FROM RentOrder WHERE RentKey = ?", {key}).rows.value(0);
  const bool startedInDecember = before.value(2).toString().startsWith(QLatin1String("2026-12"));
  // Paid in full, it owes nothing more in the month it started.
  if (startedInDecember) written[2] -= owed;
  Press("TAB1_1");
  auto* out = qobject_cast<frmRenter*>(forms::Find("frmRenter"));
  ASSERT_NE(out, nullptr);
  auto* order = OpenOrder(out, key);
  ASSERT_NE(order, nullptr);
  auto pay = [&](qint64 amount) {
    EXPECT_TRUE(PayInEditor(amount, [&] { order->BtnPayFunc_Click(0); }));
    EXPECT_EQ(LastMessage().text, "정상적으로 2026년 12월 17일 목요일에 처리된 내역을 등록 하였습니다.")
        << MessageTexts().join('\n').toStdString();
  };
  pay(part);
  arrearsAgree("the first part paid");
  pay(owed - part);
  arrearsAgree("paid in full");
  // Brought back now, before its planned end: the unused time is the
  // refund charge, which lowers the order's total below what was paid.
  order->BtnSelect_Click(1);
  order->BtnUpdateFunc_Click(2);  // 현재
  EXPECT_EQ(order->Pl_OUTDt->text(), "2026-12-17 10:00");
  EXPECT_EQ(order->LblOrder(8)->text(), "환불요금");
  const qint64 refund = -order->txtUpdate(18)->text().remove(u',').toLongLong();
  ASSERT_GT(refund, 0) << order->txtUpdate(18)->text().toStdString();
  const qint64 total = before.value(0).toLongLong();
  ASSERT_LT(refund, total);
  EXPECT_EQ(order->PlDelayAmt->text(), Won(-refund));
  // The money given back: the payment editor takes no new refund, so the
  // amount is entered as a payment (more than is owed, which it asks about)
  // and then changed to a refund through "수정".
  Answer(vbYes);
  EXPECT_TRUE(PayInEditor(refund, [&] { order->BtnPayFunc_Click(0); }));
  bool overAsked = false;
  for (const auto& m : Messages())
    overAsked = overAsked || m.text == QStringLiteral("미수금액 초과 : 등록하실 금액이 미수금액보다 초과 되었습니다. "
                                                      "그래도 계속 등록 하시겠습니까?");
  EXPECT_TRUE(overAsked) << MessageTexts().join('\n').toStdString();
  const qint64 refundId = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment WHERE RentKey = ?", {key}).toLongLong();
  const int refundRow = roadkit::RowOfKey(order->fpSpread, refundId);
  ASSERT_GT(refundRow, 0);
  order->fpSpread->SetActiveCell(1, refundRow);
  bool changed = false;
  OnModal("dlgUpdatePayment", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePayment&>(f);
    changed = true;
    EXPECT_EQ(d.Caption(), "수납내역 수정");
    ASSERT_TRUE(d.OptType(2)->isEnabled());
    d.OptType(2)->click();
    EXPECT_EQ(d.LblTitle(2)->text(), "환불금액");
    EXPECT_EQ(d.txtUpdate(2)->text(), Won(refund));
    d.BtnFunc_Click(0);
  });
  ClearShown();
  order->BtnPayFunc_Click(2);
  ASSERT_TRUE(changed);
  EXPECT_EQ(LastMessage().text, "정상적으로 2026년 12월 17일 목요일에 처리된 내역을 수정 하였습니다.")
      << MessageTexts().join('\n').toStdString();
  const auto back = Query("SELECT PayStatus, PaidAmt, CashCd FROM OrderPayment WHERE OrderPayID = ?", {refundId}).rows;
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0][0].toString(), "2");
  EXPECT_EQ(back[0][1].toLongLong(), refund);
  // The refund is the cash book's expense, the same entry as before.
  const qint64 refundCash = back[0][2].toLongLong();
  const auto refundEntry = Query("SELECT CashDt, CashType, COALESCE(CashIAmt, 0), CashOAmt, RentKey FROM CashPayment "
                                 "WHERE CashCd = ?", {refundCash}).rows;
  ASSERT_EQ(refundEntry.size(), 1);
  EXPECT_EQ(refundEntry[0][0].toString(), "2026-12-17");
  EXPECT_EQ(refundEntry[0][1].toString(), "1");
  EXPECT_EQ(refundEntry[0][2].toLongLong(), 0);
  EXPECT_EQ(refundEntry[0][3].toLongLong(), refund);
  EXPECT_EQ(refundEntry[0][4].toLongLong(), key);
  EXPECT_EQ(order->PlDelayAmt->text(), "0");
  arrearsAgree("the unused time given back");
  // Returned; paid in full, it is completed when the user agrees.
  order->CbStatus->setCurrentIndex(2);
  Answer(vbYes);
  ClearShown();
  order->BtnFunc_Click(0);
  bool askedToComplete = false;
  for (const auto& m : Messages()) askedToComplete = askedToComplete || m.title == QStringLiteral("대여완료");
  EXPECT_TRUE(askedToComplete) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {key}).toString(), "3");
  ClearShown();
  arrearsAgree("returned and completed");
  if (forms::Find("dlgUpdateOrderStep2")) order->Unload();
  EXPECT_EQ(Scalar("SELECT RentToTalAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), total - refund);
  EXPECT_EQ(Scalar("SELECT OverMoney FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), -refund);
  EXPECT_EQ(Scalar("SELECT RentToTalAmt - NetPaidAmt FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), 0);
  // Started in December, it is counted at its new total.
  if (startedInDecember) {
    written[1] -= refund;
    written[3] += VatOf(total - refund, before.value(1).toString()) - VatOf(total, before.value(1).toString());
  }

  // The monthly rental billed for the month, collected in part, then in full.
  const qint64 monthly = Scalar(roadkit::kDemoMonthlyRentalSql).toLongLong();
  ASSERT_GT(monthly, 0);
  const qint64 rent = Scalar("SELECT RentAmt FROM RentOrder WHERE RentKey = ?", {monthly}).toLongLong();
  ASSERT_GT(rent, 1);
  Press("TAB1_9");
  auto* bills = qobject_cast<frmRenterCharge*>(forms::Find("frmRenterCharge"));
  ASSERT_NE(bills, nullptr);
  OnModal("dlgUpdatePay_Target", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePay_Target&>(f);
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
  });
  bills->BtnFunc_Click(1);
  ClearShown();
  arrearsAgree("billed");
  const qint64 billedAll = Scalar("SELECT COALESCE(SUM(PaidAmt), 0) FROM OrderPayment WHERE PayStatus = '1' "
                                  "AND ReqMonth = '202612'").toLongLong();
  // A bill of that rental collected from the billing list, on the tab of
  // its month (December unless told).
  auto collect = [&](qint64 amount, qint64 rental, const QDate& month = QDate(2026, 12, 1)) {
    Press("TAB1_9");
    while (bills->PlMonth->text().left(4).toInt() < month.year()) bills->BtnMoveMonth_Click(1);
    bills->TabControl->setCurrentIndex(month.month());
    bills->BtnSerch_Click();
    const int row = roadkit::RowOfKey(bills->fpSpread, rental);
    ASSERT_GT(row, 0);
    bills->fpSpread->SetActiveCell(1, row);
    EXPECT_TRUE(PayInEditor(amount, [&] { bills->BtnFunc_Click(6); }));
  };
  const qint64 rentPart = rent / 3;
  collect(rentPart, monthly);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {monthly}).toLongLong(), rent - rentPart);
  arrearsAgree("the bill collected in part");
  collect(rent - rentPart, monthly);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {monthly}).toLongLong(), 0);
  arrearsAgree("the bill collected in full");
  // The month's bill of the road's own monthly rental, collected at once.
  const QString billOf = QStringLiteral("SELECT PayStatus, PaidAmt FROM OrderPayment WHERE RentKey = ? AND ReqMonth = ? "
                                        "AND PayType = 2");
  auto bill = Query(billOf, {ours, QStringLiteral("202612")}).rows;
  ASSERT_EQ(bill.size(), 1);
  EXPECT_EQ(bill[0][0].toString(), "1");
  EXPECT_EQ(bill[0][1].toLongLong(), ourRent);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong(), ourRent);
  collect(ourRent, ours);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong(), 0);
  arrearsAgree("the road's monthly bill collected");

  // The month's figures: what was written, to the won.
  const qint64 received = owed + rent + ourRent;
  const auto rentedAfter = rentals();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The monthly bill, collected in full, leaves its rental's owed as it was.
    EXPECT_EQ(rentedAfter[size_t(i)] - rentedBefore[size_t(i)], written[size_t(i)]);
  }
  qint64 paidAfter = 0, backAfter = 0, incomeAfter = 0, expenseAfter = 0;
  statistics(&paidAfter, &backAfter);
  EXPECT_EQ(paidAfter - paidBefore, received);
  EXPECT_EQ(backAfter - backBefore, refund);
  cashReport(&incomeAfter, &expenseAfter);
  EXPECT_EQ(incomeAfter - incomeBefore, received);
  EXPECT_EQ(expenseAfter - expenseBefore, refund);
  EXPECT_GE(billedAll, rent);
  // The windows agree: the month's 입금액 by the paid date is the cash
  // book's rental income of the month.
  Press("TAB4_2");  // the sales of the month day by day, by the paid date
  auto* days = qobject_cast<frmRentDaybyDaySum*>(forms::Find("frmRentDaybyDaySum"));
  ASSERT_NE(days, nullptr);
  days->CbType->setCurrentIndex(2);  // 입금일 기준
  days->BtnSerch_Click();
  const int dayTotals = days->fpSpread->MaxRows();
  Press("TAB5_0");
  auto* book = qobject_cast<frmCashPayment*>(forms::Find("frmCashPayment"));
  ASSERT_NE(book, nullptr);
  const qint64 bookIncome = CashBookRentalIncome(*book, first, last);
  // The refund is listed as the month's expense.
  const int refundLine = roadkit::RowOfKey(book->fpSpread, refundCash);
  ASSERT_GT(refundLine, 0);
  EXPECT_EQ(book->fpSpread->GetText(2, refundLine), "지출");
  EXPECT_EQ(CellWon(book->fpSpread, 8, refundLine), refund);
  // Payments on orders that are still reservations (or were cancelled) are
  // in the cash book but are no sales: the statistics count reservations
  // only by the reservation date.
  const qint64 notSales = Scalar("SELECT COALESCE(SUM(P.PaidAmt), 0) FROM OrderPayment P JOIN RentOrder A "
                                 "ON A.RentKey = P.RentKey WHERE A.RStatus IN ('0', '4') AND P.PayStatus = '0' "
                                 "AND P.PaidDt >= '2026-12-01' AND P.PaidDt < '2027-01-01'").toLongLong();
  EXPECT_EQ(CellWon(days->fpSpread, 6, dayTotals), bookIncome - notSales);

  // The group windows of December agree with the sales by month: by branch
  // and by goods the rentals by their start, by payment method the
  // settlement month's 입금액.
  auto groupTotals = [&](const char* tag, int basis, int col) -> qint64 {
    Press(QString::fromLatin1(tag));
    frame_->nmuSum1->actions().at(2)->trigger();  // 월별현황
    auto* g = qobject_cast<frmRentSum*>(forms::Find("frmRentSum"));
    if (!g) return -1;
    g->CbType->setCurrentIndex(basis);
    g->TabControl->setCurrentIndex(12);  // 12월
    g->BtnSerch_Click();
    const qint64 v = CellWon(g->fpSpread, col, g->fpSpread->MaxRows());
    g->Unload();
    return v;
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(groupTotals("TAB4_9", 0, 4 + i + (i > 1 ? 1 : 0)), rentedAfter[size_t(i)]) << i;
  // By goods the amount and the VAT are the lines' own.
  const auto lines = Query("SELECT COALESCE(SUM(L.GoodAmt), 0), COALESCE(SUM(L.GoodVat), 0) FROM RentOrderSub L "
                           "JOIN RentOrder A ON A.RentKey = L.RentKey WHERE A.RStatus IN ('1', '2', '3') "
                           "AND A.S_Dt >= '2026-12-01' AND A.S_Dt < '2027-01-01'").rows.value(0);
  EXPECT_EQ(groupTotals("TAB4_6", 0, 4), rentedAfter[0]);
  EXPECT_EQ(groupTotals("TAB4_6", 0, 5), lines.value(0).toLongLong());
  EXPECT_EQ(groupTotals("TAB4_6", 0, 7), rentedAfter[2]);
  EXPECT_EQ(groupTotals("TAB4_6", 0, 8), lines.value(1).toLongLong());
  EXPECT_EQ(groupTotals("TAB4_14", 2, 6), paidAfter);  // 수납방식

  // A month on: the bill run of January takes the road's monthly rental
  // (the demo's ended in December), and its bill is collected in part,
  // then in full.
  FixClock("2027-01-17 10:00");
  const QDate janFirst(2027, 1, 1), janLast(2027, 1, 31);
  qint64 janPaidBefore = 0, janBackBefore = 0, janIncomeBefore = 0, janExpenseBefore = 0;
  statistics(&janPaidBefore, &janBackBefore, janFirst);
  cashReport(&janIncomeBefore, &janExpenseBefore, janFirst, janLast);
  Press("TAB1_9");
  bool generated = false;
  OnModal("dlgUpdatePay_Target", [&](Form& f) {
    auto& d = static_cast<dlgUpdatePay_Target&>(f);
    generated = true;
    EXPECT_EQ(d.BillingMonth(), "202701");
    d.BtnSerch_Click();
    d.BtnFunc_Click(0);
  });
  ClearShown();
  bills->BtnFunc_Click(1);
  ASSERT_TRUE(generated);
  EXPECT_EQ(LastMessage().text, "정상적으로 청구내역이 생성되었습니다. 청구관리에서 확인하시길 바랍니다.!!!");
  bill = Query(billOf, {ours, QStringLiteral("202701")}).rows;
  ASSERT_EQ(bill.size(), 1);
  EXPECT_EQ(bill[0][0].toString(), "1");
  EXPECT_EQ(bill[0][1].toLongLong(), ourRent);
  EXPECT_TRUE(Query(billOf, {monthly, QStringLiteral("202701")}).rows.isEmpty());
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong(), ourRent);
  arrearsAgree("billed for January");
  const qint64 ourPart = ourRent / 3;
  collect(ourPart, ours, janFirst);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong(), ourRent - ourPart);
  arrearsAgree("January's bill collected in part");
  collect(ourRent - ourPart, ours, janFirst);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {ours}).toLongLong(), 0);
  arrearsAgree("January's bill collected in full");
  qint64 janPaid = 0, janBack = 0, janIncome = 0, janExpense = 0;
  statistics(&janPaid, &janBack, janFirst);
  EXPECT_EQ(janPaid - janPaidBefore, ourRent);
  EXPECT_EQ(janBack, janBackBefore);
  cashReport(&janIncome, &janExpense, janFirst, janLast);
  EXPECT_EQ(janIncome - janIncomeBefore, ourRent);
  EXPECT_EQ(janExpense, janExpenseBefore);
  // December's figures are as they were.
  qint64 decPaid = 0, decBack = 0;
  statistics(&decPaid, &decBack);
  EXPECT_EQ(decPaid, paidAfter);
  EXPECT_EQ(decBack, backAfter);
}

// Step three of a shop's month, on the demo business: a goods sale paid in
// full with its cash-book row, an instalment paid with its cash-book
// expense, a repair case received and finished with its text message, and
// a consumable replaced from the due list. The sales by month and by branch
// count the sale and the repair, the cash report and the cash book the sale
// and the instalment, each to the won of the rows written.
TEST_F(RoadTest, ASaleAnInstalmentARepairAndAConsumableAgreeInTheStatisticsAndTheCashBook) {
  LogIn(QStringLiteral("administrator"));
  const QDate first(2026, 12, 1), last(2026, 12, 31);
  // December's sales and repairs in the sales by month: count and amount of each.
  auto revenue = [&]() {
    std::array<qint64, 4> v{};
    Press("TAB4_4");
    auto* w = qobject_cast<frmRentMonthSum*>(forms::Find("frmRentMonthSum"));
    if (!w) return v;
    w->CbType->setCurrentIndex(0);
    w->BtnSerch_Click();
    for (int i = 0; i < 4; ++i) v[size_t(i)] = CellWon(w->fpSpread, 19 + i, 12);
    return v;
  };
  Press("TAB5_1");
  auto* report = qobject_cast<frmCashPaymentReport*>(forms::Find("frmCashPaymentReport"));
  ASSERT_NE(report, nullptr);
  auto cashReport = [&]() {
    Press("TAB5_1");
    report->DtpDt(0)->SetDate(first);
    report->DtpDt(1)->SetDate(last);
    report->BtnSerch_Click();
    return std::array<qint64, 2>{roadkit::PanelAmount(report->PlMain(2)->text()),
                                 roadkit::PanelAmount(report->PlMain(3)->text())};
  };
  const auto revenueBefore = revenue();
  const auto cashBefore = cashReport();
  const qint64 lastCash = Scalar("SELECT COALESCE(MAX(CashCd), 0) FROM CashPayment").toLongLong();
  const auto buyer = Query("SELECT CustCd, CustNm, JuminNo, CorpNm, HPhoneNo FROM Customer WHERE CustNm = '김민준'")
                         .rows.value(0);
  ASSERT_FALSE(buyer.isEmpty());

  // (a) A free item sold to a customer from the sales list, VAT on top, paid in full.
  const auto item = Query("SELECT GoodCd, GoodMNo, GoodNm FROM Good_Sub WHERE GoodStatus = '0' AND GoodCd NOT IN "
                          "(SELECT L.GoodCd FROM RentOrderSub L JOIN RentOrder A ON A.RentKey = L.RentKey "
                          "WHERE A.RStatus IN ('0', '1', '2')) ORDER BY GoodCd").rows.value(0);
  ASSERT_FALSE(item.isEmpty());
  const qint64 price = 250000;
  const qint64 saleTotal = price + VatOnTop(price);
  Press("TAB2_3");
  auto* sales = qobject_cast<frmGoodSale*>(forms::Find("frmGoodSale"));
  ASSERT_NE(sales, nullptr);
  bool saleShown = false;
  OnModal("dlgUpdateGoodSale", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGoodSale&>(f);
    saleShown = true;
    customerpicker::PickedRow row;
    for (const QVariant& v : buyer) row.cells << v.toString();
    ASSERT_TRUE(customerpicker::HandBack("dlgUpdateGoodSale_2", row));
    d.CbTaxType(2)->click();
    goodspicker::PickedGoods picked;
    QStringList cells;
    for (int c = 1; c <= 50; ++c) cells << QString();
    cells[0] = item[0].toString();
    cells[3] = item[1].toString();
    cells[7] = item[2].toString();
    cells[10] = QStringLiteral("EA");
    cells[24] = QString::number(price);
    picked.rows << cells;
    ASSERT_TRUE(handback::HandBack(handback::kGoods, QStringLiteral("dlgUpdateGoodSale"), picked));
    codepicker::HandBack("dlgUpdateGoodSale_11",
                         {QString(), QString::fromLatin1(roadkit::kRoadMeansCd), QString::fromUtf8(roadkit::kRoadMeansNm), {}});
    testsupport::TypeText(d.txtUpdate(12), QString::number(saleTotal));
    Answer(vbOK);
    ClearShown();
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "정상적으로 상품판매 내역을 등록 하였습니다.") << MessageTexts().join('\n').toStdString();
  });
  sales->BtnFunc_Click(0);
  ASSERT_TRUE(saleShown);
  const auto sale = Query("SELECT SaleID, sTotalAmt, PaidAmt, SaleDt FROM Sale_Mst WHERE SaleID = (SELECT MAX(SaleID) "
                          "FROM Sale_Mst)").rows.value(0);
  ASSERT_FALSE(sale.isEmpty());
  EXPECT_EQ(sale[1].toLongLong(), saleTotal);
  EXPECT_EQ(sale[2].toLongLong(), saleTotal);
  EXPECT_TRUE(sale[3].toString().startsWith(QLatin1String("2026-12-17")));
  EXPECT_EQ(Scalar("SELECT GoodStatus FROM Good_Sub WHERE GoodCd = ?", {item[0]}).toString(), "2");

  // (b) The next instalment of the ongoing contract, from the instalment list.
  const auto contract = Query("SELECT HarMstCd, HarMonthAmt FROM Good_HarMst WHERE HarStatus = '0' ORDER BY HarMstCd")
                            .rows.value(0);
  ASSERT_FALSE(contract.isEmpty());
  const qint64 instalment = contract[1].toLongLong();
  const int paidCount = Scalar("SELECT COUNT(*) FROM Good_HarSub WHERE HarMstCd = ?", {contract[0]}).toInt();
  Press("TAB2_13");
  auto* harbu = qobject_cast<frmGood_Harbu*>(forms::Find("frmGood_Harbu"));
  ASSERT_NE(harbu, nullptr);
  const int harRow = roadkit::RowOfKey(harbu->fpSpread, contract[0].toLongLong());
  ASSERT_GT(harRow, 0);
  harbu->fpSpread->SetActiveCell(1, harRow);
  bool harShown = false;
  OnModal("dlgUpdateHarPay", [&](Form& f) {
    auto& d = static_cast<dlgUpdateHarPay&>(f);
    harShown = true;
    EXPECT_EQ(d.CbPayType->currentText(), QStringLiteral("%1회차").arg(paidCount + 1));
    codepicker::WriteField(d.txtUpdate(3), {"03", QString::fromLatin1(roadkit::kRoadMeansCd),
                                            QString::fromUtf8(roadkit::kRoadMeansNm), {}});
    d.txtUpdate(1)->clear();
    testsupport::TypeText(d.txtUpdate(1), QString::number(instalment));
    ClearShown();
    d.BtnFunc_Click(0);
  });
  harbu->BtnFunc_Click(6);
  ASSERT_TRUE(harShown);
  EXPECT_EQ(LastMessage().text, "정상적으로 2026-12-17일에 납부한 할부금 내역을 등록 하였습니다.")
      << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_HarSub WHERE HarMstCd = ?", {contract[0]}).toInt(), paidCount + 1);

  // The cash book holds the sale's income and the instalment's expense, and nothing else new.
  const auto cash = Query("SELECT CashCd, CashType, COALESCE(CashIAmt, 0), COALESCE(CashOAmt, 0), CashDt FROM CashPayment "
                          "WHERE CashCd > ? ORDER BY CashCd", {lastCash}).rows;
  ASSERT_EQ(cash.size(), 2);
  EXPECT_EQ(cash[0][1].toString(), "0");
  EXPECT_EQ(cash[0][2].toLongLong(), saleTotal);
  EXPECT_EQ(cash[1][1].toString(), "1");
  EXPECT_EQ(cash[1][3].toLongLong(), instalment);
  for (const auto& c : cash) EXPECT_EQ(c[4].toString(), "2026-12-17");

  // (c) A repair case received from the repair list, then finished with its charge
  // paid; the customer is texted from the case.
  const qint64 receiptCd = Scalar("SELECT MIN(BasicCd) FROM BasicCode WHERE BasicType = '58'").toLongLong();
  const auto result = Query("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '59' ORDER BY BasicCd").rows.value(0);
  ASSERT_GT(receiptCd, 0);
  ASSERT_FALSE(result.isEmpty());
  const auto unit = Query("SELECT GoodCd, GoodNm FROM Good_Sub WHERE GoodStatus = '0' AND GoodCd <> ? ORDER BY GoodCd",
                          {item[0]}).rows.value(0);
  ASSERT_FALSE(unit.isEmpty());
  Press("TAB2_6");
  auto* repairs = qobject_cast<frmGood_AS*>(forms::Find("frmGood_AS"));
  ASSERT_NE(repairs, nullptr);
  OnModal("dlgUpdateAS", [&](Form& f) {
    auto& d = static_cast<dlgUpdateAS&>(f);
    d.TxtSerch(0)->setText(buyer[1].toString());
    PickFirstFoundCustomer();
    d.BtnSerch_Click(0);
    d.TxtSerch(1)->setText(unit[1].toString());
    codepicker::SetTag(d.TxtSerch(1), unit[0].toString());
    codepicker::HandBack(QStringLiteral("dlgUpdateAS_02"), {QString(), QString::number(receiptCd), QStringLiteral("접수"), {}});
    d.txtReceipt->setPlainText(QStringLiteral("렌즈 초점 불량"));
    ClearShown();
    d.BtnFunc_Click(0);
  });
  repairs->BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 해당 상품에 대한 수리내역을 등록 하였습니다.")
      << MessageTexts().join('\n').toStdString();
  const qint64 caseKey = Scalar("SELECT MAX(ASKey) FROM Good_AS").toLongLong();
  EXPECT_EQ(Scalar("SELECT ASStatus FROM Good_AS WHERE ASKey = ?", {caseKey}).toString(), "0");
  EXPECT_EQ(Scalar("SELECT CustCd FROM Good_AS WHERE ASKey = ?", {caseKey}).toLongLong(), buyer[0].toLongLong());

  QFile sender(Home() + "/Pelliset");
  ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
  sender.close();
  QStringList started;
  SetSmsProgramStarter([&](const QString& program, const QStringList&) {
    started << program;
    return true;
  });
  const qint64 charge = 85000;
  repairs->BtnSerch_Click();
  const int caseRow = roadkit::RowOfKey(repairs->fpSpread, caseKey);
  ASSERT_GT(caseRow, 0);
  repairs->fpSpread->SetActiveCell(1, caseRow);
  bool finished = false;
  OnModal("dlgUpdateAS", [&](Form& f) {
    auto& d = static_cast<dlgUpdateAS&>(f);
    finished = true;
    d.txtUpdate(4)->setText(QStringLiteral("2026-12-17"));
    d.txtUpdate(5)->setText(QStringLiteral("16:00"));
    codepicker::HandBack(QStringLiteral("dlgUpdateAS_06"), {QString(), result[0].toString(), result[1].toString(), {}});
    testsupport::TypeText(d.txtUpdate(8), QString::number(charge));
    testsupport::TypeText(d.txtUpdate(12), QString::number(charge));
    d.BtnSMS_Click();
    d.OptStatus(2)->setChecked(true);
    ClearShown();
    d.BtnFunc_Click(0);
  });
  repairs->BtnFunc_Click(1);
  SetSmsProgramStarter({});
  ASSERT_TRUE(finished);
  EXPECT_EQ(LastMessage().text, "정상적으로 해당 상품에 대한 수리내역을 수정 하였습니다.")
      << MessageTexts().join('\n').toStdString();
  const auto done = Query("SELECT ASStatus, E_Dt, ResultAmt, PaidAmt FROM Good_AS WHERE ASKey = ?", {caseKey}).rows.value(0);
  ASSERT_FALSE(done.isEmpty());
  EXPECT_EQ(done[0].toString(), "2");
  EXPECT_EQ(done[1].toString(), "2026-12-17");
  EXPECT_EQ(done[2].toLongLong(), charge);
  EXPECT_EQ(done[3].toLongLong(), charge);
  EXPECT_EQ(started.size(), 1);
  QFile data(Home() + "/SMSData");
  ASSERT_TRUE(data.open(QIODevice::ReadOnly));
  EXPECT_EQ(data.readAll(), SmsDataRecord(buyer[0].toString(), buyer[1].toString(), buyer[4].toString()));

  // (d) The first consumable that falls due, replaced from the due list.
  const auto due = Query("SELECT S.RpID, S.GoodCd, S.RpCycle, S.RpAmt, C.Value1, U.SpNm FROM Good_Service S "
                         "JOIN BasicCode C ON C.BasicCd = S.SpCategory JOIN Good_Supply U ON U.SupplyID = S.SupplyID "
                         "WHERE S.RSeq = 0 ORDER BY S.RpEDt, S.RpID").rows.value(0);
  ASSERT_FALSE(due.isEmpty());
  Press("TAB2_9");
  auto* dueList = qobject_cast<frmGood_Check_Tk*>(forms::Find("frmGood_Check_Tk"));
  ASSERT_NE(dueList, nullptr);
  const int dueRow = roadkit::RowOfKey(dueList->fpSpread, due[0].toLongLong());
  ASSERT_GT(dueRow, 0);
  dueList->fpSpread->SetActiveCell(1, dueRow);
  bool replaced = false;
  OnModal("dlgUpdateSupplyChange", [&](Form& f) {
    auto& d = static_cast<dlgUpdateSupplyChange&>(f);
    replaced = true;
    for (auto [combo, text] : {std::pair{d.CbType(0), due[4].toString()}, std::pair{d.CbType(1), due[5].toString()}}) {
      const int i = combo->findText(text);
      ASSERT_GE(i, 0) << text.toStdString();
      combo->setCurrentIndex(i);
      emit combo->activated(i);
    }
    ClearShown();
    d.BtnFunc_Click(0);
  });
  dueList->BtnFunc_Click(1);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(LastMessage().text, "정상적으로 소모품 교환내역을 등록 하였습니다.") << MessageTexts().join('\n').toStdString();
  const auto now = Query("SELECT RpSDt, RpEDt, RpAmt FROM Good_Service WHERE GoodCd = ? AND RSeq = 0 AND RpID <> ?",
                         {due[1], due[0]}).rows;
  ASSERT_EQ(now.size(), 1);
  EXPECT_EQ(now[0][0].toString(), "2026-12-17");
  EXPECT_EQ(now[0][1].toString(), QDate(2026, 12, 17).addDays(due[2].toInt()).toString(Qt::ISODate));
  EXPECT_EQ(now[0][2].toLongLong(), due[3].toLongLong());
  EXPECT_EQ(Scalar("SELECT RSeq FROM Good_Service WHERE RpID = ?", {due[0]}).toInt(), 1);
  EXPECT_EQ(roadkit::RowOfKey(dueList->fpSpread, due[0].toLongLong()), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd > ?", {lastCash}).toInt(), 2);

  // The month's figures: the sale and the repair in the statistics, the
  // sale's income and the instalment's expense in the cash report and the
  // cash book, to the won.
  const auto revenueAfter = revenue();
  const std::array<qint64, 4> wrote{1, saleTotal, 1, charge};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(revenueAfter[size_t(i)] - revenueBefore[size_t(i)], wrote[size_t(i)]) << i;
  // The sales by branch, December, total the same.
  Press("TAB4_9");
  frame_->nmuSum1->actions().at(2)->trigger();  // 월별현황
  auto* byBranch = qobject_cast<frmRentSum*>(forms::Find("frmRentSum"));
  ASSERT_NE(byBranch, nullptr);
  byBranch->CbType->setCurrentIndex(0);
  byBranch->TabControl->setCurrentIndex(12);
  byBranch->BtnSerch_Click();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(CellWon(byBranch->fpSpread, 19 + i, byBranch->fpSpread->MaxRows()), revenueAfter[size_t(i)]) << i;
  byBranch->Unload();
  const auto cashAfter = cashReport();
  EXPECT_EQ(cashAfter[0] - cashBefore[0], saleTotal);
  EXPECT_EQ(cashAfter[1] - cashBefore[1], instalment);
  Press("TAB5_0");
  auto* book = qobject_cast<frmCashPayment*>(forms::Find("frmCashPayment"));
  ASSERT_NE(book, nullptr);
  book->DtpDt(0)->SetDate(QDate(2026, 12, 17));
  book->DtpDt(1)->SetDate(QDate(2026, 12, 17));
  book->BtnSerch_Click();
  for (const auto& c : cash) {
    const int r = roadkit::RowOfKey(book->fpSpread, c[0].toLongLong());
    ASSERT_GT(r, 0) << c[0].toLongLong();
    EXPECT_EQ(book->fpSpread->GetText(2, r), c[1].toString() == QLatin1String("0") ? "수입" : "지출");
  }
}

// The client firm's order form tells the customer of a dispatch by SMS: the
// notice goes to the SMS queue on its own connection once the order is
// written, and a save that is refused queues nothing.
TEST_F(RoadTest, ADispatchedReservationQueuesItsNoticeOnceTheOrderIsWritten) {
  // The clerk takes orders in the order form; approving is another staff member's.
  for (const auto& l : logins_)
    if (l.role == QLatin1String("administrator")) Exec("UPDATE Admin SET Approve = '0' WHERE LoginID = ?", {l.loginId});
  Exec("UPDATE Admin SET Approve = '1' WHERE AdminCd = (SELECT MIN(AdminCd) FROM Admin WHERE Approve <> '0')");
  LogIn(QStringLiteral("administrator"));
  PutSmsDatabaseOnServer();
  Exec("UPDATE Setup SET SMS_Auto4 = '1', SMS_Msg4 = '[예약자]님 [계약번호] 출고 [대여예정일]'");
  GetSetupSMS();
  auto queued = [&] {
    QStringList out;
    for (const auto& row : Query("SELECT tran_phone, tran_msg, tran_etc1 FROM SMSTran ORDER BY tran_pr", {}, "sms").rows)
      out << row.value(0).toString() + "|" + row.value(1).toString() + "|" + row.value(2).toString();
    return out;
  };
  Exec("DELETE FROM SMSTran", {}, "sms");

  Road road;
  TakeReservation(road);
  ASSERT_EQ(road.chosen.size(), 2);
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  ASSERT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {key}).toString(), "0");
  EXPECT_TRUE(queued().isEmpty());  // a new reservation tells nobody

  // The shop is the client firm from here on.
  SetInstallSetting(QStringLiteral("CorlinRegNo"), gOwnRegNo);
  ASSERT_TRUE(IsCorlinLicensee());
  // What the order holds when its notice goes out, read on another connection.
  QStringList atNotice;
  const auto sender = orders::SetNoticeSender({});
  orders::SetNoticeSender([&](const orders::Notice& n) {
    atNotice << Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {key}).toString();
    sender(n);
  });
  struct Save {
    const char* what;
    bool approver;       // an approver chosen
    const char* shown;   // the save's message
    int notices;         // queued after it
  } saves[] = {
      {"no approver", false, "승인자 : 해당 대여접수건에 대해서 승인자가 지정되지 않았습니다.", 0},
      {"dispatched", true, nullptr, 1},
  };
  QString phone, contract;
  for (const Save& s : saves) {
    SCOPED_TRACE(s.what);
    Press(QStringLiteral("TAB1_0"));
    auto* list = qobject_cast<OrderListWindow*>(forms::Find("frmOrder"));
    ASSERT_NE(list, nullptr);
    auto* order = OpenOrder(list, key);
    ASSERT_NE(order, nullptr);
    phone = order->txtUpdate(7)->text().trimmed();
    contract = order->lblOrderNo->text().trimmed();
    ASSERT_GT(order->CbApproveCd->count(), 1);
    order->CbApproveCd->setCurrentIndex(s.approver ? 1 : 0);
    order->Check1(2)->click();  // dispatched at the planned start
    ClearShown();
    order->BtnFunc_Click(0);
    ASSERT_FALSE(Messages().isEmpty());
    if (s.shown) EXPECT_EQ(LastMessage().text, QString::fromUtf8(s.shown));
    else EXPECT_EQ(LastMessage().title, "대여 수정완료") << MessageTexts().join('\n').toStdString();
    ClearShown();
    EXPECT_EQ(queued().size(), s.notices);
    if (forms::Find("dlgUpdateOrderStep2")) order->Unload();
    ASSERT_TRUE(IsMobilePhone(phone)) << phone.toStdString();
  }
  orders::SetNoticeSender(sender);
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {key}).toString(), "1");
  EXPECT_EQ(atNotice, QStringList{"1"});  // the dispatch was committed before its notice
  EXPECT_EQ(queued(), QStringList{phone + "|" + road.customer + "님 " + contract + " 출고 2027-01-10|" + road.customer});
}

// A reservation ticked as dispatched in the order form becomes a rental out:
// it leaves the reservation list for the rental list. Outside the client
// firm no notice goes out, whatever the switches say.
TEST_F(RoadTest, AReservationTickedAsDispatchedBecomesARentalOutOfTheRentalList) {
  LogIn(QStringLiteral("administrator"));
  PutSmsDatabaseOnServer();
  Exec("UPDATE Setup SET SMS_Auto4 = '1', SMS_Msg4 = '[예약자]님 출고'");
  GetSetupSMS();
  Exec("DELETE FROM SMSTran", {}, "sms");
  Road road;
  road.start = QStringLiteral("2026-12-17");
  road.end = QStringLiteral("2026-12-18");
  TakeReservation(road);
  ASSERT_EQ(road.chosen.size(), 2);
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  ASSERT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {key}).toString(), "0");

  Press(QStringLiteral("TAB1_0"));
  auto* reservations = qobject_cast<frmOrder*>(forms::Find("frmOrder"));
  ASSERT_NE(reservations, nullptr);
  auto* order = OpenOrder(reservations, key);
  ASSERT_NE(order, nullptr);
  order->Check1(2)->click();
  EXPECT_EQ(order->P_lINDt->text(), "2026-12-17 10:00");
  ClearShown();
  order->BtnFunc_Click(0);
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_EQ(LastMessage().title, "대여 수정완료") << MessageTexts().join('\n').toStdString();
  ClearShown();
  if (forms::Find("dlgUpdateOrderStep2")) order->Unload();
  const auto row = Query("SELECT RStatus, InDt, OutDt FROM RentOrder WHERE RentKey = ?", {key}).rows.value(0);
  EXPECT_EQ(row.value(0).toString(), "1");
  EXPECT_EQ(row.value(1).toString(), "2026-12-17 10:00");
  EXPECT_TRUE(row.value(2).toString().isEmpty());

  reservations->BtnSerch_Click();
  EXPECT_EQ(roadkit::RowOfKey(reservations->fpSpread, key), 0);
  Press(QStringLiteral("TAB1_1"));
  auto* out = qobject_cast<frmRenter*>(forms::Find("frmRenter"));
  ASSERT_NE(out, nullptr);
  out->BtnSerch_Click();
  EXPECT_GT(roadkit::RowOfKey(out->fpSpread, key), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSTran", {}, "sms").toInt(), 0);
}

namespace {

// The sales tax invoice's supply amount and VAT of a total with VAT
// included, rounded as the invoice rounds (ties to the even won).
std::pair<qint64, qint64> InvoiceSplit(qint64 total) {
  qint64 net = 0, vat = 0;
  SplitVatIncluded(total, net, vat, decimal::Rounding::HalfEven);
  return {net, vat};
}

// What the statement and the quotation editors ask before they print.
const QString kStatementPrintQuestion = QStringLiteral(
    "거래명세서 출력 : 거래명세서를 출력하신후 저장 하시겠습니까?\r\n\r\n"
    "[예] : 선택시 명세서 출력후 발행내역을 저장합니다.\r\n\r\n"
    "[아니오] : 선택시 명세서 출력만 지원합니다. (발행내역은 저장되지 않습니다.)");
const QString kQuotationPrintQuestion = QStringLiteral(
    "견적서 출력 : 견적서를 출력하신후 저장 하시겠습니까?\r\n\r\n"
    "[예] : 선택시 견적서 출력후 발행내역을 저장합니다.\r\n\r\n"
    "[아니오] : 선택시 견적서 출력만 지원합니다. (발행내역은 저장되지 않습니다.)");

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Step four of a shop's month, on the demo business: a firm's rental is
// paid, its tax invoice made from the order form and issued against the
// e-tax service (a loopback stand-in), then printed from the invoice list;
// its statement issued from the payment history and printed; a quotation
// printed from the quotation list; and its rental contract printed, kept in
// the FTP file store (a real FTP server) and mailed as a draft through the
// desktop's mail program (a recording xdg-email). Every printed copy is
// read back.
TEST_F(RoadTest, AFirmsInvoiceStatementQuotationAndContractArePrintedIssuedAndMailed) {
  documents::OpenedCopies copies;
  const QList<std::pair<documents::DocKind, const char*>> layouts{{documents::DocKind::TaxInvoice, "TAX"},
                                                                  {documents::DocKind::Statement, "STATEMENT"},
                                                                  {documents::DocKind::Quotation, "A"},
                                                                  {documents::DocKind::Contract, "B"}};
  for (const auto& [kind, layout] : layouts) ASSERT_TRUE(documents::InstallTestTemplate(kind, layout)) << layout;
  // The licensee's account with the e-tax service, and its file store.
  etax::testing::ETaxStandIn service;
  ASSERT_TRUE(service.Start()) << service.Error().toStdString();
  etax::testing::ScopedClientFactory useService(service.Factory());
  const auto& account = service.AccountOf();
  Exec("UPDATE Setup SET T_Domain = ?, T_ID = ?, T_PWD = ?, T_KEY = ?, T_man = '박담당', T_Tel = '02-555-0100', "
       "T_Email = 'rental@example.com'",
       {account.Domain, account.UserId, ProtectSetupSecret(QStringLiteral("road-pass")),
        ProtectSetupSecret(account.LinkKey)});
  SetInstallSetting(QString::fromLatin1(etax::kPartnerIdSetting), account.PartnerId);
  const QString storeUser = QStringLiteral("렌탈샵"), storePassword = QStringLiteral("비밀번호#1");
  FtpTestServer store(storeUser, storePassword);
  ASSERT_TRUE(store.Running()) << store.Error().toStdString();
  Exec("UPDATE Setup SET RFTP_HOST = ?, RFTP_PORT = ?, RFTP_USER = ?, RFTP_PASS = ?, RFTP_PASSIVE = '1'",
       {store.Host(), QString::number(store.Port()), storeUser, ProtectSetupSecret(storePassword)});
  Exec("INSERT INTO MailGroupSub (GroupCd, GSubNm, GBody) VALUES (1, '렌탈 계약서 송부', '계약서를 보내 드립니다.')");
  LogIn(QStringLiteral("administrator"));
  const qint64 taxBefore = Scalar("SELECT COALESCE(MAX(TaxCd), 0) FROM TaxMst").toLongLong();
  const qint64 estBefore = Scalar("SELECT COALESCE(MAX(EstCd), 0) FROM EstimateMst").toLongLong();
  const qint64 quoBefore = Scalar("SELECT COALESCE(MAX(QuoCd), 0) FROM QuotationMst").toLongLong();

  // A firm's rental that is out and has no invoice yet.
  const qint64 key = Scalar("SELECT MIN(R.RentKey) FROM RentOrder R JOIN Customer C ON C.CustCd = R.CustCd "
                            "WHERE R.RStatus = '1' AND R.RType NOT IN ('1', '2') AND R.RTaxNo IS NULL "
                            "AND COALESCE(R.RentToTalAmt, 0) - R.NetPaidAmt > 0 "
                            "AND C.JuminNo IS NOT NULL AND C.MailAddr IS NOT NULL").toLongLong();
  ASSERT_GT(key, 0);
  const auto firm = Query("SELECT C.CustCd, C.CustNm, C.JuminNo, C.MailAddr, R.RentToTalAmt, R.RentCd FROM RentOrder R "
                          "JOIN Customer C ON C.CustCd = R.CustCd WHERE R.RentKey = ?", {key}).rows.value(0);
  const qint64 cust = firm.value(0).toLongLong();
  const QString custNm = firm.value(1).toString(), mailAddr = firm.value(3).toString();
  const qint64 total = firm.value(4).toLongLong();
  ASSERT_GT(total, 0);
  Press("TAB1_1");
  auto* out = qobject_cast<frmRenter*>(forms::Find("frmRenter"));
  ASSERT_NE(out, nullptr);
  auto* order = OpenOrder(out, key);
  ASSERT_NE(order, nullptr);
  // What is owed is paid today, so the payments list holds the rental.
  const qint64 owed = order->PlDelayAmt->text().remove(u',').toLongLong();
  ASSERT_GT(owed, 0) << order->PlDelayAmt->text().toStdString();
  EXPECT_TRUE(PayInEditor(owed, [&] { order->BtnPayFunc_Click(0); }));
  EXPECT_EQ(LastMessage().text, "정상적으로 2026년 12월 17일 목요일에 처리된 내역을 등록 하였습니다.");

  // (a) The tax invoice of the order, made from the order form and issued.
  const auto [net, vat] = InvoiceSplit(total);
  bool invoiced = false;
  OnModal("dlgUpdateTax", [&](Form& f) {
    auto& d = static_cast<dlgUpdateTax&>(f);
    invoiced = true;
    EXPECT_EQ(d.LblOutPutTax(0)->text(), firm.value(2).toString());
    EXPECT_EQ(d.LblEmail->text(), mailAddr);
    EXPECT_EQ(d.TxtTax1(1)->text(), "대여요금");
    EXPECT_EQ(d.TxtTax1(5)->text().remove(u','), QString::number(net));
    EXPECT_EQ(d.TxtTax1(6)->text().remove(u','), QString::number(vat));
    d.BtnETax_Click();
  });
  ClearShown();
  order->BtnFunc_Click(2);
  ASSERT_TRUE(invoiced);
  EXPECT_EQ(LastMessage().title, "세금계산서 등록") << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().text, "정상적으로 2026-12-17일자의 세금계산서를 정상적으로 등록하였습니다.");
  const auto invoice = Query("SELECT TaxCd, TMakeType, TMakeDt, CustCd, Tar_OwnRegNo, PutAmt, PutVatAmt, PutTAmt, ETaxNo, "
                             "BookNo, IndexNo FROM TaxMst WHERE TaxCd > ?", {taxBefore}).rows;
  ASSERT_EQ(invoice.size(), 1);
  const qint64 taxCd = invoice[0][0].toLongLong();
  EXPECT_EQ(invoice[0][1].toString(), "1");
  EXPECT_EQ(invoice[0][2].toString(), "2026-12-17");
  EXPECT_EQ(invoice[0][3].toLongLong(), cust);
  EXPECT_EQ(invoice[0][4].toString(), firm.value(2).toString());
  EXPECT_EQ(invoice[0][5].toLongLong(), net);
  EXPECT_EQ(invoice[0][6].toLongLong(), vat);
  EXPECT_EQ(invoice[0][7].toLongLong(), total);
  EXPECT_EQ(invoice[0][8].toString(), "ET0000000001");
  const auto lines = Query("SELECT TaxSubDtNm, TPAmt, TVAmt FROM TaxSub WHERE TaxCd = ?", {taxCd}).rows;
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0][0].toString(), "대여요금");
  EXPECT_EQ(lines[0][1].toLongLong(), net);
  EXPECT_EQ(lines[0][2].toLongLong(), vat);
  // The order holds the invoice's number, and its form shows it.
  const QString taxNo = Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = ?", {key}).toString();
  EXPECT_FALSE(taxNo.trimmed().isEmpty());
  EXPECT_EQ(order->LblTaxNo->text(), taxNo);
  // The service holds the document the save stored.
  const auto documents = service.Documents();
  ASSERT_EQ(documents.size(), 1);
  const QString sent = documents.value("ET0000000001").Text;
  EXPECT_TRUE(sent.contains("<r_number>" + firm.value(2).toString() + "</r_number>")) << sent.toStdString();
  EXPECT_TRUE(sent.contains(QStringLiteral("<total> %1</total>").arg(total))) << sent.toStdString();
  EXPECT_TRUE(sent.contains(QStringLiteral("<supplyprice> %1</supplyprice>").arg(net))) << sent.toStdString();
  EXPECT_TRUE(sent.contains(QStringLiteral("<tax> %1</tax>").arg(vat))) << sent.toStdString();

  // Printed from the invoice list through its template.
  Press("TAB5_2");
  auto* taxes = qobject_cast<frmTaxReport*>(forms::Find("frmTaxReport"));
  ASSERT_NE(taxes, nullptr);
  taxes->BtnSerch_Click();
  const int taxRow = roadkit::RowOfKey(taxes->fpSpread, taxCd, 24);
  ASSERT_GT(taxRow, 0);
  taxes->fpSpread->SetActiveCell(1, taxRow);
  ClearShown();
  taxes->BtnFunc_Click(8);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 1);
  const QString taxSheet = documents::Shipped(documents::DocKind::TaxInvoice, "TAX").sheet;
  const QList<std::pair<const char*, QString>> taxCells{
      {"CC4", firm.value(2).toString()}, {"CB14", Won(net)}, {"CB15", Won(vat)},
      {"A21", Won(total)},               {"C16", QStringLiteral("대여요금")}, {"T16", Won(net)},
      {"Z16", Won(vat)},                 {"A14", QStringLiteral("2026")}};
  for (const auto& [cell, text] : taxCells) EXPECT_EQ(roadkit::PrintedCell(copies.paths[0], taxSheet, cell), text) << cell;

  // (b) The statement of the rental, issued from its payment history.
  Press("TAB1_10");
  auto* payments = qobject_cast<frmRenterPayment*>(forms::Find("frmRenterPayment"));
  ASSERT_NE(payments, nullptr);
  payments->BtnSerch_Click();
  const int payRow = roadkit::RowOfKey(payments->fpSpread, key, 2);
  ASSERT_GT(payRow, 0);
  payments->fpSpread->SetActiveCell(1, payRow);
  const auto goods = Query("SELECT COUNT(*), COALESCE(SUM(GoodAmt), 0), COALESCE(SUM(GoodVat), 0) FROM RentOrderSub "
                           "WHERE RentKey = ?", {key}).rows.value(0);
  bool stated = false;
  OnModal("dlgRentPaymentView", [&](Form& f) {
    auto& view = static_cast<dlgRentPaymentView&>(f);
    view.TabControl->SetTab(1);
    OnModal("dlgUpdateRentPrint", [&](Form& g) {
      auto& s = static_cast<dlgUpdateRentPrint&>(g);
      stated = true;
      EXPECT_GE(s.fpSpread->MaxRows(), 1);
      s.txtUpdate(2)->setText(custNm);
      PickFirstFoundCustomer();
      s.BtnSelect_Click();
      EXPECT_EQ(TagOf(s.txtUpdate(2)), QString::number(cust));
      Answer(vbYes);
      s.BtnFunc_Click(2);
    });
    view.BtnFunc_Click(2);
    view.BtnFunc_Click(1);
  });
  ClearShown();
  payments->BtnFunc_Click(8);
  ASSERT_TRUE(stated);
  EXPECT_TRUE(MessageTexts().contains(kStatementPrintQuestion)) << MessageTexts().join('\n').toStdString();
  const auto statement = Query("SELECT EstNo, CustCd, RentKey, EstAmt, EstVat, EstToTalAmt FROM EstimateMst WHERE EstCd > ?",
                               {estBefore}).rows;
  ASSERT_EQ(statement.size(), 1);
  EXPECT_EQ(statement[0][0].toString(), "제202612-0001호");
  EXPECT_EQ(statement[0][1].toLongLong(), cust);
  EXPECT_EQ(statement[0][2].toLongLong(), key);
  EXPECT_EQ(statement[0][3].toLongLong(), goods.value(1).toLongLong());
  EXPECT_EQ(statement[0][4].toLongLong(), goods.value(2).toLongLong());
  EXPECT_EQ(statement[0][5].toLongLong(), goods.value(1).toLongLong() + goods.value(2).toLongLong());
  ASSERT_EQ(copies.paths.size(), 2);
  const QString stSheet = documents::Shipped(documents::DocKind::Statement, "STATEMENT").sheet;
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[1], stSheet, "D3"), "제202612-0001호");
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[1], stSheet, "J43"), Won(goods.value(1).toLongLong()));
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[1], stSheet, "J44"), Won(goods.value(2).toLongLong()));
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[1], stSheet, "J46"),
            Won(goods.value(1).toLongLong() + goods.value(2).toLongLong()));

  // (c) A quotation for the firm, two of a free item at its day rate, VAT on top.
  const auto item = Query("SELECT GoodMNo, GoodNm, AmtD1 FROM Good_Sub WHERE GoodStatus = '0' AND AmtD1 > 0 "
                          "ORDER BY GoodCd").rows.value(0);
  const qint64 dayRate = item.value(2).toLongLong();
  ASSERT_GT(dayRate, 0);
  Press("TAB5_4");
  auto* quotations = qobject_cast<frmRentPrintTwo*>(forms::Find("frmRentPrintTwo"));
  ASSERT_NE(quotations, nullptr);
  bool quoted = false;
  OnModal("dlgUpdateRentPrintTwo", [&](Form& f) {
    auto& q = static_cast<dlgUpdateRentPrintTwo&>(f);
    quoted = true;
    q.txtUpdate(1)->setText(custNm);
    q.Option1(2)->setChecked(true);
    OnModal("dlgGoodSelect", [&](Form& g) {
      auto& pick = static_cast<dlgGoodSelect&>(g);
      pick.BtnSerch_Click();
      const int row = roadkit::RowOfText(pick.fpSpread, 4, item.value(0).toString());
      ASSERT_GT(row, 0);
      pick.fpSpread->SetActiveCell(1, row);
      pick.BtnFunc_Click(0);
    });
    q.BtnGoodSelect_Click(0);
    ASSERT_EQ(q.fpSpread->MaxRows(), 1);
    for (const auto& [col, text] : QList<QPair<int, QString>>{{7, "2"}, {8, QString::number(dayRate)}}) {
      q.fpSpread->SetText(col, 1, text);
      emit q.fpSpread->Change(col, 1);
    }
    Answer(vbYes);
    q.BtnFunc_Click(2);
  });
  ClearShown();
  quotations->BtnFunc_Click(0);
  ASSERT_TRUE(quoted);
  EXPECT_TRUE(MessageTexts().contains(kQuotationPrintQuestion)) << MessageTexts().join('\n').toStdString();
  const qint64 supply = 2 * dayRate, supplyVat = VatOnTop(2 * dayRate);
  const auto quotation = Query("SELECT QuoNo, QCustNm, QuoCnt, QuoAmt, QuoVat, QuoToTalAmt FROM QuotationMst WHERE QuoCd > ?",
                               {quoBefore}).rows;
  ASSERT_EQ(quotation.size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(quotation[0][0].toString(), "제2026-0001호");
  EXPECT_EQ(quotation[0][1].toString(), custNm);
  EXPECT_EQ(quotation[0][2].toLongLong(), 2);
  EXPECT_EQ(quotation[0][3].toLongLong(), supply);
  EXPECT_EQ(quotation[0][4].toLongLong(), supplyVat);
  EXPECT_EQ(quotation[0][5].toLongLong(), supply + supplyVat);
  ASSERT_EQ(copies.paths.size(), 3);
  const QString quSheet = documents::Shipped(documents::DocKind::Quotation, "A").sheet;
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[2], quSheet, "B3"), custNm);
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[2], quSheet, "C14"), item.value(1).toString());
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[2], quSheet, "I14"), Won(supply));
  EXPECT_EQ(roadkit::PrintedCell(copies.paths[2], quSheet, "J14"), Won(supplyVat));

  // (d) The rental contract, printed from the order form, kept in the file
  // store, and mailed to the firm with it attached.
  ClearShown();
  order->BtnFunc_Click(3);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(copies.paths.size(), 4);
  const QByteArray contract = FileBytes(copies.paths[3]);
  ASSERT_FALSE(contract.isEmpty());
  const QString fileNm = QStringLiteral("계약서_%1.xlsx").arg(firm.value(5).toString());
  const QString remote = QStringLiteral("Customer/%1/%2").arg(cust).arg(fileNm);
  QDir().mkpath(QFileInfo(store.Path(remote)).absolutePath());
  QFile kept(store.Path(remote));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write(contract);
  kept.close();
  // The order form's mail button addresses the firm; it hands over no file
  // of the store, so the contract goes through the mail service that the
  // screens call, with the stored file as its attachment.
  bool addressed = false;
  OnModal("E_Mail_Send", [&](Form& f) {
    auto& w = static_cast<E_Mail_Send&>(f);
    addressed = true;
    EXPECT_EQ(w.txtUpdate(0)->text(), custNm);
    EXPECT_EQ(w.txtUpdate(1)->text(), mailAddr);
    EXPECT_EQ(w.fpSpreadFile->MaxRows(), 0);
    w.BtnFunc_Click(1);
  });
  order->BtnSMS_Click(1);
  ASSERT_TRUE(addressed);
  order->Unload();
  // The real xdg-email, with a recording handler as the desktop's mail program.
  desktoptest::RecordingDesktop desktop(Home() + QStringLiteral("/desktop"));
  desktop.Register({desktoptest::kMailtoType});
  bool composed = false;
  OnModal("E_Mail_Send", [&](Form& f) {
    auto& w = static_cast<E_Mail_Send&>(f);
    composed = true;
    EXPECT_EQ(w.txtUpdate(1)->text(), mailAddr);
    ASSERT_EQ(w.fpSpreadFile->MaxRows(), 1);
    EXPECT_EQ(w.fpSpreadFile->GetText(3, 1), fileNm);
    EXPECT_EQ(w.CbSubJect->currentText(), "렌탈 계약서 송부");
    w.fpSpreadFile_Click(2, 1);
    w.BtnFunc_Click(0);
  });
  QStringList pairs(20);
  pairs[0] = remote;
  pairs[1] = fileNm;
  ClearShown();
  messaging::SendEMailGrid(nullptr, 0, 0, custNm, mailAddr, pairs);
  ASSERT_TRUE(composed);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  const QString attached = E_Mail_Send::AttachmentFolder() + u'/' + fileNm;
  const QStringList links = desktop.Received();
  ASSERT_EQ(links.size(), 1);
  const desktoptest::ReceivedMail mail = desktoptest::DecodeMailto(links[0]);
  EXPECT_EQ(mail.to, mailAddr);
  EXPECT_EQ(mail.Field("subject"), "렌탈 계약서 송부");
  EXPECT_EQ(mail.Field("body"), "계약서를 보내 드립니다.");
  EXPECT_EQ(mail.attachments, QStringList{attached});
  EXPECT_EQ(FileBytes(attached), contract);
  // Fetched from the store, once.
  EXPECT_EQ(store.CountCommands(QStringLiteral("RETR")), 1) << store.Commands().join('\n').toStdString();
}

// Step 5 of the month: the customer list's SMS button starts the real
// Pelliset on the list's recipients. Its user sends them the group message;
// the queue holds one message each, and the program's history shows them.
TEST_F(RoadTest, TheCustomerListsSmsButtonStartsPellisetWhichQueuesTheGroupAndShowsItsHistory) {
  LogIn(QStringLiteral("administrator"));
  PutSmsDatabaseOnServer();
  Exec("INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) "
       "VALUES (?, '한빛카메라렌탈', '김한빛', '02-555-0100', '02-555-0199', 20)",
       {QString(gOwnRegNo).remove(u'-')}, "sms");
  QList<QStringList> recipients;
  const PlayedSender::Report seen = SendFromTheCustomerList(PELLISET_PROGRAM, false, recipients);
  ASSERT_GE(recipients.size(), 2);
  SCOPED_TRACE(PlayedSender::Lines(seen).toStdString());

  // The window shows the group it was handed, every row ticked.
  QList<QStringList> group, queue, history;
  for (const auto& r : recipients) {
    group << QStringList{"1", r[0], r[1], r[2]};
    queue << QStringList{"1234567890", r[2], "02-555-0100", RoadSmsText(r[1]), r[1], "20", "1", "2026-12-17 10:00:00"};
    history << QStringList{r[1], r[2], RoadSmsText(r[1]), "예약중", "2026-12-17 10:00:00"};  // waiting for the carrier
  }
  for (auto* l : {&group, &queue, &history}) std::sort(l->begin(), l->end());
  const QJsonArray window = seen.First("window");
  EXPECT_EQ(window.at(4).toInt(), kSmsGroupSendView);
  EXPECT_EQ(SeenRows(window.at(5).toArray()), group);
  const QJsonArray sent = seen.First("box");
  EXPECT_EQ(sent.at(1).toString(), "문자메시지");
  EXPECT_EQ(sent.at(2).toString(), "전송완료 : 정상적으로 문자 메시지가 전송 되었습니다.");

  // The queue on the SMS database, and the history as the window showed it.
  EXPECT_EQ(TextRows(Query("SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_etc1, tran_etc3, tran_status, "
                           "tran_date FROM SMSTran", {}, "sms").rows),
            queue);
  const QJsonArray shown = seen.First("history");
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(SeenRows(shown[1].toArray(), shown[2].toArray(), {"받는사람", "수신번호", "보낸메시지", "상태", "보낸시간"}),
            history);
  EXPECT_EQ(shown[3].toString(), QStringLiteral("(총 : %1건이 검색되었습니다.)").arg(recipients.size()));
}

// The same button, for a licensee of the SMS web service, starts the real
// Quorrel. Its user sends to the recipients one by one through the service
// (the SOAP test server records each call); the send log and the history
// hold each message under the number the service gave it.
TEST_F(RoadTest, ForAWebServiceLicenseeTheButtonStartsQuorrelWhichSendsThroughTheService) {
  LogIn(QStringLiteral("administrator"));
  SmsSoapTestService service;
  ASSERT_TRUE(service.Running()) << service.Error().toStdString();
  QList<QJsonObject> answers;
  for (int i = 0; i < 12; ++i)
    answers << SmsSoapTestService::Text(
        QStringLiteral("return_value:True;result_code:0;result_msg:;unique_num:%1;a:;b:;c:;error_code:;error_msg:").arg(7001 + i));
  service.Script(answers);
  SetInstallSetting(QStringLiteral("SmsWebServiceWsdl"), service.WsdlUrl());
  SetInstallSetting(QStringLiteral("SmsWebServiceRegNos"), gOwnRegNo);
  ASSERT_EQ(Exec("UPDATE SMSSetup SET SMSID = 'hanbit', SMSPWD = ?, SMSDNS = 'hanbit.example', SMSTelNo = '02-555-0100', "
                 "SMSOrgNm = '한빛카메라렌탈' WHERE SetupNo = 1",
                 {ProtectSetupSecret(QStringLiteral("s3cret"))}),
            1);
  QList<QStringList> recipients;
  const PlayedSender::Report seen = SendFromTheCustomerList(QUORREL_PROGRAM, true, recipients);
  ASSERT_GE(recipients.size(), 2);
  SCOPED_TRACE(PlayedSender::Lines(seen).toStdString());

  // The recipients in the per-person grid; one call each, in the account's name.
  QList<QStringList> rows, calls;
  for (const auto& r : recipients) {
    rows << QStringList{r[1], r[2]};
    calls << QStringList{"SendSMS", "hanbit", "s3cret", "hanbit.example", "02-555-0100", r[2], RoadSmsText(r[1]),
                         "", "", "", "", ""};
  }
  std::sort(rows.begin(), rows.end());
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(SeenRows(seen.First("window").at(6).toArray()), rows);
  const QJsonArray sent = seen.First("box");
  EXPECT_EQ(sent.at(1).toString(), "문자메세지 전송 완료!!!");
  EXPECT_EQ(sent.at(2).toString(), "정상적으로 문자 메시지가 전송 되었습니다.");
  QList<QStringList> took, logged, history;
  int n = 0;
  for (const auto& c : service.Calls()) {
    took << QStringList{c.operation} + c.args;
    // The service answered the calls with 7001, 7002 ... in turn.
    const QString number = QString::number(7001 + n++);
    logged << QStringList{number, "1", c.args.value(4), "02-555-0100", c.args.value(5), "2026-12-17 10-00"};
    for (const auto& r : recipients)
      if (r[2] == c.args.value(4)) history << QStringList{number, "성공", r[1], r[2], "2026-12-17 10:00", c.args.value(5)};
  }
  std::sort(took.begin(), took.end());
  std::sort(logged.begin(), logged.end());
  std::sort(history.begin(), history.end());
  EXPECT_EQ(took, calls);

  // The send log in the tenant database, and the history as the window showed it.
  EXPECT_EQ(TextRows(Query("SELECT SMSNo, SMSStatus, SendTelNo, ReceiveTelNo, SMSContent, SendTime FROM SMSLog_2026").rows),
            logged);
  const QJsonArray shown = seen.First("history");
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(SeenRows(shown[1].toArray(), shown[2].toArray(), {"번호", "상태", "받는사람", "수신번호", "보낸시간", "보낸메시지"}),
            history);
  EXPECT_EQ(shown[3].toString(), QStringLiteral("(총 : %1건이 검색되었습니다.)").arg(recipients.size()));
}
