/*
 * The list screen for quotations, built like the statement list: a column table, a query and row
 * actions plugged into DocumentList. A quotation carries its own addressee, company and phone, so
 * no customer table is joined. The status ties three places together: the tab captions, the CASE
 * that names it in the list and the tab condition in Query must all keep the same order.
 */
#include "documents/frmRentPrintTwo.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "documents/Prints.h"
#include "documents/dlgUpdateRentPrintTwo.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

FORM_FACTORY(frmRentPrintTwo);

namespace {

namespace lc = listcolumns;

// StatusNm is the alias of the CASE in Query and not a table field. MakeDt and YuKoDt lack the
// DateKind flag that QuoDt has, and are offered as text search fields instead.
const lc::Columns kQuotationColumns = [] {
  lc::Columns table = {
      {"번호", "QuoCd", 8, lc::Key | lc::Hidden | lc::Centred},
      {"발행일시", "QuoDt", 10, lc::Centred | lc::DateKind, "A.QuoDt", Spread::Rgb(252, 250, 243)},
      {"발행번호", "QuoNo", 13, lc::Centred},
      {"상태", "StatusNm", 7, lc::Centred, nullptr, Spread::Rgb(247, 252, 241)},
      {"고객성명", "QCustNm", 15, 0, nullptr, Spread::Rgb(255, 255, 214)},
      {"회사명", "QOfficeNm", 11, 0},
      {"연락처", "QTelNo", 11, 0},
      {"수량", "QuoCnt", 10, lc::Number},
      {"공급가액", "QuoAmt", 10, lc::Number},
      {"부가세", "QuoVat", 10, lc::Number},
      {"총합계", "QuoToTalAmt", 10, lc::Number, nullptr, Spread::Rgb(228, 234, 244)},
      {"납기일시", "MakeDt", 11, 0},
      {"납품장소", "MakeArea", 11, 0},
      {"유효일시", "YuKoDt", 11, 0},
      {"결제방법", "PayNm", 11, 0},
  };
  // The entries added after the stamp columns are NoColumn, so they take no place in the grid. A
  // field with two names, such as A.QCustNm,A.QOfficeNm, is searched in both, and Dashless ignores
  // dashes in the phone number as well as in the typed text.
  table << DocumentList::StampColumns();
  // The search fields, in the box's order.
  table << lc::Columns{{"고객(회사)명", nullptr, 0, lc::Search | lc::NoColumn | lc::Dashless, "A.QCustNm,A.QOfficeNm"},
                       {"연락처", nullptr, 0, lc::Search | lc::NoColumn | lc::Dashless, "A.QTelNo"},
                       {"발행번호", nullptr, 0, lc::Search | lc::NoColumn, "A.QuoNo"},
                       {"납기일시", nullptr, 0, lc::Search | lc::NoColumn, "A.MakeDt"},
                       {"납품장소", nullptr, 0, lc::Search | lc::NoColumn, "A.MakeArea"},
                       {"유효일시", nullptr, 0, lc::Search | lc::NoColumn, "A.YuKoDt"},
                       {"결제방법", nullptr, 0, lc::Search | lc::NoColumn, "A.PayNm"},
                       {"비고사항", nullptr, 0, lc::Search | lc::NoColumn, "A.Remark"}};
  return table;
}();

}  // namespace

// The button numbers jump from 4 to 6: there is no tax invoice button here, and closing keeps the
// number it has on the statement list. Renumbering the buttons would change what a click does.
frmRentPrintTwo::frmRentPrintTwo()
    : DocumentList(
          QStringLiteral("frmRentPrintTwo"),
          ListTraits{QStringLiteral("견적서 관리"),
                   QStringLiteral("견적서"),
                   QStringLiteral("D0003"),
                   {{0, QStringLiteral("발행(F2)")},
                    {1, QStringLiteral("수정(F3)")},
                    {2, QStringLiteral("삭제(F4)")},
                    {3, QStringLiteral("엑셀(F6)")},
                    {4, QStringLiteral("견 적 서")},
                    {6, QStringLiteral("닫기(E)")}},
                   {QStringLiteral("      전 체     "), QStringLiteral("      진 행     "),
                    QStringLiteral("      완 료     "), QStringLiteral("      보 류     "),
                    QStringLiteral("      취 소     ")},
                   kQuotationColumns,
                   QStringLiteral("QuotationMst"),
                   QStringLiteral("QuoDt"),
                   QStringLiteral("QuoToTalAmt"),
                   QStringLiteral("QuoAmt"),
                   QStringLiteral("QuoVat"),
                   QStringLiteral("sD_Quotation"),
                   QStringLiteral("견적서 삭제 : 정상적으로 견적서 삭제 되었습니다."),
                   QStringLiteral("견적서 출력 : 출력하실 대상을 선택하여 주십시오. ")}) {}

const listcolumns::Columns& frmRentPrintTwo::Columns() { return kQuotationColumns; }

listquery::Query frmRentPrintTwo::Query(const Filter& f) {
  // A status outside '0' to '3', or NULL, gives an empty StatusNm. Such a quotation shows on the
  // first tab alone, since no status tab matches it. A quotation without a branch is listed under
  // the head office.
  listquery::Query q{QStringLiteral(
      "SELECT A.QuoCd, A.QuoDt, A.QuoNo, CASE A.QuoStatus WHEN '0' THEN '진행' WHEN '1' THEN '완료' "
      "WHEN '2' THEN '보류' WHEN '3' THEN '취소' ELSE '' END AS StatusNm, A.QCustNm, A.QOfficeNm, A.QTelNo, "
      "A.QuoCnt, A.QuoAmt, A.QuoVat, A.QuoToTalAmt, A.MakeDt, A.MakeArea, A.YuKoDt, A.PayNm, "
      "CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, A.Remark, "
      "R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt "
      "FROM QuotationMst A LEFT JOIN Agent G ON G.AgentCd = A.AgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd")};
  AddConditions(kQuotationColumns, f, q);
  // Tab 0 adds no condition. The others stand one above their status: tab 3 (보류) binds "2", the
  // code the CASE above names 보류. A new status needs its tab at the matching place.
  if (f.tab >= 1) q.Where(QStringLiteral("A.QuoStatus = ?"), {QString::number(f.tab - 1)});
  q.OrderBy(QStringLiteral("A.QuoDt DESC, A.AgentCd, A.QuoCd DESC"));
  return q;
}

void frmRentPrintTwo::OpenEditor(bool add, const QString& key) {
  OpenDocumentEditor(add, key, &dlgUpdateRentPrintTwo::Sp_GetRentPrintTwo);
}

// Names the addressee beside the number, both read from the grid row by field name, so the user
// can check the right quotation is meant before it goes.
QString frmRentPrintTwo::DeleteQuestion(int row) const {
  return QStringLiteral("삭제확인 : 발행번호 ") + GetCellText(fpSpread, ColumnOf("QuoNo"), row) + QStringLiteral(", ") +
         GetCellText(fpSpread, ColumnOf("QCustNm"), row) + QStringLiteral("님에 대한 견적서 내용을 삭제하시겠습니까.?");
}

void frmRentPrintTwo::PrintRow(const QString& key) { documents::PrintQuotation(key); }
