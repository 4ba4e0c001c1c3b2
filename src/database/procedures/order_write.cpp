// Procedures of the order write: the order row and its lines, the order's
// customer, the payments on an order and the bad-customer check of the
// vendor's central database.
#include "database/procedures/order_write.h"

#include "database/Availability.h"
#include "database/ProcedureHost.h"
#include "database/procedures/billing.h"
#include "database/RentPeriod.h"
#include "database/RowLocks.h"
#include "database/procedures/customers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace database::orders {

QString ClashMessage(const QString& goodNm, const QString& serialNo) {
  return QStringLiteral("대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     "
                        "\r\n\r\n※ 예약불가 상품 : ") +
         goodNm.trimmed() + QStringLiteral(", 시리얼넘버 : ") + serialNo.trimmed();
}

const QString kDuplicateRentCdMessage =
    QStringLiteral("계약번호 중복!!! : 이미 등록된 계약번호입니다. 다시 확인하여 주십시오.!");
const QString kPeriodMissingMessage = QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오.");

QString RentCdKey(const QString& rentCd) { return QString(rentCd).remove(u'-').trimmed(); }

QString BlacklistPrefix(const QString& juminNo) {
  const QString t = juminNo.trimmed();
  QString d;
  for (QChar c : t)
    if (c.isDigit()) d += c;
  if (d.size() == 13) return d.left(6) + u'-' + d.mid(6, 1);
  if (d.size() == 10) return d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5, 1);
  return t.left(8);
}

bool BlacklistBusinessForm(const QString& number) {
  const QString t = number.trimmed();
  int digits = 0;
  for (QChar c : t)
    if (c >= u'0' && c <= u'9') ++digits;
  static const QRegularExpression dashedBusiness(QStringLiteral("^[0-9]{3}[^0-9]"));
  return digits == 10 || dashedBusiness.match(t).hasMatch();
}

QString BlacklistBusinessDashes(const QString& digits) {
  QString out = digits.left(3);
  if (digits.size() > 3) out += u'-' + digits.mid(3, 2);
  if (digits.size() > 5) out += u'-' + digits.mid(5);
  return out;
}

QString BlacklistMask(const QString& juminNo) {
  QString d;
  for (QChar c : juminNo)
    if (c >= u'0' && c <= u'9') d += c;
  if (BlacklistBusinessForm(juminNo)) {
    d = d.left(10);
    if (d.size() < 6) return BlacklistBusinessDashes(d);
    return d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5, 1) + QStringLiteral("****");
  }
  if (d.size() < 7) return d;
  return d.left(6) + u'-' + d.mid(6, 1) + QStringLiteral("******");
}

QString BlacklistKey(const QString& prefix) {
  QString digits;
  for (QChar c : prefix.left(8))
    if (c.isDigit()) digits += c;
  return digits;
}

}  // namespace database::orders

namespace {

using database::ProcContext;
namespace dbo = database::orders;

// --- values at the procedures' door ----------------------------------------

QVariant TextOrNull(ProcContext& ctx, const QString& param) {
  const QString t = ctx.Text(param).trimmed();
  return t.isEmpty() ? QVariant() : QVariant(t);
}

// A number parameter: NULL stays NULL (or `nullValue` when given), commas of
// digit groups are ignored, anything else that is no number is refused.
QVariant NumberOrNull(ProcContext& ctx, const QString& param, const QVariant& nullValue = QVariant(),
                      bool decimals = false) {
  if (ctx.IsNull(param)) return nullValue;
  // A number handed over as one needs no reading from text.
  const QVariant given = ctx.Arg(param);
  switch (given.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
      const double d = given.toDouble();
      return decimals ? QVariant(d) : QVariant(qint64(std::llround(d)));
    }
    default: break;
  }
  const QString t = given.toString().trimmed().remove(u',');
  if (t.isEmpty()) return nullValue;
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok) ctx.Refuse(QStringLiteral("대여저장 : ") + param.mid(1) + QStringLiteral("의 값이 숫자가 아닙니다."));
  if (decimals) return d;
  return qint64(std::llround(d));
}

// A key where 0 means none (branches).
QVariant KeyOrNull(ProcContext& ctx, const QString& param) {
  const QVariant v = NumberOrNull(ctx, param);
  return (v.isNull() || v.toLongLong() == 0) ? QVariant() : v;
}

// A one-character code, never NULL.
QString Code(ProcContext& ctx, const QString& param, const QString& fallback) {
  const QString t = ctx.Text(param).trimmed();
  return t.isEmpty() ? fallback : t.left(1);
}

// A line's fee per cent: a number with or without a trailing "%".
QVariant ClaimFee(ProcContext& ctx) {
  const QString p = QStringLiteral("@SuFeeRate");
  QString t = ctx.Text(p).trimmed();
  if (t.endsWith(u'%')) t.chop(1);
  t = t.trimmed();
  if (ctx.IsNull(p) || t.isEmpty()) return QVariant();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || d < 0 || d > 100) ctx.Refuse(QStringLiteral("대여저장 : SuFeeRate의 값이 0에서 100 사이의 숫자가 아닙니다."));
  return d;
}

// A line's days of use: a whole number of days, 0 or more.
QVariant ClaimDays(ProcContext& ctx) {
  const QString p = QStringLiteral("@SuUseDays");
  const QString t = ctx.Text(p).trimmed();
  if (ctx.IsNull(p) || t.isEmpty()) return QVariant();
  bool ok = false;
  const qint64 n = t.toLongLong(&ok);
  if (!ok || n < 0) ctx.Refuse(QStringLiteral("대여저장 : SuUseDays의 값이 0 이상의 정수가 아닙니다."));
  return n;
}

// --- the order row -----------------------------------------------------------

// The order columns after RentKey, in the order of the parameters; the
// Corlin procedures take ApproveCd and ApproveDt after Remark.
enum class Kind { Text, Number, Decimal, Key, Code, Amount };
struct Column {
  const char* name;
  Kind kind;
};
const Column kOrderColumns[] = {
    {"RStatus", Kind::Code},     {"RType", Kind::Code},        {"RentCd", Kind::Text},
    {"OrderDt", Kind::Text},     {"S_Dt", Kind::Text},         {"S_Time", Kind::Text},
    {"S_Min", Kind::Text},       {"E_Dt", Kind::Text},         {"E_Time", Kind::Text},
    {"E_Min", Kind::Text},       {"RentDateNm", Kind::Text},   {"InShip", Kind::Text},
    {"OutShip", Kind::Text},     {"InAgentCd", Kind::Key},     {"OutAgentCd", Kind::Key},
    {"CustCd", Kind::Key},       {"RateCnt", Kind::Decimal},   {"RateAmt", Kind::Number},
    {"RateNm", Kind::Text},      {"RGoodCd", Kind::Key},       {"RentCnt", Kind::Number},
    {"RentAmt", Kind::Number},   {"RentToTalAmt", Kind::Number}, {"RTaxType", Kind::Code},
    {"OverTime", Kind::Text},    {"OverMoney", Kind::Number},  {"InDt", Kind::Text},
    {"OutDt", Kind::Text},       {"InAdminCd", Kind::Key},     {"OutAdminCd", Kind::Key},
    {"OrderAddChk0", Kind::Code}, {"OrderAddChk1", Kind::Code}, {"OrderAddChk2", Kind::Code},
    {"OrderAddChk3", Kind::Code}, {"OrderAddChk4", Kind::Code}, {"OrderAddChk5", Kind::Code},
    {"OrderAddAmt0", Kind::Amount}, {"OrderAddAmt1", Kind::Amount}, {"OrderAddAmt2", Kind::Amount},
    {"OrderAddAmt3", Kind::Amount}, {"OrderAddAmt4", Kind::Amount}, {"OrderAddAmt5", Kind::Amount},
    {"SendCoprCd", Kind::Key},   {"SendDt", Kind::Text},       {"SendNo", Kind::Text},
    {"SendStatus", Kind::Code},  {"UseRemark1", Kind::Text},   {"UseRemark2", Kind::Text},
    {"OrderNm", Kind::Text},     {"OrderTelNo", Kind::Text},   {"B_CustNm", Kind::Text},
    {"B_TelNo", Kind::Text},     {"Remark", Kind::Text},
};
const Column kApproveColumns[] = {{"ApproveCd", Kind::Key}, {"ApproveDt", Kind::Text}};
// The care-equipment claim of the order; they come last, after @AdminCd.
const Column kClaimColumns[] = {{"SuOrderParty", Kind::Text},
                                {"SuCareNm", Kind::Text},
                                {"SuCareNo", Kind::Text},
                                {"SuOrderNo", Kind::Text}};

QStringList OrderParams(bool corlin) {
  QStringList names{QStringLiteral("@RentKey")};
  for (const Column& c : kOrderColumns) names << u'@' + QLatin1String(c.name);
  if (corlin)
    for (const Column& c : kApproveColumns) names << u'@' + QLatin1String(c.name);
  names << QStringLiteral("@RAgentCd") << QStringLiteral("@AdminCd");
  for (const Column& c : kClaimColumns) names << u'@' + QLatin1String(c.name);
  return names;
}

QVariant ColumnArg(ProcContext& ctx, const Column& c) {
  const QString p = u'@' + QLatin1String(c.name);
  switch (c.kind) {
    case Kind::Text: return TextOrNull(ctx, p);
    case Kind::Number: return NumberOrNull(ctx, p);
    case Kind::Decimal: return NumberOrNull(ctx, p, QVariant(), true);
    case Kind::Key: return KeyOrNull(ctx, p);
    case Kind::Amount: return NumberOrNull(ctx, p, qint64(0));
    case Kind::Code: break;
  }
  return Code(ctx, p, QStringLiteral("0"));
}

struct OrderValues {
  QStringList columns;
  QVariantList values;
  QVariant Get(const char* name) const {
    const int i = int(columns.indexOf(QLatin1String(name)));
    return i < 0 ? QVariant() : values.value(i);
  }
  void Set(const char* name, const QVariant& v) {
    const int i = int(columns.indexOf(QLatin1String(name)));
    if (i >= 0) values[i] = v;
  }
};

OrderValues ReadOrder(ProcContext& ctx, bool corlin) {
  OrderValues o;
  for (const Column& c : kOrderColumns) {
    o.columns << QLatin1String(c.name);
    o.values << ColumnArg(ctx, c);
  }
  if (corlin)
    for (const Column& c : kApproveColumns) {
      o.columns << QLatin1String(c.name);
      o.values << ColumnArg(ctx, c);
    }
  o.columns << QStringLiteral("RAgentCd");
  o.values << KeyOrNull(ctx, QStringLiteral("@RAgentCd"));
  for (const Column& c : kClaimColumns) {
    o.columns << QLatin1String(c.name);
    o.values << ColumnArg(ctx, c);
  }
  const QString status = o.Get("RStatus").toString();
  if (status < QLatin1String("0") || status > QLatin1String("4"))
    ctx.Refuse(QStringLiteral("대여저장 : 대여상태가 올바르지 않습니다."));
  return o;
}

QVariant StaffOf(ProcContext& ctx) {
  // The master login saves as 0; no staff at all stays NULL.
  return NumberOrNull(ctx, QStringLiteral("@AdminCd"));
}

bool AutomaticNumbering(const QVariant& setting) {
  // No settings row reads as the default: automatic.
  return !(setting.isValid() && !setting.isNull() && setting.toString().trimmed() == QLatin1String("0"));
}

// What a write that may number an order reads under the numbering lock: the
// setting and the day. Contract numbers are given out one at a time: the
// lock row is held until the writing transaction ends, so two saves never
// take the same number. One statement where the lock row is there.
struct Numbering {
  bool automatic = true;
  QString today;  // getdate()
};
Numbering LockNumbering(ProcContext& ctx) {
  const adodb::ResultData r =
      ctx.Query(QStringLiteral("SELECT (SELECT AutoOrderNo FROM Setup LIMIT 1), getdate() FROM RentOrderNoLock "
                               "WHERE LockId = 1") +
                ctx.Connection().SqlDialect().ForUpdate());
  if (!r.rows.isEmpty()) return {AutomaticNumbering(r.rows.first().value(0)), r.rows.first().value(1).toString()};
  return {AutomaticNumbering(ctx.Scalar(QStringLiteral("SELECT AutoOrderNo FROM Setup"))),
          ctx.Scalar(QStringLiteral("SELECT getdate()")).toString()};
}

// The serial of a number in the automatic form, the prefix and five digits
// (hyphens removed); -1 for any other number.
qint64 SerialOf(const QString& key, qsizetype prefixSize) {
  if (key.size() != prefixSize + 5) return -1;
  bool digits = false;
  const qint64 n = key.right(5).toLongLong(&digits);
  return digits && key.right(5).front().isDigit() ? n : -1;
}

// Rental type, the day as "YYYYMMDD" and a five-digit serial of that day and
// type: 14 characters, the width of the column. Numbers are compared as the
// duplicate test compares them, without their hyphens, so a number typed by
// hand ("0-20300310-00033", "020300310A0001") is never given out again and
// never stops the count.
QString NextRentCd(ProcContext& ctx, const Numbering& numbering, const QString& rtype) {
  const QString today = numbering.today.left(10).remove(u'-');
  const QString prefix = rtype.left(1) + today;
  // The numbers without their hyphens are indexed (IX_RentOrder_RentCdKey),
  // so the day's highest number of the automatic form comes first. Only a
  // number typed by hand with other characters among its last five sends the
  // search through the rest of the day's numbers.
  const QString sql = QStringLiteral(
      "SELECT REPLACE(RentCd, '-', '') AS K FROM RentOrder WHERE REPLACE(RentCd, '-', '') >= ? "
      "AND REPLACE(RentCd, '-', '') <= ? AND length(REPLACE(RentCd, '-', '')) = ? ORDER BY K DESC");
  const QVariantList bounds{prefix + QStringLiteral("00000"), prefix + QStringLiteral("99999"),
                            qint64(prefix.size() + 5)};
  adodb::ResultData numbers = ctx.Query(sql + QStringLiteral(" LIMIT 1"), bounds);
  static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
  if (!numbers.rows.isEmpty() && !fiveDigits.match(numbers.rows.first().value(0).toString().right(5)).hasMatch())
    numbers = ctx.Query(sql, bounds);
  qint64 serial = 0;
  for (const QVariantList& r : numbers.rows) serial = std::max(serial, SerialOf(r.value(0).toString(), prefix.size()));
  if (serial >= 99999) ctx.Refuse(QStringLiteral("계약번호 : 오늘 부여할 수 있는 계약번호를 모두 사용하였습니다."));
  return prefix + QString::number(serial + 1).rightJustified(5, u'0');
}

void RefuseDuplicateRentCd(ProcContext& ctx, const QString& rentCd, qint64 ownKey) {
  const qint64 n = ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM RentOrder "
                                             "WHERE REPLACE(RentCd, '-', '') = ? AND RentKey <> ?"),
                              {dbo::RentCdKey(rentCd), ownKey})
                       .toLongLong();
  if (n > 0) ctx.Refuse(dbo::kDuplicateRentCdMessage);
}

// The customers whose totals an order touches, in key order (two saves that
// move orders between the same customers lock them alike).
void UpdateTotals(ProcContext& ctx, QList<qint64> customers) {
  database::customers::UpdateCustomersTotals(ctx.Connection(), std::move(customers));
}

// A coupon rental (type "3") uses one of its customer's coupon rentals
// while it is not cancelled. The use is taken in the write's transaction,
// only while the customer has one left, so two saves never share the last.
const QString kCouponSpent = QStringLiteral(
    "쿠폰제 : 이용 쿠폰의 사용 횟수를 초과 합니다. 대여를 하실수가 없습니다. 쿠폰 갱신 또는 고객등급을 변경하여 주십시오.!!!");

bool UsesCoupon(const QString& rtype, const QString& status) {
  return rtype.trimmed() == QLatin1String("3") && status.trimmed() != QLatin1String("4");
}

void TakeCoupon(ProcContext& ctx, qint64 cust) {
  if (ctx.Exec(QStringLiteral("UPDATE Customer SET CurCpCnt = COALESCE(CurCpCnt, 0) + 1 "
                              "WHERE CustCd = ? AND COALESCE(CurCpCnt, 0) < COALESCE(TCpCnt, 0)"),
               {cust}) != 1)
    ctx.Refuse(kCouponSpent);
  database::customers::StampCustomerChange(ctx.Connection(), cust);
}

void GiveCouponBack(ProcContext& ctx, qint64 cust) {
  database::customers::GiveCouponBack(ctx.Connection(), cust);
}

// The order's period as the check of its lines reads it.
const QString kPeriodColumns = QStringLiteral("RStatus, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, ReNewRentKey");

void InsertOrder(ProcContext& ctx, bool corlin) {
  OrderValues o = ReadOrder(ctx, corlin);
  const QVariant staff = StaffOf(ctx);
  const Numbering numbering = LockNumbering(ctx);
  const QString typed = o.Get("RentCd").toString();
  if (typed.isEmpty()) {
    if (numbering.automatic) o.Set("RentCd", NextRentCd(ctx, numbering, o.Get("RType").toString()));
  } else {
    RefuseDuplicateRentCd(ctx, typed, 0);
  }
  QStringList columns = o.columns;
  QVariantList values = o.values;
  QStringList marks(values.size(), QStringLiteral("?"));
  columns << QStringLiteral("AdminCd") << QStringLiteral("RegDt");
  marks << QStringLiteral("?") << QStringLiteral("getdate()");
  values << staff;
  if (o.Get("RStatus").toString() == QLatin1String("4")) {
    columns << QStringLiteral("CancelAdminCd") << QStringLiteral("CancelDt");
    marks << QStringLiteral("?") << QStringLiteral("getdate()");
    values << staff;
  }
  // The row comes back as the check of the lines reads it, with the time.
  const adodb::ResultData stored =
      ctx.Query(QStringLiteral("INSERT INTO RentOrder (") + columns.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                    QStringLiteral(") RETURNING RentKey, ") + kPeriodColumns + QStringLiteral(", getdate()"),
                values);
  const qint64 key = stored.rows.isEmpty() ? 0 : stored.rows.first().value(0).toLongLong();
  if (key <= 0) ctx.Refuse(QStringLiteral("대여저장 : 대여번호를 받지 못하였습니다."));
  ctx.SetOutput(QStringLiteral("@RentKey"), key);
  ctx.SetOutput(QStringLiteral("@StoredOrder"), QVariant(stored.rows.first().mid(1)));
  // The number as stored goes back in @RentCd, for the form to show.
  ctx.SetOutput(QStringLiteral("@RentCd"), o.Get("RentCd"));
  const QVariant cust = o.Get("CustCd");
  if (!cust.isNull() && UsesCoupon(o.Get("RType").toString(), o.Get("RStatus").toString()))
    TakeCoupon(ctx, cust.toLongLong());
  if (!cust.isNull()) UpdateTotals(ctx, {cust.toLongLong()});
}

const QString kOrderGone =
    QStringLiteral("대여수정 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");


bool IsOpenStatus(const QString& status) {
  return status.trimmed() == QLatin1String("0") || status.trimmed() == QLatin1String("1");
}

// The stored period of an order (a row of kPeriodColumns) as the
// availability rule reads it, its own lines left out; an order without its
// six period fields is refused.
availability::Period StoredPeriodOf(ProcContext& ctx, const QVariantList& r, qint64 key) {
  for (int i = 1; i <= 6; ++i)
    if (r.value(i).toString().trimmed().isEmpty()) ctx.Refuse(dbo::kPeriodMissingMessage);
  availability::Period p;
  p.start = rentperiod::Point(r.value(1).toString(), r.value(2).toString() + r.value(3).toString());
  p.end = rentperiod::Point(r.value(4).toString(), r.value(5).toString() + r.value(6).toString());
  if (p.start.isEmpty() || p.end.isEmpty()) ctx.Refuse(dbo::kPeriodMissingMessage);
  p.exceptRentKey = key;
  // An extension carries its goods on from the order it continues, which
  // holds them until they come back.
  p.continuedRentKey = r.value(7);
  return p;
}

[[noreturn]] void RefuseBooked(ProcContext& ctx, const QVariant& good, const QString& serialNo) {
  const QVariant name = ctx.Scalar(QStringLiteral("SELECT GoodNm FROM Good_Sub WHERE GoodCd = ?"), {good});
  ctx.Refuse(dbo::ClashMessage(name.toString(), serialNo));
}

}  // namespace

void database::orders::CheckStoredLines(ProcContext& ctx, qint64 rentKey) {
  const adodb::ResultData order =
      ctx.Query(QStringLiteral("SELECT ") + kPeriodColumns + QStringLiteral(" FROM RentOrder WHERE RentKey = ?"), {rentKey});
  if (order.rows.isEmpty()) ctx.Refuse(kOrderGone);
  if (!IsOpenStatus(order.rows.first().value(0).toString())) return;
  const adodb::ResultData lines = ctx.Query(
      QStringLiteral("SELECT GoodCd, RSerialNo FROM RentOrderSub WHERE RentKey = ? AND GoodCd IS NOT NULL ORDER BY RSeq"),
      {rentKey});
  if (lines.rows.isEmpty()) return;
  const availability::Period p = StoredPeriodOf(ctx, order.rows.first(), rentKey);
  QVariantList goods;
  QList<qint64> keys;
  for (const QVariantList& l : lines.rows) {
    goods << l.value(0);
    keys << l.value(0).toLongLong();
  }
  database::LockGoodSubRows(ctx.Connection(), goods);
  const QSet<qint64> free = availability::FreeAmong(ctx.Connection(), keys, p);
  QSet<qint64> seen;
  for (const QVariantList& l : lines.rows) {
    const qint64 good = l.value(0).toLongLong();
    const bool twice = seen.contains(good);
    seen.insert(good);
    if (twice || !free.contains(good)) RefuseBooked(ctx, l.value(0), l.value(1).toString());
  }
}

namespace {

// An order moved to another customer takes its bills and payments with it,
// and the points its payments took: they are given back to the customer
// they were taken from and taken from the new one, whose totals then count
// them. The new customer's balance (TPoint less UsePoint) must hold them, as
// for a new payment by points; otherwise the move is refused with the points
// named, and the save's transaction rolls back.
void MovePayments(ProcContext& ctx, qint64 key, qint64 newCust) {
  const adodb::ResultData taken = ctx.Query(
      QStringLiteral("SELECT COALESCE(CustCd, 0), SUM(PaidAmt) FROM OrderPayment WHERE RentKey = ? "
                     "AND PayStatus = '0' AND PaidType = ? GROUP BY COALESCE(CustCd, 0)"),
      {key, database::billing::kPointsMeans});
  qint64 moved = 0;
  for (const QVariantList& r : taken.rows) {
    const qint64 from = r.value(0).toLongLong(), points = r.value(1).toLongLong();
    if (from == newCust) continue;
    // Rows without a customer took no points from anyone.
    if (from != 0)
      ctx.Exec(QStringLiteral("UPDATE Customer SET UsePoint = COALESCE(UsePoint, 0) - ? WHERE CustCd = ?"),
               {points, from});
    moved += points;
  }
  if (moved > 0 && newCust != 0 &&
      ctx.Exec(QStringLiteral("UPDATE Customer SET UsePoint = COALESCE(UsePoint, 0) + ? "
                              "WHERE CustCd = ? AND COALESCE(TPoint, 0) - COALESCE(UsePoint, 0) >= ?"),
               {moved, newCust, moved}) != 1) {
    const qint64 balance = ctx.Scalar(QStringLiteral("SELECT COALESCE(TPoint, 0) - COALESCE(UsePoint, 0) FROM Customer "
                                                     "WHERE CustCd = ?"),
                                      {newCust})
                               .toLongLong();
    const QLocale grouped(QLocale::English);
    ctx.Refuse(QStringLiteral("포인트 부족 : 이 대여건의 포인트 결제 ") + grouped.toString(moved) +
               QStringLiteral("을(를) 옮길 고객의 포인트 잔액(") + grouped.toString(balance) +
               QStringLiteral(")이 부족합니다. 고객을 확인하여 주십시오.!!!"));
  }
  ctx.Exec(QStringLiteral("UPDATE OrderPayment SET CustCd = ? WHERE RentKey = ?"),
           {newCust == 0 ? QVariant() : QVariant(newCust), key});
}

void UpdateOrder(ProcContext& ctx, bool corlin) {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  if (ctx.IsNull(QStringLiteral("@RentKey")) || key <= 0) ctx.Refuse(kOrderGone);
  OrderValues o = ReadOrder(ctx, corlin);
  const QVariant staff = StaffOf(ctx);
  const adodb::ResultData old =
      ctx.Query(QStringLiteral("SELECT CustCd, RStatus, RentCd, RType, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min "
                               "FROM RentOrder WHERE RentKey = ?"),
                {key});
  if (old.rows.isEmpty()) ctx.Refuse(kOrderGone);
  const qint64 oldCust = old.rows.first().value(0).toLongLong();
  const QString oldStatus = old.rows.first().value(1).toString();
  const QString oldRentCd = old.rows.first().value(2).toString();
  const bool oldUse = oldCust != 0 && UsesCoupon(old.rows.first().value(3).toString(), oldStatus);
  const Numbering numbering = LockNumbering(ctx);
  const QString typed = o.Get("RentCd").toString();
  if (typed.isEmpty()) {
    // An empty number under automatic numbering keeps the order's number,
    // or gives one to an order that has none.
    if (numbering.automatic)
      o.Set("RentCd", oldRentCd.trimmed().isEmpty() ? QVariant(NextRentCd(ctx, numbering, o.Get("RType").toString()))
                                                    : QVariant(oldRentCd));
  } else if (dbo::RentCdKey(typed) != dbo::RentCdKey(oldRentCd)) {
    RefuseDuplicateRentCd(ctx, typed, key);
  }
  QStringList sets;
  for (const QString& c : o.columns) sets << c + QStringLiteral(" = ?");
  QVariantList values = o.values;
  sets << QStringLiteral("UpdateAdminCd = ?") << QStringLiteral("EditDt = getdate()");
  values << staff;
  const QString status = o.Get("RStatus").toString();
  if (status == QLatin1String("4") && oldStatus != QLatin1String("4")) {
    sets << QStringLiteral("CancelAdminCd = ?") << QStringLiteral("CancelDt = getdate()");
    values << staff;
  } else if (status != QLatin1String("4") && oldStatus == QLatin1String("4")) {
    // An order taken back from cancellation is no longer cancelled.
    sets << QStringLiteral("CancelAdminCd = NULL") << QStringLiteral("CancelDt = NULL");
  }
  values << key;
  if (ctx.Exec(QStringLiteral("UPDATE RentOrder SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE RentKey = ?"),
               values) != 1)
    ctx.Refuse(kOrderGone);
  ctx.SetOutput(QStringLiteral("@RentCd"), o.Get("RentCd"));
  // A moved period, or an order taken back into an open status, must still
  // find its goods free. The order form writes its lines afresh after this,
  // each line checked as it is written.
  bool moved = false;
  const char* const periodFields[6] = {"S_Dt", "S_Time", "S_Min", "E_Dt", "E_Time", "E_Min"};
  for (int i = 0; i < 6; ++i)
    moved = moved || o.Get(periodFields[i]).toString().trimmed() != old.rows.first().value(4 + i).toString().trimmed();
  if (IsOpenStatus(status) && (moved || !IsOpenStatus(oldStatus))) dbo::CheckStoredLines(ctx, key);
  const QVariant cust = o.Get("CustCd");
  const qint64 newCust = cust.isNull() ? 0 : cust.toLongLong();
  const bool newUse = newCust != 0 && UsesCoupon(o.Get("RType").toString(), status);
  if (newCust != oldCust) MovePayments(ctx, key, newCust);
  if (oldUse && !(newUse && newCust == oldCust)) GiveCouponBack(ctx, oldCust);
  if (newUse && !(oldUse && newCust == oldCust)) TakeCoupon(ctx, newCust);
  UpdateTotals(ctx, {oldCust, newCust});
}

}  // namespace

// A new order; its key comes back in @RentKey. With @RentCd NULL and
// automatic numbering on, the order gets the next contract number.
PROCEDURE(sI_Reserve, OrderParams(false)) { InsertOrder(ctx, false); }
PROCEDURE(sI_Reserve_Corlin, OrderParams(true)) { InsertOrder(ctx, true); }

// Overwrites the order @RentKey; an order that is not stored is refused.
PROCEDURE(sU_Reserve, OrderParams(false)) { UpdateOrder(ctx, false); }
PROCEDURE(sU_Reserve_Corlin, OrderParams(true)) { UpdateOrder(ctx, true); }

// One goods line. While the order is reserved or out, the item must be free
// for the order's period: the row of the item is locked first, so two saves
// of one item take turns and the second sees the first one's line.
// The last five are the line's care-equipment claim: vendor, its business
// number, product code, fee per cent ("15" or "15%") and whole days of use.
// Then the client firm's approval of the line: the approving branch (NULL
// for the head office) and the time it approved.
namespace {

// A goods line as sI_ReserveSub writes it: the values of its columns after
// RentKey, from the line's own arguments.
QVariantList LineValues(ProcContext& ctx) {
  return {ctx.Int(QStringLiteral("@RSeq")), KeyOrNull(ctx, QStringLiteral("@GoodCd")),
          TextOrNull(ctx, QStringLiteral("@RSerialNo")), TextOrNull(ctx, QStringLiteral("@RBarCode")),
          NumberOrNull(ctx, QStringLiteral("@GoodAmt"), qint64(0)), NumberOrNull(ctx, QStringLiteral("@GoodVat"), qint64(0)),
          StaffOf(ctx), TextOrNull(ctx, QStringLiteral("@SuVendorNm")), TextOrNull(ctx, QStringLiteral("@SuVendorRegNo")),
          TextOrNull(ctx, QStringLiteral("@SuProductCd")), ClaimFee(ctx), ClaimDays(ctx),
          KeyOrNull(ctx, QStringLiteral("@ApproveAgentCd")), TextOrNull(ctx, QStringLiteral("@LineApproveDt"))};
}

const QString kLineInsert = QStringLiteral(
    "INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo, RBarCode, GoodAmt, GoodVat, AdminCd, SuVendorNm, "
    "SuVendorRegNo, SuProductCd, SuFeeRate, SuUseDays, ApproveAgentCd, LineApproveDt) VALUES ");
const QString kLineMarks = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

}  // namespace

void database::orders::WriteOrderLines(adodb::Connection& conn, qint64 rentKey,
                                       QList<QList<adodb::Parameter>>& lines, int* clashLine,
                                       const QVariantList* storedOrder) {
  if (clashLine) *clashLine = 0;
  if (lines.isEmpty()) return;
  QList<adodb::Parameter> none;
  ProcContext ctx(conn, none);
  // The server's time comes with the order: the free goods are told by it.
  adodb::ResultData order;
  if (storedOrder && storedOrder->size() == 9)
    order.rows << *storedOrder;
  else
    order = ctx.Query(QStringLiteral("SELECT ") + kPeriodColumns + QStringLiteral(", getdate() FROM RentOrder WHERE RentKey = ?"),
                      {rentKey});
  if (order.rows.isEmpty()) ctx.Refuse(kOrderGone);
  QList<QVariantList> rows;
  QList<QVariant> given;  // each line's goods key as the caller gave it
  for (QList<adodb::Parameter>& line : lines) {
    ProcContext one(conn, line);
    rows << LineValues(one);
    given << one.Arg(QStringLiteral("@GoodCd"));
  }
  if (IsOpenStatus(order.rows.first().value(0).toString())) {
    QList<qint64> keys;
    for (const QVariantList& r : rows)
      if (!r.value(1).isNull()) keys << r.value(1).toLongLong();
    const bool anyGiven = std::any_of(given.cbegin(), given.cend(), [](const QVariant& g) {
      return g.isValid() && !g.isNull() && !g.toString().trimmed().isEmpty();
    });
    if (anyGiven) {
      availability::Period p = StoredPeriodOf(ctx, order.rows.first(), rentKey);
      p.now = rentperiod::FromStamp(order.rows.first().value(8).toString());
      QSet<qint64> seen;
      const QSet<qint64> free = availability::FreeAmong(conn, keys, p);
      // The first line at fault refuses them all: an item on the order
      // twice, booked elsewhere, or a key that names no item.
      for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariant& g = given[i];
        if (!g.isValid() || g.isNull() || g.toString().trimmed().isEmpty()) continue;
        const qint64 good = g.toLongLong();
        const bool twice = seen.contains(good);
        seen.insert(good);
        if (good <= 0 || twice || !free.contains(good)) {
          if (clashLine) *clashLine = int(i + 1);
          RefuseBooked(ctx, rows[i].value(1), rows[i].value(2).toString());
        }
      }
    }
  }
  // A few hundred lines a statement, well inside either engine's limit of markers.
  constexpr qsizetype kAtOnce = 200;
  for (qsizetype i = 0; i < rows.size(); i += kAtOnce) {
    const qsizetype n = std::min(kAtOnce, rows.size() - i);
    QVariantList values;
    for (qsizetype j = i; j < i + n; ++j) values << QVariant(rentKey) << rows[j];
    ctx.Exec(kLineInsert + QStringList(n, kLineMarks).join(u", "), values);
  }
}

PROCEDURE(sI_ReserveSub, "@RentKey", "@RSeq", "@GoodCd", "@RSerialNo", "@RBarCode", "@GoodAmt", "@GoodVat",
          "@AdminCd", "@SuVendorNm", "@SuVendorRegNo", "@SuProductCd", "@SuFeeRate", "@SuUseDays",
          "@ApproveAgentCd", "@LineApproveDt") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const QVariant good = KeyOrNull(ctx, QStringLiteral("@GoodCd"));
  // The order's period, and whether the item is on the order already.
  const adodb::ResultData order = ctx.Query(
      QStringLiteral("SELECT ") + kPeriodColumns +
          QStringLiteral(", (SELECT COUNT(*) FROM RentOrderSub S WHERE S.RentKey = O.RentKey AND S.GoodCd = ?) "
                         "FROM RentOrder O WHERE O.RentKey = ?"),
      {good, key});
  if (ctx.IsNull(QStringLiteral("@RentKey")) || order.rows.isEmpty()) ctx.Refuse(kOrderGone);
  if (!good.isNull() && IsOpenStatus(order.rows.first().value(0).toString())) {
    const availability::Period p = StoredPeriodOf(ctx, order.rows.first(), key);
    database::LockGoodSubRows(ctx.Connection(), {good});
    const bool twice = order.rows.first().value(8).toLongLong() > 0;
    if (twice || !availability::IsFree(ctx.Connection(), good.toLongLong(), p))
      RefuseBooked(ctx, good, ctx.Text(QStringLiteral("@RSerialNo")));
  }
  ctx.Exec(kLineInsert + kLineMarks, QVariantList{key} + LineValues(ctx));
}

// --- the order's customer ----------------------------------------------------

namespace {

const Column kCustomerColumns[] = {
    {"CustStatus", Kind::Code}, {"CustType", Kind::Code}, {"CustNm", Kind::Text},   {"CorpNm", Kind::Text},
    {"RePreNm", Kind::Text},    {"JuminNo", Kind::Text},  {"TelNo", Kind::Text},    {"HPhoneNo", Kind::Text},
    {"CustLevel", Kind::Key},   {"ZipCode", Kind::Text},  {"Address1", Kind::Text}, {"Address2", Kind::Text},
    {"MailAddr", Kind::Text},   {"AgentCd", Kind::Key},   {"BCustNm", Kind::Text},  {"BTelNo", Kind::Text},
    {"TaxType", Kind::Code},    {"Remark", Kind::Text},
};

QString CustomerParam(const Column& c) {
  return QLatin1String(c.name) == QLatin1String("ZipCode") ? QStringLiteral("@Zipcode") : u'@' + QLatin1String(c.name);
}

QStringList CustomerParams() {
  QStringList names{QStringLiteral("@CustCd")};
  for (const Column& c : kCustomerColumns) names << CustomerParam(c);
  names << QStringLiteral("@AdminCd");
  return names;
}

void ReadCustomer(ProcContext& ctx, QStringList& columns, QVariantList& values) {
  for (const Column& c : kCustomerColumns) {
    const QString p = CustomerParam(c);
    QVariant v;
    switch (c.kind) {
      case Kind::Key: v = KeyOrNull(ctx, p); break;
      case Kind::Code: v = Code(ctx, p, QLatin1String(c.name) == QLatin1String("TaxType") ? QStringLiteral("1")
                                                                                           : QStringLiteral("0"));
        break;
      default: v = TextOrNull(ctx, p); break;
    }
    // The registration number is kept as typed, cut to the column.
    if (QLatin1String(c.name) == QLatin1String("JuminNo") && !v.isNull()) v = v.toString().left(14);
    columns << QLatin1String(c.name);
    values << v;
  }
  if (values.at(int(columns.indexOf(QStringLiteral("CustNm")))).isNull())
    ctx.Refuse(QStringLiteral("고객정보 저장 : 고객성명은(는) 필수항목입니다."));
}

// The update's parameters end in @KeepLevel: "1" leaves the stored level as
// it is, for an order form in which the user chose no level.
QStringList CustomerUpdateParams() { return CustomerParams() << QStringLiteral("@KeepLevel"); }

}  // namespace

// The customer typed in on the order form; the new key comes back in @CustCd.
PROCEDURE(sI_Customer_RENT, CustomerParams()) {
  QStringList columns;
  QVariantList values;
  ReadCustomer(ctx, columns, values);
  QStringList marks(values.size(), QStringLiteral("?"));
  columns << QStringLiteral("AdminCd") << QStringLiteral("RegDt");
  marks << QStringLiteral("?") << QStringLiteral("getdate()");
  values << StaffOf(ctx);
  ctx.Exec(QStringLiteral("INSERT INTO Customer (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + u')',
           values);
  const qint64 key = ctx.LastId();
  if (key <= 0) ctx.Refuse(QStringLiteral("고객정보 저장 : 고객번호를 받지 못하였습니다."));
  ctx.SetOutput(QStringLiteral("@CustCd"), key);
}

// The order's chosen customer, updated with the panel's values. Its status,
// branch and tax type stay as the customer master keeps them: an order must
// not revive a withdrawn customer, move them to the user's branch or turn a
// tax-exempt customer into a taxed one.
PROCEDURE(sU_Customer_RENT, CustomerUpdateParams()) {
  const qint64 key = ctx.Int(QStringLiteral("@CustCd"));
  QStringList columns;
  QVariantList values;
  ReadCustomer(ctx, columns, values);
  QList<const char*> kept{"CustStatus", "AgentCd", "TaxType"};
  if (ctx.Text(QStringLiteral("@KeepLevel")).trimmed() == QLatin1String("1")) kept << "CustLevel";
  for (const char* name : kept) {
    const int i = int(columns.indexOf(QLatin1String(name)));
    columns.removeAt(i);
    values.removeAt(i);
  }
  QStringList sets;
  for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
  sets << QStringLiteral("UpdateAdminCd = ?") << QStringLiteral("EditDt = getdate()");
  values << StaffOf(ctx) << key;
  if (ctx.IsNull(QStringLiteral("@CustCd")) ||
      ctx.Exec(QStringLiteral("UPDATE Customer SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE CustCd = ?"),
               values) != 1)
    ctx.Refuse(QStringLiteral("고객정보 수정 : 해당 고객정보가 없습니다. 삭제된 고객인지 확인하여 주십시오."));
}

// --- payments on the order ---------------------------------------------------

// The payment and charge lines of an order, in the twelve columns of the
// order form's payment grid. "구분" is "미수" for a bill, "입금" for a
// payment and "환불" for a refund (PaidAmt is positive in every case).
PROCEDURE(sGet_OrderPayment, "@RentKey") {
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT P.OrderPayID, P.ReqMonth, "
          "CASE P.PayStatus WHEN '1' THEN '미수' WHEN '2' THEN '환불' ELSE '입금' END AS PayStatusNm, "
          "(SELECT T.PayTypeNm FROM BasicPayCode T WHERE T.PayType = P.PayType) AS PayTypeNm, "
          "P.PaidDt, (SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = P.PaidType) AS PaidTypeNm, "
          "P.PaidAmt, P.Remark, (SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.AdminCd) AS AdminNm, P.RegDt, "
          "(SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.UpdateAdminCd) AS UpdateAdminNm, P.EditDt "
          "FROM OrderPayment P WHERE P.RentKey = ? ORDER BY P.ReqMonth, P.PaidDt, P.OrderPayID"),
      {ctx.Int(QStringLiteral("@RentKey"))});
}

// --- the vendor's central database ---------------------------------------------

// The listed cases of a registration number. The list keeps only the first
// eight characters of a number ("800101-1******"), so a case matches when the
// digits of its first eight characters equal those of @JuminNo's prefix in
// the same form (BlacklistPrefix; a whole number may be sent too); fewer than six digits match nothing, so that a short text does not
// list half the country. @Bname NULL matches every name; a name given narrows
// the cases to that name.
PROCEDURE(sGet_CheckBlacklist, "@JuminNo", "@Bname") {
  const QString key = dbo::BlacklistKey(dbo::BlacklistPrefix(ctx.Text(QStringLiteral("@JuminNo"))));
  QString sql = QStringLiteral(
      "SELECT Bname, BJuminNo, Remark, RegNm FROM Blacklist "
      "WHERE REPLACE(REPLACE(substr(COALESCE(BJuminNo, ''), 1, 8), '-', ''), ' ', '') = ?");
  QVariantList args{key};
  if (!ctx.IsNull(QStringLiteral("@Bname"))) {
    sql += QStringLiteral(" AND Bname = ?");
    args << ctx.Text(QStringLiteral("@Bname")).trimmed();
  }
  sql += QStringLiteral(" ORDER BY RegDt DESC, BlackKey DESC");
  if (key.size() < 6) {
    ctx.result.columns = {QStringLiteral("Bname"), QStringLiteral("BJuminNo"), QStringLiteral("Remark"),
                          QStringLiteral("RegNm")};
    return;
  }
  ctx.result = ctx.Query(sql, args);
}

// --- the partial extension -----------------------------------------------------
//
// A new order for some goods of an old one, from the old order's return to a
// new return. It takes the old order's customer, rental type, delivery ways,
// branches, orderer and guarantor; discounts, extra charges, payments and the
// old order's stamps stay behind. The goods are with the customer already,
// so the new order is dispatched ("1") at its start, unless the old order was
// still a reservation ("0"); a cancelled order ("4") is refused. Nothing of
// the old order changes. The lines are added by sI_ReserveSub in the caller's
// transaction.

namespace {

const QString kExtensionGone =
    QStringLiteral("부분연장 : 연장하실 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
const QString kExtensionPeriod =
    QStringLiteral("부분연장 : 연장 반납일시는 기존 반납일시(연장 시작일시) 이후이어야 합니다.");

}  // namespace

// A cancelled order handed no goods out: there is nothing to rent on.
const QString database::orders::kExtensionCancelledMessage =
    QStringLiteral("부분연장 : 취소된 대여건은 부분반납(연장) 처리를 하실 수 없습니다. 대여상태를 확인하여 주십시오.");

PROCEDURE(sI_RentReNew, "@RentKey", "@OldRentKey", "@RentSDt", "@RentSTime1", "@RentSTime2", "@RentDateNm",
          "@RGoodCd", "@RentCnt", "@RentAmt", "@RentToTalAmt", "@RTaxType", "@AdminCd") {
  const qint64 oldKey = ctx.Int(QStringLiteral("@OldRentKey"));
  const adodb::ResultData old = ctx.Query(
      QStringLiteral("SELECT RStatus, RType, RentCd, E_Dt, E_Time, E_Min, CustCd, InShip, OutShip, InAgentCd, "
                     "OutAgentCd, OrderNm, OrderTelNo, B_CustNm, B_TelNo, RAgentCd FROM RentOrder WHERE RentKey = ?"),
      {oldKey});
  if (ctx.IsNull(QStringLiteral("@OldRentKey")) || old.rows.isEmpty()) ctx.Refuse(kExtensionGone);
  const QVariantList& o = old.rows.first();
  if (o.value(0).toString().trimmed() == QLatin1String("4")) ctx.Refuse(dbo::kExtensionCancelledMessage);
  const QString start = rentperiod::Point(o.value(3).toString(), o.value(4).toString() + o.value(5).toString());
  const QString end = rentperiod::Point(ctx.Text(QStringLiteral("@RentSDt")),
                                        ctx.Text(QStringLiteral("@RentSTime1")) + ctx.Text(QStringLiteral("@RentSTime2")));
  if (start.isEmpty() || end.isEmpty()) ctx.Refuse(dbo::kPeriodMissingMessage);
  if (end <= start) ctx.Refuse(kExtensionPeriod);
  const QVariant staff = StaffOf(ctx);
  const QString status = o.value(0).toString().trimmed() == QLatin1String("0") ? QStringLiteral("0")
                                                                                : QStringLiteral("1");
  const QString rtype = o.value(1).toString().trimmed().isEmpty() ? QStringLiteral("0") : o.value(1).toString().trimmed();
  // Under automatic numbering the extension gets the next contract number of
  // the day; under numbers typed by hand it starts without one.
  const Numbering numbering = LockNumbering(ctx);
  QVariant rentCd;
  if (numbering.automatic) rentCd = NextRentCd(ctx, numbering, rtype);
  const QString oldCd = o.value(2).toString().trimmed();
  const QString remark = QStringLiteral("부분연장 (원계약 : ") +
                         (oldCd.isEmpty() ? QStringLiteral("대여번호 ") + QString::number(oldKey) : oldCd) + u')';
  const QString today = numbering.today.left(10);
  const QVariant cust = o.value(6);
  ctx.Exec(QStringLiteral(
               "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
               "RentDateNm, InShip, OutShip, InAgentCd, OutAgentCd, CustCd, RGoodCd, RentCnt, RentAmt, RentToTalAmt, "
               "RTaxType, InDt, InAdminCd, OrderNm, OrderTelNo, B_CustNm, B_TelNo, Remark, RAgentCd, AdminCd, "
               "ReNewRentKey, RegDt) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "getdate())"),
           {status, rtype, rentCd, today, start.left(10), start.mid(11, 2), start.mid(14, 2), end.left(10),
            end.mid(11, 2), end.mid(14, 2), TextOrNull(ctx, QStringLiteral("@RentDateNm")), o.value(7), o.value(8),
            o.value(9), o.value(10), cust, KeyOrNull(ctx, QStringLiteral("@RGoodCd")),
            NumberOrNull(ctx, QStringLiteral("@RentCnt")), NumberOrNull(ctx, QStringLiteral("@RentAmt")),
            NumberOrNull(ctx, QStringLiteral("@RentToTalAmt")), Code(ctx, QStringLiteral("@RTaxType"), QStringLiteral("0")),
            status == QLatin1String("1") ? QVariant(start) : QVariant(),
            status == QLatin1String("1") ? KeyOrNull(ctx, QStringLiteral("@AdminCd")) : QVariant(), o.value(11),
            o.value(12), o.value(13), o.value(14), remark, o.value(15), staff, oldKey});
  const qint64 key = ctx.LastId();
  if (key <= 0) ctx.Refuse(QStringLiteral("대여저장 : 대여번호를 받지 못하였습니다."));
  ctx.SetOutput(QStringLiteral("@RentKey"), key);
  if (!cust.isNull()) UpdateTotals(ctx, {cust.toLongLong()});
}
