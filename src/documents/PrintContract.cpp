// The rental contract in three layouts (A, B, C), each with its own header
// cells and goods lines; layout B also prices each line by the day count and
// lists the consumables of the order's items.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/ResidentNoMask.h"
#include "database/procedures/customers.h"

#include <QDate>

namespace documents {

namespace {

// Where each layout shows the shop.
ShopCells ShopCellsOf(const QString& layout) {
  // The layout choices in these functions share one pattern: A and B are named, and anything else
  // is handled as C. A further layout needs its own branch in each of them.
  if (layout == "A") return {"E3", "E4", "E5", "E6"};
  if (layout == "B") return {"D5", "D6", "D7", "D8"};
  return {"D3", "K3", "D4", "K4"};
}

// "YYYY년 MM월 DD일" with `gap` between the parts; empty for no date.
QString ContractDate(const QString& date, const QString& gap) {
  // Only the first ten characters count, so a time after the date does no harm: "2024-05-10 09:00"
  // with a gap of one space gives "2024년 05월 10일".
  const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return {};
  return d.toString(QStringLiteral("yyyy년")) + gap + d.toString(QStringLiteral("MM월")) + gap +
         d.toString(QStringLiteral("dd일"));
}

// A three-character name spread over the seal line of the firm's block.
QString SpreadName(const QString& name) {
  if (name.size() != 3) return name;
  // Three characters become nineteen: six spaces, then the characters with five spaces between
  // them. A name of another length is returned unchanged.
  return QString(6, u' ') + name[0] + QString(5, u' ') + name[1] + QString(5, u' ') + name[2];
}

// The phone and the mobile phone, with a comma between them when the phone
// is more than one character.
QString PhoneAndMobile(const RowTexts& r) {
  const QString tel = r.value("TelNo");
  return tel + (tel.size() > 1 ? QStringLiteral(",") : QString()) + r.value("HPhoneNo");
}

double NumberOf(const QString& text) {
  QString t = text.trimmed();
  t.remove(u',');
  return t.toDouble();
}

void FillContractA(const RowTexts& r, PrintSheets& s) {
  // Labels and values are paired by index in the loop below, so both lists of a customer type must
  // keep the same order and four entries. They land in rows 26 to 29.
  const bool person = r.value("CustType") == "0";
  const QStringList labels = person ? QStringList{"주민등록번호", "주소", "성명", "연락처"}
                                    : QStringList{"상호", "주소", "사업자등록번호", "대표이사"};
  const QStringList values =
      person ? QStringList{r.value("JuminNo"), r.value("Address"), r.value("CustNm"), PhoneAndMobile(r)}
             : QStringList{r.value("CorpNm"), r.value("Address"), r.value("JuminNo"), SpreadName(r.value("RePreNm"))};
  for (int i = 0; i < 4; ++i) {
    s.Set(26 + i, 3, labels[i]);
    s.Set(26 + i, 5, values[i]);
  }
  // Written for a firm only; for a person the cell is not touched.
  if (!person) s.Set(31, 1, QStringLiteral("연대보증인 (인수자)"));
  s.Set(46, 1, QStringLiteral("계약 일자 : ") + ContractDate(r.value("S_Dt"), QStringLiteral(" ")));
}

// A firm's customer is named by the firm, with its business number.
bool IsFirm(const RowTexts& r) { return r.value("CustType") == "1"; }

void FillContractB(const RowTexts& r, PrintSheets& s) {
  const bool firm = IsFirm(r);
  // Each of these two holds a date and a time in one text. The first ten and the last five
  // characters are taken apart: "2024-05-10 14:30" fills L7 with "2024-05-10" and O7 with "14:30".
  // The text therefore has to end in the hour and minute.
  const QString inDt = r.value("InDt"), outDt = r.value("OutDt");
  const QList<QPair<const char*, QString>> cells{
      {"L1", r.value("RentCd")},
      {"L2", r.value("OrderDt")},
      {"L5", r.value("S_Dt")},
      {"L6", r.value("E_Dt")},
      {"O5", r.value("S_Time") + u':' + r.value("S_Min")},
      {"O6", r.value("E_Time") + u':' + r.value("E_Min")},
      {"L7", inDt.left(10)},
      {"O7", inDt.right(5)},
      {"L8", outDt.left(10)},
      {"O8", outDt.right(5)},
      {"C10", firm ? QStringLiteral("상호") : QStringLiteral("성명")},
      {"D10", firm ? r.value("CorpNm") : r.value("CustNm")},
      {"C11", firm ? QStringLiteral("사업자등록번호") : QStringLiteral("주민번호")},
      {"D11", r.value("JuminNo")},
      {"D12", r.value("Address")},
      {"J10", r.value("TelNo")},
      {"J11", r.value("OrderNm")},
      {"J12", r.value("B_CustNm")},
      {"M10", r.value("MailAddr")},
      {"M11", r.value("OrderTelNo")},
      {"M12", r.value("B_TelNo")},
      {"D56", ContractDate(r.value("S_Dt"), QString(15, u' '))}};
  for (const auto& [cell, text] : cells) s.Set(cell, text);
}

// Cells are addressed by row and column here, where layout B uses cell names. "Address" is not a
// column of the query; PrintContract adds it to the row before this runs.
void FillContractC(const RowTexts& r, PrintSheets& s) {
  const bool firm = IsFirm(r);
  s.Set(2, 14, ContractDate(r.value("OrderDt"), QStringLiteral(" ")));
  s.Set(5, 3, firm ? QStringLiteral("상호") : QStringLiteral("성명"));
  s.Set(5, 4, firm ? r.value("CorpNm") : r.value("CustNm"));
  s.Set(6, 3, firm ? QStringLiteral("사업자등록번호") : QStringLiteral("주민번호"));
  s.Set(6, 4, r.value("JuminNo"));
  s.Set(7, 4, r.value("Address"));
  // The seal mark is printed whether or not there is a representative's name.
  s.Set(8, 4, r.value("RePreNm") + QStringLiteral("   (인)"));
  s.Set(10, 4, r.value("S_Dt"));
  s.Set(10, 11, r.value("E_Dt"));
  s.Set(40, 1, r.value("Remark"));
}

// Goods are merged by name, so different GoodCd values with one name share a line, placed where
// the first of them stands in the order. nAmt is an average cut to a whole number: amounts of
// 10000, 10000 and 10001 give nSum 30001 and nAmt 10000. Count times nAmt can thus fall short of
// nSum, which is the exact figure. An order line whose good has no Good_Sub row is left out by the
// inner join.
const QString kContractGoodsGrouped = QStringLiteral(
    "SELECT S.GoodNm AS GoodMstNm, COUNT(*) AS nCnt, "
    "CAST(SUM(COALESCE(A.GoodAmt, 0)) AS BIGINT) / COUNT(*) AS nAmt, "
    "CAST(SUM(COALESCE(A.GoodAmt, 0)) AS BIGINT) AS nSum "
    "FROM RentOrderSub A INNER JOIN Good_Sub S ON S.GoodCd = A.GoodCd "
    "WHERE A.RentKey = ? GROUP BY S.GoodNm ORDER BY MIN(A.RSeq)");
// One row for each order line, in the order's sequence. The two prices come from the good's own
// record, not from the amount on the order, and FillContractLines picks one of them.
const QString kContractGoodsPerItem = QStringLiteral(
    "SELECT S.GoodNm AS GoodMstNm, 1 AS nCnt, A.RBarCode AS SRBarCode, COALESCE(A.GoodVat, 0) AS nVmt, "
    "COALESCE(S.AmtT12, 0) AS AmtT12, COALESCE(S.AmtD1, 0) AS AmtD1 "
    "FROM RentOrderSub A INNER JOIN Good_Sub S ON S.GoodCd = A.GoodCd WHERE A.RentKey = ? ORDER BY A.RSeq");
// Current and superseded replacements alike.
const QString kContractConsumables = QStringLiteral(
    "SELECT P.SpNm AS SSPM, COUNT(*) AS SSCNT FROM Good_Service G "
    "INNER JOIN RentOrderSub A ON A.GoodCd = G.GoodCd INNER JOIN Good_Supply P ON P.SupplyID = G.SupplyID "
    "WHERE A.RentKey = ? GROUP BY G.SupplyID, P.SpNm ORDER BY P.SpNm");

// The totals' cells of each layout: the rent, the VAT and what is to pay.
struct ContractTotals {
  const char* rent;
  const char* vat;
  const char* pay;
};
ContractTotals ContractTotalsOf(const QString& layout) {
  if (layout == "A") return {"G23", "G24", "G25"};
  if (layout == "B") return {"D38", "L38", "L40"};
  return {"L36", "L37", "L38"};
}

// Reads the goods, and for layout B the consumables, then writes totals and lines through
// LinePages. Of the three texts prepared first, layout A prints the period, B the days and C the
// rental days.
void FillContractLines(const QString& layout, const RowTexts& r, qint64 key, PrintSheets& s) {
  // The days are counted from the hours between start and end and kept as text, since the price
  // choice for layout B compares them with "0.5".
  const QString days = GetRentDaysText(QString::number(
      HoursCrossed(r.value("S_Dt"), r.value("S_Time"), r.value("S_Min"), r.value("E_Dt"), r.value("E_Time"),
                   r.value("E_Min"))));
  const QString period = r.value("S_Dt") + u'~' + r.value("E_Dt");
  // The unit is taken off, so "3일" is printed as "3".
  QString rentalDays = r.value("RentDateNm");
  rentalDays.remove(QStringLiteral("일"));

  // A failed line query has been reported; the contract goes out with what it has.
  const QList<RowTexts> goods = ReadLines(layout == "B" ? kContractGoodsPerItem : kContractGoodsGrouped, key);
  const QList<RowTexts> supplies = layout == "B" ? ReadLines(kContractConsumables, key) : QList<RowTexts>{};
  // Goods and consumables share the same rows side by side, so the longer list sets the size:
  // three goods and five consumables need five rows.
  LinePages pages(s, LineTableOf(DocKind::Contract, layout), int(qMax(goods.size(), supplies.size())));
  pages.SetHeading(QStringLiteral("계약번호 ") + r.value("RentCd"),
                   (IsFirm(r) ? r.value("CorpNm") : r.value("CustNm")) + QStringLiteral(" 님"));
  // The order's own figures over all its lines.
  const ContractTotals at = ContractTotalsOf(layout);
  // The totals come from the order's row, not from the printed lines, so a line missing from the
  // goods query or a rounded average does not change them.
  pages.SetTotalValue(at.rent, GroupedWon(r.value("SupplyAmt")));
  pages.SetTotalValue(at.vat, GroupedWon(r.value("VatAmt")));
  pages.SetTotalValue(at.pay, GroupedWon(r.value("RentToTalAmt")));
  if (layout == "B") {
    pages.SetTotalValue("L39", GroupedWon(r.value("RateAmt")));
    pages.SetTotalValue("L41", GroupedWon(r.value("PaidToTalAmt")));
    pages.SetTotalValue("L42", GroupedWon(r.value("DelayAmt")));
  }
  for (int n = 0; n < goods.size(); ++n) {
    const RowTexts& line = goods[n];
    if (layout == "A") {
      // Lines are indexed from 0 but numbered from 1 on paper.
      pages.SetNumber(n, 1, n + 1);
      pages.Set(n, 2, line.value("GoodMstNm"));
      pages.SetValue(n, 5, line.value("nCnt"));
      pages.Set(n, 6, period);
      pages.SetValue(n, 7, line.value("nAmt"));
      pages.SetValue(n, 8, line.value("nSum"));
    } else if (layout == "B") {
      pages.Set(n, 3, line.value("GoodMstNm"));
      pages.Set(n, 5, line.value("SRBarCode"));
      pages.SetValue(n, 6, line.value("nCnt"));
      pages.Set(n, 7, days);
      // A day text of exactly "0.5" takes AmtT12; any other takes AmtD1. The price is not
      // multiplied here: a rental of three days shows AmtD1 once, with the days in the column
      // before it.
      pages.SetNumber(n, 8, NumberOf(line.value(days == "0.5" ? "AmtT12" : "AmtD1")));
    } else {
      pages.Set(n, 2, line.value("GoodMstNm"));
      pages.SetValue(n, 6, line.value("nCnt"));
      pages.Set(n, 9, rentalDays);
      pages.SetValue(n, 10, line.value("nAmt"));
      pages.SetValue(n, 12, line.value("nSum"));
    }
  }
  // Columns 11 and 14 lie to the right of the goods, which end at column 8, so line n can hold a
  // good and an unrelated consumable. For layouts A and C the list is empty and nothing is
  // written.
  for (int n = 0; n < supplies.size(); ++n) {
    pages.Set(n, 11, supplies[n].value("SSPM"));
    pages.SetValue(n, 14, supplies[n].value("SSCNT"));
  }
}

}  // namespace

// Describes the print as a job: one query for the order with its customer and the shop, and a fill
// that completes the row and passes it to the layout's own function. The goods are read only
// inside the fill.
QString PrintContract(const QString& rentKey) {
  const qint64 key = RecordKey(rentKey);
  PrintJob job;
  job.kind = DocKind::Contract;
  job.title = QStringLiteral("계약서 출력");
  // What is still due follows the one rule of what an order owes: refunds
  // given back, a monthly order's unpaid bills.
  job.mainSql = QStringLiteral(
                    "SELECT R.RentCd, R.OrderDt, R.S_Dt, R.S_Time, R.S_Min, R.E_Dt, R.E_Time, R.E_Min, R.InDt, "
                    "R.OutDt, R.OrderNm, R.OrderTelNo, R.B_CustNm, R.B_TelNo, R.Remark, R.RentDateNm, R.RateAmt, "
                    "C.CustNm, C.CorpNm, C.RePreNm, C.JuminNo, C.CustType, C.Address1, C.Address2, "
                    "C.TelNo, C.HPhoneNo, "
                    "C.MailAddr, R.NetPaidAmt AS PaidToTalAmt, %1 AS DelayAmt, R.RentToTalAmt, "
                    "(SELECT SUM(COALESCE(L.GoodAmt, 0)) FROM RentOrderSub L WHERE L.RentKey = R.RentKey) AS SupplyAmt, "
                    "(SELECT SUM(COALESCE(L.GoodVat, 0)) FROM RentOrderSub L WHERE L.RentKey = R.RentKey) AS VatAmt, %2 "
                    "FROM RentOrder R INNER JOIN Customer C ON C.CustCd = R.CustCd LEFT JOIN Setup Z ON 1 = 1 "
                    "WHERE R.RentKey = ?")
                    .arg(database::customers::OrderOwedSql(QStringLiteral("R")), ShopColumnsSql());
  // The key answers the single placeholder written in the query. The left join on 1 = 1 adds the
  // shop's columns and still returns the order when Setup has no row; the inner join means that an
  // order without its customer returns none.
  job.mainParams = {key};
  // The key is captured by value, so the fill does not depend on this function's locals.
  job.fill = [key](const PrintTemplate& t, const RowTexts& read, PrintSheets& s) {
    // A printed copy shows a resident number masked; a business number whole.
    RowTexts r = read;
    // Both inserts work on the copy and must come before the layout functions, which read
    // "JuminNo" and "Address" from it and do no masking or joining themselves.
    r.insert(QStringLiteral("JuminNo"), ListResidentNo(read.value("JuminNo")));
    r.insert(QStringLiteral("Address"), JoinAddress(read.value("Address1"), read.value("Address2")));
    if (t.layout == "A") FillContractA(r, s);
    else if (t.layout == "B") FillContractB(r, s);
    else FillContractC(r, s);
    FillShop(ShopCellsOf(t.layout), r, s);
    FillContractLines(t.layout, r, key, s);
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
