// A goods sale as its editor saves it: the header, its lines, the goods they
// sell and the cash-book row of its payment, in one transaction.
//
//   goodssale::Sale s;  s.custCd = 7; s.saleDt = "2024-03-05"; s.lines = {...};
//   if (const auto key = goodssale::StoreSale(s)) ... *key is the SaleID
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace goodssale {

struct SaleLine {
  std::optional<qint64> goodCd;  // Sale_Sub.SaleCd
  qint64 cnt = 0, unit = 0, amt = 0, vat = 0, total = 0;
  QString remark;
};

// The header; missing numbers and empty texts are stored as NULL.
struct Sale {
  qint64 saleId = 0;  // 0: a new sale
  std::optional<qint64> custCd;
  QString custNm;  // the buyer's name, the counterpart of the cash-book row
  QString saleDt;
  QString vat = QStringLiteral("0");  // "0" none, "1" included, "2" added
  std::optional<qint64> cnt, amt, vatAmt, totalAmt;
  QString paidDt;
  std::optional<qint64> paidType, paidAmt;
  QString vatStatus = QStringLiteral("0");
  QString sendDt;
  std::optional<qint64> sendCorp, sendAmt;
  QString sendNo, remark;
  QList<SaleLine> lines;  // SaleSeq 1..n in this order
};

// The cash-book account item of a sale's payment ("기타수입").
inline constexpr qint64 kSaleCashItem = 10;

// Writes the sale on the open connection in one transaction: the header
// (sI_SaleMst or sU_SaleMst, the session's branch and user), every line
// (sI_SaleSub), and, when something is paid, the sale's own income row
// through the cash writer (dated the payment date, else the sale date);
// nothing paid drops that row. Stops at the first failure, which
// DBErrorMessage has reported, and leaves nothing stored. Gives the SaleID.
// An edit whose sale is gone (deleted elsewhere) writes nothing, reports
// SaleGoneMessage() and sets `gone`.
std::optional<qint64> StoreSale(const Sale& sale, bool* gone = nullptr);
// "판매 수정 : 수정할 판매내역이 없습니다. ..."
QString SaleGoneMessage();

// A goods item on a line of an open order (reserved or out on rental).
struct GoodsOnOrder {
  QString goodCd, goodMNo, goodNm;
  QString rentCd, status, statusNm;  // the order's contract number, RStatus and its name
  QString custNm;
  QString start, end;  // "YYYY-MM-DD HH:MM"
};
// The open orders' lines of the goods `goodCds` (empty: of every item), less
// the goods on sale `saleId`'s stored lines (0: none), on the open
// connection; a failed read is reported and gives none.
QList<GoodsOnOrder> GoodsOnOrders(const QStringList& goodCds, qint64 saleId);
// The question before such goods are sold: each item with its order's
// contract number, customer, period and status.
QString GoodsOnOrdersQuestion(const QList<GoodsOnOrder>& taken);

}  // namespace goodssale
