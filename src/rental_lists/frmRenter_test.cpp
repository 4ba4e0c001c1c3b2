#include "rental_lists/frmRenter.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ListWindow.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/grid/Spread.h"
#include "rental_lists/RentalListTestFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QMap>
#include <QLabel>
#include <QPushButton>

using namespace vb;

namespace {

class ContractListTest : public RentalListTest {
 protected:
  void TearDown() override {
    SetRecordCountHook({});
    RentalListTest::TearDown();
  }
};

// Under the fixed clock (2024-05-10 14:30): the badge of each order, the
// goods quantity in the status bar and the twelve counters.
TEST_F(ContractListTest, BadgesQuantityAndCountersFollowTheClock) {
  const struct {
    const char* status;
    const char* due;  // planned return "YYYY-MM-DD HHMM", empty for none
    int lines;
    int badge;
  } cases[] = {
      {"1", "", 1, 0},                  // no planned return: 출고중
      {"1", "2024-05-11 0900", 3, 0},   // a later day
      {"1", "2024-05-09 1800", 1, 4},   // an earlier day: 지연
      {"1", "2024-05-10 1500", 1, 3},   // later today: 당일
      {"1", "2024-05-10 1430", 2, 4},   // the current minute: 지연
      {"2", "2024-05-01 1000", 1, 1},   // 반납중
      {"3", "2024-05-01 1000", 1, 2},   // 완료
  };
  QList<qint64> keys;
  for (const auto& c : cases) {
    OrderRow r;
    r.status = c.status;
    const QString due = QString::fromLatin1(c.due);
    r.end = due.left(10);
    r.endTime = due.isEmpty() ? QString() : due.mid(11, 2);
    r.endMin = due.isEmpty() ? QString() : due.mid(13, 2);
    r.inDt = "2024-05-08 10:00";
    if (r.status != "1") r.outDt = "2024-05-10 09:00";
    keys << AddOrder(r, c.lines);
  }
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '0', 4000)", {keys[1]});
  QString bar;
  SetRecordCountHook([&](const QString& title, qint32 count, qint32 goods) {
    bar = QStringLiteral("%1 %2 %3").arg(title).arg(count).arg(goods);
  });
  auto& w = Open<frmRenter>();
  w.TabControl->ClickTab(0);
  ASSERT_EQ(w.fpSpread->MaxRows(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = RowOf(w.fpSpread, keys[int(i)]);
    ASSERT_GT(row, 0);
    EXPECT_EQ(w.fpSpread->PictureAt(2, row).cacheKey(), w.ImgStatus[cases[i].badge].cacheKey()) << cases[i].due;
  }
  EXPECT_EQ(w.fpSpread->GetText(7, RowOf(w.fpSpread, keys[1])), "3개");
  EXPECT_EQ(bar, "대여관리 7 10");  // 단품 counts one, "3개" three
  const QStringList panels{"전체건수 : 7건",     "출 고 중 : 5건",     "반 납 중 : 1건",       "대여완료 : 1건",
                           "금일출고 : 0건",     "반납예정 : 2건",     "금일 반납처리 : 2건",  "금일 반납지연 : 1건",
                           "전체금액 : 70,000원", "대여요금 : 70,000원", "입금금액 : 4,000원", "미수금액 : 66,000원"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.PlMain(i)->text(), panels[i]) << i;

  // The amounts follow the tab; the counts do not.
  w.TabControl->ClickTab(2);
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  EXPECT_EQ(w.PlMain(0)->text(), "전체건수 : 7건");
  EXPECT_EQ(w.PlMain(8)->text(), "전체금액 : 10,000원");
}

// 33 orders out, due over eleven days three a day (the key breaks the ties),
// and three more back or completed: the list pages the tab's orders, each once
// and in order, while the counters and amounts cover every matching order.
TEST_F(ContractListTest, TheListPagesItsOrdersAndCountsThemAll) {
  QMap<qint64, int> lines;
  for (int i = 0; i < 33; ++i) {
    OrderRow r;
    r.status = "1";
    // Written out of order, so that only the sort puts them in order.
    r.end = QDate(2024, 5, 20).addDays(-((i * 7) % 11)).toString("yyyy-MM-dd");
    r.inDt = "2024-05-08 10:00";
    lines[AddOrder(r, 1 + i % 2)] = 1 + i % 2;
  }
  for (const char* status : {"2", "2", "3"}) {
    OrderRow r;
    r.status = status;
    AddOrder(r);
  }
  ASSERT_TRUE(DBOpenConnection());
  QList<qint64> expected;
  for (const QVariantList& row :
       gAdoConn->Query("SELECT RentKey FROM RentOrder WHERE RStatus = '1' ORDER BY E_Dt, E_Time, E_Min, RentKey").rows)
    expected << row[0].toLongLong();
  ASSERT_EQ(expected.size(), 33);
  auto goodsOf = [&](const QList<qint64>& keys) {
    int n = 0;
    for (qint64 k : keys) n += lines[k];
    return n;
  };
  QString bar;
  SetRecordCountHook([&](const QString& title, qint32 count, qint32 goods) {
    bar = QStringLiteral("%1 %2 %3").arg(title).arg(count).arg(goods);
  });
  Spy();
  auto& w = Open<frmRenter>();
  ASSERT_EQ(w.TabControl->Tab(), 1);
  const QStringList counters{"전체건수 : 36건", "출 고 중 : 33건", "반 납 중 : 2건", "대여완료 : 1건"};
  auto amounts = [&] { return QStringList{w.PlMain(8)->text(), w.PlMain(11)->text()}; };
  const QStringList sums{"전체금액 : 330,000원", "미수금액 : 330,000원"};
  EXPECT_EQ(Keys(w), expected.mid(0, 30));
  ASSERT_EQ(w.cbPage->count(), 2);
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/2 Page");
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(Panels(w), counters);
  EXPECT_EQ(amounts(), sums);
  EXPECT_EQ(bar, QStringLiteral("대여관리 30 %1").arg(goodsOf(expected.mid(0, 30))));  // the page's rows and goods
  const Call list = LastCall("sR_RentOrder");
  ASSERT_EQ(list.args.size(), 31);
  EXPECT_EQ(list.args[29].toLongLong(), 1);
  EXPECT_EQ(list.args[30].toLongLong(), 30);
  w.cmdMovePage_Click(1);
  EXPECT_EQ(Keys(w), expected.mid(30));
  EXPECT_EQ(w.cbPage->currentIndex(), 1);
  EXPECT_TRUE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(Panels(w), counters);
  EXPECT_EQ(amounts(), sums);
  // Each page's orders carry their badges (all due after today: 출고중).
  for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
    EXPECT_EQ(w.fpSpread->PictureAt(2, r).cacheKey(), w.ImgStatus[0].cacheKey()) << r;
  // Every order on one page.
  w.cbViewCount->setCurrentIndex(w.cbViewCount->findText("전체"));
  w.cbViewCount_Click();
  EXPECT_EQ(Keys(w), expected);
  EXPECT_EQ(w.cbPage->count(), 1);
  EXPECT_EQ(bar, QStringLiteral("대여관리 33 %1").arg(goodsOf(expected)));
  // Back to pages of thirty; the tab of all orders counts all 36 for its pages.
  w.cbViewCount->setCurrentIndex(0);
  w.cbViewCount_Click();
  w.TabControl->ClickTab(0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 30);
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/2 Page");
  w.cmdMovePage_Click(1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 6);
}

// Without the right to read the counters, the pages count the tab's orders alone.
TEST_F(ContractListTest, WithoutTheCountersTheTabsOrdersAreCountedForThePages) {
  for (int i = 0; i < 32; ++i) {
    OrderRow r;
    r.status = i >= 30 ? "3" : "1";
    AddOrder(r);
  }
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum) VALUES (7, 'A0001', '1', '0')");
  LoginAs(7, "1");
  LoadRights();
  Spy();
  auto& w = Open<frmRenter>();
  EXPECT_TRUE(LastCall("sGet_RentOrderSum").name.isEmpty());
  EXPECT_EQ(w.fpSpread->MaxRows(), 30);
  EXPECT_EQ(w.cbPage->count(), 1);
  w.TabControl->ClickTab(0);
  EXPECT_EQ(w.cbPage->count(), 2);
  w.cmdMovePage_Click(1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {w.fpSpread->GetText(1, 1).toLongLong()}).toString(), "3");
}

TEST_F(ContractListTest, TheContractListRefusesReturnedOrCompletedBeforeAnyQuestion) {
  auto& w = Open<frmRenter>();
  for (const char* status : {"2", "3"}) {
    OrderRow r;
    r.status = status;
    const qint64 key = AddOrder(r);
    w.TabControl->ClickTab(0);
    w.BtnSerch_Click();
    w.fpSpread->SetActiveCell(1, RowOf(w.fpSpread, key));
    ClearMessages();
    w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
    ASSERT_EQ(Messages().size(), 1) << status;
    EXPECT_EQ(LastMessage().text,
              "대여삭제 : 반납중 또는 대여완료건 대해서는 삭제를 하실수가 없습니다. 다시 확인하여 주십시오.");
    EXPECT_EQ(LastMessage().title, "대여 삭제");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder WHERE RentKey = ?", {key}).toInt(), 1);
  }
}

// The server decides whatever the grid showed: each refusal leaves the order.
TEST_F(ContractListTest, TheServerRefusesWhatTheGridDidNotShow) {
  const struct {
    const char* name;
    const char* change;  // run after the list was read; ? is the key
    const char* text;
  } cases[] = {
      {"returned meanwhile", "UPDATE RentOrder SET RStatus = '3' WHERE RentKey = ?",
       "대여삭제 : 반납중 또는 대여완료건 대해서는 삭제를 하실수가 없습니다. 다시 확인하여 주십시오."},
      {"a payment", "INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '0', 1000)",
       "삭제 : 입금내역이 있는 대여건은 삭제하실 수 없습니다. 입금내역을 먼저 삭제하여 주십시오."},
      {"a cash-book row", "INSERT INTO CashPayment (RentKey, CashIAmt) VALUES (?, 1000)",
       "삭제 : 금전출납부에 등록된 대여건은 삭제하실 수 없습니다. 출납내역을 먼저 삭제하여 주십시오."},
      {"deleted elsewhere", "DELETE FROM RentOrder WHERE RentKey = ?",
       "삭제 : 해당 예약건이 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrderRow r;
    r.status = "1";
    const qint64 key = AddOrder(r, 2);
    auto& w = Open<frmRenter>();
    w.fpSpread->SetActiveCell(1, RowOf(w.fpSpread, key));
    const int rows = w.fpSpread->MaxRows();
    Exec(c.change, {key});
    ClearMessages();
    Answer(vbYes);
    Answer(vbYes);
    w.BtnFunc_Click(2);
    ASSERT_EQ(Messages().size(), 3);
    EXPECT_EQ(Messages()[0].text,
              "삭제확인 : 홍길동님에 대한 대여건을 삭제하시겠습니까.?\r\n\r\n※ 취소시는 계약상태를 '취소'로 변경하시고 "
              "저장하시길 바랍니다.");
    EXPECT_EQ(Messages()[1].title, "렌탈 삭제");
    EXPECT_EQ(LastMessage().text, QStringLiteral("☞ : ") + c.text);
    EXPECT_EQ(w.fpSpread->MaxRows(), rows);  // not refreshed
    if (QString(c.name) != "deleted elsewhere")
      EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrderSub WHERE RentKey = ?", {key}).toInt(), 2);
    w.Unload();
  }
}

TEST_F(ContractListTest, ADeleteTakesTheUnpaidBillsAndTheCustomerTotalsAlong) {
  OrderRow r;
  r.status = "1";
  const qint64 key = AddOrder(r);
  const qint64 cust = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {key}).toLongLong();
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, '1', 5000)", {key});
  Exec("UPDATE Customer SET RENT_CNT = 1, RENT_AMT = 10000 WHERE CustCd = ?", {cust});
  auto& w = Open<frmRenter>();
  Answer(vbYes);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 렌탈내역이 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ?", {key}).toInt(), 0);
  EXPECT_EQ(Scalar("SELECT RENT_CNT FROM Customer WHERE CustCd = ?", {cust}).toInt(), 0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

// The list's query runs without a window: each value comes under the column
// that names its field, and the search field and the date kind are chosen
// by their entries in the list's table.
TEST_F(ContractListTest, TheListsQueryRunsWithoutAWindow) {
  OrderRow kim;
  kim.status = "1";
  kim.cust = AddCustomer("김철수");
  kim.inDt = "2024-05-08 10:00";
  const qint64 kimKey = AddOrder(kim);
  OrderRow hong;
  hong.status = "1";
  hong.inDt = "2024-05-02 10:00";
  const qint64 hongKey = AddOrder(hong);

  const listcolumns::Columns table = frmRenter::Columns();
  const listcolumns::Columns grid = listcolumns::GridColumns(table);
  auto at = [&](const char* field) { return listcolumns::ColumnOf(table, field) - 1; };
  ASSERT_EQ(grid[at("CustNm")].caption, "고객성명");
  int dispatched = 0;  // 출고일시 among the table's date kinds, from 1
  for (const auto& c : table)
    if (c.Is(listcolumns::DateKind)) {
      ++dispatched;
      if (c.caption == "출고일시") break;
    }
  listpaging::Page page;
  page.lastRow = 100;
  auto keys = [&](const rentallists::Filter& f) {
    QMap<qint64, QStringList> out;
    for (const QStringList& cells : listquery::Rows(frmRenter::ListQuery(f, page, false), table)) {
      EXPECT_EQ(cells.size(), grid.size());
      out[cells.value(at("RentKey")).toLongLong()] = cells;
    }
    return out;
  };
  ASSERT_TRUE(DBOpenConnection());

  const auto all = keys({});
  ASSERT_EQ(all.keys(), (QList<qint64>{kimKey, hongKey}));
  EXPECT_EQ(all[kimKey][at("CustNm")], "김철수");
  EXPECT_EQ(all[hongKey][at("CustNm")], "홍길동");
  EXPECT_EQ(all[kimKey][at("RStatus")], "1");
  EXPECT_EQ(all[kimKey][at("RentCd")], "R1");
  EXPECT_EQ(all[kimKey][at("GoodNm")], "캠코더");

  rentallists::Filter byName;
  byName.search = {0, QStringLiteral("김")};  // 고객(회사)명
  EXPECT_EQ(keys(byName).keys(), QList<qint64>{kimKey});
  rentallists::Filter byDay;
  byDay.search.dayKind = dispatched;
  byDay.search.from = byDay.search.to = QDate(2024, 5, 2);
  EXPECT_EQ(keys(byDay).keys(), QList<qint64>{hongKey});
  DBCloseAll();
}

TEST_F(ContractListTest, TheContractArgumentsAndTheClientFirmsProcedure) {
  SetInstallSetting(QStringLiteral("CorlinRegNo"), QStringLiteral("220-81-12345"));
  gOwnRegNo = QStringLiteral("2208112345");
  Spy();
  auto& w = Open<frmRenter>();
  w.TabControl->ClickTab(3);
  const Call list = LastCall("sR_RentOrderCorlin");
  ASSERT_EQ(list.args.size(), 31);  // the 29 filters, then the page's first and last rows
  EXPECT_EQ(list.args[10 + 2].toString(), "20240510");  // 반납완료일 is kind 1: arguments 13, 14
  EXPECT_TRUE(list.args[10].isNull());
  EXPECT_EQ(list.args[18].toInt(), 3);
  const Call sum = LastCall("sGet_RentOrderSum");
  ASSERT_EQ(sum.args.size(), 31);
  EXPECT_EQ(sum.args.mid(0, 29), list.args.mid(0, 29));
  EXPECT_EQ(sum.args[29].toString(), "2024-05-10");
  EXPECT_EQ(sum.args[30].toString(), "14");
  EXPECT_TRUE(LastCall("sR_RentOrder").name.isEmpty());
}

// The four amounts are the sums of the rows the list shows for the tab: what
// was paid is net of refunds, and what is owed is the unpaid bills of a
// monthly order and the rest of the total of any other.
TEST_F(ContractListTest, TheAmountsAreTheSumsOfTheListedRows) {
  auto order = [&](const char* status, const char* type, qint64 total) {
    OrderRow r;
    r.status = status;
    r.type = type;
    r.total = total;
    return AddOrder(r);
  };
  auto pay = [&](qint64 key, const char* kind, const QVariant& amount) {
    Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (?, ?, ?)", {key, kind, amount});
  };
  const qint64 monthly = order("1", "1", 30000);
  pay(monthly, "1", 5000);
  pay(monthly, "1", 7000);
  pay(monthly, "0", 3000);
  const qint64 plain = order("1", "0", 20000);
  pay(plain, "0", 8000);
  pay(plain, "2", 1000);
  pay(plain, "1", 2000);
  order("1", "2", 10000);
  const qint64 back = order("2", "0", 15000);
  pay(back, "0", 15000);
  ASSERT_TRUE(DBOpenConnection());
  auto amounts = [&](int tab) {
    QVariantList args;
    for (int i = 0; i < 29; ++i) args << QVariant();
    args[18] = tab;
    QStringList marks;
    for (int i = 0; i < 31; ++i) marks << "?";
    const adodb::ResultData list = gAdoConn->Query("EXEC sR_RentOrder " + marks.mid(0, 29).join(", "), args);
    // 전체 is 입금 + 미수 of the rows, the monthly rental's fee being no total.
    const QStringList columns{"RentAmt", "RentAmt", "PaidAmt", "DelayAmt"};
    QList<qint64> rows{0, 0, 0, 0};
    for (const QVariantList& r : list.rows)
      for (int i = 1; i < 4; ++i) rows[i] += r[list.columns.indexOf(columns[i])].toLongLong();
    rows[0] = rows[2] + rows[3];
    const adodb::ResultData sums =
        gAdoConn->Query("EXEC sGet_RentOrderSum " + marks.join(", "), args + QVariantList{"2024-05-10", "14"});
    QList<qint64> counted;
    for (const char* name : {"TAmt", "RAmt", "PAmt", "DAmt"})
      counted << sums.rows.at(0).at(sums.columns.indexOf(QString::fromLatin1(name))).toLongLong();
    EXPECT_EQ(counted, rows) << tab;
    return counted;
  };
  EXPECT_EQ(amounts(1), (QList<qint64>{35000, 60000, 10000, 25000}));
  EXPECT_EQ(amounts(0), (QList<qint64>{50000, 75000, 25000, 25000}));
  EXPECT_EQ(amounts(3), (QList<qint64>{0, 0, 0, 0}));
}

// A new contract asked for while the order form holds an order that the user
// keeps (No to its closing question): that form stays the order it holds.
TEST_F(ContractListTest, ANewContractOverAnOrderKeptOpenLeavesThatOrderAsItIs) {
  OrderRow r;
  r.status = "1";
  r.inDt = "2024-05-12 10:00";
  const qint64 key = AddOrder(r, 0);  // out without goods lines: the form asks before it closes
  auto& w = Open<frmRenter>();
  Form* f = forms::GetByName("dlgUpdateOrderStep2");
  ASSERT_NE(f, nullptr);
  forms::SetMember(f, "pboolAdd", false);
  forms::SetMember(f, "pFrm", QStringLiteral("frmRenter"));
  forms::Call(f, "Sp_GetOrder", {int(key)});
  ASSERT_TRUE(f->isVisible());
  bool shownAsNew = false;
  OnModal("dlgUpdateOrderStep2", [&](Form&) { shownAsNew = true; });
  Answer(vbNo);
  ClearMessages();
  w.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "렌탈상품 선택 : 선택된 렌탈상품이 없습니다. 그래도 계속 종료 하시겠습니까?.");
  EXPECT_FALSE(shownAsNew);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->property("pboolAdd").toBool());
  EXPECT_TRUE(f->findChild<QCheckBox*>("Check1(2)")->isChecked());  // its own stored dispatch time
  EXPECT_EQ(f->findChild<QComboBox*>("CbStatus")->currentText(), "출고중");
}

// A payment deleted in the order form the list opened: the list's header sums
// show it at once, without 검색.
TEST_F(ContractListTest, TheHeaderSumsFollowAPaymentWrittenInTheOrderItOpened) {
  OrderRow r;
  r.status = "1";
  r.total = 50000;
  r.inDt = "2024-05-08 10:00";
  const qint64 key = AddOrder(r);
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt, PaidDt) VALUES (?, '0', 20000, '2024-05-08')", {key});
  Exec("INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt, PaidDt) VALUES (?, '0', 5000, '2024-05-09')", {key});
  auto& w = Open<frmRenter>();
  w.TabControl->ClickTab(0);
  auto header = [&] { return QStringList{w.PlMain(8)->text(), w.PlMain(10)->text(), w.PlMain(11)->text()}; };
  EXPECT_EQ(header(), (QStringList{"전체금액 : 50,000원", "입금금액 : 25,000원", "미수금액 : 25,000원"}));
  ASSERT_EQ(w.fpSpread->MaxRows(), 1);
  w.fpSpread->SetActiveCell(1, 1);
  w.BtnFunc_Click(1);
  auto* f = qobject_cast<dlgUpdateOrderStep2*>(forms::GetByName("dlgUpdateOrderStep2"));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->fpSpread->MaxRows(), 2);
  int row = 0;
  for (int i = 1; i <= 2; ++i)
    if (f->fpSpread->GetText(7, i).remove(',').toLongLong() == 5000 ||
        f->fpSpread->GetText(6, i).remove(',').toLongLong() == 5000)
      row = i;
  ASSERT_GT(row, 0);
  f->fpSpread->SetActiveCell(1, row);
  Answer(vbYes);
  ClearMessages();
  f->BtnPayFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(header(), (QStringList{"전체금액 : 50,000원", "입금금액 : 20,000원", "미수금액 : 30,000원"}));
}

}  // namespace
