// Procedures of the goods category tree (Good_Mst).
//
// Codes are "G" and nine digits, the largest plus one, taken inside the
// writing transaction. A middle category hangs under a large one, a small
// one under a middle one; goods carry all three codes (MstCd_1..3), so a
// move of a category rewrites the upper codes of the goods filed under it.
#include "database/procedures/categories.h"

#include "database/ProcedureHost.h"

#include <QHash>

namespace {

const char* LevelWord(qint64 level) {
  switch (level) {
    case 1: return "대분류";
    case 2: return "중분류";
    case 3: return "소분류";
    default: return "상품분류";
  }
}

QString Word(qint64 level) { return QString::fromUtf8(LevelWord(level)); }

// The lock row that goods numbers take is held until the inserting
// transaction ends, so two workstations adding a category on a server take
// turns instead of reading the same largest code.
QString NextCode(database::ProcContext& ctx) {
  ctx.Connection().LockRows(QStringLiteral("GoodNoLock"), QStringLiteral("LockId"), {1});
  const QString top =
      ctx.Scalar(QStringLiteral("SELECT MAX(MstCd) FROM Good_Mst WHERE MstCd LIKE 'G%' AND length(MstCd) = 10"))
          .toString();
  const qint64 next = (top.isEmpty() ? 0 : top.mid(1).toLongLong()) + 1;
  if (next > 999999999) ctx.Refuse(QStringLiteral("상품분류 등록 : 더 이상 분류코드를 만들 수 없습니다."));
  return QStringLiteral("G") + QString::number(next).rightJustified(9, u'0');
}

// The level of a stored category, 0 when there is none with that code.
qint64 LevelOf(database::ProcContext& ctx, const QString& code) {
  return ctx.Scalar(QStringLiteral("SELECT MstLevel FROM Good_Mst WHERE MstCd = ?"), {code}).toLongLong();
}

// Checks name, level and parent of a save; returns the parent to store
// (NULL for a large category).
QVariant CheckedParent(database::ProcContext& ctx, const QString& action, const QString& name, qint64 level) {
  const QString head = QStringLiteral("상품분류 ") + action + QStringLiteral(" : ");
  if (level < 1 || level > 3) ctx.Refuse(head + QStringLiteral("분류단계는 1(대분류), 2(중분류), 3(소분류) 중 하나입니다."));
  if (name.isEmpty()) ctx.Refuse(head + Word(level) + QStringLiteral(" 명칭은 필수항목입니다."));
  if (level == 1) return QVariant();
  const QString parent = ctx.Text("@ParentCd").trimmed();
  if (parent.isEmpty()) ctx.Refuse(head + Word(level) + QStringLiteral("의 상위분류(") + Word(level - 1) +
                                   QStringLiteral(")를 선택하여 주십시오."));
  const qint64 parentLevel = LevelOf(ctx, parent);
  if (parentLevel == 0)
    ctx.Refuse(head + QStringLiteral("선택하신 상위분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다."));
  if (parentLevel != level - 1)
    ctx.Refuse(head + Word(level) + QStringLiteral("의 상위분류는 ") + Word(level - 1) + QStringLiteral("이어야 합니다."));
  return parent;
}

QString UseFlag(database::ProcContext& ctx) {
  return ctx.Text("@IsUse").trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

}  // namespace

PROCEDURE(sI_Good_Mst, "@MstNm", "@MstLevel", "@IsUse", "@OrderKey", "@ParentCd") {
  const QString name = ctx.Text("@MstNm").trimmed();
  const qint64 level = ctx.Int("@MstLevel");
  const QVariant parent = CheckedParent(ctx, QStringLiteral("등록"), name, level);
  const QString code = NextCode(ctx);
  ctx.Exec(QStringLiteral("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) "
                          "VALUES (?, ?, ?, ?, ?, ?)"),
           {code, name, level, UseFlag(ctx), ctx.Int("@OrderKey"), parent});
}

// Name, use flag, order and parent may change; the code and the level never
// do. A category that another user deleted is refused. Moving a category
// rewrites the upper codes of its goods in the same transaction.
PROCEDURE(sU_Good_Mst, "@MstCd", "@MstNm", "@MstLevel", "@IsUse", "@OrderKey", "@ParentCd") {
  const QString code = ctx.Text("@MstCd").trimmed();
  const adodb::ResultData row =
      ctx.Query(QStringLiteral("SELECT MstLevel, ParentCd FROM Good_Mst WHERE MstCd = ?"), {code});
  if (row.rows.isEmpty())
    ctx.Refuse(QStringLiteral("상품분류 수정 : 수정하실 분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다."));
  const qint64 level = row.rows.first().at(0).toLongLong();
  const QString oldParent = row.rows.first().at(1).toString().trimmed();
  if (!ctx.IsNull("@MstLevel") && ctx.Int("@MstLevel") != level)
    ctx.Refuse(QStringLiteral("상품분류 수정 : 분류단계는 바꿀 수 없습니다."));
  const QString name = ctx.Text("@MstNm").trimmed();
  const QVariant parent = CheckedParent(ctx, QStringLiteral("수정"), name, level);
  const int changed = ctx.Exec(
      QStringLiteral("UPDATE Good_Mst SET MstNm = ?, IsUse = ?, OrderKey = ?, ParentCd = ? WHERE MstCd = ?"),
      {name, UseFlag(ctx), ctx.Int("@OrderKey"), parent, code});
  if (changed == 0)
    ctx.Refuse(QStringLiteral("상품분류 수정 : 수정하실 분류가 없습니다. 다른 사용자가 삭제하였을 수 있습니다."));
  const QString newParent = parent.toString();
  if (level == 2 && newParent != oldParent) {
    ctx.Exec(QStringLiteral("UPDATE Good_Sub SET MstCd_1 = ? WHERE MstCd_2 = ?"), {newParent, code});
  } else if (level == 3 && newParent != oldParent) {
    const QVariant large = ctx.Scalar(QStringLiteral("SELECT ParentCd FROM Good_Mst WHERE MstCd = ?"), {newParent});
    ctx.Exec(QStringLiteral("UPDATE Good_Sub SET MstCd_1 = ?, MstCd_2 = ? WHERE MstCd_3 = ?"),
             {large, newParent, code});
  }
}

// Refused while categories hang under it or goods are filed under it.
PROCEDURE(sD_Good_Mst, "@MstCd") {
  const QString code = ctx.Text("@MstCd").trimmed();
  const adodb::ResultData row =
      ctx.Query(QStringLiteral("SELECT MstLevel, MstNm FROM Good_Mst WHERE MstCd = ?"), {code});
  if (row.rows.isEmpty())
    ctx.Refuse(QStringLiteral("상품분류 삭제 : 삭제하실 분류가 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
  const qint64 level = row.rows.first().at(0).toLongLong();
  const QString name = row.rows.first().at(1).toString().trimmed();
  const qint64 children =
      ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Mst WHERE ParentCd = ?"), {code}).toLongLong();
  if (children > 0)
    ctx.Refuse(QStringLiteral("상품분류 삭제 : ") + name + QStringLiteral("에 등록된 ") + Word(level + 1) +
               QStringLiteral("가 ") + QString::number(children) +
               QStringLiteral("개 있습니다. 하위 분류를 먼저 삭제하여 주십시오."));
  const qint64 goods =
      ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE MstCd_1 = ? OR MstCd_2 = ? OR MstCd_3 = ?"),
                 {code, code, code})
          .toLongLong();
  if (goods > 0)
    ctx.Refuse(QStringLiteral("상품분류 삭제 : ") + name + QStringLiteral("(으)로 등록된 상품이 ") +
               QString::number(goods) +
               QStringLiteral("개 있습니다. 삭제 하실수 없습니다. 비사용시 '사용안함'으로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Good_Mst WHERE MstCd = ?"), {code});
}

// The tree, parents first: each large category (by OrderKey), then each of
// its middle categories followed by their small ones. Categories not in use
// are included (this is where they are kept); rows whose parent is missing
// are left out. PathSeq holds the codes above a row joined by "/", so the
// large code stands at 1-10 and a small row's middle code at 12-21.
PROCEDURE(sGet_Good_Mst_Tree, "@MstCd") {
  const QString only = ctx.Text("@MstCd").trimmed();
  const adodb::ResultData all = ctx.Query(QStringLiteral(
      "SELECT MstLevel, MstCd, MstNm, ParentCd FROM Good_Mst WHERE MstLevel IN (1, 2, 3) "
      "ORDER BY MstLevel, COALESCE(OrderKey, 0), MstKey"));
  QHash<QString, QList<int>> children;  // parent code -> rows, in order
  QList<int> roots;
  for (int i = 0; i < all.rows.size(); ++i) {
    const QVariantList& r = all.rows.at(i);
    if (r.at(0).toLongLong() == 1) {
      if (only.isEmpty() || r.at(1).toString().trimmed() == only) roots.append(i);
    } else {
      children[r.at(3).toString().trimmed()].append(i);
    }
  }
  adodb::ResultData& out = ctx.result;
  out.columns = {QStringLiteral("Lvl"), QStringLiteral("MstCd"), QStringLiteral("MstNm"), QStringLiteral("PathSeq")};
  auto emitRow = [&](int i, const QString& path) {
    const QVariantList& r = all.rows.at(i);
    out.rows.append({QString::number(r.at(0).toLongLong()), r.at(1).toString().trimmed(), r.at(2), path});
  };
  for (int l : roots) {
    const QString large = all.rows.at(l).at(1).toString().trimmed();
    emitRow(l, QString());
    for (int m : children.value(large)) {
      if (all.rows.at(m).at(0).toLongLong() != 2) continue;
      const QString middle = all.rows.at(m).at(1).toString().trimmed();
      emitRow(m, large);
      for (int s : children.value(middle))
        if (all.rows.at(s).at(0).toLongLong() == 3) emitRow(s, large + u'/' + middle);
    }
  }
}

QString database::goods::GoodsNamedFromSql() {
  return QStringLiteral(
      "FROM Good_Sub G "
      "LEFT JOIN BasicCode T ON T.BasicCd = G.GoodType "
      "LEFT JOIN BasicCode L ON L.BasicCd = G.GoodLevel "
      "LEFT JOIN BasicCode U ON U.BasicCd = G.GoodUnit "
      "LEFT JOIN BasicCode E1 ON E1.BasicCd = G.GoodEtc1 "
      "LEFT JOIN BasicCode E2 ON E2.BasicCd = G.GoodEtc2 "
      "LEFT JOIN Admin A ON A.AdminCd = G.GoodAdminCd "
      "LEFT JOIN Agent AG ON AG.AgentCd = G.GoodAgentCd ");
}

// The goods picker's search: goods of one status, narrowed by a text found
// anywhere in one field exactly as typed (case counts, "%" and "_" are plain
// characters, as in the goods list), by category codes and by the branch
// (NULL: all), ordered by name, number and key. Fifty columns, read by
// position; column 6 is the tick flag, always "0".
PROCEDURE(sR_Serch_Good, "@GoodStatus", "@GoodNm", "@GoodMNo", "@GoodRemark", "@SerialNo", "@BarCode",
          "@GRemark1", "@GRemark2", "@Remark", "@MstCd_1", "@MstCd_2", "@MstCd_3", "@AgentCd") {
  QString sql = QStringLiteral(
      "SELECT G.GoodCd, func_GetSysCodeName('22', G.GoodStatus) AS GoodStatusNm, G.GoodStatus, G.GoodMNo, "
      "'' AS SelPic, '0' AS SelFlag, NULL AS Col7, G.GoodNm, "
      "COALESCE(T.Value1, '') AS GoodTypeNm, COALESCE(L.Value1, '') AS GoodLevelNm, "
      "COALESCE(U.Value1, '') AS GoodUnitNm, COALESCE(E1.Value1, '') AS GoodEtc1Nm, "
      "COALESCE(E2.Value1, '') AS GoodEtc2Nm, G.GoodRemark, G.SerialNo, G.BarCode, "
      "COALESCE(A.AdminNm, '') AS GoodAdminNm, "
      "CASE WHEN G.GoodAgentCd IS NULL THEN '본사' ELSE COALESCE(AG.AgentNm, '') END AS GoodAgentNm, "
      "G.GRemark1, G.GRemark2, G.BuyDt, G.MakeDt, COALESCE(C.CorpNm, '') AS BuyCorpNm, "
      "COALESCE(G.BuyAmt, 0) AS BuyAmt, COALESCE(G.SaleAmt1, 0) AS SaleAmt1, COALESCE(G.SaleAmt2, 0) AS SaleAmt2, "
      "G.SaleAmt3, G.MstCd_1, G.MstCd_2, "
      "G.AmtT6, G.AmtT12, G.AmtT18, G.AmtD1, G.AmtD2, G.AmtD3, G.AmtD4, G.AmtD5, G.AmtD6, G.AmtD7, G.AmtD10, "
      "G.AmtD15, G.AmtM1, G.AmtM3, G.AmtM5, G.AmtM6, G.AmtM10, G.AmtY1, G.AmtY2, G.AmtY3, G.Remark ") +
      database::goods::GoodsNamedFromSql() +
      QStringLiteral("LEFT JOIN Company C ON C.CorpCd = G.BuyCorpCd WHERE G.GoodStatus = ?");
  QVariantList args{ctx.Text("@GoodStatus").trimmed()};
  // Argument name -> column; the names are fixed here, never from the caller.
  const struct {
    const char* arg;
    const char* column;
  } texts[] = {{"@GoodNm", "G.GoodNm"},       {"@GoodMNo", "G.GoodMNo"},   {"@GoodRemark", "G.GoodRemark"},
               {"@SerialNo", "G.SerialNo"},   {"@BarCode", "G.BarCode"},   {"@GRemark1", "G.GRemark1"},
               {"@GRemark2", "G.GRemark2"},   {"@Remark", "G.Remark"}};
  for (const auto& t : texts) {
    const QString value = ctx.Text(QString::fromLatin1(t.arg)).trimmed();
    if (value.isEmpty()) continue;
    sql += QStringLiteral(" AND ") + ctx.Connection().SqlDialect().Contains(QLatin1String(t.column));
    args << value;
  }
  const char* levels[] = {"@MstCd_1", "@MstCd_2", "@MstCd_3"};
  for (int i = 0; i < 3; ++i) {
    const QString code = ctx.Text(QString::fromLatin1(levels[i])).trimmed();
    if (code.isEmpty()) continue;
    sql += QStringLiteral(" AND G.MstCd_%1 = ?").arg(i + 1);
    args << code;
  }
  if (!ctx.IsNull("@AgentCd") && ctx.Int("@AgentCd") != 0) {
    sql += QStringLiteral(" AND G.GoodAgentCd = ?");
    args << ctx.Int("@AgentCd");
  }
  // Items without a name or number come first on both engines.
  sql += QStringLiteral(" ORDER BY COALESCE(G.GoodNm, ''), COALESCE(G.GoodMNo, ''), G.GoodCd");
  ctx.result = ctx.Query(sql, args);
}
