// The write of a partial extension: a new order for some goods of a stored
// order, from that order's return to a new return, with its lines, in one
// transaction on the shared tenant connection.
//
// Inside the transaction the goods rows are locked first; then every line is
// checked for a clash and priced again, over the period the new order will
// carry, so what is stored is what the rules say at that moment. A clash, a
// line without a price or any failure rolls everything back.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace orders {

struct ExtensionLine {
  QVariant GoodCd;
  QString GoodNm;     // for the refusal texts
  QString RSerialNo;
  QString RBarCode;
};

struct ExtensionWrite {
  qint64 oldRentKey = 0;
  // The start as the dialog shows it: the old order's return.
  QString sDt, sTime, sMin;
  // The new return.
  QString eDt, eTime, eMin;
  int taxMode = 0;    // 0 "없음", 1 "별도", 2 "포함"
  QVariant adminCd;   // gAdminCd
  QList<ExtensionLine> lines;  // the chosen lines, in grid order
};

struct ExtensionStoredLine {
  qint64 goodAmt = 0;
  qint64 goodVat = 0;
};

struct ExtensionResult {
  bool ok = false;
  qint64 rentKey = 0;   // the new order
  QString rentCd;       // its contract number as stored (empty: none)
  QList<ExtensionStoredLine> lines;
  qint64 total = 0;     // the sum of the stored lines
  // A refusal the dialog shows with its own title: "대여불가!!!" for a clash,
  // "연장요금" for a line without a price; empty for any other failure, which
  // goes to DBErrorMessage(errorNumber, error).
  QString refusalTitle;
  long errorNumber = 0;
  QString error;
};

// Rent and VAT of a line in whole won: "별도" adds a tenth (halves away from
// zero), "포함" splits the amount (SplitVatIncluded); "없음" has no VAT.
void SplitLineVat(qint64 amount, int taxMode, qint64& net, qint64& vat);

// The paragraph of one line that cannot be booked, ending in a line break.
QString ClashParagraph(const QString& goodNm, const QString& serialNo);
// The whole clash refusal: the heading, a blank line and the paragraphs.
QString ClashRefusal(const QString& paragraphs);
extern const QString kNoPriceTitle;  // "연장요금"

// The "부분반납" command's check of the stored order: false, after its
// message, when the order is gone or cancelled (or the read failed).
bool ExtensionAllowed(qint64 rentKey);

// Writes the extension on gAdoConn, which the caller has opened. Shows no
// message.
ExtensionResult WriteExtension(const ExtensionWrite& x);

namespace testing {
// Called before each line is written (1-based); a test throws from it.
using ExtensionLineHook = std::function<void(int seq)>;
ExtensionLineHook SetExtensionLineHook(ExtensionLineHook hook);
// Called before the dialog prices a grid row; a test throws from it to stand
// for a failing price call.
using ExtensionPriceHook = std::function<void(int row)>;
ExtensionPriceHook SetExtensionPriceHook(ExtensionPriceHook hook);
void RunExtensionPriceHook(int row);
}  // namespace testing

}  // namespace orders
