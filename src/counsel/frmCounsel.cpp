/*
 * Shows the consultations in a filtered grid with six counters and starts the commands on them:
 * add, edit, delete, text message, mail and view settings. The constructor describes the window to
 * ListFrame. A search collects the user's choices in a Filter, builds one query from them and
 * counts the rows while they are read, so list and counters agree. An editor's save runs the
 * search again through ConnectEditor. EditCounsel remembers the consultation's key, and
 * AfterRefresh uses it to return to that row wherever the new order has put it.
 */
#include "counsel/frmCounsel.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ScreenServices.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "counsel/CounselKeys.h"
#include "counsel/dlgUpdateCounsel.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/dlgUpdateOrderView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmCounsel);

using namespace vb;

namespace {

const QString kCounselListTitle = QStringLiteral("상담관리");
// Used for the window's command rights and again in SearchList for the right to see the sums, so
// both follow the same module.
const QString kCounselModule = QStringLiteral("A0010");
constexpr int kCounselCmdSendSms = 6;
constexpr int kCounselCmdSendMail = 7;
constexpr int kCounselCmdViewSettings = 8;

constexpr quint32 kCounselGreen = Spread::Rgb(247, 252, 241);
constexpr quint32 kCounselYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kCounselBlue = Spread::Rgb(241, 243, 250);
namespace lc = listcolumns;
// Two lists in one. Entries without a grid column carry the SQL columns for the search and date
// boxes; the others name a result column of CounselListColumns and form the grid. A field renamed
// in one place must be renamed in the other, or ColumnOf and the grid no longer find it.
const lc::Columns kCounselColumns = {
    // The search fields and the date kinds, in their boxes' order; "연락처"
    // looks in both numbers.
    {"고객성명", nullptr, 0, lc::Search | lc::NoColumn, "C.CustNm"},
    {"회사명칭", nullptr, 0, lc::Search | lc::NoColumn, "C.CorpNm"},
    {"연락처", nullptr, 0, lc::Search | lc::NoColumn, "C.TelNo1,C.TelNo2"},
    {"이메일", nullptr, 0, lc::Search | lc::NoColumn, "C.MailAddr"},
    {"상담내용", nullptr, 0, lc::Search | lc::NoColumn, "C.Remark1"},
    {"처리내용", nullptr, 0, lc::Search | lc::NoColumn, "C.Remark2"},
    {"상담일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.CounDT"},
    {"대여일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.S_DT"},
    {"등록일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.RegDt"},
    {"수정일시", nullptr, 0, lc::DateKind | lc::NoColumn, "C.EditDt"},
    {"", "CounKey", 0, lc::Key | lc::Hidden},
    {"구분", "CounStatusNm", 8, lc::Centred, nullptr, kCounselGreen},
    {"상담일시", "CounDT", 10, lc::Centred, nullptr, kCounselYellow},
    {"시간", "CounTime", 6, lc::Centred, nullptr, kCounselYellow},
    {"고객성명", "CustNm", 15, 0, nullptr, kCounselGreen},
    {"회사명칭", "CorpNm", 10, 0},
    {"전화번호", "TelNo1", 11, 0},
    {"휴대전화", "TelNo2", 11, 0},
    {"팩스번호", "FaxNo", 11, 0},
    {"희망렌탈기간", "RentTerm", 20, lc::Centred, nullptr, kCounselBlue},
    {"상품도착지", "Area", 11, 0},
    {"상담제목", "CounNm", 20, 0, nullptr, kCounselGreen},
    {"상담내용", "Remark1", 40, 0},
    {"처리결과", "ResultNm", 20, 0, nullptr, kCounselBlue},
    {"처리내용", "Remark2", 40, 0},
    {"유입경로", "JoinPathNm", 10, lc::Centred, nullptr, kCounselYellow},
    {"계산서", "TaxTypeNm", 8, lc::Centred},
    {"이메일", "MailAddr", 20, 0},
    {"상담자", "CounAdminNm", 8, lc::Centred},
    {"등록일시", "RegDt", 18, 0},
    {"수정자", "UpdateAdminNm", 8, lc::Centred},
    {"수정일시", "EditDt", 18, 0},
};

// The 22 result columns of the list, each named for the grid, over Counsel C and
// the names joined to it (CounselListFrom); joined once, not at every search.
const QString& CounselListColumns() {
  // The aliases must match the field names in kCounselColumns. The status is derived, not stored:
  // a consultation without a ResultCd is 접수, otherwise 완료, and SearchList compares with that very
  // text. The COALESCE calls keep a half-filled term visible, since joining text with null gives
  // null: a start of 2026-12-24 without an end shows as "2026-12-24 ~ ".
  static const QString columns = QStringList{
      QStringLiteral("C.CounKey"),
      QStringLiteral("CASE WHEN C.ResultCd IS NULL THEN '접수' ELSE '완료' END AS CounStatusNm"),
      QStringLiteral("C.CounDT"), QStringLiteral("C.CounTime"), QStringLiteral("C.CustNm"), QStringLiteral("C.CorpNm"),
      QStringLiteral("C.TelNo1"), QStringLiteral("C.TelNo2"), QStringLiteral("C.FaxNo"),
      QStringLiteral("COALESCE(C.S_DT, '') || ' ~ ' || COALESCE(C.E_DT, '') AS RentTerm"), QStringLiteral("C.Area"),
      QStringLiteral("S.Value1 AS CounNm"), QStringLiteral("C.Remark1"), QStringLiteral("R.Value1 AS ResultNm"),
      QStringLiteral("C.Remark2"), QStringLiteral("J.Value1 AS JoinPathNm"),
      QStringLiteral("T.CodeNm AS TaxTypeNm"), QStringLiteral("C.MailAddr"),
      QStringLiteral("A.AdminNm AS CounAdminNm"), QStringLiteral("C.RegDt"), QStringLiteral("U.AdminNm AS UpdateAdminNm"),
      QStringLiteral("C.EditDt"),
  }
      .join(QStringLiteral(", "));
  return columns;
}
// Left joins keep consultations that have no result, path, consultant or editor yet; inner joins
// would drop them from the list and the counters. BasicCode is joined three times and Admin twice,
// each under its own alias, because one row can point to several of their entries.
const QString kCounselListFrom = QStringLiteral(
    " FROM Counsel C LEFT JOIN BasicCode S ON S.BasicCd = C.CounCd LEFT JOIN BasicCode R ON R.BasicCd = C.ResultCd "
    "LEFT JOIN BasicCode J ON J.BasicCd = C.JoinPath LEFT JOIN Admin A ON A.AdminCd = C.CounAdminCd "
    "LEFT JOIN Admin U ON U.AdminCd = C.UpdateAdminCd "
    // The tax-invoice kinds are system-code group 14 (group 23 names delivery ways).
    "LEFT JOIN SysCode T ON T.CodeGroup = '14' AND T.Code = C.TaxType");


// The row the edit command last opened, by its consultation: kept while the
// program runs, so that it is found again after the list's order changed.
qint64 gCounselEditedKey = 0;


}  // namespace

// The commands with a lambda are handled in this class; Excel, print and close carry none and are
// left to ListFrame. The six counters are the PlMain panels that SearchList fills by index.
// daysChosen = 1 preselects the first kind of date, 상담일시, as position 0 is the title.
frmCounsel::frmCounsel()
    : ListFrame({.name = QStringLiteral("frmCounsel"),
                 .title = kCounselListTitle,
                 .module = kCounselModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddCounsel(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditCounsel(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteCounsel(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCounselCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendSms(); }},
                              {kCounselCmdSendMail, "메일발송", 0, Right::Etc, [this] { SendMail(); }},
                              {kCounselCmdViewSettings, "보기설정", 0, Right::Update, [this] { ShowViewSettings(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kCounselColumns,
                 .daysTitle = QStringLiteral(" - 일시검색 -"),
                 .daysChosen = 1,
                 .rowHeight = 18,
                 .frozen = 4,
                 .counters = QStringList(6),
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}) {
  Panel1->setText(QStringLiteral("상담관리 (홈페이지 연동시 문의사항이 자동으로 갱신됩니다.)"));
  // The boxes are only created here. Their entries come from FillCombos, and Choices reads them
  // back.
  CbAdmin = AddFilter();
  CbCounsel = AddFilter();
  CbResult = AddFilter();
}

// The frame's layout runs first, because the scroll setting and the user's column view apply to
// columns that must already be there.
void frmCounsel::LayoutGrid() {
  Spread* s = fpSpread;
  ListFrame::LayoutGrid();
  s->SetScrollBarExtMode(true);
  UseColView();
}

void frmCounsel::FillCombos() {
  // The tab order is part of the query: Query takes 1 as received and 2 as done, and adds no
  // condition for 0.
  ResetTabs({QStringLiteral("       전 체       "), QStringLiteral("       접 수       "),
             QStringLiteral("       완 료       ")});
  // A user of a branch is offered that branch's staff only. With gAgentCd 0 the branch is passed
  // empty, which sets no limit.
  SetComboAdmin(CbAdmin, QString(), QStringLiteral(" --  상담자 --"),
                gAgentCd != 0 ? QString::number(gAgentCd) : QString());
  // Group 56 holds the subjects, the same group the editor picks from, and 57 the results. The
  // title passed to each box takes position 0, which Choices reads as no filter.
  SetComboBasicCode(CbCounsel, QStringLiteral("56"), QString(), QStringLiteral(" -  상담제목  -"), QStringLiteral("0"));
  SetComboBasicCode(CbResult, QStringLiteral("57"), QString(), QStringLiteral(" -  상담결과  -"), QStringLiteral("0"));
}

// Shared by the first layout and the view settings dialog, so a saved choice is applied the same
// way in both.
void frmCounsel::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("COUNSEL"), {1}); }

const listcolumns::Columns& frmCounsel::Table() { return kCounselColumns; }

// Each condition narrows the list further, and the values are bound, not written into the text.
// Tab 1 together with a chosen result finds nothing, because ResultCd cannot be null and equal to
// a code at once.
listquery::Query frmCounsel::Query(const Filter& f) {
  listquery::Query q{QStringLiteral("SELECT ") + CounselListColumns() + kCounselListFrom};
  listquery::AddSearchConditions(kCounselColumns, f.search, q);
  if (f.tab == 1) q.Where(QStringLiteral("C.ResultCd IS NULL"));
  if (f.tab == 2) q.Where(QStringLiteral("C.ResultCd IS NOT NULL"));
  if (f.admin) q.Where(QStringLiteral("C.CounAdminCd = ?"), {*f.admin});
  if (f.subject) q.Where(QStringLiteral("C.CounCd = ?"), {*f.subject});
  if (f.result) q.Where(QStringLiteral("C.ResultCd = ?"), {*f.result});
  // CounKey comes last to give consultations of the same day and time a fixed order.
  q.OrderBy(QStringLiteral("C.CounDT, C.CounTime DESC, C.CounKey"));
  return q;
}

frmCounsel::Filter frmCounsel::Choices() const {
  Filter f{SearchChoice(), TabControl->Tab()};
  // Position 0 is the title and -1 an empty box; both mean no filter, so they become nullopt and
  // not the code 0.
  const auto chosen = [](const QComboBox* combo) {
    return combo->currentIndex() > 0 ? std::optional<qint64>(combo->currentData().toLongLong()) : std::nullopt;
  };
  f.admin = chosen(CbAdmin);
  f.subject = chosen(CbCounsel);
  f.result = chosen(CbResult);
  return f;
}

void frmCounsel::SearchList() {
  // The six counters cover the same rows as the list, so they are counted
  // as the rows are read. One clock for every counter: the program's.
  const QDate today = appclock::Today();
  // Dates are compared as ISO text, where the first seven characters are the month. On 2026-12-18
  // these are "2026-12-18", "2026-12" and "2026-11"; on a January day the last one falls in
  // December of the year before.
  const QString day = today.toString(Qt::ISODate);
  const QString month = day.left(7);
  const QString lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("yyyy-MM"));
  // The order must stay that of the labels below, because counts[i] is written to PlMain(i) under
  // labels[i].
  enum { kAll, kLastMonth, kThisMonth, kToday, kReceived, kDone };
  qint64 counts[6] = {0, 0, 0, 0, 0, 0};
  QString scratch;
  int counDtAt = -1, statusAt = -1;
  listquery::Query q = Query(Choices());
  // Runs for the rows while FillRows reads them, so the locals it captures by reference are still
  // alive. The column positions are looked up once, at the first row, and kept for the rest.
  q.onRow = [&](const adodb::Cursor& row) {
    if (counDtAt < 0) {
      counDtAt = row.Column(QStringLiteral("CounDT"));
      statusAt = row.Column(QStringLiteral("CounStatusNm"));
    }
    ++counts[kAll];
    // The view may point into scratch, so counDt has to be used up before the status below is read
    // into the same buffer.
    const QStringView counDt = row.TextView(counDtAt, scratch);
    // A comparison adds 1 or 0. One row can count several times: a consultation dated today raises
    // the total, this month and today.
    counts[kThisMonth] += counDt.left(7) == month;
    counts[kLastMonth] += counDt.left(7) == lastMonth;
    counts[kToday] += counDt == day;
    // Whatever is not 접수 counts as done, so the last two counters always add up to the total.
    ++counts[row.TextView(statusAt, scratch) == u"접수" ? kReceived : kDone];
  };
  // After a failed fill the counts may cover only part of the rows, so neither the panels nor the
  // record count are touched.
  if (!FillRows(q))
    return;

  // Without this right the rows are still listed; only the sums are kept from the user.
  if (CheckRightReadSum(kCounselModule)) {
    const char* const labels[] = {"전체현황 : ", "전월등록 : ", "당월등록 : ", "당일등록 : ", "접수현황 : ", "처리현황 : "};
    for (int i = 0; i < 6; ++i)
      PlMain(i)->setText(QString::fromUtf8(labels[i]) + GroupedNumber(counts[i]) + QStringLiteral("건"));
  }
  ShowRecordCount(kCounselListTitle, fpSpread->MaxRows(), 0);
}

// Searches the hidden key column for the consultation last opened for editing. A key of 0 means
// none was opened since the program started. If the row is no longer in the list, for instance
// because a filter now excludes it, the active cell stays where the refresh left it.
void frmCounsel::AfterRefresh() {
  TrapSilently([this] {
    if (gCounselEditedKey == 0) return;
    const QString key = QString::number(gCounselEditedKey);
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      if (fpSpread->GetText(KeyColumn(), r).trimmed() == key) return fpSpread->SetActiveCell(1, r);
  });
}

// The whole search runs again after a save, since a changed date, result or consultant can move
// the row or take it out of the current filter.
void frmCounsel::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmCounsel::AddCounsel() {
  OpenForNew<dlgUpdateCounsel>([this](dlgUpdateCounsel& editor) { ConnectEditor(editor); });
}

void frmCounsel::EditCounsel() {
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("상담 수정"), [this](const QString& key) {
    // Remembered before the load, so the next refresh returns to this row even if the editor is
    // closed without a save.
    gCounselEditedKey = key.toLongLong();
    auto& editor = forms::Get<dlgUpdateCounsel>();
    ConnectEditor(editor);
    // The editor also serves new consultations, so the titles for an edit are set from here.
    editor.SetCaption(QStringLiteral("상담 수정"));
    editor.Label6->setText(QStringLiteral("상담 수정"));
    editor.pboolAdd = false;
    editor.Sp_GetCounsel(qint32(key.toLongLong()));
    // A consultation deleted meanwhile leaves RecordKey() at 0, which differs from the chosen key.
    // The empty key then returned keeps the editor from being shown.
    return Loaded{&editor, editor.RecordKey() == key.toLongLong() ? key : QString()};
  });
}

void frmCounsel::DeleteCounsel() {
  if (!HasRows()) return;
  // The question names the customer of the active row, read at the moment of the click, so the
  // user sees which consultation is about to go.
  DeleteChosenRow({QStringLiteral("상담내용 삭제"),
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("CustNm"), fpSpread->ActiveRow()) +
                       QStringLiteral("님에 대한 상담내용을 삭제하시겠습니까.?"),
                   QStringLiteral("상담내용 삭제"),
                   QStringLiteral("상담내용 삭제 : 정상적으로 상담내용을 삭제 되었습니다.")},
                  QString(), [](const QString& key) {
                    // The key is bound as a number. kCounselGone is passed along as the message
                    // for a consultation that is no longer there to delete.
                    return DBExecuteChanged(QStringLiteral("DELETE FROM Counsel WHERE CounKey = ?"),
                                            {key.toLongLong()}, counsel::kCounselGone);
                  });
}

// Messages go to TelNo2, the mobile number, not to TelNo1. The columns are looked up by field
// name, so a new order of the grid table does not send to the wrong one.
void frmCounsel::SendSms() {
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("CustNm"), ColumnOf("TelNo2"), false, 0); });
}

void frmCounsel::SendMail() {
  Trap([this] {
    // The service is called by name with a list of variants, so the compiler does not check the
    // arguments; their order and types must be kept. The grid is wrapped as a plain QObject
    // pointer to fit into a variant.
    CallScreenService(QStringLiteral("ModMessaging"), "SendEMailGrid",
                      {QVariant::fromValue<QObject*>(fpSpread), ColumnOf("CustNm"), ColumnOf("MailAddr"), QString(),
                       QString(), QStringList(20)});
  });
}

void frmCounsel::ShowViewSettings() {
  Trap([this] {
    // A new dialog each time, not modal; its save applies the choice through UseColView.
    if (auto* old = forms::Existing<dlgUpdateOrderView>()) old->Unload();
    auto& view = forms::Get<dlgUpdateOrderView>();
    view.nType = 3;
    // Connected before the dialog is shown, because ShowModeless does not wait for the user and
    // the choice can only come back through this callback. The columns are rearranged without a
    // new search.
    view.ConnectOpener(this, Name(), [this](const QString&) { UseColView(); });
    view.ShowModeless();
  });
}
