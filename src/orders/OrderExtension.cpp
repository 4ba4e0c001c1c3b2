/*
 * Writes a partial extension as a new order in one transaction, and tells beforehand whether the
 * old order may be extended. WriteExtension locks the goods, compares the start with the stored
 * return, checks clashes, prices the lines, then writes the head and its lines. Each step relies
 * on the one before, and a thrown DbError undoes them all. A Refusal is such an error that also
 * carries the dialog title. The testing hooks let a caller step in at a line or a price.
 */
#include "orders/OrderExtension.h"
#include "orders/OrderWrite.h"
#include "orders/WriteFrame.h"

#include "core/DBConnect.h"
#include "core/ModfuncModule.h"
#include "database/RentPeriod.h"
#include "database/RowLocks.h"
#include "database/procedures/order_write.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"

#include <QHash>
#include <QSet>

using namespace adodb;

namespace orders {

const QString kNoPriceTitle = QStringLiteral("연장요금");

namespace {
const QString kExtensionGoneMessage =
    QStringLiteral("부분연장 : 연장하실 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
}  // namespace

namespace testing {
namespace {
// The function-local static is built on first use, so the hook is ready whatever order the
// program's globals start in; the returned reference lets the setter replace it.
ExtensionLineHook& OrderExtensionHook() {
  static ExtensionLineHook h;
  return h;
}
}  // namespace
// Hands back the previous hook so that the caller can put it back afterwards.
ExtensionLineHook SetExtensionLineHook(ExtensionLineHook hook) {
  ExtensionLineHook old = std::move(OrderExtensionHook());
  OrderExtensionHook() = std::move(hook);
  return old;
}
namespace {
ExtensionPriceHook& PriceHook() {
  static ExtensionPriceHook h;
  return h;
}
}  // namespace
ExtensionPriceHook SetExtensionPriceHook(ExtensionPriceHook hook) {
  ExtensionPriceHook old = std::move(PriceHook());
  PriceHook() = std::move(hook);
  return old;
}
// PriceHook is local to this file, so other code triggers it through here; with no hook set
// nothing happens.
void RunExtensionPriceHook(int row) {
  if (PriceHook()) PriceHook()(row);
}
}  // namespace testing

// Mode 1 adds 10 percent on top, rounding halves away from zero: 1005 gives VAT 101 and -1005
// gives -101, with net unchanged. Mode 2 takes the VAT out of the amount, so net shrinks. In other
// modes VAT stays 0.
void SplitLineVat(qint64 amount, int taxMode, qint64& net, qint64& vat) {
  net = amount;
  vat = 0;
  if (amount == 0) return;
  if (taxMode == 1) {
    vat = amount >= 0 ? (amount + 5) / 10 : -((-amount + 5) / 10);
  } else if (taxMode == 2) {
    SplitVatIncluded(amount, net, vat);
  }
}

// Ends with a line break so that the paragraphs of several lines can simply be joined.
QString ClashParagraph(const QString& goodNm, const QString& serialNo) {
  return QStringLiteral("※ 예약불가 상품 : ") + goodNm.trimmed() + QStringLiteral(", 시리얼넘버 : ") + serialNo.trimmed() +
         QStringLiteral("\r\n");
}

// Opens with the same words that WriteExtension's error handler looks for in a procedure's
// message, so keep the two in step.
QString ClashRefusal(const QString& paragraphs) {
  return QStringLiteral("대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     "
                        "\r\n\r\n") +
         paragraphs;
}

namespace {

// A refusal that the dialog shows under its own title.
struct Refusal : DbError {
  // Being a DbError, it takes the same rollback path as a database failure; the handler recovers
  // the title by a dynamic_cast.
  Refusal(const QString& title, const QString& text) : DbError(kErrProcedure, text), title(title) {}
  QString title;
};

void In(Command& cmd, const char* name, int type, const QVariant& v) {
  cmd.Append(cmd.CreateParameter(QLatin1String(name), type, adParamInput, 0, v));
}

// The lines of the new order, in grid order; an error goes up to the one rollback.
void SaveExtensionLines(qint64 rentKey, const ExtensionWrite& x, const QList<ExtensionStoredLine>& amounts) {
  QList<OrderLine> lines;
  for (int i = 0; i < x.lines.size(); ++i) {
    // The hook gets the line number from 1 up. No line is written until the loop is done, so an
    // error thrown here comes after the head but before any line.
    if (testing::OrderExtensionHook()) testing::OrderExtensionHook()(i + 1);
    OrderLine line;
    line.GoodCd = x.lines[i].GoodCd;
    line.RSerialNo = x.lines[i].RSerialNo;
    line.RBarCode = x.lines[i].RBarCode;
    line.GoodAmt = amounts[i].goodAmt;
    line.GoodVat = amounts[i].goodVat;
    lines << line;
  }
  WriteNewOrderLines(rentKey, lines, x.adminCd);
}

}  // namespace

bool ExtensionAllowed(qint64 rentKey) {
  // A failed open is tried once more before giving up.
  if (!DBOpenConnection() && !DBOpenConnection()) return false;
  Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT RStatus FROM RentOrder WHERE RentKey = ?"), {rentKey})) return false;
  const bool gone = rs.Eof();
  // The status is read only when a row exists; "4" marks a cancelled order.
  const bool cancelled = !gone && rs.Text(0).trimmed() == QLatin1String("4");
  // Both answers are already held in booleans, so the connection can be closed before the message
  // box waits for the user.
  DBCloseAll();
  if (!gone && !cancelled) return true;
  MsgBox(gone ? kExtensionGoneMessage : database::orders::kExtensionCancelledMessage, vb::vbOKOnly + vb::vbCritical,
         QStringLiteral("부분반납"));
  return false;
}

// `ok` is set only after the commit, so callers should read the key, code, lines and total only
// when it is true.
ExtensionResult WriteExtension(const ExtensionWrite& x) {
  ExtensionResult r;
  WriteInOneTransaction(
      r,
      [&](DBTransaction& trans) {
        QVariantList goods;
        for (const ExtensionLine& l : x.lines) goods << l.GoodCd;
        // Locked before the clash check, so another writer taking the same locks cannot book these
        // goods between the check and the write.
        database::LockGoodSubRows(*gAdoConn, goods);

        // The start is the old order's return as stored; a form that shows
        // another one has changes not saved yet.
        const ResultData old = gAdoConn->Query(
            QStringLiteral("SELECT E_Dt, E_Time, E_Min FROM RentOrder WHERE RentKey = ?"), {x.oldRentKey});
        if (old.rows.isEmpty())
          throw DbError(kErrProcedure, kExtensionGoneMessage);
        const QVariantList& o = old.rows.first();
        const QString start = rentperiod::Point(x.sDt.trimmed(), x.sTime.trimmed() + x.sMin.trimmed());
        const QString stored = rentperiod::Point(o.value(0).toString(), o.value(1).toString() + o.value(2).toString());
        // The empty test matters: two points that could not be formed would otherwise compare
        // equal and pass.
        if (start.isEmpty() || start != stored)
          throw DbError(kErrProcedure, QStringLiteral("부분연장 : 대여건의 반납일시가 저장된 반납일시와 다릅니다. "
                                                      "대여건을 먼저 저장하신후 다시 진행하여 주십시오."));
        const QString end = rentperiod::Point(x.eDt.trimmed(), x.eTime.trimmed() + x.eMin.trimmed());

        // The clash check of every line, as the dialog made it, and then
        // their prices, one call each for all the lines.
        QStringList keys;
        for (const ExtensionLine& l : x.lines) keys << QString::number(l.GoodCd.toLongLong());
        // Without lines the procedure is not executed and the result is simply empty.
        const auto rowsOf = [&](Command& cmd) { return keys.isEmpty() ? QList<QVariantList>() : cmd.Execute().rows; };
        Command& check = DBNewProcedure(QStringLiteral("sGet_ReserveTargets_Check"));
        In(check, "@SDt", adChar, start.left(10));
        // Cuts hour and minute out of the point without the colon: "2024-05-01 09:30" gives
        // "0930". The price call below wants "09:30" and takes five characters instead.
        In(check, "@STime", adChar, start.mid(11, 2) + start.mid(14, 2));
        In(check, "@EDt", adChar, x.eDt.trimmed());
        In(check, "@ETime", adChar, x.eTime.trimmed() + x.eMin.trimmed());
        In(check, "@TermMin", adInteger, 0);
        In(check, "@GoodCds", adVarChar, keys.join(u','));
        In(check, "@RentKey", adInteger, x.oldRentKey);
        QSet<qint64> free;
        for (const QVariantList& row : rowsOf(check)) free.insert(row.value(0).toLongLong());
        // Clashes are gathered over all lines before the refusal, so the user sees every blocked
        // item at once.
        QString clashes;
        for (const ExtensionLine& l : x.lines)
          if (!free.contains(l.GoodCd.toLongLong())) clashes += ClashParagraph(l.GoodNm, l.RSerialNo);
        if (!clashes.isEmpty()) throw Refusal{QStringLiteral("대여불가!!!"), ClashRefusal(clashes)};

        // The prices, with the VAT mode, in whole won.
        Command& price = DBNewProcedure(QStringLiteral("sGet_RentAmts"));
        In(price, "@SDt", adChar, start.left(10));
        In(price, "@STime", adChar, start.mid(11, 5));
        In(price, "@EDt", adChar, x.eDt.trimmed());
        In(price, "@ETime", adChar, x.eTime.trimmed() + u':' + x.eMin.trimmed());
        In(price, "@GoodCds", adVarChar, keys.join(u','));
        In(price, "@RentAmtType", adVarChar, GetRentAmtType());
        QHash<qint64, qint64> rents;
        for (const QVariantList& row : rowsOf(price)) rents.insert(row.value(0).toLongLong(), row.value(1).toLongLong());
        for (const ExtensionLine& l : x.lines) {
          // A key the procedure did not return reads as 0 and is refused like a zero price. Unlike
          // the clash check, this stops at the first such line.
          const qint64 amount = rents.value(l.GoodCd.toLongLong());
          if (amount <= 0)
            throw Refusal{kNoPriceTitle,
                          QStringLiteral("연장요금 : 대여요금이 없는 상품이 있습니다. 상품의 대여요금을 확인하여 "
                                         "주십시오.!!!\r\n\r\n※ 요금없음 상품 : ") +
                              l.GoodNm.trimmed() + QStringLiteral(", 시리얼넘버 : ") + l.RSerialNo.trimmed()};
          ExtensionStoredLine s;
          SplitLineVat(amount, x.taxMode, s.goodAmt, s.goodVat);
          // Net plus VAT holds in either tax mode: 10000 in mode 1 adds 11000, while in mode 2 it
          // is split into two parts first.
          r.total += s.goodAmt + s.goodVat;
          r.lines << s;
        }

        Command& head = DBNewProcedure(QStringLiteral("sI_RentReNew"));
        KeyParameter(head, QStringLiteral("@RentKey"), true, QVariant());
        In(head, "@OldRentKey", adInteger, x.oldRentKey);
        // The three RentS parameters take the end of the extension, not its start; the old order
        // is identified by @OldRentKey.
        In(head, "@RentSDt", adChar, TextOrNull(x.eDt));
        In(head, "@RentSTime1", adChar, TextOrNull(x.eTime));
        In(head, "@RentSTime2", adChar, TextOrNull(x.eMin));
        // FormatElapsed is given seconds, so the minutes are multiplied by 60: 90 minutes go in as
        // 5400.
        In(head, "@RentDateNm", adVarChar,
           TextOrNull(FormatElapsed(double(rentperiod::MinutesBetween(start, end)) * 60)));
        // With no lines there is no first goods, so NULL is passed rather than reading an empty
        // list.
        In(head, "@RGoodCd", adInteger, x.lines.isEmpty() ? QVariant() : x.lines.first().GoodCd);
        In(head, "@RentCnt", adInteger, qint64(x.lines.size()));
        In(head, "@RentAmt", adInteger, r.total);
        In(head, "@RentToTalAmt", adInteger, r.total);
        // Held within 0 to 2, so -1 is stored as 0, in line with SplitLineVat adding no VAT for
        // it.
        In(head, "@RTaxType", adChar, QString::number(qBound(0, x.taxMode, 2)));
        In(head, "@AdminCd", adInteger, x.adminCd);
        // The new key is needed by the lines and by the RentCd query, so the head must be written
        // first.
        const qint64 key = ExecuteForKey(head, QStringLiteral("@RentKey"), kNoRentKeyMessage);

        // Lines 1, 2, 3 ... in grid order; the first one's goods is @RGoodCd.
        SaveExtensionLines(key, x, r.lines);
        // Read inside the transaction, so an error thrown here still rolls the new order back.
        const ResultData cd = gAdoConn->Query(QStringLiteral("SELECT RentCd FROM RentOrder WHERE RentKey = ?"), {key});
        trans.Commit();
        r.ok = true;
        r.rentKey = key;
        r.rentCd = cd.rows.isEmpty() ? QString() : cd.rows.first().value(0).toString();
      },
      [&](const DbError& e) {
        if (const auto* f = dynamic_cast<const Refusal*>(&e)) r.refusalTitle = f->title;
        // The line procedure's own clash check, under the same locks.
        else if (e.Description().startsWith(QStringLiteral("대여불가! :"))) r.refusalTitle = QStringLiteral("대여불가!!!");
      });
  // Lines priced before a later failure are already in the result; clearing them keeps a failed
  // write from returning half a list and a partial total.
  if (!r.ok) {
    r.lines.clear();
    r.total = 0;
  }
  return r;
}

}  // namespace orders
