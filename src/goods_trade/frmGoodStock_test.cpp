// The consumables stock list on a few movements at a fixed clock
// (2024-03-05 10:00): the tabs and date criteria, the counters, the keys that
// open the editor, the delete and the branch scope.
#include "goods_trade/frmGoodStock.h"

#include "core/DBConnect.h"
#include "core/ListWindow.h"
#include "goods_trade/GoodsStockTest.h"
#include "goods_trade/dlgUpdateGoodStock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Adds no movements of its own: each test enters what it needs, mostly before opening the list,
// and keeps the returned keys to compare with the grid.
class StockListTest : public GoodsStockTest {
 protected:
  void TearDown() override {
    // The editor is unloaded before the list that opens it.
    for (const char* name : {"dlgUpdateGoodStock", "frmGoodStock"})
      if (Form* f = forms::Find(name)) f->Unload();
    GoodsStockTest::TearDown();
  }
  frmGoodStock& OpenList() {
    auto& w = forms::Get<frmGoodStock>();
    w.Load();
    // The window is really shown, as the scroll test needs a grid that has been laid out.
    w.show();
    w.Activate();
    return w;
  }
  // Column 1 holds the key of the movement, so the result shows both which rows are there and in
  // what order.
  static QStringList Keys(frmGoodStock& w) {
    QStringList keys;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) keys << w.fpSpread->GetText(1, r);
    return keys;
  }
};

TEST_F(StockListTest, TheFirstOpeningListsEveryRowNewestFirstWithItsCounters) {
  // The receipts are chosen to add up to 1,234,500: 1,224,000 without a VAT value plus 10,500 with
  // its 955 already inside. The issue has its VAT on top, 1,000 + 100.
  const qint64 old = AddStock("0", "2023-11-02", 11, 2, 1234500 - 10500, "1", QVariant());
  const qint64 included = AddStock("0", "2024-03-04", 11, 1, 10500, "2", 955);
  const qint64 issue = AddStock("1", "2024-03-05", 13, 1, 1000, "1", 100, 1, 5);
  auto& w = forms::Get<frmGoodStock>();
  w.Load();
  // Loading alone reads no list: the counters stay bare until the window is activated.
  EXPECT_EQ(w.PlMain(1)->text(), "출고건수 :");
  EXPECT_EQ(w.PlMain(3)->text(), "출고금액 :");
  w.show();
  w.Activate();
  EXPECT_EQ(Keys(w), (QStringList{QString::number(issue), QString::number(included), QString::number(old)}));
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "출고");
  EXPECT_EQ(w.fpSpread->GetText(6, 1), "필터상사");
  EXPECT_EQ(w.fpSpread->GetText(12, 1), "강남점");
  EXPECT_EQ(w.fpSpread->GetText(12, 2), "본사");
  EXPECT_EQ(w.PlMain(0)->text(), "입고건수 : 2건");
  EXPECT_EQ(w.PlMain(2)->text(), "입고금액 : 1,234,500원");  // the "포함" row at its amount
  EXPECT_EQ(w.PlMain(1)->text(), "출고건수 : 1건");
  EXPECT_EQ(w.PlMain(3)->text(), "출고금액 : 1,100원");
}

// No paging: every movement found is a row, and the status bar counts them.
// The first hundred show at once; the rest come when the user scrolls past
// them, the user kept where he was, and every later search reads them all.
TEST_F(StockListTest, TheListShowsEveryRowFound) {
  QList<qint32> counted;
  // The hook records the counts reported for this list; the former one is kept so that it can be
  // put back.
  const RecordCountHook previous = SetRecordCountHook([&](const QString& title, qint32 count, qint32) {
    if (title == "재고관리") counted << count;
  });
  QStringList keys;
  // Every fourth movement is an issue, from 0 to 128, which makes 33 issues and 97 receipts. The
  // dates rise with i and the list runs newest first, so the keys are put in front.
  for (int i = 0; i < 130; ++i)
    keys.prepend(QString::number(AddStock(i % 4 == 0 ? "1" : "0", QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate),
                                          11, 1, 100 + i)));
  auto& w = OpenList();
  // The grid holds the first hundred while the status bar and the counters already speak of 130.
  EXPECT_EQ(Keys(w), keys.mid(0, 100));
  EXPECT_EQ(counted, QList<qint32>{130});
  EXPECT_EQ(w.PlMain(0)->text(), "입고건수 : 97건");
  EXPECT_EQ(w.PlMain(1)->text(), "출고건수 : 33건");

  QScrollBar* bar = w.fpSpread->View()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // The signal of the scroll bar is handled within this call, so the rest has been read when it
  // returns.
  bar->setValue(bar->maximum());
  const int at = bar->value();
  EXPECT_EQ(Keys(w), keys);
  EXPECT_EQ(bar->value(), at);
  // A guard left standing would make the list ignore later scrolling and tab clicks.
  EXPECT_EQ(gBusy, 0);
  // No scrolling this time: the list remembers that the user went past the first rows and reads
  // them all.
  w.BtnSerch_Click();
  SetRecordCountHook(previous);
  EXPECT_EQ(Keys(w), keys);
  EXPECT_EQ(counted, (QList<qint32>{130, 130}));
}

TEST_F(StockListTest, TabsSetTheDateCriterionAndTheSearchIsLiteral) {
  AddStock("0", "2024-02-28", 11, 1, 100);
  const qint64 march = AddStock("0", "2024-03-05", 11, 1, 100);
  AddStock("1", "2024-03-02", 13, 1, 100);
  Exec("UPDATE Good_Stock SET Remark = '100% 교체' WHERE SKey = ?", {march});
  auto& w = OpenList();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  // Setting the tab and calling its handler are separate steps here; the handler moves the date
  // criterion and searches.
  w.TabControl->SetTab(1);
  w.TabControl_Click();
  EXPECT_EQ(w.CbDays->currentText(), "입고일시");
  EXPECT_EQ(Keys(w), QStringList{QString::number(march)});
  // Shows that the tab and the date criterion can be set apart: receipts searched by issue date
  // give no rows, yet the counters show 0 and not bare captions.
  w.CbDays->setCurrentIndex(2);  // 출고일시 on the receipts tab
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "입고건수 : 0건");
  w.TabControl->SetTab(0);
  w.TabControl_Click();
  EXPECT_EQ(w.CbDays->currentText(), "- 일시검색 -");
  w.CbSerch->setCurrentIndex(2);
  // The blanks around the text must not count, and the percent sign must be found as a character
  // of the remark.
  w.TxtSerch->setText(" 100% ");
  w.BtnSerch_Click();
  EXPECT_EQ(Keys(w), QStringList{QString::number(march)});
  // As a pattern this would fit "100% 교체"; taken literally it finds nothing.
  w.TxtSerch->setText("1%0");
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

TEST_F(StockListTest, F1OpensAReceiptAndF2AnIssue) {
  auto& w = OpenList();
  for (const auto& [key, caption] : {std::pair{Qt::Key_F1, "입고 등록"}, std::pair{Qt::Key_F2, "출고 등록"}}) {
    bool shown = false;
    // The handler stands in for the user while the dialog is open, and unloads it so that the key
    // press can return.
    OnModal("dlgUpdateGoodStock", [&](Form& f) {
      shown = true;
      EXPECT_EQ(f.Caption(), caption);
      EXPECT_EQ(static_cast<dlgUpdateGoodStock&>(f).pFrm, "frmGoodStock");
      f.Unload();
    });
    w.Form_KeyDown(key, Qt::NoModifier);
    // Needed because the checks inside the handler would not run at all if no dialog opened.
    EXPECT_TRUE(shown) << caption;
  }
}

TEST_F(StockListTest, AnEditRefreshesTheListAndKeepsTheRowActive) {
  AddStock("0", "2024-03-04", 11, 1, 100);
  const qint64 older = AddStock("0", "2024-03-01", 11, 1, 100);
  auto& w = OpenList();
  // Row 2 is the older movement, the one to be edited.
  w.fpSpread->SetActiveCell(1, 2);
  OnModal("dlgUpdateGoodStock", [&](Form& f) {
    auto& d = static_cast<dlgUpdateGoodStock&>(f);
    EXPECT_EQ(d.Caption(), "입고 수정");
    // The new date makes the edited movement the newest, so it moves from row 2 to row 1. The
    // active row must follow its key and not stay at position 2.
    d.MonthView_DateClick(QDate(2024, 3, 5));
    // The answer is laid ready beforehand, since the message comes up during the click.
    Answer(vbOK);
    d.BtnFunc_Click(0);
  });
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(Keys(w).first(), QString::number(older));
  EXPECT_EQ(w.fpSpread->ActiveRow(), 1);
}

TEST_F(StockListTest, ADeleteAsksThenSaysWhenTheRowWasGone) {
  const qint64 key = AddStock("0", "2024-03-05", 11, 1, 100);
  auto& w = OpenList();
  w.fpSpread->SetActiveCell(1, 1);
  // With No there is just the question, and the row stays in the table.
  Answer(vbNo);
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 2024-03-05일에 입고된 내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[0].title, "입출고 삭제");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Stock").toInt(), 1);
  ClearMessages();
  // Two answers for two messages: Yes to the question, OK to the result.
  Answer(vbYes);
  Answer(vbOK);
  // The button of index 2 leads to the same delete as F4.
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, "소모품 삭제 : 정상적으로 입출고 내역이 삭제 되었습니다.");
  EXPECT_EQ(Messages()[1].title, "삭제완료");
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);

  // Gone meanwhile: the no-row message, never the success.
  AddStock("1", "2024-03-05", 11, 1, 100);
  w.BtnSerch_Click();
  // Deletes behind the list's back: the grid still shows the row, so the command can be started,
  // but its statement changes nothing.
  Exec("DELETE FROM Good_Stock");
  ClearMessages();
  Answer(vbYes);
  Answer(vbOK);
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(Messages()[1].text.endsWith(kNoRowChangedMessage)) << Messages()[1].text.toStdString();
  Q_UNUSED(key);
}

TEST_F(StockListTest, ABranchUserSeesItsOwnRowsOnly) {
  // One movement each for branch 1, for branch 2 and for no branch; the user of branch 1 must see
  // the first alone.
  AddStock("0", "2024-03-05", 11, 1, 100, "0", QVariant(), 1);
  AddStock("0", "2024-03-05", 11, 1, 100, "0", QVariant(), 2);
  AddStock("0", "2024-03-05", 11, 1, 100);
  LoginAs(0, "0", 1);
  auto& w = OpenList();
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  // Choosing another branch narrows the list further and does not lift the limit to the user's
  // own, so no row is left.
  w.CbAgent->setCurrentIndex(w.CbAgent->findText("부산점"));
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

}  // namespace
