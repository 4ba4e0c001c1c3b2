#include "tax/frmTaxReport.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ModWebPage.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tax/dlgUpdateTax.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmTaxReport);

namespace {

const QString kTaxListTitle = QStringLiteral("세금계산서 관리");
const QString kTaxListModule = QStringLiteral("D0001");
constexpr int kTaxListCols = 24;
constexpr int kTaxListKindCol = 23;
constexpr int kTaxListKeyCol = 24;

const GridColumn kTaxListColumns[kTaxListCols] = {
    {"번호", 9, true, false, 0, 0},
    {"상태", 10, true, false, Spread::Rgb(0xF7, 0xFC, 0xF1), 0},
    {"구분", 7, true, false, Spread::Rgb(0xF1, 0xF3, 0xFA), 0},
    {"발행일시", 10, true, false, Spread::Rgb(0xF8, 0xF0, 0xD5), 0},
    {"상호명", 15, false, false, 0, 0},
    {"사업자번호", 11, false, false, 0, 0},
    {"대표자명", 10, false, false, 0, 0},
    {"휴대번호", 10, false, false, 0, 0},
    {"품목/규격", 13, false, false, 0, 0},
    {"공급가액", 10, false, true, Spread::Rgb(0xF7, 0xFC, 0xF1), 0},
    {"부가세", 10, false, true, Spread::Rgb(0xF7, 0xFC, 0xF1), 0},
    {"합계금액", 10, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), 0},
    {"영수구분", 8, true, false, Spread::Rgb(0xF8, 0xF0, 0xD5), 0},
    {"(E)문서번호", 20, false, false, 0, 0},
    {"발행지점", 9, true, false, 0, 0},
    {"담당자", 9, true, false, 0, 0},
    {"발행이메일", 18, false, false, 0, 0},
    {"비고사항", 35, false, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
    {"매입/매출", 0, false, false, 0, 0},
    {"기본키", 0, false, false, 0, 0},
};

const char* const kTaxListCodeColumns[] = {"T.TTaxType", "T.TVatType", "T.TPutType"};

const QString kTaxListSelect = QStringLiteral(
    "SELECT CASE WHEN T.BookNo IS NULL THEN '' ELSE substr(T.BookNo, 1, 4) || '-' || "
    "CAST(CAST(substr(T.BookNo, length(T.BookNo) - 3, 4) AS INTEGER) AS VARCHAR(10)) || '-' || "
    "CAST(CAST(T.IndexNo AS INTEGER) AS VARCHAR(10)) END, "
    "func_GetTaxCodeName('77', T.E_Tax_Status), 0, T.TMakeDt, T.Tar_CorpNm, T.Tar_OwnRegNo, T.Tar_RePreNm, "
    "T.Tar_HTelNo, COALESCE((SELECT TaxSubDtNm FROM TaxSub S WHERE S.TaxCd = T.TaxCd AND S.TaxSortIndex = 1), ''), "
    "T.PutAmt, T.PutVatAmt, T.PutTAmt, CASE WHEN T.TPutType = '0' THEN '청구' ELSE '영수' END, T.ETaxNo, "
    "CASE WHEN T.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END, "
    "T.Tar_StraffNm, T.Tar_Email, T.Remark, R.AdminNm, T.RegDt, U.AdminNm, T.UpdateDt, T.TMakeType, T.TaxCd "
    // The branch and staff names by left joins on their keys, one row at most each.
    "FROM TaxMst T LEFT JOIN Agent G ON G.AgentCd = T.AgentCd LEFT JOIN Admin R ON R.AdminCd = T.AdminCd "
    "LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd");

}  // namespace

frmTaxReport::frmTaxReport()
    : ListFrame({.name = QStringLiteral("frmTaxReport"),
                 .title = kTaxListTitle,
                 .module = kTaxListModule,
                 .commands = {{0, "매입(F1)", Qt::Key_F1, Right::Insert},
                              {6, "매출(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {4, "전자(TAX) 조회", Qt::Key_F7, Right::Print},
                              {9, "(전자)TAX 결과", 0, Right::Update, true},
                              {7, "문자발송", 0, Right::Etc},
                              {8, "종이인쇄", 0, Right::Print, true},
                              {kCmdClose, "닫기(E)"}},
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  Panel1->hide();  // the list has no title panel
  BtnFunc(4)->setToolTip(QStringLiteral("전자세금계산서 발행 사이트에 접속을 합니다."));
  BtnFunc(9)->setToolTip(QStringLiteral("국세청에 전송된 결과에 대해서 시스템에 반영합니다."));
  for (int i = 0; i < 4; ++i) PlMain(i)->setFrameShape(QFrame::Box);
  for (int i = 0; i < 3; ++i) CbType.Set(i, AddFilter());
  for (const char* t : {"매 입", "매 출"}) TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  LblETaxStatus = new QLabel(this);
  LblETaxStatus->setObjectName(QStringLiteral("LblETaxStatus"));
  LblETaxStatus->hide();
  AddBelowGrid(LblETaxStatus);
  ImgStatus[0] = codes::StatusPicture(QStringLiteral("매입"), QColor(128, 64, 192));
  ImgStatus[1] = codes::StatusPicture(QStringLiteral("매출"), QColor(240, 128, 32));
  layoutOnRefresh = true;
  resize(1100, 640);
}

void frmTaxReport::LoadFilters() {
  activations_ = 0;
  SetChoices(CbSerch,
             {QStringLiteral("발행대상"), QStringLiteral("사업자(주민)"), QStringLiteral("담당자"),
              QStringLiteral("발행이메일"), QStringLiteral("책번호"), QStringLiteral("일련번호"),
              QStringLiteral("문서번호"), QStringLiteral("비고사항")},
             0);
  SetChoices(CbType(0), {QStringLiteral(" - 과세구분 -"), QStringLiteral("과세"), QStringLiteral("면세")}, 0);
  SetChoices(CbType(1), {QStringLiteral(" - 부 가 세 -"), QStringLiteral("포함"), QStringLiteral("별도")}, 0);
  SetChoices(CbType(2), {QStringLiteral(" - 영수구분 -"), QStringLiteral("청구"), QStringLiteral("영수")}, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("발행일시"), QStringLiteral("등록일시"),
              QStringLiteral("수정일시")},
             1);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  TabControl->SetTab(1);
}

void frmTaxReport::Form_Activate() {
  if (activations_ != 0) return;
  // Refused: nothing is read, and the next activation asks again.
  if (!CheckRightRead(kTaxListModule)) return;
  ++activations_;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadList();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

void frmTaxReport::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, kTaxListCols, 20);
  LayOutColumns(s, kTaxListColumns, kTaxListCols);
  s->SetMaxRows(0);
  HideCol(s, kTaxListKindCol);
  HideCol(s, kTaxListKeyCol);
  s->SetReDraw(true);
}

void frmTaxReport::SearchList() {
  Trap([this] {
    QStringList conds;
    QVariantList args;
    // The columns of CbSerch and of CbDays, in their order.
    AddSearchConditions(conds, args,
                        {"T.Tar_CorpNm", "T.Tar_OwnRegNo", "T.Tar_StraffNm", "T.Tar_Email", "T.BookNo", "T.IndexNo",
                         "T.ETaxNo", "T.Remark"},
                        {nullptr, "T.TMakeDt", "T.RegDt", "T.UpdateDt"});
    for (int i = 0; i < 3; ++i) {
      if (CbType(i)->currentIndex() <= 0) continue;
      conds << QString::fromLatin1(kTaxListCodeColumns[i]) + QStringLiteral(" = ?");
      args << QString::number(CbType(i)->currentIndex() - 1);
    }
    conds << QStringLiteral("T.TMakeType = ?");
    args << QString::number(TabControl->Tab());
    const QString sql = kTaxListSelect + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" ORDER BY T.TMakeDt DESC, T.RegDt DESC");
    // The three amounts are summed from the rows as they go into the grid.
    qint64 sums[3] = {};
    if (DBFillGrid(fpSpread, sql, args, [&](const adodb::Cursor& row) {
          for (int k = 0; k < 3; ++k) sums[k] += row.Int(9 + k);
        })) {
      const int rows = fpSpread->MaxRows();
      // A person's invoice carries a resident number: the list shows it masked.
      MaskListResidentNoColumn(fpSpread, 6);
      for (int r = 1; r <= rows; ++r) {
        const QString kind = GetCellText(fpSpread, kTaxListKindCol, r).trimmed();
        // 구분 shows the kind's picture: the cell becomes a picture cell, not a "0".
        if (kind == QLatin1String("0") || kind == QLatin1String("1")) SetCellPicture2(fpSpread, 3, r, ImgStatus[kind.toInt()]);
      }
      const QString won = QStringLiteral("원");
      PlMain(0)->setText(QStringLiteral("발행건수 : ") + GroupedNumber(rows) + QStringLiteral("건"));
      PlMain(1)->setText(QStringLiteral("공급가액 : ") + GroupedNumber(sums[0]) + won);
      PlMain(2)->setText(QStringLiteral("부 가 세 : ") + GroupedNumber(sums[1]) + won);
      PlMain(3)->setText(QStringLiteral("합계금액 : ") + GroupedNumber(sums[2]) + won);
    }
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  });
}

void frmTaxReport::RunCommand(int index) {
  const bool rows = HasRows();
  switch (index) {
    case 0:
    case 6:
      NewTax(index == 0 ? QStringLiteral("IN") : QStringLiteral("OUT"));
      return;
    case 1:
      if (!rows) return;
      EditTax();
      return;
    case 2:
      if (!rows) return;
      DeleteTax();
      return;
    case 3:
      // An empty list has asked the print right only.
      if (!rows) return;
      listwindow::ExportGrid(fpSpread, this, kTaxListModule, QStringLiteral("세금계산서"), 1);
      return;
    case 4:
      // Without a complete account the service's registration page opens,
      // after the check has named the missing setting.
      if (CheckETaxSetup()) OpenETaxSite();
      else OpenWebPage(GetETaxServicePage(QStringLiteral("/reg/bill")));
      return;
    case 9:
      if (MsgBox(QStringLiteral("전자세금계산서 결과반영 : 현재 검색된 내역에 대해서 국세청 전송결과를 반영 하시겠습니까?"),
                 vbYesNo + vbQuestion, QStringLiteral("전송결과 반영")) != vbYes)
        return;
      DataLoading->show();
      DataLoading->repaint();
      SyncETaxStatus();
      DataLoading->hide();
      return;
    case 5: CommonCommand(index); return;
    case 7:
      Trap([this] { SendSMSGrid(fpSpread, kTaxListKeyCol, 5, 8, false, 0); });
      return;
    case 8: {
      const QString key = GetCellText(fpSpread, kTaxListKeyCol, fpSpread->ActiveRow()).trimmed();
      DataLoading->show();
      DataLoading->repaint();
      CallScreenService(QStringLiteral("ModDocuments"), "PrintTaxInvoice", {key});
      DataLoading->hide();
      return;
    }
    default: return;
  }
}

void frmTaxReport::NewTax(const QString& kind) {
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateTax>();
    editor.pboolAdd = true;
    editor.SetShowTaxType(kind);
    editor.ShowModal();
  });
}

void frmTaxReport::EditTax() {
  const QString key = GetCellText(fpSpread, kTaxListKeyCol, fpSpread->ActiveRow()).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbExclamation, QStringLiteral("세금계산서 수정"));
    return;
  }
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateTax>();
    editor.pboolAdd = false;
    editor.Sp_GetTax(key.toLongLong());
  });
}

// The invoice, its lines, the order's number and the payments' marks go
// together in the delete procedure's transaction.
void frmTaxReport::DeleteTax() {
  const int row = fpSpread->ActiveRow();
  const QString title = QStringLiteral("세금계산서 삭제");
  if (GetCellText(fpSpread, 1, row).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbCritical, title);
    return;
  }
  const QString question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 5, row).trimmed() +
                           QStringLiteral("에 대한 ") + GetCellText(fpSpread, 4, row).trimmed() +
                           QStringLiteral("일에 발행된 세금계산서를 삭제하시겠습니까.?");
  if (MsgBox(question, vbYesNo + vbQuestion, title) != vbYes) {
    BtnSerch_Click();
    return;
  }
  const qint64 key = GetCellText(fpSpread, kTaxListKeyCol, row).trimmed().toLongLong();
  const QString documentNo = GetCellText(fpSpread, kETaxNoCol, row).trimmed();
  // A refused or failed cancel leaves the invoice as it was.
  if (!documentNo.isEmpty() && !CancelETaxDocument(key, documentNo)) return;
  bool deleted = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    deleted = DBExecute(QStringLiteral("EXEC sD_TAX ?"), {key});
  });
  DBCloseAll();
  if (deleted)
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다."), vbInformation,
           QStringLiteral("삭제완료"));
  BtnSerch_Click();
}
