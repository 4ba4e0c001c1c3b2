// The history view of one item: four kinds over a period.
#include "codes/CodePickerTargets.h"
#include "goods/dlgGoodDetailView.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QGroupBox>
#include <QRadioButton>

using namespace vb;

namespace {

class GoodsDetailViewTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // The default period opened in 2025: 2023-01-01 to 2025-12-31.
    FixClock("2025-06-15 10:00");
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점')");
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (1, '김민수'), (2, '이영희')");
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (1, '하나캐피탈')");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('G000000001', '카메라', 1)");
    for (int key : {1, 2})
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, MstCd_1) VALUES (?, ?, ?, 'G000000001')",
           {key, QString("C00000000%1").arg(key), QString("상품%1").arg(key)});
    // Each kind: the first day in, the day before out, the last day in (with
    // an unknown branch 99), and a row of the other item.
    Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, CustCd, GoodCd, S_Dt, E_AgentCd, ResultAmt, PaidAmt, RegDt) VALUES "
         "(101, 'A1', '2', 1, 1, '2023-01-01', NULL, 50000, 20000, '2023-01-01'), "
         "(102, 'A2', '0', 1, 1, '2022-12-31', NULL, 1, 1, '2022-12-31'), "
         "(103, 'A3', '1', 2, 1, '2025-12-31', 99, 10000, NULL, '2025-12-31'), "
         "(104, 'A4', '0', 2, 2, '2024-05-01', 1, 5, 5, '2024-05-01')");
    Exec("INSERT INTO Good_Supply (SupplyID, SpNm) VALUES (5, '필터')");
    Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt, Remark) VALUES "
         "(201, 1, 1, 5, '2023-01-01', '2023-04-01', 90, 3000, '교환'), "
         "(202, 1, 0, 5, '2025-12-31', '2026-03-31', 90, 3500, NULL), "
         "(203, 1, 0, 5, '2022-12-31', '2023-03-31', 90, 1, NULL), "
         "(204, 1, 0, 5, '2024-01-01', '2024-04-01', 90, 3200, NULL), "
         "(205, 2, 0, 5, '2024-01-01', '2024-04-01', 90, 1, NULL)");
    Exec("INSERT INTO Good_HarMst (HarMstCd, GoodCd, HarCorpCd, AgentCd) VALUES (1, 1, 1, NULL), (2, 1, 1, 99), "
         "(3, 2, 1, 1)");
    Exec("INSERT INTO Good_HarSub (HarSubCd, HarMstCd, PaidDt, PaidCount, PaidAmt, Remark) VALUES "
         "(301, 1, '2023-01-01', 1, 100000, '첫회'), (302, 1, '2022-12-31', 0, 1, NULL), "
         "(303, 2, '2025-12-31', 2, 100000, NULL), (304, 3, '2024-01-01', 1, 1, NULL)");
    // Rentals: a refund, a cancelled order, an order carrying the item twice.
    Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd, S_Dt, E_Dt, S_Time, S_Min, RentToTalAmt) VALUES "
         "(401, '3', 2, '2023-01-01', '2023-01-03', '09', '00', 100000), "
         "(402, '4', 2, '2024-06-01', '2024-06-02', '09', '00', 5000), "
         "(403, '1', 1, '2025-12-31', '2026-01-02', '10', '30', 50000), "
         "(404, '3', 1, '2022-12-31', '2023-01-01', '09', '00', 7000), "
         "(405, '3', 1, '2024-02-01', '2024-02-02', '09', '00', 9000)");
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (401, 1, 1), (402, 1, 1), (403, 1, 1), (403, 2, 1), "
         "(404, 1, 1), (405, 1, 2)");
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, PaidAmt) VALUES (401, 2, '0', 80000), "
         "(401, 2, '2', 10000), (401, 2, '1', 50000), (402, 2, '0', 5000)");
  }
  void TearDown() override {
    for (const char* name : {"dlgGoodDetailView", "dlgUpdateGood_Sub"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // As the goods editor opens it; the first activation loads.
  dlgGoodDetailView& Open(const QString& kind, const QString& title, const QString& goodCd = "1") {
    auto& d = forms::Get<dlgGoodDetailView>();
    d.nType = kind;
    d.nGoodCd = goodCd;
    d.SetCaption(title);
    d.Frame1->setTitle(title);
    d.Load();
    d.Activate();
    return d;
  }
  static std::string Text(const QStringList& rows) { return rows.join('\n').toStdString(); }
};

TEST_F(GoodsDetailViewTest, EachKindListsTheItemsRowsOfThePeriodInItsOrder) {
  const struct {
    const char* kind;
    const char* title;
    int cols;
    QStringList rows;
  } cases[] = {
      // Newest receipt first; NULL branch "본사", unknown branch empty; missing paid counts 0.
      {"1", "수리내역", 11,
       {"103|진행중|2025-12-31|이영희|||||10,000||10,000", "101|완료|2023-01-01|김민수||||본사|50,000|20,000|30,000"}},
      // The current replacement before superseded ones, each newest first.
      {"2", "소모품", 7,
       {"202|2025-12-31|필터|90|2026-03-31|3,500|", "204|2024-01-01|필터|90|2024-04-01|3,200|",
        "201|2023-01-01|필터|90|2023-04-01|3,000|교환"}},
      {"3", "할부내역", 9,
       {"303|2025-12-31|하나캐피탈||2|100,000|||2", "301|2023-01-01|하나캐피탈||1|100,000|본사|첫회|1"}},
      // One row per line; cancelled orders never; open = total - (paid - refunded).
      {"4", "대여내역", 6,
       {"403|출고중|2025-12-31~2026-01-02|김민수|50,000|50,000", "403|출고중|2025-12-31~2026-01-02|김민수|50,000|50,000",
        "401|완료|2023-01-01~2023-01-03|이영희|100,000|30,000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto& d = Open(c.kind, c.title);
    EXPECT_EQ(d.DtpDt(0)->Date(), QDate(2023, 1, 1));
    EXPECT_EQ(d.DtpDt(1)->Date(), QDate(2025, 12, 31));
    EXPECT_EQ(d.fpSpread->MaxCols(), c.cols);
    EXPECT_EQ(Text(GridRows(d.fpSpread)), Text(c.rows));
    EXPECT_TRUE(d.fpSpread->IsColHidden(1));
    EXPECT_EQ(gBusy, 0);
    d.Form_KeyDown(Qt::Key_Escape, {});
    EXPECT_FALSE(IsFormLoaded("dlgGoodDetailView"));
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GoodsDetailViewTest, TypedAndPickedDatesReloadAndAnUnknownKindDoesNothing) {
  auto& d = Open("1", "수리내역");
  ASSERT_EQ(d.fpSpread->MaxRows(), 2);
  // Typing a date reloads at once, so the export shows what the pickers say.
  d.DtpDt(0)->TypeDate(QDate(2024, 1, 1));
  ASSERT_EQ(d.fpSpread->MaxRows(), 1);
  EXPECT_EQ(d.fpSpread->GetText(1, 1), "103");
  const QString folder = Home() + "/exports";
  QDir().mkpath(folder);
  testhooks::QueueFileAnswer(folder);
  d.Form_KeyDown(Qt::Key_F6, {});
  const QStringList files = QDir(folder).entryList({"수리내역*.xlsx"});
  ASSERT_EQ(files.size(), 1);
  workbook::WorkbookReader reader;
  workbook::SheetData sheet;
  ASSERT_TRUE(reader.Open(folder + "/" + files[0]));
  ASSERT_TRUE(reader.ReadSheet(0, sheet));
  EXPECT_EQ(sheet.RowCount(), 2);  // the heading and the one repair of the typed period
  d.DtpDt(1)->TypeDate(QDate(2025, 12, 30));
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  // Closing the calendar reloads, even with the date unchanged.
  Exec("INSERT INTO Good_AS (ASKey, ASNo, ASStatus, CustCd, GoodCd, S_Dt, RegDt) VALUES (105, 'A5', '0', 1, 1, '2025-12-30', "
       "'2025-12-30')");
  d.DtpDt(1)->PickDate(QDate(2025, 12, 30));
  EXPECT_EQ(d.fpSpread->MaxRows(), 1);
  d.DtpDt(0)->PickDate(QDate(2026, 1, 1));  // From after To: no rows, no message
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  d.Unload();

  for (const char* kind : {"5", "", "x"}) {
    auto& u = Open(kind, "?");
    u.DtpDt(0)->TypeDate(QDate(2024, 1, 1));
    EXPECT_EQ(u.fpSpread->MaxRows(), 0);
    u.Unload();
  }
  // No item: the grid keeps what it shows and nothing is asked.
  auto& e = Open("1", "수리내역", " ");
  EXPECT_EQ(e.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(GoodsDetailViewTest, TheEditorsDetailButtonOpensTheTabsKindWithItsTitle) {
  auto& editor = forms::Get<dlgUpdateGood_Sub>();
  editor.pboolAdd = false;
  OnModal("dlgUpdateGood_Sub", [](Form&) {});
  editor.Sp_GetGood(1);
  editor.show();
  editor.OptTab_Click(4);
  bool shown = false;
  OnModal("dlgGoodDetailView", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgGoodDetailView&>(f);
    EXPECT_EQ(d.Caption(), "대여내역");
    EXPECT_EQ(d.Frame1->title(), "대여내역");
    EXPECT_EQ(d.nGoodCd, "1");
    EXPECT_EQ(d.fpSpread->MaxRows(), 3);
    EXPECT_EQ(d.fpSpread->GetText(6, 3), "30,000");
  });
  editor.BtnSubFunc_Click(4);
  EXPECT_TRUE(shown);
  // The editor's own tab agrees on the open amount.
  EXPECT_EQ(editor.fpSpread->GetText(6, editor.fpSpread->MaxRows() - 1), "30,000");
}

}  // namespace
