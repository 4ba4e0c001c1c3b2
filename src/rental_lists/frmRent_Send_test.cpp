/*
 * Checks the delivery list through its window: the tests put orders into the database, open the
 * form and compare the grid's keys, texts, spans and widths, the counters and the messages with
 * fixed values. Add() makes an order through the fixture and then sets its delivery columns.
 * Orders must exist before the window opens or be followed by a search, since the grid holds what
 * the last search read.
 */
#include "rental_lists/frmRent_Send.h"

#include "platform/forms/TabControl.h"
#include "rental_lists/RentalListTestFixture.h"
#include "settings/ModGetSetupData.h"

#include "messaging/MailTestKit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>

namespace {

class DeliveryListTest : public RentalListTest {
 protected:
  // The defaults describe one undelivered line starting on 2024-05-12, so a test names only what
  // it varies. Designated initializers must follow the order of these fields, so moving a field
  // breaks the calls.
  struct Delivery {
    QString status = QStringLiteral("0");
    int lines = 1;
    QString ship = QStringLiteral("1");
    QString sendStatus = QStringLiteral("0");
    QVariant sendDt, inAgent, rAgent;
    QString start = QStringLiteral("2024-05-12");
  };
  qint64 Add(const Delivery& d) {
    OrderRow r;
    r.status = d.status;
    r.start = d.start;
    const qint64 key = AddOrder(r, d.lines);
    // OrderRow gets only the status and the start here; the delivery columns are written
    // afterwards, by the key AddOrder returned.
    Exec("UPDATE RentOrder SET InShip = ?, SendStatus = ?, SendDt = ?, InAgentCd = ?, RAgentCd = ? WHERE RentKey = ?",
         {d.ship, d.sendStatus, d.sendDt, d.inAgent, d.rAgent, key});
    return key;
  }
};

// The lines of an order stay together and share the order's cells; two
// orders of one day and branch never run into each other.
TEST_F(DeliveryListTest, OrdersKeepTheirLinesTogetherAndCountOnce) {
  const qint64 x = Add({.lines = 3, .sendStatus = "2", .sendDt = "2024-05-10"});
  const qint64 y = Add({.lines = 2, .ship = "2", .sendStatus = "1", .sendDt = "2024-05-09", .inAgent = 3,
                        .start = "2024-05-10"});
  const qint64 z = Add({.lines = 2, .ship = "3", .sendStatus = "7", .sendDt = "2024-05-09", .inAgent = 3});
  const qint64 w0 = Add({.status = "1", .ship = "4"});
  Add({.status = "4"});            // cancelled
  Add({.ship = "0"});              // collected at the shop
  Add({.ship = "5"});              // other
  Add({.status = "2", .ship = "1"});  // back already: counted, not listed
  // An order without a shipping kind is neither counted nor listed.
  Exec("UPDATE RentOrder SET InShip = NULL WHERE RentKey = ?", {Add({})});

  auto& w = Open<frmRent_Send>();
  EXPECT_EQ(w.TabControl->Tab(), 1);
  // The five deliveries are x, y, z, w0 and the returned order. Only x has send status 2; y alone
  // starts on 2024-05-10, the day x was sent, which gives 1 for each of today's counters.
  EXPECT_EQ(Panels(w), (QStringList{"배송건수 : 5 건", "배송완료 : 1 건", "금일대여예정 : 1 건", "금일배송완료 : 1 건"}));
  // Orders without a send date come first, then the earlier send dates; an order's key repeats
  // once per goods line. x is missing because this tab leaves out what is delivered.
  EXPECT_EQ(Keys(w), (QList<qint64>{w0, y, y, z, z}));
  w.TabControl->ClickTab(0);
  ASSERT_EQ(Keys(w), (QList<qint64>{w0, y, y, z, z, x, x, x}));
  Spread* s = w.fpSpread;
  EXPECT_FALSE(s->SpanAt(5, 1).IsSpan());
  // Rows 2-3 are y, 4-5 are z and 6-8 are x. y and z share send date and branch, so a merge by
  // equal cell values instead of by order would give one span of four.
  for (int col : {1, 2, 5, 10, 13, 21, 26, 27}) {
    EXPECT_EQ(s->SpanAt(col, 2).numRows, 2) << col;
    EXPECT_EQ(s->SpanAt(col, 4).numRows, 2) << col;
    EXPECT_EQ(s->SpanAt(col, 6).numRows, 3) << col;
  }
  // These columns differ from line to line, so they stay unmerged even inside the three lines of
  // x.
  for (int col = 14; col <= 20; ++col) EXPECT_FALSE(s->SpanAt(col, 6).IsSpan()) << col;
  // The row numbers: merged for every order but the last.
  EXPECT_EQ(s->SpanAt(0, 2).numRows, 2);
  EXPECT_EQ(s->SpanAt(0, 4).numRows, 2);
  EXPECT_FALSE(s->SpanAt(0, 6).IsSpan());
  EXPECT_EQ(s->GetText(2, 1), "미배송");
  EXPECT_EQ(s->GetText(2, 2), "미발송");
  EXPECT_EQ(s->GetText(2, 4), "미발송");  // an unknown state is not sent
  EXPECT_EQ(s->GetText(2, 6), "발송완료");
  EXPECT_EQ(s->GetText(7, 2), "퀵서비스");
  w.TabControl->ClickTab(2);
  EXPECT_EQ(Keys(w), (QList<qint64>{x, x, x}));
}

TEST_F(DeliveryListTest, DateKindsPickTheChosenDaysAndABranchUserSeesTheOwnOrders) {
  const qint64 a = Add({.sendDt = "2024-05-09", .rAgent = 3});
  const qint64 b = Add({.sendDt = "2024-05-10", .inAgent = 3, .start = "2024-05-11"});
  const qint64 c = Add({.start = "2024-05-09"});
  auto& w = Open<frmRent_Send>();
  w.TabControl->ClickTab(0);
  // Kind 1 filters by send date, kind 2 by planned start, and kind 0 ignores the dates. Both ends
  // of the range count. The rows keep the send date order under every kind: a starts a day after b
  // but still comes first.
  const struct {
    int kind;
    QDate from, to;
    QList<qint64> want;
  } cases[] = {{1, {2024, 5, 9}, {2024, 5, 9}, {a}},
               {1, {2024, 5, 9}, {2024, 5, 10}, {a, b}},
               {2, {2024, 5, 9}, {2024, 5, 9}, {c}},
               {2, {2024, 5, 11}, {2024, 5, 12}, {a, b}},
               {0, {2024, 5, 9}, {2024, 5, 9}, {c, a, b}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    w.CbDays->setCurrentIndex(k.kind);
    w.DtpDt(0)->setDate(k.from);
    w.DtpDt(1)->setDate(k.to);
    w.BtnSerch_Click();
    EXPECT_EQ(Keys(w), k.want);
  }
  w.Unload();

  // The branch of the order scopes both the counters and the list.
  LoginAs(0, "1", 3);
  // Both a and b carry branch 3, but a has it in RAgentCd and b in InAgentCd. Seeing only a proves
  // that RAgentCd decides.
  auto& branch = Open<frmRent_Send>();
  branch.TabControl->ClickTab(0);
  EXPECT_EQ(branch.PlMain(0)->text(), "배송건수 : 1 건");
  EXPECT_EQ(Keys(branch), QList<qint64>{a});
  EXPECT_TRUE(branch.CbSerchCd(2)->isEnabled());
}

// The planned start in the form of the date display setting, and its width.
TEST_F(DeliveryListTest, ThePlannedStartFollowsTheDateSetting) {
  const qint64 key = Add({.start = "2024-05-12"});
  Exec("INSERT INTO Setup (SetupNo) VALUES (1)");
  const struct {
    const char* setting;
    const char* shown;
    // The least width expected; the unknown setting 7 shows the same text as 0 but asks for less
    // width.
    double width;
  } cases[] = {{"0", "24년 05월 12일 10시 00분", 18}, {"1", "2024-05-12 10:00", 13}, {"2", "24-05-12 10:00", 11},
               {"7", "24년 05월 12일 10시 00분", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Exec("UPDATE Setup SET StpType3 = ?", {QString::fromLatin1(c.setting)});
    // The setup must be read again after the update and before the window opens, because the
    // columns are made at load.
    ReadSetup();
    auto& w = Open<frmRent_Send>();
    EXPECT_EQ(w.fpSpread->GetText(6, RowOf(w.fpSpread, key)), QString::fromUtf8(c.shown));
    // The setting's width, widened where the house font needs more for a
    // value in digits (one in words may be cut short).
    EXPECT_GE(w.fpSpread->ColWidth(6), c.width);
    const QString shown = QString::fromUtf8(c.shown);
    if (!shown.contains(u'년'))
      EXPECT_GE(w.fpSpread->ColWidthInPixels(6),
                QFontMetrics(w.fpSpread->FontAt(6, 1)).horizontalAdvance(shown) + 4);
    w.Unload();
  }
}

TEST_F(DeliveryListTest, CommandsWithoutARowAndTheKeys) {
  auto& w = Open<frmRent_Send>();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  // On an empty list both commands return silently; the message about choosing a row needs rows in
  // the grid.
  w.BtnFunc_Click(0);
  w.BtnFunc_Click(1);
  EXPECT_TRUE(Messages().isEmpty());
  const qint64 key = Add({});
  w.BtnSerch_Click();
  // Emptying the key cell gives an active row without an order, which the commands must refuse
  // with a message and without opening an editor.
  w.fpSpread->SetText(1, 1, "");
  w.fpSpread->SetActiveCell(1, 1);
  w.fpSpread_DblClick(4, 1);  // the double click is "배송처리"
  EXPECT_EQ(LastMessage().text, "배송처리 : 배송처리 하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "배송처리");
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_FALSE(forms::Find("dlgUpdateSend"));
  EXPECT_FALSE(forms::Find("dlgUpdateOrderStep2"));
  Q_UNUSED(key);

  // Messaging gets the name and the hidden e-mail column.
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  Exec("UPDATE Customer SET MailAddr = 'send@x.kr'");
  // The new search brings back the key emptied above and reads the address just stored.
  w.BtnSerch_Click();
  w.BtnFunc_Click(7);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_FALSE(shown[0].isEmpty());
  EXPECT_EQ(shown[0][0], "1|" + w.fpSpread->GetText(10, 1) + "|send@x.kr");
  EXPECT_EQ(w.fpSpread->MaxCols(), 27);
}

}  // namespace
