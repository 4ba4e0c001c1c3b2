// The order sheet, a hand-over receipt, in four layouts (A to D), each naming
// the shop; lines that the first sheet's table does not hold go on to
// continuation sheets.
#include "documents/Prints.h"
#include "documents/TemplatePrint.h"

#include "core/DBConnect.h"
#include "core/Globals.h"

namespace documents {

namespace {

// The name of a delivery method (InShip, OutShip) as the sheet prints it.
QString DeliveryName(const QString& code) {
  // The code is an index into this list: "0" gives 당사방문 and "2" gives 퀵서비스. The order of the names
  // is therefore part of the stored data's meaning, and a new method can only be appended at the
  // end.
  static const QStringList names{"당사방문", "택배배송", "퀵서비스", "자체운반", "화물운송"};
  bool ok = false;
  const int n = code.toInt(&ok);
  // toInt alone would also accept "02" or " 2", so the length test limits codes to a single
  // character. Empty text, letters and digits past the list, such as "7", all print 기타.
  return ok && code.size() == 1 && n >= 0 && n < names.size() ? names[n] : QStringLiteral("기타");
}

// "date hh:mm" of the start or the end: the date's last ten characters.
QString SheetDateTime(const RowTexts& r, const char* prefix) {
  // The prefix picks one of two column triples of the main row: "S" reads S_Dt, S_Time and S_Min,
  // "E" the same for the end. A start of "2024-05-01", "09" and "30" gives "2024-05-01 09:30".
  const QString p = QString::fromLatin1(prefix);
  return (r.value(p + "_Dt").right(10) + u' ' + r.value(p + "_Time") + u':' + r.value(p + "_Min")).trimmed();
}

// Where each layout names the shop.
ShopCells SheetShopCellsOf(const QString& layout) {
  // A layout other than A, B or C gets D's cells here, as in FillSheetHeader. SheetGoodsSql and
  // FillSheetLines name D and let the rest fall to the form that B and C share, so a new layout
  // needs its own branch in all four functions.
  if (layout == "A") return {"B24", "F24", "B25", "G25"};
  if (layout == "B") return {"C44", "F44", "C45", "F45"};
  if (layout == "C") return {"C14", "E14", "C15", "E15"};
  return {"D32", "N32", "D33", "AZ32"};
}

// Each value is looked up by the column name or alias that the main query in PrintOrderSheet gives
// it, so renaming an alias there means renaming it here. The cell addresses belong to the layout's
// template and have to move together with it.
void FillSheetHeader(const QString& layout, const RowTexts& r, PrintSheets& s) {
  FillShop(SheetShopCellsOf(layout), r, s);
  const QString address = JoinAddress(r.value("Address1"), r.value("Address2"));
  if (layout == "A") {
    const QString tel = r.value("TelNo");
    s.Set("B2", r.value("CustNm") + QStringLiteral("    ") + r.value("CorpNm"));
    // The comma goes in when the first number has more than one character, so an empty field or a
    // lone "-" is not followed by one.
    s.Set("B3", tel + (tel.size() > 1 ? QStringLiteral(",") : QString()) + r.value("HPhoneNo"));
    s.Set("G6", SheetDateTime(r, "S"));
    s.Set("G11", SheetDateTime(r, "E"));
    s.Set("B16", address);
    s.Set("A18", r.value("RentRemark"));
    s.Set("B21", r.value("UseRemark1"));
    s.Set("B22", r.value("UseRemark2"));
    s.Set("B23", r.value("SendNo"));
  } else if (layout == "B") {
    s.Set("I51", r.value("RegAdminNm"));
    s.Set("E6", r.value("CustNm"));
    s.Set("E7", r.value("RePreNm"));
    s.Set("E8", address);
    s.Set("B11", r.value("S_Dt"));
    s.Set("D11", r.value("E_Dt"));
    s.Set("B12", r.value("OrderNm"));
    s.Set("B20", r.value("RentRemark"));
  } else if (layout == "C") {
    // The name comes from a global and not from the row, so the same order printed by two people
    // shows two names.
    s.Set("C5", gAdminNm);  // who prints, not who registered
    s.Set("C6", r.value("S_Dt"));
    s.Set("C7", r.value("E_Dt"));
    s.Set("C10", r.value("CustNm"));
    s.Set("C11", r.value("B_CustNm"));
    s.Set("E11", r.value("B_TelNo"));
    s.Set("C12", address);
    s.Set("C13", r.value("RentRemark"));
  } else {
    s.Set("E3", r.value("RentCd"));
    s.Set("D5", r.value("CustNm"));
    s.Set("N5", r.value("OrderNm"));
    s.Set("AZ5", r.value("B_CustNm"));
    s.Set("D6", r.value("InDt"));
    s.Set("N6", r.value("OutDt"));
    s.Set("AZ6", r.value("RentDateNm"));
    s.Set("AS35", r.value("InAdminNm"));
    s.Set("AS36", r.value("OutAdminNm"));
    const QString outShip = r.value("OutShip");
    // An OutShip of "0" gives way to InShip; any other value wins. OutShip "0" with InShip "1"
    // prints 택배배송, while OutShip "2" prints 퀵서비스 whatever InShip holds. 당사방문 thus appears when
    // both are "0".
    s.Set("D37", DeliveryName(outShip == "0" ? r.value("InShip") : outShip));
  }
}

// A correlated subquery: it refers to alias S, so it works only inside a statement that has
// Good_Sub under that alias, as kSheetFrom does. A unit code without a BasicCode row gives a null
// name and does not drop the line.
const QString kSheetUnitName = QStringLiteral("(SELECT U.Value1 FROM BasicCode U WHERE U.BasicCd = S.GoodUnit)");
// The blanks at both ends matter, since the callers join column list, this text and the GROUP BY
// or ORDER BY directly. The one placeholder takes the order's key. The inner join leaves out lines
// whose GoodCd has no Good_Sub row.
const QString kSheetFrom = QStringLiteral(
    " FROM RentOrderSub A INNER JOIN Good_Sub S ON S.GoodCd = A.GoodCd WHERE A.RentKey = ? ");

// Every form takes the same single parameter, but the rows differ: A has one per goods name and
// unit, D one per barcode, B and C one per order line. The aliases are the names FillSheetLines
// reads.
QString SheetGoodsSql(const QString& layout) {
  // nAmt is the group's average per line, with a missing amount counted as 0. Both operands are
  // whole numbers, so the fraction is dropped: amounts of 10000, 10000 and 10001 give 30001 / 3 =
  // 10000. MIN(A.RSeq) puts each group where its first line stood.
  if (layout == "A")
    return QStringLiteral("SELECT S.GoodNm, ") + kSheetUnitName +
           QStringLiteral(" AS GoodUnitNm, COUNT(*) AS nCnt, CAST(SUM(COALESCE(A.GoodAmt, 0)) AS BIGINT) / COUNT(*) AS nAmt") +
           kSheetFrom + QStringLiteral("GROUP BY S.GoodNm, S.GoodUnit ORDER BY MIN(A.RSeq)");
  // Lines that share a barcode fold into one row and RCnt counts them. Name and serial number are
  // not grouped on, so MAX has to choose one value for each.
  if (layout == "D")
    return QStringLiteral("SELECT COUNT(*) AS RCnt, MAX(S.GoodNm) AS GoodNm, A.RBarCode, MAX(A.RSerialNo) AS RSerialNo") +
           kSheetFrom + QStringLiteral("GROUP BY A.RBarCode ORDER BY MIN(A.RSeq)");
  return QStringLiteral("SELECT S.GoodNm, ") + kSheetUnitName +
         QStringLiteral(" AS GoodUnitNm, (SELECT M.MstNm FROM Good_Mst M WHERE M.MstCd = S.MstCd_1) AS MstNm1, "
                        "A.GoodAmt AS nAmt, A.RSerialNo, A.RBarCode") +
         kSheetFrom + QStringLiteral("ORDER BY S.GoodNm, A.RSeq");
}

void FillSheetLines(const QString& layout, const RowTexts& r, qint64 key, PrintSheets& s) {
  // A failed query has been reported; the header goes out.
  const QList<RowTexts> lines = ReadLines(SheetGoodsSql(layout), key);
  // The pager is given the full line count before any line is set, so the query has to be read to
  // its end first.
  LinePages pages(s, LineTableOf(DocKind::OrderSheet, layout), int(lines.size()));
  pages.SetHeading(QStringLiteral("계약번호 ") + r.value("RentCd"), r.value("CustNm") + QStringLiteral(" 님"));
  for (int i = 0; i < lines.size(); ++i) {
    const RowTexts& line = lines[i];
    if (layout == "A") {
      pages.Set(i, 1, line.value("GoodNm"));
      pages.SetValue(i, 3, line.value("nCnt"));
      pages.Set(i, 4, line.value("GoodUnitNm"));
      pages.SetValue(i, 5, line.value("nAmt"));
    } else if (layout == "D") {
      // Counted as CellAddress counts letters, 14 is column N and 52 is AZ, the columns the header
      // fills at N5 and AZ5.
      pages.Set(i, 1, line.value("GoodNm"));
      pages.SetValue(i, 14, line.value("RCnt"));
      pages.Set(i, 38, line.value("RBarCode"));
      pages.Set(i, 52, line.value("RSerialNo"));
    } else {
      // The index i starts at 0, the printed number at 1.
      pages.SetNumber(i, 1, i + 1);
      pages.Set(i, 2, line.value("MstNm1"));
      pages.Set(i, 3, line.value("GoodNm"));
      pages.Set(i, 4, line.value("RSerialNo"));
    }
  }
}

// Both arguments are pasted into the SQL text, not bound, so they must be fixed names from the
// code. The subquery relies on alias A for the order. A code with no Admin row gives a null name
// and the order still prints.
QString StaffNameSql(const char* column, const char* as) {
  return QStringLiteral("(SELECT D.AdminNm FROM Admin D WHERE D.AdminCd = A.%1) AS %2")
      .arg(QString::fromLatin1(column), QString::fromLatin1(as));
}

}  // namespace

QString PrintOrderSheet(const QString& rentKey) {
  const qint64 key = RecordKey(rentKey);
  PrintJob job;
  job.kind = DocKind::OrderSheet;
  job.title = QStringLiteral("인수증 출력");
  // Remark is renamed RentRemark, the name the fillers use. The inner join means an order without
  // its customer yields no row, whereas an empty Setup table still lets the order through. All
  // five markers are filled by one arg call, so text already inserted is not searched for markers
  // again.
  job.mainSql = QStringLiteral(
                    "SELECT A.RentCd, A.S_Dt, A.S_Time, A.S_Min, A.E_Dt, A.E_Time, A.E_Min, A.InDt, A.OutDt, "
                    "A.InShip, A.OutShip, A.RentDateNm, A.RentToTalAmt, A.Remark AS RentRemark, A.SendNo, "
                    "A.UseRemark1, A.UseRemark2, A.B_CustNm, A.B_TelNo, A.OrderNm, A.OrderTelNo, B.CustNm, "
                    "B.JuminNo, B.CorpNm, B.RePreNm, B.Address1, B.Address2, B.TelNo, B.HPhoneNo, B.CustType, "
                    "B.MailAddr, B.BCustNm, B.BJuminNo, B.BTelNo, B.BHPhoneNo, %1, %2, %3, %4, %5 "
                    "FROM RentOrder A INNER JOIN Customer B ON B.CustCd = A.CustCd LEFT JOIN Setup Z ON 1 = 1 "
                    "WHERE A.RentKey = ?")
                    .arg(StaffNameSql("AdminCd", "RegAdminNm"), StaffNameSql("InAdminCd", "InAdminNm"),
                         StaffNameSql("OutAdminCd", "OutAdminNm"), StaffNameSql("ApproveCd", "ApproveNm"),
                         ShopColumnsSql());
  job.mainParams = {key};
  // The key is captured by value because the lines need a second query, run while the sheet is
  // being filled. The layout comes from the template handed in, not from the order.
  job.fill = [key](const PrintTemplate& t, const RowTexts& r, PrintSheets& s) {
    FillSheetHeader(t.layout, r, s);
    FillSheetLines(t.layout, r, key, s);
  };
  return RunTemplatePrint(job);
}

}  // namespace documents
