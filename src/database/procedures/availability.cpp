// The availability rule (Availability.h) and the two procedures behind it.
#include "database/Availability.h"

#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"

#include <QHash>
#include <QRegularExpression>

namespace availability {
namespace {

QString NowOf(adodb::Connection& conn, const Period& p) {
  if (!p.now.isEmpty()) return p.now;
  const adodb::ResultData d = conn.Query(QStringLiteral("SELECT getdate()"));
  return d.rows.isEmpty() ? QString() : rentperiod::FromStamp(d.rows.first().value(0).toString());
}

// The condition on an OpenRentLine row L that blocks the period, with its
// values appended.
//
// Both bookings occupy [start, return + turnaround), so they clash when
// each starts before the other's end: S < end + T and E + T > start, that is
// E > start - T. OpenRentLine holds the lines of the open orders only, with
// their periods as texts, so its indexes carry the search.
QString BlockingCondition(adodb::Connection& conn, const Period& p, QVariantList& args) {
  const QString upper = rentperiod::AddMinutes(p.end, p.turnaround);     // S must come before it
  const QString lower = rentperiod::AddMinutes(p.start, -p.turnaround);  // E must come after it
  QString sql = QStringLiteral("L.S_Key < ? AND L.GoodCd IS NOT NULL AND (L.E_Key > ?");
  args << upper << lower;
  // A dispatched order past its return runs until now: it blocks when now
  // lies after start - T, whatever its return date says.
  const QString now = NowOf(conn, p);
  if (!now.isEmpty() && now > lower) sql += QStringLiteral(" OR L.RStatus = '1'");
  sql += u')';
  for (const QVariant& key : {p.exceptRentKey, p.continuedRentKey})
    if (!key.isNull() && key.isValid()) {
      sql += QStringLiteral(" AND L.RentKey <> ?");
      args << key.toLongLong();
    }
  return sql;
}

void CheckPeriod(const Period& p) {
  if (p.start.isEmpty() || p.end.isEmpty() || rentperiod::ToDateTime(p.start).isNull() ||
      rentperiod::ToDateTime(p.end).isNull())
    throw adodb::ProcedureError(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
}

QString LikePattern(const QString& text) {
  QString t = text;
  t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + t + u'%';
}

// Fields of the seven search slots, in the order of the search list.
const char* const kSearchFields[7] = {"G.GoodNm", "G.GoodMNo", "G.SerialNo", "G.BarCode",
                                      "G.GRemark1", "G.GRemark2", "G.Remark"};

// Key and name of every row of a code table.
QHash<qint64, QVariant> NamesOf(adodb::Connection& conn, const QString& sql) {
  const adodb::ResultData d = conn.Query(sql);
  QHash<qint64, QVariant> names;
  names.reserve(d.rows.size());
  for (const QVariantList& r : d.rows) names.insert(r.value(0).toLongLong(), r.value(1));
  return names;
}

// The columns of the grid that FreeGoods names from a code key.
constexpr int kTypeColumn = 5, kUnitColumn = 7, kEtc1Column = 8, kEtc2Column = 9, kAgentColumn = 12;

}  // namespace

QString CategoryKey(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[Gg]?([0-9]{1,9})$"));
  const auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return QString();
  return u'G' + m.captured(1).rightJustified(9, u'0');
}

adodb::ResultData BlockingLines(adodb::Connection& conn, const Period& period) {
  CheckPeriod(period);
  QVariantList args;
  const QString where = BlockingCondition(conn, period, args);
  return conn.Query(QStringLiteral("SELECT DISTINCT L.GoodCd, L.RentKey FROM OpenRentLine L WHERE ") + where, args);
}

bool IsFree(adodb::Connection& conn, qint64 goodCd, const Period& period) {
  CheckPeriod(period);
  QVariantList args{goodCd};
  const QString blocking = BlockingCondition(conn, period, args);
  const adodb::ResultData d = conn.Query(
      QStringLiteral("SELECT G.GoodCd FROM Good_Sub G WHERE G.GoodCd = ? AND G.GoodStatus IN ('0', '8') "
                     "AND NOT EXISTS (SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND %1)")
          .arg(blocking),
      args);
  return !d.rows.isEmpty();
}

adodb::ResultData FreeGoods(adodb::Connection& conn, const Period& period, const GoodsFilter& f) {
  CheckPeriod(period);
  QString where = QStringLiteral("G.GoodStatus = ?");
  QVariantList args{f.goodStatus.trimmed().isEmpty() ? QStringLiteral("0") : f.goodStatus.trimmed()};
  bool narrowed = false;  // by any filter besides the status
  auto category = [&](const char* column, const QString& value) {
    if (value.trimmed().isEmpty()) return;
    const QString key = CategoryKey(value);
    where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
    args << (key.isEmpty() ? value.trimmed() : key);
    narrowed = true;
  };
  category("G.MstCd_1", f.mstCd1);
  category("G.MstCd_2", f.mstCd2);
  category("G.MstCd_3", f.mstCd3);
  auto code = [&](const char* column, const QVariant& value) {
    if (value.isNull() || !value.isValid() || value.toString().trimmed().isEmpty()) return;
    where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
    args << value.toLongLong();
    narrowed = true;
  };
  code("G.GoodType", f.goodType);
  code("G.GoodEtc1", f.goodEtc1);
  code("G.GoodEtc2", f.goodEtc2);
  code("G.GoodAgentCd", f.agentCd);
  for (int i = 0; i < 7; ++i) {
    const QString text = f.texts[i].trimmed();
    if (text.isEmpty()) continue;
    where += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(kSearchFields[i]));
    args << LikePattern(text);
    narrowed = true;
  }
  // Goods that a filter narrows to a few look their own lines up; with no
  // filter the busy goods of the period are listed once and left out.
  const QString blocking = BlockingCondition(conn, period, args);
  const QString free = narrowed
      ? QStringLiteral("NOT EXISTS (SELECT 1 FROM OpenRentLine L WHERE L.GoodCd = G.GoodCd AND %1)").arg(blocking)
      : QStringLiteral("G.GoodCd NOT IN (SELECT L.GoodCd FROM OpenRentLine L WHERE %1)").arg(blocking);
  // The code columns come as keys and get their names below. The order
  // matches IX_Good_Sub_Free_Name and the category indexes, so the goods are
  // read in index order without a sort. A name text matches only goods with
  // a name, which IX_Good_Sub_Status holds in the same order and more densely.
  const QString order = f.texts[0].trimmed().isEmpty() ? QStringLiteral("COALESCE(G.GoodNm, ''), G.GoodCd")
                                                       : QStringLiteral("G.GoodNm, G.GoodCd");
  const QString sql = QStringLiteral(
      "SELECT G.GoodCd, '' AS SelectFlag, '' AS SelectPic, G.GoodMNo, G.GoodNm, G.GoodType AS GoodTypeNm, "
      "'' AS Blank, G.GoodUnit AS GoodUnitNm, G.GoodEtc1 AS GoodEtc1Nm, G.GoodEtc2 AS GoodEtc2Nm, G.SerialNo, "
      "G.BarCode, G.GoodAgentCd AS AgentNm, G.AmtT12, G.AmtD1, G.GoodStatus "
      "FROM Good_Sub G "
      "WHERE %1 AND %2 ORDER BY %3").arg(where, free, order);
  adodb::ResultData d = conn.Query(sql, args);
  if (d.rows.isEmpty()) return d;
  // The names of the codes and branches, read once: a few hundred rows,
  // where a join would look one up for every item.
  const QHash<qint64, QVariant> codes = NamesOf(conn, QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode"));
  const QHash<qint64, QVariant> agents = NamesOf(conn, QStringLiteral("SELECT AgentCd, AgentNm FROM Agent"));
  const QVariant none(QMetaType::fromType<QString>());
  const QVariant headOffice(QStringLiteral("본사"));
  auto name = [&](const QHash<qint64, QVariant>& names, QVariant& cell) {
    cell = cell.isNull() ? none : names.value(cell.toLongLong(), none);
  };
  for (QVariantList& row : d.rows) {
    name(codes, row[kTypeColumn]);
    name(codes, row[kUnitColumn]);
    name(codes, row[kEtc1Column]);
    name(codes, row[kEtc2Column]);
    QVariant& agent = row[kAgentColumn];
    agent = agent.isNull() ? headOffice : agents.value(agent.toLongLong(), none);
  }
  return d;
}

}  // namespace availability

namespace {

// The argument forms of the callers: dates "YYYY-MM-DD", times "HHMM".
availability::Period PeriodOf(database::ProcContext& ctx, const QString& turnaroundArg) {
  availability::Period p;
  p.start = rentperiod::Point(ctx.Text("@SDt"), ctx.Text("@STime"));
  p.end = rentperiod::Point(ctx.Text("@EDt"), ctx.Text("@ETime"));
  if (p.start.isEmpty() || p.end.isEmpty())
    ctx.Refuse(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
  if (p.end <= p.start) ctx.Refuse(QStringLiteral("대여기간 : 반납일시는 대여일시 이후여야 합니다."));
  p.turnaround = int(qMax<qint64>(0, ctx.Int(turnaroundArg)));
  return p;
}

}  // namespace

// The goods free in a period, for the goods selection: turnaround minutes,
// goods status, three category keys, set name, two extra codes, branch and
// seven search texts (one slot each), any of them null.
PROCEDURE(sR_ReserveTarget, "@SDt", "@STime", "@EDt", "@ETime", "@TermMin", "@GoodStatus", "@MstCd1", "@MstCd2",
          "@MstCd3", "@GoodType", "@GoodEtc1", "@GoodEtc2", "@AgentCd", "@GoodNm", "@GoodMNo", "@SerialNo",
          "@BarCode", "@GRemark1", "@GRemark2", "@Remark") {
  const availability::Period p = PeriodOf(ctx, QStringLiteral("@TermMin"));
  availability::GoodsFilter f;
  f.goodStatus = ctx.Text("@GoodStatus");
  f.mstCd1 = ctx.Text("@MstCd1");
  f.mstCd2 = ctx.Text("@MstCd2");
  f.mstCd3 = ctx.Text("@MstCd3");
  f.goodType = ctx.Arg("@GoodType");
  f.goodEtc1 = ctx.Arg("@GoodEtc1");
  f.goodEtc2 = ctx.Arg("@GoodEtc2");
  f.agentCd = ctx.Arg("@AgentCd");
  const char* texts[7] = {"@GoodNm", "@GoodMNo", "@SerialNo", "@BarCode", "@GRemark1", "@GRemark2", "@Remark"};
  for (int i = 0; i < 7; ++i) f.texts[i] = ctx.Text(QLatin1String(texts[i]));
  ctx.result = availability::FreeGoods(ctx.Connection(), p, f);
}

// One row (the goods key) when the item can be booked for the period, no row
// when it is reserved or out then. @RentKey is the order being edited.
PROCEDURE(sGet_ReserveTarget_Check, "@SDt", "@STime", "@EDt", "@ETime", "@TermMin", "@GoodCd", "@RentKey") {
  availability::Period p = PeriodOf(ctx, QStringLiteral("@TermMin"));
  if (!ctx.IsNull("@RentKey")) p.exceptRentKey = ctx.Int("@RentKey");
  ctx.result.columns = {QStringLiteral("GoodCd")};
  if (ctx.IsNull("@GoodCd")) return;
  const qint64 good = ctx.Int("@GoodCd");
  if (availability::IsFree(ctx.Connection(), good, p)) ctx.result.rows.append(QVariantList{good});
}
