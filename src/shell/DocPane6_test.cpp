// Goods free to rent (DocPane6) and consumables due (DocPane3).
#include "DocPane3.h"
#include "DocPane6.h"
#include "ShellScreens.h"
#include "core/ModfuncModule.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

QString Day(const QDate& d) { return d.toString("yyyy-MM-dd"); }

// Logs in with branch 0, which sees the goods of all branches, and seeds two branches, two
// categories and one customer. The tests add items with Good and rentals with OnOrder.
class GoodsPaneTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점'), (2, '해운대점')");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('G000000001', '카메라', 1), ('G000000002', '조명', 1)");
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수')");
  }
  void TearDown() override {
    MarrowbyTest::TearDown();
    // The MDI area is a local of the test that sets it, so the registry has to forget its address
    // before the next test.
    forms::SetMdiArea(nullptr);
  }

  // Returns the new item's key as the highest GoodCd. The braced list is evaluated left to right,
  // so serial_ has already been raised when GoodMNo is built: the first item gets SN1 and
  // C000000001.
  int Good(const QString& mst, const QVariant& name, const char* status = "0", QVariant agent = QVariant()) {
    Exec("INSERT INTO Good_Sub (MstCd_1, GoodNm, GoodStatus, GoodAgentCd, SerialNo, GoodMNo) VALUES (?, ?, ?, ?, ?, ?)",
         {mst, name, status, agent, QString("SN%1").arg(++serial_), QString("C%1").arg(serial_, 9, 10, QChar('0'))});
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toInt();
  }
  // Writes one order with a line for each entry of goods, numbered from 1. The first entry is also
  // the order's own item, and a null entry makes a line without an item.
  void OnOrder(const char* status, const QVariantList& goods) {
    Exec("INSERT INTO RentOrder (RStatus, CustCd, RGoodCd, S_Dt, E_Dt) VALUES (?, 1, ?, ?, ?)",
         {status, goods.value(0), Day(QDate::currentDate()), Day(QDate::currentDate().addDays(3))});
    const int key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
    for (int i = 0; i < goods.size(); ++i)
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, ?, ?)", {key, i + 1, goods.at(i)});
  }
  int serial_ = 0;
};

// Eight items are named A7 IV. The one that is out and the four with status 2, 3, 4 or 6 drop out,
// which leaves three: the plain one, the reserved one and the one in repair.
TEST_F(GoodsPaneTest, FreeGoodsCountWhatCanBeRented) {
  const int out1 = Good("G000000001", "A7 IV");
  Good("G000000001", "A7 IV");
  const int reserved = Good("G000000001", "A7 IV");
  Good("G000000001", "A7 IV", "1");  // in repair: still the business's
  Good("G000000001", "A7 IV", "2");  // sold
  Good("G000000001", "A7 IV", "3");  // disposed
  Good("G000000001", "A7 IV", "4");  // excluded
  Good("G000000001", "A7 IV", "6");  // stolen
  Good("G000000001", QVariant());    // no name
  Good("G000000002", "LED 패널", "0", 2);
  Good("G000000001", "FX3", "0", 1);
  OnOrder("1", {out1, QVariant()});  // goods out, with a line without item
  OnOrder("0", {reserved});

  auto& p = forms::Get<DocPane6>();
  p.Load();
  p.CallData();
  EXPECT_EQ(GridRows(p.fpSpread, 3), (QStringList{"카메라|A7 IV|3", "카메라|FX3|1", "조명|LED 패널|1"}));
  // The pane shows its rows uncounted, so the label beside the title stays empty.
  EXPECT_TRUE(p.lblCnt->text().isEmpty());

  // Branch 1 owns just the FX3. The A7 IV items have no branch and the LED panel belongs to branch
  // 2, so both groups disappear.
  gAgentCd = 1;
  p.CallData();
  EXPECT_EQ(GridRows(p.fpSpread, 3), QStringList{"카메라|FX3|1"});
  EXPECT_EQ(gBusy, 0);
}

// The numbers are padded to two digits so that text order equals insertion order: 상품00 to 상품09 are
// shown and 상품10 is cut off.
TEST_F(GoodsPaneTest, FreeGoodsShowTheFirstTenGroups) {
  QStringList expected;
  for (int i = 0; i < 11; ++i) {
    const QString name = QString("상품%1").arg(i, 2, 10, QChar('0'));
    Good("G000000001", name);
    expected << "카메라|" + name + "|1";
  }
  auto& p = forms::Get<DocPane6>();
  p.Load();
  p.CallData();
  EXPECT_EQ(GridRows(p.fpSpread, 3), expected.mid(0, 10));
}

TEST_F(GoodsPaneTest, FreeGoodsMoreOpensTheStatusOverviewByGoodsName) {
  QMdiArea area;
  forms::SetMdiArea(&area);
  // A status screen with gType 0 is already open. The button must replace it, so the test expects
  // another form object with gType 2.
  Form* old = ScreenInstance("frmGoodCurStatus", "분류별현황");
  old->setProperty("gType", QVariant::fromValue(qint16(0)));
  BringForward(old, ScreenKind::MdiChild);
  auto& p = forms::Get<DocPane6>();
  p.Load();
  p.BtnMore->click();
  Form* f = forms::Find("frmGoodCurStatus");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, old);
  EXPECT_EQ(f->property("gType").toInt(), 2);
  EXPECT_TRUE(f->IsMdiChild());
}

class ConsumablesPaneTest : public GoodsPaneTest {
 protected:
  // Adds a service record for an item. The supply is inserted when its name is new, so records
  // with the same supply name share one SupplyID. With seq 0 the record counts as the current one;
  // the test below uses seq 1 for a superseded one.
  void Service(int good, const QVariant& due, int seq = 0, const char* supply = "필터") {
    Exec("INSERT INTO Good_Supply (SpNm) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM Good_Supply WHERE SpNm = ?)",
         {supply, supply});
    const int supplyId = Scalar("SELECT SupplyID FROM Good_Supply WHERE SpNm = ?", {supply}).toInt();
    Exec("INSERT INTO Good_Service (GoodCd, RSeq, SupplyID, RpSDt, RpEDt, RpCycle) VALUES (?, ?, ?, '2020-01-01', ?, 90)",
         {good, seq, supplyId, due});
  }
};

// Six records go in and three come out. The one due a day after the end of next month, the
// superseded one and the one without a date are left out.
TEST_F(ConsumablesPaneTest, DueUpToEndOfNextMonthMostOverdueFirstCurrentRecordsOnly) {
  const QDate today = QDate::currentDate();
  const QDate next = today.addMonths(1);
  // addMonths clamps the day, so 31 January becomes the last day of February and the month is
  // still the right one.
  const QDate lastOfNext(next.year(), next.month(), next.daysInMonth());
  const int head = Good("G000000001", "A7 IV");
  const int branch = Good("G000000001", "FX3", "0", 1);
  Service(head, Day(today));
  Service(head, Day(today.addYears(-1)), 0, "배터리");
  Service(branch, Day(lastOfNext));
  Service(branch, Day(lastOfNext.addDays(1)));       // the month after next
  Service(head, Day(today.addYears(-2)), 1, "렌즈");  // superseded by a later replacement
  Service(head, QVariant());                         // no date

  auto& p = forms::Get<DocPane3>();
  p.Load();
  p.CallData();
  Spread* g = p.fpSpread;
  // The day count is negative for a date that has passed: one year ago gives -365일, or -366일
  // across a leap day.
  const QString d1 = QString::number(today.daysTo(today.addYears(-1))) + "일";
  const QString d3 = QString::number(today.daysTo(lastOfNext)) + "일";
  QStringList shown;
  for (int r = 1; r <= g->MaxRows(); ++r)
    shown << QStringList{g->GetText(4, r), g->GetText(6, r), g->GetText(8, r), g->GetText(9, r), g->GetText(10, r)}
                 .join('|');
  EXPECT_EQ(shown, (QStringList{"A7 IV|배터리|" + Day(today.addYears(-1)) + "|" + d1 + "|본사",
                                "A7 IV|필터|" + Day(today) + "|0일|본사",
                                "FX3|필터|" + Day(lastOfNext) + "|" + d3 + "|강남점"}));
  EXPECT_EQ(p.lblCnt->text(), "(3건)");
  // Column 2 holds the goods key that the double-click passes to the editor.
  EXPECT_EQ(g->GetText(2, 1).toInt(), head);

  gAgentCd = 1;
  p.CallData();
  ASSERT_EQ(g->MaxRows(), 1);
  EXPECT_EQ(g->GetText(4, 1), "FX3");
}

// The double-click is tried first with a key in the row, then with the key blanked.
TEST_F(ConsumablesPaneTest, DoubleClickOpensTheGoodsEditorModally) {
  const int good = Good("G000000001", "A7 IV");
  Service(good, Day(QDate::currentDate()));
  auto& p = forms::Get<DocPane3>();
  p.Load();
  p.CallData();
  // Set inside the modal handler, so the test fails if the editor never opens and the checks in
  // the handler never run.
  bool shown = false;
  OnModal("dlgUpdateGood_Sub", [&](Form& f) {
    shown = true;
    auto& editor = dynamic_cast<dlgUpdateGood_Sub&>(f);
    EXPECT_EQ(f.Caption(), "상품 수정");
    EXPECT_EQ(editor.Label6->text(), "상품 수정");
    EXPECT_EQ(editor.pFrm, "DocPane3");
    EXPECT_FALSE(editor.pboolAdd);
    EXPECT_EQ(editor.record.key, QString::number(good));
    EXPECT_EQ(editor.txtUpdate(3)->text(), "A7 IV");
  });
  p.fpSpread_DblClick(4, 1);
  EXPECT_TRUE(shown);

  // With the key cell empty the row counts as not chosen, and the user gets a message instead of
  // the editor.
  p.fpSpread->SetText(2, 1, "");
  p.fpSpread_DblClick(4, 1);
  EXPECT_EQ(LastMessage().title, "상품 수정");
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
}

}  // namespace
