/*
 * Fills a business database with a consistent set of demo records whose dates are offsets from the
 * current day. Constant tables describe goods, customers and orders and refer to each other by
 * array position. One class walks them in a fixed order and remembers the database keys of what it
 * has inserted, so that later steps can link to earlier ones. Orders draw on the goods and
 * customers already written, look for a free item for their period and post their payments; the
 * customer totals are then summed from those rows. An error from the connection or from the item
 * search ends the run.
 */
#include "DemoBusiness.h"

#include "../Passwords.h"
#include "database/procedures/consumables.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace database {
namespace {

// One camera and event-equipment rental firm with a head office and two
// branches. Every date is counted from today, so the main screen's panes
// always have today's work to show.

const QVariant kNull;

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString StampText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString MinuteText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }
QString Two(int n) { return QString::number(n).rightJustified(2, u'0'); }
// Halves go away from zero: 17500 becomes 18000 and 137500 becomes 138000. An amount under 500
// becomes 0.
qint64 Round1000(double won) { return qint64(std::llround(won / 1000.0)) * 1000; }
QVariant OrNull(int key) { return key ? QVariant(key) : kNull; }

// The rental period as the order form shows it ("3일", "1일 4시").
QString PeriodText(qint64 minutes) {
  QStringList parts;
  // 1680 minutes give 1 day, and 28 hours modulo 24 give 4 hours. Parts that are zero are left
  // out, so a period of 0 minutes yields an empty string.
  const qint64 days = minutes / 1440, hours = minutes / 60 % 24, mins = minutes % 60;
  if (days > 0) parts << QStringLiteral("%1일").arg(days);
  if (hours > 0) parts << QStringLiteral("%1시").arg(hours);
  if (mins > 0) parts << QStringLiteral("%1분").arg(mins);
  return parts.join(u' ');
}

// Korean business registration number with its check digit (weights 1,3,7,1,3,7,1,3,5).
QString BizRegNo(const QString& nineDigits) {
  static const int w[] = {1, 3, 7, 1, 3, 7, 1, 3};
  // Worked example for 214860173: the first eight digits give 2+3+28+8+18+0+1+21 = 81, the ninth
  // adds 6, and 87 leads to check digit 3, so the result is 214-86-01733.
  int s = 0;
  // Positions 0 to 8 are read without a length check, so the argument must hold nine digits.
  for (int i = 0; i < 8; ++i) s += (nineDigits[i].digitValue() * w[i]);
  const int d9 = nineDigits[8].digitValue();
  // The ninth digit is weighted by 5 and its product is added as ones plus tens: a 3 gives 15,
  // which counts as 5 + 1.
  s += (5 * d9) % 10 + (5 * d9) / 10;
  // The outer modulo matters when the sum ends in 0: 10 - 0 would otherwise give a two-digit check
  // value.
  const int check = (10 - s % 10) % 10;
  const QString all = nineDigits + QString::number(check);
  return all.left(3) + u'-' + all.mid(3, 2) + u'-' + all.mid(5);
}

// Levels run from 1 to 3. Categories() uses the level as an index into arrays of four, and only
// level 3 rows can hold goods.
struct Category {
  int level;
  const char* name;
};

// Depth first: each row's parent is the nearest row above it one level up.
const Category kCategories[] = {
    {1, "카메라"},      {2, "DSLR"},          {3, "풀프레임 DSLR"}, {3, "크롭바디 DSLR"},
    {2, "미러리스"},    {3, "풀프레임 미러리스"}, {3, "APS-C 미러리스"}, {1, "렌즈"},
    {2, "줌렌즈"},      {3, "표준줌"},        {3, "망원줌"},        {2, "단렌즈"},
    {3, "광각 단렌즈"}, {3, "표준 단렌즈"},   {1, "조명/음향"},     {2, "조명"},
    {3, "LED 조명"},    {3, "스트로보"},      {2, "음향"},          {3, "무선마이크"},
    {3, "스피커"},
};

// A model is known by its position in kModels, and its items by their position in units_ for that
// model.
struct Model {
  // Must equal the name of a level 3 row in kCategories, because Goods() looks up the category
  // codes by this text; a name without a match would leave the goods without codes.
  const char* leaf;
  const char* name;
  const char* serial;
  qint64 dayRate;
  // At most four, the size of agents; Goods() reads one agents entry for each unit.
  int units;
  int agents[4];  // owning branch of each unit (0: head office)
};

// The order of the rows is part of the data. Orders, replacements, repairs and instalments refer
// to models by index, Goods() singles out indexes 2 and 12, and the flat-rate fee is taken from
// index 11. Append new models at the end, or adjust those numbers.
const Model kModels[] = {
    {"풀프레임 DSLR", "캐논 EOS 5D Mark IV", "5D4", 50000, 4, {1, 1, 2, 0}},
    {"풀프레임 DSLR", "니콘 D850", "D850", 60000, 3, {1, 2, 0}},
    {"크롭바디 DSLR", "캐논 EOS 90D", "90D", 30000, 3, {1, 2, 1}},
    {"풀프레임 미러리스", "소니 A7 IV", "A7M4", 55000, 4, {1, 1, 2, 0}},
    {"APS-C 미러리스", "소니 A6600", "A6600", 35000, 3, {1, 2, 1}},
    {"APS-C 미러리스", "후지필름 X-T4", "XT4", 40000, 3, {2, 1, 0}},
    {"표준줌", "캐논 EF 24-70mm F2.8L II", "EF2470", 25000, 3, {1, 1, 2}},
    {"망원줌", "소니 FE 70-200mm F2.8 GM", "FE70200", 35000, 3, {1, 2, 1}},
    {"광각 단렌즈", "시그마 14mm F1.8 Art", "SG14", 20000, 2, {1, 2}},
    {"표준 단렌즈", "캐논 EF 50mm F1.2L", "EF50", 20000, 2, {2, 1}},
    {"LED 조명", "LED 패널 조명 600", "LED600", 15000, 4, {1, 1, 1, 2}},
    {"스트로보", "고독스 AD600 Pro", "AD600", 25000, 3, {1, 1, 1}},
    {"무선마이크", "무선마이크 2채널 세트", "WM2CH", 20000, 3, {1, 1, 0}},
};
constexpr int kModelCount = int(sizeof(kModels) / sizeof(kModels[0]));

// Multiples of the one-day rate for the twenty rate columns.
struct Rate {
  const char* column;
  double factor;
};
// Goods() reads this table twice, once for the column names of its insert and once for the values,
// which keeps the two in step. LineRent() holds its own copy of the factors it uses, so a factor
// changed here must be changed there too or orders no longer match the rates of their goods.
const Rate kRates[] = {
    {"AmtT6", 0.5},  {"AmtT12", 0.7}, {"AmtT18", 0.9}, {"AmtD1", 1.0},  {"AmtD2", 1.8},
    {"AmtD3", 2.5},  {"AmtD4", 3.2},  {"AmtD5", 3.9},  {"AmtD6", 4.5},  {"AmtD7", 5.0},
    {"AmtD10", 6.5}, {"AmtD15", 9.0}, {"AmtM1", 15.0}, {"AmtM3", 40.0}, {"AmtM5", 62.0},
    {"AmtM6", 72.0}, {"AmtM10", 110.0}, {"AmtY1", 120.0}, {"AmtY2", 216.0}, {"AmtY3", 300.0},
};

struct Person {
  const char* name;
  const char* mobile;
  const char* address;
  // Index into agents_: 1 or 2 for a branch, 0 for the head office, which is stored as NULL.
  int agent;
};

// The position decides more than the order: Customers() derives the level, birth date, join path
// and registration day from it, and kOrders picks customers by it.
const Person kPersons[] = {
    {"김민준", "010-2314-5501", "서울특별시 강남구 역삼로 114", 1},
    {"이서연", "010-3325-1842", "서울특별시 서초구 반포대로 58", 1},
    {"박지훈", "010-4471-2093", "서울특별시 송파구 올림픽로 300", 1},
    {"최수아", "010-5582-7714", "부산광역시 해운대구 센텀중앙로 79", 2},
    {"정우진", "010-6613-4825", "서울특별시 마포구 월드컵북로 21", 1},
    {"강하은", "010-7724-9936", "서울특별시 용산구 한강대로 92", 1},
    {"조현우", "010-8835-3047", "부산광역시 수영구 광안해변로 219", 2},
    {"윤지민", "010-9946-6158", "부산광역시 남구 수영로 312", 2},
    {"장서준", "010-2057-8269", "서울특별시 강동구 천호대로 1017", 1},
    {"임하린", "010-3168-1370", "경기도 성남시 분당구 판교역로 166", 1},
    {"한도윤", "010-4279-2481", "서울특별시 성동구 왕십리로 83", 1},
    {"오예린", "010-5380-3592", "부산광역시 부산진구 중앙대로 672", 2},
    {"서준호", "010-6491-4603", "서울특별시 광진구 능동로 209", 1},
    {"신유나", "010-7502-5714", "서울특별시 동작구 상도로 369", 1},
    {"권태양", "010-8613-6825", "경기도 고양시 일산동구 중앙로 1275", 0},
    {"황보람", "010-9724-7936", "부산광역시 동래구 충렬대로 237", 2},
    {"안시우", "010-2835-9047", "서울특별시 영등포구 여의대로 24", 1},
    {"송지아", "010-3946-1158", "서울특별시 종로구 종로 51", 0},
    {"류건우", "010-4057-2269", "인천광역시 연수구 센트럴로 160", 0},
    {"전소율", "010-5168-3370", "서울특별시 강서구 공항대로 247", 1},
    {"홍은우", "010-6279-4481", "부산광역시 사하구 낙동대로 398", 2},
    {"문채원", "010-7380-5592", "서울특별시 노원구 동일로 1414", 1},
};
constexpr int kPersonCount = int(sizeof(kPersons) / sizeof(kPersons[0]));

struct Firm {
  const char* corpNm;
  const char* repreNm;
  // Text rather than a number, because BizRegNo() weighs the digits by position.
  const char* regDigits;  // nine digits; the check digit is computed
  char corpType;
  const char* telNo;
  const char* address;
  const char* upTae;
  const char* jongMok;
  int agent;
};

// Firms follow the persons in customers_, so firm 0 has index 22. Inserting a person moves these
// indexes together with kPersonCount; inserting a firm before the last two moves them away from
// the fixed offsets 6 and 7 below.
const Firm kFirms[] = {
    {"(주)푸른영상", "김푸름", "214860173", '3', "02-3452-1100", "서울특별시 강남구 선릉로 428", "서비스", "영상제작", 1},
    {"하늘스튜디오", "이하늘", "120230457", '2', "02-547-3321", "서울특별시 강남구 도산대로 317", "서비스", "사진촬영", 1},
    {"봄날웨딩", "박봄날", "617121889", '2', "051-745-2200", "부산광역시 해운대구 해운대로 620", "서비스", "웨딩촬영", 2},
    {"(주)새벽광고기획", "최새벽", "105870336", '3', "02-6010-4400", "서울특별시 마포구 양화로 45", "서비스", "광고대행", 1},
    {"모아이벤트", "정모아", "211050972", '2', "02-2203-7788", "서울특별시 송파구 송파대로 201", "서비스", "행사대행", 1},
    {"한결미디어", "강한결", "606230114", '1', "051-802-1133", "부산광역시 부산진구 서면로 39", "정보통신", "미디어제작", 2},
    {"다온교육원", "조다온", "113900268", '2', "02-3141-5500", "서울특별시 관악구 관악로 145", "교육서비스", "직업교육", 1},
    {"(주)별빛프로덕션", "윤별빛", "220881045", '3', "02-511-9090", "서울특별시 강남구 논현로 508", "서비스", "방송프로그램제작", 1},
};
constexpr int kFirmCount = int(sizeof(kFirms) / sizeof(kFirms[0]));
// The last two firms hold the flat-rate and the coupon contracts.
constexpr int kFlatRateCustomer = kPersonCount + 6;
// Both constants are used in Customers(), to write the contract columns, and in kOrders, to place
// the matching order with the same firm.
constexpr int kCouponCustomer = kPersonCount + 7;

// Payments() turns these into rows: Advance is 30 per cent on the order date, Partial is half on
// the dispatch date, Full is everything but a late charge, and Monthly is one bill for each month
// begun.
enum class Pay { None, Advance, Partial, Full, Monthly };

struct OrderDef {
  char status;  // RStatus
  char type;    // RType
  // With 22 persons and 8 firms, 0 to 21 are persons and 22 to 29 are firms. An index from
  // kPersonCount upwards also makes the order subject to VAT.
  int customer; // index into persons, then firms
  // Positions in kModels. A repeated number asks for another item of the same model, as {10, 10}
  // does. The list must not be empty, since Order() reads its first entry.
  std::vector<int> models;
  // Days may be negative for the past; hours are whole hours of the clock. For type '2' the end
  // day is ignored and the end falls twelve months after the start.
  int startDay, startHour, endDay, endHour;  // from today
  int agent;                                  // branch of dispatch and return
  Pay pay;
  // A value above 0 also produces a late charge and a separate payment for it.
  int returnLateDays = 0;  // returned this many days after the planned end
  // Written for both hand-over and return. The value '1' additionally gives the order a courier, a
  // shipping date and a shipping number.
  char inShip = 0;         // hand-over method; 0: at our premises (NULL)
  int discount = 0;        // per cent
};

// Every status, with today's dispatches and returns, overdue ones, a delivery,
// monthly, long-term and coupon rentals, and a late return with its charge.
const OrderDef kOrders[] = {
    // reservations
    {'0', '0', 0, {0}, 0, 14, 3, 14, 1, Pay::Advance},
    {'0', '0', kPersonCount + 0, {3, 6}, 0, 10, 2, 18, 1, Pay::None},
    {'0', '0', 5, {10, 10}, -1, 9, 2, 9, 1, Pay::None},
    {'0', '0', 8, {4}, 2, 11, 7, 11, 2, Pay::Advance},
    {'0', '0', kPersonCount + 1, {11, 11, 12}, 5, 9, 8, 18, 1, Pay::None, 0, '3'},
    {'0', '0', 12, {1}, 9, 13, 10, 13, 1, Pay::None},
    // goods out
    {'1', '0', 1, {7}, -3, 10, 0, 18, 1, Pay::Full},
    {'1', '0', kPersonCount + 2, {0, 6, 10}, -5, 9, 0, 9, 1, Pay::Partial},
    {'1', '0', 3, {5}, -7, 14, -1, 14, 2, Pay::Full},
    {'1', '0', 9, {2}, -2, 11, 3, 11, 1, Pay::Partial, 0, '1'},
    {'1', '2', kPersonCount + 3, {12}, -40, 10, 325, 10, 1, Pay::Monthly},
    {'1', '1', kFlatRateCustomer, {11}, -20, 10, 10, 10, 1, Pay::Monthly},
    // returned, not yet completed
    {'2', '0', 4, {3}, -6, 10, -1, 10, 1, Pay::Partial},
    {'2', '0', kPersonCount + 4, {1, 7}, -4, 9, 0, 9, 1, Pay::Full},
    {'2', '0', 6, {9}, -10, 10, -4, 10, 2, Pay::Full, 1},
    // completed
    {'3', '0', 2, {0}, -60, 10, -57, 10, 1, Pay::Full},
    {'3', '0', 7, {4, 8}, -45, 13, -43, 13, 2, Pay::Full},
    {'3', '0', kPersonCount + 5, {3, 3, 6, 7}, -30, 9, -25, 18, 1, Pay::Full},
    {'3', '3', kCouponCustomer, {5}, -20, 10, -19, 10, 1, Pay::Full},
    {'3', '0', 10, {12}, -14, 15, -12, 15, 1, Pay::Full},
    {'3', '0', 11, {2}, -90, 10, -88, 10, 2, Pay::Full},
    {'3', '0', 13, {10}, -120, 11, -117, 11, 1, Pay::Full, 0, 0, 10},
    // cancelled
    {'4', '0', 14, {0}, 4, 10, 6, 10, 1, Pay::None},
    {'4', '0', 15, {6}, -15, 10, -13, 10, 2, Pay::None},
    {'4', '0', 16, {1}, 12, 10, 14, 10, 1, Pay::None},
};

// Holds the keys gathered while filling, so an object serves one run. Each step reads members that
// earlier steps have set, and nothing checks that they are set.
class DemoFill {
 public:
  // The clock is read once, so the dates still agree with each other if the run passes midnight.
  DemoFill(adodb::Connection& conn, QList<DemoLogin>* logins)
      : c_(conn), logins_(logins), now_(appclock::Now()), today_(now_.date()) {
    // Times of work done today never lie ahead of the clock.
    const QTime t = now_.time();
    // Rounded down to ten minutes: 14:37 becomes 14:30. Clamp() uses this as its upper limit.
    nowFloor_ = QDateTime(today_, QTime(t.hour(), t.minute() / 10 * 10));
  }

  // The order follows the keys. Codes come before customers and goods, branches before the logins
  // that belong to them, logins before the rows that name a staff member, and categories before
  // goods. Orders need goods and customers, and the totals need the orders and their payments.
  void Run() {
    Codes();
    Branches();
    Staff();
    Rights();
    Settings();
    Categories();
    Goods();
    Customers();
    for (const OrderDef& o : kOrders) Order(o);
    CustomerTotals();
    Expenses();
    Consumables();
    Boards();
    RepairCases();
    Consultations();
    Instalments();
  }

 private:
  // The identity is read directly after the insert on the same connection; a statement in between
  // could change it. Tables whose key is not needed later are written with Execute() alone.
  qint64 Insert(const QString& sql, const QVariantList& params) {
    c_.Execute(sql, params);
    return c_.LastIdentity().toLongLong();
  }
  QString Day(int offset) const { return DateText(today_.addDays(offset)); }
  // Run at 11:25, Stamp(0, 16) gives 11:20 today, while a stamp on an earlier day passes
  // unchanged. Day() has no such limit, because due dates and contract ends may lie ahead.
  QString Stamp(int dayOffset, int hour = 9, int minute = 0) const {
    return StampText(Clamp(QDateTime(today_.addDays(dayOffset), QTime(hour, minute))));
  }
  QDateTime Clamp(const QDateTime& t) const { return std::min(t, nowFloor_); }
  // The user login belongs to branch 1; work of branch 2 and of the head office is booked on the
  // administrator.
  int StaffOf(int agent) const { return agent == 1 ? userCd_ : adminCd_; }

  // Returns the key of the new code. Other rows store that key and not the text, so callers keep
  // it wherever they need the code again.
  qint64 Code(const char* type, const QString& value, int order) {
    return Insert(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey, RegDt) "
                                 "VALUES (?, ?, '1', ?, ?)"),
                  {QString::fromLatin1(type), value, order, Stamp(-400)});
  }

  void Codes() {
    levelNormal_ = Code("15", QStringLiteral("일반고객"), 1);
    levelGood_ = Code("15", QStringLiteral("우수고객"), 2);
    levelVip_ = Code("15", QStringLiteral("VIP"), 3);
    const QStringList paths = {QStringLiteral("인터넷 검색"), QStringLiteral("지인 소개"), QStringLiteral("SNS"),
                               QStringLiteral("재방문")};
    // The keys are kept in list order, and customers and inquiries take them in turn by index
    // modulo the list size.
    for (int i = 0; i < paths.size(); ++i) joinPaths_ << Code("18", paths[i], i + 1);
    colours_ << Code("16", QStringLiteral("블랙"), 1) << Code("16", QStringLiteral("실버"), 2);
    supplyCameras_ = Code("20", QStringLiteral("카메라 정비"), 1);
    supplyLights_ = Code("20", QStringLiteral("조명 정비"), 2);
    courier_ = Code("21", QStringLiteral("한빛택배"), 1);
    meansCash_ = Code("03", QStringLiteral("현금"), 0);
    // A first partner needs its kind and a first trade its item: both lists
    // are required by the partner screens.
    const char* const partnerKinds[] = {"매입처", "매출처", "협력업체"};
    for (int i = 0; i < 3; ++i) Code("01", QString::fromUtf8(partnerKinds[i]), i + 1);
    const char* const tradeItems[] = {"상품 매입", "수리비", "소모품"};
    for (int i = 0; i < 3; ++i) Code("02", QString::fromUtf8(tradeItems[i]), i + 1);
    // Payment means seeded with fixed keys: 63 account transfer, 64 credit card.
    means_ = {meansCash_, 63, 64};

    // This rate of 10 matches the discounted order in kOrders. Its customer has index 13, and
    // since 13 % 7 is 6, Customers() gives that person the level used here.
    c_.Execute(QStringLiteral("INSERT INTO RentCharge_CustLevel (RStatus, CustLevel, LevelRate, OrderKey, AdminCd, RegDt) "
                              "VALUES ('1', ?, 10, 1, NULL, ?)"),
               {levelVip_, Stamp(-300)});
    // Key kept for the contract of the coupon firm, which repeats the count of 10.
    coupon_ = Insert(QStringLiteral("INSERT INTO BasicCoupon (CpNm, CpAmt, CpCnt, IsUse, RegDt) VALUES (?, ?, ?, '1', ?)"),
                     {QStringLiteral("10회 이용권"), 300000, 10, Stamp(-300)});
  }

  void Branches() {
    const char* sql =
        "INSERT INTO Agent (AgentNm, RePreNm, AgStatus, TelNo1, TelNo2, ZipCode, Address1, Address2, Email, RegDt) "
        "VALUES (?, ?, '0', ?, ?, ?, ?, ?, ?, ?)";
    // Slots 1 and 2 match the agent numbers in the constant tables. Slot 0 is left unset, so
    // binding it writes NULL for the head office.
    agents_[1] = Insert(QString::fromUtf8(sql), {QStringLiteral("강남점"), QStringLiteral("박지점"), "02-555-0101",
                                                 "02-555-0102", "06220", QStringLiteral("서울특별시 강남구 테헤란로 212"),
                                                 QStringLiteral("3층"), "gangnam@example.com", Stamp(-500)});
    agents_[2] = Insert(QString::fromUtf8(sql), {QStringLiteral("해운대점"), QStringLiteral("최지점"), "051-740-0201",
                                                 "051-740-0202", "48094", QStringLiteral("부산광역시 해운대구 해운대로 570"),
                                                 QStringLiteral("2층"), "haeundae@example.com", Stamp(-400)});
  }

  int AddLogin(const QString& name, const QString& loginId, const QString& approve, int agent, const QString& dept,
               const QString& title, const QString& mobile, const QString& role) {
    // The plain password exists only here and in the list handed back to the caller; the table
    // receives its hash. When logins_ is null, the generated password is gone once this method
    // returns.
    const QString password = GeneratePassword(12);
    const int key = int(Insert(
        QStringLiteral("INSERT INTO Admin (AdminNm, LoginID, Passwd, Approve, UseType, Buseo, Jikwi, HPhoneNo, "
                       "AgentCd, RegDt, LoginChk, LoginCnt) VALUES (?, ?, ?, ?, '0', ?, ?, ?, ?, ?, '1', 0)"),
        {name, loginId, HashPassword(password), approve, dept, title, mobile, agent ? QVariant(agents_[agent]) : kNull,
         Stamp(-500)}));
    if (logins_) logins_->append({loginId, password, role});
    return key;
  }

  void Staff() {
    // The administrator has agent 0 and so no branch, while the user is tied to branch 1;
    // StaffOf() relies on that split.
    adminCd_ = AddLogin(QStringLiteral("김한빛"), QStringLiteral("admin"), QStringLiteral("0"), 0,
                        QStringLiteral("경영지원"), QStringLiteral("대표"), QStringLiteral("010-2000-0001"),
                        QStringLiteral("administrator"));
    userCd_ = AddLogin(QStringLiteral("이서진"), QStringLiteral("staff"), QStringLiteral("1"), 1,
                       QStringLiteral("렌탈팀"), QStringLiteral("사원"), QStringLiteral("010-2000-0002"),
                       QStringLiteral("user"));
  }

  // The administrator holds every right; the user works the counter but
  // deletes nothing and stays out of codes, staff and settings.
  void Rights() {
    // The modules must already be in the database. With an empty AdminModule the loop writes
    // nothing and neither login receives a right.
    const adodb::ResultData modules = c_.Query(QStringLiteral("SELECT ModuleCd FROM AdminModule ORDER BY ModuleCd"));
    const QString sql = QStringLiteral(
        "INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, "
        "IsEtcService) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QVariantList& row : modules.rows) {
      const QString code = row.value(0).toString();
      c_.Execute(sql, {adminCd_, code, "1", "1", "1", "1", "1", "1", "1"});
      // Codes starting with G are closed to the user, with one exception: G0000 can be read,
      // though its other rights stay 0.
      const bool admin = code.startsWith(u'G');
      const QString yes = admin ? QStringLiteral("0") : QStringLiteral("1");
      const QString read = code == QLatin1String("G0000") ? QStringLiteral("1") : yes;
      c_.Execute(sql, {userCd_, code, read, yes, yes, yes, "0", yes, yes});
    }
  }

  void Settings() {
    // Writes the single settings row with key 1. The VALUES list mixes literals with placeholders,
    // so a column added in the middle needs its value at the same place in the list, and its
    // parameter at the same place among the parameters if it is a placeholder.
    c_.Execute(
        QStringLiteral(
            "INSERT INTO Setup (SetupNo, OwnRegNo, CompanyNm, RepreNm, Zipcode, Address1, Address2, Uptae, JongMok, "
            "TelNo, FaxNo, Homepage, Remark, UsePoint, BankNm1, Despoiter1, AccountNo1, GoodEtc1, GoodEtc2, GoodEtc3, "
            "GoodEtc4, GoodEtc5, GoodEtc6, GoodEtc7, GoodEtc8, GoodEtc9, GoodEtc10, GoodEtc11, GoodEtc12, OrderView, "
            "StpType0, StpType1, StpType2, StpType3, StpType4, StpType5, StpType6, StpType7, StpType8, StpType9, "
            "StpType10, ProgramType, AmtUp, AutoOrderNo, AutoOrderLen, OverRate, RentAmt, RFTP_PASSIVE, SMS_Auto1, "
            "SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Auto5, SMS_Auto6, SMS_Auto7, SMS_Auto8, TopBarcode, RentAmtType, "
            "CouponRental, RegDt) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, 2, '0', '0', '0', '1', NULL, 0, NULL, '0', '1', '0', '0', '3', 4, '1', 14, 10, "
            "?, '1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', ?, ?)"),
        {"123-45-67890", QStringLiteral("한빛카메라렌탈"), QStringLiteral("김한빛"), "06236",
         QStringLiteral("서울특별시 강남구 테헤란로 152"), QStringLiteral("12층"), QStringLiteral("서비스"),
         QStringLiteral("장비임대"), "02-555-0100", "02-555-0199", "www.example.com", "rental@example.com",
         QStringLiteral("국민은행"), QStringLiteral("한빛카메라렌탈"), "123456-01-234567", QStringLiteral("상품색상"),
         QStringLiteral("상품단위"), QStringLiteral("보증인명"), QStringLiteral("전화번호(보)"),
         QStringLiteral("배송회사"), QStringLiteral("운송장번호"), QStringLiteral("사용자정의"),
         QStringLiteral("사용자정의"), QStringLiteral("사용자정의"), QStringLiteral("사용자정의"), QStringLiteral("주민번호"),
         QStringLiteral("휴대번호(보)"), QString(20, u'1'), QStringLiteral("쿠폰렌탈"), Stamp(-500)});
  }

  void Categories() {
    // Indexed by level, with slot 0 unused. parent holds the latest code seen on each level, which
    // is enough to find a row's parent because the table is depth first.
    QString parent[4];
    int order[4] = {0, 0, 0, 0};
    for (const Category& cat : kCategories) {
      // The serial runs over all levels: the first row becomes G000000001 and its first child
      // G000000002.
      const QString code = QStringLiteral("G%1").arg(++categorySerial_, 9, 10, QChar(u'0'));
      // Level 1 rows have no parent and store NULL. For the others, the entry one level up was set
      // by an earlier row.
      const QString p = cat.level > 1 ? parent[cat.level - 1] : QString();
      c_.Execute(QStringLiteral("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) "
                                "VALUES (?, ?, ?, '1', ?, ?)"),
                 {code, QString::fromUtf8(cat.name), cat.level, order[cat.level]++, p.isEmpty() ? kNull : QVariant(p)});
      parent[cat.level] = code;
      // A new parent restarts the numbering below it. When the second level 2 row arrives, the
      // counter of level 3 goes back to 0, so its first child gets OrderKey 0 again.
      for (int l = cat.level + 1; l <= 3; ++l) order[l] = 0;
      // Goods store the codes of all three levels, so the whole path is kept under the leaf name.
      // Leaf names must be unique, because a second one would replace the first path.
      if (cat.level == 3) leafPath_.insert(QString::fromUtf8(cat.name), {parent[1], parent[2], code});
    }
  }

  void Goods() {
    QStringList cols;
    for (const Rate& r : kRates) cols << QString::fromLatin1(r.column);
    // One call fills both markers: the column names from kRates, and as many question marks. The
    // remaining placeholders are bound in column order, with the rates after the purchase amount.
    const QString sql =
        QStringLiteral(
            "INSERT INTO Good_Sub (GoodMNo, GoodStatus, MstCd_1, MstCd_2, MstCd_3, GoodNm, GoodCnt, SerialNo, BarCode, "
            "GoodEtc1, GoodAgentCd, BuyDt, BuyAmt, BuyVat, %1, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, "
            "?, ?, ?, '0', %2, ?, ?)")
            .arg(cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(u','));
    for (int m = 0; m < kModelCount; ++m) {
      const Model& model = kModels[m];
      // A list of three codes, top level first.
      const QStringList path = leafPath_.value(QString::fromUtf8(model.leaf));
      for (int u = 0; u < model.units; ++u) {
        // The goods number follows the key sequence, as for goods the editor adds.
        const QString number = QStringLiteral("C%1").arg(++goodsSerial_, 9, 10, QChar(u'0'));
        QString status = QStringLiteral("0");
        // RepairCases() opens its first case for this same item, the last unit of model 2. Both
        // places have to change together.
        if (m == 2 && u == model.units - 1) status = QStringLiteral("1");   // in repair
        if (m == 12 && u == model.units - 1) status = QStringLiteral("4");  // excluded
        const int agent = model.agents[u];
        QVariantList p = {number,
                          status,
                          path.value(0),
                          path.value(1),
                          path.value(2),
                          QString::fromUtf8(model.name),
                          QStringLiteral("%1-%2").arg(QString::fromLatin1(model.serial)).arg(1001 + u),
                          QStringLiteral("880%1").arg(goodsSerial_, 10, 10, QChar(u'0')),
                          colours_.value(u % 2),
                          agent ? QVariant(agents_[agent]) : kNull,
                          Day(-420 + 30 * u),
                          Round1000(model.dayRate * 40.0)};
        // Same order as the column names joined above. With a day rate of 50000, AmtD3 becomes
        // 125000.
        for (const Rate& r : kRates) p << Round1000(model.dayRate * r.factor);
        p << adminCd_ << Stamp(-420 + 30 * u);
        const qint64 key = Insert(sql, p);
        // Units are appended in unit order, so units_[m][u] is unit u. Items in repair or excluded
        // are recorded too, since repairs refer to them, but they are marked as not rentable.
        units_[m].push_back({key, status == QLatin1String("0")});
      }
    }
  }

  void Customers() {
    const QString sql = QStringLiteral(
        "INSERT INTO Customer (CustStatus, CustType, CorpType, CustNm, JuminNo, CorpNm, RePreNm, TelNo, HPhoneNo, "
        "CustLevel, ZipCode, Address1, Address2, MailAddr, UpTae, JongMok, JoinPath, AgentCd, BirthDt, TaxType, "
        "OK_SMS, OK_Mail, OK_Point, ConStartDt, ConEndDt, Coupon, TCpCnt, CurCpCnt, PayAmt, PayHarCnt, CurHarCnt, "
        "PayType, PayDt, AdminCd, RegDt) VALUES ('0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, "
        "'0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Persons must be inserted before firms, because customers_ is addressed by the combined
    // index.
    for (int i = 0; i < kPersonCount; ++i) {
      const Person& p = kPersons[i];
      // Index 6 is tested first and gives the top level; index 2 gives the middle one, and indexes
      // 0 and 1 stay normal. An index that meets both conditions, such as 20, takes the top level.
      const qint64 level = i % 7 == 6 ? levelVip_ : (i % 3 == 2 ? levelGood_ : levelNormal_);
      // The day stays between 1 and 28, so the date exists in whichever month comes out. Years run
      // from 1975 to 1999.
      const QDate birth(1975 + (i * 7) % 25, 1 + (i * 5) % 12, 1 + (i * 11) % 28);
      const qint64 key = Insert(
          sql, {"0", kNull, QString::fromUtf8(p.name), kNull, kNull, kNull, kNull, QString::fromLatin1(p.mobile), level,
                kNull, QString::fromUtf8(p.address), kNull,
                QStringLiteral("customer%1@example.com").arg(i + 1, 2, 10, QChar(u'0')), kNull, kNull,
                joinPaths_.value(i % joinPaths_.size()), p.agent ? QVariant(agents_[p.agent]) : kNull, DateText(birth),
                kNull, i % 2 ? "1" : "0", kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull,
                adminCd_, Stamp(-365 + i * 9)});
      customers_.push_back({key, QString::fromUtf8(p.name)});
    }
    for (int i = 0; i < kFirmCount; ++i) {
      const Firm& f = kFirms[i];
      const int index = kPersonCount + i;
      const bool flat = index == kFlatRateCustomer, coupon = index == kCouponCustomer;
      // Model 11 has a day rate of 25000: fifteen times that is 375000, and with VAT 412500. The
      // flat-rate order in kOrders rents the same model, so its monthly bill comes to the same
      // amount.
      const qint64 flatFee = MonthlyRate(11, true);
      // Ten values for the columns ConStartDt to PayDt. The flat-rate firm fills the dates and the
      // payment columns, the coupon firm the dates and the coupon columns, and the other firms get
      // ten NULLs. A branch with another length would shift the parameters that follow. The
      // flat-rate contract starts 20 days ago, like its order, and bills on that day of the month.
      const QVariantList contract =
          flat ? QVariantList{Day(-20), Day(344), kNull, kNull, kNull, flatFee, 12, 1, "1", today_.addDays(-20).day()}
          : coupon ? QVariantList{Day(-30), Day(334), coupon_, 10, 1, kNull, kNull, kNull, kNull, kNull}
                   : QVariantList(10, kNull);
      QVariantList params = {"1",
                             QString(QChar::fromLatin1(f.corpType)),
                             QString::fromUtf8(f.repreNm),
                             BizRegNo(QString::fromLatin1(f.regDigits)),
                             QString::fromUtf8(f.corpNm),
                             QString::fromUtf8(f.repreNm),
                             QString::fromLatin1(f.telNo),
                             QStringLiteral("010-2900-%1").arg(1100 + i * 37),
                             flat ? 53 : coupon ? 54 : (i % 3 == 0 ? levelVip_ : levelNormal_),
                             kNull,
                             QString::fromUtf8(f.address),
                             kNull,
                             QStringLiteral("office%1@example.com").arg(i + 1),
                             QString::fromUtf8(f.upTae),
                             QString::fromUtf8(f.jongMok),
                             joinPaths_.value((i + 1) % joinPaths_.size()),
                             f.agent ? QVariant(agents_[f.agent]) : kNull,
                             kNull,
                             "1",
                             "1"};
      // Appending a list to a QVariantList with this operator adds its elements one by one, which
      // the flat parameter list depends on.
      params << contract << adminCd_ << Stamp(-330 + i * 17);
      const qint64 key = Insert(sql, params);
      customers_.push_back({key, QString::fromUtf8(f.corpNm)});
    }
  }

  // The one-month rate of a model, with VAT added for firms.
  qint64 MonthlyRate(int model, bool vat) const {
    // The factor 15.0 is the one-month factor of kRates. The net amount is a whole number of
    // thousands, so the tenth for VAT divides without remainder.
    const qint64 net = Round1000(kModels[model].dayRate * 15.0);
    return vat ? net + net / 10 : net;
  }

  // The line rent of one item for the period, from the item's rate columns.
  static qint64 LineRent(int model, qint64 minutes, char type) {
    const double d = double(kModels[model].dayRate);
    // The amount is for one month whatever the period, because Payments() repeats it for every
    // monthly bill.
    if (type == '1' || type == '2') return Round1000(d * 15.0);  // billed by month
    // A day begun counts in full: 56 hours are 3360 minutes, (3360 + 1439) / 1440 gives 3, and the
    // rent is 2.5 day rates.
    const qint64 days = (minutes + 1439) / 1440;
    static const double byDays[] = {0, 1.0, 1.8, 2.5, 3.2, 3.9, 4.5, 5.0};
    // The two short rates are tested first, because up to 12 hours the rounded day count is
    // already 1. More than 12 hours therefore pays a full day, and entry 0 of byDays is not
    // reached.
    if (minutes <= 360) return Round1000(d * 0.5);
    if (minutes <= 720) return Round1000(d * 0.7);
    if (days <= 7) return Round1000(d * byDays[days]);
    // Beyond seven days the next larger rate applies to the whole period: 8 days cost the ten-day
    // rate, and 16 days or more cost the one-month rate.
    if (days <= 10) return Round1000(d * 6.5);
    if (days <= 15) return Round1000(d * 9.0);
    return Round1000(d * 15.0);
  }

  // A free unit of the model for the period: no two live orders share an item.
  qint64 PickUnit(int model, const QDateTime& from, const QDateTime& to) {
    // Takes the first fitting unit, so the result depends on the orders placed before. The periods
    // themselves are recorded by the caller, not here.
    for (const Unit& u : units_[model]) {
      if (!u.rentable) continue;
      bool clash = false;
      // Periods are half open: an item that comes back at 14:00 may leave again at 14:00. For an
      // item without a period yet, the lookup creates an empty list and finds no clash.
      for (const Busy& b : busy_[u.key])
        if (from < b.to && b.from < to) clash = true;
      if (!clash) return u.key;
    }
    // Ends the whole run, since a missing unit means that the order table asks for more goods than
    // the model table offers.
    throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("demo: no free unit of %1").arg(QString::fromUtf8(kModels[model].name)));
  }

  QString NextContractNo(char type, const QDate& orderDt) {
    const QString day = orderDt.toString(QStringLiteral("yyyyMMdd"));
    // One counter per order day, shared by all order types. The number has 1 + 8 + 5 = 14
    // characters, the length that Settings() writes to AutoOrderLen.
    return QString(QChar::fromLatin1(type)) + day + QString::number(++contractSerial_[day]).rightJustified(5, u'0');
  }

  // Works out the times, picks a goods item for each line, adds up the money, then writes the
  // order, its lines and its payments. The order row comes first because lines and payments carry
  // its key.
  void Order(const OrderDef& o) {
    const QDateTime start(today_.addDays(o.startDay), QTime(o.startHour, 0));
    QDateTime end(today_.addDays(o.endDay), QTime(o.endHour, 0));
    // Must happen before the minutes are counted, as the period text is made from them.
    if (o.type == '2') end = QDateTime(start.date().addMonths(12), QTime(o.endHour, 0));
    const qint64 minutes = start.secsTo(end) / 60;
    const bool firm = o.customer >= kPersonCount;
    const bool dispatched = o.status == '1' || o.status == '2' || o.status == '3';
    const bool returned = o.status == '2' || o.status == '3';
    // Dispatch is booked ten minutes after the planned start, but not after the present. Both
    // times are computed for every order and are stored only if the status says that the goods
    // have left or returned.
    const QDateTime inDt = Clamp(start.addSecs(600));
    const QDateTime outDt = Clamp(end.addDays(o.returnLateDays));
    // Three days before the start, but today at the latest: a start in 9 days gives today, and a
    // start today gives three days ago.
    const QDate orderDt = std::min(start.date().addDays(-3), today_);
    const int staff = StaffOf(o.agent);

    // The goods are away from dispatch until their return; an item still out
    // stays busy past today whatever its planned end.
    QDateTime busyTo = returned ? outDt : std::max(end, nowFloor_.addDays(1));
    struct LineRow {
      qint64 good;
      qint64 amt;
      qint64 vat;
    };
    std::vector<LineRow> lines;
    qint64 rent = 0;
    // An order that is overdue shows the effect of busyTo: the one that took model 0 five days ago
    // still blocks its item until tomorrow, which clashes with the reservation starting today, so
    // it receives the second unit.
    for (int m : o.models) {
      const qint64 good = PickUnit(m, start, busyTo);
      // Recorded inside the loop, so a second line for the same model gets another item. A
      // cancelled order names an item but leaves it free for later orders.
      if (o.status != '4') busy_[good].push_back({start, busyTo});
      const qint64 amt = LineRent(m, minutes, o.type);
      // VAT is computed per line and included in rent. Persons are charged none, and their lines
      // store 0.
      const qint64 vat = firm ? qint64(std::llround(amt * 0.1)) : 0;
      lines.push_back({good, amt, vat});
      rent += amt + vat;
    }
    // Taken from the sum of the lines and rounded. In the discounted order, 37500 is rounded to a
    // rent of 38000; 10 per cent is 3800, rounded to 4000, which leaves 34000.
    const qint64 discount = o.discount ? Round1000(rent * o.discount / 100.0) : 0;
    qint64 overMoney = 0;
    QString overTime;
    if (o.returnLateDays > 0) {
      // The charge uses the day rate of the first model only and has no VAT. The one late order
      // has a day rate of 20000 and one day, so it adds 20000.
      overMoney = Round1000(kModels[o.models.front()].dayRate * o.returnLateDays);
      overTime = PeriodText(qint64(o.returnLateDays) * 1440);
    }
    const qint64 total = rent - discount + overMoney;

    QString rateNm;
    if (o.discount) rateNm = QStringLiteral("※ 할인 : VIP(%1%)").arg(o.discount);
    const bool delivery = o.inShip == '1';
    // Bound by position to the column list of the insert below. The In columns take the dispatch
    // and the Out columns the return, as seen from the customer. A braced list is evaluated from
    // left to right, so the contract number is drawn before contractSerial_ is read for the
    // shipping number.
    const QVariantList params = {
        QString(QChar::fromLatin1(o.status)),
        QString(QChar::fromLatin1(o.type)),
        NextContractNo(o.type, orderDt),
        DateText(orderDt),
        DateText(start.date()),
        Two(start.time().hour()),
        Two(start.time().minute()),
        DateText(end.date()),
        Two(end.time().hour()),
        Two(end.time().minute()),
        PeriodText(minutes),
        o.inShip ? QVariant(QString(QChar::fromLatin1(o.inShip))) : kNull,
        o.inShip ? QVariant(QString(QChar::fromLatin1(o.inShip))) : kNull,
        agents_[o.agent],
        agents_[o.agent],
        customers_[o.customer].key,
        o.discount ? QVariant(o.discount) : kNull,
        o.discount ? QVariant(discount) : kNull,
        rateNm.isEmpty() ? kNull : QVariant(rateNm),
        lines.front().good,
        int(lines.size()),
        rent,
        total,
        firm ? "1" : "0",
        overTime.isEmpty() ? kNull : QVariant(overTime),
        overMoney ? QVariant(overMoney) : kNull,
        dispatched ? QVariant(MinuteText(inDt)) : kNull,
        returned ? QVariant(MinuteText(outDt)) : kNull,
        dispatched ? QVariant(staff) : kNull,
        returned ? QVariant(staff) : kNull,
        delivery ? QVariant(courier_) : kNull,
        delivery ? QVariant(DateText(inDt.date())) : kNull,
        delivery ? QVariant(QStringLiteral("6120-%1").arg(48213 + contractSerial_.size())) : kNull,
        delivery ? "2" : "0",
        o.type == '2' ? QVariant(QStringLiteral("12개월 약정")) : kNull,
        // the branch of the staff member who saved: NULL for the head office
        o.agent == 1 ? agents_[1] : kNull,
        staff,
        StampText(QDateTime(orderDt, QTime(10, 30))),
        o.status == '4' ? QVariant(staff) : kNull,
        o.status == '4' ? QVariant(Stamp(std::min(o.startDay - 1, 0), 16)) : kNull,
    };
    // RGoodCd and RentCnt summarise the order by its first item and number of lines; the full list
    // goes into RentOrderSub.
    const qint64 key = Insert(
        QStringLiteral(
            "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
            "RentDateNm, InShip, OutShip, InAgentCd, OutAgentCd, CustCd, RateCnt, RateAmt, RateNm, RGoodCd, RentCnt, "
            "RentAmt, RentToTalAmt, RTaxType, OverTime, OverMoney, InDt, OutDt, InAdminCd, OutAdminCd, SendCoprCd, "
            "SendDt, SendNo, SendStatus, Remark, RAgentCd, AdminCd, RegDt, CancelAdminCd, CancelDt) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?)"),
        params);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Serial number and barcode are read from the goods row and copied onto the line, numbered
      // from 1 in the order of the models.
      const adodb::ResultData serial =
          c_.Query(QStringLiteral("SELECT SerialNo, BarCode FROM Good_Sub WHERE GoodCd = ?"), {lines[i].good});
      c_.Execute(QStringLiteral("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode, GoodAmt, "
                                "GoodVat, AdminCd) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {key, int(i + 1), lines[i].good, serial.rows.value(0).value(0), serial.rows.value(0).value(1),
                  lines[i].amt, lines[i].vat, staff});
    }
    // The late charge is passed separately although total already contains it, so that it can be
    // posted as a payment of its own.
    Payments(o, key, total, overMoney, orderDt, inDt.date(), start.date());
  }

  void Payments(const OrderDef& o, qint64 rentKey, qint64 total, qint64 overMoney, const QDate& orderDt,
                const QDate& inDt, const QDate& start) {
    // The order key serves as a seed that spreads the payment means over the orders.
    const int n = int(rentKey);
    switch (o.pay) {
      case Pay::None:
        break;
      case Pay::Advance:
        Payment(o, rentKey, '0', orderDt, 2, Round1000(total * 0.3), n, QStringLiteral("계약금"));
        break;
      case Pay::Partial:
        Payment(o, rentKey, '0', inDt, 2, Round1000(total * 0.5), n, QString());
        break;
      case Pay::Full:
        // The late charge is held back here and posted below. For the late order the total is
        // 110000: 90000 is paid at dispatch and 20000 on return.
        Payment(o, rentKey, '0', inDt, 2, total - overMoney, n, QString());
        break;
      case Pay::Monthly: {
        // One bill per month from the start; the months before this one are paid.
        for (QDate bill = start; bill <= today_; bill = bill.addMonths(1)) {
          // True for the last bill of the loop, the one whose next date lies after today. Under
          // the type '2' contract that bill stays open; under the flat-rate contract it counts as
          // paid.
          const bool current = bill.addMonths(1) > today_;
          Payment(o, rentKey, current && o.type == '2' ? '1' : '0', bill, 2, total, n,
                  QStringLiteral("%1월분").arg(bill.month()));
        }
        break;
      }
    }
    // Dated on the actual return, the planned end plus the days of delay: -4 + 1 is three days
    // ago. It runs after the switch, so it does not depend on how the rent was paid.
    if (overMoney) Payment(o, rentKey, '0', today_.addDays(o.endDay + o.returnLateDays), 9, overMoney, n, QStringLiteral("반납 지연"));
  }

  void Payment(const OrderDef& o, qint64 rentKey, char status, const QDate& paidDt, int payType, qint64 amount,
               int seed, const QString& memo) {
    const int staff = StaffOf(o.agent);
    const Customer& cust = customers_[o.customer];
    // With three means, key 4 gives 4 % 3 = 1, the account transfer. All payments of one order use
    // the same means.
    const qint64 means = means_[size_t(seed) % means_.size()];
    const QString regDt = StampText(Clamp(QDateTime(paidDt, QTime(11, 0))));
    // Stays unset for an open bill, so CashCd is stored as NULL and the cash book has no entry for
    // money not yet received.
    QVariant cashCd;
    if (status == '0') {
      // A received payment posts its cash-book entry first and keeps its key.
      cashCd = Insert(QStringLiteral("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, "
                                     "CashPayType, CashTargetNm, Remark, RentKey, AgentCd, AdminCd, RegDt) "
                                     "VALUES (?, '0', ?, ?, NULL, 0, ?, ?, ?, ?, ?, ?, ?)"),
                      {DateText(paidDt), payType, amount, means, cust.name, memo.isEmpty() ? kNull : QVariant(memo),
                       rentKey, o.agent == 1 ? QVariant(agents_[1]) : kNull, staff, regDt});
    }
    // ReqMonth is the month of the bill date. PaidType is NULL for an open bill, as no means has
    // been used yet.
    c_.Execute(QStringLiteral("INSERT INTO OrderPayment (RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
                              "PaidType, PaidAmt, Remark, AdminCd, RegDt, TaxStatus) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
               {rentKey, cust.key, cashCd, QString(QChar::fromLatin1(status)), paidDt.toString(QStringLiteral("yyyyMM")),
                DateText(paidDt), payType, status == '0' ? QVariant(means) : kNull, amount,
                memo.isEmpty() ? kNull : QVariant(memo), staff, regDt});
  }

  // Rental counts and sums that the order and payment procedures keep.
  void CustomerTotals() {
    // Cancelled orders are left out. T_DelayAmt is what ordinary orders cost less what was
    // received for them, plus open bills. Types '1' and '2' are kept out of the first part because
    // their total covers one month while their payments cover several. An order of 117000 with
    // 59000 paid leaves 58000; the long-term firm owes its one open bill of 330000.
    c_.Execute(QStringLiteral(
        "UPDATE Customer SET "
        "RENT_CNT = (SELECT COUNT(*) FROM RentOrder R WHERE R.CustCd = Customer.CustCd AND R.RStatus <> '4'), "
        "RENT_AMT = COALESCE((SELECT SUM(R.RentToTalAmt) FROM RentOrder R "
        "  WHERE R.CustCd = Customer.CustCd AND R.RStatus <> '4'), 0), "
        "T_DelayAmt = COALESCE((SELECT SUM(R.RentToTalAmt) FROM RentOrder R "
        "  WHERE R.CustCd = Customer.CustCd AND R.RStatus <> '4' AND R.RType NOT IN ('1', '2')), 0) "
        "  - COALESCE((SELECT SUM(P.PaidAmt) FROM OrderPayment P INNER JOIN RentOrder R ON R.RentKey = P.RentKey "
        "  WHERE P.CustCd = Customer.CustCd AND P.PayStatus = '0' AND R.RStatus <> '4' AND R.RType NOT IN ('1', '2')), 0) "
        "  + COALESCE((SELECT SUM(P.PaidAmt) FROM OrderPayment P WHERE P.CustCd = Customer.CustCd "
        "  AND P.PayStatus = '1'), 0)"));
  }

  void Expenses() {
    // day is an offset from today and item a fixed key, written as CashTypeCd. All three rows are
    // booked on branch 1 and its user.
    struct Expense {
      int day, item;
      qint64 amount;
      const char* target;
      const char* remark;
    };
    // Items 13 rent, 16 consumables and 14 carriage of the seeded expense group.
    const Expense rows[] = {{-25, 13, 1500000, "강남빌딩관리", "강남점 임대료"},
                            {-10, 16, 85000, "카메라정비센터", "센서 클리닝 용품"},
                            {-3, 14, 30000, "한빛택배", "장비 배송비"}};
    // The counterpart of the entry in Payment(): CashType is '1' instead of '0', the amount goes
    // into CashOAmt, and there is no order key.
    for (const Expense& e : rows)
      c_.Execute(QStringLiteral("INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, "
                                "CashPayType, CashTargetNm, Remark, RentKey, AgentCd, AdminCd, RegDt) "
                                "VALUES (?, '1', ?, NULL, ?, 0, 63, ?, ?, NULL, ?, ?, ?)"),
                 {Day(e.day), e.item, e.amount, QString::fromUtf8(e.target), QString::fromUtf8(e.remark), agents_[1],
                  userCd_, Stamp(e.day, 15)});
  }

  void Consumables() {
    QHash<qint64, qint64> amounts;
    // Captures amounts by reference, so that the service rows below can repeat the price of their
    // supply without reading it back.
    auto supply = [&](qint64 category, const QString& name, int cycle, qint64 amount) {
      const qint64 key = Insert(QStringLiteral("INSERT INTO Good_Supply (SpStatus, SpCategory, SpNm, SpChange, SpAmt, AgentCd, "
                                   "AdminCd, RegDt) VALUES ('1', ?, ?, ?, ?, NULL, ?, ?)"),
                                {category, name, cycle, amount, adminCd_, Stamp(-400)});
      amounts[key] = amount;
      return key;
    };
    const qint64 sensor = supply(supplyCameras_, QStringLiteral("이미지센서 클리닝"), 90, 30000);
    const qint64 shutter = supply(supplyCameras_, QStringLiteral("셔터 점검"), 365, 80000);
    const qint64 led = supply(supplyLights_, QStringLiteral("LED 모듈 점검"), 180, 20000);
    const qint64 battery = supply(supplyLights_, QStringLiteral("배터리 교체"), 365, 45000);

    // unit is an index into units_ for the model, not a key. dueDay counts from today, and the
    // start is derived by subtracting the cycle: due 10 days ago with a cycle of 90 means replaced
    // 100 days ago.
    struct Service {
      int model, unit;
      qint64 supply, category;
      int cycle, dueDay;
    };
    // Overdue, due today, due this and next month, and later; one superseded record.
    const Service rows[] = {{0, 0, sensor, supplyCameras_, 90, -10},   {0, 0, sensor, supplyCameras_, 90, -100},
                            {1, 0, sensor, supplyCameras_, 90, 0},     {3, 1, sensor, supplyCameras_, 90, 15},
                            {10, 0, led, supplyLights_, 180, 30},      {2, 0, shutter, supplyCameras_, 365, 165},
                            {11, 0, battery, supplyLights_, 365, 200}};
    // All rows go in with RSeq 1, even the two for the same item and supply, so the renumbering
    // call after the loop belongs to this step.
    for (const Service& s : rows)
      c_.Execute(QStringLiteral("INSERT INTO Good_Service (GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, "
                                "RpAmt, AdminCd, RegDt) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {units_[s.model][size_t(s.unit)].key, s.category, s.supply, Day(s.dueDay - s.cycle), Day(s.dueDay),
                  s.cycle, amounts.value(s.supply), adminCd_, Stamp(s.dueDay - s.cycle, 17)});
    // The current replacement of each, as the replacement procedures keep it.
    database::consumables::RenumberAllReplacements(c_);
  }

  // A case of each kind: the item in repair has its open case; one done and
  // paid, one held. Numbers follow the day of registration.
  void RepairCases() {
    // These codes are needed by the repair rows alone, so their keys are kept locally instead of
    // in members.
    const qint64 noise = Code("58", QStringLiteral("소음 발생"), 1);
    const qint64 power = Code("58", QStringLiteral("전원 불량"), 2);
    const qint64 parts = Code("59", QStringLiteral("부품 교체"), 1);
    struct RepairDef {
      const char* status;
      int model, unit, customer, day, agent;
      qint64 receipt;
      const char* text;
      bool done;
    };
    // The first row has to point at the item that Goods() marks as in repair. The rows also need
    // different days, because each case number is the date followed by the fixed 00001.
    const RepairDef rows[] = {
        {"0", 2, int(units_[2].size()) - 1, 1, -2, 1, noise, "셔터 작동 시 소음", false},
        {"2", 0, 0, 3, -20, 0, power, "전원이 켜지지 않음", true},
        {"3", 1, 0, 5, -6, 1, noise, "줌 링 소음, 부품 입고 대기", false},
    };
    // A finished case ends three days after it was registered and is paid in cash in full on that
    // day. For the others, the end, result and payment columns stay NULL.
    for (const RepairDef& r : rows) {
      const QString registered = Stamp(r.day, 11);
      const QVariant agent = r.agent ? agents_[r.agent] : kNull;
      c_.Execute(QStringLiteral("INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_SawonCd, S_AgentCd, "
                                "S_ReceiptCd, S_Receipt, E_Dt, E_Time, E_SawonCd, E_AgentCd, E_ResultCd, E_Result, "
                                "ResultAmt, PayType, PaidDt, PaidAmt, AdminCd, RegDt) "
                                "VALUES (?, ?, ?, ?, ?, '11:00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.status), QString(registered.left(10)).remove(u'-') + QStringLiteral("00001"),
                  customers_[size_t(r.customer)].key, units_[r.model][size_t(r.unit)].key, Day(r.day),
                  StaffOf(r.agent), agent, r.receipt, QString::fromUtf8(r.text), r.done ? QVariant(Day(r.day + 3)) : kNull,
                  r.done ? QVariant(QStringLiteral("16:30")) : kNull, r.done ? QVariant(StaffOf(r.agent)) : kNull,
                  r.done ? agent : kNull, r.done ? QVariant(parts) : kNull,
                  r.done ? QVariant(QStringLiteral("전원 보드 교체")) : kNull, r.done ? QVariant(120000) : kNull,
                  r.done ? QVariant(meansCash_) : kNull, r.done ? QVariant(Day(r.day + 3)) : kNull,
                  r.done ? QVariant(120000) : kNull, StaffOf(r.agent), registered});
    }
  }

  // Goods bought on instalment through a finance company: one contract
  // ongoing, one paid off at its last payment. Each payment is written by the
  // payment procedure, with its cash-book expense.
  void Instalments() {
    const qint64 corp = Insert(QStringLiteral("INSERT INTO Company (CorpNm, CorpStatus, CorpType, TelNo1, staffNm, RegDt) "
                                              "VALUES (?, '1', 82, ?, ?, ?)"),
                               {QStringLiteral("우리캐피탈"), QStringLiteral("02-3456-7890"), QStringLiteral("박과장"),
                                Stamp(-400)});
    // paid is the number of payments already made and must not exceed months.
    struct HarDef {
      int model, months, paid, agent;
      qint64 monthly;
    };
    const HarDef rows[] = {{0, 12, 4, 0, 150000}, {1, 3, 3, 1, 80000}};
    for (const HarDef& h : rows) {
      // Places the last payment five days ago however many there are: four payments start at -129
      // and fall on -98, -67, -36 and -5.
      const int start = -31 * h.paid - 5;
      const QVariant agent = h.agent ? QVariant(agents_[h.agent]) : kNull;
      // The goods item must already be in units_. HarAmt is the sum of all months, 1800000 for
      // twelve times 150000. Both contracts are inserted with status '0', including the one that
      // is paid off.
      const qint64 key = Insert(
          QStringLiteral("INSERT INTO Good_HarMst (HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarRate, "
                         "HarSuSu, HarPayDt, HarMonthAmt, AgentCd, AdminCd, RegDt) "
                         "VALUES ('0', ?, ?, ?, ?, ?, ?, '5.5', 0, ?, ?, ?, ?, ?)"),
          {units_[h.model][0].key, corp, Day(start), DateText(today_.addDays(start).addMonths(h.months)), h.months,
           h.monthly * h.months, today_.addDays(start).day(), h.monthly, agent, StaffOf(h.agent), Stamp(start, 10)});
      // Payments are numbered from 1 and passed to the procedure in order. The last flag is '1'
      // when the number reaches the contract length, which happens in the contract with three of
      // three paid.
      for (int n = 1; n <= h.paid; ++n)
        c_.Execute(QStringLiteral("EXEC sI_HarPay ?, ?, ?, ?, ?, ?, ?, ?"),
                   {key, Day(start + 31 * n), n, 63, h.monthly, kNull,
                    n == h.months ? QStringLiteral("1") : QStringLiteral("0"), StaffOf(h.agent)});
    }
  }

  void Boards() {
    struct Post {
      // thread is the key of the post that began the thread, step the position within it and depth
      // the level of reply. The reply with key 2 has thread 1, step 2 and depth 1.
      int key, thread, step, depth;
      // Subtracted from the exact present time, so that posts a few hours old keep their age and
      // none lies ahead.
      int hoursAgo, agent, readCnt;
      const char* subject;
      const char* contents;
    };
    const Post notices[] = {
        {1, 0, 0, 0, 40 * 24, 0, 58, "렌탈 요금표 개정 안내", "다음 달 1일부터 일부 장비의 렌탈 요금이 조정됩니다."},
        {2, 0, 0, 0, 12 * 24, 0, 31, "연말 휴무 일정 안내", "연말 휴무 기간의 예약은 미리 접수해 주십시오."},
        {3, 0, 0, 0, 3 * 24, 1, 12, "강남점 주차 안내", "건물 지하 2층 주차장을 이용해 주십시오."},
        {4, 0, 0, 0, 3, 1, 2, "신규 장비 입고: 소니 A7 IV", "소니 A7 IV 2대가 새로 입고되었습니다."},
    };
    // Notices have no threads: the key is stored as G_Id, and the zeros for thread, step and depth
    // are not written. Agent 0 marks a notice of the administrator.
    for (const Post& p : notices)
      c_.Execute(QStringLiteral("INSERT INTO Board_Notice (G_Id, AgentCd, AdminCd, Email, Subject, Contents, IP_Addr, "
                                "ReadCnt, DownCnt, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                 {p.key, p.agent ? QVariant(agents_[p.agent]) : kNull, p.agent ? userCd_ : adminCd_,
                  "rental@example.com", QString::fromUtf8(p.subject), QString::fromUtf8(p.contents), "192.168.0.11",
                  p.readCnt, StampText(now_.addSecs(-3600LL * p.hoursAgo))});
    const Post posts[] = {
        {1, 1, 1, 0, 20 * 24, 1, 14, "장비 반납 시 체크리스트 공유합니다", "배터리, 메모리카드, 렌즈캡을 꼭 확인해 주세요."},
        {2, 1, 2, 1, 19 * 24, 1, 9, "RE: 장비 반납 시 체크리스트 공유합니다", "스트랩과 충전기도 추가해 주세요."},
        {3, 3, 1, 0, 6 * 24, 2, 5, "부산 지역 택배 마감 시간", "해운대점 택배 마감은 오후 4시입니다."},
        {4, 4, 1, 0, 5, 1, 3, "이번 주 예약이 많습니다", "주말 예약 장비를 미리 점검해 주세요."},
        {5, 4, 2, 1, 2, 1, 1, "RE: 이번 주 예약이 많습니다", "조명 장비 점검을 마쳤습니다."},
    };
    // A reply must name the thread of its first post, and its hoursAgo must be smaller, or it
    // would appear older than the post it answers.
    for (const Post& p : posts)
      c_.Execute(QStringLiteral("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, AgentCd, AdminCd, Email, "
                                "Subject, Contents, IP_Addr, ReadCnt, DownCnt, RegDt) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                 {p.key, p.thread, p.step, p.depth, agents_[p.agent], p.agent == 1 ? userCd_ : adminCd_,
                  "staff@example.com", QString::fromUtf8(p.subject), QString::fromUtf8(p.contents), "192.168.0.12",
                  p.readCnt, StampText(now_.addSecs(-3600LL * p.hoursAgo))});
  }

  // A few inquiries of the last weeks: received ones and handled ones, with
  // their subjects, results and how the customers came.
  void Consultations() {
    const QStringList subjects = {QStringLiteral("대여문의"), QStringLiteral("요금문의"), QStringLiteral("반납문의")};
    const QStringList results = {QStringLiteral("예약완료"), QStringLiteral("보류")};
    // Hold the code keys in list order, so the small numbers in the rows below can serve as
    // indexes.
    QList<qint64> subject, result;
    for (int i = 0; i < subjects.size(); ++i) subject << Code("56", subjects[i], i + 1);
    for (int i = 0; i < results.size(); ++i) result << Code("57", results[i], i + 1);
    struct Inquiry {
      int day;
      const char* time;
      const char* name;
      const char* mobile;
      int subject;
      // An index into results. When it is -1, done is null as well, and both columns are stored as
      // NULL.
      int result;  // -1: received, not yet handled
      const char* tax;
      const char* text;
      const char* done;
    };
    const Inquiry rows[] = {
        {0, "10:20", "정하늘", "010-3344-5566", 0, -1, nullptr, "주말 결혼식 촬영용 카메라 2대 대여 가능한지 문의", nullptr},
        {0, "09:05", "한빛기획", "010-2211-0099", 1, -1, "1", "행사용 조명 세트 3일 요금과 세금계산서 발행 문의", nullptr},
        {-2, "15:40", "오세린", "010-7788-1122", 0, 0, nullptr, "소니 A7 IV 1주일 대여 문의", "다음 주 월요일 출고로 예약 완료"},
        {-6, "11:00", "문지호", "010-5566-7788", 2, 1, nullptr, "택배 반납 절차 문의", "반납 주소 안내, 회신 대기"},
        {-20, "14:30", "서가람", "010-9900-1234", 1, 0, "2", "월 단위 장기 렌탈 요금 문의", "3개월 약정으로 계약"},
    };
    // Even rows belong to the administrator and the head office, odd rows to the user and branch
    // 1. The index also picks the join path and shifts the registration hour from 9 upwards.
    for (int i = 0; i < int(std::size(rows)); ++i) {
      const Inquiry& r = rows[i];
      c_.Execute(QStringLiteral("INSERT INTO Counsel (CounDT, CounTime, CounAdminCd, JoinPath, CustNm, TelNo2, TaxType, "
                                "CounCd, Remark1, ResultCd, Remark2, AgentCd, AdminCd, RegDt) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Day(r.day), QString::fromLatin1(r.time), i % 2 ? userCd_ : adminCd_,
                  joinPaths_.value(i % joinPaths_.size()), QString::fromUtf8(r.name), QString::fromLatin1(r.mobile),
                  r.tax ? QVariant(QString::fromLatin1(r.tax)) : kNull, subject.value(r.subject),
                  QString::fromUtf8(r.text), r.result >= 0 ? QVariant(result.value(r.result)) : kNull,
                  r.done ? QVariant(QString::fromUtf8(r.done)) : kNull, i % 2 ? agents_[1] : agents_[0],
                  i % 2 ? userCd_ : adminCd_, Stamp(r.day, 9 + i)});
    }
  }

  // One physical item. key is its row in Good_Sub, and rentable is false for items that orders
  // must pass over.
  struct Unit {
    qint64 key;
    bool rentable;
  };
  // A period in which an item is away, with from included and to excluded.
  struct Busy {
    QDateTime from, to;
  };
  // The name is kept beside the key because cash-book entries store it as text.
  struct Customer {
    qint64 key;
    QString name;
  };

  // Borrowed from the caller, who must keep the connection open for the whole run.
  adodb::Connection& c_;
  // May be null when the caller does not want the generated passwords.
  QList<DemoLogin>* logins_;
  // Must stay declared before today_, which is initialised from it; members are initialised in
  // order of declaration.
  const QDateTime now_;
  const QDate today_;
  QDateTime nowFloor_;

  QVariant agents_[3];  // [0] the head office: NULL
  int adminCd_ = 0, userCd_ = 0;
  qint64 levelNormal_ = 0, levelGood_ = 0, levelVip_ = 0, coupon_ = 0, courier_ = 0, meansCash_ = 0;
  qint64 supplyCameras_ = 0, supplyLights_ = 0;
  QList<qint64> joinPaths_, colours_;
  std::vector<qint64> means_;
  int categorySerial_ = 0, goodsSerial_ = 0;
  // Leaf category name to its three category codes, filled by Categories() and read by Goods().
  QHash<QString, QStringList> leafPath_;
  // One list for each model, at the same index as in kModels.
  std::vector<Unit> units_[kModelCount];
  // Periods by goods key. Order() adds to them and PickUnit() tests them.
  QHash<qint64, std::vector<Busy>> busy_;
  std::vector<Customer> customers_;
  // Last number given out for each order day, with the day as yyyyMMdd text.
  QHash<QString, int> contractSerial_;
};

}  // namespace

// Neither this function nor the class begins a transaction or catches an error. A caller who wants
// all or nothing has to put a transaction around the call; otherwise the rows written before an
// error may remain.
void FillDemoBusiness(adodb::Connection& conn, QList<DemoLogin>* logins) { DemoFill(conn, logins).Run(); }

}  // namespace database
