// The write of one rental order: its customer, its header row and its goods
// lines, in one transaction on the shared tenant connection.
//
// The order form fills an OrderWrite from its controls and calls WriteOrder;
// the rules the database owns (contract numbers, stamps, the customer's
// running totals, double booking) are applied by the procedures it calls.
//
// Values: a null QVariant is written as NULL. Texts are trimmed and an empty
// text is written as NULL; the amounts that are never NULL default to 0.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace orders {

// The RentOrder columns that the insert and update procedures fill, named as
// the columns (and their @-parameters). RentKey is read for an existing order.
struct OrderHeader {
  QVariant RentKey;          // existing order: its key; new order: ignored
  QString RStatus = QStringLiteral("0");  // "0".."4"
  QString RType = QStringLiteral("0");    // "0".."4"
  QVariant RentCd;           // contract number; null/empty: numbered by the database when automatic
  QVariant OrderDt;          // "YYYY-MM-DD"
  QVariant S_Dt, S_Time, S_Min;  // "YYYY-MM-DD", "HH", "MM"
  QVariant E_Dt, E_Time, E_Min;
  QVariant RentDateNm;
  QVariant InShip, OutShip;  // null: "당사방문"
  QVariant InAgentCd, OutAgentCd;
  QVariant CustCd;           // used when the customer is not written (writeCustomer false)
  QVariant RateCnt;          // per cent, may carry decimals
  QVariant RateAmt;
  QVariant RateNm;
  QVariant RGoodCd;          // null: the first line's GoodCd
  QVariant RentCnt;          // null: the number of lines
  QVariant RentAmt;
  QVariant RentToTalAmt;
  QString RTaxType = QStringLiteral("0");
  QVariant OverTime;
  QVariant OverMoney;
  QVariant InDt, OutDt;      // "YYYY-MM-DD HH:MM"
  QVariant InAdminCd, OutAdminCd;
  QString OrderAddChk[6] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  qint64 OrderAddAmt[6] = {0, 0, 0, 0, 0, 0};
  QVariant SendCoprCd;
  QVariant SendDt;
  QVariant SendNo;
  QString SendStatus = QStringLiteral("0");
  QVariant UseRemark1, UseRemark2;
  QVariant OrderNm, OrderTelNo;
  QVariant B_CustNm, B_TelNo;
  QVariant Remark;
  QVariant ApproveCd, ApproveDt;  // sent only by the Corlin procedures
  QVariant RAgentCd;         // gAgentCd; null (or 0) for the head office
  QVariant AdminCd;          // gAdminCd (0 for the master login)
  // The care-equipment claim: ordering party, care recipient, long-term-care
  // number and the ordering party's order number.
  QVariant SuOrderParty, SuCareNm, SuCareNo, SuOrderNo;
};

// One RentOrderSub row; RSeq is the line's position (1, 2, 3 ...).
struct OrderLine {
  QVariant GoodCd;
  QVariant RSerialNo;
  QVariant RBarCode;
  qint64 GoodAmt = 0;
  qint64 GoodVat = 0;
  QString GoodNm;            // for the clash message only; empty: read from Good_Sub
  // The line's care-equipment claim: vendor and its business number, product
  // code, fee per cent (a number) and whole days of use.
  QVariant SuVendorNm, SuVendorRegNo, SuProductCd, SuFeeRate, SuUseDays;
  // The client firm's approval of the line: the approving branch (null or 0:
  // the head office) and when it approved ("YYYY-MM-DD"; null: still open).
  QVariant ApproveAgentCd, LineApproveDt;
};

// The customer values of the order form (sI_Customer_RENT / sU_Customer_RENT).
struct OrderCustomer {
  QVariant CustCd;           // null or empty: a new customer is inserted
  QString CustStatus = QStringLiteral("0");
  QString CustType = QStringLiteral("0");
  QVariant CustNm, CorpNm, RePreNm;
  QVariant JuminNo;          // stored as typed, cut to 14 characters
  QVariant TelNo, HPhoneNo;
  QVariant CustLevel;
  // An update leaves the stored level as it is (no level chosen in the form).
  bool KeepLevel = false;
  QVariant Zipcode, Address1, Address2, MailAddr;
  QVariant AgentCd;          // gAgentCd; null (or 0) for the head office
  QVariant BCustNm, BTelNo;
  QString TaxType = QStringLiteral("1");  // "1" for CbTax "없음" and "별도", "2" for "포함"
  QVariant Remark;
  QVariant AdminCd;
};

struct OrderWrite {
  bool isNew = true;         // pboolAdd: insert (sI_Reserve) or update (sU_Reserve)
  bool corlin = false;       // the licensee is Corlin: the _Corlin procedures
  bool writeCustomer = true; // false: header.CustCd is used as it is
  OrderCustomer customer;
  OrderHeader header;
  QList<OrderLine> lines;
};

struct WriteResult {
  bool ok = false;
  qint64 rentKey = 0;        // the order's key (new or existing)
  qint64 custCd = 0;         // the customer's key after the write (0: none)
  QString rentCd;            // the contract number as stored
  long errorNumber = 0;      // 50000 for a refusal of the database
  QString error;             // the failure text, as DBErrorMessage shows it
  int clashLine = 0;         // 1-based line that is booked elsewhere; 0: no clash; -1: a clash, line unknown
};

// Writes the order on gAdoConn, which the caller has opened (DBOpenConnection):
// customer, header, removal of the old lines and the new lines, in ONE
// transaction. For an open status ("0", "1") the goods rows are locked and
// every line's availability is checked again inside that transaction; a clash
// refuses the save with the clash message. Any failure rolls everything back
// and nothing is written. Shows no message: on failure the caller reports
// DBErrorMessage(result.errorNumber, result.error).
WriteResult WriteOrder(const OrderWrite& order);

// Writes the goods lines 1, 2, 3 ... of a new order on gAdoConn, inside the
// caller's transaction that holds their goods locked, in a few statements
// whatever their number; each item is checked as sI_ReserveSub checks it and
// a clash refuses them all. Throws DbError.
void WriteNewOrderLines(qint64 rentKey, const QList<OrderLine>& lines, const QVariant& adminCd);

// The clash message for a line: goods name and serial number.
QString ClashMessage(const QString& goodNm, const QString& serialNo);
extern const QString kClashTitle;  // "대여불가!!!"
// The refusal of a write whose procedure handed back no order key.
extern const QString kNoRentKeyMessage;


namespace testing {
// Called before each line is written (1-based); a test throws from it to
// make that line fail. Returns the hook it replaces.
using LineHook = std::function<void(int seq)>;
LineHook SetLineHook(LineHook hook);
}  // namespace testing

}  // namespace orders
