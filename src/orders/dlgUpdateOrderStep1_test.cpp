/*
 * Exercises the goods selection window through its real controls and signals, with a fake order
 * form standing at the receiving end. The fixture seeds goods and one reservation, registers the
 * fake as the window's host and opens the window. Each test then fills the period, searches or
 * reads lines back, moves goods between the two grids, and checks grids, labels, messages or the
 * lines that reach the host. Period texts are mostly written with the boxes' checks switched off,
 * so that malformed periods can reach the code under test. Closing or handing over unloads the
 * window, so a test that goes on must open it again.
 */
#include "orders/dlgUpdateOrderStep1.h"
#include "core/Globals.h"

#include "orders/OrderGoodsHost.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/grid/Spread.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QPushButton>
#include <memory>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// The order form's side of the hand-over, over a fake form that has the
// order form's named controls: the period boxes, PlOrderDate, the goods-line
// grid fpSpreadRent and the rental type CbType. RentListAmt is recorded among
// the fake's calls, with the lines it saw.
class FakeOrderStep2 : public OrderGoodsHost {
 public:
  // Picks up the fake form's controls by name and index, so that the window writes into the same
  // boxes and grid that the tests read afterwards.
  explicit FakeOrderStep2(bool client)
      : form_(new FakeForm(client ? "dlgUpdateOrderCorlin" : "dlgUpdateOrderStep2")), client_(client) {
    form_->Load();
    for (int i = 0; i < 3; ++i) {
      txtSDt.Set(i, form_->LineEdit("txtSDt", i));
      txtEDt.Set(i, form_->LineEdit("txtEDt", i));
    }
    PlOrderDate = form_->Label("PlOrderDate");
    fpSpreadRent = form_->Grid("fpSpreadRent");
    fpSpreadRent->SetMaxCols(7);
    // The grid starts without rows, so lines found later come from a test or from the hand-over.
    fpSpreadRent->SetMaxRows(0);
    CbType = form_->Combo("CbType");
    // The order matters: RentalTypeRow reports the zero-based position, and the coupon case in the
    // hand-over test relies on "쿠폰" being row 3.
    CbType->addItems({"일반", "월정액", "장기", "쿠폰", "기타"});
  }
  ~FakeOrderStep2() override {
    // The QPointer turns null when the form has been destroyed elsewhere, so a form that is
    // already gone is not unloaded a second time.
    if (form_) form_->Unload();
  }
  Form* HostForm() override { return form_; }
  QLineEdit* HostSDt(int i) override { return txtSDt(i); }
  QLineEdit* HostEDt(int i) override { return txtEDt(i); }
  void SetOrderDateCaption(const QString& c) override { PlOrderDate->setText(c); }
  Spread* HostRentGrid() override { return fpSpreadRent; }
  bool IsClientVariant() const override { return client_; }
  int RentalTypeRow() const override { return CbType->currentIndex(); }
  void RentListAmt() override {
    forms::Call(form_, "RentListAmt");
    // Copies the lines at the moment of pricing. Comparing the copy with the final lines shows
    // that the hand-over wrote everything before it asked for prices.
    linesAtPricing = Lines();
  }
  int RentListAmtCalls() const { return form_->Calls().count("RentListAmt()"); }
  // Six columns are joined by "|", and empty cells keep their place: "3|조명 C|SN-3|||8803" has
  // columns 4 and 5 empty.
  QStringList Lines() const { return GridRows(fpSpreadRent, 6); }

  ControlArray<QLineEdit> txtSDt, txtEDt;
  QLabel* PlOrderDate;
  Spread* fpSpreadRent;
  QComboBox* CbType;
  QStringList linesAtPricing;

 private:
  QPointer<FakeForm> form_;
  bool client_;
};

// Gives each test four goods, one of them reserved, and a fake order form registered under the
// empty name, which is the window's default nFrmNm.
class OrderStep1Test : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (3, '부산지점')");
    // The rates drive the rent preview test: item 1 has both AmtD1 and AmtD3, item 2 only AmtD1.
    // The NULL branch codes of items 1, 3 and 4 matter too, as such goods are shown under "본사".
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SerialNo, BarCode, GoodAgentCd, AmtD1, AmtD3) VALUES "
         "(1, 'C01', '카메라 A', '0', 'SN-1', '8801', NULL, 10000, 25000), "
         "(2, 'C02', '카메라 B', '0', 'SN-2', '8802', 3, 15000, 0), "
         "(3, 'C03', '조명 C', '0', 'SN-3', '8803', NULL, 0, 0), "
         "(4, 'C04', '렌즈 D', '0', 'SN-4', '8804', NULL, 0, 0)");
    // Item 4 is reserved in the period.
    Exec("INSERT INTO RentOrder (RentKey, RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
         "VALUES (9, '0', '2030-03-11', '09', '00', '2030-03-13', '09', '00')");
    // Ties item 4 to the reservation from the 11th 09:00 to the 13th 09:00. Against the usual test
    // period, the 10th 10:00 to the 12th 10:00, the two overlap by 25 hours.
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (9, 1, 4)");
    fake_ = std::make_unique<FakeOrderStep2>(false);
    // The lambda looks at fake_ when it is called, not when it is registered. The previous getter
    // is kept so that TearDown can put it back.
    old_ = ordergoods::RegisterHost("", [this] { return static_cast<OrderGoodsHost*>(fake_.get()); });
  }
  void TearDown() override {
    // The old getter goes back before the fake is destroyed, so the registry is not left with a
    // getter for a host that no longer exists.
    ordergoods::RegisterHost("", old_);
    fake_.reset();
    MarrowbyTest::TearDown();
  }
  dlgUpdateOrderStep1& Open() {
    auto& d = forms::Get<dlgUpdateOrderStep1>();
    d.Load();
    d.ShowModeless();
    // Key and focus checks need an active window, because hasFocus is false for widgets in an
    // inactive one.
    QApplication::setActiveWindow(&d);
    return d;
  }
  // Writes the six boxes as the opener does, past the boxes' own checks.
  static void SetPeriod(dlgUpdateOrderStep1& d, const QStringList& six) {
    // Stays raised across all six writes, since the boxes change one by one and the period is
    // inconsistent in between. It must return to 0 afterwards, or the tests that type into the
    // boxes would miss their masks and checks.
    gBusy = -1;
    for (int i = 0; i < 3; ++i) {
      // The list holds start date, hour and minute, then the same three for the return, hence the
      // offset of 3.
      d.txtSDt(i)->setText(six[i]);
      d.txtEDt(i)->setText(six[i + 3]);
    }
    gBusy = 0;
  }
  // Exactly two days, which the labels show as "2일". It starts before the reservation of item 4
  // and ends inside it.
  static QStringList Period() { return {"2030-03-10", "10", "00", "2030-03-12", "10", "00"}; }
  // Hidden rows are skipped, so a removed item counts as gone even if its row is still in the
  // grid. The order is that of the rows, which the hand-over test depends on.
  static QStringList ChosenNames(dlgUpdateOrderStep1& d) {
    QStringList out;
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r)
      if (!d.fpSpread->IsRowHidden(r)) out << d.fpSpread->GetText(5, r);
    return out;
  }
  // Finds a row by the goods code in column 1. Rows count from 1, so 0 means not found. Hidden
  // rows are found too, which lets a test ask whether a moved item's row is hidden.
  static int RowOf(dlgUpdateOrderStep1& d, int goodCd) {
    for (int r = 1; r <= d.fpSpreadTarget->MaxRows(); ++r)
      if (d.fpSpreadTarget->GetText(1, r) == QString::number(goodCd)) return r;
    return 0;
  }

  std::unique_ptr<FakeOrderStep2> fake_;
  ordergoods::HostGetter old_;
};

TEST_F(OrderStep1Test, SearchMoveRemoveAndScan) {
  auto& d = Open();
  EXPECT_EQ(d.fpSpreadTarget->MaxRows(), 0);  // no search before the first request
  SetPeriod(d, Period());
  d.txtEDt(2)->setFocus();
  // Return in the last period box checks the whole period, runs the search and moves the focus on
  // to CbType, all without the search button.
  QTest::keyClick(d.txtEDt(2), Qt::Key_Return);
  EXPECT_TRUE(d.CbType->hasFocus());
  ASSERT_EQ(d.fpSpreadTarget->MaxRows(), 3);  // the reserved item is not offered
  EXPECT_EQ(RowOf(d, 4), 0);
  // Item 2 carries branch code 3 and shows that branch's name from Agent. Item 1 has no branch
  // code and shows "본사".
  EXPECT_EQ(d.fpSpreadTarget->GetText(13, RowOf(d, 2)), "부산지점");
  EXPECT_EQ(d.fpSpreadTarget->GetText(13, RowOf(d, 1)), "본사");
  EXPECT_EQ(d.lblTarCnt->text(), "총 3개의 예약가능한 상품");
  EXPECT_EQ(d.Panel1->text(), "2일  예약");

  // A double click moves one item.
  emit d.fpSpreadTarget->DblClick(5, RowOf(d, 2));
  EXPECT_EQ(ChosenNames(d), QStringList{"카메라 B"});
  EXPECT_TRUE(d.fpSpreadTarget->IsRowHidden(RowOf(d, 2)));
  // The label counts the rows still on offer: three were found and one is now hidden.
  EXPECT_EQ(d.lblTarCnt->text(), "총 2개의 예약가능한 상품");
  EXPECT_EQ(d.LblTotalCnt->text(), "총 1개의 상품이 선택 되었습니다.");
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "1");
  EXPECT_EQ(d.fpSpread->GetText(11, 1), "SN-2");

  // A new search keeps it out of the available list; removing shows it again.
  d.BtnSerch_Click();
  EXPECT_EQ(d.lblTarCnt->text(), "총 2개의 예약가능한 상품");
  // A click in column 3 of the chosen grid removes that row's item.
  emit d.fpSpread->Click(3, 1);
  EXPECT_TRUE(ChosenNames(d).isEmpty());
  // The test asks for no new search after the removal, so the row must reappear in the grid as it
  // stands, and the count goes from 2 back to 3.
  EXPECT_FALSE(d.fpSpreadTarget->IsRowHidden(RowOf(d, 2)));
  EXPECT_EQ(d.lblTarCnt->text(), "총 3개의 예약가능한 상품");
  EXPECT_EQ(d.LblTotalCnt->text(), "총 0개의 상품이 선택 되었습니다.");

  // A scanned bar code moves its item and empties the box.
  d.CbSerch->setCurrentIndex(3);
  d.TxtSerch->setText("8803");
  QTest::keyClick(d.TxtSerch, Qt::Key_Return);
  EXPECT_EQ(ChosenNames(d), QStringList{"조명 C"});
  EXPECT_EQ(d.TxtSerch->text(), "");
  // The focus stays in the box so that the next code can be scanned straight away.
  EXPECT_TRUE(d.TxtSerch->hasFocus());
  // The same code again moves nothing: its row is hidden now.
  d.TxtSerch->setText("8803");
  QTest::keyClick(d.TxtSerch, Qt::Key_Return);
  EXPECT_EQ(ChosenNames(d), QStringList{"조명 C"});
  // The text stays when nothing was moved; the box is emptied only after a hit.
  EXPECT_EQ(d.TxtSerch->text(), "8803");
}

TEST_F(OrderStep1Test, ADoubleClickMovesItsItemAndTicksNoOther) {
  auto& d = Open();
  SetPeriod(d, Period());
  d.BtnSerch_Click();
  ASSERT_EQ(d.fpSpreadTarget->MaxRows(), 3);
  // Lets pending layout work finish, so that visualRect gives the row's real place on the screen.
  QApplication::processEvents();
  // A user's double click on the first row: press, release, the double click, release.
  QTableView* view = d.fpSpreadTarget->View();
  const QString first = d.fpSpreadTarget->GetText(5, 1), second = d.fpSpreadTarget->GetText(5, 2);
  // The Qt model counts from 0, so model row 0 is grid row 1.
  const QPoint at = view->visualRect(view->model()->index(0, 12)).center();
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  // By now the first row is hidden and the second has moved up under the pointer, so this release
  // lands on a row the user never chose. It must not mark that row.
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(ChosenNames(d), QStringList{first});
  EXPECT_EQ(d.fpSpreadTarget->GetText(2, 2), "");
  // The first press of the pair is an ordinary click on row 1, so the counter must also be back at
  // 0 once that row has moved.
  EXPECT_EQ(d.lblSelectCnt->text(), "※ 0개 선택");
  d.BtnAction(0)->click();
  // "선택 상품담기" adds nothing that nobody picked.
  EXPECT_EQ(ChosenNames(d), QStringList{first});
  EXPECT_FALSE(d.fpSpreadTarget->IsRowHidden(2)) << second.toStdString();
}

TEST_F(OrderStep1Test, TheHomePageLogoCarriesTheProgramsName) {
  auto& d = Open();
  EXPECT_EQ(d.Picture1->text(), kProgramTitle);
}

TEST_F(OrderStep1Test, MarkingAndSelectByQuantity) {
  auto& d = Open();
  SetPeriod(d, Period());
  d.BtnSerch_Click();
  emit d.fpSpreadTarget->Click(5, 1);
  emit d.fpSpreadTarget->Click(5, 2);
  EXPECT_EQ(d.lblSelectCnt->text(), "※ 2개 선택");
  // A second click on a marked row takes the mark off again, leaving only row 1 marked.
  emit d.fpSpreadTarget->Click(5, 2);
  EXPECT_EQ(d.SelectedCount(), 1);
  d.BtnAction_Click(0);  // the marked row moves
  EXPECT_EQ(ChosenNames(d).size(), 1);
  emit d.fpSpreadTarget->Click(5, 3);  // one row marked, one hidden, one free

  d.txtSelect->setText("");
  d.BtnSelect_Click();
  EXPECT_EQ(LastMessage().text, "자동선택 : 자동 선택하실 수량을 기입 하신후 클릭하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "상품선택");
  // The reply is set before the click, because the question is asked and answered inside
  // BtnSelect_Click.
  Answer(vbYes);
  d.txtSelect->setText("1000");
  // The box groups the digits as the text is set, and the question below repeats the grouped form.
  EXPECT_EQ(d.txtSelect->text(), "1,000");
  d.BtnSelect_Click();
  EXPECT_EQ(LastMessage().text, "자동선택 : 1,000개의 상품을 자동 선택 하시겠습니까?");
  // Only the one shown row not yet marked is marked, and counted.
  EXPECT_EQ(d.SelectedCount(), 2);
  EXPECT_EQ(d.lblSelectCnt->text(), "※ 2개 선택");
  EXPECT_EQ(d.fpSpreadTarget->GetText(2, 2), "1");
  EXPECT_EQ(d.fpSpreadTarget->GetText(2, 1), "");  // hidden (moved) rows are passed over
}

// One period with the message it must raise. The flag start and the index focus together name the
// box that must receive the focus: start true with focus 1 is the start hour. A focus of -1 means
// that no box is checked.
struct ApplyCase {
  const char* what;
  QStringList six;
  const char* title;
  const char* text;
  bool start;
  int focus;
};

TEST_F(OrderStep1Test, ApplyChecksThePeriod) {
  // Titles and texts are compared letter by letter. Most rows break one thing in an otherwise good
  // period; the last has a good period and fails only because no goods are chosen.
  const ApplyCase cases[] = {
      {"start date empty", {"", "10", "00", "2030-03-12", "10", "00"}, "대여 예정일", "대여 예정일를 선택하여 주십시오!", true, 0},
      {"return date empty", {"2030-03-10", "10", "00", "", "10", "00"}, "반납 예정일", "반납 예정일을 선택하여 주십시오!", false, 0},
      {"start date short", {"2030-03-1", "10", "00", "2030-03-12", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 선택하여 주십시오!", true, 0},
      {"return date no date", {"2030-03-10", "10", "00", "2030-13-12", "10", "00"}, "반납 예정일",
       "잘못된 반납 예정일입니다. 다시 선택하여 주십시오!", false, 0},
      {"start date after return", {"2030-03-13", "10", "00", "2030-03-12", "10", "00"}, "대여 예정일",
       "잘못된 대여 예정일입니다. 다시 선택하여 주십시오!", true, 0},
      {"start hour empty", {"2030-03-10", "", "00", "2030-03-12", "10", "00"}, "대여 예정시간간",
       "대여 예정시간간를 선택하여 주십시오!", true, 1},
      {"return minute empty", {"2030-03-10", "10", "00", "2030-03-12", "10", ""}, "반납시간(분)",
       "반납시간(분)를 선택하여 주십시오!", false, 2},
      {"start equals return", {"2030-03-10", "10", "00", "2030-03-10", "10", "00"}, "대여기간",
       "잘못된 대여기간입니다. 다시 선택하여 주십시오!", false, 0},
      {"one-digit start hour", {"2030-03-10", "7", "00", "2030-03-12", "10", "00"}, "대여 예정시간",
       "잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!", true, 1},
      {"return minute 15", {"2030-03-10", "10", "00", "2030-03-12", "10", "15"}, "반납 예정시간(분)",
       "잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!", false, 2},
      {"return earlier on the start day", {"2030-03-10", "15", "00", "2030-03-10", "09", "00"}, "대여기간",
       "잘못된 대여기간입니다. 다시 선택하여 주십시오!", false, 0},
      {"a well-formed period with nothing chosen", Period(), "렌탈상품 선택",
       "상품선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!", false, -1},
  };
  auto& d = Open();
  for (const ApplyCase& c : cases) {
    // Typed input would be masked or emptied by the boxes themselves, so the texts are set
    // directly to let the malformed ones reach the apply check.
    SetPeriod(d, c.six);
    ClearMessages();
    // Starts from a box outside the period, so that a focused period box afterwards can only be
    // the work of the check.
    d.txtSelect->setFocus();
    QTest::keyClick(&d, Qt::Key_F2);
    // Exactly one message: the check stops at the first fault. Asserting here also keeps
    // LastMessage from being read when there is none.
    ASSERT_EQ(Messages().size(), 1) << c.what;
    EXPECT_EQ(LastMessage().title, c.title) << c.what;
    EXPECT_EQ(LastMessage().text, c.text) << c.what;
    if (c.focus >= 0) EXPECT_TRUE((c.start ? d.txtSDt(c.focus) : d.txtEDt(c.focus))->hasFocus()) << c.what;
    EXPECT_EQ(d.txtSDt(0)->text(), c.six[0]) << c.what;  // the boxes keep their texts
  }
  // None of the refused attempts wrote a line into the order.
  EXPECT_EQ(fake_->fpSpreadRent->MaxRows(), 0);
}

TEST_F(OrderStep1Test, EnterChecksThePeriodInTheCountPanel) {
  auto& d = Open();
  SetPeriod(d, {"2030-03-10", "10", "00", "2030-03-12", "10", ""});
  // Return is pressed in the start date, yet the empty return minute is reported: the check covers
  // the other boxes too and moves the focus to the one at fault.
  QTest::keyClick(d.txtSDt(0), Qt::Key_Return);
  EXPECT_EQ(d.LblTotalCnt->text(), "반납 예정시간(분)을 입력하여 주십시오!");
  EXPECT_TRUE(d.txtEDt(2)->hasFocus());
  SetPeriod(d, {"2030-03-10", "7", "00", "2030-03-12", "10", "00"});
  QTest::keyClick(d.txtEDt(1), Qt::Key_Return);
  EXPECT_EQ(d.LblTotalCnt->text(), "잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력!");
  // On Return a malformed hour is also cleared from its box.
  EXPECT_EQ(d.txtSDt(1)->text(), "");
  // A return earlier on the same day: the period box, no search.
  SetPeriod(d, {"2030-03-10", "15", "00", "2030-03-10", "09", "00"});
  ClearMessages();
  QTest::keyClick(d.txtEDt(2), Qt::Key_Return);
  // Each box is well formed here, but 15:00 to 09:00 on one day runs backwards. That is reported
  // in a message box instead of the count panel, and the search does not run.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여기간");
  EXPECT_EQ(d.fpSpreadTarget->MaxRows(), 0);
  // Typed digits become a date; an impossible date is refused and emptied.
  d.txtSDt(0)->clear();
  QTest::keyClicks(d.txtSDt(0), "20240501");
  EXPECT_EQ(d.txtSDt(0)->text(), "2024-05-01");
  d.txtSDt(0)->clear();
  QTest::keyClicks(d.txtSDt(0), "2024");
  // Sent as a hand-made event, because the character has text but no key code of its own.
  QKeyEvent hangul(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("가"));
  QApplication::sendEvent(d.txtSDt(0), &hangul);
  // The Hangul character and the "a" are dropped, so the digits add up to 20240230. February 30
  // does not exist, which brings the message and empties the box.
  QTest::keyClicks(d.txtSDt(0), "02a30");
  EXPECT_EQ(LastMessage().title, "잘못된 일시");
  EXPECT_EQ(d.txtSDt(0)->text(), "");
}

TEST_F(OrderStep1Test, HandOverWritesTheChosenLinesAndPricesThem) {
  auto& d = Open();
  SetPeriod(d, {"2030-03-10", "10", "00", "2030-03-12", "10", "00"});
  d.BtnSerch_Click();
  // A line left from before must be replaced by the hand-over, not kept or appended to.
  fake_->fpSpreadRent->SetMaxRows(1);
  fake_->fpSpreadRent->SetText(2, 1, "예전 상품");
  // Picked in the order 3, 1, 2, so the lines expected below prove that the order of choosing is
  // kept and the goods are not sorted by code.
  for (int good : {3, 1, 2}) emit d.fpSpreadTarget->DblClick(5, RowOf(d, good));
  emit d.fpSpread->Click(3, 3);  // item 2 leaves again
  QPointer<dlgUpdateOrderStep1> window(&d);
  QTest::keyClick(&d, Qt::Key_F2);
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(fake_->Lines(), (QStringList{"3|조명 C|SN-3|||8803", "1|카메라 A|SN-1|||8801"}));
  EXPECT_EQ(fake_->RentListAmtCalls(), 1);
  EXPECT_EQ(fake_->linesAtPricing, fake_->Lines());
  EXPECT_EQ(fake_->txtSDt(0)->text(), "2030-03-10");
  EXPECT_EQ(fake_->txtEDt(1)->text(), "10");
  EXPECT_EQ(fake_->PlOrderDate->text(), "2일 ");
  // The window unloads itself after a successful hand-over, so d must not be used beyond this
  // point.
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep1"));

  // A coupon rental gets its lines unpriced.
  fake_->CbType->setCurrentIndex(3);
  auto& again = Open();
  SetPeriod(again, Period());
  again.BtnSerch_Click();
  emit again.fpSpreadTarget->DblClick(5, 1);
  again.BtnFunc_Click(0);
  EXPECT_EQ(fake_->Lines().size(), 1);
  // Still 1 from the first hand-over: the coupon rental received its line without a further
  // pricing call.
  EXPECT_EQ(fake_->RentListAmtCalls(), 1);
}

TEST_F(OrderStep1Test, ClientVariantGetsTheBranchAndNoPricing) {
  auto corlin = std::make_unique<FakeOrderStep2>(true);
  auto old = ordergoods::RegisterHost("Corlin", [&] { return static_cast<OrderGoodsHost*>(corlin.get()); });
  auto& d = Open();
  // nFrmNm selects the host by its registered name, so it has to be set before the apply.
  d.nFrmNm = "Corlin";
  SetPeriod(d, Period());
  d.BtnSerch_Click();
  emit d.fpSpreadTarget->DblClick(5, RowOf(d, 2));
  d.BtnFunc_Click(0);
  // Here the serial number column stays empty and the branch name fills the fourth column; the
  // order form gets the serial number and no branch.
  EXPECT_EQ(corlin->Lines(), QStringList{"2|카메라 B||부산지점||8802"});
  EXPECT_EQ(corlin->RentListAmtCalls(), 0);
  EXPECT_EQ(fake_->fpSpreadRent->MaxRows(), 0);
  // The getter refers to the local corlin, so it must be replaced before the function returns and
  // corlin is destroyed.
  ordergoods::RegisterHost("Corlin", old);
}

TEST_F(OrderStep1Test, ReadBackAndRentPreview) {
  fake_->fpSpreadRent->SetMaxRows(2);
  // Only the codes are written to the opener's lines. The names and the branch expected below must
  // therefore be looked up by code.
  fake_->fpSpreadRent->SetText(1, 1, "2");
  fake_->fpSpreadRent->SetText(1, 2, "1");
  auto& d = Open();
  SetPeriod(d, {"2030-03-10", "10", "00", "2030-03-13", "12", "00"});
  d.GetSelectGood();
  d.nUpdate = true;
  EXPECT_EQ(ChosenNames(d), (QStringList{"카메라 B", "카메라 A"}));
  EXPECT_EQ(d.fpSpread->GetText(2, 1), "1");
  EXPECT_EQ(d.fpSpread->GetText(13, 1), "부산지점");

  // 3 days 2 hours: item 2 has only a day rate (4 x 15,000), item 1 costs 25,000 + 10,000.
  d.BtnFunc_Click(2);
  // Item 2 costs 4 x 15,000 = 60,000 and item 1 costs 35,000, together 95,000.
  EXPECT_EQ(d.PlAmt->text(), "95,000원");
  emit d.fpSpread->Click(3, 1);
  // Removing an item clears the preview, since the sum shown no longer fits the chosen goods.
  EXPECT_EQ(d.PlAmt->text(), "");
  d.BtnFunc_Click(2);
  EXPECT_EQ(d.PlAmt->text(), "35,000원");
  // A refused price shows no sum at all.
  SetPeriod(d, {"2030-03-10", "10", "00", "2030-03-10", "10", "00"});
  d.BtnFunc_Click(2);
  EXPECT_EQ(d.PlAmt->text(), "");
  EXPECT_FALSE(Messages().isEmpty());

  // With goods of the order, a new pick in the period warns and closes.
  ClearMessages();
  d.BtnSDt_Click(1);
  // Selecting the item in code sends no click, so the handler is called separately on the next
  // line.
  d.TreeView(0)->setCurrentItem(d.TreeView(0)->topLevelItem(11));
  d.TreeView_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "대여조건 변경");
  EXPECT_EQ(LastMessage().text,
            "렌탈상품 선택 : 기 렌탈은 【 대여 수정 】화면에서 【 일시 】를 변경하신후 렌탈상품을 선택하여 주십시오.!      ");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep1"));
}

TEST_F(OrderStep1Test, ReadBackOfDeletedGoodsIsReportedAndStopsTheHandOver) {
  fake_->fpSpreadRent->SetMaxRows(2);
  fake_->fpSpreadRent->SetText(1, 1, "1");
  // Code 77 has no row in Good_Sub, so this line cannot be read back. The report takes the name
  // from the line's own second column.
  fake_->fpSpreadRent->SetText(1, 2, "77");
  fake_->fpSpreadRent->SetText(2, 2, "없어진 상품");
  auto& d = Open();
  SetPeriod(d, Period());
  d.GetSelectGood();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("없어진 상품 (77)")) << LastMessage().text.toStdString();
  ClearMessages();
  // Item 1 was read back and the period is good, yet the hand-over is refused, because rewriting
  // the order's lines would lose the one with code 77.
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, "렌탈상품 선택");
  EXPECT_EQ(fake_->Lines().size(), 2);  // the order's lines stay as they were
  EXPECT_EQ(fake_->RentListAmtCalls(), 0);
}

TEST_F(OrderStep1Test, ThePeriodStartsFromTheProgramClockAndTheCalendarSetsIt) {
  // The clock must be fixed before Open, since loading the window fills in the default period.
  FixClock("2030-03-01 09:30:00");
  auto& d = Open();
  EXPECT_EQ(d.txtSDt(0)->text(), "2030-03-01");
  EXPECT_EQ(d.txtEDt(0)->text(), "2030-03-02");
  // At 09:30 the start hour becomes 10, the next full hour.
  EXPECT_EQ(d.txtSDt(1)->text(), "10");

  // A day picked for the start moves the return to the next day.
  d.BtnSDt_Click(0);
  ASSERT_TRUE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.MonthView->Value(), QDate(2030, 3, 1));
  d.MonthView->ClickDate(QDate(2030, 4, 2));
  EXPECT_FALSE(d.PlMonthView->isVisible());
  EXPECT_EQ(d.txtSDt(0)->text(), "2030-04-02");
  // The old return, March 2, would lie before the new start of April 2, so it follows to April 3.
  EXPECT_EQ(d.txtEDt(0)->text(), "2030-04-03");
  d.BtnEDt_Click(0);
  EXPECT_EQ(d.MonthView->Value(), QDate(2030, 4, 3));
  d.MonthView->ClickDate(QDate(2030, 4, 5));
  EXPECT_EQ(d.txtSDt(0)->text(), "2030-04-02");
  EXPECT_EQ(d.txtEDt(0)->text(), "2030-04-05");
  // "오늘로" is the program's today.
  d.BtnSDt_Click(0);
  d.btnMonthView_Click(0);
  EXPECT_EQ(d.txtSDt(0)->text(), "2030-03-01");
  // The return of April 5 is already later than the new start of March 1 and is left alone.
  EXPECT_EQ(d.txtEDt(0)->text(), "2030-04-05");
}

// A period box gaining the focus, by the keyboard or by a click, has its
// whole text selected.
TEST_F(OrderStep1Test, APeriodBoxSelectsItsTextWhenItGainsTheFocus) {
  auto& d = Open();
  SetPeriod(d, Period());
  for (QLineEdit* box : {d.txtSDt(0), d.txtSDt(2), d.txtEDt(0), d.txtEDt(1)}) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Clears any earlier selection, so that the check proves the selection came from gaining the
    // focus.
    box->deselect();
    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), box->text());
  }
  // A click places the cursor after the focus arrived; the text is selected again.
  d.txtEDt(2)->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(d.txtEDt(0), Qt::LeftButton, {}, QPoint(3, d.txtEDt(0)->height() / 2));
  QApplication::processEvents();
  EXPECT_TRUE(d.txtEDt(0)->hasFocus());
  EXPECT_EQ(d.txtEDt(0)->selectedText(), "2030-03-12");
}

}  // namespace
