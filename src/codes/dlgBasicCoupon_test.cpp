/*
 * Drives the coupon dialog through its public handlers and checks the grid, the messages and the
 * BasicCoupon rows. Tests add their kinds before opening the dialog, since the list is filled on
 * opening, and queue answers before the click that asks. Literal columns are used: 3 name, 4
 * amount, 7 edit, 8 delete. The last test follows a pick through the registered writer into the
 * fields of a small customer form.
 */
#include "codes/dlgBasicCoupon.h"

#include "codes/CodePickerTargets.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vb;

// Stands in for the customer editor's coupon fields.
class TestCouponTarget : public Form {
  Q_OBJECT
 public:
  // Field 31 takes the coupon, 32 the total count and 33 the current count.
  TestCouponTarget() : Form(QStringLiteral("TestCouponTarget")) {
    for (int i : {31, 32, 33}) txtUpdate.Set(i, new QLineEdit(this));
  }
  ControlArray<QLineEdit> txtUpdate;
};

namespace {

const bool kCouponTargetRows = [] {
  // The writer looks the form up when it is called, so it holds no pointer to a closed form; with
  // no form open it writes nothing.
  couponpicker::RegisterTarget("TestCouponTarget_31", [](const couponpicker::PickedCoupon& kind) {
    if (auto* f = forms::Existing<TestCouponTarget>())
      couponpicker::WriteCustomerCoupon(f->txtUpdate(31), f->txtUpdate(32), f->txtUpdate(33), kind);
  });
  return true;
}();

class CouponTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // Closes whatever a test left open, such as the dialog that stays open without a caller key,
  // before the base class tears down.
  void TearDown() override {
    for (const char* n : {"dlgBasicCoupon", "TestCouponTarget"})
      if (auto* f = forms::Find(QString::fromLatin1(n))) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Returns the key of the new row, the highest CpCd right after the insert.
  int AddKind(const QString& name, const QVariant& amt, const QVariant& cnt, const QString& use = "1") {
    Exec("INSERT INTO BasicCoupon (CpNm, CpAmt, CpCnt, IsUse, RegDt) VALUES (?, ?, ?, ?, '2024-01-01 00:00:00')",
         {name, amt, cnt, use});
    return Scalar("SELECT MAX(CpCd) FROM BasicCoupon").toInt();
  }
  dlgBasicCoupon& Open(const QString& key = {}, const QString& search = {}) {
    auto& d = forms::Get<dlgBasicCoupon>();
    // Caller key and search text are set after Load and before Activate, so the first list already
    // uses them.
    d.Load();
    d.nFrmNm = key;
    d.TxtSerch->setText(search);
    d.Activate();
    return d;
  }
  static QStringList Names(dlgBasicCoupon& d) {
    QStringList out;
    for (int r = 1; r <= d.fpSpread->MaxRows(); ++r) out << d.fpSpread->GetText(3, r);
    return out;
  }
};

}  // namespace

TEST_F(CouponTest, ListsKindsByUsesAndNarrowsByName) {
  AddKind("10회권", 90000, 10);
  AddKind("5회권", 50000, 5);
  AddKind("구형 3회권", 30000, 3, "0");
  auto& d = Open();
  // The kinds were added as 10 then 5, so the order shown comes from the number of uses.
  EXPECT_EQ(Names(d), (QStringList{"5회권", "10회권"}));
  // The grid shows the amount with separators, although 90000 is stored.
  EXPECT_EQ(d.fpSpread->GetText(4, 2), "90,000");
  EXPECT_EQ(d.LblTotalCnt->text(), "총 2개");
  d.BtnUse_Click(1);
  EXPECT_EQ(Names(d), QStringList{"구형 3회권"});
  d.Unload();

  auto& found = Open({}, "10회");
  EXPECT_EQ(Names(found), QStringList{"10회권"});
  found.TxtSerch->setText("없음");
  found.BtnMainFunc_Click(1);
  EXPECT_EQ(found.LblTotalCnt->text(), "총 0개");
}

TEST_F(CouponTest, AddStoresPlainNumbersAndAsksBeforeADuplicate) {
  AddKind("5회권", 50000, 5);
  auto& d = Open();
  d.BtnMainFunc_Click(0);
  d.txtUpdate(0)->setText(" ");
  d.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "대여쿠폰은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "대여쿠폰");

  ClearMessages();
  d.txtUpdate(0)->setText("5회권");
  // Answering no closes the panel and adds nothing, so the table still has its one row.
  Answer(vbNo);
  d.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "중복등록 : 이미 등록된 [5회권] 라는 명칭이 있습니다. 그래도 계속 등록하시겠습니까?");
  EXPECT_TRUE(d.PlUpdate->isHidden());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCoupon").toInt(), 1);

  ClearMessages();
  d.BtnMainFunc_Click(0);
  // The apostrophe must survive the save as part of the name; the query below doubles it as an SQL
  // literal requires.
  d.txtUpdate(0)->setText("20회권's");
  d.txtUpdate(1)->setText("150000");
  EXPECT_EQ(d.txtUpdate(1)->text(), "150,000");
  d.txtUpdate(2)->setText("20");
  d.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "정상적으로 대여쿠폰를 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "대여쿠폰 등록완료");
  auto row = Query("SELECT CpAmt, CpCnt, IsUse FROM BasicCoupon WHERE CpNm = '20회권''s'");
  ASSERT_EQ(row.rows.size(), 1);
  // The comma shown in the field is gone from the stored amount.
  EXPECT_EQ(row.rows[0][0].toLongLong(), 150000);
  EXPECT_EQ(row.rows[0][1].toInt(), 20);

  // Empty numbers are stored as NULL; a text that is no number is refused.
  ClearMessages();
  d.BtnMainFunc_Click(0);
  d.txtUpdate(0)->setText("무료권");
  // The refusal keeps the panel and the name, so clearing the count is enough for the second save
  // to succeed.
  d.txtUpdate(2)->setText("1.5");
  d.BtnUpdateFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "이용횟수 : 0 이상의 숫자로 기재하여 주십시오.");
  d.txtUpdate(2)->clear();
  d.BtnUpdateFunc_Click(0);
  row = Query("SELECT CpAmt, CpCnt FROM BasicCoupon WHERE CpNm = '무료권'");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_TRUE(row.rows[0][0].isNull());
  EXPECT_TRUE(row.rows[0][1].isNull());
}

TEST_F(CouponTest, EditMovesAKindOutOfUseWithoutAsking) {
  AddKind("5회권", 50000, 5);
  AddKind("10회권", 90000, 10);
  auto& d = Open();
  // Row 2 is the kind with 10 uses.
  d.fpSpread_ButtonClicked(7, 2, 0);
  EXPECT_EQ(d.txtUpdate(1)->text(), "90,000");
  // Takes the name of the other kind on purpose: an update asks no duplicate question, so the
  // message list holds the completion alone.
  d.txtUpdate(0)->setText("5회권");
  d.Option1(0)->setChecked(true);
  d.BtnUpdateFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 대여쿠폰를 수정 하였습니다."});
  // Two rows now bear the name, but the edited one is out of use and has left this tab.
  EXPECT_EQ(Names(d), QStringList{"5회권"});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCoupon WHERE CpNm = '5회권'").toInt(), 2);
}

TEST_F(CouponTest, DeleteIsRefusedForAKindThatCustomersHold) {
  const int held = AddKind("5회권", 50000, 5);
  AddKind("10회권", 90000, 10);
  // The customer refers to the kind by its key, which is what blocks the deletion.
  Exec("INSERT INTO Customer (CustNm, Coupon) VALUES ('홍길동', ?)", {held});
  auto& d = Open();
  Answer(vbYes);
  // Row 1 is the held kind with 5 uses. The yes answers the confirmation, and the refusal follows
  // it.
  d.fpSpread_ButtonClicked(8, 1, 0);
  EXPECT_EQ(Messages()[0].text, "삭제확인 : 5회권을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[0].title, "쿠폰 삭제");
  EXPECT_EQ(LastMessage().text, "☞ : 쿠폰 삭제 : 해당 쿠폰이 등록된 고객이 1명 있습니다. 삭제 하실수 없습니다. "
                                "비사용시 '사용안함'으로 수정하시길 바랍니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCoupon").toInt(), 2);

  ClearMessages();
  Answer(vbYes);
  // No customer holds the second kind, so it is deleted and the list shrinks to one name.
  d.fpSpread_ButtonClicked(8, 2, 0);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 쿠폰이 삭제 되었습니다.");
  EXPECT_EQ(Names(d), QStringList{"5회권"});
}

TEST_F(CouponTest, HandBackFillsTheCustomerCouponFields) {
  const int key = AddKind("10회권", 90000, 10);
  auto& target = forms::Get<TestCouponTarget>();
  target.Load();

  auto& d = Open("TestCouponTarget_31");
  // A double-click on a button column is no pick; one on the name column writes the fields and
  // closes the dialog.
  d.fpSpread_DblClick(7, 1);  // the edit column hands nothing back
  EXPECT_TRUE(forms::Find("dlgBasicCoupon"));
  d.fpSpread_DblClick(3, 1);
  EXPECT_EQ(target.txtUpdate(31)->text(), "10회권");
  EXPECT_EQ(codepicker::Tag(target.txtUpdate(31)), QString::number(key));
  EXPECT_EQ(target.txtUpdate(32)->text(), "10");
  EXPECT_TRUE(Messages().isEmpty());  // no current count: no question
  EXPECT_FALSE(forms::Find("dlgBasicCoupon"));

  // Each pass opens a new dialog, because the pick before it closed the last one. With "3" as the
  // current count, no keeps the 3 and yes empties the field.
  for (int answer : {vbNo, vbYes}) {
    ClearMessages();
    target.txtUpdate(33)->setText("3");
    Answer(answer);
    Open("TestCouponTarget_31").Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(LastMessage().text, "쿠폰 갱신 : 쿠폰 이용횟수를 재 설정 하시겠습니까");
    EXPECT_EQ(LastMessage().title, "쿠폰 재설정");
    EXPECT_EQ(target.txtUpdate(33)->text(), answer == vbYes ? "" : "3");
  }

  ClearMessages();
  auto& none = Open();
  none.BtnFunc_Click(0);  // no caller key: stays open
  EXPECT_TRUE(forms::Find("dlgBasicCoupon"));
  EXPECT_TRUE(Messages().isEmpty());
}

#include "dlgBasicCoupon_test.moc"
