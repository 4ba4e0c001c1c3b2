// The history picker's three searches: rentals (sR_Serch_Rent), goods sales
// (sR_Serch_Sale) and repair cases (sR_Serch_AS), over the same eight
// positional arguments:
//   1 customer name, 2 phone, 3 goods name, 4 serial number, 5 remark: each
//     contained in its field ("%" and "_" are plain characters, letters match
//     in either case); a phone matches on its digits against both of the
//     customer's numbers; goods name and serial match any line of a rental
//     or a sale, and a repair case's own item;
//   6, 7 the period "YYYYMMDD", both days included: a rental's start S_Dt, a
//     sale's SaleDt, a repair case's receipt S_Dt;
//   8 the branch, NULL for all: RAgentCd, Sale_Mst.AgentCd, or a repair case
//     received or processed there (S_AgentCd or E_AgentCd).
// Cancelled rentals and repair cases (status "4") are left out. Rows come
// newest first. The columns are the picker's grid columns, by position.
#include "database/procedures/history.h"

#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"
#include "database/procedures/customers.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"

#include <QDate>

namespace {

using database::ProcContext;

struct HistoryFilter {
  QStringList conds;
  QVariantList params;
  // A customer's few records are found through the customer's key; every
  // other condition is then written so that SQLite's planner does not take
  // it to an index of its own ("|| ''" on a text, "+ 0" on a number), which
  // would read every record of the period to find them. A server's planner
  // weighs the conditions by its statistics, which such a form only blurs.
  bool byCustomer = false;
  bool hints = true;
  QString Plain(const QString& text) const { return byCustomer && hints ? text + QStringLiteral(" || ''") : text; }
  QString PlainNumber(const QString& number) const {
    return byCustomer && hints ? number + QStringLiteral(" + 0") : number;
  }
  QString Where() const { return QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")); }
};

// Where a kind keeps what the five search texts, the period and the branch
// are compared with.
struct HistoryFields {
  QString custKey;     // the record's customer key
  QString goodsIn;     // "key IN (SELECT ... WHERE %1)", %1 a condition on Good_Sub G
  QString remark;
  QString day;         // the period's date column
  QStringList branch;  // any of these equals the branch
};

// The test that `expr` contains `text`, its value added to `params`, letters
// in either case alike on both engines: both sides folded by the engine's
// own lower() and compared by LIKE. A text with no letter that has a case
// (Hangul, digits) needs neither: it is found as it is by the engine's
// substring search, which costs a scan of every customer's name a third
// less than LIKE's reading of them character by character.
QString HistoryContains(const adodb::Dialect& sql, const QString& expr, const QString& text, QVariantList& params) {
  if (text.toLower() == text && text.toUpper() == text) {
    params << text;
    return sql.Contains(expr);
  }
  params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  return QStringLiteral("lower(%1) LIKE lower(?) ESCAPE '\\'").arg(expr);
}

// The eight positional arguments of a search.
QVariantList HistoryArgs(const ProcContext& ctx) {
  QVariantList args;
  for (int n = 1; n <= 8; ++n) args << ctx.Arg(QStringLiteral("@P%1").arg(n));
  return args;
}

HistoryFilter BuildHistoryFilter(const adodb::Dialect& sql, const QVariantList& args, const HistoryFields& k) {
  HistoryFilter f;
  f.hints = !sql.IsServer();
  auto text = [&](int n) {
    const QVariant v = args.value(n - 1);
    return v.isNull() ? QString() : v.toString().trimmed();
  };
  if (const QString name = text(1); !name.isEmpty()) {
    f.conds << k.custKey + QStringLiteral(" IN (SELECT K.CustCd FROM Customer K WHERE ") +
                   HistoryContains(sql, QStringLiteral("K.CustNm"), name, f.params) + u')';
    f.byCustomer = true;
  }
  if (const QString phone = text(2); !phone.isEmpty()) {
    f.byCustomer = true;
    QString digits;
    for (QChar c : phone)
      if (c.isDigit()) digits += c;
    if (digits.isEmpty()) {
      f.conds << QStringLiteral("1 = 0");  // no number in it: no phone matches
    } else {
      // Both numbers without their dashes are kept beside them, in one index
      // the contained test reads whole; digits hold no wildcard.
      f.conds << k.custKey + QStringLiteral(" IN (SELECT K.CustCd FROM Customer K WHERE %1 OR %2)")
                                 .arg(sql.Contains(QStringLiteral("K.HPhoneDigits")),
                                      sql.Contains(QStringLiteral("K.TelDigits")));
      f.params << digits << digits;
    }
  }
  if (const QString goods = text(3); !goods.isEmpty()) {
    f.conds << k.goodsIn.arg(HistoryContains(sql, QStringLiteral("G.GoodNm"), goods, f.params));
  }
  if (const QString serial = text(4); !serial.isEmpty()) {
    f.conds << k.goodsIn.arg(HistoryContains(sql, QStringLiteral("G.SerialNo"), serial, f.params));
  }
  if (const QString remark = text(5); !remark.isEmpty()) {
    f.conds << HistoryContains(sql, k.remark, remark, f.params);
  }
  rentperiod::AddDayRange(f.conds, f.params, f.Plain(k.day), text(6), text(7));
  if (const QString branch = text(8); !branch.isEmpty()) {
    QStringList any;
    for (const QString& col : k.branch) {
      any << f.PlainNumber(col) + QStringLiteral(" = ?");
      f.params << branch.toLongLong();
    }
    f.conds << u'(' + any.join(QStringLiteral(" OR ")) + u')';
  }
  return f;
}

HistoryFilter BuildHistoryFilter(ProcContext& ctx, const HistoryFields& k) {
  return BuildHistoryFilter(ctx.Connection().SqlDialect(), HistoryArgs(ctx), k);
}

// The branch's name, the head office when the record names none.
QString HistoryBranch(const QString& column, const QString& alias) {
  return QStringLiteral("CASE WHEN %1 IS NULL THEN '본사' ELSE %2.AgentNm END").arg(column, alias);
}

// "YY-MM-DD HH:MM" of a planned moment, the day's third to tenth
// characters; nothing without a day.
void AppendHistoryMoment(QString& out, const database::history::RentMoment& m) {
  if (m.day.isEmpty()) return;
  static const QString none = QStringLiteral("00");
  out += m.day.mid(2, 8);
  out += u' ';
  out += m.hourNull ? QStringView(none) : m.hour;
  out += u':';
  out += m.minuteNull ? QStringView(none) : m.minute;
}

// The day a "YYYY-MM-DD..." text starts with; invalid for any other text.
QDate HistoryDayOf(QStringView text) { return rentperiod::DateOf(text.left(10)); }

}  // namespace

namespace database::history {

QString ItemCountText(qint64 items) {
  QString scratch;
  return ItemCountText(items, scratch).toString();
}

QStringView ItemCountText(qint64 items, QString& scratch) {
  static const QString single = QStringLiteral("단품");
  if (items <= 1) return single;
  scratch.setNum(items);
  scratch += u'개';
  return scratch;
}

QStringView RentPeriodText(const RentMoment& start, const RentMoment& end, QString& out) {
  out.resize(0);
  AppendHistoryMoment(out, start);
  out += u'~';
  AppendHistoryMoment(out, end);
  return out;
}

QStringView RentDateName(QStringView name, QString& scratch) {
  static const QString booked = QStringLiteral("예약"), rented = QStringLiteral("대여");
  if (!name.contains(booked) && !name.contains(rented) && !name.startsWith(u' ') && !name.endsWith(u' ')) return name;
  scratch = name.toString();
  scratch.remove(booked);
  scratch.remove(rented);
  // Blanks alone, as the engines' TRIM takes them.
  qsizetype from = 0, to = scratch.size();
  while (from < to && scratch[from] == u' ') ++from;
  while (to > from && scratch[to - 1] == u' ') --to;
  return QStringView(scratch).sliced(from, to - from);
}

QString RentDaysOut(QStringView inDt, QStringView outDt, const QDate& today) {
  QString scratch;
  return RentDaysOut(inDt, outDt, today, scratch).toString();
}

QStringView RentDaysOut(QStringView inDt, QStringView outDt, const QDate& today, QString& scratch) {
  const QDate from = HistoryDayOf(inDt);
  if (!from.isValid()) return QStringView();
  QDate to = HistoryDayOf(outDt);
  if (!to.isValid()) to = today;
  scratch.setNum(qMax<qint64>(1, from.daysTo(to)));
  scratch += u'일';
  return scratch;
}

// The 29 columns of a rental.
QString RentSearchSql(const adodb::Dialect& sql, const QVariantList& args, QVariantList& params) {
  HistoryFilter f = BuildHistoryFilter(
      sql, args,
      {QStringLiteral("O.CustCd"),
       QStringLiteral("O.RentKey IN (SELECT S.RentKey FROM RentOrderSub S INNER JOIN Good_Sub G "
                      "ON G.GoodCd = S.GoodCd WHERE %1)"),
       QStringLiteral("O.Remark"), QStringLiteral("O.S_Dt"), {QStringLiteral("O.RAgentCd")}});
  // The status is only tested ("|| ''"), so that the period is read through
  // the index on (S_Dt, RentKey) in the list's own order, with no sort.
  f.conds.prepend(f.hints ? QStringLiteral("O.RStatus || '' IN ('0', '1', '2', '3')")
                          : QStringLiteral("O.RStatus IN ('0', '1', '2', '3')"));
  const QStringList cols{
      QStringLiteral("O.RentKey"),
      QStringLiteral("'' AS RStatusNm"),
      QStringLiteral("O.RStatus"),
      QStringLiteral("O.RentCd"),
      QStringLiteral("'' AS RTypeNm"),
      QStringLiteral("G.GoodNm"),
      QStringLiteral("'' AS GoodCntNm"),
      QStringLiteral("G.SerialNo"),
      QStringLiteral("O.CustCd"),
      QStringLiteral("O.RGoodCd"),
      QStringLiteral("O.RType"),
      QStringLiteral("O.RAgentCd"),
      QStringLiteral("'' AS Period"),
      QStringLiteral("'' AS RentDateNm"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("'' AS Spacer"),
      QStringLiteral("O.InDt"),
      QStringLiteral("O.OutDt"),
      QStringLiteral("'' AS RealDays"),
      QStringLiteral("COALESCE(O.RentToTalAmt, 0) AS RentToTalAmt"),
      QStringLiteral("O.NetPaidAmt AS PaidAmt"),
      database::customers::OrderOwedSql(QStringLiteral("O")) + QStringLiteral(" AS DelayAmt"),
      QStringLiteral("COALESCE(O.RateAmt, 0) AS RateAmt"),
      QStringLiteral("'' AS InAgentNm"),
      QStringLiteral("'' AS OutAgentNm"),
      QStringLiteral("O.Remark"),
      QStringLiteral("COALESCE(O.RentCnt, 1) AS RentCnt"),
      QStringLiteral("O.InAgentCd"),
      QStringLiteral("O.OutAgentCd"),
      QStringLiteral("O.S_Dt"),
      QStringLiteral("O.S_Time"),
      QStringLiteral("O.S_Min"),
      QStringLiteral("O.E_Dt"),
      QStringLiteral("O.E_Time"),
      QStringLiteral("O.E_Min"),
      QStringLiteral("O.RentDateNm AS RentDateKey"),
  };
  params = f.params;
  return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM RentOrder O LEFT JOIN Customer C ON C.CustCd = O.CustCd "
                        "LEFT JOIN Good_Sub G ON G.GoodCd = O.RGoodCd") +
         f.Where() + QStringLiteral(" ORDER BY O.S_Dt DESC, O.RentKey DESC");
}

QString RentNames::Sql() {
  return QStringLiteral(
      "SELECT 'S', Code, CodeNm FROM SysCode WHERE CodeGroup = '11' "
      "UNION ALL SELECT 'T', Code, CodeNm FROM SysCode WHERE CodeGroup = '10' "
      "UNION ALL SELECT 'A', CAST(AgentCd AS VARCHAR(20)), AgentNm FROM Agent");
}

void RentNames::Add(QStringView kind, QStringView code, const QString& name) {
  if (kind == u"S") status_.append({code.toString(), name});
  else if (kind == u"T") type_.append({code.toString(), name});
  else if (kind == u"A") branch_.insert(code.toLongLong(), name);
}

const QString& RentNames::Find(const Codes& codes, QStringView code) {
  static const QString none;
  for (const auto& c : codes)
    if (c.first == code) return c.second;
  return none;
}

const QString* RentNames::Branch(bool none, qint64 key) const {
  static const QString headOffice = QStringLiteral("본사");
  if (none) return &headOffice;
  const auto it = branch_.constFind(key);
  return it == branch_.cend() ? nullptr : &*it;
}

}  // namespace database::history

namespace {

void HistoryRentRows(ProcContext& ctx) {
  using namespace database::history;
  RentNames names;
  for (const QVariantList& n : ctx.Query(RentNames::Sql()).rows)
    names.Add(n[0].toString(), n[1].toString(), n[2].toString());
  QVariantList params;
  ctx.result = ctx.Query(RentSearchSql(ctx.Connection().SqlDialect(), HistoryArgs(ctx), params), params);
  const QDate today = appclock::Today();
  auto branch = [&](const QVariant& key) {
    const QString* name = names.Branch(key.isNull(), key.toLongLong());
    return name ? QVariant(*name) : QVariant();
  };
  QString period, dateName;
  for (QVariantList& row : ctx.result.rows) {
    const QString t[6] = {row[kRentStartDayColumn].toString(),     row[kRentStartDayColumn + 1].toString(),
                          row[kRentStartDayColumn + 2].toString(), row[kRentStartDayColumn + 3].toString(),
                          row[kRentStartDayColumn + 4].toString(), row[kRentStartDayColumn + 5].toString()};
    auto isNull = [&](int i) { return row[kRentStartDayColumn + i].isNull(); };
    row[kRentPeriodColumn] = RentPeriodText({t[0], t[1], t[2], isNull(1), isNull(2)},
                                            {t[3], t[4], t[5], isNull(4), isNull(5)}, period)
                                 .toString();
    row[kRentDateNameColumn] = RentDateName(row[kRentDateNameKeyColumn].toString(), dateName).toString();
    row[kRentStatusNameColumn] = names.Status(row[kRentStatusColumn].toString());
    row[kRentTypeNameColumn] = names.Type(row[kRentTypeColumn].toString());
    row[kRentCountColumn] = ItemCountText(row[kRentItemsColumn].toLongLong());
    row[kRentDaysColumn] = RentDaysOut(row[kRentInColumn].toString(), row[kRentOutColumn].toString(), today);
    row[kRentInAgentColumn] = branch(row[kRentInAgentKeyColumn]);
    row[kRentOutAgentColumn] = branch(row[kRentOutAgentKeyColumn]);
    row.resize(kRentColumns);
  }
  ctx.result.columns.resize(kRentColumns);
}

// The 15 columns of a goods sale.
void HistorySaleRows(ProcContext& ctx) {
  const HistoryFilter f = BuildHistoryFilter(
      ctx, {QStringLiteral("M.SaleCustCd"),
            QStringLiteral("M.SaleID IN (SELECT S.SaleID FROM Sale_Sub S INNER JOIN Good_Sub G "
                           "ON G.GoodCd = S.SaleCd WHERE %1)"),
            QStringLiteral("M.Remark"), QStringLiteral("M.SaleDt"), {QStringLiteral("M.AgentCd")}});
  const QString owed = QStringLiteral("COALESCE(M.sTotalAmt, 0) - COALESCE(M.PaidAmt, 0)");
  const QStringList cols{
      QStringLiteral("M.SaleID"),
      QStringLiteral("M.SaleDt"),
      QStringLiteral("CASE WHEN %1 > 0 THEN '미수' ELSE '완납' END AS SaleStatusNm").arg(owed),
      QStringLiteral("C.CustNm"),
      QStringLiteral("CASE WHEN COALESCE(C.HPhoneNo, '') = '' THEN C.TelNo ELSE C.HPhoneNo END AS PhoneNo"),
      // The goods of the first line, whether or not the header names them.
      QStringLiteral("COALESCE(G.GoodNm, (SELECT F.GoodNm FROM Sale_Sub S INNER JOIN Good_Sub F ON F.GoodCd = S.SaleCd "
                     "WHERE S.SaleID = M.SaleID ORDER BY S.SaleSeq LIMIT 1)) AS GoodNm"),
      QStringLiteral("(SELECT COUNT(*) FROM Sale_Sub S WHERE S.SaleID = M.SaleID) AS GoodCntNm"),
      QStringLiteral("COALESCE(M.sCnt, 0) AS sCnt"),
      QStringLiteral("COALESCE(M.sAmt, 0) AS sAmt"),
      QStringLiteral("COALESCE(M.sVat, 0) AS sVat"),
      QStringLiteral("COALESCE(M.sTotalAmt, 0) AS sTotalAmt"),
      QStringLiteral("COALESCE(M.PaidAmt, 0) AS PaidAmt"),
      owed + QStringLiteral(" AS DelayAmt"),
      HistoryBranch(QStringLiteral("M.AgentCd"), QStringLiteral("A")) + QStringLiteral(" AS AgentNm"),
      QStringLiteral("M.Remark"),
  };
  ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM Sale_Mst M LEFT JOIN Customer C ON C.CustCd = M.SaleCustCd "
                                            "LEFT JOIN Good_Sub G ON G.GoodCd = M.SGoodCd "
                                            "LEFT JOIN Agent A ON A.AgentCd = M.AgentCd") +
                             f.Where() + QStringLiteral(" ORDER BY M.SaleDt DESC, M.SaleID DESC"),
                         f.params);
  for (QVariantList& row : ctx.result.rows) row[6] = database::history::ItemCountText(row[6].toLongLong());
}

// The 19 columns of a repair case.
void HistoryRepairRows(ProcContext& ctx) {
  HistoryFilter f = BuildHistoryFilter(
      ctx, {QStringLiteral("A.CustCd"), QStringLiteral("A.GoodCd IN (SELECT G.GoodCd FROM Good_Sub G WHERE %1)"),
            QStringLiteral("A.Remark"), QStringLiteral("A.S_Dt"),
            {QStringLiteral("A.S_AgentCd"), QStringLiteral("A.E_AgentCd")}});
  f.conds.prepend(QStringLiteral("A.ASStatus <> '4'"));
  const QStringList cols{
      QStringLiteral("A.ASKey"),
      QStringLiteral("A.ASStatus"),
      QStringLiteral("A.CustCd"),
      QStringLiteral("A.ASNo"),
      QStringLiteral("COALESCE(ST.CodeNm, '') AS ASStatusNm"),
      QStringLiteral("A.S_Dt"),
      QStringLiteral("A.S_Time"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("G.GoodMNo"),
      QStringLiteral("G.GoodNm"),
      QStringLiteral("CASE WHEN COALESCE(A.E_Dt, '') = '' THEN '' WHEN COALESCE(A.E_Time, '') = '' THEN A.E_Dt "
                     "ELSE A.E_Dt || ' ' || A.E_Time END AS ResultDt"),
      QStringLiteral("COALESCE(R.Value1, '') AS E_ResultNm"),
      QStringLiteral("COALESCE(A.ResultAmt, 0) AS ResultAmt"),
      QStringLiteral("COALESCE(A.PaidAmt, 0) AS PaidAmt"),
      QStringLiteral("COALESCE(A.ResultAmt, 0) - COALESCE(A.PaidAmt, 0) AS DelayAmt"),
      HistoryBranch(QStringLiteral("A.S_AgentCd"), QStringLiteral("AG")) + QStringLiteral(" AS AgentNm"),
      QStringLiteral("A.Remark"),
  };
  ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM Good_AS A LEFT JOIN Customer C ON C.CustCd = A.CustCd "
                                            "LEFT JOIN Good_Sub G ON G.GoodCd = A.GoodCd "
                                            "LEFT JOIN SysCode ST ON ST.CodeGroup = '25' AND ST.Code = A.ASStatus "
                                            "LEFT JOIN BasicCode R ON R.BasicCd = A.E_ResultCd "
                                            "LEFT JOIN Agent AG ON AG.AgentCd = A.S_AgentCd") +
                             f.Where() + QStringLiteral(" ORDER BY A.S_Dt DESC, A.ASKey DESC"),
                         f.params);
}

const bool kHistoryProcedures = [] {
  database::RegisterProcedure(QStringLiteral("sR_Serch_Rent"), database::PositionalParams(8), HistoryRentRows);
  database::RegisterProcedure(QStringLiteral("sR_Serch_Sale"), database::PositionalParams(8), HistorySaleRows);
  database::RegisterProcedure(QStringLiteral("sR_Serch_AS"), database::PositionalParams(8), HistoryRepairRows);
  return true;
}();

}  // namespace
