// Procedures of the reservation list and the contract list: their lists,
// their counters, and the deletion of a reservation with its lines.
//
// Reservation list (sR_Order, sR_OrderCorlin; 31 arguments):
//   1-10  search text of one column: customer or company name, telephone or
//         mobile, goods name or serial of any line, contract number,
//         guarantor, guarantor's telephone, orderer's name and telephone
//         (OrderNm, OrderTelNo), remark; contained anywhere, "%" and "_"
//         taken literally;
//   11-20 "YYYYMMDD" pairs of S_Dt, OrderDt, RegDt, EditDt, CancelDt, both
//         ends included;
//   21    the tab: 0 reservations and cancellations, 1 reservations ("0"),
//         2 cancellations ("4"); the client variant: 1 awaiting approval,
//         2 approved and awaiting dispatch, 3 approval refused;
//   22    RType; 23-25 the categories of the leading item; 26 InShip (NULL
//         counts as "0", collected at our premises); 27 CustLevel; 28 "1"
//         not sent (SendStatus other than "2") or "2" sent; 29 SendCoprCd;
//   30    RAgentCd, the branch that took the order; 31 the date format.
// Contract list (sR_RentOrder, sR_RentOrderCorlin; 29 arguments): the same
//   texts; 11-18 pairs of E_Dt, OutDt, InDt, EditDt; 19 the tab: 0 orders out,
//   being returned or completed ("1" to "3"), 1 out ("1"), 2 back but not yet
//   settled ("2"), 3 completed ("3"); 20-27 as 22-29 above with OutShip for the
//   delivery method; 28 OutAgentCd, the return branch; 29 the date format;
//   then @FirstRow and @LastRow (from 1) of the page, every row when @LastRow
//   is NULL. sGet_RentOrderCnt counts the tab's orders over the same 29.
//
// Client variant (on RentOrder, reservations only): awaiting approval is
// RStatus "0" with no ApproveCd; awaiting dispatch is RStatus "0" with an
// ApproveCd; refused is any reservation with a RefuseDt. A refused one is
// neither awaiting approval nor dispatch.
#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"
#include "database/procedures/customers.h"
#include "database/procedures/order_write.h"
#include "database/procedures/rental_lists.h"
#include "platform/clock/AppClock.h"

#include <QDate>
#include <QDateTime>

namespace {

using database::ProcContext;

// The day a "YYYY-MM-DD..." text starts with; invalid when it starts with no
// such day. Read by hand: the lists read two or three per row, and a parse by
// format costs microseconds each.
QDate DayAt(QStringView text) { return text.size() < 10 ? QDate() : rentperiod::DateOf(text.first(10)); }

// The moment a "YYYY-MM-DD HH:MM..." text starts with, in local time; invalid
// when it starts with no such moment.
QDateTime MomentAt(QStringView text) {
  const QDate d = DayAt(text);
  if (!d.isValid() || text.size() < 16 || text[10] != u' ' || text[13] != u':') return QDateTime();
  const int h = rentperiod::DigitsAt(text, 11, 2), m = rentperiod::DigitsAt(text, 14, 2);
  if (h < 0 || m < 0) return QDateTime();
  const QTime t(h, m);
  return t.isValid() ? QDateTime(d, t) : QDateTime();
}

QString LikeContains(const QString& text) {
  QString t = text;
  t.replace(u'\\', QStringLiteral("\\\\"));
  t.replace(u'%', QStringLiteral("\\%"));
  t.replace(u'_', QStringLiteral("\\_"));
  return u'%' + t + u'%';
}

// The conditions of one search on RentOrder O, with their bound values in
// order. Every list of this file builds its filters through it, so a text, a
// day range or a code means the same on each.
struct Filter {
  QStringList conds;
  QVariantList params;
  bool customer = false;  // needs Customer AS C
  bool good = false;      // needs Good_Sub AS G (the leading item)
  QString format;         // the date format setting

  void Add(const QString& cond, const QVariantList& values = {}) {
    conds << cond;
    params += values;
  }
  void Equal(const QString& column, const QVariant& value) { Add(column + QStringLiteral(" = ?"), {value}); }
  // The text contained anywhere in one of the columns.
  void Like(const QStringList& columns, const QString& text) {
    QStringList ors;
    for (const QString& c : columns) {
      ors << c + QStringLiteral(" LIKE ? ESCAPE '\\'");
      params << LikeContains(text);
    }
    conds << u'(' + ors.join(QStringLiteral(" OR ")) + u')';
  }
  // The first day through the last, both included, either end open; a
  // column without a day never lies in a range.
  void Days(const QString& column, const QString& from, const QString& to) {
    rentperiod::AddDayRange(conds, params, column, from, to);
  }
};

// Argument `n` (from 1) of a list's positional arguments, trimmed; NULL as empty.
QString Arg(const QVariantList& a, int n) {
  const QVariant v = a.value(n - 1);
  return v.isNull() ? QString() : v.toString().trimmed();
}

// The first `n` positional arguments (@P1 ...) of a procedure call.
QVariantList Positional(ProcContext& ctx, int n) {
  QVariantList a;
  a.reserve(n);
  for (int i = 1; i <= n; ++i) a << ctx.Arg(QStringLiteral("@P%1").arg(i));
  return a;
}

// The branch (or other code) argument `name` on `column`, when it is given.
void EqualArg(ProcContext& ctx, Filter& f, const QString& name, const QString& column) {
  if (!ctx.IsNull(name)) f.Equal(column, ctx.Int(name));
}

// A search text on the columns of the chosen search column (@SerchCol); an
// unknown choice searches nothing.
void SearchArg(ProcContext& ctx, Filter& f, const QList<QStringList>& choices) {
  const QString t = ctx.Text(QStringLiteral("@SerchText")).trimmed();
  const qint64 i = ctx.Int(QStringLiteral("@SerchCol"));
  if (!t.isEmpty() && i >= 0 && i < choices.size()) f.Like(choices[int(i)], t);
}

void AddTexts(const QVariantList& ctx, Filter& f) {
  for (int i = 0; i < 10; ++i) {
    const QString t = Arg(ctx, 1 + i);
    if (t.isEmpty()) continue;
    switch (i) {
      case 0: f.Like({QStringLiteral("C.CustNm"), QStringLiteral("C.CorpNm")}, t); f.customer = true; break;
      case 1: f.Like({QStringLiteral("C.TelNo"), QStringLiteral("C.HPhoneNo")}, t); f.customer = true; break;
      case 2:
        f.Add(QStringLiteral("EXISTS (SELECT 1 FROM RentOrderSub S JOIN Good_Sub SG ON SG.GoodCd = S.GoodCd "
                             "WHERE S.RentKey = O.RentKey AND SG.GoodNm LIKE ? ESCAPE '\\')"),
              {LikeContains(t)});
        break;
      case 3:
        f.Add(QStringLiteral("EXISTS (SELECT 1 FROM RentOrderSub S LEFT JOIN Good_Sub SG ON SG.GoodCd = S.GoodCd "
                             "WHERE S.RentKey = O.RentKey AND (S.RSerialNo LIKE ? ESCAPE '\\' OR SG.SerialNo LIKE ? "
                             "ESCAPE '\\'))"),
              {LikeContains(t), LikeContains(t)});
        break;
      case 4: f.Like({QStringLiteral("O.RentCd")}, t); break;
      case 5: f.Like({QStringLiteral("O.B_CustNm")}, t); break;
      case 6: f.Like({QStringLiteral("O.B_TelNo")}, t); break;
      case 7: f.Like({QStringLiteral("O.OrderNm")}, t); break;
      case 8: f.Like({QStringLiteral("O.OrderTelNo")}, t); break;
      case 9: f.Like({QStringLiteral("O.Remark")}, t); break;
    }
  }
}

// Each pair of arguments from `first` bounds its column by whole days.
void AddDates(const QVariantList& ctx, Filter& f, int first, const QStringList& columns) {
  for (int i = 0; i < columns.size(); ++i) f.Days(columns[i], Arg(ctx, first + 2 * i), Arg(ctx, first + 2 * i + 1));
}

// The filters after the tab: rental type, categories, delivery method, level,
// sending state, carrier, branch and the format setting, from argument `first`.
void AddCodes(const QVariantList& ctx, Filter& f, int first, const QString& shipColumn, const QString& branchColumn) {
  if (const QString t = Arg(ctx, first); !t.isEmpty()) f.Equal(QStringLiteral("O.RType"), t);
  for (int i = 0; i < 3; ++i) {
    const QString c = Arg(ctx, first + 1 + i);
    if (c.isEmpty()) continue;
    f.Equal(QStringLiteral("G.MstCd_%1").arg(i + 1), c);
    f.good = true;
  }
  if (const QString s = Arg(ctx, first + 4); !s.isEmpty()) {
    if (s == QLatin1String("0"))
      f.Add(QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(shipColumn), {s});
    else
      f.Equal(shipColumn, s);
  }
  if (const QString l = Arg(ctx, first + 5); !l.isEmpty()) {
    f.Equal(QStringLiteral("C.CustLevel"), l.toLongLong());
    f.customer = true;
  }
  if (const QString s = Arg(ctx, first + 6); !s.isEmpty())
    f.Add(s == QLatin1String("2") ? QStringLiteral("O.SendStatus = '2'") : QStringLiteral("O.SendStatus <> '2'"));
  if (const QString c = Arg(ctx, first + 7); !c.isEmpty()) f.Equal(QStringLiteral("O.SendCoprCd"), c.toLongLong());
  if (const QString b = Arg(ctx, first + 8); !b.isEmpty()) f.Equal(branchColumn, b.toLongLong());
  f.format = Arg(ctx, first + 9);
}

Filter ReservationFilter(const QVariantList& ctx) {
  Filter f;
  AddTexts(ctx, f);
  AddDates(ctx, f, 11,
           {QStringLiteral("O.S_Dt"), QStringLiteral("O.OrderDt"), QStringLiteral("O.RegDt"), QStringLiteral("O.EditDt"),
            QStringLiteral("O.CancelDt")});
  AddCodes(ctx, f, 22, QStringLiteral("O.InShip"), QStringLiteral("O.RAgentCd"));
  return f;
}

Filter ContractFilter(ProcContext& ctx) {
  const QVariantList a = Positional(ctx, 29);
  Filter f;
  AddTexts(a, f);
  AddDates(a, f, 11,
           {QStringLiteral("O.E_Dt"), QStringLiteral("O.OutDt"), QStringLiteral("O.InDt"), QStringLiteral("O.EditDt")});
  AddCodes(a, f, 20, QStringLiteral("O.OutShip"), QStringLiteral("O.OutAgentCd"));
  return f;
}

QString ReservationTab(int tab, bool corlin) {
  if (corlin) {
    switch (tab) {
      case 1: return QStringLiteral("O.RStatus = '0' AND O.ApproveCd IS NULL AND O.RefuseDt IS NULL");
      case 2: return QStringLiteral("O.RStatus = '0' AND O.ApproveCd IS NOT NULL AND O.RefuseDt IS NULL");
      case 3: return QStringLiteral("O.RStatus IN ('0', '4') AND O.RefuseDt IS NOT NULL");
      default: return QStringLiteral("O.RStatus IN ('0', '4')");
    }
  }
  switch (tab) {
    case 1: return QStringLiteral("O.RStatus = '0'");
    case 2: return QStringLiteral("O.RStatus = '4'");
    default: return QStringLiteral("O.RStatus IN ('0', '4')");
  }
}

QString ContractTab(int tab) {
  switch (tab) {
    case 1: return QStringLiteral("O.RStatus = '1'");
    case 2: return QStringLiteral("O.RStatus = '2'");
    case 3: return QStringLiteral("O.RStatus = '3'");
    default: return QStringLiteral("O.RStatus IN ('1', '2', '3')");
  }
}

QString Joins(const Filter& f) {
  QString j;
  if (f.customer) j += QStringLiteral(" LEFT JOIN Customer C ON C.CustCd = O.CustCd");
  if (f.good) j += QStringLiteral(" LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd");
  return j;
}

QString Where(const Filter& f, const QString& tab) {
  QStringList all{tab};
  all += f.conds;
  return QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
}

QString Point(const char* date, const char* hour, const char* minute) {
  return QStringLiteral("CASE WHEN O.%1 IS NULL OR O.%1 = '' THEN NULL ELSE O.%1 || ' ' || COALESCE(O.%2, '00') || "
                        "':' || COALESCE(O.%3, '00') END")
      .arg(QLatin1String(date), QLatin1String(hour), QLatin1String(minute));
}

QString Digits(const char* date, const char* hour, const char* minute) {
  return QStringLiteral("CASE WHEN O.%1 IS NULL OR O.%1 = '' THEN '' ELSE substr(O.%1, 1, 4) || substr(O.%1, 6, 2) || "
                        "substr(O.%1, 9, 2) || COALESCE(O.%2, '00') || COALESCE(O.%3, '00') END")
      .arg(QLatin1String(date), QLatin1String(hour), QLatin1String(minute));
}

// The names of the codes, staff and branches a list shows, each read by a
// left join on its key (one row at most) instead of a sub-query per row: on
// thousands of rows the joins cost a fraction of it. Each call adds its join
// and gives the expression to select.
class Lookups {
 public:
  QString Code(const QString& column) {
    return Join(QStringLiteral("BasicCode"), QStringLiteral("BasicCd = ") + column) + QStringLiteral(".Value1");
  }
  QString Staff(const QString& column) {
    return Join(QStringLiteral("Admin"), QStringLiteral("AdminCd = ") + column) + QStringLiteral(".AdminNm");
  }
  // The head office when the order names no branch.
  QString Branch(const QString& column) {
    const QString a = Join(QStringLiteral("Agent"), QStringLiteral("AgentCd = ") + column);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN '본사' ELSE %2.AgentNm END").arg(column, a);
  }
  QString System(const char* group, const QString& column) {
    return Join(QStringLiteral("SysCode"), QStringLiteral("CodeGroup = '%1' AND %2.Code = %3")
                                               .arg(QLatin1String(group), Next(), column)) +
           QStringLiteral(".CodeNm");
  }
  QString Type() { return System("10", QStringLiteral("O.RType")); }
  // Collected at our premises when the order names no delivery method.
  QString Ship(const QString& column) { return QStringLiteral("COALESCE(%1, '당사방문')").arg(System("23", column)); }
  // The joins, to follow the list's FROM.
  QString Joins() const { return joins_; }

 private:
  QString Next() const { return QStringLiteral("NM%1").arg(count_ + 1); }
  QString Join(const QString& table, const QString& on) {
    const QString alias = Next();
    ++count_;
    joins_ += QStringLiteral(" LEFT JOIN %1 %2 ON %2.%3").arg(table, alias, on);
    return alias;
  }
  QString joins_;
  int count_ = 0;
};

const QString kCount =
    QStringLiteral("CASE WHEN COALESCE(O.RentCnt, 1) <= 1 THEN '단품' ELSE CAST(O.RentCnt AS TEXT) || '개' END");
const QString kSent = QStringLiteral("CASE WHEN O.SendStatus = '2' THEN '발송완료' ELSE '미발송' END");
const QString kBaseJoins =
    QStringLiteral(" LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd");
const QString kBase = QStringLiteral(" FROM RentOrder O") + kBaseJoins;

// The 36 columns of the reservation grid, in grid order, and three more.
void ReservationList(ProcContext& ctx, bool corlin) {
  using namespace database::rental_lists;
  const ReservationStatement st = ReservationSql(Positional(ctx, 31), corlin);
  ctx.result = ctx.Query(st.sql, st.params);
  for (QVariantList& row : ctx.result.rows) {
    const QString sDay = row[kDueColumn].toString(), sHour = row[kStartColumn].toString(),
                  sMin = row[kStartMinuteColumn].toString(), eDay = row[kEndColumn].toString(),
                  eHour = row[kEndHourColumn].toString(), eMin = row[kEndMinuteColumn].toString();
    ReservationTimes t = MakeReservationTimes({sDay, sHour, sMin}, {eDay, eHour, eMin}, st.format);
    row[kDueColumn] = std::move(t.due);
    row[kStartColumn] = std::move(t.start);
    row[kEndColumn] = std::move(t.end);
    row.resize(kReservationColumns);
  }
  ctx.result.columns.resize(kReservationColumns);
}

// Whole days between the day of `from` and the day of `to`, at least one.
QString DaysText(const QString& from, const QString& to) {
  const QDate a = DayAt(from), b = DayAt(to);
  if (!a.isValid() || !b.isValid()) return QString();
  return QString::number(qMax<qint64>(1, a.daysTo(b))) + QStringLiteral("일");
}

// The 43 columns of the contract grid, in grid order.
void ContractList(ProcContext& ctx) {
  Filter f = ContractFilter(ctx);
  const int tab = int(ctx.Int(QStringLiteral("@P19")));
  Lookups n;
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      Digits("E_Dt", "E_Time", "E_Min") + QStringLiteral(" AS StatusDue"),
      QStringLiteral("O.RStatus"),
      QStringLiteral("O.RentCd"),
      n.Type() + QStringLiteral(" AS RTypeNm"),
      QStringLiteral("G.GoodNm"),
      kCount + QStringLiteral(" AS GoodCntNm"),
      QStringLiteral("G.SerialNo"),
      n.Code(QStringLiteral("G.GoodEtc2")) + QStringLiteral(" AS SetNm"),
      n.Code(QStringLiteral("G.GoodEtc1")) + QStringLiteral(" AS GoodEtc1Nm"),
      Point("E_Dt", "E_Time", "E_Min") + QStringLiteral(" AS EndDt"),
      n.Ship(QStringLiteral("O.OutShip")) + QStringLiteral(" AS OutShipNm"),
      Point("S_Dt", "S_Time", "S_Min") + QStringLiteral(" AS Period"),
      QStringLiteral("O.RentDateNm"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("O.B_CustNm"),
      QStringLiteral("O.B_TelNo"),
      n.Code(QStringLiteral("C.CustLevel")) + QStringLiteral(" AS CustLevelNm"),
      QStringLiteral("O.InDt"),
      QStringLiteral("O.OutDt"),
      QStringLiteral("'' AS RealDays"),
      QStringLiteral("COALESCE(O.RentToTalAmt, 0) AS RentToTalAmt"),
      QStringLiteral("COALESCE(O.RentAmt, 0) AS RentAmt"),
      QStringLiteral("COALESCE(O.OrderAddAmt0, 0) + COALESCE(O.OrderAddAmt1, 0) + COALESCE(O.OrderAddAmt2, 0) + "
                     "COALESCE(O.OrderAddAmt3, 0) + COALESCE(O.OrderAddAmt4, 0) + COALESCE(O.OrderAddAmt5, 0) "
                     "AS AddAmt"),
      QStringLiteral("O.NetPaidAmt AS PaidAmt"),
      database::customers::OrderOwedSql(QStringLiteral("O")) + QStringLiteral(" AS DelayAmt"),
      QStringLiteral("COALESCE(O.RateAmt, 0) AS RateAmt"),
      QStringLiteral("O.RType"),
      QStringLiteral("O.RGoodCd"),
      QStringLiteral("O.Remark"),
      kSent + QStringLiteral(" AS SendStatusNm"),
      QStringLiteral("O.SendDt"),
      QStringLiteral("O.UseRemark1"),
      QStringLiteral("O.UseRemark2"),
      n.Branch(QStringLiteral("O.OutAgentCd")) + QStringLiteral(" AS OutAgentNm"),
      n.Staff(QStringLiteral("O.AdminCd")) + QStringLiteral(" AS AdminNm"),
      QStringLiteral("O.RegDt"),
      n.Staff(QStringLiteral("O.UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm"),
      QStringLiteral("O.EditDt"),
      QStringLiteral("C.MailAddr"),
  };
  // The key last, so that a page's rows stay put between pages. A page's
  // orders are chosen and sorted without the names, which are joined to those
  // rows only.
  const QString order = QStringLiteral(" ORDER BY O.E_Dt, O.E_Time, O.E_Min, O.RentKey");
  QString from = kBase, where = Where(f, ContractTab(tab));
  QVariantList params = f.params;
  if (!ctx.IsNull(QStringLiteral("@LastRow"))) {
    const qint64 first = qMax<qint64>(1, ctx.Int(QStringLiteral("@FirstRow")));
    const qint64 last = ctx.Int(QStringLiteral("@LastRow"));
    // The page's keys come first in the joins: a server's planner keeps the
    // order of this many joins as written, and would join every order to
    // its names before it kept the page's.
    from = QStringLiteral(" FROM (SELECT O.RentKey FROM RentOrder O") + Joins(f) + where + order +
           QStringLiteral(" LIMIT ? OFFSET ?) P INNER JOIN RentOrder O ON O.RentKey = P.RentKey") + kBaseJoins;
    where.clear();
    params << qMax<qint64>(0, last - first + 1) << first - 1;
  }
  ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + from + n.Joins() + where + order,
                         params);
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  for (QVariantList& row : ctx.result.rows) {
    const QString start = row[12].toString(), end = row[10].toString();
    const QString inDt = row[21].toString(), outDt = row[22].toString();
    row[12] = start.isEmpty() && end.isEmpty()
                  ? QString()
                  : rentperiod::Shown(start, f.format) + QStringLiteral(" ~ ") + rentperiod::Shown(end, f.format);
    row[23] = inDt.isEmpty() ? QString() : DaysText(inDt, outDt.isEmpty() ? today : outDt);
    row[21] = rentperiod::Shown(inDt, f.format);
    row[22] = rentperiod::Shown(outDt, f.format);
  }
}

// "00" to "23" (any longer time text gives its first two digits).
QString HourOf(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c.isDigit()) digits += c;
  return digits.size() >= 2 ? digits.left(2) : digits.rightJustified(2, u'0');
}

// One count of the filtered orders under an extra condition, as a scalar
// subquery; each can use its own index.
struct Counter {
  QString sql;
  QVariantList params;
};
Counter Count(const Filter& f, const QString& cond, const QVariantList& condParams, const QString& name) {
  return {QStringLiteral("(SELECT COUNT(*) FROM RentOrder O") + Joins(f) + Where(f, cond) + QStringLiteral(") AS ") + name,
          condParams + f.params};
}

// Completed orders are nearly all of the years kept, and counting them entry
// by entry is the one slow counter of the contract list. With no filter, on
// the embedded engine, it is the whole table's count (which SQLite reads off
// the b-tree's pages) less the orders of every other status and of none.
Counter CompletedCount(ProcContext& ctx, const Filter& f) {
  if (!f.conds.isEmpty() || ctx.Connection().SqlDialect().IsServer())
    return Count(f, QStringLiteral("O.RStatus = '3'"), {}, QStringLiteral("Order3"));
  return {QStringLiteral("((SELECT COUNT(*) FROM RentOrder) - (SELECT COUNT(*) FROM RentOrder WHERE RStatus < '3') - "
                         "(SELECT COUNT(*) FROM RentOrder WHERE RStatus > '3') - "
                         "(SELECT COUNT(*) FROM RentOrder WHERE RStatus IS NULL)) AS Order3"),
          {}};
}

adodb::ResultData Counters(ProcContext& ctx, const QList<Counter>& counters) {
  QStringList parts;
  QVariantList params;
  for (const Counter& c : counters) {
    parts << c.sql;
    params += c.params;
  }
  return ctx.Query(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")), params);
}

}  // namespace

namespace database::rental_lists {

ReservationTimes MakeReservationTimes(const ReservationMoment& start, const ReservationMoment& end,
                                      const QString& format) {
  // "YYYY-MM-DD HH:MM" of a moment, empty without a day.
  auto point = [](const ReservationMoment& m) {
    if (m.day.isEmpty()) return QString();
    QString p;
    p.reserve(16);
    p.append(m.day).append(u' ').append(m.hour).append(u':').append(m.minute);
    return p;
  };
  ReservationTimes t;
  if (start.day.isEmpty()) {
    t.due = QStringLiteral("");
  } else {
    t.due.reserve(12);
    t.due.append(start.day.mid(0, 4)).append(start.day.mid(5, 2)).append(start.day.mid(8, 2));
    t.due.append(start.hour).append(start.minute);
  }
  t.start = rentperiod::Shown(point(start), format);
  t.end = rentperiod::Shown(point(end), format);
  return t;
}

// The start's digits and the two points are put together by the reader
// rather than by string functions in the query: on thousands of rows the
// engine's concatenations cost more than the rest of a row's expressions.
ReservationStatement ReservationSql(const QVariantList& args, bool corlin) {
  Filter f = ReservationFilter(args);
  const int tab = int(args.value(20).toLongLong());
  Lookups n;
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      QStringLiteral("O.S_Dt AS StatusDue"),  // the start's day, made the digits
      QStringLiteral("O.RStatus"),
      QStringLiteral("O.RentCd"),
      n.Type() + QStringLiteral(" AS RTypeNm"),
      QStringLiteral("G.GoodNm"),
      kCount + QStringLiteral(" AS GoodCntNm"),
      QStringLiteral("G.SerialNo"),
      n.Code(QStringLiteral("G.GoodEtc1")) + QStringLiteral(" AS GoodEtc1Nm"),
      n.Ship(QStringLiteral("O.InShip")) + QStringLiteral(" AS InShipNm"),
      QStringLiteral("COALESCE(O.S_Time, '00') AS StartDt"),  // the start's hour, made the start as shown
      QStringLiteral("O.RentDateNm"),
      QStringLiteral("O.E_Dt AS EndDt"),  // the end's day, made the end as shown
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("O.B_CustNm"),
      QStringLiteral("O.B_TelNo"),
      n.Code(QStringLiteral("C.CustLevel")) + QStringLiteral(" AS CustLevelNm"),
      QStringLiteral("COALESCE(O.RentToTalAmt, 0) AS RentToTalAmt"),
      QStringLiteral("COALESCE(O.RentAmt, 0) AS RentAmt"),
      QStringLiteral("O.NetPaidAmt AS PaidAmt"),
      database::customers::OrderOwedSql(QStringLiteral("O")) + QStringLiteral(" AS DelayAmt"),
      QStringLiteral("COALESCE(O.RateAmt, 0) AS RateAmt"),
      QStringLiteral("O.Remark"),
      kSent + QStringLiteral(" AS SendStatusNm"),
      QStringLiteral("O.SendDt"),
      n.Branch(QStringLiteral("O.RAgentCd")) + QStringLiteral(" AS RAgentNm"),
      n.Staff(QStringLiteral("O.AdminCd")) + QStringLiteral(" AS AdminNm"),
      QStringLiteral("O.RegDt"),
      n.Staff(QStringLiteral("O.UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm"),
      QStringLiteral("O.EditDt"),
      n.Staff(QStringLiteral("O.CancelAdminCd")) + QStringLiteral(" AS CancelAdminNm"),
      QStringLiteral("O.CancelDt"),
      QStringLiteral("C.MailAddr"),
      // Read for the made texts, then dropped.
      QStringLiteral("COALESCE(O.S_Min, '00') AS S_Min"),
      QStringLiteral("COALESCE(O.E_Time, '00') AS E_Time"),
      QStringLiteral("COALESCE(O.E_Min, '00') AS E_Min"),
  };
  return {QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + kBase + n.Joins() +
              Where(f, ReservationTab(tab, corlin)) + QStringLiteral(" ORDER BY O.S_Dt, O.S_Time, O.S_Min, O.RentKey"),
          f.params, f.format};
}

}  // namespace database::rental_lists

namespace {

QStringList Names(int n, const QStringList& tail = {}) {
  QStringList names;
  for (int i = 1; i <= n; ++i) names << QStringLiteral("@P%1").arg(i);
  return names + tail;
}

// Registered by hand: the positional arguments do not fit the macro's list.
const bool kRentalListProcedures = [] {
  database::RegisterReadingProcedure(QStringLiteral("sR_Order"), Names(31),
                                     [](ProcContext& ctx) { ReservationList(ctx, false); });
  database::RegisterReadingProcedure(QStringLiteral("sR_OrderCorlin"), Names(31),
                                     [](ProcContext& ctx) { ReservationList(ctx, true); });
  const QStringList contract = Names(29, {QStringLiteral("@FirstRow"), QStringLiteral("@LastRow")});
  database::RegisterReadingProcedure(QStringLiteral("sR_RentOrder"), contract,
                                     [](ProcContext& ctx) { ContractList(ctx); });
  database::RegisterReadingProcedure(QStringLiteral("sR_RentOrderCorlin"), contract,
                                     [](ProcContext& ctx) { ContractList(ctx); });
  // The orders of the contract list's tab, for its pages when the counters
  // are not read.
  database::RegisterReadingProcedure(QStringLiteral("sGet_RentOrderCnt"), Names(29), [](ProcContext& ctx) {
    const Filter f = ContractFilter(ctx);
    const int tab = int(ctx.Int(QStringLiteral("@P19")));
    ctx.result = Counters(ctx, {Count(f, ContractTab(tab), {}, QStringLiteral("Cnt"))});
  });

  // The reservation list's counters, within the branch that took the order
  // (@AgentCd, NULL for all): reservations and cancellations in all; taken
  // today (OrderDt, not cancelled) and cancelled today (CancelDt); and of the
  // reservations, those starting today from the current hour on, and those
  // whose start lies before the current hour (late, today or earlier).
  database::RegisterReadingProcedure(
      QStringLiteral("sGet_RentOrderSum1"), {QStringLiteral("@AgentCd"), QStringLiteral("@Today"), QStringLiteral("@Hour")},
      [](ProcContext& ctx) {
        Filter f;
        EqualArg(ctx, f, QStringLiteral("@AgentCd"), QStringLiteral("O.RAgentCd"));
        QString today = rentperiod::Day(ctx.Text(QStringLiteral("@Today")));
        if (today.isEmpty()) today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString hour = HourOf(ctx.Text(QStringLiteral("@Hour")));
        const QString tomorrow = rentperiod::NextDay(today);
        ctx.result = Counters(
            ctx, {Count(f, QStringLiteral("O.RStatus = '0'"), {}, QStringLiteral("Order0")),
                  Count(f, QStringLiteral("O.RStatus = '4'"), {}, QStringLiteral("Order4")),
                  Count(f, QStringLiteral("O.OrderDt = ? AND O.RStatus <> '4'"), {today}, QStringLiteral("c_Order0")),
                  Count(f, QStringLiteral("O.RStatus = '4' AND O.CancelDt >= ? AND O.CancelDt < ?"), {today, tomorrow},
                        QStringLiteral("c_Order4")),
                  Count(f, QStringLiteral("O.RStatus = '0' AND O.S_Dt = ? AND COALESCE(O.S_Time, '00') >= ?"),
                        {today, hour}, QStringLiteral("OrderToday0")),
                  Count(f,
                        QStringLiteral("O.RStatus = '0' AND (O.S_Dt < ? OR (O.S_Dt = ? AND COALESCE(O.S_Time, '00') < ?))"),
                        {today, today, hour}, QStringLiteral("OrderToday4"))});
      });

  // The contract list's counters over the list's filters (whatever the tab):
  // orders out, being returned and completed, in all and each; dispatched
  // today (InDt); out and due back today; returned today (OutDt); out and due
  // back before the current hour (late). The four amounts sum the rows the
  // list shows for the selected tab: total, rent, paid and still owed.
  database::RegisterReadingProcedure(
      QStringLiteral("sGet_RentOrderSum"), Names(29, {QStringLiteral("@Today"), QStringLiteral("@Hour")}),
      [](ProcContext& ctx) {
        const Filter f = ContractFilter(ctx);
        const int tab = int(ctx.Int(QStringLiteral("@P19")));
        QString today = rentperiod::Day(ctx.Text(QStringLiteral("@Today")));
        if (today.isEmpty()) today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString hour = HourOf(ctx.Text(QStringLiteral("@Hour")));
        const QString tomorrow = rentperiod::NextDay(today);
        // 전체 is what was paid and what is owed, by the owed rule and the
        // stored sums: the three add up also for a monthly rental, whose fee
        // is no total. The sums come beside the counts in the same statement.
        const QString owed = database::customers::OrderOwedSql(QStringLiteral("O"));
        Counter sums{QStringLiteral("S.* FROM (SELECT COALESCE(SUM(O.NetPaidAmt + %1), 0) AS TAmt, "
                                    "COALESCE(SUM(COALESCE(O.RentAmt, 0)), 0) AS RAmt, "
                                    "COALESCE(SUM(O.NetPaidAmt), 0) AS PAmt, COALESCE(SUM(%1), 0) AS DAmt "
                                    "FROM RentOrder O")
                             .arg(owed) +
                         Joins(f) + Where(f, ContractTab(tab)) + QStringLiteral(") S"),
                     f.params};
        // The orders that were dispatched or returned carry InDt or OutDt: those
        // stamps lead the day's counts (the status is only checked on their rows).
        adodb::ResultData counts = Counters(
            ctx, {Count(f, QStringLiteral("O.RStatus = '1'"), {}, QStringLiteral("Order1")),
                  Count(f, QStringLiteral("O.RStatus = '2'"), {}, QStringLiteral("Order2")),
                  CompletedCount(ctx, f),
                  Count(f, QStringLiteral("O.InDt >= ? AND O.InDt < ? AND O.RStatus NOT IN ('0', '4')"),
                        {today, tomorrow}, QStringLiteral("c_Order0")),
                  Count(f, QStringLiteral("O.RStatus = '1' AND O.E_Dt = ?"), {today}, QStringLiteral("c_Order1")),
                  Count(f, QStringLiteral("O.OutDt >= ? AND O.OutDt < ? AND O.RStatus NOT IN ('0', '1', '4')"),
                        {today, tomorrow}, QStringLiteral("r_Order0")),
                  Count(f,
                        QStringLiteral("O.RStatus = '1' AND (O.E_Dt < ? OR (O.E_Dt = ? AND COALESCE(O.E_Time, '00') < ?))"),
                        {today, today, hour}, QStringLiteral("r_Order1")),
                  sums});
        // All of them is the sum of the three statuses, not a fourth pass over them.
        if (!counts.rows.isEmpty()) {
          const QVariantList& r = counts.rows[0];
          const qint64 total = r[0].toLongLong() + r[1].toLongLong() + r[2].toLongLong();
          counts.columns.prepend(QStringLiteral("TotalCnt"));
          counts.rows[0].prepend(total);
        }
        ctx.result = counts;
      });
  return true;
}();

}  // namespace

// Deletes an order with its lines and its unpaid bills. The server decides,
// whatever the list showed: an order being returned or completed, or one with
// money received or refunded, or with cash-book rows, is refused.
PROCEDURE(sD_Reserve, "@RentKey") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const adodb::ResultData row =
      ctx.Query(QStringLiteral("SELECT RStatus, CustCd, RType FROM RentOrder WHERE RentKey = ?"), {key});
  if (row.rows.isEmpty())
    ctx.Refuse(QStringLiteral("삭제 : 해당 예약건이 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
  const QString status = row.rows[0][0].toString().trimmed();
  if (status == QLatin1String("2") || status == QLatin1String("3"))
    ctx.Refuse(QStringLiteral(
        "대여삭제 : 반납중 또는 대여완료건 대해서는 삭제를 하실수가 없습니다. 다시 확인하여 주십시오."));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ? AND PayStatus IN ('0', '2')"), {key})
          .toLongLong() > 0)
    ctx.Refuse(QStringLiteral("삭제 : 입금내역이 있는 대여건은 삭제하실 수 없습니다. 입금내역을 먼저 삭제하여 주십시오."));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM CashPayment WHERE RentKey = ?"), {key}).toLongLong() > 0)
    ctx.Refuse(QStringLiteral("삭제 : 금전출납부에 등록된 대여건은 삭제하실 수 없습니다. 출납내역을 먼저 삭제하여 주십시오."));
  ctx.Exec(QStringLiteral("DELETE FROM OrderPayment WHERE RentKey = ? AND PayStatus = '1'"), {key});
  ctx.Exec(QStringLiteral("UPDATE EstimateMst SET RentKey = NULL WHERE RentKey = ?"), {key});
  ctx.Exec(QStringLiteral("DELETE FROM RentOrderSub WHERE RentKey = ?"), {key});
  if (ctx.Exec(QStringLiteral("DELETE FROM RentOrder WHERE RentKey = ?"), {key}) != 1)
    ctx.Refuse(QStringLiteral("삭제 : 해당 예약건이 없습니다. 다른 곳에서 이미 삭제되었는지 확인하여 주십시오."));
  const QVariant cust = row.rows[0][1];
  if (!cust.isNull() && cust.toLongLong() != 0) {
    // A coupon rental that was not cancelled had taken a coupon use.
    if (row.rows[0][2].toString().trimmed() == QLatin1String("3") && status != QLatin1String("4"))
      database::customers::GiveCouponBack(ctx.Connection(), cust.toLongLong());
    database::customers::UpdateCustomerTotals(ctx.Connection(), cust.toLongLong());
  }
}

// --- the care-equipment claim list ---------------------------------------------
//
// sR_RentOrder_SuSU (28 arguments): 1-27 as the contract list's (texts, the
// E_Dt, OutDt, InDt and EditDt pairs, the tab, the codes), 28 OutAgentCd, the
// return branch. One row per claim line: a goods line of an order that is a
// care case (the order has a long-term-care number) or that carries a product
// code. The monthly rent is the line's rent (GoodAmt); the fee and the days of
// use are the line's (the days of the rental period when the line has none);
// the monthly, daily and claimed amounts are left to the window.
namespace {

QString FeeText(const QVariant& fee) {
  if (fee.isNull() || fee.toString().trimmed().isEmpty()) return QString();
  bool ok = false;
  const double v = fee.toString().trimmed().toDouble(&ok);
  return ok ? QString::number(v, 'g', 12) + u'%' : fee.toString().trimmed();
}

// Whole days from the start to the end of the rental period, at least one;
// empty when either is missing.
QString PeriodDays(const QString& from, const QString& to) {
  const QDate a = DayAt(from), b = DayAt(to);
  if (!a.isValid() || !b.isValid()) return QString();
  return QString::number(qMax<qint64>(1, a.daysTo(b)));
}

void ClaimList(ProcContext& ctx) {
  Filter f = ContractFilter(ctx);
  const int tab = int(ctx.Int(QStringLiteral("@P19")));
  Lookups n;
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      QStringLiteral("S.SuVendorNm"),
      QStringLiteral("O.SuOrderParty"),
      n.Type() + QStringLiteral(" AS RTypeNm"),
      QStringLiteral("O.OrderDt"),
      QStringLiteral("S.SuProductCd"),
      QStringLiteral("O.S_Dt"),
      QStringLiteral("O.E_Dt"),
      QStringLiteral("COALESCE(NULLIF(O.SuCareNm, ''), C.CustNm) AS CareNm"),
      QStringLiteral("COALESCE(S.GoodAmt, 0) AS MonthRent"),
      QStringLiteral("S.SuFeeRate"),
      QStringLiteral("NULL AS MonthAmt"),
      QStringLiteral("NULL AS DayAmt"),
      QStringLiteral("S.SuUseDays"),
      QStringLiteral("NULL AS ClaimAmt"),
      QStringLiteral("O.Remark"),
      QStringLiteral("O.CustCd"),
      QStringLiteral("G.GoodNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("TRIM(COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')) AS Address"),
      QStringLiteral("O.SuCareNo"),
      QStringLiteral("O.SendNo"),
      QStringLiteral("S.SuVendorRegNo"),
      QStringLiteral("O.SuOrderNo"),
      QStringLiteral("COALESCE(NULLIF(S.RSerialNo, ''), G.SerialNo) AS SerialNo"),
  };
  ctx.result = ctx.Query(
      QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM RentOrderSub S JOIN RentOrder O ON O.RentKey = S.RentKey"
                         " LEFT JOIN Customer C ON C.CustCd = O.CustCd LEFT JOIN Good_Sub G ON G.GoodCd = S.GoodCd") +
          n.Joins() + Where(f, ContractTab(tab) +
                       QStringLiteral(" AND (COALESCE(O.SuCareNo, '') <> '' OR COALESCE(S.SuProductCd, '') <> '')")) +
          QStringLiteral(" ORDER BY O.S_Dt, O.RentKey, S.RSeq"),
      f.params);
  for (QVariantList& row : ctx.result.rows) {
    row[10] = FeeText(row[10]);
    if (row[13].isNull()) row[13] = PeriodDays(row[6].toString(), row[7].toString());
  }
}

const bool kClaimListProcedures = [] {
  database::RegisterProcedure(QStringLiteral("sR_RentOrder_SuSU"), Names(28), [](ProcContext& ctx) { ClaimList(ctx); });
  return true;
}();

}  // namespace

// The claim posting's return date: an order still out ("1") whose planned
// return lies before @E_Dt ("YYYY-MM-DD"), or that has none, is due back on
// that day. The longer period must find its goods free, as any moved period;
// a clash refuses and leaves the order as it was. An order that is not out, or
// is due later already, is left alone.
PROCEDURE(sU_RentOrder_SuSU_EDt, "@RentKey", "@E_Dt", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@RentKey"));
  const QString day = ctx.Text(QStringLiteral("@E_Dt")).trimmed();
  if (!DayAt(day).isValid() || day.size() != 10)
    ctx.Refuse(QStringLiteral("대여반납일 : 반납일이 올바르지 않습니다."));
  const QVariant staff = ctx.IsNull(QStringLiteral("@AdminCd")) ? QVariant() : QVariant(ctx.Int(QStringLiteral("@AdminCd")));
  const int moved = ctx.Exec(QStringLiteral("UPDATE RentOrder SET E_Dt = ?, UpdateAdminCd = ?, EditDt = getdate() "
                                            "WHERE RentKey = ? AND RStatus = '1' AND (E_Dt IS NULL OR E_Dt = '' OR E_Dt < ?)"),
                             {day, staff, key, day});
  if (moved == 1) database::orders::CheckStoredLines(ctx, key);
}

// --- Dispatch and return boards, and the delivery list ---------------------
//
// Board list (sR_RentOrderTypeSub) and its counters (sGet_RentOrderTypeSubSum):
//   @GType 0 dispatch, 1 return; @Tab 0 all, 1 planned, 2 done, 3 late;
//   @SerchCol 0 customer, 1 telephone or mobile, 2 goods name, 3 contract
//   number, 4 remark, with @SerchText; @DayKind 1 the planned day, 2 the day
//   of the hand-over, with @FromDt and @ToDt ("YYYYMMDD" or "YYYY-MM-DD");
//   @AgentCd the branch of the hand-over (InAgentCd or OutAgentCd); @RStatus;
//   @RType; @RAgentCd the user's branch (NULL for the head office); @DateType
//   the date display setting.
// Delivery list (sR_RentSend) and its counters (sGet_RentSendSum): @SerchCol 0
//   customer, 1 telephone or mobile, 2 address, 3 goods name, 4 contract
//   number, 5 tracking number, 6 remark; @DayKind 1 SendDt, 2 S_Dt; @Tab 1 not
//   sent, 2 sent; @InShip, @SendCoprCd, @InAgentCd; @RAgentCd; @DateType.
//
// Every day is compared as "YYYY-MM-DD", the form the dates are stored in,
// and "now" is the program's clock. A hand-over is late once its planned
// time of day (hour and minutes) has come.
namespace {

QString Today() { return appclock::Today().toString(QStringLiteral("yyyy-MM-dd")); }
QString NowHourMinute() { return appclock::Now().time().toString(QStringLiteral("HH:mm")); }

QString TimeOfDay(const char* hour, const char* minute) {
  return QStringLiteral("COALESCE(O.%1, '00') || ':' || COALESCE(O.%2, '00')").arg(QLatin1String(hour), QLatin1String(minute));
}

// Planned on an earlier day, or today at a time that has come.
Counter LateCondition(const char* date, const char* hour, const char* minute) {
  const QString day = QStringLiteral("substr(O.%1, 1, 10)").arg(QLatin1String(date));
  return {QStringLiteral("(%1 < ? OR (%1 = ? AND %2 <= ?))").arg(day, TimeOfDay(hour, minute)),
          {Today(), Today(), NowHourMinute()}};
}

struct BoardArgs {
  bool ret = false;  // the return board
  int tab = 0;
  QString from, to;
};

// The three counts of a board, as conditions on RentOrder O.
struct BoardConds {
  Counter planned, done, late;
};

BoardConds BoardCounters(bool ret) {
  const QString today = Today();
  if (!ret)
    return {{QStringLiteral("(O.RStatus = '0' AND substr(O.S_Dt, 1, 10) = ?)"), {today}},
            {QStringLiteral("(O.RStatus = '1' AND substr(O.InDt, 1, 10) = ?)"), {today}},
            [] {
              Counter c = LateCondition("S_Dt", "S_Time", "S_Min");
              c.sql = QStringLiteral("(O.RStatus = '0' AND ") + c.sql + u')';
              return c;
            }()};
  return {{QStringLiteral("(O.RStatus = '1' AND substr(O.E_Dt, 1, 10) = ?)"), {today}},
          {QStringLiteral("(O.RStatus IN ('2', '3') AND substr(O.OutDt, 1, 10) = ?)"), {today}},
          [] {
            Counter c = LateCondition("E_Dt", "E_Time", "E_Min");
            c.sql = QStringLiteral("(O.RStatus = '1' AND ") + c.sql + u')';
            return c;
          }()};
}

// Minutes from the planned start to the return; empty while not returned.
QVariant MinutesOut(const QString& start, const QString& back) {
  const QDateTime a = MomentAt(start), b = MomentAt(back.trimmed());
  if (!a.isValid() || !b.isValid()) return QVariant();
  return qint64(a.secsTo(b) / 60);
}

void BoardList(ProcContext& ctx) {
  const bool ret = ctx.Int(QStringLiteral("@GType")) == 1;
  const int tab = int(ctx.Int(QStringLiteral("@Tab")));
  const QString from = ctx.Text(QStringLiteral("@FromDt")), to = ctx.Text(QStringLiteral("@ToDt"));
  Filter f;
  f.Add(QStringLiteral("O.E_Dt IS NOT NULL"));
  SearchArg(ctx, f,
            {{QStringLiteral("C.CustNm")}, {QStringLiteral("C.TelNo"), QStringLiteral("C.HPhoneNo")},
             {QStringLiteral("D.GoodNm")}, {QStringLiteral("O.RentCd")}, {QStringLiteral("O.Remark")}});
  const QString plannedDay = ret ? QStringLiteral("O.E_Dt") : QStringLiteral("O.S_Dt");
  const QString doneDay = ret ? QStringLiteral("O.OutDt") : QStringLiteral("O.InDt");
  switch (ctx.Int(QStringLiteral("@DayKind"))) {
    case 1: f.Days(plannedDay, from, to); break;
    case 2: f.Days(doneDay, from, to); break;
    default: break;
  }
  EqualArg(ctx, f, QStringLiteral("@AgentCd"), ret ? QStringLiteral("O.OutAgentCd") : QStringLiteral("O.InAgentCd"));
  if (const QString s = ctx.Text(QStringLiteral("@RStatus")).trimmed(); !s.isEmpty()) f.Equal(QStringLiteral("O.RStatus"), s);
  if (const QString t = ctx.Text(QStringLiteral("@RType")).trimmed(); !t.isEmpty()) f.Equal(QStringLiteral("O.RType"), t);
  switch (tab) {
    case 1:
      f.Add(ret ? QStringLiteral("O.RStatus = '1'") : QStringLiteral("O.RStatus = '0'"));
      f.Days(plannedDay, from, to);
      break;
    case 2:
      f.Add(ret ? QStringLiteral("O.RStatus IN ('2', '3')") : QStringLiteral("O.RStatus = '1'"));
      f.Days(doneDay, from, to);
      break;
    case 3: {
      const Counter late = BoardCounters(ret).late;
      f.Add(late.sql, late.params);
      break;
    }
    default:
      // Every order of the board: the return board's includes those still out.
      f.Add(ret ? QStringLiteral("O.RStatus IN ('1', '2', '3')") : QStringLiteral("O.RStatus IN ('0', '1')"));
      break;
  }
  EqualArg(ctx, f, QStringLiteral("@RAgentCd"), QStringLiteral("O.RAgentCd"));
  const QString format = ctx.Text(QStringLiteral("@DateType")).trimmed();
  Lookups n;
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      QStringLiteral("func_GetSysCodeName('11', O.RStatus) AS RStatusNm"),
      QStringLiteral("O.RStatus"),
      QStringLiteral("O.RentCd"),
      QStringLiteral("func_GetSysCodeName('10', O.RType) AS RTypeNm"),
      QStringLiteral("D.GoodNm"),
      kCount + QStringLiteral(" AS GoodCntNm"),
      QStringLiteral("NULL AS N8"), QStringLiteral("NULL AS N9"), QStringLiteral("NULL AS N10"),
      QStringLiteral("NULL AS N11"), QStringLiteral("NULL AS N12"),
      n.Ship(QStringLiteral("O.OutShip")) + QStringLiteral(" AS OutShipNm"),
      Point("S_Dt", "S_Time", "S_Min") + QStringLiteral(" AS OrderDt"),
      QStringLiteral("REPLACE(REPLACE(O.RentDateNm, '예약', ''), '대여', '') AS RentDateNm"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("COALESCE(") + n.Code(QStringLiteral("C.CustLevel")) + QStringLiteral(", '') AS CustLevelNm"),
      QStringLiteral("O.InDt"),
      Point("E_Dt", "E_Time", "E_Min") + QStringLiteral(" AS RentDt"),
      QStringLiteral("O.OutDt AS RentMinutes"),
      QStringLiteral("COALESCE(O.RentToTalAmt, 0) AS RentToTalAmt"),
      QStringLiteral("COALESCE(O.RentAmt, 0) AS RentAmt"),
      QStringLiteral("COALESCE(O.OrderAddAmt0, 0) + COALESCE(O.OrderAddAmt1, 0) + COALESCE(O.OrderAddAmt2, 0) + "
                     "COALESCE(O.OrderAddAmt3, 0) + COALESCE(O.OrderAddAmt4, 0) + COALESCE(O.OrderAddAmt5, 0) "
                     "AS AddAmt"),
      QStringLiteral("O.NetPaidAmt AS PaidToTalAmt"),
      database::customers::OrderOwedSql(QStringLiteral("O")) + QStringLiteral(" AS DelayAmt"),
      QStringLiteral("COALESCE(O.RateAmt, 0) AS RateAmt"),
      QStringLiteral("O.Remark"),
      n.Branch(QStringLiteral("O.OutAgentCd")) + QStringLiteral(" AS RAgentNm"),
      n.Staff(QStringLiteral("O.AdminCd")) + QStringLiteral(" AS AdminNm"),
      QStringLiteral("O.RegDt"),
      n.Staff(QStringLiteral("O.UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm"),
      QStringLiteral("O.EditDt"),
      QStringLiteral("C.MailAddr"),
  };
  // Left joins: an order whose customer or leading item is gone is still
  // listed, as the counters count it.
  const QString order = ret ? QStringLiteral(" ORDER BY O.E_Dt, O.E_Time, O.E_Min, COALESCE(O.OutAgentCd, 0), O.RentKey")
                            : QStringLiteral(" ORDER BY O.S_Dt, O.S_Time, O.S_Min, COALESCE(O.InAgentCd, 0), O.RentKey");
  ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd "
                                            "LEFT JOIN Good_Sub D ON D.GoodCd = O.RGoodCd") +
                             n.Joins() + QStringLiteral(" WHERE ") +
                             f.conds.join(QStringLiteral(" AND ")) + order,
                         f.params);
  for (QVariantList& row : ctx.result.rows) {
    const QString start = row[13].toString(), end = row[20].toString(), back = row[21].toString();
    row[13] = rentperiod::Shown(start, format) + u'~' + (end.isEmpty() ? QString() : rentperiod::Shown(end, format));
    row[20] = back.trimmed().isEmpty()
                  ? QVariant()
                  : QVariant(rentperiod::Shown(start, format) + u'~' + rentperiod::Shown(back, format));
    row[21] = MinutesOut(start, back);
  }
}

void BoardSums(ProcContext& ctx) {
  const bool ret = ctx.Int(QStringLiteral("@GType")) == 1;
  const BoardConds c = BoardCounters(ret);
  Filter f;
  // The rows the list can show: an order without a planned end is none.
  f.Add(QStringLiteral("O.E_Dt IS NOT NULL"));
  f.Add(ret ? QStringLiteral("O.RStatus IN ('1', '2', '3')") : QStringLiteral("O.RStatus IN ('0', '1')"));
  EqualArg(ctx, f, QStringLiteral("@RAgentCd"), QStringLiteral("O.RAgentCd"));
  auto sum = [](const Counter& k, const char* name) {
    return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS %2").arg(k.sql, QLatin1String(name));
  };
  // The all-counter counts an order once, even when it is planned today and
  // already late.
  const Counter any{u'(' + c.planned.sql + QStringLiteral(" OR ") + c.done.sql + QStringLiteral(" OR ") + c.late.sql + u')',
                    c.planned.params + c.done.params + c.late.params};
  ctx.result = ctx.Query(QStringLiteral("SELECT ") + sum(c.planned, "OrderStatus0") + QStringLiteral(", ") +
                             sum(c.done, "OrderStatus1") + QStringLiteral(", ") + sum(c.late, "OrderStatus2") +
                             QStringLiteral(", ") + sum(any, "OrderStatusAll") +
                             QStringLiteral(" FROM RentOrder O WHERE ") + f.conds.join(QStringLiteral(" AND ")),
                         c.planned.params + c.done.params + c.late.params + any.params + f.params);
}

const QString kSendStatus = QStringLiteral(
    "CASE WHEN O.SendStatus = '0' THEN '미배송' WHEN O.SendStatus = '2' THEN '발송완료' ELSE '미발송' END");

// One row per goods line; the lines of an order stay together (RentKey
// before the line number), ordered by delivery day and branch.
void SendList(ProcContext& ctx) {
  Filter f;
  f.Add(QStringLiteral("O.RStatus IN ('0', '1')"));
  f.Add(QStringLiteral("O.InShip IN ('1', '2', '3', '4')"));
  SearchArg(ctx, f,
            {{QStringLiteral("C.CustNm")}, {QStringLiteral("C.TelNo"), QStringLiteral("C.HPhoneNo")},
             {QStringLiteral("C.Address1"), QStringLiteral("C.Address2")}, {QStringLiteral("BB.GoodNm")},
             {QStringLiteral("O.RentCd")}, {QStringLiteral("O.SendNo")}, {QStringLiteral("O.Remark")}});
  const QString from = ctx.Text(QStringLiteral("@FromDt")), to = ctx.Text(QStringLiteral("@ToDt"));
  switch (ctx.Int(QStringLiteral("@DayKind"))) {
    case 1: f.Days(QStringLiteral("O.SendDt"), from, to); break;
    case 2: f.Days(QStringLiteral("O.S_Dt"), from, to); break;
    default: break;
  }
  switch (ctx.Int(QStringLiteral("@Tab"))) {
    case 1: f.Add(QStringLiteral("O.SendStatus <> '2'")); break;
    case 2: f.Add(QStringLiteral("O.SendStatus = '2'")); break;
    default: break;
  }
  if (const QString s = ctx.Text(QStringLiteral("@InShip")).trimmed(); !s.isEmpty()) f.Equal(QStringLiteral("O.InShip"), s);
  EqualArg(ctx, f, QStringLiteral("@SendCoprCd"), QStringLiteral("O.SendCoprCd"));
  EqualArg(ctx, f, QStringLiteral("@InAgentCd"), QStringLiteral("O.InAgentCd"));
  EqualArg(ctx, f, QStringLiteral("@RAgentCd"), QStringLiteral("O.RAgentCd"));
  const QString format = ctx.Text(QStringLiteral("@DateType")).trimmed();
  Lookups n;
  auto goodCode = [&n](const char* column, const char* name) {
    return QStringLiteral("COALESCE(") + n.Code(QStringLiteral("BB.") + QLatin1String(column)) +
           QStringLiteral(", '') AS ") + QLatin1String(name);
  };
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      kSendStatus + QStringLiteral(" AS SendStatusNm"),
      QStringLiteral("O.SendDt"),
      QStringLiteral("func_GetSysCodeName('11', O.RStatus) AS RStatus"),
      QStringLiteral("O.RentCd"),
      Point("S_Dt", "S_Time", "S_Min") + QStringLiteral(" AS StartDt"),
      QStringLiteral("func_GetSysCodeName('23', O.InShip) AS InShipNm"),
      QStringLiteral("COALESCE(") + n.Code(QStringLiteral("O.SendCoprCd")) + QStringLiteral(", '') AS SendCoprNm"),
      QStringLiteral("O.SendNo"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("COALESCE(C.Address1, '') || COALESCE(C.Address2, '') AS Address"),
      QStringLiteral("BB.GoodNm"),
      QStringLiteral("BB.SerialNo"),
      goodCode("GoodType", "GoodTypeNm"),
      goodCode("GoodUnit", "GoodUnitNm"),
      goodCode("GoodEtc1", "GoodEtc1Nm"),
      goodCode("GoodEtc2", "GoodEtc2Nm"),
      QStringLiteral("BB.GoodRemark"),
      QStringLiteral("O.Remark"),
      n.Branch(QStringLiteral("O.InAgentCd")) + QStringLiteral(" AS RAgentNm"),
      n.Staff(QStringLiteral("O.AdminCd")) + QStringLiteral(" AS AdminNm"),
      QStringLiteral("O.RegDt"),
      n.Staff(QStringLiteral("O.UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm"),
      QStringLiteral("O.EditDt"),
      QStringLiteral("C.MailAddr"),
  };
  ctx.result = ctx.Query(
      QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM RentOrder O JOIN RentOrderSub AA ON AA.RentKey = O.RentKey "
                         "LEFT JOIN Good_Sub BB ON BB.GoodCd = AA.GoodCd LEFT JOIN Customer C ON C.CustCd = O.CustCd") +
          n.Joins() + QStringLiteral(" WHERE ") +
          f.conds.join(QStringLiteral(" AND ")) +
          QStringLiteral(" ORDER BY CASE WHEN O.SendDt IS NULL THEN 0 ELSE 1 END, O.SendDt, "
                         "COALESCE(O.InAgentCd, 0), O.RentKey, AA.RSeq"),
      f.params);
  for (QVariantList& row : ctx.result.rows) row[5] = rentperiod::Shown(row[5].toString(), format);
}

// Counted per order over RentOrder alone, within the same branch column as
// the list (the order's RAgentCd).
void SendSums(ProcContext& ctx) {
  Filter f;
  f.Add(QStringLiteral("O.RStatus <> '4'"));
  f.Add(QStringLiteral("O.InShip IN ('1', '2', '3', '4')"));
  EqualArg(ctx, f, QStringLiteral("@RAgentCd"), QStringLiteral("O.RAgentCd"));
  const QString today = Today();
  const QString hour = appclock::Now().time().toString(QStringLiteral("HH"));
  ctx.result = ctx.Query(
      QStringLiteral("SELECT COUNT(*) AS ToTalcnt, "
                     "COALESCE(SUM(CASE WHEN O.SendStatus = '2' THEN 1 ELSE 0 END), 0) AS SendStatus1, "
                     "COALESCE(SUM(CASE WHEN O.SendStatus = '1' AND substr(O.S_Dt, 1, 10) = ? "
                     "AND COALESCE(O.S_Time, '00') < ? THEN 1 ELSE 0 END), 0) AS OrderToday, "
                     "COALESCE(SUM(CASE WHEN O.SendStatus = '2' AND substr(O.SendDt, 1, 10) = ? THEN 1 ELSE 0 END), 0) "
                     "AS SendStatus2 FROM RentOrder O WHERE ") +
          f.conds.join(QStringLiteral(" AND ")),
      QVariantList{today, hour, today} + f.params);
}

const bool kBoardProcedures = [] {
  const QStringList board{QStringLiteral("@GType"),    QStringLiteral("@Tab"),     QStringLiteral("@SerchCol"),
                          QStringLiteral("@SerchText"), QStringLiteral("@DayKind"), QStringLiteral("@FromDt"),
                          QStringLiteral("@ToDt"),      QStringLiteral("@AgentCd"), QStringLiteral("@RStatus"),
                          QStringLiteral("@RType"),     QStringLiteral("@RAgentCd"), QStringLiteral("@DateType")};
  database::RegisterProcedure(QStringLiteral("sR_RentOrderTypeSub"), board, BoardList);
  database::RegisterProcedure(QStringLiteral("sGet_RentOrderTypeSubSum"),
                              {QStringLiteral("@GType"), QStringLiteral("@RAgentCd")}, BoardSums);
  const QStringList send{QStringLiteral("@SerchCol"), QStringLiteral("@SerchText"), QStringLiteral("@DayKind"),
                         QStringLiteral("@FromDt"),   QStringLiteral("@ToDt"),      QStringLiteral("@Tab"),
                         QStringLiteral("@InShip"),   QStringLiteral("@SendCoprCd"), QStringLiteral("@InAgentCd"),
                         QStringLiteral("@RAgentCd"), QStringLiteral("@DateType")};
  database::RegisterProcedure(QStringLiteral("sR_RentSend"), send, SendList);
  database::RegisterProcedure(QStringLiteral("sGet_RentSendSum"), {QStringLiteral("@RAgentCd")}, SendSums);
  return true;
}();

}  // namespace
