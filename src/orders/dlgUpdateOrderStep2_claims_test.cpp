/*
 * Tests the claim part of the order form at two levels: the fee and days parsers by themselves,
 * then the whole form together with its database rows. The form tests type claims as a user would,
 * save through BtnFunc_Click(0), and compare the messages, the stored columns and what the form
 * shows. The five line boxes serve one goods line at a time, so a line has to be clicked before
 * its claim is typed, and the tests move between lines to prove that hidden values survive.
 */
#include "orders/dlgUpdateOrderStep2.h"
#include "orders/OrderFormTestKit.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// The refused fees fail at different points: "12.345" and "1,5" do not match the number pattern,
// "15%%" loses just one sign and keeps the other, "%" leaves nothing to match, and "100.5" matches
// but is above 100.
TEST(OrderClaimValues, FeeTakesAPercentSignAndDaysAWholeNumber) {
  const struct {
    const char* text;
    bool ok;
    double fee;
  } fees[] = {{"15", true, 15},     {"15%", true, 15},   {" 12.5 % ", true, 12.5}, {"0", true, 0},
              {"100", true, 100},   {"100.5", false, 0}, {"-5", false, 0},         {"12.345", false, 0},
              {"1,5", false, 0},    {"15%%", false, 0},  {"%", false, 0},          {"십오", false, 0}};
  for (const auto& c : fees) {
    SCOPED_TRACE(c.text);
    double fee = -1;
    EXPECT_EQ(dlgUpdateOrderStep2::ClaimFee(QString::fromUtf8(c.text), fee), c.ok);
    // The fee is compared for accepted text alone, because ClaimFee also writes its output for a
    // number above 100 before it returns false.
    if (c.ok) EXPECT_DOUBLE_EQ(fee, c.fee);
  }
  qint64 days = -1;
  EXPECT_TRUE(dlgUpdateOrderStep2::ClaimDays(" 17 ", days));
  EXPECT_EQ(days, 17);
  // "1000" is refused for its length: ClaimDays takes one to three digits, so 999 is the highest
  // count.
  for (const char* bad : {"2.5", "-1", "1e2", "열흘", "1000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(dlgUpdateOrderStep2::ClaimDays(QString::fromUtf8(bad), days));
  }
}

// Goods 1 and 2 exist in the database for every test here; the helpers drive the form and read the
// stored rows back with NULL spelled out, so that a cleared column differs from an empty text.
class OrderClaimTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(true);
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo, AmtD1) VALUES "
         "(1, '전동휠체어', '0', 'SN-1', 10000), (2, '욕창매트리스', '0', 'SN-2', 5000)");
  }

  // A new reservation for 홍길동, 2030-03-11 10:00 to 2030-03-12 10:00, with
  // the goods as the goods selection leaves them.
  dlgUpdateOrderStep2& NewOrder(const QList<int>& goods) {
    auto& f = orderformtest::OpenNew("frmOrder", "홍길동", {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
    SetGoods(f, goods);
    // Drops whatever opening and pricing reported, so that a later message count covers the save
    // alone.
    ClearMessages();
    return f;
  }
  static void SetGoods(dlgUpdateOrderStep2& f, const QList<int>& goods) {
    QList<std::pair<int, QString>> named;
    for (int g : goods) named.append({g, g == 1 ? "전동휠체어" : "욕창매트리스"});
    orderformtest::SetGoods(f, named);
    f.RentListAmt();
  }
  // The user clicks the line in the goods grid and types the line's claim.
  static void TypeLine(dlgUpdateOrderStep2& f, int row, const QStringList& five) {
    // The click must come first: it makes this line the one shown, and the boxes' change handler
    // files each text under that line's goods key.
    emit f.fpSpreadRent->Click(2, row);
    for (int i = 0; i < 5; ++i) {
      f.txtClaim(4 + i)->clear();
      TypeText(f.txtClaim(4 + i), five[i]);
    }
  }
  static QStringList Shown(dlgUpdateOrderStep2& f, int first, int count) {
    QStringList out;
    for (int i = first; i < first + count; ++i) out << f.txtClaim(i)->text();
    return out;
  }
  // Unloads the open form first, so that the values compared afterwards come from the database and
  // not from boxes left filled.
  dlgUpdateOrderStep2& Reopened(qint64 key) {
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) f->Unload();
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.SetCaption("대여 수정");
    f.pboolAdd = false;
    f.pFrm = "frmOrder";
    f.Sp_GetOrder(int(key));
    ClearMessages();
    return f;
  }
  QStringList StoredLine(qint64 key, int good) {
    const auto d = Query("SELECT SuVendorNm, SuVendorRegNo, SuProductCd, SuFeeRate, SuUseDays FROM RentOrderSub "
                         "WHERE RentKey = ? AND GoodCd = ?",
                         {key, good});
    QStringList out;
    // A missing row gives an empty list, which fails the comparison; returning here also keeps
    // out[3] below within range.
    if (d.rows.isEmpty()) return out;
    for (const QVariant& v : d.rows.first()) out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    if (out[3] != "NULL") out[3] = QString::number(out[3].toDouble());  // 15.00 on one engine, 15 on the other
    return out;
  }
  QStringList StoredOrder(qint64 key) {
    const auto d = Query("SELECT SuOrderParty, SuCareNm, SuCareNo, SuOrderNo FROM RentOrder WHERE RentKey = ?", {key});
    QStringList out;
    for (const QVariant& v : d.rows.value(0)) out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return out;
  }
};

TEST_F(OrderClaimTest, TheClaimIsSavedWithTheOrderReadBackAndKeptByAnEdit) {
  auto& f = NewOrder({1, 2});
  // The boxes hold what their columns hold: 50 bytes are 25 Hangul.
  TypeText(f.txtClaim(1), QString(30, u'가'));
  EXPECT_EQ(f.txtClaim(1)->text(), QString(25, u'가'));
  f.txtClaim(1)->clear();
  const QStringList order{"한빛복지", "김수급", "L1234567890", "ORD-9"};
  for (int i = 0; i < 4; ++i) TypeText(f.txtClaim(i), order[i]);
  TypeLine(f, 1, {"가람메디", "123-45-67890", "P-100", "15%", "17"});
  TypeLine(f, 2, {"누리케어", "", "P-200", "12.5", ""});
  EXPECT_EQ(f.LblClaimLine->text(), "대상상품 : 2. 욕창매트리스");
  // The goods selection writes the grid anew, here in another order: each
  // line keeps its claim.
  SetGoods(f, {2, 1});
  // Row 2 now holds goods 1, so the claim typed when it stood in row 1 has to appear here.
  emit f.fpSpreadRent->Click(2, 2);
  EXPECT_EQ(Shown(f, 4, 5), QStringList({"가람메디", "123-45-67890", "P-100", "15%", "17"}));
  f.BtnFunc_Click(0);
  // A refused save would leave a different message, so the texts are printed when the count is
  // wrong.
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().title, "대여 접수완료");
  const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  EXPECT_EQ(StoredOrder(key), order);
  EXPECT_EQ(StoredLine(key, 1), QStringList({"가람메디", "123-45-67890", "P-100", "15", "17"}));
  EXPECT_EQ(StoredLine(key, 2), QStringList({"누리케어", "NULL", "P-200", "12.5", "NULL"}));

  auto& g = Reopened(key);
  EXPECT_EQ(Shown(g, 0, 4), order);
  // Loading already shows the first line's claim without a click; row 1 is goods 2, as in the grid
  // when it was saved.
  EXPECT_EQ(g.LblClaimLine->text(), "대상상품 : 1. 욕창매트리스");
  EXPECT_EQ(Shown(g, 4, 5), QStringList({"누리케어", "", "P-200", "12.5", ""}));
  // Another column than before: the line shown depends on the row clicked, whatever the column.
  emit g.fpSpreadRent->Click(3, 2);
  EXPECT_EQ(Shown(g, 4, 5), QStringList({"가람메디", "123-45-67890", "P-100", "15", "17"}));

  // An edit of something else writes the claim back as it was; a changed
  // day count is saved.
  g.txtUpdate50->setPlainText("방문 설치");
  // Row 2 is still the line shown, so setText reaches the claim of goods 1 through the change
  // handler, and goods 2 must stay as it was.
  g.txtClaim(8)->setText("20");
  g.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(LastMessage().title, "대여 수정완료");
  EXPECT_EQ(Scalar("SELECT Remark FROM RentOrder WHERE RentKey = ?", {key}).toString(), "방문 설치");
  EXPECT_EQ(StoredOrder(key), order);
  EXPECT_EQ(StoredLine(key, 1), QStringList({"가람메디", "123-45-67890", "P-100", "15", "20"}));
  EXPECT_EQ(StoredLine(key, 2), QStringList({"누리케어", "NULL", "P-200", "12.5", "NULL"}));

  // Cleared boxes clear the columns.
  auto& h = Reopened(key);
  for (int i = 0; i < 4; ++i) h.txtClaim(i)->clear();
  h.BtnFunc_Click(0);
  EXPECT_EQ(StoredOrder(key), QStringList({"NULL", "NULL", "NULL", "NULL"}));
}

TEST_F(OrderClaimTest, AFeeOrDaysThatIsNoneStopsTheSaveAndKeepsTheInput) {
  const struct {
    int box;
    const char* typed;
    const char* text;
  } cases[] = {
      {7, "15퍼센트",
       "수수료율 오류 : '15퍼센트'은(는) 수수료율이 아닙니다. 0에서 100 사이의 숫자(소수 둘째 자리까지)로 입력하여 "
       "주십시오. (예: 15 또는 15%)\r\n\r\n※ 대상상품 : 2. 욕창매트리스"},
      {7, "150",
       "수수료율 오류 : '150'은(는) 수수료율이 아닙니다. 0에서 100 사이의 숫자(소수 둘째 자리까지)로 입력하여 "
       "주십시오. (예: 15 또는 15%)\r\n\r\n※ 대상상품 : 2. 욕창매트리스"},
      {8, "2.5",
       "사용일수 오류 : '2.5'은(는) 사용일수가 아닙니다. 0 이상의 정수(일수)로 입력하여 주십시오.\r\n\r\n"
       "※ 대상상품 : 2. 욕창매트리스"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto& f = NewOrder({1, 2});
    TypeLine(f, 2, {"누리케어", "", "P-200", "15", "17"});
    f.txtClaim(c.box)->clear();
    TypeText(f.txtClaim(c.box), QString::fromUtf8(c.typed));
    // Moving away leaves the typed text under goods 2, and the save's check walks all grid rows,
    // not just the one on screen.
    emit f.fpSpreadRent->Click(2, 1);  // the bad value is on the line not shown
    f.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, "청구정보");
    EXPECT_EQ(LastMessage().text, QString::fromUtf8(c.text));
    // The refusal has to come before anything is written, the customer included.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Customer").toInt(), 0);
    // The form shows the line and the value as typed, ready to be mended.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.LblClaimLine->text(), "대상상품 : 2. 욕창매트리스");
    EXPECT_EQ(f.txtClaim(c.box)->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(f.txtClaim(4)->text(), "누리케어");
    // The refused save leaves the form open, so it is unloaded before the next case starts a new
    // order.
    orderformtest::UnloadQuietly();
  }
}

}  // namespace
