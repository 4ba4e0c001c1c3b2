#include "documents/frmRentPrintTwo.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "documents/Prints.h"
#include "documents/dlgUpdateRentPrintTwo.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

FORM_FACTORY(frmRentPrintTwo);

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
                   {QStringLiteral("고객(회사)명"), QStringLiteral("연락처"), QStringLiteral("발행번호"),
                    QStringLiteral("납기일시"), QStringLiteral("납품장소"), QStringLiteral("유효일시"),
                    QStringLiteral("결제방법"), QStringLiteral("비고사항")},
                   {{1, "번호", 8, true, false, 0},
                    {2, "발행일시", 10, true, false, Spread::Rgb(252, 250, 243)},
                    {3, "발행번호", 13, true, false, 0},
                    {4, "상태", 7, true, false, Spread::Rgb(247, 252, 241)},
                    {5, "고객성명", 15, false, false, Spread::Rgb(255, 255, 214)},
                    {6, "회사명", 11, false, false, 0},
                    {7, "연락처", 11, false, false, 0},
                    {8, "수량", 10, false, true, 0},
                    {9, "공급가액", 10, false, true, 0},
                    {10, "부가세", 10, false, true, 0},
                    {11, "총합계", 10, false, true, Spread::Rgb(228, 234, 244)},
                    {12, "납기일시", 11, false, false, 0},
                    {13, "납품장소", 11, false, false, 0},
                    {14, "유효일시", 11, false, false, 0},
                    {15, "결제방법", 11, false, false, 0},
                    {16, "영업소", 10, true, false, 0},
                    {17, "비고사항", 40, false, false, 0},
                    {18, "등록자", 9, true, false, 0},
                    {19, "등록일시", 18, false, false, 0},
                    {20, "수정자", 9, true, false, 0},
                    {21, "수정일시", 18, false, false, 0}},
                   QStringLiteral("QuotationMst"),
                   QStringLiteral("QuoDt"),
                   QStringLiteral("QuoToTalAmt"),
                   QStringLiteral("QuoAmt"),
                   QStringLiteral("QuoVat"),
                   QStringLiteral("sD_Quotation"),
                   QStringLiteral("견적서 삭제 : 정상적으로 견적서 삭제 되었습니다."),
                   QStringLiteral("견적서 출력 : 출력하실 대상을 선택하여 주십시오. ")}) {}

void frmRentPrintTwo::AddSearchCondition(int item, const QString& plain, const QString& dashless, QStringList& conds,
                                         QVariantList& params) {
  const adodb::Dialect& d = DBDialect();
  const char* columns[] = {nullptr, nullptr, "A.QuoNo", "A.MakeDt", "A.MakeArea", "A.YuKoDt", "A.PayNm", "A.Remark"};
  if (item == 0) {
    conds << u'(' + d.Like(Dashless(QStringLiteral("A.QCustNm"))) + QStringLiteral(" OR ") +
                 d.Like(Dashless(QStringLiteral("A.QOfficeNm"))) + u')';
    params << dashless << dashless;
  } else if (item == 1) {
    conds << d.Like(Dashless(QStringLiteral("A.QTelNo")));
    params << dashless;
  } else if (item >= 2 && item <= 7) {
    conds << d.Like(QString::fromLatin1(columns[item]));
    params << plain;
  }
}

// Each tab after the first lists one status, "0" to "3".
void frmRentPrintTwo::AddTabCondition(int tab, QStringList& conds, QVariantList& params) {
  if (tab < 1) return;
  conds << QStringLiteral("A.QuoStatus = ?");
  params << QString::number(tab - 1);
}

QString frmRentPrintTwo::ListSelect() const {
  return QStringLiteral(
      "SELECT A.QuoCd, A.QuoDt, A.QuoNo, CASE A.QuoStatus WHEN '0' THEN '진행' WHEN '1' THEN '완료' "
      "WHEN '2' THEN '보류' WHEN '3' THEN '취소' ELSE '' END AS StatusNm, A.QCustNm, A.QOfficeNm, A.QTelNo, "
      "A.QuoCnt, A.QuoAmt, A.QuoVat, A.QuoToTalAmt, A.MakeDt, A.MakeArea, A.YuKoDt, A.PayNm, "
      "CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, A.Remark, "
      "R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt "
      "FROM QuotationMst A LEFT JOIN Agent G ON G.AgentCd = A.AgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd");
}

QString frmRentPrintTwo::ListOrder() const { return QStringLiteral("ORDER BY A.QuoDt DESC, A.AgentCd, A.QuoCd DESC"); }

void frmRentPrintTwo::OpenEditor(bool add, const QString& key) {
  auto& editor = forms::Get<dlgUpdateRentPrintTwo>();
  editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
  editor.pboolAdd = add;
  if (!add) editor.Sp_GetRentPrintTwo(int(key.toLong()));
  editor.ShowModal();
}

QString frmRentPrintTwo::DeleteQuestion(int row) const {
  return QStringLiteral("삭제확인 : 발행번호 ") + GetCellText(fpSpread, 3, row) + QStringLiteral(", ") +
         GetCellText(fpSpread, 5, row) + QStringLiteral("님에 대한 견적서 내용을 삭제하시겠습니까.?");
}

void frmRentPrintTwo::PrintRow(const QString& key) { documents::PrintQuotation(key); }
