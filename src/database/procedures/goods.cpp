// Procedures of the goods register: one item with the names of its codes,
// the next management number, bulk copies of an item and its deletion.
#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"
#include "database/RowLocks.h"
#include "references.h"

namespace {

// Every table that names a goods item, for both deletes: an item that any of
// them holds keeps its row, so that its history and every report keep its
// name. A table that comes to refer to goods joins this list.
const database::Referrer kGoodsReferrers[] = {
    {"대여내역", "건", "RentOrderSub", "GoodCd"},
    {"대여주문", "건", "RentOrder", "RGoodCd"},
    {"수리내역", "건", "Good_AS", "GoodCd"},
    {"소모품 교환내역", "건", "Good_Service", "GoodCd"},
    {"할부계약", "건", "Good_HarMst", "GoodCd"},
    {"견적서", "건", "QuotationSub", "GoodCd"},
    {"판매", "건", "Sale_Mst", "SGoodCd"},
    {"판매내역", "건", "Sale_Sub", "SaleCd"},
};

// Every column of Good_Sub that a copy takes over from its source. The key,
// the management number, the audit columns and the two columns that name one
// physical piece (serial number, bar code) are not among them.
const char* const kCopiedColumns[] = {
    "GoodStatus", "MstCd_1",  "MstCd_2",  "MstCd_3", "GoodNm",   "GoodCnt",  "GoodType", "GoodLevel",
    "GoodUnit",   "GoodEtc1", "GoodEtc2", "GoodRemark", "GoodAdminCd", "GoodAgentCd", "GRemark1", "GRemark2",
    "BuyDt",      "MakeDt",   "BuyCorpCd", "BuyAmt",  "SaleAmt1", "SaleAmt2", "SaleAmt3", "BuyVat",
    "MakeCorp",   "OrigCorp", "AmtT6",    "AmtT12",  "AmtT18",   "AmtD1",    "AmtD2",    "AmtD3",
    "AmtD4",      "AmtD5",    "AmtD6",    "AmtD7",   "AmtD10",   "AmtD15",   "AmtM1",    "AmtM3",
    "AmtM5",      "AmtM6",    "AmtM10",   "AmtY1",   "AmtY2",    "AmtY3",    "Remark",   "ImgPath",
};

// The management number of the next item: func_GetNewCode over "C" and the
// last nine digits of the largest key ("C000000000" for an empty table).
// The lock row is held until the inserting transaction ends, so that two
// registrations on a server never read the same largest key.
QString NextGoodNo(database::ProcContext& ctx) {
  ctx.Connection().LockRows(QStringLiteral("GoodNoLock"), QStringLiteral("LockId"), {1});
  const QVariant top = ctx.Scalar(QStringLiteral("SELECT MAX(GoodCd) FROM Good_Sub"));
  QString digits = (top.isValid() && !top.isNull()) ? QString::number(top.toLongLong()) : QString();
  if (digits.size() > 9) digits = digits.right(9);
  const QString base = u'C' + digits.rightJustified(9, u'0');
  return ctx.Scalar(QStringLiteral("SELECT func_GetNewCode(?, 1, NULL, NULL)"), {base}).toString();
}

}  // namespace

// One item with the names of its codes and of the staff who registered and
// last edited it; no row for a key that is not stored.
PROCEDURE(sGet_Good_Sub, "@GoodCd") {
  ctx.result = ctx.Query(
      QStringLiteral(
          "SELECT G.*, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodType) AS GoodTypeNm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodLevel) AS GoodLevelNm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodUnit) AS GoodUnitNm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodEtc1) AS GoodEtc1Nm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.GoodEtc2) AS GoodEtc2Nm, "
          "(SELECT CorpNm FROM Company WHERE CorpCd = G.BuyCorpCd) AS BuyCorpNm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.MakeCorp) AS MakeCorpNm, "
          "(SELECT Value1 FROM BasicCode WHERE BasicCd = G.OrigCorp) AS OrigCorpNm, "
          "(SELECT AdminNm FROM Admin WHERE AdminCd = G.AdminCd) AS RegAdminNm, "
          "(SELECT AdminNm FROM Admin WHERE AdminCd = G.UpdateAdminCd) AS UpdateAdminNm "
          "FROM Good_Sub AS G WHERE G.GoodCd = ?"),
      {ctx.Int(QStringLiteral("@GoodCd"))});
}

// The management number that the next inserted item takes (GoodNo). Callers
// read it inside the transaction that inserts the row.
PROCEDURE(sGet_GoodNewNo) {
  ctx.result.columns = {QStringLiteral("GoodNo")};
  ctx.result.rows = {{NextGoodNo(ctx)}};
}

// One more item like the stored item @GoodCd, registered by @AdminCd: its own
// number and audit stamps, and no serial number or bar code, since those name
// one physical piece.
PROCEDURE(sI_Good_Sub_Cnt, "@GoodCd", "@AdminCd") {
  const qint64 source = ctx.Int(QStringLiteral("@GoodCd"));
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?"), {source}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("상품복사 : 복사할 상품이 등록되어 있지 않습니다. 상품을 다시 확인하여 주십시오."));
  QStringList columns;
  for (const char* c : kCopiedColumns) columns << QLatin1String(c);
  const QString list = columns.join(QStringLiteral(", "));
  const QVariant admin = ctx.IsNull(QStringLiteral("@AdminCd")) ? QVariant() : QVariant(ctx.Int(QStringLiteral("@AdminCd")));
  ctx.Exec(QStringLiteral("INSERT INTO Good_Sub (GoodMNo, ") + list +
               QStringLiteral(", AdminCd, RegDt) SELECT ?, ") + list +
               QStringLiteral(", ?, getdate() FROM Good_Sub WHERE GoodCd = ?"),
           {NextGoodNo(ctx), admin, source});
}

// Deletes one item that nothing refers to. An item on a line of an order
// that is reserved, out or coming back (status 0, 1, 2) is refused as such;
// an item with any other history is refused with what holds it, since the
// list reports a success as a deletion: the user retires it through its
// status instead.
PROCEDURE(sD_GoodS, "@GoodCd") {
  const qint64 key = ctx.Int(QStringLiteral("@GoodCd"));
  // An order save locks its goods the same way: no line can be added
  // between the check and the delete.
  database::LockGoodSubRows(ctx.Connection(), {key});
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("상품삭제 : 삭제할 상품이 등록되어 있지 않습니다."));
  const qint64 open = ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM RentOrderSub AS S INNER JOIN RentOrder AS R "
                                                "ON R.RentKey = S.RentKey WHERE S.GoodCd = ? "
                                                "AND R.RStatus IN ('0', '1', '2')"),
                                 {key})
                          .toLongLong();
  if (open > 0)
    ctx.Refuse(QStringLiteral("상품삭제 : 해당 상품은 예약, 출고 또는 반납중인 대여주문 ") + QString::number(open) +
               QStringLiteral("건에 등록되어 있습니다. 삭제 하실수 없습니다."));
  const QList<database::ReferenceCount> held = database::CountReferences(ctx, kGoodsReferrers, key);
  if (!held.isEmpty())
    ctx.Refuse(QStringLiteral("상품삭제 : 해당 상품은 ") + database::ReferenceText(held) +
               QStringLiteral("에 기록되어 있습니다. 삭제 하실수 없습니다. 비사용시 상품상태를 '제외'로 수정하시길 바랍니다."));
  ctx.Exec(QStringLiteral("DELETE FROM Good_Sub WHERE GoodCd = ?"), {key});
}

namespace {

// The 27 leading filter arguments of the goods list's two procedures, as one
// WHERE clause over Good_Sub AS G with its bound values.
//  1-8   texts of GoodNm, GoodMNo, GoodRemark, SerialNo, BarCode, GRemark1,
//        GRemark2, Remark: contained anywhere, exactly as typed (letters keep
//        their case, "%" and "_" are plain characters), the same on both engines;
//  9-16  "YYYYMMDD" pairs bounding RegDt, EditDt, BuyDt, MakeDt by their day;
//  17    GoodStatus; 18-20 the three category codes;
//  21-27 GoodType, GoodLevel, GoodUnit, GoodEtc1, BuyCorpCd, GoodAdminCd, GoodAgentCd.
struct GoodsFilter {
  QString where;
  QVariantList params;
};

GoodsFilter BuildGoodsFilter(database::ProcContext& ctx) {
  static const char* const kTextColumns[] = {"GoodNm", "GoodMNo", "GoodRemark", "SerialNo",
                                             "BarCode", "GRemark1", "GRemark2", "Remark"};
  static const char* const kDateColumns[] = {"RegDt", "EditDt", "BuyDt", "MakeDt"};
  static const char* const kCodeColumns[] = {"GoodType", "GoodLevel", "GoodUnit",   "GoodEtc1",
                                             "BuyCorpCd", "GoodAdminCd", "GoodAgentCd"};
  GoodsFilter f;
  QStringList conds{QStringLiteral("1 = 1")};
  auto arg = [&](int n) { return ctx.Arg(QStringLiteral("@P%1").arg(n)); };
  auto text = [&](int n) {
    const QVariant v = arg(n);
    return v.isNull() ? QString() : v.toString().trimmed();
  };
  for (int i = 0; i < 8; ++i) {
    const QString t = text(1 + i);
    if (t.isEmpty()) continue;
    conds << ctx.Connection().SqlDialect().Contains(QStringLiteral("G.") + QLatin1String(kTextColumns[i]));
    f.params << t;
  }
  for (int i = 0; i < 4; ++i) {
    const QString from = text(9 + 2 * i), to = text(10 + 2 * i);
    const QString col = QLatin1String(kDateColumns[i]);
    if (!from.isEmpty()) {
      conds << QStringLiteral("substr(G.%1, 1, 10) >= ?").arg(col);
      f.params << rentperiod::FilterDay(from);
    }
    if (!to.isEmpty()) {
      conds << QStringLiteral("substr(G.%1, 1, 10) <= ?").arg(col);
      f.params << rentperiod::FilterDay(to);
    }
  }
  if (const QString s = text(17); !s.isEmpty()) {
    conds << QStringLiteral("G.GoodStatus = ?");
    f.params << s;
  }
  for (int i = 0; i < 3; ++i) {
    const QString c = text(18 + i);
    if (c.isEmpty()) continue;
    conds << QStringLiteral("G.MstCd_%1 = ?").arg(i + 1);
    f.params << c;
  }
  for (int i = 0; i < 7; ++i) {
    const QString c = text(21 + i);
    if (c.isEmpty()) continue;
    conds << QStringLiteral("G.%1 = ?").arg(QLatin1String(kCodeColumns[i]));
    f.params << c.toLongLong();
  }
  f.where = conds.join(QStringLiteral(" AND "));
  return f;
}

// Registered by hand: the 27 positional filters do not fit the macro's list.
const bool kGoodsListProcedures = [] {
  // The counters of the matching items: all of them, registered in the month
  // of @Today, head office and branches, and by status.
  database::RegisterProcedure(
      QStringLiteral("sGet_GoodSubTopSum_CTE"), database::PositionalParams(27, {QStringLiteral("@Today")}),
      [](database::ProcContext& ctx) {
        const GoodsFilter f = BuildGoodsFilter(ctx);
        const QString where = QStringLiteral(" FROM Good_Sub AS G WHERE ") + f.where;
        // Registered in the month: the stamps that start with "YYYY-MM", as
        // the range from that text up to the first text after all of them
        // (its last character one higher). A shorter month text can only be
        // the whole stamp.
        const QString month = rentperiod::FilterDay(ctx.Text(QStringLiteral("@Today"))).left(7);
        QString monthCond = QStringLiteral("G.RegDt = ?");
        QVariantList monthParams{month};
        if (month.size() == 7) {
          QString end = month;
          end.back() = QChar(end.back().unicode() + 1);
          monthCond = QStringLiteral("G.RegDt >= ? AND G.RegDt < ?");
          monthParams << end;
        }
        // The items are counted once per status, grouped off the status index
        // when nothing else is asked, and the counters summed from those few
        // rows; the month and the head office are each a sub-query led by its
        // own index. The branches' items are all less the head office's.
        const QString headOffice = QStringLiteral("(SELECT COUNT(*)") + where + QStringLiteral(" AND G.GoodAgentCd IS NULL)");
        const QString all = QStringLiteral("CAST(COALESCE(SUM(N.Cnt), 0) AS BIGINT)");
        QString sql = QStringLiteral("SELECT ") + all + QStringLiteral(" AS TotalCnt, (SELECT COUNT(*)") + where +
                      QStringLiteral(" AND ") + monthCond + QStringLiteral(") AS MonthCnt, ") + headOffice +
                      QStringLiteral(" AS ACnt1, ") + all + QStringLiteral(" - ") + headOffice + QStringLiteral(" AS ACnt2");
        for (int s = 0; s <= 8; ++s)
          sql += QStringLiteral(", CAST(COALESCE(SUM(CASE WHEN N.GoodStatus = '%1' THEN N.Cnt ELSE 0 END), 0) AS BIGINT) "
                                "AS GoodStatus%1")
                     .arg(s);
        sql += QStringLiteral(" FROM (SELECT G.GoodStatus, COUNT(*) AS Cnt") + where +
               QStringLiteral(" GROUP BY G.GoodStatus) AS N");
        ctx.result = ctx.Query(sql, f.params + monthParams + f.params + f.params + f.params);
      });

  // Rows @FirstRow to @LastRow (from 1) of the matching items, newest key
  // first, in the 54 columns of the list.
  database::RegisterProcedure(
      QStringLiteral("sR_GoodSub_CTE"), database::PositionalParams(27, {QStringLiteral("@FirstRow"), QStringLiteral("@LastRow")}),
      [](database::ProcContext& ctx) {
        const qint64 first = qMax<qint64>(1, ctx.Int(QStringLiteral("@FirstRow")));
        const qint64 last = ctx.Int(QStringLiteral("@LastRow"));
        const GoodsFilter f = BuildGoodsFilter(ctx);
        auto code = [](const char* col) {
          return QStringLiteral("(SELECT Value1 FROM BasicCode WHERE BasicCd = G.%1)").arg(QLatin1String(col));
        };
        QStringList cols{
            QStringLiteral("G.GoodCd"),
            QStringLiteral("'' AS StatusIcon"),
            QStringLiteral("func_GetSysCodeName('22', G.GoodStatus) AS GoodStatusNm"),
            QStringLiteral("G.GoodMNo"),
            QStringLiteral("G.MstCd_1"),
            QStringLiteral("G.MstCd_2"),
            QStringLiteral("G.MstCd_3"),
            QStringLiteral("G.GoodNm"),
            code("GoodType") + QStringLiteral(" AS GoodTypeNm"),
            code("GoodLevel") + QStringLiteral(" AS GoodLevelNm"),
            code("GoodUnit") + QStringLiteral(" AS GoodUnitNm"),
            code("GoodEtc1") + QStringLiteral(" AS GoodEtc1Nm"),
            code("GoodEtc2") + QStringLiteral(" AS GoodEtc2Nm"),
            QStringLiteral("G.GoodRemark"),
            QStringLiteral("G.SerialNo"),
            QStringLiteral("G.BarCode"),
            QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = G.GoodAdminCd) AS GoodAdminNm"),
            QStringLiteral("(SELECT AgentNm FROM Agent WHERE AgentCd = G.GoodAgentCd) AS GoodAgentNm"),
            QStringLiteral("G.GRemark1"),
            QStringLiteral("G.GRemark2"),
            QStringLiteral("G.BuyDt"),
            QStringLiteral("G.MakeDt"),
            QStringLiteral("(SELECT CorpNm FROM Company WHERE CorpCd = G.BuyCorpCd) AS BuyCorpNm"),
            QStringLiteral("G.BuyAmt"),
            QStringLiteral("G.SaleAmt1"),
            QStringLiteral("G.SaleAmt2"),
            QStringLiteral("G.SaleAmt3"),
            code("MakeCorp") + QStringLiteral(" AS MakeCorpNm"),
            code("OrigCorp") + QStringLiteral(" AS OrigCorpNm"),
        };
        for (const char* rate : {"AmtT6", "AmtT12", "AmtT18", "AmtD1", "AmtD2", "AmtD3", "AmtD4", "AmtD5", "AmtD6",
                                 "AmtD7", "AmtD10", "AmtD15", "AmtM1", "AmtM3", "AmtM5", "AmtM6", "AmtM10", "AmtY1",
                                 "AmtY2", "AmtY3"})
          cols << QStringLiteral("G.") + QLatin1String(rate);
        cols << QStringLiteral("G.Remark")
             << QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = G.AdminCd) AS RegAdminNm")
             << QStringLiteral("G.RegDt")
             << QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = G.UpdateAdminCd) AS UpdateAdminNm")
             << QStringLiteral("G.EditDt");
        if (last < first) {
          // Rows 1 to 0: the columns without a row.
          ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                 QStringLiteral(" FROM Good_Sub AS G WHERE 1 = 0"));
          return;
        }
        ctx.result = ctx.Query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM Good_Sub AS G WHERE ") + f.where +
                                   QStringLiteral(" ORDER BY G.GoodCd DESC LIMIT ? OFFSET ?"),
                               f.params + QVariantList{last - first + 1, first - 1});
      });
  return true;
}();

}  // namespace

// --- batch deletion ----------------------------------------------------------------

// One item of the goods list's batch deletion, by @AdminCd (NULL for the
// master login). An item that any table of the goods' referrers holds gets
// the status "4" (excluded) and the user's edit stamps; any other item is
// deleted. One row: BatchResult "1" deleted, "4" set aside. An item that
// is no longer stored is refused.
PROCEDURE(sD_BatchGoodS, "@GoodCd", "@AdminCd") {
  const qint64 key = ctx.Int(QStringLiteral("@GoodCd"));
  // An order save locks its goods the same way: the check below cannot miss
  // a line that is being written.
  database::LockGoodSubRows(ctx.Connection(), {key});
  if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?"), {key}).toLongLong() == 0)
    ctx.Refuse(QStringLiteral("상품삭제 : 삭제할 상품이 등록되어 있지 않습니다. 다른 사용자가 이미 삭제하였는지 확인하여 주십시오."));
  const QVariant admin =
      ctx.IsNull(QStringLiteral("@AdminCd")) ? QVariant() : QVariant(ctx.Int(QStringLiteral("@AdminCd")));
  QString result;
  if (database::IsReferenced(ctx, kGoodsReferrers, key)) {
    ctx.Exec(QStringLiteral("UPDATE Good_Sub SET GoodStatus = '4', UpdateAdminCd = ?, EditDt = getdate() "
                            "WHERE GoodCd = ?"),
             {admin, key});
    result = QStringLiteral("4");
  } else {
    ctx.Exec(QStringLiteral("DELETE FROM Good_Sub WHERE GoodCd = ?"), {key});
    result = QStringLiteral("1");
  }
  ctx.result.columns = {QStringLiteral("BatchResult")};
  ctx.result.rows = {{result}};
}
