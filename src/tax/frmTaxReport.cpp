/*
 * Shows the invoices of TaxMst in a grid and runs the commands that act on them. SearchList
 * gathers the search bar, the three code boxes and the tab into a Filter, Query turns that into
 * SQL with bound values, and the rows, pictures and totals are filled from the result. Edit,
 * delete and print work on the grid's active row and take its key from the hidden TaxCd column, so
 * the column table and the SELECT must keep the same field names. The first activation that passes
 * the read right loads the list; after an edit or a delete it is read again through
 * BtnSerch_Click.
 */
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
// The list's own commands, by their BtnFunc index.
constexpr int kCmdPurchase = 0;
// Indexes 1, 2, 3 and 5 are taken by edit, delete, Excel and close, which the constructor names by
// kCmdEdit, kCmdDelete, kCmdExcel and kCmdClose.
constexpr int kCmdETaxSite = 4;
constexpr int kCmdSale = 6;
constexpr int kCmdSendSms = 7;
constexpr int kCmdPaperPrint = 8;
constexpr int kCmdETaxResults = 9;

namespace lc = listcolumns;
// Entry order is grid order, but NoColumn entries take no place: Tar_CorpNm is column 5,
// Tar_OwnRegNo 6 and Tar_RePreNm 7, although two search entries stand between the last two. The
// Search entries in order make the search field choice (index 3 is T.Tar_Email), and the DateKind
// entries make the date choice after "no period": 1 issue date, 2 registration, 3 update. Moving
// an entry therefore shifts those indexes too. The Hidden columns are still filled, since the code
// reads the kind and the key from them.
const lc::Columns kTaxListColumns = {
    {"번호", "BookIndexNo", 9, lc::Centred},
    {"상태", "ETaxStatusNm", 10, lc::Centred, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"구분", "TaxKind", 7, lc::Centred, nullptr, Spread::Rgb(0xF1, 0xF3, 0xFA)},
    {"발행일시", "TMakeDt", 10, lc::Centred | lc::DateKind, "T.TMakeDt", Spread::Rgb(0xF8, 0xF0, 0xD5)},
    {"상호명", "Tar_CorpNm", 15, 0},
    {"사업자번호", "Tar_OwnRegNo", 11, 0},
    {"발행대상", nullptr, 0, lc::Search | lc::NoColumn, "T.Tar_CorpNm"},
    {"사업자(주민)", nullptr, 0, lc::Search | lc::NoColumn, "T.Tar_OwnRegNo"},
    {"대표자명", "Tar_RePreNm", 10, 0},
    {"휴대번호", "Tar_HTelNo", 10, 0},
    {"품목/규격", "ItemNm", 13, 0},
    {"공급가액", "PutAmt", 10, lc::Number, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"부가세", "PutVatAmt", 10, lc::Number, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"합계금액", "PutTAmt", 10, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {"영수구분", "PutTypeNm", 8, lc::Centred, nullptr, Spread::Rgb(0xF8, 0xF0, 0xD5)},
    {"(E)문서번호", "ETaxNo", 20, 0},
    {"발행지점", "AgentNm", 9, lc::Centred},
    {"담당자", "Tar_StraffNm", 9, lc::Centred | lc::Search, "T.Tar_StraffNm"},
    {"발행이메일", "Tar_Email", 18, lc::Search, "T.Tar_Email"},
    {"책번호", nullptr, 0, lc::Search | lc::NoColumn, "T.BookNo"},
    {"일련번호", nullptr, 0, lc::Search | lc::NoColumn, "T.IndexNo"},
    {"문서번호", nullptr, 0, lc::Search | lc::NoColumn, "T.ETaxNo"},
    {"비고사항", "Remark", 35, lc::Search, "T.Remark"},
    {"등록자", "AdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "T.RegDt"},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "UpdateDt", 18, lc::DateKind, "T.UpdateDt"},
    {"매입/매출", "TMakeType", 0, lc::Hidden},
    {"기본키", "TaxCd", 0, lc::Key | lc::Hidden},
};

// Same order as the CbType boxes: Query pairs box i with column i.
const char* const kTaxListCodeColumns[] = {"T.TTaxType", "T.TVatType", "T.TPutType"};

// BookIndexNo joins the first four characters of BookNo, its last four and IndexNo, the last two
// cast to integers to drop leading zeros: '20300003' with '000012' gives 2030-3-12. Without a
// BookNo it is an empty string, which DeleteTax takes as "nothing to delete". TaxKind is a
// constant 0 that only holds the place for the picture set in SearchList. ItemNm is the name on
// the invoice's first line, or empty when it has none.
const QString kTaxListSelect = QStringLiteral(
    "SELECT CASE WHEN T.BookNo IS NULL THEN '' ELSE substr(T.BookNo, 1, 4) || '-' || "
    "CAST(CAST(substr(T.BookNo, length(T.BookNo) - 3, 4) AS INTEGER) AS VARCHAR(10)) || '-' || "
    "CAST(CAST(T.IndexNo AS INTEGER) AS VARCHAR(10)) END AS BookIndexNo, "
    "func_GetTaxCodeName('77', T.E_Tax_Status) AS ETaxStatusNm, 0 AS TaxKind, T.TMakeDt, T.Tar_CorpNm, T.Tar_OwnRegNo, T.Tar_RePreNm, "
    "T.Tar_HTelNo, COALESCE((SELECT TaxSubDtNm FROM TaxSub S WHERE S.TaxCd = T.TaxCd AND S.TaxSortIndex = 1), '') AS ItemNm, "
    "T.PutAmt, T.PutVatAmt, T.PutTAmt, CASE WHEN T.TPutType = '0' THEN '청구' ELSE '영수' END AS PutTypeNm, T.ETaxNo, "
    "CASE WHEN T.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, "
    "T.Tar_StraffNm, T.Tar_Email, T.Remark, R.AdminNm, T.RegDt, U.AdminNm AS UpdateAdminNm, T.UpdateDt, T.TMakeType, T.TaxCd "
    // The branch and staff names by left joins on their keys, one row at most each.
    "FROM TaxMst T LEFT JOIN Agent G ON G.AgentCd = T.AgentCd LEFT JOIN Admin R ON R.AdminCd = T.AdminCd "
    "LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd");

}  // namespace

// Each command ties a button index to its caption, shortcut (0 for none), required right and
// handler. The handlers of the two kOnRows entries do not test HasRows themselves, while edit,
// delete and export do.
frmTaxReport::frmTaxReport()
    : ListFrame({.name = QStringLiteral("frmTaxReport"),
                 .title = kTaxListTitle,
                 .module = kTaxListModule,
                 .commands = {{kCmdPurchase, "매입(F1)", Qt::Key_F1, Right::Insert, [this] { NewTax(QStringLiteral("IN")); }},
                              {kCmdSale, "매출(F2)", Qt::Key_F2, Right::Insert, [this] { NewTax(QStringLiteral("OUT")); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditTax(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteTax(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print, [this] { ExportList(); }},
                              {kCmdETaxSite, "전자(TAX) 조회", Qt::Key_F7, Right::Print, [this] { ShowETaxSite(); }},
                              {kCmdETaxResults, "(전자)TAX 결과", 0, Right::Update, [this] { ApplyETaxResults(); }, kOnRows},
                              {kCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendSms(); }},
                              {kCmdPaperPrint, "종이인쇄", 0, Right::Print, [this] { PrintPaper(); }, kOnRows},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kTaxListColumns,
                 .daysChosen = 1,
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  Panel1->hide();  // the list has no title panel
  BtnFunc(kCmdETaxSite)->setToolTip(QStringLiteral("전자세금계산서 발행 사이트에 접속을 합니다."));
  BtnFunc(kCmdETaxResults)->setToolTip(QStringLiteral("국세청에 전송된 결과에 대해서 시스템에 반영합니다."));
  // Four panels, matching the four counters asked for above and the four texts SearchList writes.
  for (int i = 0; i < 4; ++i) PlMain(i)->setFrameShape(QFrame::Box);
  for (int i = 0; i < 3; ++i) CbType.Set(i, AddFilter());
  // The tab's position is the stored kind: tab 0 lists TMakeType '0' (purchase) and tab 1 lists
  // '1' (sale), so the two captions cannot change places.
  for (const char* t : {"매 입", "매 출"}) TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  // Hidden until SyncETaxStatus shows its progress in it.
  LblETaxStatus = new QLabel(this);
  LblETaxStatus->setObjectName(QStringLiteral("LblETaxStatus"));
  LblETaxStatus->hide();
  AddBelowGrid(LblETaxStatus);
  // Indexed by TMakeType, as SearchList picks the picture by the stored digit.
  ImgStatus[0] = codes::StatusPicture(QStringLiteral("매입"), QColor(128, 64, 192));
  ImgStatus[1] = codes::StatusPicture(QStringLiteral("매출"), QColor(240, 128, 32));
  layoutOnRefresh = true;
  resize(1100, 640);
}

// Sets the starting filters: every code box on "any", the period from the first of this month, the
// sale tab. Clearing the counter makes the next activation load the list again.
void frmTaxReport::LoadFilters() {
  activations_ = 0;
  // Entry 0 is only a caption and means no condition. The entries after it must follow the stored
  // codes, because Query uses the index less one: entry 2 asks for code '1'.
  SetChoices(CbType(0), {QStringLiteral(" - 과세구분 -"), QStringLiteral("과세"), QStringLiteral("면세")}, 0);
  SetChoices(CbType(1), {QStringLiteral(" - 부 가 세 -"), QStringLiteral("포함"), QStringLiteral("별도")}, 0);
  SetChoices(CbType(2), {QStringLiteral(" - 영수구분 -"), QStringLiteral("청구"), QStringLiteral("영수")}, 0);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  TabControl->SetTab(1);
}

// Loads the list once. Later activations return at the first line, so coming back to the window
// keeps the rows as they were.
void frmTaxReport::Form_Activate() {
  if (activations_ != 0) return;
  // Refused: nothing is read, and the next activation asks again.
  if (!CheckRightRead(kTaxListModule)) return;
  // Counted before the read, so an activation that comes during the load, or after one that
  // failed, does not start another.
  ++activations_;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  OnConnection([this] { LoadList(); });
  SetMousePointer(vbDefault);
}

// Painting is held off while the base class lays out the columns, then switched on again; without
// the second call the grid would stay unpainted.
void frmTaxReport::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  ListFrame::LayoutGrid();
  s->SetReDraw(true);
}

const listcolumns::Columns& frmTaxReport::Columns() { return kTaxListColumns; }

// Builds the whole query from plain values and touches no control, so it also runs without a
// window. Values are bound to the question marks; only column names from the constant table are
// joined into the text.
listquery::Query frmTaxReport::Query(const Filter& f) {
  listquery::Query q{kTaxListSelect};
  listquery::AddSearchConditions(kTaxListColumns, f.search, q);
  // Index 0 adds no condition; index 1 compares with '0' and index 2 with '1'.
  for (int i = 0; i < 3; ++i)
    if (f.codes[i] > 0)
      q.Where(QString::fromLatin1(kTaxListCodeColumns[i]) + QStringLiteral(" = ?"), {QString::number(f.codes[i] - 1)});
  // The kind is always a condition, so purchases and sales never share a list.
  q.Where(QStringLiteral("T.TMakeType = ?"), {QString::number(f.kind)});
  // Newest issue date first; invoices of one day are ordered by when they were registered, newest
  // first.
  q.OrderBy(QStringLiteral("T.TMakeDt DESC, T.RegDt DESC"));
  return q;
}

// Reads the controls into a Filter, fills the grid, then finishes the cells the SELECT cannot
// give: the masked number and the kind's picture.
void frmTaxReport::SearchList() {
  Trap([this] {
    Filter filter{SearchChoice()};
    for (int i = 0; i < 3; ++i) filter.codes[i] = CbType(i)->currentIndex();
    filter.kind = TabControl->Tab();
    listquery::Query q = Query(filter);
    // The three amounts are summed from the rows as they go into the grid.
    qint64 sums[3] = {};
    const char* const amountFields[3] = {"PutAmt", "PutVatAmt", "PutTAmt"};
    // -1 marks positions not looked up yet. The first row finds them by field name and the later
    // rows reuse them.
    int amounts[3] = {-1, -1, -1};
    q.onRow = [&](const adodb::Cursor& row) {
      if (amounts[0] < 0)
        for (int k = 0; k < 3; ++k) amounts[k] = row.Column(QString::fromLatin1(amountFields[k]));
      for (int k = 0; k < 3; ++k) sums[k] += row.Int(amounts[k]);
    };
    // The panels change only after a successful fill. An empty result also counts as one and shows
    // 0건 and 0원.
    if (FillRows(q)) {
      const int rows = fpSpread->MaxRows();
      // A person's invoice carries a resident number: the list shows it masked.
      MaskListResidentNoColumn(fpSpread, ColumnOf("Tar_OwnRegNo"));
      const int kindCol = ColumnOf("TMakeType"), pictureCol = ColumnOf("TaxKind");
      // Grid rows count from 1.
      for (int r = 1; r <= rows; ++r) {
        // Any kind other than 0 or 1 keeps its plain cell, which also keeps toInt() inside the
        // two-element picture array.
        const QString kind = GetCellText(fpSpread, kindCol, r).trimmed();
        // 구분 shows the kind's picture: the cell becomes a picture cell, not a "0".
        if (kind == QLatin1String("0") || kind == QLatin1String("1"))
          SetCellPicture2(fpSpread, pictureCol, r, ImgStatus[kind.toInt()]);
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

void frmTaxReport::ExportList() {
  // An empty list has asked the print right only.
  if (!HasRows()) return;
  listwindow::ExportGrid(fpSpread, this, kTaxListModule, QStringLiteral("세금계산서"), 1);
}

// Without a complete account the service's registration page opens, after
// the check has named the missing setting.
void frmTaxReport::ShowETaxSite() {
  if (CheckETaxSetup()) OpenETaxSite();
  else OpenWebPage(GetETaxServicePage(QStringLiteral("/reg/bill")));
}

// Asks first, then keeps the loading sign up for the whole sync, including its closing message and
// the reload.
void frmTaxReport::ApplyETaxResults() {
  if (MsgBox(QStringLiteral("전자세금계산서 결과반영 : 현재 검색된 내역에 대해서 국세청 전송결과를 반영 하시겠습니까?"),
             vbYesNo + vbQuestion, QStringLiteral("전송결과 반영")) != vbYes)
    return;
  DataLoading->show();
  // Painted at once, because the sync runs inside this call and the event loop would not get to it
  // before then.
  DataLoading->repaint();
  SyncETaxStatus();
  DataLoading->hide();
}

// Columns are found by field name, so the call keeps working when the table's order changes.
void frmTaxReport::SendSms() {
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("Tar_CorpNm"), ColumnOf("Tar_HTelNo"), false, 0); });
}

void frmTaxReport::PrintPaper() {
  const QString key = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()).trimmed();
  DataLoading->show();
  DataLoading->repaint();
  // The service and its function are named by strings, so the compiler does not notice if either
  // is renamed.
  CallScreenService(QStringLiteral("ModDocuments"), "PrintTaxInvoice", {key});
  DataLoading->hide();
}

// Opens the editor for a new invoice, "IN" for a purchase and "OUT" for a sale. The callback
// reloads the list and ignores its argument.
void frmTaxReport::NewTax(const QString& kind) {
  OpenForNew<dlgUpdateTax>([&](dlgUpdateTax& editor) {
    editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
    editor.SetShowTaxType(kind);
  });
}

void frmTaxReport::EditTax() {
  if (!HasRows()) return;
  const QString key = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()).trimmed();
  // The key cell is empty when the active row holds no invoice.
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbExclamation, QStringLiteral("세금계산서 수정"));
    return;
  }
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateTax>();
    editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
    // Marks the editor as changing a stored invoice; Sp_GetTax is then given the invoice's TaxCd.
    editor.pboolAdd = false;
    editor.Sp_GetTax(key.toLongLong());
  });
}

// The invoice, its lines, the order's number and the payments' marks go
// together in the delete procedure's transaction.
void frmTaxReport::DeleteTax() {
  if (!HasRows()) return;
  const int row = fpSpread->ActiveRow();
  const QString title = QStringLiteral("세금계산서 삭제");
  // An invoice stored without a book number has an empty BookIndexNo and is turned away here too,
  // even when its row is chosen.
  if (GetCellText(fpSpread, ColumnOf("BookIndexNo"), row).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbCritical, title);
    return;
  }
  const QString question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("Tar_CorpNm"), row).trimmed() +
                           QStringLiteral("에 대한 ") + GetCellText(fpSpread, ColumnOf("TMakeDt"), row).trimmed() +
                           QStringLiteral("일에 발행된 세금계산서를 삭제하시겠습니까.?");
  if (MsgBox(question, vbYesNo + vbQuestion, title) != vbYes) {
    // Answering No reloads the list as well.
    BtnSerch_Click();
    return;
  }
  // The key and document number are read before the service is called, from the row the question
  // named.
  const qint64 key = GetCellText(fpSpread, KeyColumn(), row).trimmed().toLongLong();
  const QString documentNo = GetCellText(fpSpread, ColumnOf("ETaxNo"), row).trimmed();
  // A refused or failed cancel leaves the invoice as it was.
  if (!documentNo.isEmpty() && !CancelETaxDocument(key, documentNo)) return;
  // Stays false when no connection opens or the procedure fails, so success is announced only for
  // a real delete. The list is reloaded in both cases.
  bool deleted = false;
  OnConnection([&] { deleted = DBExecute(QStringLiteral("EXEC sD_TAX ?"), {key}); });
  if (deleted)
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다."), vbInformation,
           QStringLiteral("삭제완료"));
  BtnSerch_Click();
}
