// bench_gen: writes a large tenant database for the benchmarks.
//   bench_gen PATH [--goods N] [--customers N] [--orders N] [--lines N]
//                  [--payments N] [--cash N] [--years N] [--branches N] [--seed N]
//                  [--scale N]
// --scale multiplies the counts of goods, customers, orders, lines, payments
// and entries by hand (the benchmarks' second size of data is --scale 2).
// The file is made with the full schema and seed rows, then filled through
// prepared statements in one transaction with the journal off; the indexes
// of the big tables are dropped for the fill and built again at the end,
// which is far quicker than keeping them up to date row by row.
#include "database/TenantDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

struct Size {
  long long goods = 50000, customers = 100000, orders = 500000, lines = 1500000, payments = 600000;
  long long cash = 100000;  // cash-book entries written by hand, beside the postings of payments
  int years = 10, branches = 20;
  unsigned long long seed = 20240601;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_gen: %s\n", what.c_str());
  std::exit(1);
}

class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  ~Db() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : "?";
      sqlite3_free(err);
      Fail(msg + " in " + sql);
    }
  }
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
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  ~Insert() { sqlite3_finalize(st_); }
  Insert& Int(long long v) {
    sqlite3_bind_int64(st_, ++i_, v);
    return *this;
  }
  Insert& IntOrNull(long long v) { return v ? Int(v) : Null(); }
  Insert& Text(const char* s) {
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

class Rng {
 public:
  explicit Rng(unsigned long long seed) : g_(seed) {}
  long long Below(long long n) { return n <= 1 ? 0 : (long long)(g_() % (unsigned long long)n); }
  long long Between(long long lo, long long hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937_64 g_;
};

// Date texts by day number, so the loops format nothing.
class Calendar {
 public:
  Calendar(const QDate& first, int days) : first_(first) {
    texts_.reserve(size_t(days));
    for (int d = 0; d < days; ++d) texts_.push_back(first.addDays(d).toString("yyyy-MM-dd").toStdString());
  }
  const std::string& Date(int day) const { return texts_[size_t(std::clamp(day, 0, int(texts_.size()) - 1))]; }
  std::string Month(int day) const { return Date(day).substr(0, 4) + Date(day).substr(5, 2); }
  int Size() const { return int(texts_.size()); }

 private:
  QDate first_;
  std::vector<std::string> texts_;
};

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
const double kRateFactors[] = {0.5, 0.7, 0.9, 1.0, 1.8, 2.5, 3.2, 3.9, 4.5, 5.0,
                               6.5, 9.0, 15.0, 40.0, 62.0, 72.0, 110.0, 120.0, 216.0, 300.0};

std::string Pad(long long n, int width) {
  std::string s = std::to_string(n);
  return s.size() >= size_t(width) ? s : std::string(size_t(width) - s.size(), '0') + s;
}
std::string Two(int n) { return Pad(n, 2); }
long long Round1000(double v) { return (long long)(v / 1000.0 + 0.5) * 1000; }

struct Order {
  int start, end;  // day numbers
  int sHour, eHour;
  char status, type;
};

class Generator {
 public:
  Generator(Db& db, const Size& size) : db_(db), s_(size), rng_(size.seed) {
    const QDate today = QDate::currentDate();
    first_ = today.addDays(-365 * s_.years - 60);
    today_ = int(first_.daysTo(today));
    cal_ = std::make_unique<Calendar>(first_, today_ + 365 * 4);
  }

  void Run() {
    Branches();
    Categories();
    Goods();
    Orders();
    CashBook();
    Customers();
  }

 private:
  std::string Stamp(int day, int hour, int minute = 0) const {
    return cal_->Date(day) + ' ' + Two(hour) + ':' + Two(minute) + ":00";
  }
  long long Branch() { return rng_.Chance(20) ? 0 : rng_.Between(1, s_.branches); }

  void Branches() {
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
    dayRate_.resize(size_t(s_.goods) + 1);
    goodsBranch_.resize(size_t(s_.goods) + 1);
    rentable_.resize(size_t(s_.goods) + 1);
    for (long long g = 1; g <= s_.goods; ++g) {
      // About ten models per small category, each held as several units.
      const long long model = rng_.Below((long long)leaves_.size() * 10);
      const auto& leaf = leaves_[size_t(model / 10)];
      const long long rate = 5000 + 1000 * ((model * 37) % 96);
      const std::string statusText = rng_.Chance(95) ? "0" : std::to_string(rng_.Between(1, 8));
      const long long branch = Branch();
      dayRate_[size_t(g)] = rate;
      goodsBranch_[size_t(g)] = branch;
      rentable_[size_t(g)] = statusText == "0";
      const int buyDay = int(rng_.Below(today_));
      good.Int(g).Text("C" + Pad(g, 9)).Text(statusText).Text(leaf[0]).Text(leaf[1]).Text(leaf[2])
          .Text(std::string(kKinds[model / 200 % 10]) + " 모델 " + Pad(model, 4))
          .Text("SN" + Pad(model, 4) + "-" + Pad(g, 7)).Text("880" + Pad(g, 10)).IntOrNull(branch)
          .Text(cal_->Date(buyDay)).Int(rate * 40);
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
               "PaidType, PaidAmt, AdminCd, RegDt, TaxStatus) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,'0')");
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, TaxAmt, CashPayType, "
                "CashTargetNm, RentKey, AgentCd, AdminCd, RegDt) VALUES (?,?,'0',?,?,0,?,?,?,?,?,?)");

    rentCnt_.assign(size_t(s_.customers) + 1, 0);
    rentAmt_.assign(size_t(s_.customers) + 1, 0);
    owed_.assign(size_t(s_.customers) + 1, 0);
    std::vector<int> busyUntil(size_t(s_.goods) + 1, 0);
    const long long means[] = {63, 64, 65};
    const int span = today_ + 30;  // the last month holds reservations ahead
    long long linesLeft = s_.lines, paymentsDue = 0, payKey = 0, cashKey = 0;
    double lineCarry = 0, payCarry = 0;
    const double linesPerOrder = double(s_.lines) / double(std::max(1LL, s_.orders));
    const double paysPerOrder = double(s_.payments) / double(std::max(1LL, s_.orders));
    std::vector<long long> goods;
    for (long long k = 1; k <= s_.orders; ++k) {
      Order o;
      // Keys rise with the start date, as they do when orders are taken day by day.
      o.start = 60 + int((k - 1) * (long long)(span - 60) / s_.orders);
      o.sHour = int(rng_.Between(9, 18));
      const long long r = rng_.Below(100);
      o.type = r < 3 ? '2' : r < 8 ? '1' : r < 10 ? '3' : '0';
      const int days = o.type == '2' ? 365 * int(rng_.Between(1, 3)) : o.type == '1' ? 30 : int(rng_.Between(1, 10));
      o.end = o.start + days;
      o.eHour = o.sHour;
      if (rng_.Chance(3)) o.status = '4';
      else if (o.start > today_) o.status = '0';
      else if (o.end >= today_) o.status = rng_.Chance(97) ? '1' : '0';
      else if (o.end >= today_ - 30) o.status = rng_.Chance(90) ? '3' : (rng_.Chance(60) ? '2' : '1');
      else o.status = '3';  // older orders are settled

      // Lines: about the requested mean, the total kept on target.
      lineCarry += linesPerOrder;
      long long n = (long long)lineCarry + rng_.Between(-2, 2);
      n = std::clamp(n, 1LL, std::max(1LL, linesLeft - (s_.orders - k)));
      if (k == s_.orders) n = std::max(1LL, linesLeft);
      lineCarry -= double(n);
      linesLeft -= n;
      goods.clear();
      for (long long i = 0; i < n; ++i) {
        long long g = 0;
        for (int attempt = 0; attempt < 8; ++attempt) {
          g = rng_.Between(1, s_.goods);
          if (rentable_[size_t(g)] && busyUntil[size_t(g)] <= o.start) break;
        }
        if (o.status != '4') busyUntil[size_t(g)] = std::max(busyUntil[size_t(g)], o.end);
        goods.push_back(g);
      }

      const long long customer = rng_.Between(1, s_.customers);
      const bool firm = customer % 7 == 0;
      const long long branch = goodsBranch_[size_t(goods.front())];
      const long long staff = StaffOf(branch);
      long long rent = 0;
      std::vector<std::pair<long long, long long>> amounts;
      for (long long g : goods) {
        const double d = double(dayRate_[size_t(g)]);
        const long long amt = Round1000(o.type == '1' || o.type == '2' ? d * 15 : d * std::min(days, 7) * 0.8 + d * 0.2);
        const long long vat = firm ? amt / 10 : 0;
        amounts.push_back({amt, vat});
        rent += amt + vat;
      }
      const int orderDay = std::max(0, std::min(o.start - int(rng_.Between(0, 14)), today_));
      const bool out = o.status == '1' || o.status == '2' || o.status == '3';
      const bool back = o.status == '2' || o.status == '3';
      const std::string rentCd = std::string(1, o.type) + cal_->Date(orderDay).substr(0, 4) +
                                 cal_->Date(orderDay).substr(5, 2) + cal_->Date(orderDay).substr(8, 2) + Pad(k % 100000, 5);
      const std::string ship = std::to_string(rng_.Between(1, 5));
      const bool delivered = rng_.Chance(15);
      order.Int(k).Text(std::string(1, o.status)).Text(std::string(1, o.type)).Text(rentCd).Text(cal_->Date(orderDay))
          .Text(cal_->Date(o.start)).Text(Two(o.sHour)).Text(cal_->Date(o.end)).Text(Two(o.eHour))
          .Text(std::to_string(days) + "일");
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

      if (o.status != '4') {
        rentCnt_[size_t(customer)] += 1;
        rentAmt_[size_t(customer)] += rent;
      }
      // Payments: the requested number spread over the orders that are paid at all.
      const bool payable = o.status != '4' && !(o.status == '0' && rng_.Chance(60));
      payCarry += paysPerOrder;
      if (!payable) continue;
      long long m = std::max(o.status == '3' ? 1LL : 0LL,
                             (long long)payCarry + (rng_.Chance(30) ? 1 : 0) - (rng_.Chance(30) ? 1 : 0));
      if (k == s_.orders) m = std::max(0LL, s_.payments - paymentsDue);
      m = std::min(m, s_.payments - paymentsDue);
      payCarry -= double(m);
      paymentsDue += m;
      long long paid = 0;
      for (long long i = 0; i < m; ++i) {
        const long long amount = i + 1 < m ? Round1000(double(rent) / double(m)) : std::max(0LL, rent - paid);
        const int day = std::min(today_, o.start + int(i) * (o.type == '1' || o.type == '2' ? 30 : 1));
        const bool bill = (o.type == '1' || o.type == '2') && i + 1 == m && o.status == '1';
        const long long means1 = means[rng_.Below(3)];
        const long long branchStaff = staff;
        long long cashCd = 0;
        if (!bill) {
          cashCd = ++cashKey;
          cash.Int(cashCd).Text(cal_->Date(day)).Int(2).Int(amount).Int(means1).Text("고객 " + std::to_string(customer))
              .Int(k).IntOrNull(branch).Int(branchStaff).Text(Stamp(day, 11)).Step();
          paid += amount;
        }
        pay.Int(++payKey).Int(k).Int(customer).IntOrNull(cashCd).Text(bill ? "1" : "0").Text(cal_->Month(day))
            .Text(cal_->Date(day)).Int(2);
        if (bill) pay.Null();
        else pay.Int(means1);
        pay.Int(amount).Int(branchStaff).Text(Stamp(day, 11)).Step();
      }
      owed_[size_t(customer)] += rent - paid;
    }
    std::printf("  %lld orders, %lld lines, %lld payments, %lld cash-book entries\n", s_.orders, s_.lines - linesLeft,
                payKey, cashKey);
  }

  // Entries booked by hand over the years: mostly expenses of the operating
  // items, some other income, a few without a payment means.
  void CashBook() {
    Insert cash(db_,
                "INSERT INTO CashPayment (CashCd, CashDt, CashType, CashTypeCd, CashIAmt, CashOAmt, TaxAmt, CashPayType, "
                "CashTargetNm, Remark, AgentCd, AdminCd, RegDt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    long long key = std::stoll(db_.Rows("SELECT COALESCE(MAX(CashCd), 0), 0 FROM CashPayment").front().first);
    for (long long i = 0; i < s_.cash; ++i) {
      const int day = 60 + int(i * (long long)(today_ - 60) / std::max(1LL, s_.cash));
      const bool income = rng_.Chance(30);
      const long long amount = Round1000(double(rng_.Between(5, 2000)) * 1000.0);
      const long long branch = Branch();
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
    for (long long c = 1; c <= s_.customers; ++c) {
      const bool firm = c % 7 == 0;
      const std::string name = std::string(kSurnames[rng_.Below(20)]) + kSyllables[rng_.Below(30)] + kSyllables[rng_.Below(30)];
      const std::string mobile = "010-" + Pad(2000 + c / 10000 % 8000, 4) + "-" + Pad(c % 10000, 4);
      const long long branch = Branch();
      cust.Int(c).Text(rng_.Chance(97) ? "0" : "1").Text(firm ? "1" : "0");
      if (firm) cust.Text(std::to_string(rng_.Between(1, 3)));
      else cust.Null();
      cust.Text(name);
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
  QDate first_;
  int today_ = 0;
  std::unique_ptr<Calendar> cal_;
  std::vector<std::vector<long long>> staff_;
  std::vector<std::vector<std::string>> leaves_;
  std::vector<long long> dayRate_, goodsBranch_;
  std::vector<char> rentable_;
  std::vector<long long> rentCnt_, rentAmt_, owed_;
};

bool ReadCount(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && out >= 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_gen PATH [--goods N] [--customers N] [--orders N] [--lines N] [--payments N]\n"
               "                      [--cash N] [--years N] [--branches N] [--seed N] [--scale N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Size size;
  long long scale = 1;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long v = 0;
    if (a.rfind("--", 0) == 0) {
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
      else return Usage();
    } else if (path.empty()) {
      path = a;
    } else {
      return Usage();
    }
  }
  if (scale < 1 || scale > 10) return Usage();
  for (long long* count : {&size.goods, &size.customers, &size.orders, &size.lines, &size.payments, &size.cash})
    *count *= scale;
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
    db.Exec("PRAGMA journal_mode=OFF");
    db.Exec("PRAGMA synchronous=OFF");
    db.Exec("PRAGMA locking_mode=EXCLUSIVE");
    db.Exec("PRAGMA cache_size=-262144");
    db.Exec("PRAGMA temp_store=MEMORY");
    const auto indexes = db.Rows(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN "
        "('Good_Sub', 'Customer', 'RentOrder', 'RentOrderSub', 'OrderPayment', 'CashPayment')");
    for (const auto& ix : indexes) db.Exec("DROP INDEX " + ix.first);

    db.Exec("BEGIN");
    Generator(db, size).Run();
    db.Exec("COMMIT");
    std::printf("  rows written in %.1f s\n", double(timer.elapsed()) / 1000.0);
    for (const auto& ix : indexes) db.Exec(ix.second);
    db.Exec("PRAGMA journal_mode=DELETE");
  }
  std::printf("bench_gen: %s: %lld goods, %lld customers, %lld orders over %d years and %d branches in %.1f s\n",
              path.c_str(), size.goods, size.customers, size.orders, size.years, size.branches,
              double(timer.elapsed()) / 1000.0);
  return 0;
}
