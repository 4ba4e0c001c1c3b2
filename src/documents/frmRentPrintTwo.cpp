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
                   {{"번호", "QuoCd", 8, listcolumns::Key | listcolumns::Hidden | listcolumns::Centred},
                    {"발행일시", "QuoDt", 10, listcolumns::Centred, nullptr, Spread::Rgb(252, 250, 243)},
                    {"발행번호", "QuoNo", 13, listcolumns::Centred},
                    {"상태", "StatusNm", 7, listcolumns::Centred, nullptr, Spread::Rgb(247, 252, 241)},
                    {"고객성명", "QCustNm", 15, 0, nullptr, Spread::Rgb(255, 255, 214)},
                    {"회사명", "QOfficeNm", 11, 0},
                    {"연락처", "QTelNo", 11, 0},
                    {"수량", "QuoCnt", 10, listcolumns::Number},
                    {"공급가액", "QuoAmt", 10, listcolumns::Number},
                    {"부가세", "QuoVat", 10, listcolumns::Number},
                    {"총합계", "QuoToTalAmt", 10, listcolumns::Number, nullptr, Spread::Rgb(228, 234, 244)},
                    {"납기일시", "MakeDt", 11, 0},
                    {"납품장소", "MakeArea", 11, 0},
                    {"유효일시", "YuKoDt", 11, 0},
                    {"결제방법", "PayNm", 11, 0},
                    {"영업소", "AgentNm", 10, listcolumns::Centred},
                    {"비고사항", "Remark", 40, 0},
                    {"등록자", "RegAdminNm", 9, listcolumns::Centred},
                    {"등록일시", "RegDt", 18, 0},
                    {"수정자", "UpdateAdminNm", 9, listcolumns::Centred},
                    {"수정일시", "EditDt", 18, 0}},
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
