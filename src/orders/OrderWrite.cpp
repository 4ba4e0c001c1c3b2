#include "orders/OrderWrite.h"
#include "orders/WriteFrame.h"

#include "core/DBConnect.h"
#include "database/RowLocks.h"
#include "database/procedures/order_write.h"

using namespace adodb;

namespace orders {

const QString kClashTitle = QStringLiteral("대여불가!!!");
const QString kNoRentKeyMessage = QStringLiteral("대여저장 : 대여번호를 받지 못하였습니다.");
// How the line procedure's refusal of a booked item begins.
const QString kOrderWriteClashPrefix = QStringLiteral("대여불가! :");

QString ClashMessage(const QString& goodNm, const QString& serialNo) {
  return database::orders::ClashMessage(goodNm, serialNo);
}

namespace testing {
namespace {
LineHook& OrderWriteHook() {
  static LineHook h;
  return h;
}
}  // namespace
LineHook SetLineHook(LineHook hook) {
  LineHook old = std::move(OrderWriteHook());
  OrderWriteHook() = std::move(hook);
  return old;
}
}  // namespace testing

namespace {

// A text value as it travels: trimmed, empty as NULL; other values as they are.
QVariant Val(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QVariant();
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
  }
  return v;
}

bool IsOpen(const QString& status) { return status == QLatin1String("0") || status == QLatin1String("1"); }

struct Params {
  Command& cmd;
  void In(const char* name, int type, const QVariant& v) {
    cmd.Append(cmd.CreateParameter(QLatin1String(name), type, adParamInput, 0, Val(v)));
  }
};

// An error of the write, carried out to the one place that rolls back.
// A refusal of the write itself; a clash names its line.
struct Failure : DbError {
  Failure(long number, const QString& text, int line = 0) : DbError(number, text), clashLine(line) {}
  int clashLine;
};

qint64 WriteCustomer(const OrderCustomer& c) {
  const bool add = Val(c.CustCd).isNull();
  Command& cmd = DBNewProcedure(add ? QStringLiteral("sI_Customer_RENT") : QStringLiteral("sU_Customer_RENT"));
  KeyParameter(cmd, QStringLiteral("@CustCd"), add, Val(c.CustCd));
  Params p{cmd};
  p.In("@CustStatus", adChar, c.CustStatus);
  p.In("@CustType", adChar, c.CustType);
  p.In("@CustNm", adVarChar, c.CustNm);
  p.In("@CorpNm", adVarChar, c.CorpNm);
  p.In("@RePreNm", adVarChar, c.RePreNm);
  QVariant jumin = Val(c.JuminNo);
  if (!jumin.isNull()) jumin = jumin.toString().left(14);
  p.In("@JuminNo", adChar, jumin);
  p.In("@TelNo", adChar, c.TelNo);
  p.In("@HPhoneNo", adChar, c.HPhoneNo);
  p.In("@CustLevel", adInteger, c.CustLevel);
  p.In("@Zipcode", adChar, c.Zipcode);
  p.In("@Address1", adVarChar, c.Address1);
  p.In("@Address2", adVarChar, c.Address2);
  p.In("@MailAddr", adVarChar, c.MailAddr);
  p.In("@AgentCd", adInteger, c.AgentCd);
  p.In("@BCustNm", adVarChar, c.BCustNm);
  p.In("@BTelNo", adVarChar, c.BTelNo);
  p.In("@TaxType", adChar, c.TaxType);
  p.In("@Remark", adVarChar, c.Remark);
  p.In("@AdminCd", adInteger, c.AdminCd);
  if (!add && c.KeepLevel) p.In("@KeepLevel", adChar, QStringLiteral("1"));
  return ExecuteForKey(cmd, QStringLiteral("@CustCd"), QStringLiteral("고객정보 저장 : 고객번호를 받지 못하였습니다."));
}

// The order's key; `rentCd` gets its contract number as stored, which the
// procedure hands back in @RentCd, and `stored` the row a new order's lines
// are checked against (@StoredOrder), when it comes back.
qint64 WriteHeader(const OrderWrite& o, const QVariant& custCd, QString& rentCd, QVariantList& stored) {
  const OrderHeader& h = o.header;
  QString name = o.isNew ? QStringLiteral("sI_Reserve") : QStringLiteral("sU_Reserve");
  if (o.corlin) name += QStringLiteral("_Corlin");
  Command& cmd = DBNewProcedure(name);
  KeyParameter(cmd, QStringLiteral("@RentKey"), o.isNew, Val(h.RentKey));
  Params p{cmd};
  p.In("@RStatus", adChar, h.RStatus);
  p.In("@RType", adChar, h.RType);
  QVariant typedCd = Val(h.RentCd);
  if (typedCd.toString() == QStringLiteral("자동생성")) typedCd = QVariant();
  p.In("@RentCd", adVarChar, typedCd);
  p.In("@OrderDt", adChar, h.OrderDt);
  p.In("@S_Dt", adChar, h.S_Dt);
  p.In("@S_Time", adChar, h.S_Time);
  p.In("@S_Min", adChar, h.S_Min);
  p.In("@E_Dt", adChar, h.E_Dt);
  p.In("@E_Time", adChar, h.E_Time);
  p.In("@E_Min", adChar, h.E_Min);
  p.In("@RentDateNm", adVarChar, h.RentDateNm);
  p.In("@InShip", adChar, h.InShip);
  p.In("@OutShip", adChar, h.OutShip);
  p.In("@InAgentCd", adInteger, h.InAgentCd);
  p.In("@OutAgentCd", adInteger, h.OutAgentCd);
  p.In("@CustCd", adInteger, custCd);
  p.In("@RateCnt", adDouble, h.RateCnt);
  p.In("@RateAmt", adInteger, h.RateAmt);
  p.In("@RateNm", adVarChar, h.RateNm);
  QVariant first = Val(h.RGoodCd);
  if (first.isNull() && !o.lines.isEmpty()) first = Val(o.lines.first().GoodCd);
  p.In("@RGoodCd", adInteger, first);
  p.In("@RentCnt", adInteger, Val(h.RentCnt).isNull() ? QVariant(qint64(o.lines.size())) : h.RentCnt);
  p.In("@RentAmt", adInteger, h.RentAmt);
  p.In("@RentToTalAmt", adInteger, h.RentToTalAmt);
  p.In("@RTaxType", adChar, h.RTaxType);
  p.In("@OverTime", adVarChar, h.OverTime);
  p.In("@OverMoney", adInteger, h.OverMoney);
  p.In("@InDt", adVarChar, h.InDt);
  p.In("@OutDt", adVarChar, h.OutDt);
  p.In("@InAdminCd", adInteger, h.InAdminCd);
  p.In("@OutAdminCd", adInteger, h.OutAdminCd);
  for (int i = 0; i < 6; ++i)
    cmd.Append(cmd.CreateParameter(QStringLiteral("@OrderAddChk%1").arg(i), adChar, adParamInput, 0,
                                   h.OrderAddChk[i].trimmed().isEmpty() ? QStringLiteral("0") : h.OrderAddChk[i]));
  for (int i = 0; i < 6; ++i)
    cmd.Append(cmd.CreateParameter(QStringLiteral("@OrderAddAmt%1").arg(i), adInteger, adParamInput, 0,
                                   h.OrderAddAmt[i]));
  p.In("@SendCoprCd", adInteger, h.SendCoprCd);
  p.In("@SendDt", adChar, h.SendDt);
  p.In("@SendNo", adVarChar, h.SendNo);
  p.In("@SendStatus", adChar, h.SendStatus);
  p.In("@UseRemark1", adVarChar, h.UseRemark1);
  p.In("@UseRemark2", adVarChar, h.UseRemark2);
  p.In("@OrderNm", adVarChar, h.OrderNm);
  p.In("@OrderTelNo", adVarChar, h.OrderTelNo);
  p.In("@B_CustNm", adVarChar, h.B_CustNm);
  p.In("@B_TelNo", adVarChar, h.B_TelNo);
  p.In("@Remark", adVarChar, h.Remark);
  if (o.corlin) {
    p.In("@ApproveCd", adInteger, h.ApproveCd);
    p.In("@ApproveDt", adVarChar, h.ApproveDt);
  }
  p.In("@RAgentCd", adInteger, h.RAgentCd);
  p.In("@AdminCd", adInteger, h.AdminCd);
  p.In("@SuOrderParty", adVarChar, h.SuOrderParty);
  p.In("@SuCareNm", adVarChar, h.SuCareNm);
  p.In("@SuCareNo", adVarChar, h.SuCareNo);
  p.In("@SuOrderNo", adVarChar, h.SuOrderNo);
  const qint64 key = ExecuteForKey(cmd, QStringLiteral("@RentKey"), kNoRentKeyMessage);
  rentCd = cmd.ParamValue(QStringLiteral("@RentCd")).toString();
  for (const Parameter& p : cmd.Parameters())
    if (p.name == QLatin1String("@StoredOrder")) stored = p.value.toList();
  return key;
}

QString GoodNameOf(const OrderLine& line) {
  if (!line.GoodNm.trimmed().isEmpty()) return line.GoodNm.trimmed();
  const ResultData d =
      gAdoConn->Query(QStringLiteral("SELECT GoodNm FROM Good_Sub WHERE GoodCd = ?"), {Val(line.GoodCd)});
  return d.rows.isEmpty() ? QString() : d.rows.first().value(0).toString();
}

// An open order needs its whole period before its lines can be checked.
void RequirePeriod(const OrderHeader& h) {
  for (const QVariant& f : {h.S_Dt, h.S_Time, h.S_Min, h.E_Dt, h.E_Time, h.E_Min})
    if (Val(f).isNull()) throw Failure{kErrProcedure, database::orders::kPeriodMissingMessage};
}

// The arguments of the line procedure for line `seq` of the order.
QList<Parameter> LineArguments(qint64 rentKey, int seq, const OrderLine& line, const QVariant& adminCd) {
  Command cmd;
  Params p{cmd};
  p.In("@RentKey", adInteger, rentKey);
  p.In("@RSeq", adSmallInt, seq);
  p.In("@GoodCd", adInteger, line.GoodCd);
  p.In("@RSerialNo", adVarChar, line.RSerialNo);
  p.In("@RBarCode", adVarChar, line.RBarCode);
  p.In("@GoodAmt", adInteger, line.GoodAmt);
  p.In("@GoodVat", adInteger, line.GoodVat);
  p.In("@AdminCd", adInteger, adminCd);
  p.In("@SuVendorNm", adVarChar, line.SuVendorNm);
  p.In("@SuVendorRegNo", adVarChar, line.SuVendorRegNo);
  p.In("@SuProductCd", adVarChar, line.SuProductCd);
  p.In("@SuFeeRate", adDouble, line.SuFeeRate);
  p.In("@SuUseDays", adInteger, line.SuUseDays);
  p.In("@ApproveAgentCd", adInteger, line.ApproveAgentCd);
  p.In("@LineApproveDt", adVarChar, line.LineApproveDt);
  return cmd.Parameters();
}

// Writes the order's lines in a few statements, whatever their number.
// While the order is open each item is checked for its period under its
// lock (free, rentable, not on the order twice); the first line refused
// becomes the clash of that line, named as the form names the item.
void WriteLines(const OrderWrite& o, qint64 key, const QVariantList& stored) {
  QList<QList<Parameter>> lines;
  for (int j = 0; j < o.lines.size(); ++j) {
    if (testing::OrderWriteHook()) testing::OrderWriteHook()(j + 1);
    lines << LineArguments(key, j + 1, o.lines[j], Val(o.header.AdminCd));
  }
  int clash = 0;
  try {
    database::orders::WriteOrderLines(*gAdoConn, key, lines, &clash, stored.isEmpty() ? nullptr : &stored);
  } catch (const DbError& e) {
    if (clash > 0 && e.Number() == kErrProcedure && e.Description().startsWith(kOrderWriteClashPrefix)) {
      const OrderLine& line = o.lines[clash - 1];
      throw Failure{kErrProcedure, ClashMessage(GoodNameOf(line), Val(line.RSerialNo).toString()), clash};
    }
    throw;
  }
}

}  // namespace

void WriteNewOrderLines(qint64 rentKey, const QList<OrderLine>& lines, const QVariant& adminCd) {
  QList<QList<Parameter>> args;
  for (int j = 0; j < lines.size(); ++j) {
    if (testing::OrderWriteHook()) testing::OrderWriteHook()(j + 1);
    args << LineArguments(rentKey, j + 1, lines[j], adminCd);
  }
  database::orders::WriteOrderLines(*gAdoConn, rentKey, args, nullptr);
}

WriteResult WriteOrder(const OrderWrite& o) {
  WriteResult r;
  WriteInOneTransaction(
      r,
      [&](DBTransaction& trans) {
        // The goods first, in key order: two saves of one item take turns
        // here, before either has checked or written anything.
        QVariantList goods;
        for (const OrderLine& l : o.lines) goods << Val(l.GoodCd);
        database::LockGoodSubRows(*gAdoConn, goods);
        const bool open = IsOpen(o.header.RStatus.trimmed());
        if (open) RequirePeriod(o.header);
        QVariant custCd = Val(o.header.CustCd);
        if (o.writeCustomer) custCd = WriteCustomer(o.customer);
        // A stored order's old lines go before its row is written: the
        // order procedure checks the lines it finds against a moved period,
        // and the new lines are checked as they are written.
        if (!o.isNew)
          gAdoConn->Execute(QStringLiteral("DELETE FROM RentOrderSub WHERE RentKey = ?"), {Val(o.header.RentKey)});
        QString rentCd;
        QVariantList stored;
        const qint64 key = WriteHeader(o, custCd, rentCd, stored);
        WriteLines(o, key, stored);
        trans.Commit();
        r.ok = true;
        r.rentKey = key;
        r.custCd = custCd.toLongLong();
        r.rentCd = rentCd;
      },
      [&](const DbError& e) {
        if (const auto* f = dynamic_cast<const Failure*>(&e)) r.clashLine = f->clashLine;
        // The line procedure's own clash refusal names the line too.
        else if (e.Description().startsWith(kOrderWriteClashPrefix)) r.clashLine = -1;
      });
  return r;
}

}  // namespace orders
