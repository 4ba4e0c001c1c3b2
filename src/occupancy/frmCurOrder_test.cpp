#include "occupancy/frmCurOrder.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/UserAdminView.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "occupancy/OccupancyBoardTest.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

class DailyBoardTest : public OccupancyBoardTest {
 protected:
  frmCurOrder& OpenBoard() { return Open<frmCurOrder>(); }
};

// The worked examples of the placement, each order on an item of its own, on
// the board of 2024-01-05 to 2024-02-03 at 2024-01-10 14:30.
TEST_F(DailyBoardTest, EachOrderIsDrawnOverTheHoursItsItemIsOut) {
  const quint32 kRent = OccupancyBoard::kRentColor, kReserve = OccupancyBoard::kReserveColor;
  const qint64 kept = AddGood("extension item");
  const struct Case {
    const char* what;
    Order order;
    QList<Drawn> bars;  // of its own row; the extension's row holds two
    quint32 colour;
  } cases[] = {
      {"whole period",
       {.status = "3", .start = "2023-12-20 10:00", .end = "2024-02-20 10:00"},
       {{5, 724, "홍길동"}},
       kRent},
      {"inner reservation", {.status = "0"}, {{14, 46, "홍길동"}}, kReserve},
      {"carried in, returned late",
       {.status = "3", .start = "2024-01-04 10:00", .end = "2024-01-06 18:00", .outDt = "2024-01-07 15:30"},
       {{5, 68, "홍길동"}},
       kRent},
      {"returned before the base date",
       {.status = "3", .start = "2024-01-01 10:00", .end = "2024-01-06 18:00", .outDt = "2024-01-03 12:00"},
       {},
       0},
      {"overdue and out until now",
       {.status = "1", .start = "2024-01-07 10:00", .end = "2024-01-08 10:00"},
       {{63, 138, "홍길동"}},
       kRent},
      {"ends at the limit date",
       {.status = "2", .start = "2024-01-01 10:00", .end = "2024-02-04 10:00"},
       {{5, 724, "홍길동"}},
       kRent},
      {"within one hour", {.status = "0", .start = "2024-01-20 10:00", .end = "2024-01-20 10:40"}, {}, 0},
      {"carried in, through its end hour",
       {.status = "2", .start = "2024-01-04 09:00", .end = "2024-01-06 18:00"},
       {{5, 47, "홍길동"}},
       kRent},
      {"from midnight of the base date",
       {.status = "0", .start = "2024-01-05 00:00", .end = "2024-01-05 03:00"},
       {{5, 7, "홍길동"}},
       kReserve},
      {"starts on the limit date", {.status = "0", .start = "2024-02-04 00:00", .end = "2024-02-05 10:00"}, {}, 0},
      {"cancelled", {.status = "4"}, {}, 0},
  };
  QList<std::pair<qint64, qint64>> made;  // item, order
  for (const Case& c : cases) {
    Order o = c.order;
    const qint64 good = AddGood(QString::fromUtf8(c.what));
    o.goods = {good};
    made.append({good, AddOrder(o)});
  }
  // An overdue order carried on by an extension stops where it starts.
  const qint64 old = AddOrder({.status = "1", .start = "2024-01-07 10:00", .end = "2024-01-08 10:00", .goods = {kept}});
  const qint64 renewed =
      AddOrder({.status = "1", .start = "2024-01-09 09:00", .end = "2024-01-12 09:00", .goods = {kept}, .renewOf = old});

  auto& w = OpenBoard();
  ASSERT_EQ(w.fpSpread->MaxCols(), 724);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const int row = BoardRow(w, made[i].first);
    ASSERT_GT(row, 0);
    EXPECT_EQ(Bars(w, row), c.bars);
    for (const Drawn& b : c.bars) {
      EXPECT_EQ(Spread::FromQColor(w.fpSpread->BackColorAt(b.first, row)), c.colour);
      EXPECT_EQ(w.OrderAt(b.last, row), made[i].second);
      EXPECT_EQ(w.fpSpread->BorderAt(b.first, row).left.style, int(Spread::BorderStyleSolid));
      EXPECT_EQ(w.fpSpread->BorderAt(b.last, row).right.style, int(Spread::BorderStyleSolid));
    }
  }
  const int row = BoardRow(w, kept);
  EXPECT_EQ(Bars(w, row), (QList<Drawn>{{63, 109, "홍길동"}, {110, 181, "홍길동"}}));
  EXPECT_EQ(w.OrderAt(109, row), old);
  EXPECT_EQ(w.OrderAt(110, row), renewed);
  EXPECT_EQ(w.OrderAt(182, row), 0);
  // The returned order's note still names its planned end.
  const int late = BoardRow(w, made[2].first);
  EXPECT_EQ(w.fpSpread->NoteAt(5, late),
            "상태 : 완료\r\n계약번호 : R-1\r\n고객성명 : 홍길동\r\n연락처 : 02-123-4567,010-1111-2222\r\n"
            "대여예정일 : 2024-01-04 10:00\r\n반납예정일 : 2024-01-06 18:00\r\n상품번호 : 880123\r\n"
            "상품명칭 : carried in, returned late (단품)\r\n총대여요금 : 150,000");
}

// The lines of one order share its texts: each bar's note names its own
// order and its own item, also where the order's first line does not show
// (carried on by an extension before the base date).
TEST_F(DailyBoardTest, EachLinesNoteNamesItsOwnOrder) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (22, '김둘')");
  const qint64 a1 = AddGood("a1"), a2 = AddGood("a2"), b1 = AddGood("b1"), b2 = AddGood("b2");
  AddOrder({.goods = {a1, a2}, .count = 2, .rentCd = "R-A"});
  const qint64 b = AddOrder({.start = "2024-01-02 10:00", .end = "2024-01-20 10:00", .goods = {b1, b2}, .count = 2,
                             .amount = 90000, .rentCd = "R-B"});
  Exec("UPDATE RentOrder SET CustCd = 22 WHERE RentKey = ?", {b});
  AddOrder({.start = "2024-01-03 09:00", .end = "2024-01-04 09:00", .goods = {b1}, .renewOf = b});

  auto& w = OpenBoard();
  const auto note = [](const char* order, const char* customer, const char* phones, const char* period,
                       const char* item, const char* amount) {
    return QStringLiteral("상태 : 예약\r\n계약번호 : ") + QString::fromUtf8(order) + QStringLiteral("\r\n고객성명 : ") +
           QString::fromUtf8(customer) + QStringLiteral("\r\n연락처 : ") + QString::fromUtf8(phones) +
           QString::fromUtf8(period) + QStringLiteral("\r\n상품번호 : 880123\r\n상품명칭 : ") + QString::fromUtf8(item) +
           QStringLiteral(" (2개)\r\n총대여요금 : ") + QString::fromUtf8(amount);
  };
  const char* const aPeriod = "\r\n대여예정일 : 2024-01-05 09:00\r\n반납예정일 : 2024-01-06 18:00";
  const char* const bPeriod = "\r\n대여예정일 : 2024-01-02 10:00\r\n반납예정일 : 2024-01-20 10:00";
  EXPECT_EQ(Bars(w, BoardRow(w, a1)), (QList<Drawn>{{14, 46, "홍길동"}}));
  EXPECT_EQ(w.fpSpread->NoteAt(14, BoardRow(w, a1)), note("R-A", "홍길동", "02-123-4567,010-1111-2222", aPeriod, "a1", "150,000"));
  EXPECT_EQ(w.fpSpread->NoteAt(14, BoardRow(w, a2)), note("R-A", "홍길동", "02-123-4567,010-1111-2222", aPeriod, "a2", "150,000"));
  EXPECT_EQ(Bars(w, BoardRow(w, b1)), QList<Drawn>());
  EXPECT_EQ(Bars(w, BoardRow(w, b2)), (QList<Drawn>{{5, 375, "김둘"}}));
  EXPECT_EQ(w.fpSpread->NoteAt(5, BoardRow(w, b2)), note("R-B", "김둘", ",", bPeriod, "b2", "90,000"));
}

// The note in each date form of the setting, with the goods count, an empty
// amount and a customer without telephone numbers.
TEST_F(DailyBoardTest, TheNoteFollowsTheDateSettingAndTheOrder) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (22, '김없음')");
  const qint64 repaired = AddGood("캠코더", {}, "1", {});
  const qint64 key = AddOrder({.goods = {repaired}, .count = 3, .amount = 0, .rentCd = "R-9"});
  Exec("UPDATE RentOrder SET CustCd = 22 WHERE RentKey = ?", {key});
  const struct {
    const char* setting;
    const char* start;
    const char* end;
  } cases[] = {{"0", "24년 01월 05일 09시 00분", "24년 01월 06일 18시 00분"},
               {"1", "2024-01-05 09:00", "2024-01-06 18:00"},
               {"2", "24-01-05 09:00", "24-01-06 18:00"},
               {"7", "24년 01월 05일 09시 00분", "24년 01월 06일 18시 00분"},
               {"", "24년 01월 05일 09시 00분", "24년 01월 06일 18시 00분"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Exec("UPDATE Setup SET StpType3 = ?", {QString::fromLatin1(c.setting)});
    ReadSetup();
    auto& w = OpenBoard();
    const int row = BoardRow(w, repaired);
    EXPECT_EQ(w.fpSpread->GetText(4, row), "캠코더(수)");
    EXPECT_EQ(w.fpSpread->ForeColorAt(4, row), Spread::ToQColor(Spread::Rgb(255, 0, 0)));
    EXPECT_EQ(w.fpSpread->GetText(3, row), "       ");
    EXPECT_EQ(w.fpSpread->NoteAt(14, row),
              QStringLiteral("상태 : 예약\r\n계약번호 : R-9\r\n고객성명 : 김없음\r\n연락처 : ,\r\n대여예정일 : ") +
                  QString::fromUtf8(c.start) + QStringLiteral("\r\n반납예정일 : ") + QString::fromUtf8(c.end) +
                  QStringLiteral("\r\n상품번호 : \r\n상품명칭 : 캠코더(수) (3개)\r\n총대여요금 : "));
    w.Unload();
  }
}

// The note's amount in thousands: one to three groups, and below zero.
TEST_F(DailyBoardTest, TheNotesAmountIsGroupedInThousands) {
  const struct {
    qint64 amount;
    const char* shown;
  } cases[] = {{999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-5000, "-5,000"}, {-123, "-123"}};
  QList<qint64> goods;
  for (const auto& c : cases) {
    goods << AddGood(QStringLiteral("캠코더"));
    AddOrder({.goods = {goods.back()}, .amount = c.amount});
  }
  auto& w = OpenBoard();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].amount);
    const QString note = w.fpSpread->NoteAt(14, BoardRow(w, goods[qsizetype(i)]));
    EXPECT_EQ(note.mid(note.lastIndexOf(u'\n') + 1), QStringLiteral("총대여요금 : ") + QString::fromLatin1(cases[i].shown));
  }
}

// Day and month moves across month and year ends, and the today frame on the
// first, a middle and the last shown day.
TEST_F(DailyBoardTest, MovesAndTheTodayFrame) {
  AddGood("카메라");
  const struct {
    const char* now;
    QList<int> presses;  // BtnMoveMonth indexes
    const char* shown;
  } moves[] = {{"2024-01-05 10:00", {}, "2023년 12월 31일"},
               {"2024-01-05 10:00", {1}, "2024년 01월 01일"},
               {"2024-01-05 10:00", {1, 0, 0}, "2023년 12월 30일"},
               {"2024-02-05 10:00", {3}, "2024년 02월 29일"},
               {"2024-02-05 10:00", {3, 2}, "2024년 01월 29일"},
               {"2023-02-05 10:00", {3}, "2023년 02월 28일"},
               {"2024-01-10 10:00", {2}, "2023년 12월 05일"}};
  for (const auto& m : moves) {
    SCOPED_TRACE(std::string(m.now) + " " + m.shown);
    FixClock(QString::fromLatin1(m.now));
    auto& w = OpenBoard();
    for (int i : m.presses) w.BtnMoveMonth(i)->click();
    EXPECT_EQ(w.PlMonth->text(), QString::fromUtf8(m.shown));
    w.Unload();
  }

  FixClock(QStringLiteral("2024-01-10 14:30"));
  auto& w = OpenBoard();
  // Today is the sixth day of 30: its block is framed in blue.
  EXPECT_EQ(w.fpSpread->HeadingText(0, 5), "금");
  EXPECT_EQ(w.fpSpread->HeadingText(1, 5), "05");
  EXPECT_EQ(w.fpSpread->HeadingText(1, 125), "10");
  EXPECT_EQ(RightBorder(w, 4), "grey");
  EXPECT_EQ(RightBorder(w, 124), "blue");
  EXPECT_TRUE(LeftBlue(w, 149));
  EXPECT_EQ(RightBorder(w, 148), "grey");
  // Three days with today the first, then the last.
  w.CbUnit->setCurrentIndex(5);
  emit w.CbUnit->activated(5);
  EXPECT_EQ(w.fpSpread->MaxCols(), 4 + 72);
  for (int i = 0; i < 5; ++i) w.BtnMoveMonth(1)->click();
  EXPECT_EQ(w.PlMonth->text(), "2024년 01월 10일");
  EXPECT_EQ(RightBorder(w, 4), "blue");
  EXPECT_TRUE(LeftBlue(w, 29));
  EXPECT_EQ(RightBorder(w, 28), "grey");
  w.BtnMoveMonth(0)->click();
  w.BtnMoveMonth(0)->click();
  EXPECT_EQ(RightBorder(w, 4), "grey");
  EXPECT_EQ(RightBorder(w, 52), "blue");
  EXPECT_FALSE(LeftBlue(w, 76));
  // "단위" shows 30 days, as "30일" does; no blue frame when today is not shown.
  w.CbUnit->setCurrentIndex(0);
  emit w.CbUnit->activated(0);
  EXPECT_EQ(w.fpSpread->MaxCols(), 724);
  w.BtnMoveMonth(3)->click();
  for (int c = 4; c <= 724; c += 24) EXPECT_NE(RightBorder(w, c), "blue") << c;
}

// The branch tabs, the search and the categories choose the rows; a branch
// user sees the own branch only.
TEST_F(DailyBoardTest, BranchTabsSearchAndABranchUser) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산', '0'), (3, '대구', '0'), (4, '폐점', '1')");
  Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES ('G000000001', '가전', 1, '1', 0), "
       "('G000000002', '카메라', 2, '1', 0)");
  Exec("UPDATE Good_Mst SET ParentCd = 'G000000001' WHERE MstCd = 'G000000002'");
  const qint64 head = AddGood("Cam 100%");
  const qint64 busan = AddGood("cam 1000", 2);
  const qint64 daegu = AddGood("조명", 3);
  AddGood("sold", {}, "2");
  Exec("UPDATE Good_Sub SET MstCd_1 = 'G000000001', MstCd_2 = 'G000000002' WHERE GoodCd = ?", {daegu});
  // A middle category alone shows after its separator; a category without a
  // name leaves the path empty.
  Exec("UPDATE Good_Sub SET MstCd_2 = 'G000000002' WHERE GoodCd = ?", {head});
  Exec("UPDATE Good_Sub SET MstCd_3 = 'G000000099' WHERE GoodCd = ?", {busan});
  auto keys = [](const frmCurOrder& w) {
    QList<qint64> out;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) out << w.fpSpread->GetText(1, r).toLongLong();
    std::sort(out.begin(), out.end());
    return out;
  };

  auto& w = OpenBoard();
  ASSERT_EQ(w.TabControl->Tabs(), 4);
  EXPECT_EQ(w.TabControl->tabText(2), "    대구   ");
  EXPECT_EQ(w.TabControl->tabData(3).toString(), "2");
  EXPECT_EQ(keys(w), (QList<qint64>{head, busan, daegu}));
  EXPECT_EQ(w.fpSpread->GetText(2, BoardRow(w, daegu)), "가전/카메라");
  EXPECT_EQ(w.fpSpread->GetText(2, BoardRow(w, head)), "/카메라");
  EXPECT_EQ(w.fpSpread->GetText(2, BoardRow(w, busan)), "");
  w.TabControl->ClickTab(1);
  EXPECT_EQ(keys(w), QList<qint64>{head});
  w.TabControl->ClickTab(3);
  EXPECT_EQ(keys(w), QList<qint64>{busan});
  // A typed "%" is the character itself; letters match without regard to case.
  w.TabControl->ClickTab(0);
  w.TxtSerch->setText("  CAM 100%  ");
  w.BtnSerch->click();
  EXPECT_EQ(keys(w), QList<qint64>{head});
  w.TxtSerch->setText("   ");
  w.CbGoods(0)->setCurrentIndex(1);
  w.CbGoods_Click(0);
  ASSERT_EQ(w.CbGoods(1)->count(), 2);
  w.BtnSerch->click();
  EXPECT_EQ(keys(w), QList<qint64>{daegu});
  w.Unload();

  LoginAs(0, "0", 2);
  auto& mine = OpenBoard();
  ASSERT_EQ(mine.TabControl->Tabs(), 3);
  EXPECT_EQ(mine.TabControl->tabText(0), "    전 체    ");
  EXPECT_EQ(mine.TabControl->tabText(2), "    부산   ");
  EXPECT_EQ(keys(mine), QList<qint64>{busan});
  mine.TabControl->ClickTab(1);
  EXPECT_EQ(mine.fpSpread->MaxRows(), 0);
}

// Without the read right the board stays empty; without the update right no
// order opens; without the print right neither Excel nor print runs.
TEST_F(DailyBoardTest, RefusedRights) {
  const qint64 good = AddGood("카메라");
  AddOrder({.goods = {good}});
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsUpdate, IsPrint) VALUES (7, 'A0004', '0', '0', '0')");
  LoginAs(7, "1");
  LoadRights();
  auto& w = OpenBoard();
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_TRUE(LastMessage().text.contains("[조회권한]")) << LastMessage().text.toStdString();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  w.Unload();

  Exec("UPDATE AdminView SET IsRead = '1' WHERE AdminCd = 7");
  LoadRights();
  ClearMessages();
  auto& again = OpenBoard();
  EXPECT_TRUE(Messages().isEmpty());
  const int row = BoardRow(again, good);
  ASSERT_GT(row, 0);
  again.fpSpread->SetActiveCell(20, row);
  again.BtnFunc_Click(0);
  EXPECT_TRUE(LastMessage().text.contains("[수정권한]")) << LastMessage().text.toStdString();
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));
  for (int i : {3, 4}) {
    ClearMessages();
    again.BtnFunc_Click(i);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(LastMessage().text.contains("[출력권한]")) << LastMessage().text.toStdString();
  }
}

// A double click opens the order of the bar under the cell in the real order
// form; its save refreshes the board.
TEST_F(DailyBoardTest, ADoubleClickOpensTheBarsOrderAndItsSaveRefreshesTheBoard) {
  const qint64 good = AddGood("카메라");
  // A completed order, which blocks nothing, and a reservation over its end.
  const qint64 first = AddOrder({.status = "3", .goods = {good}});
  const qint64 later =
      AddOrder({.start = "2024-01-06 12:00", .end = "2024-01-07 12:00", .goods = {good}, .rentCd = "R-2"});
  auto& w = OpenBoard();
  const int row = BoardRow(w, good);
  // Hour 11 of the second day belongs to the first order, hour 12 to the later.
  EXPECT_EQ(w.OrderAt(40, row), first);
  EXPECT_EQ(w.OrderAt(41, row), later);

  // No bar under the cell: the warning.
  DoubleClick(w, 200, row);
  EXPECT_EQ(LastMessage().title, "대여 수정");
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));

  DoubleClick(w, 41, row);
  auto* form = forms::Existing<dlgUpdateOrderStep2>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "대여 수정");
  EXPECT_EQ(form->pFrm, "frmCurOrder");
  EXPECT_FALSE(form->pboolAdd);
  EXPECT_EQ(form->RentKeyTag(), QString::number(later));
  EXPECT_EQ(gBusy, 0);

  // The later order now ends at 20:00 of the seventh: the save redraws it.
  form->txtEDt(1)->setText("20");
  ClearMessages();
  form->BtnFunc_Click(0);
  EXPECT_EQ(Scalar("SELECT E_Time FROM RentOrder WHERE RentKey = ?", {later}).toString(), "20");
  EXPECT_EQ(Bars(w, row), (QList<Drawn>{{14, 40, "홍길동"}, {41, 72, "홍길동"}}));
}

// Esc closes the board; F5 does nothing; the commands wait while busy.
TEST_F(DailyBoardTest, KeysAndTheCloseCommand) {
  const qint64 good = AddGood("카메라");
  AddOrder({.goods = {good}});
  auto& w = OpenBoard();
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F5, {}));
  EXPECT_TRUE(Messages().isEmpty());
  gBusy = -1;
  w.fpSpread->SetActiveCell(200, 1);
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F3, {}));
  EXPECT_TRUE(Messages().isEmpty());
  gBusy = 0;
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_F3, {}));
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_TRUE(w.Form_KeyDown(Qt::Key_Escape, {}));
  EXPECT_FALSE(IsFormLoaded("frmCurOrder"));
  auto& again = OpenBoard();
  again.BtnFunc_Click(5);
  EXPECT_FALSE(IsFormLoaded("frmCurOrder"));
}

}  // namespace
