/*
 * Checks the shared helpers with tables of inputs and expected results, one table to a topic.
 * Besides the values, the tests pin how bad input is treated: number checks refuse silently, some
 * helpers throw the type mismatch error, and others show one message and return a neutral result.
 * Messages() from the fixture is what tells the last two apart.
 */
#include "core/ModFuncPublic.h"
#include "core/ModfuncModule.h"
#include "tests/support/MarrowbyTest.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct NumberCase {
  const char* check;
  const char* number;
  bool valid;
};

// Any tag other than "biz" or "jumin" runs the foreigner check, so a mistyped tag in the table
// would not be noticed here.
bool RunCheck(const QString& check, const QString& number) {
  if (check == QLatin1String("biz")) return CheckBizRegNo(number);
  if (check == QLatin1String("jumin")) return CheckJuminNo(number);
  return CheckForeignNo(number);
}

class ModfuncModuleTest : public MarrowbyTest {};

}  // namespace

TEST_F(ModfuncModuleTest, RegistrationNumberCheckDigits) {
  // Rows marked "right check digit" break a single rule, so they fail only if that rule is
  // applied. For the valid foreigner 850101-5688064 the sum is 207, the remainder 9 and r is 2,
  // which plus 2 gives the last digit 4.
  const NumberCase cases[] = {
      {"biz", "123-45-67891", true},
      {"biz", "123-45-67890", false},  // weighted sum 169, check digit 1
      {"biz", "000-00-00000", true},
      {"biz", "220-81-12341", true},
      {"biz", "(220) 81 12341", true},  // only the digits count
      {"biz", "220-81-1234가1", true},
      {"biz", "123456789", false},
      {"biz", "12345678911", false},
      {"jumin", "0000000000001", true},  // sum 0: r = 11 gives 1
      {"jumin", "0000000000000", false},
      {"jumin", "000000-0000001", true},
      {"jumin", "850101-1234566", true},
      {"jumin", "850101-1234567", false},
      {"jumin", "900230-2345675", true},   // day 30 passes the range test
      {"jumin", "851301-1234563", false},  // month 13, right check digit
      {"jumin", "850132-1234563", false},  // day 32
      {"jumin", "850101-5234567", false},  // seventh digit 5 is a foreigner's
      {"jumin", "00000000000001", false},  // fourteen characters
      {"jumin", "00000a-0000001", false},  // a letter: no number, no message
      {"jumin", "000000 0000001", false},
      {"foreign", "0000000000065", true},  // sum 30: r = 3, plus 2
      {"foreign", "0000000000060", false},
      {"foreign", "0000000000170", false},
      {"foreign", "850101-5688064", true},
      {"foreign", "850101-5688059", false},  // registrant kind 5, right check digit
      {"foreign", "0000000010063", false},   // odd office 01, right check digit
      {"foreign", "000000-00000650", false},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(RunCheck(QString::fromLatin1(c.check), QString::fromUtf8(c.number)), c.valid)
        << c.check << " " << c.number;
  // A wrong number is only refused; asking the user is left to the caller.
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModfuncModuleTest, RoundingWorksOnDecimalDigits) {
  // The rounding up starts from the value already rounded to one decimal: 0.04 has become 0 and
  // stays 0, while 0.35 has become 0.4 and goes up to 100 and 10. Negative values go up towards
  // zero, so -1.25 gives -1.3 in the first column and 0 in the others.
  const struct {
    double value, round1, up100, up10;
  } cases[] = {
      {99.95, 100, 100, 100},
      {0.04, 0, 0, 0},
      {0.35, 0.4, 100, 10},  // binary 0.35 lies a hair below; its digits say 0.35
      {1.25, 1.3, 100, 10},
      {1.24, 1.2, 100, 10},
      {-1.24, -1.2, 0, 0},
      {-1.25, -1.3, 0, 0},
      {0, 0, 0, 0},
      {5, 5, 100, 10},
      {7, 7, 100, 10},
      {10, 10, 100, 10},
      {99, 99, 100, 100},
      {100, 100, 100, 100},
      {101, 101, 200, 110},
      {12345, 12345, 12400, 12350},
      {12300 * 0.93, 11439, 11500, 11440},
      {11400.000000000002, 11400, 11400, 11400},  // noise of a percentage stays below the next unit
      {-150, -150, -100, -150},
  };
  for (const auto& c : cases) {
    // The comparison allows a few units in the last place, as results such as 0.4 have no exact
    // binary form.
    EXPECT_DOUBLE_EQ(Round1(c.value), c.round1) << c.value;
    EXPECT_DOUBLE_EQ(RoundUp100(c.value), c.up100) << c.value;
    EXPECT_DOUBLE_EQ(RoundUp10(c.value), c.up10) << c.value;
  }
}

// The money rule where no Part states another rounding: on top, halves up
// (12,345 gives 1,235); included, net and VAT add up (110,000 is 100,000
// and 10,000).
TEST_F(ModfuncModuleTest, VatInWholeWonHalvesUp) {
  // The net and included columns add up to the amount in each row. For 5, VAT on top is exactly a
  // half and goes up to 1, while 50 / 11 rounds to a net of 5 and leaves no VAT. The negative rows
  // mirror their positive amounts.
  const struct {
    qint64 amount, onTop, net, included;
  } cases[] = {
      {1, 0, 1, 0},           {5, 1, 5, 0},          {15, 2, 14, 1},       {25, 3, 23, 2},
      {35, 4, 32, 3},         {105, 11, 95, 10},     {110, 11, 100, 10},   {12345, 1235, 11223, 1122},
      {1000005, 100001, 909095, 90910}, {110000, 11000, 100000, 10000}, {10000, 1000, 9091, 909},
      {0, 0, 0, 0},           {-12345, -1235, -11223, -1122}, {-11000, -1100, -10000, -1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VatOnTop(c.amount), c.onTop) << c.amount;
    // No row expects -1, so an output that is not written makes the test fail.
    qint64 net = -1, vat = -1;
    SplitVatIncluded(c.amount, net, vat);
    EXPECT_EQ(net, c.net) << c.amount;
    EXPECT_EQ(vat, c.included) << c.amount;
  }
}

// A sale line's amounts: the goods sale rounds a half won up, the tax
// invoice's lines to the even won.
TEST_F(ModfuncModuleTest, VatLineFromQuantityPriceAndMode) {
  // The two rows of 12,345 in mode 2 differ only in rounding: 1,234.5 goes to 1,235 or to the even
  // 1,234. 25 and 35 show both directions of the even rule, down to 2 and up to 4. A quantity of
  // -1 gives the amounts of a sale with the sign turned.
  const struct {
    qint64 qty, price;
    int mode;
    decimal::Rounding rounding;
    qint64 supply, vat, total;
  } cases[] = {
      {1, 10000, 1, decimal::Rounding::HalfAwayFromZero, 9091, 909, 10000},
      {2, 15000, 2, decimal::Rounding::HalfAwayFromZero, 30000, 3000, 33000},
      {3, 1000, 0, decimal::Rounding::HalfAwayFromZero, 3000, 0, 3000},
      {1, 12345, 2, decimal::Rounding::HalfAwayFromZero, 12345, 1235, 13580},
      {1, 12345, 2, decimal::Rounding::HalfEven, 12345, 1234, 13579},
      {1, 25, 2, decimal::Rounding::HalfEven, 25, 2, 27},
      {1, 35, 2, decimal::Rounding::HalfEven, 35, 4, 39},
      {0, 5000, 2, decimal::Rounding::HalfAwayFromZero, 0, 0, 0},
      {-1, 12345, 2, decimal::Rounding::HalfAwayFromZero, -12345, -1235, -13580},
  };
  for (const auto& c : cases) {
    const VatLine line = VatLineFor(c.qty, c.price, c.mode, c.rounding);
    EXPECT_EQ(line.supply, c.supply) << c.qty << " x " << c.price << " mode " << c.mode;
    EXPECT_EQ(line.vat, c.vat) << c.qty << " x " << c.price << " mode " << c.mode;
    EXPECT_EQ(line.total, c.total) << c.qty << " x " << c.price << " mode " << c.mode;
  }
}

TEST_F(ModfuncModuleTest, TextsOfValues) {
  const struct {
    double seconds;
    // The blank after days, hours and minutes stays even when nothing follows, so 3600 ends in
    // one. 90061 is 86400 + 3600 + 60 + 1, one of each unit.
    const char* text;
  } elapsed[] = {{0, ""},          {3600, "1시 "},         {86400, "1일 "}, {90060, "1일 1시 1분 "},
                 {90061, "1일 1시 1분 1초"}, {-60, ""}, {150, "2분 30초"}};
  for (const auto& c : elapsed) EXPECT_EQ(FormatElapsed(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

  const struct {
    // A format only matters by being empty or not: "1" and "x" group alike. "0" gives "0" in
    // either form, but "0.0" is not that exact text and comes out empty when grouped. 999.5 is
    // rounded to a whole number before grouping.
    const char *value, *format, *text;
  } amounts[] = {
      {"1,234", "", "1234"}, {"0", "", "0"},         {"", "1", "0"},           {"", "", "0"},
      {"12.50", "", "12.5"}, {"1234567", "1", "1,234,567"}, {"0.0", "1", ""}, {"-1,500", "1", "-1,500"},
      {"999.5", "1", "1,000"}, {"0012", "", "12"},   {"1234567", "x", "1,234,567"},
  };
  for (const auto& c : amounts)
    EXPECT_EQ(FormatAmount(QString::fromUtf8(c.value), QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
        << c.value << " / " << c.format;
  // Written out instead of using EXPECT_THROW so that the error number can be checked as well.
  try {
    FormatAmount(QStringLiteral("12a"), QString());
    ADD_FAILURE() << "a text that is no number must raise the conversion error";
  } catch (const adodb::DbError& e) {
    EXPECT_EQ(e.Number(), adodb::kErrTypeMismatch);
  }
}

TEST_F(ModfuncModuleTest, LabelsNamesAndPaths) {
  // The first element fixes the pair type and the bare braces after it take it over. Role "2" has
  // no label.
  for (const auto& [approve, label] : {std::pair{"0", "[관리자 권한]"}, {"1", "[사용자 권한]"}, {"2", ""}}) {
    gApprove = QString::fromLatin1(approve);
    EXPECT_EQ(GetRightsLabel(), QString::fromUtf8(label)) << approve;
  }
  EXPECT_EQ(GetWeekdayNm(QStringLiteral("2012-11-19")), QStringLiteral("월요일"));
  // Sunday is the day that Qt numbers 7, so this covers the wrap to the first name.
  EXPECT_EQ(GetWeekdayNm(QStringLiteral("2012-11-18")), QStringLiteral("일요일"));
  EXPECT_EQ(GetWeekdayNm2(QStringLiteral("2012-11-24 10:30")), QStringLiteral("토요일"));
  // This text fits the date pattern but has no such month, so it is the calendar check that must
  // refuse it.
  EXPECT_THROW(GetWeekdayNm(QStringLiteral("2012-13-01")), adodb::DbError);

  // The two Februaries cover a leap year and a common one.
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("2012-02")), QStringLiteral("29"));
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("2011-02")), QStringLiteral("28"));
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("2012-12")), QStringLiteral("31"));
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("2012-04")), QStringLiteral("30"));
  // Compared with the system date, so it holds only while appclock::Today follows the real clock
  // and the month does not turn between the two calls.
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("Now")), QString::number(QDate::currentDate().daysInMonth()));

  EXPECT_EQ(FileNameOfPath(QStringLiteral("C:\\Board\\files\\사진.jpg")), QStringLiteral("사진.jpg"));
  EXPECT_EQ(FileNameOfPath(QStringLiteral("/home/rent/Reports/Sign.jpg")), QStringLiteral("Sign.jpg"));
  EXPECT_EQ(FileNameOfPath(QStringLiteral("Sign.jpg")), QStringLiteral("Sign.jpg"));
  // A path that ends in a separator has no file name, which differs from a path without any
  // separator.
  EXPECT_EQ(FileNameOfPath(QStringLiteral("C:\\Board\\")), QString());
  // Covers the GetWeekdayNm call above too: it throws without showing a message itself.
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModfuncModuleTest, TrappedHelpersReportABadValueAndGiveNeutralResults) {
  EXPECT_EQ(GetWeekdayNm2(QStringLiteral("내일")), QString());
  EXPECT_EQ(LastDayOfMonth(QStringLiteral("2012-13")), QString());
  EXPECT_EQ(Round1(std::nan("")), 0);
  // One message for each of the three calls, which shows that none of them reports twice or stays
  // silent.
  ASSERT_EQ(Messages().size(), 3);
  // All three report the same type mismatch through DBErrorMessage, so text, icon and title must
  // be identical.
  for (const ShownMessage& m : Messages()) {
    EXPECT_EQ(m.text, QStringLiteral("☞ : 형식이 일치하지 않습니다."));
    EXPECT_EQ(m.icon, vb::vbCritical);
    EXPECT_EQ(m.title, QStringLiteral("Norvo렌탈관리 - 오류!!!"));
  }
}
