/*
 * The list screen for issued statements: it supplies a table of columns and search fields, a query
 * and a few row actions, and leaves the rest to DocumentList. The constructor hands the table to
 * the base for the form, and Query hands the same table to AddConditions, so a search field is
 * described once. The SELECT has to return the field names the table uses. The overrides get a
 * grid row or the document's key as text and pass it on to the dialog or the print.
 */
#include "documents/frmRentPrint.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "documents/Prints.h"
#include "documents/dlgUpdateRentPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

FORM_FACTORY(frmRentPrint);

namespace {

namespace lc = listcolumns;

// Filled during static initialisation, before any form can use it; StampColumns must therefore not
// rely on globals of its own file being set up already.
const lc::Columns kStatementColumns = [] {
  lc::Columns table = {
      {"번호", "EstCd", 8, lc::Key | lc::Hidden | lc::Centred},
      {"발행일시", "EstDt", 10, lc::Centred | lc::DateKind, "A.EstDt", Spread::Rgb(252, 250, 243)},
      {"발행번호", "EstNo", 13, lc::Centred},
      {"계산서번호", "EstTaxNo", 13, lc::Centred},
      {"고객성명", "CustNm", 15, 0, nullptr, Spread::Rgb(255, 255, 214)},
      {"회사명", "CorpNm", 11, 0},
      {"주민(사업)", "JuminNo", 11, 0},
      {"총건수", "EstCnt", 10, lc::Number},
      {"공급가액", "EstAmt", 10, lc::Number},
      {"부가세", "EstVat", 10, lc::Number},
      {"총합계", "EstToTalAmt", 10, lc::Number, nullptr, Spread::Rgb(228, 234, 244)},
  };
  table << DocumentList::StampColumns();
  // The search fields, in the box's order.
  table << lc::Columns{{"고객(회사)명", nullptr, 0, lc::Search | lc::NoColumn | lc::Dashless, "B.CustNm,B.CorpNm"},
                       {"주민(사업)번호", nullptr, 0, lc::Search | lc::NoColumn | lc::Dashless, "B.JuminNo"},
                       {"발행번호", nullptr, 0, lc::Search | lc::NoColumn, "A.EstNo"},
                       {"계산서번호", nullptr, 0, lc::Search | lc::NoColumn, "A.EstTaxNo"},
                       {"비고사항", nullptr, 0, lc::Search | lc::NoColumn, "A.Remark"}};
  return table;
}();

}  // namespace

// ListTraits is filled by position, so two swapped texts still compile. The tab captions stand in
// the order Query tests: 0 all, 1 with a tax invoice, 2 without.
frmRentPrint::frmRentPrint()
    : DocumentList(
          QStringLiteral("frmRentPrint"),
          ListTraits{QStringLiteral("거래명세서"),
                   QStringLiteral("거래명세서"),
                   QStringLiteral("D0003"),
                   {{0, QStringLiteral("발행(F2)")},
                    {1, QStringLiteral("수정(F3)")},
                    {2, QStringLiteral("삭제(F4)")},
                    {3, QStringLiteral("엑셀(F6)")},
                    {4, QStringLiteral("명 세 서")},
                    {5, QStringLiteral("계 산 서")},
                    {6, QStringLiteral("닫기(E)")}},
                   {QStringLiteral("        전  체       "), QStringLiteral("       계산서 발행       "),
                    QStringLiteral("       계산서 미발행     ")},
                   kStatementColumns,
                   QStringLiteral("EstimateMst"),
                   QStringLiteral("EstDt"),
                   QStringLiteral("EstToTalAmt"),
                   QStringLiteral("EstAmt"),
                   QStringLiteral("EstVat"),
                   QStringLiteral("sD_Estimate"),
                   QStringLiteral("삭제완료 : 정상적으로 거래명세서가 삭제 되었습니다."),
                   QStringLiteral("거래명세서 출력 : 출력하실 대상을 선택하여 주십시오. 저장후 출력가능!!!")}) {}

const listcolumns::Columns& frmRentPrint::Columns() { return kStatementColumns; }

listquery::Query frmRentPrint::Query(const Filter& f) {
  // The LEFT JOINs keep a statement whose customer or clerk no longer exists; its names just come
  // back empty. Admin is joined twice, as R for who registered the statement and as U for who
  // changed it last.
  listquery::Query q{QStringLiteral(
      "SELECT A.EstCd, A.EstDt, A.EstNo, A.EstTaxNo, B.CustNm, B.CorpNm, B.JuminNo, A.EstCnt, A.EstAmt, "
      "A.EstVat, A.EstToTalAmt, CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, "
      "A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt "
      "FROM EstimateMst A LEFT JOIN Customer B ON B.CustCd = A.CustCd "
      "LEFT JOIN Agent G ON G.AgentCd = A.AgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd")};
  // The tab's condition is added to those of the search and the period. COALESCE makes a NULL tax
  // number count as an empty one: with a plain EstTaxNo = '' such a statement would show on
  // neither tab 1 nor tab 2.
  AddConditions(kStatementColumns, f, q);
  // "계산서 발행" lists the statements a tax invoice was issued for.
  if (f.tab == 1) q.Where(QStringLiteral("COALESCE(A.EstTaxNo, '') <> ''"));
  else if (f.tab == 2) q.Where(QStringLiteral("COALESCE(A.EstTaxNo, '') = ''"));
  // The key comes last so that statements of the same day and branch keep a fixed order, the
  // highest key first.
  q.OrderBy(QStringLiteral("A.EstDt DESC, A.AgentCd, A.EstCd DESC"));
  return q;
}

void frmRentPrint::OpenEditor(bool add, const QString& key) {
  OpenDocumentEditor(add, key, &dlgUpdateRentPrint::Sp_GetRentPrint);
}

// The number is read from the grid, so the question names what the user sees; the column is found
// by field name and may move.
QString frmRentPrint::DeleteQuestion(int row) const {
  return QStringLiteral("삭제확인 : 발행번호 ") + GetCellText(fpSpread, ColumnOf("EstNo"), row) +
         QStringLiteral("을(를) 삭제하시겠습니까.?");
}

void frmRentPrint::PrintRow(const QString& key) { documents::PrintStatement(key); }

void frmRentPrint::OtherButton() { CheckRightPrint(traits_.module); }
