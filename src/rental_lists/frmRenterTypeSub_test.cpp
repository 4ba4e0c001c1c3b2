#include "rental_lists/frmRenterTypeSub.h"

#include "documents/PrintTestKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/TabControl.h"
#include "platform/workbook/WorkbookReader.h"
#include "rental_lists/RentalListTestFixture.h"
#include "shell/ShellScreens.h"

#include "messaging/MailTestKit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <tuple>

namespace {

class BoardTest : public RentalListTest {
 protected:
  // A board as the menu opens one: a further instance beside those open.
  frmRenterTypeSub& Board(int gType, int tabType) {
    auto* b = qobject_cast<frmRenterTypeSub*>(NewScreenInstance(QStringLiteral("frmRenterTypeSub")));
    EXPECT_NE(b, nullptr);
    b->G_Type = qint16(gType);
    b->Tab_Type = qint16(tabType);
    b->Load();
    b->Activate();
    return *b;
  }
  qint64 Order(const QString& status, const QString& start, const QString& end, const QVariant& in = {},
               const QVariant& out = {}, const QVariant& agent = {}) {
    OrderRow r;
    r.status = status;
    r.start = start.left(10), r.startTime = start.mid(11, 2), r.startMin = start.mid(14, 2);
    r.end = end.left(10), r.endTime = end.mid(11, 2), r.endMin = end.mid(14, 2);
    r.inDt = in, r.outDt = out, r.agent = agent;
    return AddOrder(r);
  }

  // Seeded at 2024-05-10 09:20.
  qint64 a, b, c, d, e, f, g, h, i;
  void Seed() {
    a = Order("0", "2024-05-10 09:30", "2024-05-12 09:30");   // planned today, not yet late
    b = Order("0", "2024-05-10 10:00", "2024-05-12 10:00");   // planned today
    c = Order("0", "2024-05-09 23:00", "2024-05-11 23:00");   // late since yesterday
    d = Order("0", "2024-05-10 09:20", "2024-05-11 09:20");   // planned today and late
    e = Order("1", "2024-05-08 10:00", "2024-05-10 14:50", "2024-05-10 08:00");  // out, due back today
    f = Order("2", "2024-05-07 10:00", "2024-05-10 08:00", "2024-05-07 10:00", "2024-05-10 09:00");
    g = Order("1", "2024-05-06 10:00", "2024-05-09 18:00", "2024-05-06 10:00");  // due back yesterday
    h = Order("0", "2024-05-12 10:00", "2024-05-13 10:00");   // a later reservation
    i = Order("3", "2024-04-20 10:00", "2024-04-22 10:00", "2024-04-20 10:00", "2024-04-22 09:00");
    // b's customer is gone: it is still listed, as it is counted.
    Exec("UPDATE RentOrder SET CustCd = 99999 WHERE RentKey = ?", {b});
  }
};

TEST_F(BoardTest, CountersCountEachOrderOnceAndLatenessTakesTheMinutes) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  Seed();
  auto& out = Board(0, 1);
  EXPECT_EQ(Panels(out), (QStringList{"출고 전체 : 5건", "출고 예정 : 3건", "출고 완료 : 1건", "출고 지연 : 2건"}));
  auto& back = Board(1, 1);
  EXPECT_EQ(Panels(back), (QStringList{"반납 전체 : 3건", "반납 예정 : 1건", "반납 완료 : 1건", "반납 지연 : 1건"}));

  // At 14:10 the return due at 14:50 is not late; at 14:50 it is.
  FixClock(QStringLiteral("2024-05-10 14:10"));
  back.BtnSerch_Click();
  EXPECT_EQ(back.PlMain(3)->text(), "반납 지연 : 1건");
  FixClock(QStringLiteral("2024-05-10 14:50"));
  back.BtnSerch_Click();
  EXPECT_EQ(back.PlMain(3)->text(), "반납 지연 : 2건");
  EXPECT_EQ(back.PlMain(0)->text(), "반납 전체 : 3건");
}

// Which orders each board lists, by tab and date kind, at 09:20.
TEST_F(BoardTest, TabsAndDateKindsListTheirOrders) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  Seed();
  const struct {
    const char* name;
    int gType, tabType;
    int click;    // a tab the user clicks afterwards, or -1
    int dayKind;  // a CbDays row chosen then, or -1
    QList<qint64> want;
  } cases[] = {
      {"dispatch, all, planned today", 0, 0, -1, -1, {d, a, b}},
      {"dispatch, all, no date", 0, 0, -1, 0, {g, e, c, d, a, b, h}},
      {"dispatch, planned", 0, 1, -1, -1, {d, a, b}},
      {"dispatch, done", 0, 2, -1, 0, {e}},
      {"dispatch, done, planned today as well", 0, 2, -1, -1, {}},
      {"late dispatch from the menu: every day, as counted", 0, 3, -1, -1, {c, d}},
      {"late dispatch after a tab change: every day", 0, 1, 3, -1, {c, d}},
      {"return, all, no date: those still out as well", 1, 1, 0, 0, {i, g, f, e}},
      {"return, planned", 1, 1, -1, -1, {e}},
      {"return, done", 1, 2, -1, -1, {f}},
      {"late return after a tab change", 1, 1, 3, -1, {g}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto& w = Board(k.gType, k.tabType);
    if (k.click >= 0) w.TabControl->ClickTab(k.click);
    if (k.dayKind >= 0) {
      w.CbDays->setCurrentIndex(k.dayKind);
      w.BtnSerch_Click();
    }
    QList<qint64> got = Keys(w);
    EXPECT_EQ(got, k.want);
    w.Unload();
  }
}

TEST_F(BoardTest, CaptionsDateKindsAndThePickerRange) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  Seed();
  auto& w = Board(0, 3);
  EXPECT_EQ(w.Caption(), "금일 출고지연");
  EXPECT_EQ(w.CbDays->currentText(), "- 일시검색 -");
  EXPECT_EQ(w.PlMain(3)->text(), "출고 지연 : 2건");
  EXPECT_EQ(w.fpSpread->MaxRows(), 2);
  EXPECT_EQ(w.CbAgent->itemText(0), " -  인도영업소  - ");
  w.TabControl->ClickTab(1);
  EXPECT_EQ(w.Caption(), "출고예정");
  EXPECT_EQ(w.Panel1->text(), "출고예정");
  EXPECT_EQ(w.CbDays->currentText(), "대여예정일");
  // The range is compared on whole days, whatever form the bounds take.
  w.DtpDt(0)->setDate(QDate(2024, 5, 9));
  w.DtpDt(1)->setDate(QDate(2024, 5, 9));
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), QList<qint64>{c});
  w.DtpDt(1)->setDate(QDate(2024, 5, 12));
  w.TxtSerch->setText("  ");
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), (QList<qint64>{c, d, a, b, h}));
  w.CbSerch->setCurrentIndex(0);
  w.TxtSerch->setText("홍길");
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), (QList<qint64>{c, d, a, h}));  // b has no customer row

  // The grid: 35 columns, the hidden ones, the period in the setting's form.
  EXPECT_EQ(w.fpSpread->MaxCols(), 35);
  for (int col : {1, 3, 8, 12, 22, 29, 30, 35}) EXPECT_TRUE(w.fpSpread->IsColHidden(col)) << col;
  const int row = RowOf(w.fpSpread, d);
  EXPECT_EQ(w.fpSpread->GetText(14, row), "24년 05월 10일 09시 20분~24년 05월 11일 09시 20분");
  EXPECT_EQ(w.fpSpread->GetText(2, row), "예약");
  EXPECT_EQ(w.fpSpread->GetText(7, row), "단품");
  EXPECT_TRUE(w.fpSpread->GetText(21, row).isEmpty());

  // F2 and F4 have no button here.
  w.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(forms::Find("dlgUpdateOrderStep2"));
}

// What an order owes is the one rule of the lists: a monthly rental its
// unpaid bills, any other its total less what was paid.
TEST_F(BoardTest, TheOwedAmountIsTheListsOne) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  const qint64 general = Order("1", "2024-05-09 10:00", "2024-05-10 18:00", "2024-05-09 10:00");
  const qint64 monthly = Order("1", "2024-05-01 10:00", "2024-05-10 18:00", "2024-05-01 10:00");
  Exec("UPDATE RentOrder SET RentToTalAmt = 300000 WHERE RentKey IN (?, ?)", {general, monthly});
  Exec("UPDATE RentOrder SET RType = '1' WHERE RentKey = ?", {monthly});
  for (const auto& [key, status, amount] : {std::tuple{general, "0", 120000}, std::tuple{monthly, "0", 50000},
                                            std::tuple{monthly, "1", 100000}})
    Exec("INSERT INTO OrderPayment (RentKey, PayStatus, ReqMonth, PaidAmt) VALUES (?, ?, '202405', ?)",
         {key, status, amount});
  auto& w = Board(1, 1);
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  auto owed = [&](qint64 key) { return w.fpSpread->GetText(27, RowOf(w.fpSpread, key)).remove(u','); };
  EXPECT_EQ(owed(general), "180000");
  EXPECT_EQ(owed(monthly), "100000");
}

TEST_F(BoardTest, ABranchUserSeesTheOwnBranchOnly) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (7, '부산')");
  Seed();
  Exec("UPDATE RentOrder SET RAgentCd = 7, InAgentCd = 7 WHERE RentKey IN (?, ?)", {a, e});
  LoginAs(0, "1", 7);
  auto& w = Board(0, 0);
  EXPECT_FALSE(w.CbAgent->isEnabled());
  EXPECT_EQ(w.CbAgent->currentText(), "부산");
  EXPECT_EQ(Panels(w), (QStringList{"출고 전체 : 2건", "출고 예정 : 1건", "출고 완료 : 1건", "출고 지연 : 0건"}));
  w.CbDays->setCurrentIndex(0);
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), (QList<qint64>{e, a}));
}

// The order form refreshes the board that opened it; another board keeps
// its rows until its own refresh.
TEST_F(BoardTest, AnEditRefreshesTheBoardThatOpenedIt) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  Seed();
  auto& first = Board(0, 1);
  auto& second = Board(0, 1);
  ASSERT_NE(&first, &second);
  const int row = RowOf(first.fpSpread, a);
  first.fpSpread->SetActiveCell(1, row);
  first.fpSpread_DblClick(3, row);
  auto* editor = qobject_cast<dlgUpdateOrderStep2*>(forms::Find("dlgUpdateOrderStep2"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Caption(), "대여 수정");
  EXPECT_EQ(editor->pFrm, "frmRenterTypeSub");
  EXPECT_FALSE(editor->pboolAdd);
  EXPECT_EQ(editor->RentKeyTag(), QString::number(a));
  EXPECT_EQ(first.EditRow, row);

  // The order moves to another day elsewhere; the editor's save refreshes
  // only the board that opened it.
  const qint64 later = Order("0", "2024-05-10 11:00", "2024-05-11 11:00");
  editor->BtnFunc_Click(0);
  EXPECT_TRUE(Keys(first).contains(later));
  EXPECT_FALSE(Keys(second).contains(later));
  EXPECT_EQ(first.fpSpread->ActiveRow(), row);
}

TEST_F(BoardTest, EditCommandsWithoutAnOrder) {
  FixClock(QStringLiteral("2024-05-10 09:20"));
  auto& w = Board(0, 1);
  w.BtnFunc_Click(1);  // no rows
  w.BtnFunc_Click(4);
  EXPECT_TRUE(Messages().isEmpty());
  Seed();
  w.BtnSerch_Click();
  w.fpSpread->SetText(1, 1, "");
  w.fpSpread->SetActiveCell(1, 1);
  w.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "대여 수정");
  w.BtnFunc_Click(4);
  EXPECT_EQ(LastMessage().text, "계약서 출력 : 출력하실 대상을 선택하여 주십시오.");
  EXPECT_FALSE(forms::Find("dlgUpdateOrderStep2"));

  documents::OpenedCopies copies;
  ASSERT_TRUE(documents::InstallTestTemplate(documents::DocKind::Contract, "B"));
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  Exec("UPDATE Customer SET MailAddr = 'board@x.kr'");
  w.BtnSerch_Click();
  const qint64 key = w.fpSpread->GetText(1, 1).toLongLong();
  w.fpSpread->SetActiveCell(1, 1);
  w.Form_KeyDown(Qt::Key_F7, Qt::NoModifier);
  // The contract of the selected order: its customer in D10.
  ASSERT_EQ(copies.paths.size(), 1);
  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  ASSERT_TRUE(reader.Open(copies.paths[0]) && reader.ReadSheet("Vintrel", sheet));
  EXPECT_EQ(sheet.Text(10, 4), Scalar("SELECT C.CustNm FROM RentOrder R INNER JOIN Customer C ON C.CustCd = R.CustCd "
                                      "WHERE R.RentKey = ?", {key}).toString());
  // The name from column 16, the address from the hidden last column.
  w.BtnFunc_Click(6);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_FALSE(shown[0].isEmpty());
  EXPECT_EQ(shown[0][0], "1|" + w.fpSpread->GetText(16, 1) + "|board@x.kr");
  EXPECT_EQ(w.fpSpread->MaxCols(), 35);
}

}  // namespace
