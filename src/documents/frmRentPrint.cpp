#include "documents/frmRentPrint.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "documents/Prints.h"
#include "documents/dlgUpdateRentPrint.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

FORM_FACTORY(frmRentPrint);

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
                   {QStringLiteral("고객(회사)명"), QStringLiteral("주민(사업)번호"), QStringLiteral("발행번호"),
                    QStringLiteral("계산서번호"), QStringLiteral("비고사항")},
                   {{"번호", "EstCd", 8, listcolumns::Key | listcolumns::Hidden | listcolumns::Centred},
                    {"발행일시", "EstDt", 10, listcolumns::Centred, nullptr, Spread::Rgb(252, 250, 243)},
                    {"발행번호", "EstNo", 13, listcolumns::Centred},
                    {"계산서번호", "EstTaxNo", 13, listcolumns::Centred},
                    {"고객성명", "CustNm", 15, 0, nullptr, Spread::Rgb(255, 255, 214)},
                    {"회사명", "CorpNm", 11, 0},
                    {"주민(사업)", "JuminNo", 11, 0},
                    {"총건수", "EstCnt", 10, listcolumns::Number},
                    {"공급가액", "EstAmt", 10, listcolumns::Number},
                    {"부가세", "EstVat", 10, listcolumns::Number},
                    {"총합계", "EstToTalAmt", 10, listcolumns::Number, nullptr, Spread::Rgb(228, 234, 244)},
                    {"영업소", "AgentNm", 10, listcolumns::Centred},
                    {"비고사항", "Remark", 40, 0},
                    {"등록자", "RegAdminNm", 9, listcolumns::Centred},
                    {"등록일시", "RegDt", 18, 0},
                    {"수정자", "UpdateAdminNm", 9, listcolumns::Centred},
                    {"수정일시", "EditDt", 18, 0}},
                   QStringLiteral("EstimateMst"),
                   QStringLiteral("EstDt"),
                   QStringLiteral("EstToTalAmt"),
                   QStringLiteral("EstAmt"),
                   QStringLiteral("EstVat"),
                   QStringLiteral("sD_Estimate"),
                   QStringLiteral("삭제완료 : 정상적으로 거래명세서가 삭제 되었습니다."),
                   QStringLiteral("거래명세서 출력 : 출력하실 대상을 선택하여 주십시오. 저장후 출력가능!!!")}) {}

void frmRentPrint::AddSearchCondition(int item, const QString& plain, const QString& dashless, QStringList& conds,
                                      QVariantList& params) {
  const adodb::Dialect& d = DBDialect();
  switch (item) {
    case 0:
      conds << u'(' + d.Like(Dashless(QStringLiteral("B.CustNm"))) + QStringLiteral(" OR ") +
                   d.Like(Dashless(QStringLiteral("B.CorpNm"))) + u')';
      params << dashless << dashless;
      break;
    case 1:
      conds << d.Like(Dashless(QStringLiteral("B.JuminNo")));
      params << dashless;
      break;
    case 2: conds << d.Like(QStringLiteral("A.EstNo")); params << plain; break;
    case 3: conds << d.Like(QStringLiteral("A.EstTaxNo")); params << plain; break;
    default: conds << d.Like(QStringLiteral("A.Remark")); params << plain; break;
  }
}

// "계산서 발행" lists the statements a tax invoice was issued for.
void frmRentPrint::AddTabCondition(int tab, QStringList& conds, QVariantList&) {
  if (tab == 1) conds << QStringLiteral("COALESCE(A.EstTaxNo, '') <> ''");
  else if (tab == 2) conds << QStringLiteral("COALESCE(A.EstTaxNo, '') = ''");
}

QString frmRentPrint::ListSelect() const {
  return QStringLiteral(
      "SELECT A.EstCd, A.EstDt, A.EstNo, A.EstTaxNo, B.CustNm, B.CorpNm, B.JuminNo, A.EstCnt, A.EstAmt, "
      "A.EstVat, A.EstToTalAmt, CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, "
      "A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt "
      "FROM EstimateMst A LEFT JOIN Customer B ON B.CustCd = A.CustCd "
      "LEFT JOIN Agent G ON G.AgentCd = A.AgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd");
}

QString frmRentPrint::ListOrder() const { return QStringLiteral("ORDER BY A.EstDt DESC, A.AgentCd, A.EstCd DESC"); }

void frmRentPrint::OpenEditor(bool add, const QString& key) {
  auto& editor = forms::Get<dlgUpdateRentPrint>();
  editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
  editor.pboolAdd = add;
  if (!add) editor.Sp_GetRentPrint(int(key.toLong()));
  editor.ShowModal();
}

QString frmRentPrint::DeleteQuestion(int row) const {
  return QStringLiteral("삭제확인 : 발행번호 ") + GetCellText(fpSpread, 3, row) +
         QStringLiteral("을(를) 삭제하시겠습니까.?");
}

void frmRentPrint::PrintRow(const QString& key) { documents::PrintStatement(key); }

void frmRentPrint::OtherButton(int) { CheckRightPrint(traits_.module); }
