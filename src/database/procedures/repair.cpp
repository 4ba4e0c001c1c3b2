// Procedures of the repair cases: a new case under the next number of the
// day, the update and the delete of a case, each with the status of its item.
#include "database/ProcedureHost.h"
#include "database/RowLocks.h"

namespace {

// The columns a save writes, in the order of its arguments after the key.
const char* const kRepairCaseColumns[] = {
    "ASStatus", "CustCd",   "GoodCd",     "S_Dt",      "S_Time", "S_SawonCd", "S_AgentCd",
    "S_ReceiptCd", "S_Receipt", "E_Dt",   "E_Time",    "E_SawonCd", "E_AgentCd", "E_ResultCd",
    "E_Result", "ResultAmt", "PayType",   "PaidDt",    "PaidAmt", "Remark",
};
const char* const kRepairCaseNumbers[] = {"CustCd",    "GoodCd",     "S_SawonCd", "S_AgentCd", "S_ReceiptCd",
                                          "E_SawonCd", "E_AgentCd", "E_ResultCd", "ResultAmt", "PayType",
                                          "PaidAmt"};

QStringList RepairCaseParams(const QStringList& head, const QStringList& tail) {
  QStringList names = head;
  for (const char* c : kRepairCaseColumns) names << u'@' + QLatin1String(c);
  return names + tail;
}

bool IsRepairNumberColumn(const char* column) {
  for (const char* c : kRepairCaseNumbers)
    if (qstrcmp(c, column) == 0) return true;
  return false;
}

// The arguments as the columns take them: texts trimmed, blanks NULL; keys,
// codes and amounts whole numbers or NULL. A status outside "0".."4" is "0".
QVariantList RepairCaseValues(database::ProcContext& ctx) {
  QVariantList values;
  for (const char* c : kRepairCaseColumns) {
    const QString name = u'@' + QLatin1String(c);
    const QString text = ctx.Text(name).trimmed();
    if (qstrcmp(c, "ASStatus") == 0) {
      values << (text.size() == 1 && text >= u'0' && text <= u'4' ? text : QStringLiteral("0"));
    } else if (IsRepairNumberColumn(c)) {
      values << (text.isEmpty() ? QVariant() : QVariant(ctx.Int(name)));
    } else {
      values << (text.isEmpty() ? QVariant() : QVariant(text));
    }
  }
  return values;
}

QVariant RepairStaff(database::ProcContext& ctx) { return ctx.Int(QStringLiteral("@AdminCd")); }

bool RepairHasOpenCase(database::ProcContext& ctx, const QVariant& good) {
  return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_AS WHERE GoodCd = ? AND ASStatus IN ('0', '1')"), {good})
             .toLongLong() > 0;
}

// The items a write touches, locked as an order save locks them, each with
// whether it had an open case before the write.
struct RepairTouchedGoods {
  QList<QPair<QVariant, bool>> goods;
  RepairTouchedGoods(database::ProcContext& ctx, const QVariantList& keys) {
    QVariantList given;
    for (const QVariant& k : keys)
      if (!k.isNull() && !given.contains(k)) given << k;
    database::LockGoodSubRows(ctx.Connection(), given);
    for (const QVariant& k : given) goods.append({k, RepairHasOpenCase(ctx, k)});
  }
  // An item with an open case is under repair ("0" becomes "1"); one whose
  // last open case has gone is free again ("1" becomes "0"). An item in any
  // other status, or "1" without a case of ours, is left as it is.
  void Follow(database::ProcContext& ctx) const {
    for (const auto& [good, hadOpen] : goods) {
      if (RepairHasOpenCase(ctx, good))
        ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '1' WHERE GoodCd = ? AND GoodStatus = '0'"), {good});
      else if (hadOpen)
        ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '0' WHERE GoodCd = ? AND GoodStatus = '1'"), {good});
    }
  }
};

// The number of the next case of the server's day: the day's largest number
// with its letters E, S, M and L dropped (or the start of the series) through
// func_GetNewCode. The lock row is held until the inserting transaction ends,
// so two workstations never take the same number.
QString NextRepairCaseNo(database::ProcContext& ctx, const QString& now) {
  ctx.Connection().LockRows(QStringLiteral("DocumentNoLock"), QStringLiteral("DocTable"), {QStringLiteral("Good_AS")});
  const QVariant top = ctx.Scalar(
      QStringLiteral("SELECT MAX(REPLACE(REPLACE(REPLACE(REPLACE(ASNo, 'E', ''), 'S', ''), 'M', ''), 'L', '')) "
                     "FROM Good_AS WHERE substr(RegDt, 1, 10) = ?"),
      {now.left(10)});
  const QString base = top.isValid() && !top.isNull() && !top.toString().trimmed().isEmpty()
                           ? top.toString().trimmed()
                           : QStringLiteral("1900010100000");
  return ctx.Scalar(QStringLiteral("SELECT func_GetNewCode(?, 0, ?, 'yyyymmdd')"), {base, now}).toString();
}

const QString kRepairCaseGone =
    QStringLiteral("저장 실패 : 해당 수리내역이 없습니다. 다른 사용자가 이미 삭제하였는지 다시 조회하여 확인하여 주십시오.");

}  // namespace

// A new case registered by @AdminCd, numbered on the server's day; gives its
// ASKey and ASNo.
PROCEDURE(sI_Good_AS, RepairCaseParams({}, {QStringLiteral("@AdminCd")})) {
  const QVariantList values = RepairCaseValues(ctx);
  const RepairTouchedGoods touched(ctx, {values.value(2)});
  const QString now = ctx.Scalar(QStringLiteral("SELECT getdate()")).toString();
  const QString number = NextRepairCaseNo(ctx, now);
  QStringList columns, marks;
  for (const char* c : kRepairCaseColumns) {
    columns << QLatin1String(c);
    marks << QStringLiteral("?");
  }
  ctx.Exec(QStringLiteral("INSERT INTO Good_AS (ASNo, ") + columns.join(QStringLiteral(", ")) +
               QStringLiteral(", AdminCd, RegDt) VALUES (?, ") + marks.join(QStringLiteral(", ")) +
               QStringLiteral(", ?, ?)"),
           QVariantList{number} + values + QVariantList{RepairStaff(ctx), now});
  const qint64 key = ctx.LastId();
  touched.Follow(ctx);
  ctx.result.columns = {QStringLiteral("ASKey"), QStringLiteral("ASNo")};
  ctx.result.rows = {{key, number}};
}

// The editable columns of case @ASKey and the stamp of @AdminCd; its number
// and registration stay. A case that is gone is refused.
PROCEDURE(sU_Good_AS, RepairCaseParams({QStringLiteral("@ASKey")}, {QStringLiteral("@AdminCd")})) {
  const qint64 key = ctx.Int(QStringLiteral("@ASKey"));
  const adodb::ResultData before = ctx.Query(QStringLiteral("SELECT GoodCd FROM Good_AS WHERE ASKey = ?"), {key});
  if (before.rows.isEmpty()) ctx.Refuse(kRepairCaseGone);
  const QVariantList values = RepairCaseValues(ctx);
  const RepairTouchedGoods touched(ctx, {before.rows.first().value(0), values.value(2)});
  QStringList sets;
  for (const char* c : kRepairCaseColumns) sets << QLatin1String(c) + QStringLiteral(" = ?");
  if (ctx.Exec(QStringLiteral("UPDATE Good_AS SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(", UpdateAdminCd = ?, EditDt = getdate() WHERE ASKey = ?"),
               values + QVariantList{RepairStaff(ctx), key}) != 1)
    ctx.Refuse(kRepairCaseGone);
  touched.Follow(ctx);
}

// Deletes case @ASKey unless it is done. Result: "1" deleted, "2" done and
// kept, "0" no such case.
PROCEDURE(sD_Good_AS, "@ASKey") {
  const qint64 key = ctx.Int(QStringLiteral("@ASKey"));
  const adodb::ResultData row = ctx.Query(QStringLiteral("SELECT GoodCd, ASStatus FROM Good_AS WHERE ASKey = ?"), {key});
  QString outcome = QStringLiteral("0");
  if (!row.rows.isEmpty()) {
    const RepairTouchedGoods touched(ctx, {row.rows.first().value(0)});
    if (ctx.Exec(QStringLiteral("DELETE FROM Good_AS WHERE ASKey = ? AND ASStatus <> '2'"), {key}) == 1) {
      touched.Follow(ctx);
      outcome = QStringLiteral("1");
    } else {
      outcome = QStringLiteral("2");
    }
  }
  ctx.result.columns = {QStringLiteral("Result")};
  ctx.result.rows = {{outcome}};
}
