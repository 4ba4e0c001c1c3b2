// bench_gen: writes a large tenant database for the benchmarks.
//   bench_gen PATH [--goods N] [--customers N] [--orders N] [--lines N]
//                  [--payments N] [--cash N] [--years N] [--branches N] [--seed N]
//                  [--scale N]
//                  [--monthly N] [--trades N] [--taxes N] [--statements N]
//                  [--sms N]
// --scale multiplies every count but the branches' and the partners' (the
// benchmarks' second size of data is --scale 2).
// Beside the orders and their payments (with the cash-book row of each),
// the file holds monthly rentals with a bill for every month up to the last
// (most paid, some in arrears) and none yet for this month, refunds,
// cash-book entries by hand, partners with their trades (each with its
// cash-book row), sales and purchase tax invoices with their lines, and
// statements, as the program writes them. The money side draws from a
// random stream of its own, so the goods, orders and customers stay those of
// a file made without it.
// The file is made with the full schema and seed rows, then filled through
// prepared statements in one transaction with the journal off; the indexes
// of the big tables are dropped for the fill and built again at the end,
// which is far quicker than keeping them up to date row by row.
#include "database/TenantDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// main() fills this from the options, multiplies the counts by --scale and turns it down unless
// goods, customers, years and branches are at least 1 and lines is no smaller than orders, since
// each order takes at least one line. partners has no option and stays at 300 at each scale; sms
// is multiplied later, by smsgen::Write itself.
struct Size {
  long long goods = 50000, customers = 100000, orders = 500000, lines = 1500000, payments = 600000;
  long long cash = 100000;  // cash-book entries written by hand, beside the postings of payments
  // The money side: monthly rentals running today (each billed every month
  // since its start), partner trades, tax invoices and statements.
  long long monthly = 11000, partners = 300, trades = 20000, taxes = 30000, statements = 20000;
  int years = 10, branches = 20;
  // The same seed repeats the same random draws, but dates are counted back from the day of the
  // run, so two files made on different days differ in their dates and in whatever is decided by
  // comparing with today.
  unsigned long long seed = 20240601;
  long long sms = 0;  // the hosted SMS file's busiest licensee's messages a month (none without)
};

// Used for each database error: the program ends with status 1 instead of carrying on. std::exit
// does not run the destructors of local objects, so an open transaction is never committed, and
// with the journal off it cannot be rolled back either; a file left by a failed run has to be made
// again.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_gen: %s\n", what.c_str());
  std::exit(1);
}

// Owns one SQLite connection for its lifetime. Each Insert made from it must be gone before it
// closes, because sqlite3_close refuses a connection that still has unfinalized statements. The
// callers get this by declaring the Db first and the statements after it, which C++ destroys in
// reverse order.
class Db {
 public:
  explicit Db(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error here rather than a new empty database,
    // so the schema must have been written by database::CreateDatabaseFile before.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  ~Db() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // The message is copied before sqlite3_free, as Fail() does not return and SQLite owns the
      // buffer. The SQL is put behind it, so the output shows which statement broke.
      const std::string msg = err ? err : "?";
      sqlite3_free(err);
      Fail(msg + " in " + sql);
    }
  }
  // Reads exactly two columns as text. Neither may be NULL, since a std::string cannot be built
  // from a null pointer; the callers see to it with COALESCE, with "sql IS NOT NULL", or with a
  // dummy 0 as the second column where just one value is wanted.
  std::vector<std::pair<std::string, std::string>> Rows(const std::string& sql) {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return out;
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A prepared insert; values are bound by position, one row per Step().
class Insert {
 public:
  Insert(Db& db, const char* sql) : db_(db.handle()) {
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and run many times.
    // The text need not be an INSERT: the class also carries UPDATE statements, whose placeholders
    // are bound in the same left-to-right way.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  ~Insert() { sqlite3_finalize(st_); }
  // Each binding call moves i_ on by one, and SQLite counts placeholders from 1. A chain of calls
  // must therefore follow the order of the question marks in the SQL, skipping the columns that
  // have a literal there.
  Insert& Int(long long v) {
    sqlite3_bind_int64(st_, ++i_, v);
    return *this;
  }
  // Zero stands for "none" in the keys here: branch 0 is the head office, partner 0 or customer 0
  // means there is no such party. It is stored as NULL, so do not use this for an amount, where 0
  // is a real value.
  Insert& IntOrNull(long long v) { return v ? Int(v) : Null(); }
  Insert& Text(const char* s) {
    // SQLITE_TRANSIENT makes SQLite take its own copy at once. Most texts are temporaries built
    // inside the call chain; they are destroyed at the end of the statement, which may come before
    // Step() is reached.
    sqlite3_bind_text(st_, ++i_, s, -1, SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Text(const std::string& s) {
    sqlite3_bind_text(st_, ++i_, s.data(), int(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert& Null() {
    sqlite3_bind_null(st_, ++i_);
    return *this;
  }
  // Runs the row and makes the statement ready for the next one. sqlite3_reset keeps the old
  // bindings, so a placeholder left out in the next row would silently repeat the value of this
  // one; that is why each branch that skips a value binds Null() instead.
  void Step() {
    if (sqlite3_step(st_) != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    sqlite3_reset(st_);
    i_ = 0;
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  int i_ = 0;
};

// A seeded stream of random numbers. Each draw moves the generator on, so a draw added, removed or
// made conditional changes all later values of the same stream. Parts that must not disturb each
// other use separate Rng objects, seeded with the user's seed XORed with a constant of their own.
class Rng {
 public:
  explicit Rng(unsigned long long seed) : g_(seed) {}
  // Gives 0 to n - 1. For n of 1 or less it gives 0 without drawing, so Below(1) leaves the stream
  // where it was; StaffOf() for the head office, with its list of one, uses up no number.
  long long Below(long long n) { return n <= 1 ? 0 : (long long)(g_() % (unsigned long long)n); }
  // Both ends are included: Between(1, 3) gives 1, 2 or 3. When hi is below lo the count is not
  // positive and the result is lo.
  long long Between(long long lo, long long hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937_64 g_;
};

// Date texts by day number, so the loops format nothing.
class Calendar {
 public:
  // Formats each day once, up front. Day numbers are offsets from first, so first itself is day 0
  // and the last usable day is days - 1; at least one day is needed, because Date() clamps to the
  // last entry.
  Calendar(const QDate& first, int days) : first_(first) {
    texts_.reserve(size_t(days));
    for (int d = 0; d < days; ++d) texts_.push_back(first.addDays(d).toString("yyyy-MM-dd").toStdString());
  }
  // A day outside the range gives the first or the last text instead of reading past the vector.
  // Callers may so pass a negative day, as a rental that began before the calendar does when
  // --years is small.
  const std::string& Date(int day) const { return texts_[size_t(std::clamp(day, 0, int(texts_.size()) - 1))]; }
  // Cuts year and month out of the date text: "2024-03-15" gives "202403". This form is the key of
  // the monthly number series and the value of ReqMonth.
  std::string Month(int day) const { return Date(day).substr(0, 4) + Date(day).substr(5, 2); }
  int Size() const { return int(texts_.size()); }

 private:
  QDate first_;
  std::vector<std::string> texts_;
};

// The lengths of these tables are repeated as plain numbers where they are used: 20 surnames, 30
// syllables, 10 entries each for firm words, cities and kinds. Change a table and its modulus or
// Below() has to change too. Each Hangul syllable takes three bytes in UTF-8, which the substr()
// calls on names and cities depend on.
const char* kSurnames[] = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                           "한", "오", "서", "신", "권", "황", "안", "송", "류", "홍"};
const char* kSyllables[] = {"민", "서", "지", "현", "우", "준", "하", "윤", "도", "예", "수", "아", "건", "태", "은",
                            "유", "진", "소", "채", "원", "시", "주", "연", "호", "재", "나", "린", "율", "온", "빈"};
const char* kFirmWords[] = {"영상", "스튜디오", "웨딩", "광고기획", "이벤트", "미디어", "교육원", "프로덕션", "컴퍼니",
                            "디자인"};
const char* kCities[] = {"서울특별시 강남구", "서울특별시 마포구", "서울특별시 송파구", "부산광역시 해운대구",
                         "인천광역시 연수구", "대구광역시 수성구", "경기도 성남시", "경기도 고양시", "대전광역시 유성구",
                         "광주광역시 서구"};
const char* kKinds[] = {"카메라", "렌즈", "조명", "음향", "영상장비", "촬영소품", "행사장비", "사무기기", "의료기기",
                        "캠핑장비"};
// Multiples of the day rate, in the same order as the twenty price columns AmtT6 to AmtY3 of
// Good_Sub. The fourth, 1.0, is the one-day price AmtD1, and the thirteenth, 15.0, the one-month
// price AmtM1, which Orders() also charges for its longer rentals.
const double kRateFactors[] = {0.5, 0.7, 0.9, 1.0, 1.8, 2.5, 3.2, 3.9, 4.5, 5.0,
                               6.5, 9.0, 15.0, 40.0, 62.0, 72.0, 110.0, 120.0, 216.0, 300.0};

// Fills up with zeros on the left but never cuts: Pad(7, 4) is "0007" and Pad(12345, 4) stays
// "12345". Where a code must keep its length, the caller takes the remainder first, as with key %
// 100000.
std::string Pad(long long n, int width) {
  std::string s = std::to_string(n);
  return s.size() >= size_t(width) ? s : std::string(size_t(width) - s.size(), '0') + s;
}
std::string Two(int n) { return Pad(n, 2); }
// Rounds to the nearest thousand, halves upwards: 1499 gives 1000, 1500 gives 2000 and anything
// under 500 gives 0. The added 0.5 suits only amounts of zero or more, and those are all it gets
// here.
long long Round1000(double v) { return (long long)(v / 1000.0 + 0.5) * 1000; }

// One order while Orders() decides on it. As that method uses them, status '0' is a reservation,
// '1' goods out, '2' and '3' goods back, '4' cancelled; types '1' and '2' are billed by the month,
// '0' and '3' run for one to ten days.
struct Order {
  int start, end;  // day numbers
  int sHour, eHour;
  char status, type;
};

class Generator {
 public:
  // Both streams come from the one seed: rng_ is seeded with it directly, money_ with a changed
  // form, so their draws do not run in step.
  Generator(Db& db, const Size& size) : db_(db), s_(size), rng_(size.seed), money_(size.seed ^ 0x6d6f6e6579ULL) {
    const QDate today = QDate::currentDate();
    // Day 0 lies 60 days before the wanted years, and orders, trades and hand entries start at day
    // 60. An order taken up to 14 days before its start so still has a date. With 10 years, today_
    // is 3710.
    first_ = today.addDays(-365 * s_.years - 60);
    today_ = int(first_.daysTo(today));
    // The calendar goes on for about four years after today, because end dates lie ahead: orders
    // run for up to three years from their start and monthly rentals for up to 48 months.
    cal_ = std::make_unique<Calendar>(first_, today_ + 365 * 4);
  }

  // The order matters. Goods() needs the branches and the leaf categories; Orders() reads the
  // rates and branches of the goods, sizes the customers' totals and prepares the document
  // statements; MonthlyRentals() carries on its keys and totals, and Trades() writes invoices
  // through those statements. Customers() stores the finished totals, and PartiesOfDocuments()
  // reads the customers back.
  void Run() {
    Branches();
    Categories();
    Goods();
    Orders();
    MonthlyRentals();
    CashBook();
    Trades();
    Customers();
    PartiesOfDocuments();
  }

 private:
  // --- documents -------------------------------------------------------------------------

  void PrepareDocuments() {
    // These statements are members because several methods share them: Orders() writes sales
    // invoices and statements, Trades() purchase invoices. Of the CashAmt columns the third is a
    // fixed 0; Invoice() puts the whole total in the first when paid, or in the fourth when on
    // credit.
    taxMst_ = std::make_unique<Insert>(
        db_,
        "INSERT INTO TaxMst (TaxCd, TMakeType, OwnRegNo, CorpCd, CustCd, Self_OwnRegNo, Self_CorpNm, Self_RePreNm, "
        "Self_Address, Self_UpTae, Self_JongMok, Tar_CorpNm, BookNo, IndexNo, TMakeDt, TVatType, TPutType, TTaxType, "
        "PutAmt, PutVatAmt, PutTAmt, CashAmt1, CashAmt2, CashAmt3, CashAmt4, AgentCd, AdminCd, Remark, RegDt, RentKey) "
        "VALUES (?,?,'214-86-00001',?,?,'214-86-00001','마로비렌탈','대표자','서울특별시 강남구 테헤란로 1','서비스',"
        "'임대',?,?,?,?,'0',?,'0',?,?,?,?,?,0,?,?,?,?,?,?)");
    taxSub_ = std::make_unique<Insert>(db_,
                                       "INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TUnit, TCnt, TDAmt, "
                                       "TPAmt, TVAmt, AdminCd, RegDt) VALUES (?,?,?,?,'식',?,?,?,?,?,?)");
    estMst_ = std::make_unique<Insert>(db_,
                                       "INSERT INTO EstimateMst (EstCd, EstDt, EstNo, Remark, CustCd, EstCnt, EstAmt, "
                                       "EstVat, EstToTalAmt, AgentCd, AdminCd, RentKey, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    estSub_ = std::make_unique<Insert>(db_,
                                       "INSERT INTO EstimateSub (EstCd, EstSeq, EstDt, GoodNm, GoodUnit, OCnt, OUnit, OAmt, "
                                       "OVat, OTAmt, Remark, RegDt) VALUES (?,?,?,?,'대',1,?,?,?,?,?,?)");
    // Changes an order that is already there, so SalesInvoice() may run only after the order's own
    // row has been stepped.
    orderTaxNo_ = std::make_unique<Insert>(db_, "UPDATE RentOrder SET RTaxNo = ? WHERE RentKey = ?");
  }

  // The next number of a month's series: "YYYYMM" -> 1, 2, ...
  static long long NextOf(std::map<std::string, long long>& series, const std::string& month) { return ++series[month]; }

  // A statement of the order's lines (up to ten), numbered per month.
  void Statement(long long rentKey, long long customer, int day, const std::vector<long long>& goods,
                 const std::vector<std::pair<long long, long long>>& amounts, long long branch, long long staff) {
    const std::string month = cal_->Month(day);
    // The seventh statement of March 2024 is numbered "제202403-0007호". NextOf() creates a missing
    // month at 0 and raises it before returning, so each month begins at 1. Invoices count in a
    // map of their own.
    const std::string no = "제" + month + "-" + Pad(NextOf(estSerials_, month), 4) + "호";
    // Header and lines both stop at this n, so EstCnt and the sums agree with the lines written.
    // For an order of twelve lines the statement shows ten, and its total is then smaller than the
    // rent of the order.
    const size_t n = std::min<size_t>(goods.size(), 10);
    long long amt = 0, vat = 0;
    for (size_t i = 0; i < n; ++i) {
      amt += amounts[i].first;
      vat += amounts[i].second;
    }
    // estKey_ is raised here and used unchanged for the lines below, which ties them to this
    // header.
    estMst_->Int(++estKey_).Text(cal_->Date(day)).Text(no).Text("대여료 명세").Int(customer).Int((long long)n).Int(amt)
        .Int(vat).Int(amt + vat).IntOrNull(branch).Int(staff).Int(rentKey).Text(Stamp(day, 13)).Step();
    for (size_t i = 0; i < n; ++i)
      estSub_->Int(estKey_).Int((long long)i + 1).Text(cal_->Date(day).substr(5)).Text("대여 " + std::to_string(goods[i]))
          .Int(amounts[i].first).Int(amounts[i].first).Int(amounts[i].second)
          .Int(amounts[i].first + amounts[i].second).Null().Text(Stamp(day, 13)).Step();
  }

  // The header of an invoice and its lines (at most four); its key.
  long long Invoice(char kind, long long corp, long long customer, int day, const std::vector<long long>& amounts,
                    const std::string& item, long long branch, long long staff, long long rentKey) {
    const std::string month = cal_->Month(day);
    // Sales and purchase invoices draw from the same monthly series, so within a month a serial is
    // given once, whichever kind it goes to.
    const long long serial = NextOf(taxSerials_, month);
    // VAT is a tenth of each line, cut to whole units line by line, not a tenth of the sum. The
    // callers pass multiples of 1000, for which both ways agree, so the total matches the amounts
    // on the order or trade.
    long long net = 0, vat = 0;
    for (long long a : amounts) {
      net += a;
      vat += a / 10;
    }
    const long long total = net + vat;
    // Mostly by transfer or cash, some on credit.
    const bool credit = money_.Chance(15);
    // Exactly one of corp and customer is set by the callers: a partner for kind '0', a customer
    // for kind '1'. The 0 of the other becomes NULL, and PartiesOfDocuments() later finds the
    // sales invoices by their CustCd not being NULL.
    taxMst_->Int(++taxKey_).Text(std::string(1, kind)).IntOrNull(corp).IntOrNull(customer);
    if (corp) taxMst_->Text("거래처 " + std::to_string(corp));
    else taxMst_->Null();  // the customer's name, filled in once the customers exist
    // Fifty to a book, as the paper forms are bound; the serial runs through the month.
    const std::string volume = Pad(1 + (serial - 1) / 50 % 99, 2), number = Pad(1 + (serial - 1) % 50, 2);
    // Serial 51 gives book 02 and number 01, so "02권-01호-000051" here and "0201" in BookNo. After
    // 99 books, at serial 4951, the book starts again at 01 while the serial runs on. The text is
    // kept in a member so that SalesInvoice() can copy it onto the order.
    lastTaxNumber_ = volume + "권-" + number + "호-" + Pad(serial, 6);
    taxMst_->Text(volume + number).Text(Pad(serial, 6)).Text(cal_->Date(day))
        .Text(money_.Chance(80) ? "0" : "1").Int(net).Int(vat).Int(total).Int(credit ? 0 : total).Int(0)
        .Int(credit ? total : 0).IntOrNull(branch).Int(staff).Null().Text(Stamp(day, 16)).IntOrNull(rentKey).Step();
    // The header's sums cover all amounts, while only four lines are written. They agree because
    // no caller passes more: SalesInvoice() folds its lines to four and Trades() passes one.
    for (size_t i = 0; i < amounts.size() && i < 4; ++i)
      taxSub_->Int(taxKey_).Int((long long)i + 1).Text(cal_->Date(day)).Text(item + " " + std::to_string(i + 1)).Int(1)
          .Int(amounts[i]).Int(amounts[i]).Int(amounts[i] / 10).Int(staff).Text(Stamp(day, 16)).Step();
    return taxKey_;
  }

  // A sales invoice of a firm's order, its number written on the order.
  long long SalesInvoice(long long rentKey, long long customer, int day,
                         const std::vector<std::pair<long long, long long>>& amounts, long long branch, long long staff) {
    // An order of six lines at 10000 each becomes 10000, 10000, 10000 and 30000. Only the net
    // amounts go on; Invoice() works out the VAT again. As the amounts are whole thousands, the
    // invoice total equals the order's rent with VAT.
    std::vector<long long> lines;
    for (size_t i = 0; i < amounts.size(); ++i) {
      if (lines.size() < 4) lines.push_back(amounts[i].first);
      else lines.back() += amounts[i].first;  // the rest in the last line
    }
    const long long key = Invoice('1', 0, customer, day, lines, "대여료", branch, staff, rentKey);
    // Must follow Invoice(), which leaves the number of the invoice just written in
    // lastTaxNumber_.
    orderTaxNo_->Text(lastTaxNumber_).Int(rentKey).Step();
    return key;
  }

  // --- monthly rentals -------------------------------------------------------------------

  // Monthly rentals out with their customers today, started over the last
  // three years: each month up to the last has its bill, most paid (a
  // payment with its cash-book row, as paying a bill leaves it), the last
  // months of some unpaid; this month is not billed yet.
  void MonthlyRentals() {
    Insert order(db_,
                 "INSERT INTO RentOrder (RentKey, RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, "
                 "E_Min, RentDateNm, InAgentCd, OutAgentCd, CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, RTaxType, "
                 "OutDt, OutAdminCd, SendStatus, RAgentCd, AdminCd, RegDt) "
                 "VALUES (?,'1','1',?,?,?,'10','00',?,'10','00',?,?,?,?,?,?,?,?,'0',?,?,'0',?,?,?)");
    Insert line(db_,
                "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode, GoodAmt, GoodVat, AdminCd) "
                "VALUES (?,?,?,?,?,?,0,?)");
    Insert pay(db_,
               "INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
               "PaidType, PaidAmt, AdminCd, RegDt, UpdateAdminCd, EditDt, TaxStatus) VALUES (?,?,?,?,?,?,?,2,?,?,?,?,?,?,'0')");
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, TaxAmt, CashPayType, "
                "CashTargetNm, RentKey, AgentCd, AdminCd, RegDt) VALUES (?,?,'0',2,?,0,?,?,?,?,?,?)");
    const QDate today = first_.addDays(today_);
    const QDate thisMonth(today.year(), today.month(), 1);
    // Order keys go on after the last key of Orders(), which uses 1 to s_.orders. Payment and
    // cash-book keys continue in the same way through payKey_ and cashKey_.
    long long key = s_.orders, bills = 0, unpaid = 0;
    for (long long i = 0; i < s_.monthly; ++i) {
      const int monthsAgo = int(money_.Between(1, 36));
      // Below(28) puts the start on the 1st to the 28th, days that every month has, so adding the
      // term in months ends on the same day of the month.
      const QDate start = thisMonth.addMonths(-monthsAgo).addDays(int(money_.Below(28)));
      const int startDay = int(first_.daysTo(start));
      // Whole years, from one more than have already passed up to four. A start 11 months ago can
      // have a term of 12 to 48 months, one 36 months ago only 48; so the end always lies later
      // than this month and the rental is still out.
      const int term = int(money_.Between(monthsAgo / 12 + 1, 4)) * 12;  // runs past this month
      const int endDay = int(first_.daysTo(start.addMonths(term)));
      const long long customer = money_.Between(1, s_.customers);
      const long long n = money_.Chance(80) ? 1 : 2;
      std::vector<long long> goods;
      for (long long j = 0; j < n; ++j) {
        long long g = money_.Between(1, s_.goods);
        // Up to eight new tries for an item whose status is "0". After that the last one drawn is
        // taken as it is, so the loop ends even if hardly any item can be rented.
        for (int attempt = 0; attempt < 8 && !rentable_[size_t(g)]; ++attempt) g = money_.Between(1, s_.goods);
        goods.push_back(g);
      }
      // The order belongs to the branch that holds its first item, and someone of that branch
      // wrote it. Branch 0 leads to the single administrator.
      const long long branch = goodsBranch_[size_t(goods.front())];
      const long long staff = StaffOf(branch);
      long long fee = 0;
      std::vector<long long> fees;
      for (long long g : goods) {
        // A month costs six day rates here. The rates are whole thousands from 5000 to 100000, so
        // a fee lies between 30000 and 600000 per item.
        fees.push_back(Round1000(double(dayRate_[size_t(g)]) * 6));
        fee += fees.back();
      }
      ++key;
      const int orderDay = std::max(0, startDay - int(money_.Between(0, 7)));
      const std::string rentCd = "1" + cal_->Date(orderDay).substr(0, 4) + cal_->Date(orderDay).substr(5, 2) +
                                 cal_->Date(orderDay).substr(8, 2) + Pad(key % 100000, 5);
      // RentAmt gets the fee of one month and RentToTalAmt the fee for the whole term: 120000 a
      // month over 24 months gives 2880000. The customer's total below counts the whole term as
      // well.
      order.Int(key).Text(rentCd).Text(cal_->Date(orderDay)).Text(cal_->Date(startDay)).Text(cal_->Date(endDay))
          .Text(std::to_string(term) + "개월").IntOrNull(branch).IntOrNull(branch).Int(customer).Int(goods.front()).Int(n)
          .Int(fee).Int(fee * term).Text(cal_->Date(startDay) + " 10:10").Int(staff).IntOrNull(branch).Int(staff)
          .Text(Stamp(orderDay, 10, 30)).Step();
      for (size_t j = 0; j < goods.size(); ++j)
        line.Int(key).Int((long long)j + 1).Int(goods[j]).Text("SN-" + Pad(goods[j], 7)).Text("880" + Pad(goods[j], 10))
            .Int(fees[j]).Int(staff).Step();
      rentCnt_[size_t(customer)] += 1;
      rentAmt_[size_t(customer)] += fee * term;
      monthlyCustomers_.push_back(customer);
      // One in seven is behind with its last one to three months.
      const int behind = money_.Chance(14) ? int(money_.Between(1, std::min(3, monthsAgo))) : 0;
      const long long means1 = money_.Chance(70) ? 63 : 64;
      // Runs from the oldest bill to last month's, with the month of the start included, and stops
      // at m = 1 so that this month stays unbilled. With monthsAgo 5 and behind 2, the bills for m
      // = 5, 4 and 3 are paid and those for m = 2 and 1 are open.
      for (int m = monthsAgo; m >= 1; --m) {
        const QDate billed = thisMonth.addMonths(-m);
        const std::string month = billed.toString("yyyyMM").toStdString();
        const int billDay = int(first_.daysTo(billed));
        ++bills;
        // An open bill has status "1" and neither a cash-book key, a payment day nor a means, and
        // it adds to what the customer owes. The count of bills must be raised before the
        // continue.
        if (m <= behind) {
          ++unpaid;
          owed_[size_t(customer)] += fee;
          pay.Int(++payKey_).Int(key).Int(customer).Null().Text("1").Text(month).Null().Null().Int(fee).Int(staff)
              .Text(Stamp(billDay, 9)).Null().Null().Step();
          continue;
        }
        // Paid 4 to 20 days after the first of the month billed. As the newest bill is last
        // month's, the day stays within that month and never reaches today or later.
        const int paidDay = billDay + int(money_.Between(4, 20));
        // The cash-book row comes first because it raises cashKey_; the payment then stores that
        // same key as its CashCd. Swapping the two statements would link each payment to the row
        // before.
        cash.Int(++cashKey_).Text(cal_->Date(paidDay)).Int(fee).Int(means1).Text("고객 " + std::to_string(customer))
            .Int(key).IntOrNull(branch).Int(staff).Text(Stamp(paidDay, 11)).Step();
        pay.Int(++payKey_).Int(key).Int(customer).Int(cashKey_).Text("0").Text(month).Text(cal_->Date(paidDay))
            .Int(means1).Int(fee).Int(staff).Text(Stamp(billDay, 9)).Int(staff).Text(Stamp(paidDay, 11)).Step();
      }
    }
    std::printf("  %lld monthly rentals out today, %lld monthly bills (%lld unpaid)\n", s_.monthly, bills, unpaid);
  }

  // --- partners and their trades ---------------------------------------------------------

  // Partners, and their trades over the years: purchases mostly, some
  // sales, each with the cash-book row of what was paid (a trade on credit
  // posts 0); some purchases come with the partner's tax invoice.
  void Trades() {
    Insert corp(db_,
                "INSERT INTO Company (CorpCd, CorpNm, CorpStatus, CorpType, OwnRegNo, RepreNm, UpTae, JongMok, TelNo1, "
                "Address1, PayDay, PayTax, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,?,'도소매','장비',?,?,?,'0',?,1,?)");
    Insert code(db_,
                "INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey, RegDt) VALUES (?,'02',?,'1',?,?)");
    Insert trade(db_,
                 "INSERT INTO CompanyTrade (CTradeCd, CorpCd, CashCode, CashType, TradeType, TradeDt, TradeCd, UnitAmt, "
                 "TCnt, TAmt, TVAmt, InAmt, DelayAmt, TradePayType, TradeRemark, TUnit, TSize, AgentCd, AdminCd, RegDt) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'대','표준',?,?,?)");
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, "
                "CashTargetNm, Remark, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const char* items[] = {"장비매입", "소모품", "수리용역", "운송", "중고장비 매각"};
    // New code keys follow the highest one that the seed rows use, or start at 1 in an empty
    // table. The five trade items get consecutive keys, so firstCode + item below finds the code
    // of an item without looking it up.
    long long codeKey = std::stoll(db_.Rows("SELECT COALESCE(MAX(BasicCd), 0), 0 FROM BasicCode").front().first);
    const long long firstCode = codeKey + 1;
    for (int i = 0; i < 5; ++i) code.Int(++codeKey).Text(items[i]).Int(i).Text(Stamp(0, 9)).Step();
    for (long long c = 1; c <= s_.partners; ++c) {
      const long long branch = Branch();
      corp.Int(c).Text("거래처 " + std::to_string(c)).Text(money_.Chance(90) ? "1" : "0").Int(money_.Between(1, 3))
          .Text("1" + Pad(c % 100, 2) + "-8" + Pad(c % 10, 1) + "-" + Pad(c, 5)).Text(std::string(kSurnames[c % 20]) + "대표")
          .Text("031-" + Pad(200 + c, 3) + "-" + Pad(c * 7 % 10000, 4))
          .Text(std::string(kCities[c % 10]) + " 산업로 " + std::to_string(c)).Int(money_.Between(0, 28))
          .IntOrNull(branch).Text(Stamp(0, 9)).Step();
    }
    const long long purchaseInvoices = s_.taxes / 5;
    // A chance in millionths, so small shares do not round away. A fifth of the tax invoices
    // should be purchases, and about three quarters of the trades are: with 30000 invoices and
    // 20000 trades, 6000 of 15000 gives 400000, two purchases in five.
    const long long invoiceChance = (long long)(1e6 * std::min(1.0, double(purchaseInvoices) / std::max(1.0, 0.75 * double(s_.trades))));
    for (long long t = 1; t <= s_.trades; ++t) {
      // Spreads the trades evenly from just after day 60 to today; the last one, t equal to
      // s_.trades, falls exactly on today_. Keys and dates so rise together.
      const int day = 60 + int(t * (long long)(today_ - 60) / std::max(1LL, s_.trades));
      const long long partner = money_.Between(1, s_.partners);
      const bool sale = money_.Chance(25);
      // The fifth item, index 4, is the one for sales; the first four are purchases. The order of
      // the items array is therefore fixed by this line and by the account chosen below.
      const int item = sale ? 4 : int(money_.Below(4));
      const long long unit = Round1000(double(money_.Between(10, 3000)) * 1000.0);
      const long long count = money_.Between(1, 20);
      // Four trades in five are paid in full. Of the others, Below(2) gives either nothing or
      // half, rounded to the thousand; the rest is stored as DelayAmt, so paid and open always add
      // up to the amount.
      const long long amount = unit * count, vat = amount / 10;
      // What was paid and what is left open are shares of the amount without its VAT.
      const long long paid = money_.Chance(80) ? amount : Round1000(double(amount) * 0.5 * double(money_.Below(2)));
      const long long branch = Branch();
      const long long staff = branch ? StaffOf(branch) : 1;
      const long long account = sale ? 10 : item == 0 ? 11 : item == 1 ? 16 : item == 2 ? 15 : 14;
      const long long means1 = money_.Chance(60) ? 63 : 64;
      const std::string remark = std::string(items[item]) + " " + std::to_string(count) + "건";
      const std::string name = "거래처 " + std::to_string(partner);
      // Income and expense have a column each, and just one of them is filled. Both branches below
      // bind two placeholders, which keeps the VAT and all after it in the right position.
      cash.Int(++cashKey_).Text(cal_->Date(day)).Text(sale ? "0" : "1").Int(account);
      if (sale) cash.Int(paid).Null();
      else cash.Null().Int(paid);
      cash.Int(vat).Int(means1).Text(name).Text(remark).IntOrNull(branch).Int(staff).Text(Stamp(day, 14)).Step();
      trade.Int(t).Int(partner).Int(cashKey_).Int(account).Text(sale ? "0" : "1").Text(cal_->Date(day))
          .Int(firstCode + item).Int(unit).Int(count).Int(amount).Int(vat).Int(paid).Int(amount - paid).Int(means1)
          .Text(remark).IntOrNull(branch).Int(staff).Text(Stamp(day, 14)).Step();
      // A sale never takes this path and draws no number for it. The trade's net amount goes in as
      // the only line, and the zeros say that there is no customer and no order behind the
      // invoice.
      if (!sale && money_.Below(1000000) < invoiceChance)
        Invoice('0', partner, 0, day, {amount}, items[item], branch, staff, 0);
    }
    std::printf("  %lld partners, %lld trades\n", s_.partners, s_.trades);
  }

  // What needs the customers written: the other party's block of the sales
  // invoices, and the billing details of the monthly renters.
  void PartiesOfDocuments() {
    // A customer without a firm name or a representative appears under the personal name instead.
    // Purchase invoices have a NULL CustCd and keep the partner name that Invoice() gave them.
    db_.Exec("UPDATE TaxMst SET Tar_CorpNm = (SELECT COALESCE(C.CorpNm, C.CustNm) FROM Customer C WHERE C.CustCd = TaxMst.CustCd), "
             "Tar_RePreNm = (SELECT COALESCE(C.RePreNm, C.CustNm) FROM Customer C WHERE C.CustCd = TaxMst.CustCd), "
             "Tar_Address = (SELECT C.Address1 FROM Customer C WHERE C.CustCd = TaxMst.CustCd), "
             "Tar_HTelNo = (SELECT C.HPhoneNo FROM Customer C WHERE C.CustCd = TaxMst.CustCd) WHERE CustCd IS NOT NULL");
    Insert billing(db_,
                   "UPDATE Customer SET CustLevel = 53, PayDt = ?, PayType = ?, DepositNm = CustNm, AccountNo = ? "
                   "WHERE CustCd = ?");
    // A customer with several monthly rentals is in the list more than once. The row is then
    // simply updated again, and the last payment day and type drawn are the ones that stay.
    // Payment days are 5, 10, 15, 20 or 25.
    for (long long c : monthlyCustomers_)
      billing.Int(5 * money_.Between(1, 5)).Text(money_.Chance(70) ? "1" : "3")
          .Text("110-" + Pad(c % 1000, 3) + "-" + Pad(c, 6)).Int(c).Step();
    std::printf("  %lld tax invoices, %lld statements\n", taxKey_, estKey_);
  }

  // Date and time in the form the tables hold, "2024-03-15 10:30:00". The texts have a fixed
  // width, so comparing them as text is the same as comparing the times.
  std::string Stamp(int day, int hour, int minute = 0) const {
    return cal_->Date(day) + ' ' + Two(hour) + ':' + Two(minute) + ":00";
  }
  // One in five gives 0, the head office, which IntOrNull() stores as NULL; the others are spread
  // evenly over the branches.
  long long Branch() { return rng_.Chance(20) ? 0 : rng_.Between(1, s_.branches); }

  void Branches() {
    // Staff keys follow a rule that other code computes again: the administrator is 1 and branch b
    // has the three keys 3b - 1 to 3b + 1, so branch 1 has 2 to 4 and branch 2 has 5 to 7.
    // WriteRepairBenchCases and WriteConsultations rely on it, and CashBook() on there being three
    // per branch.
    Insert agent(db_, "INSERT INTO Agent (AgentCd, AgentNm, AgStatus, TelNo1, TelNo2, Address1, RegDt) VALUES (?,?,?,?,?,?,?)");
    Insert admin(db_, "INSERT INTO Admin (AdminCd, AdminNm, Approve, UseType, AgentCd, RegDt) VALUES (?,?,?,'0',?,?)");
    for (int b = 1; b <= s_.branches; ++b) {
      const std::string tel = "02-5" + Pad(b, 2) + "-0100";
      agent.Int(b).Text(std::string(kCities[b % 10]) + " 지점 " + std::to_string(b)).Text(b % 10 == 9 ? "1" : "0")
          .Text(tel).Text(tel).Text(std::string(kCities[b % 10]) + " 중앙로 " + std::to_string(b * 7)).Text(Stamp(0, 9)).Step();
    }
    // One administrator at the head office and three counter staff per branch.
    staff_.push_back({1});
    admin.Int(1).Text("관리자").Text("0").Null().Text(Stamp(0, 9)).Step();
    long long key = 1;
    for (int b = 1; b <= s_.branches; ++b) {
      staff_.push_back({});
      for (int k = 0; k < 3; ++k) {
        ++key;
        staff_[size_t(b)].push_back(key);
        admin.Int(key).Text(std::string(kSurnames[key % 20]) + kSyllables[key % 30] + kSyllables[(key * 7) % 30])
            .Text("1").Int(b).Text(Stamp(0, 9)).Step();
      }
    }
  }
  long long StaffOf(long long branch) {
    const auto& list = staff_[size_t(branch)];
    return list[size_t(rng_.Below((long long)list.size()))];
  }

  void Categories() {
    Insert mst(db_, "INSERT INTO Good_Mst (MstKey, MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES (?,?,?,?,'1',?,?)");
    // Writes a tree of ten kinds with five groups each and four leaves in every group: 260 rows
    // and 200 leaves. A child row refers to its parent by the text code, not by the number.
    // leaves_ keeps the codes of the whole path, in the order written, so a leaf's index is kind *
    // 20 + group * 4 + leaf.
    long long key = 0;
    for (int a = 0; a < 10; ++a) {
      const std::string l1 = "G" + Pad(++key, 9);
      mst.Int(key).Text(l1).Text(kKinds[a]).Int(1).Int(a).Null().Step();
      for (int b = 0; b < 5; ++b) {
        const std::string l2 = "G" + Pad(++key, 9);
        mst.Int(key).Text(l2).Text(std::string(kKinds[a]) + " " + char('A' + b) + "계열").Int(2).Int(b).Text(l1).Step();
        for (int c = 0; c < 4; ++c) {
          const std::string l3 = "G" + Pad(++key, 9);
          mst.Int(key).Text(l3).Text(std::string(kKinds[a]) + " " + char('A' + b) + std::to_string(c + 1) + "형")
              .Int(3).Int(c).Text(l2).Step();
          leaves_.push_back({l1, l2, l3});
        }
      }
    }
  }

  void Goods() {
    Insert good(db_,
                "INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodStatus, MstCd_1, MstCd_2, MstCd_3, GoodNm, GoodCnt, SerialNo, "
                "BarCode, GoodAgentCd, BuyDt, BuyAmt, BuyVat, AmtT6, AmtT12, AmtT18, AmtD1, AmtD2, AmtD3, AmtD4, AmtD5, "
                "AmtD6, AmtD7, AmtD10, AmtD15, AmtM1, AmtM3, AmtM5, AmtM6, AmtM10, AmtY1, AmtY2, AmtY3, AdminCd, RegDt) "
                "VALUES (?,?,?,?,?,?,?,1,?,?,?,?,?,'0',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1,?)");
    // These vectors are indexed by the goods key itself, which starts at 1, so they need one place
    // more and entry 0 is never used.
    dayRate_.resize(size_t(s_.goods) + 1);
    goodsBranch_.resize(size_t(s_.goods) + 1);
    rentable_.resize(size_t(s_.goods) + 1);
    for (long long g = 1; g <= s_.goods; ++g) {
      // About ten models per small category, each held as several units.
      const long long model = rng_.Below((long long)leaves_.size() * 10);
      const auto& leaf = leaves_[size_t(model / 10)];
      // The rate depends on the model alone, so all units of a model cost the same. The remainder
      // spreads the models over 5000 to 100000: model 3 gives 111 % 96 = 15 and so a rate of
      // 20000.
      const long long rate = 5000 + 1000 * ((model * 37) % 96);
      const std::string statusText = rng_.Chance(95) ? "0" : std::to_string(rng_.Between(1, 8));
      const long long branch = Branch();
      dayRate_[size_t(g)] = rate;
      goodsBranch_[size_t(g)] = branch;
      // Only status "0", about 95 in 100, counts as free to rent. Orders() and MonthlyRentals()
      // look at this flag when they pick goods.
      rentable_[size_t(g)] = statusText == "0";
      const int buyDay = int(rng_.Below(today_));
      // model / 200 leads back to the kind, because each kind has 20 leaves of ten models: model
      // 450 is in leaf 45, which belongs to the third kind. The name so agrees with the category
      // codes taken from the leaf.
      good.Int(g).Text("C" + Pad(g, 9)).Text(statusText).Text(leaf[0]).Text(leaf[1]).Text(leaf[2])
          .Text(std::string(kKinds[model / 200 % 10]) + " 모델 " + Pad(model, 4))
          .Text("SN" + Pad(model, 4) + "-" + Pad(g, 7)).Text("880" + Pad(g, 10)).IntOrNull(branch)
          .Text(cal_->Date(buyDay)).Int(rate * 40);
      // Binds twenty prices in one go, one for each price column, so the length and order of
      // kRateFactors must match the column list above. A rate of 20000 gives 10000 for AmtT6,
      // 20000 for AmtD1 and 300000 for AmtM1.
      for (double f : kRateFactors) good.Int(Round1000(double(rate) * f));
      good.Text(Stamp(buyDay, 10)).Step();
    }
  }

  void Orders() {
    Insert order(db_,
                 "INSERT INTO RentOrder (RentKey, RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, "
                 "E_Min, RentDateNm, InShip, OutShip, InAgentCd, OutAgentCd, CustCd, RGoodCd, RentCnt, RentAmt, "
                 "RentToTalAmt, RTaxType, InDt, OutDt, InAdminCd, OutAdminCd, SendStatus, RAgentCd, AdminCd, RegDt, "
                 "CancelAdminCd, CancelDt) VALUES (?,?,?,?,?,?,?,'00',?,?,'00',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'0',?,?,?,?,?)");
    Insert line(db_,
                "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode, GoodAmt, GoodVat, AdminCd) "
                "VALUES (?,?,?,?,?,?,?,?)");
    Insert pay(db_,
               "INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, "
               "PaidType, PaidAmt, AdminCd, RegDt, TaxStatus, TaxCd) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, TaxAmt, CashPayType, "
                "CashTargetNm, RentKey, AgentCd, AdminCd, RegDt) VALUES (?,?,'0',?,?,0,?,?,?,?,?,?)");
    // A refund gives money back: an expense of the rent's account.
    Insert refundCash(db_,
                      "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashOAmt, TaxAmt, CashPayType, "
                      "CashTargetNm, RentKey, AgentCd, AdminCd, RegDt) VALUES (?,?,'1',2,?,0,?,?,?,?,?,?)");
    // The first documents are written by this method, so the shared statements are made here.
    // Trades() uses them too and must run later.
    PrepareDocuments();

    // Totals per customer, indexed by the customer's key. They are collected in memory while the
    // orders and rentals are made and written once with the customer rows, which spares an UPDATE
    // for each order.
    rentCnt_.assign(size_t(s_.customers) + 1, 0);
    rentAmt_.assign(size_t(s_.customers) + 1, 0);
    owed_.assign(size_t(s_.customers) + 1, 0);
    // For each item, the day number until which it is out. It lets the picking loop below avoid
    // most double bookings without asking the database.
    std::vector<int> busyUntil(size_t(s_.goods) + 1, 0);
    // Bank transfer and card; points need a balance, which no customer here keeps.
    const long long means[] = {63, 64, 63};
    const int span = today_ + 30;  // the last month holds reservations ahead
    long long linesLeft = s_.lines, paymentsDue = 0, payKey = 0;
    // Of the firm customers' orders, enough get a sales tax invoice to make
    // four fifths of the invoices; some orders get a statement.
    const double firmOrders = std::max(1.0, double(s_.orders) / 7.0);
    // With 30000 invoices and 500000 orders, four fifths are 24000 out of about 71400 orders of
    // firms, so a chance of about 336000 in a million. It is drawn for settled orders only, so the
    // number really written comes out somewhat lower.
    const long long taxChance = (long long)(1e6 * std::min(1.0, 0.8 * double(s_.taxes) / firmOrders));
    const long long estChance = (long long)(1e6 * std::min(1.0, double(s_.statements) / double(std::max(1LL, s_.orders))));
    // The carries hold how far the lines and payments written so far lie behind the mean. What one
    // order takes too much, the following ones get less, which keeps the totals near their
    // targets.
    double lineCarry = 0, payCarry = 0;
    const double linesPerOrder = double(s_.lines) / double(std::max(1LL, s_.orders));
    const double paysPerOrder = double(s_.payments) / double(std::max(1LL, s_.orders));
    std::vector<long long> goods;
    for (long long k = 1; k <= s_.orders; ++k) {
      Order o;
      // Keys rise with the start date, as they do when orders are taken day by day.
      o.start = 60 + int((k - 1) * (long long)(span - 60) / s_.orders);
      o.sHour = int(rng_.Between(9, 18));
      // Of a hundred orders about 3 are yearly, 5 monthly, 2 of type '3' and 90 ordinary daily
      // ones. Yearly ones last 365, 730 or 1095 days, monthly ones 30 days.
      const long long r = rng_.Below(100);
      o.type = r < 3 ? '2' : r < 8 ? '1' : r < 10 ? '3' : '0';
      const int days = o.type == '2' ? 365 * int(rng_.Between(1, 3)) : o.type == '1' ? 30 : int(rng_.Between(1, 10));
      o.end = o.start + days;
      o.eHour = o.sHour;
      // The tests go from the special case to the general one, so their order counts. After the
      // cancelled ones, an order is a reservation if it starts after today and mostly out if it
      // ends today or later. If it ended within the last 30 days it is mostly settled, but one in
      // ten is only just back or still out, that is, overdue.
      if (rng_.Chance(3)) o.status = '4';
      else if (o.start > today_) o.status = '0';
      else if (o.end >= today_) o.status = rng_.Chance(97) ? '1' : '0';
      else if (o.end >= today_ - 30) o.status = rng_.Chance(90) ? '3' : (rng_.Chance(60) ? '2' : '1');
      else o.status = '3';  // older orders are settled

      // Lines: about the requested mean, the total kept on target.
      lineCarry += linesPerOrder;
      // With three lines on average, the first order has a carry of 3 and may take 1 to 5. If it
      // takes 5, the carry falls to -2, and the next order starts from 1.
      long long n = (long long)lineCarry + rng_.Between(-2, 2);
      // At least one line for this order, and never so many that a later order would be left
      // without one. main() has checked that lines is not below orders, so there is enough. The
      // last order takes all that remains, which makes the total exact.
      n = std::clamp(n, 1LL, std::max(1LL, linesLeft - (s_.orders - k)));
      if (k == s_.orders) n = std::max(1LL, linesLeft);
      lineCarry -= double(n);
      linesLeft -= n;
      goods.clear();
      for (long long i = 0; i < n; ++i) {
        long long g = 0;
        // Looks up to eight times for an item that can be rented and is back by the start day;
        // coming back and going out on the same day is allowed. If no try succeeds, the last item
        // drawn is used although it may overlap, so the loop is bounded even when nearly
        // everything is out.
        for (int attempt = 0; attempt < 8; ++attempt) {
          g = rng_.Between(1, s_.goods);
          if (rentable_[size_t(g)] && busyUntil[size_t(g)] <= o.start) break;
        }
        // A cancelled order leaves its goods free. The larger value is kept because an item taken
        // after eight failed tries may already be out for longer than this order.
        if (o.status != '4') busyUntil[size_t(g)] = std::max(busyUntil[size_t(g)], o.end);
        goods.push_back(g);
      }

      const long long customer = rng_.Between(1, s_.customers);
      // Every seventh customer is a firm. Customers() applies the same rule again when it writes
      // the rows, and the two must agree, or private customers would be charged VAT and given tax
      // invoices.
      const bool firm = customer % 7 == 0;
      const long long branch = goodsBranch_[size_t(goods.front())];
      const long long staff = StaffOf(branch);
      long long rent = 0;
      std::vector<std::pair<long long, long long>> amounts;
      for (long long g : goods) {
        const double d = double(dayRate_[size_t(g)]);
        // Monthly and yearly orders cost 15 day rates. A daily one costs 80 percent of the rate
        // for each day, up to seven, plus 20 percent once: at 20000 a day, three days make 48000 +
        // 4000 = 52000, and one day is exactly the day rate.
        const long long amt = Round1000(o.type == '1' || o.type == '2' ? d * 15 : d * std::min(days, 7) * 0.8 + d * 0.2);
        const long long vat = firm ? amt / 10 : 0;
        // Net amount first, VAT second; Statement(), SalesInvoice() and the order lines read the
        // pair that way. rent, by contrast, includes the VAT.
        amounts.push_back({amt, vat});
        rent += amt + vat;
      }
      // Taken up to 14 days before the start, but never later than today, even for a reservation
      // that starts next month.
      const int orderDay = std::max(0, std::min(o.start - int(rng_.Between(0, 14)), today_));
      const bool out = o.status == '1' || o.status == '2' || o.status == '3';
      const bool back = o.status == '2' || o.status == '3';
      // Type, order date and the last five digits of the key: a daily order of 15 March 2024 with
      // key 100123 gets "02024031500123". The remainder keeps the code at fourteen characters for
      // every key.
      const std::string rentCd = std::string(1, o.type) + cal_->Date(orderDay).substr(0, 4) +
                                 cal_->Date(orderDay).substr(5, 2) + cal_->Date(orderDay).substr(8, 2) + Pad(k % 100000, 5);
      const std::string ship = std::to_string(rng_.Between(1, 5));
      const bool delivered = rng_.Chance(15);
      order.Int(k).Text(std::string(1, o.status)).Text(std::string(1, o.type)).Text(rentCd).Text(cal_->Date(orderDay))
          .Text(cal_->Date(o.start)).Text(Two(o.sHour)).Text(cal_->Date(o.end)).Text(Two(o.eHour))
          .Text(std::to_string(days) + "일");
      // The SQL has a fixed number of placeholders, so each optional value in this row has an else
      // that binds NULL. Leaving one out would shift all later columns by one place.
      if (delivered) order.Text(ship).Text(ship);
      else order.Null().Null();
      order.IntOrNull(branch).IntOrNull(branch).Int(customer).Int(goods.front()).Int(n).Int(rent).Int(rent)
          .Text(firm ? "1" : "0");
      if (out) order.Text(cal_->Date(o.start) + " " + Two(o.sHour) + ":10");
      else order.Null();
      if (back) order.Text(cal_->Date(o.end) + " " + Two(o.eHour) + ":00");
      else order.Null();
      if (out) order.Int(staff);
      else order.Null();
      if (back) order.Int(staff);
      else order.Null();
      order.IntOrNull(branch).Int(staff).Text(Stamp(orderDay, 10, 30));
      if (o.status == '4') order.Int(staff).Text(Stamp(std::min(o.start, today_), 16));
      else order.Null().Null();
      order.Step();
      for (size_t i = 0; i < goods.size(); ++i)
        line.Int(k).Int((long long)i + 1).Int(goods[i]).Text("SN-" + Pad(goods[i], 7)).Text("880" + Pad(goods[i], 10))
            .Int(amounts[i].first).Int(amounts[i].second).Int(staff).Step();

      // Cancelled orders are kept as rows but do not count in the customer's number of rentals or
      // in the amount rented.
      if (o.status != '4') {
        rentCnt_[size_t(customer)] += 1;
        rentAmt_[size_t(customer)] += rent;
      }
      const bool monthly = o.type == '1' || o.type == '2';
      const bool settled = o.status == '2' || o.status == '3';
      // Documents of the order: a statement, and for a firm a tax invoice
      // that its payments point to.
      long long taxCd = 0;
      // The chance is drawn only if the order is not cancelled, and SalesInvoice() only runs for a
      // firm's order whose goods are back. Both stand after order.Step(), as the invoice number is
      // written onto the existing order row.
      if (o.status != '4' && money_.Below(1000000) < estChance)
        Statement(k, customer, orderDay, goods, amounts, branch, staff);
      if (firm && settled && money_.Below(1000000) < taxChance)
        taxCd = SalesInvoice(k, customer, std::min(o.end, today_), amounts, branch, staff);
      // Payments: the requested number spread over the orders that are paid at all.
      const bool payable = o.status != '4' && !(o.status == '0' && rng_.Chance(60));
      // The share is added before the test below, so an order without payments passes its part on
      // to the next. At 1.2 payments an order, the one after an unpaid order starts from a carry
      // of 2.4.
      payCarry += paysPerOrder;
      if (!payable) {
        // What an order owes: nothing once cancelled, a monthly one its unpaid bills.
        if (o.status != '4' && !monthly) owed_[size_t(customer)] += rent;
        continue;
      }
      // The carry, moved by at most one up or down. A settled order of status '3' gets at least
      // one payment; the number can otherwise be zero or less, in which case the loop below does
      // nothing. The last order, if it gets here, takes what is left, and the cap keeps the total
      // from passing --payments.
      long long m = std::max(o.status == '3' ? 1LL : 0LL,
                             (long long)payCarry + (rng_.Chance(30) ? 1 : 0) - (rng_.Chance(30) ? 1 : 0));
      if (k == s_.orders) m = std::max(0LL, s_.payments - paymentsDue);
      m = std::min(m, s_.payments - paymentsDue);
      payCarry -= double(m);
      paymentsDue += m;
      long long paid = 0, billed = 0;
      for (long long i = 0; i < m; ++i) {
        // Equal shares rounded to the thousand, with the last one taking the remainder: a rent of
        // 52000 in three payments is 17000, 17000 and 18000. The lower limit of 0 covers shares
        // that were rounded up and together already exceed the rent.
        const long long amount = i + 1 < m ? Round1000(double(rent) / double(m)) : std::max(0LL, rent - paid);
        // A payment due after today was taken when the order was (a reservation paid ahead).
        const int due = o.start + int(i) * (o.type == '1' || o.type == '2' ? 30 : 1);
        const int day = due <= today_ ? due : std::min(today_, orderDay + int(i));
        // Only the last payment of a monthly or yearly order that is still out is left as an open
        // bill. It gets no cash-book row, so cashCd stays 0 and is stored as NULL.
        const bool bill = (o.type == '1' || o.type == '2') && i + 1 == m && o.status == '1';
        const long long means1 = means[rng_.Below(3)];
        const long long branchStaff = staff;
        long long cashCd = 0;
        if (!bill) {
          cashCd = ++cashKey_;
          cash.Int(cashCd).Text(cal_->Date(day)).Int(2).Int(amount).Int(means1).Text("고객 " + std::to_string(customer))
              .Int(k).IntOrNull(branch).Int(branchStaff).Text(Stamp(day, 11)).Step();
          paid += amount;
        } else {
          billed += amount;
        }
        // A bill has no payment day or means until it is paid.
        pay.Int(++payKey).Int(k).Int(customer).IntOrNull(cashCd).Text(bill ? "1" : "0").Text(cal_->Month(day));
        if (bill) pay.Null();
        else pay.Text(cal_->Date(day));
        pay.Int(2);
        if (bill) pay.Null();
        else pay.Int(means1);
        pay.Int(amount).Int(branchStaff).Text(Stamp(day, 11));
        // Payments made on an invoiced order carry the key of that invoice, and an open bill does
        // not. That is why the invoice has to be written before the payments.
        if (taxCd && !bill) pay.Text("1").Int(taxCd);
        else pay.Text("0").Null();
        pay.Step();
      }
      // A few settled orders give part of what was paid back.
      if (settled && paid > 0 && money_.Chance(2)) {
        // Gives back 10 to 50 percent of what was paid, rounded, and at least 1000: 30 percent of
        // 52000 is 15600 and becomes 16000.
        const long long amount = std::max(1000LL, Round1000(double(paid) * 0.1 * double(money_.Between(1, 5))));
        const int day = std::min(today_, o.end + int(money_.Between(0, 3)));
        const long long means1 = means[money_.Below(2)];
        refundCash.Int(++cashKey_).Text(cal_->Date(day)).Int(amount).Int(means1).Text("고객 " + std::to_string(customer))
            .Int(k).IntOrNull(branch).Int(staff).Text(Stamp(day, 17)).Step();
        // A refund is a payment row with status "2" and a positive amount; the direction shows in
        // the status and in its cash-book row, which is an expense. It takes a key of its own, so
        // there are more payment rows than --payments asks for.
        pay.Int(++payKey).Int(k).Int(customer).Int(cashKey_).Text("2").Text(cal_->Month(day)).Text(cal_->Date(day))
            .Int(2).Int(means1).Int(amount).Int(staff).Text(Stamp(day, 17)).Text("0").Null().Step();
        paid -= amount;
        ++refunds_;
      }
      // For a daily order the whole rent counts, less what was paid. For a monthly one only the
      // open bills count, since the later months are not due yet.
      owed_[size_t(customer)] += monthly ? billed : rent - paid;
    }
    std::printf("  %lld orders, %lld lines, %lld payments (%lld refunds), %lld cash-book entries, %lld tax invoices, "
                "%lld statements\n",
                s_.orders, s_.lines - linesLeft, payKey, refunds_, cashKey_, taxKey_, estKey_);
    // Hands the last key on to MonthlyRentals(), which goes on counting in the member. Running it
    // earlier would give out the same payment keys twice.
    payKey_ = payKey;
  }

  // Entries booked by hand over the years: mostly expenses of the operating
  // items, some other income, a few without a payment means.
  void CashBook() {
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, "
                "CashTargetNm, Remark, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A reference, not a copy: the counter is shared with the payments booked before and the
    // trades booked after, so each cash-book row gets a key of its own.
    long long& key = cashKey_;
    for (long long i = 0; i < s_.cash; ++i) {
      const int day = 60 + int(i * (long long)(today_ - 60) / std::max(1LL, s_.cash));
      const bool income = rng_.Chance(30);
      const long long amount = Round1000(double(rng_.Between(5, 2000)) * 1000.0);
      const long long branch = Branch();
      // Income is booked on item 10, expenses on one of the items 11 to 20. As in Trades(), the
      // amount goes in one of two columns and the other is bound as NULL.
      cash.Int(++key).Text(cal_->Date(day)).Text(income ? "0" : "1").Int(income ? 10 : rng_.Between(11, 20));
      if (income) cash.Int(amount).Null();
      else cash.Null().Int(amount);
      cash.Int(amount / 10);
      if (rng_.Chance(10)) cash.Null();
      else cash.Int(rng_.Chance(50) ? 63 : 64);
      const long long staff = branch ? staff_[size_t(branch)][size_t(rng_.Below(3))] : 1;
      cash.Text("거래처 " + std::to_string(rng_.Between(1, 500))).Text((income ? "기타수입 " : "지출 ") + std::to_string(i + 1))
          .IntOrNull(branch).Int(staff).Text(Stamp(day, 15)).Step();
    }
    std::printf("  %lld cash-book entries by hand\n", s_.cash);
  }

  void Customers() {
    Insert cust(db_,
                "INSERT INTO Customer (CustCd, CustStatus, CustType, CorpType, CustNm, CorpNm, RePreNm, TelNo, HPhoneNo, "
                "CustLevel, Address1, AgentCd, OK_SMS, OK_Mail, OK_Point, TaxType, AdminCd, RegDt, RENT_CNT, RENT_AMT, "
                "T_DelayAmt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,'0','0',?,1,?,?,?,?)");
    // No total is worked out here: the number of rentals, their amount and the sum owed were
    // collected under the same key by Orders() and MonthlyRentals().
    for (long long c = 1; c <= s_.customers; ++c) {
      const bool firm = c % 7 == 0;
      const std::string name = std::string(kSurnames[rng_.Below(20)]) + kSyllables[rng_.Below(30)] + kSyllables[rng_.Below(30)];
      // Built from the key instead of drawn, so no two customers share a number as long as there
      // are fewer than 80 million of them.
      const std::string mobile = "010-" + Pad(2000 + c / 10000 % 8000, 4) + "-" + Pad(c % 10000, 4);
      const long long branch = Branch();
      cust.Int(c).Text(rng_.Chance(97) ? "0" : "1").Text(firm ? "1" : "0");
      if (firm) cust.Text(std::to_string(rng_.Between(1, 3)));
      else cust.Null();
      cust.Text(name);
      // The first three bytes are one Hangul syllable in UTF-8, here the surname, which goes in
      // front of a firm word. Any other length would cut a character apart.
      if (firm) cust.Text(name.substr(0, 3) + kFirmWords[c % 10]).Text(name);
      else cust.Null().Null();
      if (firm) cust.Text("02-" + Pad(300 + c % 700, 3) + "-" + Pad(c % 10000, 4));
      else cust.Null();
      cust.Text(mobile).Null().Text(std::string(kCities[c % 10]) + " " + std::to_string(c % 300 + 1) + "번길")
          .IntOrNull(branch).Text(rng_.Chance(60) ? "1" : "0");
      if (firm) cust.Text("1");
      else cust.Null();
      cust.Text(Stamp(int(rng_.Below(today_)), 14)).Int(rentCnt_[size_t(c)]).Int(rentAmt_[size_t(c)])
          .Int(owed_[size_t(c)]).Step();
    }
  }

  Db& db_;
  Size s_;
  Rng rng_;
  Rng money_;  // the money side's own stream
  // Each holds the last key given out and is raised just before use, so keys start at 1 and the
  // value is also the number of rows so far. cashKey_ is shared by all the methods that write to
  // the cash book.
  long long cashKey_ = 0, payKey_ = 0, taxKey_ = 0, estKey_ = 0, refunds_ = 0;
  std::string lastTaxNumber_;
  std::unique_ptr<Insert> taxMst_, taxSub_, estMst_, estSub_, orderTaxNo_;
  std::map<std::string, long long> taxSerials_, estSerials_;  // numbers by month
  std::vector<long long> monthlyCustomers_;
  QDate first_;
  int today_ = 0;
  std::unique_ptr<Calendar> cal_;
  // Indexed by branch, with the head office at 0, so the branch number drawn can be used directly.
  std::vector<std::vector<long long>> staff_;
  std::vector<std::vector<std::string>> leaves_;
  std::vector<long long> dayRate_, goodsBranch_;
  std::vector<char> rentable_;
  std::vector<long long> rentCnt_, rentAmt_, owed_;
};

// --- consumables ---------------------------------------------------------------------
// 300 consumable items (filters, lamps, inspections) in ten categories, their
// stock bookings in and out, and replacements on the goods over the years,
// each run of one consumable on one item spaced by its cycle; the last one
// done is current (RSeq 0), the others superseded, as the replacement
// procedures keep them. Drawn from a stream of their own.
struct ConsumableSize {
  // main() does not know these counts, so GenerateConsumables multiplies the bookings and
  // replacements by --scale itself. The number of consumables stays at 300.
  long long supplies = 300, bookings = 30000, replacements = 200000;
};

// size arrives with its counts already multiplied by the scale; scale is only for the counts kept
// here. It uses the goods keys 1 to size.goods and the branch numbers as the generator wrote them.
void GenerateConsumables(Db& db, const Size& size, long long scale) {
  ConsumableSize n;
  n.bookings *= scale;
  n.replacements *= scale;
  Rng rng(size.seed ^ 0x737570706c79ULL);
  const QDate today = QDate::currentDate();
  const QDate first = today.addDays(-365 * size.years);
  const int days = int(first.daysTo(today));
  auto day = [&](int d) { return first.addDays(d).toString("yyyy-MM-dd").toStdString(); };
  auto stamp = [&](int d, int hour) { return day(d) + ' ' + Two(hour) + ":00:00"; };

  long long codeKey = std::stoll(db.Rows("SELECT COALESCE(MAX(BasicCd), 0), 0 FROM BasicCode").front().first);
  const char* categories[] = {"필터류", "램프류", "배터리", "벨트류", "소모성부품",
                              "정기점검", "세척", "케이블", "렌즈관리", "기타소모품"};
  std::vector<long long> categoryKeys;
  {
    Insert code(db, "INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey, RegDt) VALUES (?,'20',?,?,?,?)");
    for (int i = 0; i < 10; ++i) {
      categoryKeys.push_back(++codeKey);
      code.Int(codeKey).Text(categories[i]).Text(i == 9 ? "0" : "1").Int(i).Text(stamp(0, 9)).Step();
    }
  }
  const char* parts[] = {"에어필터", "램프", "배터리팩", "구동벨트", "패킹", "점검", "세척", "전원케이블", "렌즈클리닝", "퓨즈"};
  std::vector<int> cycles(size_t(n.supplies) + 1);
  {
    Insert supply(db,
                  "INSERT INTO Good_Supply (SupplyID, SpStatus, SpCategory, SpNm, SpChange, SpAmt, Remark, AgentCd, "
                  "AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,1,?)");
    for (long long k = 1; k <= n.supplies; ++k) {
      // The last digit of the key picks the category and the matching part name, so both arrays
      // need ten entries in step. The replacements below work out the category again with supply %
      // 10.
      const int c = int(k % 10);
      // Cycles are multiples of 15 days from 45 to 360. They are kept in memory because the
      // replacements further down are spaced by them.
      cycles[size_t(k)] = int(rng.Between(3, 24)) * 15;
      supply.Int(k).Text(rng.Chance(90) ? "1" : "0").Int(categoryKeys[size_t(c)])
          .Text(std::string(parts[c]) + " " + Pad(k, 3)).Int(cycles[size_t(k)]).Int(rng.Between(1, 40) * 1000);
      if (rng.Chance(30)) supply.Text("교체 주기 준수");
      else supply.Null();
      supply.IntOrNull(rng.Chance(30) ? 0 : rng.Between(1, size.branches)).Text(stamp(int(rng.Below(days / 2)), 10)).Step();
    }
  }
  {
    Insert stock(db,
                 "INSERT INTO Good_Stock (InOut, StockDt, StockCd, SUnit, SCnt, SAmt, VatType, SVat, AgentCd, AdminCd, "
                 "RegDt) VALUES (?,?,?,?,?,?,'0',?,?,1,?)");
    for (long long i = 0; i < n.bookings; ++i) {
      const int d = int(rng.Below(days));
      const bool in = rng.Chance(55);
      const long long unit = rng.Between(1, 40) * 1000, cnt = rng.Between(1, in ? 20 : 8);
      stock.Text(in ? "0" : "1").Text(day(d)).Int(rng.Between(1, n.supplies)).Int(unit).Int(cnt).Int(unit * cnt)
          .Int(unit * cnt / 10).IntOrNull(rng.Chance(30) ? 0 : rng.Between(1, size.branches)).Text(stamp(d, 11)).Step();
    }
  }
  Insert service(db,
                 "INSERT INTO Good_Service (GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt, Remark, "
                 "AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,1,?)");
  std::set<std::pair<long long, long long>> pairs;
  long long written = 0;
  while (written < n.replacements) {
    const long long good = rng.Between(1, size.goods), supply = rng.Between(1, n.supplies);
    // One item has at most one run of a given consumable. A pair that was drawn before is thrown
    // away and drawn again, so there is never more than one current row for a pair.
    if (!pairs.insert({good, supply}).second) continue;
    const int cycle = cycles[size_t(supply)];
    // Starts early enough for one full cycle to end within the period; the maximum guards against
    // a period no longer than the cycle.
    int d = int(rng.Below(std::max(1, days - cycle)));
    std::vector<int> done;
    // The days are collected before anything is written, because only then is it known which one
    // is the last. The second condition cuts the final run short so that the total is met exactly.
    // With cycles of 45 days or more, the shift of -10 to 20 days still moves forward each time.
    while (d < days && written + (long long)done.size() < n.replacements) {
      done.push_back(d);
      d += cycle + int(rng.Between(-10, 20));
    }
    for (size_t i = 0; i < done.size(); ++i) {
      // Three replacements get RSeq 1, 1 and 0. Exactly one row of each run, the latest, has the
      // 0.
      const bool current = i + 1 == done.size();
      service.Int(good).Int(current ? 0 : 1).Int(categoryKeys[size_t(supply % 10)]).Int(supply).Text(day(done[i]))
          .Text(first.addDays(done[i] + cycle).toString("yyyy-MM-dd").toStdString()).Int(cycle)
          .Int(rng.Between(1, 40) * 1000);
      if (rng.Chance(20)) service.Text("정기 교체");
      else service.Null();
      service.Text(stamp(done[i], 15)).Step();
    }
    written += (long long)done.size();
  }
}

// --- repair cases (the repair list and statistics benchmark) ----------------------------
// 40,000 cases a scale over the last ten years on the file's customers, goods,
// branches and counter staff, with ten receipt and ten result items: nearly
// all done, a few held or cancelled, 300 a scale still open in the last weeks.
void WriteRepairBenchCases(Db& db, const Size& size, long long scale) {
  Rng rng(size.seed ^ 0x7265706169ULL);
  const QDate today = QDate::currentDate();
  const int days = 365 * 10;
  // One entry more than days, so that day 0 is ten years ago and index days is today. The span is
  // fixed at ten years whatever --years says.
  const Calendar cal(today.addDays(-days), days + 1);
  Insert code(db, "INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey, RegDt) VALUES (?,?,?,'1',?,?)");
  // Fixed keys: the receipt items are 958000 to 958009 and the result items 958100 to 958109. The
  // cases below choose from them by adding 0 to 9.
  const long long firstCode = 958000;
  const char* receipts[] = {"전원불량", "소음", "화면불량", "파손", "부품분실", "작동불량", "누수", "과열", "충전불량", "기타"};
  const char* results[] = {"부품교체", "청소", "조정", "교환", "무상수리", "유상수리", "외주수리", "점검", "반품", "기타"};
  for (int i = 0; i < 10; ++i) {
    code.Int(firstCode + i).Text("58").Text(receipts[i]).Int(i + 1).Text(cal.Date(0) + " 09:00:00").Step();
    code.Int(firstCode + 100 + i).Text("59").Text(results[i]).Int(i + 1).Text(cal.Date(0) + " 09:00:00").Step();
  }
  Insert repair(db,
                "INSERT INTO Good_AS (ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_Time, S_SawonCd, S_AgentCd, S_ReceiptCd, "
                "S_Receipt, E_Dt, E_Time, E_SawonCd, E_AgentCd, E_ResultCd, E_Result, ResultAmt, PayType, PaidDt, PaidAmt, "
                "Remark, AdminCd, RegDt, UpdateAdminCd, EditDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,NULL,?,?,NULL,?,?,?,?)");
  const long long total = 40000 * scale, open = 300 * scale;
  std::vector<int> dayOf(static_cast<size_t>(total));
  // All days are drawn first and then sorted, so the cases are written in the order of their dates
  // and the running number of each day fits that order.
  for (long long i = 0; i < total; ++i) dayOf[size_t(i)] = int(rng.Below(days + 1));
  std::sort(dayOf.begin(), dayOf.end());
  // The open cases: `open` of those received in the last 60 days.
  long long recent = 0;
  for (int d : dayOf) recent += d >= days - 60;
  // If fewer cases than wanted fall in the last 60 days, all of those are left open.
  long long toOpen = std::min(open, recent);
  std::map<int, int> perDay;
  long long opened = 0;
  for (long long i = 0; i < total; ++i) {
    const int day = dayOf[size_t(i)];
    bool isOpen = false;
    if (day >= days - 60) {
      // Picks exactly toOpen of the recent cases without a second pass: each is taken with the
      // chance of those still wanted over those still to come. With one wanted among three, the
      // chance is 1 in 3, then 1 in 2, then certain, unless it was taken earlier.
      isOpen = rng.Below(recent) < toOpen;
      toOpen -= isOpen;
      --recent;
    }
    const std::string status = isOpen ? (rng.Chance(70) ? "0" : "1")
                                      : (rng.Chance(97) ? "2" : (rng.Chance(66) ? "3" : "4"));
    opened += isOpen;
    const long long branch = rng.Chance(20) ? 0 : rng.Between(1, size.branches);
    // The staff keys as Generator::Branches() gave them: three in a row for each branch, from 2 to
    // 4 for branch 1, and the administrator for the head office.
    const long long staff = branch == 0 ? 1 : 3 * branch - 1 + rng.Below(3);
    const std::string no = cal.Date(day).substr(0, 4) + cal.Date(day).substr(5, 2) + cal.Date(day).substr(8, 2) +
                           Pad(++perDay[day], 5);
    const std::string time = Two(int(9 + rng.Below(9))) + ":" + Two(int(rng.Below(60)));
    const long long charge = rng.Chance(30) ? 0 : Round1000(double(rng.Between(10, 300)) * 1000.0);
    repair.Text(status).Text(no).Int(rng.Between(1, size.customers)).Int(rng.Between(1, size.goods))
        .Text(cal.Date(day)).Text(time).Int(staff).IntOrNull(branch).Int(firstCode + rng.Below(10))
        .Text(std::string(receipts[rng.Below(10)]) + " 증상 접수");
    // Cases with status "1" have somebody at work and a charge but no end date; only "2" is
    // finished. The two branches bind nine placeholders each, so the closing columns stay in
    // place.
    if (status == "2" || status == "1") {
      const int done = std::min(days, day + int(rng.Below(7)));
      const bool finished = status == "2";
      if (finished) repair.Text(cal.Date(done)).Text(time);
      else repair.Null().Null();
      repair.Int(staff).IntOrNull(branch).Int(firstCode + 100 + rng.Below(10)).Text("처리 완료").Int(charge);
      // Nine in ten pay the whole charge and the others half. A free repair gets neither a payment
      // day nor an amount, instead of a payment of 0.
      const long long paid = finished ? (rng.Chance(90) ? charge : charge / 2) : 0;
      if (finished && charge > 0) repair.Text(cal.Date(done)).Int(paid);
      else repair.Null().Null();
    } else {
      repair.Null().Null().Null().Null().Null().Null().Null().Null().Null();
    }
    repair.Int(staff).Text(cal.Date(day) + " " + time + ":00").Int(staff).Text(cal.Date(std::min(days, day + 3)) + " 18:00:00")
        .Step();
  }
  std::printf("  %lld repair cases, %lld open\n", total, opened);
}

// Accepts a number only if the conversion reaches the end of the text, so "12x" is refused, as is
// a negative count.
bool ReadCount(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && out >= 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_gen PATH [--goods N] [--customers N] [--orders N] [--lines N] [--payments N]\n"
               "                      [--cash N] [--years N] [--branches N] [--seed N] [--scale N]\n"
               "                      [--monthly N] [--trades N] [--taxes N] [--statements N]\n"
               "                      [--sms N]\n");
  return 2;
}


// --- goods sales, repair cases, and the guarantors, other charges and
// discounts of the orders (the sales statistics read them) -----------------

// Goods sales with one to three lines and repair cases over the years, by
// the head office and the branches, from a random stream of their own; then
// a guarantor on one order in nine, one of the six other charges on one in
// four and a discount on one in six, written over the orders already there.
void SalesAndRepairs(Db& db, const Size& s) {
  Rng rng(s.seed ^ 0x73616c6573ULL);
  const QDate today = QDate::currentDate();
  const QDate first = today.addDays(-365 * s.years - 60);
  const int days = int(first.daysTo(today));
  Calendar cal(first, days + 1);
  // The lambda draws from this function's own stream. The mixed result types are no problem: the 0
  // is turned into a long long by the conditional.
  auto branch = [&] { return rng.Chance(20) ? 0 : rng.Between(1, s.branches); };
  const long long sales = std::max(1LL, s.orders / 12), repairs = std::max(1LL, s.orders / 25);
  Insert sale(db,
              "INSERT INTO Sale_Mst (SaleID, SaleNo, SaleCustCd, SaleDt, SGoodCd, Vat, sCnt, sAmt, sVat, sTotalAmt, "
              "PaidDt, PaidType, PaidAmt, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,'1',?,?,?,?,?,?,?,?,1,?)");
  Insert line(db,
              "INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, SUnit, SAmt, SVat, STAmt) VALUES (?,?,?,?,?,?,?,?)");
  for (long long id = 1; id <= sales; ++id) {
    const int day = int(rng.Below(days + 1));
    const int n = int(rng.Between(1, 3));
    long long cnt = 0, amt = 0, vat = 0, firstGood = 0;
    // The lines are written before their sale because the header needs the sums and the first
    // item, which are only known after the loop. unit is a multiple of 1000, so the VAT and the
    // total with VAT are exact.
    for (int k = 1; k <= n; ++k) {
      const long long good = rng.Between(1, s.goods), q = rng.Between(1, 4), unit = rng.Between(1, 60) * 1000;
      if (k == 1) firstGood = good;
      line.Int(id).Int(k).Int(good).Int(q).Int(unit).Int(q * unit).Int(q * unit / 10).Int(q * unit * 11 / 10).Step();
      cnt += q;
      amt += q * unit;
      vat += q * unit / 10;
    }
    sale.Int(id).Text("S" + Pad(id, 9)).Int(rng.Between(1, s.customers)).Text(cal.Date(day)).Int(firstGood).Int(cnt)
        .Int(amt).Int(vat).Int(amt + vat).Text(cal.Date(day)).Int(rng.Chance(50) ? 63 : 64).Int(amt + vat)
        .IntOrNull(branch()).Text(cal.Date(day) + " 11:00:00").Step();
  }
  Insert repair(db,
                "INSERT INTO Good_AS (ASKey, ASStatus, ASNo, CustCd, GoodCd, S_Dt, S_AgentCd, E_Dt, E_AgentCd, "
                "ResultAmt, AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,1,?)");
  for (long long id = 1; id <= repairs; ++id) {
    const int start = int(rng.Below(days + 1));
    const long long b = branch();
    // Mostly finished, some cancelled, the last ones still open.
    const char* status = rng.Chance(8) ? "4" : start > days - 20 ? "1" : "3";
    // The keys are given here, from 1 up, whereas WriteRepairBenchCases() leaves ASKey to the
    // database. main() therefore runs this function first.
    repair.Int(id).Text(status).Text("AS" + Pad(id, 9)).Int(rng.Between(1, s.customers)).Int(rng.Between(1, s.goods))
        .Text(cal.Date(start)).IntOrNull(b);
    if (*status == '1') repair.Null().Null();
    else repair.Text(cal.Date(std::min(days, start + int(rng.Between(1, 14))))).IntOrNull(b);
    repair.Int(rng.Between(1, 30) * 5000).Text(cal.Date(start) + " 10:00:00").Step();
  }
  db.Exec("UPDATE RentOrder SET B_CustNm = '보증인' || (CustCd % 997) WHERE RentKey % 9 = 0");
  // Remainders 0 to 5 of 24 each get one of the charges, so a quarter of the orders have exactly
  // one. Order 27 has remainder 3 and gets OrderAddChk3 with 20000. The condition goes by key
  // alone, so the monthly rentals are included.
  for (int k = 0; k < 6; ++k)
    db.Exec("UPDATE RentOrder SET OrderAddChk" + std::to_string(k) + " = '1', OrderAddAmt" + std::to_string(k) +
            " = " + std::to_string((k + 1) * 5000) + " WHERE RentKey % 24 = " + std::to_string(k));
  db.Exec("UPDATE RentOrder SET RateAmt = COALESCE(RentAmt, 0) / 10 WHERE RentKey % 6 = 1");
  std::printf("  %lld goods sales, %lld repair cases\n", sales, repairs);
}

// --- the goods' purchase partners -------------------------------------------------
//
// Nine goods in ten were bought from one of the partners, spread evenly; the
// purchase ledger's partner tabs read them.
void WriteGoodsPurchasePartners(Db& db) {
  // Counts round the partners by the goods key: with 300 partners from key 1, item 5 gets partner
  // 1 + 35 = 36. As 7 has no factor in common with 300, all partners are reached. It takes the
  // partner keys to be consecutive, so it must run before the finance companies are added, and
  // after Trades().
  db.Exec("UPDATE Good_Sub SET BuyCorpCd = (SELECT MIN(CorpCd) FROM Company) + (GoodCd * 7) % "
          "(SELECT COUNT(*) FROM Company) WHERE GoodCd % 10 <> 0 AND EXISTS (SELECT 1 FROM Company)");
}

// Eight stock bookings in ten get a trade partner, spread over the partners,
// so the stock summary by partner has groups.
void WriteStockPartners(Db& db) {
  // The same scheme over the stock bookings, leaving out each fifth key. Both the bookings and the
  // partners must already be there, and an empty partner table changes nothing.
  db.Exec("UPDATE Good_Stock SET S_CustCd = (SELECT MIN(CorpCd) FROM Company) + (SKey * 13) % "
          "(SELECT COUNT(*) FROM Company) WHERE SKey % 5 <> 0 AND EXISTS (SELECT 1 FROM Company)");
}

// --- consultations and the central bad-customer list ---------------------------------
//
// 60,000 consultations (times --scale) over the years up to today, with their
// subjects, results, consultants and contacts, in the tenant file; and, in a
// central file of its own beside it (PATH without ".db" and with
// "-central.db": bench.db gives bench-central.db), 50,000 bad customers
// (times --scale) of every trade and many licensees. Both draw from random
// streams of their own, so the rest of the tenant file stays as it was.
namespace counselgen {

// The central file that goes with a tenant file (a ".part" being written
// names the file it will become).
std::string CentralPathOf(std::string path) {
  // "bench.db.part" loses both endings and gives "bench-central.db". An ending is taken off only
  // when something stands before it, so a file named just ".db" keeps its name and is only added
  // to.
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".part") == 0) path.resize(path.size() - 5);
  if (path.size() > 3 && path.compare(path.size() - 3, 3, ".db") == 0) path.resize(path.size() - 3);
  return path + "-central.db";
}

std::string Phone(Rng& rng, bool mobile) {
  return mobile ? "010-" + Pad(rng.Between(1000, 9999), 4) + "-" + Pad(rng.Below(10000), 4)
                : "02-" + Pad(rng.Between(200, 999), 3) + "-" + Pad(rng.Below(10000), 4);
}
std::string Name(Rng& rng) {
  return std::string(kSurnames[rng.Below(20)]) + kSyllables[rng.Below(30)] + kSyllables[rng.Below(30)];
}

void WriteConsultations(Db& db, long long count, int years, unsigned long long seed) {
  Rng rng(seed ^ 0x636f756e73656cULL);
  const QDate today = QDate::currentDate();
  const int days = 365 * years;
  Insert code(db, "INSERT INTO BasicCode (BasicType, Value1, IsUse, OrderKey) VALUES (?, ?, '1', ?)");
  std::vector<long long> subjects, results, ways;
  const auto add = [&](const char* group, const char* name, int order, std::vector<long long>& into) {
    // No key is given, so the database chooses it, and it must be read straight after Step(),
    // before another insert changes the last row id. The lists collect the keys for the
    // consultations to draw from.
    code.Text(group).Text(name).Int(order).Step();
    into.push_back(sqlite3_last_insert_rowid(db.handle()));
  };
  const char* subjectNames[] = {"대여문의", "요금문의", "반납문의", "장기렌탈", "행사장비", "기타"};
  const char* resultNames[] = {"예약완료", "견적발송", "보류", "취소"};
  const char* wayNames[] = {"인터넷 검색", "지인 소개", "SNS", "재방문"};
  for (int i = 0; i < 6; ++i) add("56", subjectNames[i], i + 1, subjects);
  for (int i = 0; i < 4; ++i) add("57", resultNames[i], i + 1, results);
  for (int i = 0; i < 4; ++i) add("18", wayNames[i], 90 + i, ways);
  Insert row(db,
             "INSERT INTO Counsel (CounDT, CounTime, CounAdminCd, JoinPath, CustNm, CorpNm, TelNo1, TelNo2, TaxType, "
             "MailAddr, S_DT, S_Time, E_DT, E_Time, Area, CounCd, Remark1, ResultCd, Remark2, AgentCd, AdminCd, RegDt) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Index days - 1 is today. The extra days after it hold the wished rental dates, which lie at
  // most 30 + 14 = 44 days after the call.
  Calendar cal(today.addDays(-days + 1), days + 60);
  for (long long i = 0; i < count; ++i) {
    // Spread evenly, the newest at today.
    const int day = int((i * (long long)days) / count);
    const int hour = int(rng.Between(9, 19)), minute = int(rng.Below(60));
    const long long branch = rng.Below(21);  // 0: the head office
    const long long staff = branch == 0 ? 1 : 2 + (branch - 1) * 3 + rng.Below(3);
    // Everything older than the last three days has a result; of the newest consultations only two
    // in five have one, and the others get NULL for both the result and its remark.
    const bool firm = rng.Chance(30), handled = day < days - 3 || rng.Chance(40);
    const std::string time = Two(hour) + ":" + Two(minute);
    row.Text(cal.Date(day)).Text(time).Int(staff).Int(ways[size_t(rng.Below(4))]).Text(Name(rng));
    // Six bytes are the first two syllables of the city, put before a firm word.
    if (firm) row.Text(std::string(kCities[rng.Below(10)]).substr(0, 6) + kFirmWords[rng.Below(10)]);
    else row.Null();
    if (rng.Chance(40)) row.Text(Phone(rng, false));
    else row.Null();
    row.Text(Phone(rng, true));
    if (firm) row.Text(std::to_string(1 + rng.Below(4)));
    else row.Null();
    if (rng.Chance(50)) row.Text("user" + std::to_string(i) + "@example.com");
    else row.Null();
    const int start = day + int(rng.Between(1, 30));
    row.Text(cal.Date(start)).Text("10:00").Text(cal.Date(start + int(rng.Between(1, 14)))).Text("18:00")
        .Text(kCities[rng.Below(10)]).Int(subjects[size_t(rng.Below(6))])
        .Text(std::string(kKinds[rng.Below(10)]) + " 대여 가능 여부와 요금을 문의하셨습니다.");
    if (handled) row.Int(results[size_t(rng.Below(4))]).Text("안내 후 회신 받음");
    else row.Null().Null();
    row.IntOrNull(branch).Int(staff).Text(cal.Date(day) + " " + time + ":00").Step();
  }
}

void WriteBadCustomers(const std::string& path, long long count, int years, unsigned long long seed) {
  QString error;
  // The file is always built from nothing, so rows of an earlier run cannot remain in it.
  QFile::remove(QString::fromStdString(path));
  if (!database::CreateDatabaseFile(database::Kind::Central, QString::fromStdString(path), &error))
    Fail(error.toStdString());
  Db db(path);
  db.Exec("PRAGMA journal_mode=OFF");
  db.Exec("PRAGMA synchronous=OFF");
  db.Exec("BEGIN");
  Rng rng(seed ^ 0x626c61636bULL);
  const QDate today = QDate::currentDate();
  const int days = 365 * years;
  Calendar cal(today.addDays(-days + 1), days);
  const char* reasons[] = {"대여료 연체", "장비 미반납", "장비 파손 후 배상 거부", "연락 두절", "신분증 위조 의심"};
  Insert row(db, "INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, OwnRegNo) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  for (long long i = 0; i < count; ++i) {
    // Most rows come from this trade; a licensee of its own for every 25 rows.
    const bool ours = rng.Chance(80);
    // The factor spreads the numbers out, and the remainder is taken before the base is added, so
    // the result always has ten digits. count / 25 + 1 different numbers are possible, 2001 for
    // 50000 rows.
    const std::string owner = Pad(1000000000 + (long long)(rng.Below(count / 25 + 1)) * 7919 % 8999999999, 10);
    const std::string jumin = Pad(rng.Between(50, 99), 2) + Two(int(rng.Between(1, 12))) + Two(int(rng.Between(1, 28))) +
                              "-" + std::to_string(1 + rng.Below(2)) + "******";
    row.Text(ours ? "11" : "2" + std::to_string(rng.Below(10))).Text(cal.Date(int((i * (long long)days) / count)))
        .Text(Name(rng)).Text(jumin).Text(Phone(rng, rng.Chance(70)))
        .Text(std::string(kSurnames[rng.Below(20)]) + kFirmWords[rng.Below(10)] + "렌탈")
        .Text(reasons[rng.Below(5)]);
    if (rng.Chance(95)) row.Text(owner);
    else row.Null();
    row.Step();
  }
  db.Exec("COMMIT");
  // Must come after COMMIT, since SQLite does not change the journal mode inside a transaction.
  db.Exec("PRAGMA journal_mode=DELETE");
}

// The one call of main(): both, at --scale times their counts.
void Write(const std::string& tenantPath, long long scale, int years, unsigned long long seed) {
  {
    // The block closes the tenant file before the central one is made. This connection keeps the
    // normal journal, and the single transaction saves a disk sync for each row.
    Db db(tenantPath);
    db.Exec("BEGIN");
    WriteConsultations(db, 60000 * scale, years, seed);
    db.Exec("COMMIT");
  }
  WriteBadCustomers(CentralPathOf(tenantPath), 50000 * scale, years, seed);
}

}  // namespace counselgen

}  // namespace

// --- instalments ---------------------------------------------------------------------
// 3,000 instalment contracts on the goods through eight finance companies
// (partner kind 82), each with its monthly payments up to today and the
// cash-book expense every payment is booked with (account item 11). Drawn
// from a stream of their own.
namespace instalmentgen {

// goods is already multiplied by the scale, while the number of contracts is multiplied here. It
// must run after the goods were written, whose names it reads back.
void Write(const std::string& tenantPath, long long scale, int years, long long goods, int branches,
           unsigned long long seed) {
  Db db(tenantPath);
  db.Exec("BEGIN");
  Rng rng(seed ^ 0x6861726275ULL);
  const QDate today = QDate::currentDate();
  const int days = 365 * years;
  const QDate first = today.addDays(-days);
  const char* companies[] = {"우리캐피탈", "한빛할부금융", "새솔캐피탈", "미래할부", "누리파이낸스", "다온캐피탈",
                             "하나로할부", "솔빛금융"};
  std::vector<long long> corpKeys;
  std::vector<std::string> corpNames;
  {
    Insert corp(db, "INSERT INTO Company (CorpNm, CorpStatus, CorpType, TelNo1, staffNm, RegDt) VALUES (?,?,82,?,?,?)");
    for (int i = 0; i < 8; ++i) {
      corp.Text(companies[i]).Text(i == 7 ? "0" : "1").Text("02-" + Pad(300 + i, 3) + "-" + Pad(1000 + i, 4))
          .Text(std::string(kSurnames[i]) + "과장").Text(first.toString("yyyy-MM-dd 09:00:00").toStdString()).Step();
      // The keys of the finance companies come from the database, since the partners already take
      // up the first ones. They are kept beside the names in the same order, so one index finds
      // both.
      corpKeys.push_back(sqlite3_last_insert_rowid(db.handle()));
      corpNames.push_back(companies[i]);
    }
  }
  // Sorted by key so that the name of item g stands at g - 1. This holds because the generator
  // numbers the goods from 1 without gaps.
  const std::vector<std::pair<std::string, std::string>> goodNames =
      db.Rows("SELECT CAST(GoodCd AS TEXT), COALESCE(GoodNm, '') FROM Good_Sub ORDER BY GoodCd");
  Insert contract(db,
                  "INSERT INTO Good_HarMst (HarStatus, GoodCd, HarCorpCd, HS_DT, HE_DT, HarCnt, HarAmt, HarRate, "
                  "HarSuSu, HarPayDt, HarMonthAmt, Remark, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,1,?)");
  Insert cash(db,
              "INSERT INTO CashPayment (CashDt, CashType, CashTypeCd, CashOAmt, TaxAmt, CashPayType, CashTargetNm, Remark, "
              "AgentCd, AdminCd, RegDt) VALUES (?,'1',11,?,0,?,?,?,?,1,?)");
  Insert payment(db,
                 "INSERT INTO Good_HarSub (HarMstCd, CashCd, PaidDt, PaidCount, PaidCd, PaidAmt, Remark, AdminCd, RegDt) "
                 "VALUES (?,?,?,?,?,?,?,1,?)");
  const long long count = 3000 * scale;
  for (long long i = 0; i < count; ++i) {
    const int start = int((i * (long long)days) / count);
    const QDate s = first.addDays(start);
    const int months = int(rng.Between(1, 6)) * 6;
    const long long monthly = rng.Between(3, 60) * 10000;
    // No later than the 28th, so the payment day exists in each month and the dates built from it
    // below are always valid.
    const int payDay = int(rng.Between(1, 28));
    const size_t corp = size_t(rng.Below(8));
    const long long good = goodNames.empty() ? 0 : 1 + (long long)rng.Below((unsigned long long)goods);
    const std::string goodNm = good > 0 && size_t(good) <= goodNames.size() ? goodNames[size_t(good - 1)].second : "";
    const long long branch = rng.Chance(40) ? 0 : rng.Between(1, branches);
    // Counts the months whose payment day has come, up to the term. A contract from 10 January
    // with payment day 5 is first due on 5 February; by 20 April three payments are made. If all
    // are, the contract gets status "1".
    int paid = 0;
    while (paid < months && QDate(s.addMonths(paid + 1).year(), s.addMonths(paid + 1).month(), payDay) <= today) ++paid;
    const bool off = paid == months;
    contract.Text(off ? "1" : "0");
    if (good > 0) contract.Int(good);
    else contract.Null();
    contract.Int(corpKeys[corp]).Text(s.toString("yyyy-MM-dd").toStdString())
        .Text(s.addMonths(months).toString("yyyy-MM-dd").toStdString()).Int(months).Int(monthly * months)
        .Text(std::to_string(rng.Between(3, 9)) + ".5").Int(rng.Between(0, 5) * 10000).Int(payDay).Int(monthly);
    if (rng.Chance(20)) contract.Text("카드 할부");
    else contract.Null();
    contract.IntOrNull(branch).Text(s.toString("yyyy-MM-dd 10:00:00").toStdString()).Step();
    // Has to be read before the loop: the cash-book inserts in it use the same connection and
    // replace the last row id.
    const long long harMstCd = sqlite3_last_insert_rowid(db.handle());
    for (int n = 1; n <= paid; ++n) {
      const QDate m = s.addMonths(n);
      const std::string day = QDate(m.year(), m.month(), payDay).toString("yyyy-MM-dd").toStdString();
      const long long means = 63 + (long long)rng.Below(2);
      // For each payment, the expense is booked first so that its new key can be stored with the
      // instalment. Both carry the same day, amount and means.
      cash.Text(day).Int(monthly).Int(means).Text(corpNames[corp]).Text(goodNm + " " + std::to_string(n) + "회차")
          .IntOrNull(branch).Text(day + " 11:00:00").Step();
      const long long cashCd = sqlite3_last_insert_rowid(db.handle());
      payment.Int(harMstCd).Int(cashCd).Text(day).Int(n).Int(means).Int(monthly);
      payment.Null().Text(day + " 11:00:00").Step();
    }
  }
  db.Exec("COMMIT");
}

}  // namespace instalmentgen

// --- the hosted SMS database -----------------------------------------------------------
// With --sms N, beside the tenant file and in a file of its own (PATH without
// ".db" and with "-sms.db": sms.db gives sms-sms.db), the send queue of five
// licensees over the years up to today, the busiest sending about N messages a
// month (times --scale), the others fewer, each with its account row. Sent
// messages are mostly delivered, some failed with the carrier's codes; those
// due in the next week are reservations still waiting. Written day by day in
// the order of their send times, as the queue fills; from a stream of its own.
namespace smsgen {

std::string SmsPathOf(std::string path) {
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".part") == 0) path.resize(path.size() - 5);
  if (path.size() > 3 && path.compare(path.size() - 3, 3, ".db") == 0) path.resize(path.size() - 3);
  return path + "-sms.db";
}

// A message before it is written. The sends of all licensees for one day are collected in this
// small form and sorted by time, so the rows go into the table in the order of sending.
struct SmsRow {
  int second;  // of the day
  int owner;
};

void Write(const std::string& tenantPath, long long perMonth, long long scale, int years, unsigned long long seed) {
  // Without --sms the function returns before it touches anything, so a file from an earlier run
  // stays as it is.
  if (perMonth <= 0) return;
  const std::string path = SmsPathOf(tenantPath);
  QString error;
  QFile::remove(QString::fromStdString(path));
  if (!database::CreateDatabaseFile(database::Kind::Sms, QString::fromStdString(path), &error)) Fail(error.toStdString());
  Db db(path);
  db.Exec("PRAGMA journal_mode=OFF");
  db.Exec("PRAGMA synchronous=OFF");
  db.Exec("PRAGMA cache_size=-262144");
  // Only indexes with SQL text of their own are taken. Those that SQLite makes for a UNIQUE or
  // PRIMARY KEY rule have none and cannot be dropped. The text is what builds them again at the
  // end.
  const auto indexes =
      db.Rows("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = 'SMSTran'");
  for (const auto& ix : indexes) db.Exec("DROP INDEX " + ix.first);
  db.Exec("BEGIN");
  Rng rng(seed ^ 0x736d737472616eULL);
  // The busiest first: each sends this share of its messages.
  const char* owners[] = {"1234567890", "2208112345", "1058798765", "3128145678", "6178123456"};
  const char* firms[] = {"한빛렌탈", "새솔장비", "누리렌탈", "다온이벤트", "솔빛영상"};
  // In percent of --sms, one entry for each licensee in the order of the two arrays above.
  const int shares[] = {100, 60, 40, 25, 15};
  Insert account(db, "INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) VALUES (?, ?, ?, ?, ?, 20)");
  std::vector<std::string> callbacks;
  for (int o = 0; o < 5; ++o) {
    callbacks.push_back("02-555-" + Pad(100 + o, 4));
    account.Text(owners[o]).Text(firms[o]).Text(counselgen::Name(rng)).Text(callbacks.back())
        .Text("02-555-" + Pad(900 + o, 4)).Step();
  }
  const char* texts[] = {"님 예약하신 장비의 반납일은 내일입니다. 감사합니다.",
                         "님 이번달 대여료가 출금될 예정입니다.",
                         "님 주문하신 장비가 출고되었습니다. 문의는 회신번호로 연락주세요.",
                         "님 계약이 만료되어 연장 안내드립니다.",
                         "님 반납이 확인되었습니다. 이용해 주셔서 감사합니다."};
  Insert row(db,
             "INSERT INTO SMSTran (tran_id, tran_phone, tran_callback, tran_msg, tran_date, tran_status, tran_rslt, "
             "tran_rsltdate, tran_etc1, tran_etc2, tran_etc3, tran_regdate) VALUES (?,?,?,?,?,?,?,?,?,?,'0',?)");
  const QDateTime now = QDateTime::currentDateTime();
  const QDate today = now.date();
  // Day and second are taken from one reading of the clock. Were they read separately, a run
  // across midnight could pair the new day with the old time.
  const int nowSecond = now.time().msecsSinceStartOfDay() / 1000;
  const int past = 365 * years, ahead = 7;
  Calendar cal(today.addDays(-past), past + ahead + 2);
  const std::string queuedToday = now.addSecs(-3600).toString("yyyy-MM-dd HH:mm:ss").toStdString();
  long long written = 0, waiting = 0;
  std::vector<SmsRow> day;
  for (int d = 0; d <= past + ahead; ++d) {
    day.clear();
    for (int o = 0; o < 5; ++o) {
      // A day's sends of this licensee: its mean, give or take a half; of the
      // days ahead, a tenth of that is reserved already.
      const long long mean = perMonth * scale * shares[o] * 12 / (100 * 365);
      // At 30000 messages a month, the busiest has a daily mean of 30000 * 12 / 365, about 986,
      // and sends 493 to 1479 on a given day. For the days ahead a tenth of that is taken, but at
      // least one, so each licensee has something waiting.
      long long n = rng.Between(mean / 2, mean + mean / 2);
      if (d > past) n = std::max(1LL, n / 10);
      for (long long k = 0; k < n; ++k) day.push_back({int(rng.Between(8 * 3600, 20 * 3600)), o});
    }
    std::sort(day.begin(), day.end(), [](const SmsRow& a, const SmsRow& b) { return a.second < b.second; });
    for (const SmsRow& r : day) {
      const std::string when = cal.Date(d) + " " + Two(r.second / 3600) + ":" + Two(r.second / 60 % 60) + ":" +
                               Two(r.second % 60);
      // Today is split at the present second: what was to go out earlier counts as sent, the rest
      // of the day waits like the days ahead. Waiting rows get status "1" and no result or result
      // date.
      const bool due = d < past || (d == past && r.second <= nowSecond);
      const std::string name = counselgen::Name(rng);
      row.Text(owners[r.owner]).Text(counselgen::Phone(rng, true)).Text(callbacks[size_t(r.owner)])
          .Text(name + texts[rng.Below(5)]).Text(when);
      if (due) {
        // Most are delivered; the rest failed with one of the carrier's codes.
        row.Text("3").Text(rng.Chance(94) ? "0" : std::to_string(rng.Between(1, 6))).Text(when);
      } else {
        row.Text("1").Null().Null();
        ++waiting;
      }
      row.Text(name);
      if (rng.Chance(10)) row.Text("예약");
      else row.Null();
      // One in ten of the sent was reserved the day before; the waiting ones today.
      if (!due) row.Text(queuedToday);
      else row.Text(rng.Chance(10) ? cal.Date(std::max(0, d - 1)) + " 17:00:00" : when);
      row.Step();
      ++written;
    }
  }
  db.Exec("COMMIT");
  for (const auto& ix : indexes) db.Exec(ix.second);
  db.Exec("PRAGMA journal_mode=DELETE");
  std::printf("  %s: %lld queued messages of 5 licensees, %lld waiting\n", path.c_str(), written, waiting);
}

}  // namespace smsgen

// The sales sums (migrations 2892, 2893) recount an order at each write of
// it or its payments: their triggers are off while the generator writes,
// and the sums are filled once from the finished tables.
std::vector<std::pair<std::string, std::string>> SalesSumsOff(Db& db) {
  // The underscore is a wildcard in LIKE, so it is escaped to match only names that really contain
  // "_Sales_". The definitions returned are the only copy once the triggers are dropped; they have
  // to reach SalesSumsOn(), or the file would be left without them.
  auto triggers = db.Rows("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE '%\\_Sales\\_%' "
                          "ESCAPE '\\' AND tbl_name IN ('RentOrder', 'OrderPayment')");
  for (const auto& t : triggers) db.Exec("DROP TRIGGER " + t.first);
  return triggers;
}

void SalesSumsOn(Db& db, const std::vector<std::pair<std::string, std::string>>& triggers) {
  // The tables are emptied first so that no sum is counted twice, then filled from the finished
  // orders and payments. The triggers come back last, when the sums are right, and keep them so
  // from then on. It belongs after the last bulk write to RentOrder and OrderPayment.
  for (const char* table : {"SalesDaySums", "SalesOrderPaidDays", "SalesOrderSums"})
    db.Exec(std::string("DELETE FROM ") + table);
  db.Exec("INSERT INTO SalesOrderSums SELECT * FROM SalesOrderSumsSource");
  db.Exec("INSERT INTO SalesOrderPaidDays SELECT * FROM SalesOrderPaidDaysSource");
  db.Exec("INSERT INTO SalesDaySums SELECT * FROM SalesDaySumsSource");
  for (const auto& t : triggers) db.Exec(t.second);
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Size size;
  long long scale = 1;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long v = 0;
    if (a.rfind("--", 0) == 0) {
      // Every option takes a number, so the next argument is read before the name is looked at. A
      // missing or malformed number and an unknown name all end in the usage text.
      if (i + 1 >= argc || !ReadCount(argv[++i], v)) return Usage();
      if (a == "--goods") size.goods = v;
      else if (a == "--customers") size.customers = v;
      else if (a == "--orders") size.orders = v;
      else if (a == "--lines") size.lines = v;
      else if (a == "--payments") size.payments = v;
      else if (a == "--cash") size.cash = v;
      else if (a == "--years") size.years = int(v);
      else if (a == "--branches") size.branches = int(v);
      else if (a == "--seed") size.seed = (unsigned long long)v;
      else if (a == "--scale") scale = v;
      else if (a == "--monthly") size.monthly = v;
      else if (a == "--trades") size.trades = v;
      else if (a == "--taxes") size.taxes = v;
      else if (a == "--statements") size.statements = v;
      else if (a == "--sms") size.sms = v;
      else return Usage();
    } else if (path.empty()) {
      path = a;
    } else {
      return Usage();
    }
  }
  // Checked before the multiplication below, which writes the scale into the counts. From then on
  // functions must use the counts in size as they are and apply scale only to numbers of their
  // own.
  if (scale < 1 || scale > 10) return Usage();
  for (long long* count : {&size.goods, &size.customers, &size.orders, &size.lines, &size.payments, &size.cash,
                           &size.monthly, &size.trades, &size.taxes, &size.statements})
    *count *= scale;
  // Checked after scaling. At least one item, customer and branch is needed because keys are drawn
  // from 1 up to these numbers, and one line per order because Orders() gives each order at least
  // one.
  if (path.empty() || size.goods < 1 || size.customers < 1 || size.years < 1 || size.branches < 1 ||
      size.lines < size.orders)
    return Usage();

  QElapsedTimer timer;
  timer.start();
  QString error;
  if (!database::CreateDatabaseFile(database::Kind::Tenant, QString::fromStdString(path), &error))
    Fail(error.toStdString());

  {
    Db db(path);
    // These settings trade crash protection for speed, which is acceptable because a broken file
    // can simply be made again. The negative cache size counts in KiB, so it allows 256 MiB.
    db.Exec("PRAGMA journal_mode=OFF");
    db.Exec("PRAGMA synchronous=OFF");
    db.Exec("PRAGMA locking_mode=EXCLUSIVE");
    db.Exec("PRAGMA cache_size=-262144");
    db.Exec("PRAGMA temp_store=MEMORY");
    // The definitions are read before the drop and run again after the fill. Indexes without SQL
    // text belong to table constraints, so they stay and go on being kept up during the fill.
    const auto indexes = db.Rows(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
        "('Good_Sub', 'Customer', 'RentOrder', 'RentOrderSub', 'OrderPayment', 'CashPayment', 'CompanyTrade', "
        "'TaxMst', 'EstimateMst')");
    for (const auto& ix : indexes) db.Exec("DROP INDEX " + ix.first);
    const auto salesTriggers = SalesSumsOff(db);

    db.Exec("BEGIN");
    // The temporary Generator is destroyed at the end of this statement and its prepared
    // statements with it, before the index and journal work on the same connection. The functions
    // after it depend on its rows: goods, branches, customers, orders and partners.
    Generator(db, size).Run();
    GenerateConsumables(db, size, scale);
    SalesAndRepairs(db, size);
    WriteRepairBenchCases(db, size, scale);
    WriteGoodsPurchasePartners(db);
    WriteStockPartners(db);
    db.Exec("COMMIT");
    std::printf("  rows written in %.1f s\n", double(timer.elapsed()) / 1000.0);
    // The indexes are back before the sums are worked out, so the queries behind the sums can use
    // them. Both steps run after COMMIT, each statement in a transaction of its own.
    for (const auto& ix : indexes) db.Exec(ix.second);
    SalesSumsOn(db, salesTriggers);
    db.Exec("PRAGMA journal_mode=DELETE");
  }
  // Runs only after the block above has closed its connection, which held the file in exclusive
  // locking mode; until then another connection to the tenant file would find it locked.
  counselgen::Write(path, scale, size.years, size.seed);
  instalmentgen::Write(path, scale, size.years, size.goods, size.branches, size.seed);
  smsgen::Write(path, size.sms, scale, size.years, size.seed);
  std::printf("bench_gen: %s: %lld goods, %lld customers, %lld orders over %d years and %d branches in %.1f s\n",
              path.c_str(), size.goods, size.customers, size.orders, size.years, size.branches,
              double(timer.elapsed()) / 1000.0);
  return 0;
}
