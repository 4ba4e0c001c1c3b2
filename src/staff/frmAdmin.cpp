/*
 * Shows the staff of the Admin table as a searchable list and starts the work on them: add, edit,
 * delete, rights, text messages and mail. The frame itself comes from ListFrame, which gets a
 * description of commands and columns and calls back for filters, columns and the query.
 * SearchList gathers the current choices into a Filter, has Query turn it into SQL, fills the grid
 * and colours the state cells. The commands read their data from grid cells found by column name,
 * including hidden ones with raw codes. Beyond the right named for a command, some check gAdminCd
 * and gApprove, where "0" means administrator.
 */
#include "staff/frmAdmin.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "messaging/ModMakeEMail.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "staff/dlgUpdateAdmin.h"
#include "staff/dlgUpdateAdminView.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(frmAdmin);

using namespace vb;

namespace {
namespace lc = listcolumns;

const QString kAdminModule = QStringLiteral("G0001");
const QString kAdminTitle = QStringLiteral("직원관리");
const QString kAdminAdminOnly =
    QStringLiteral("관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
constexpr int kAdminCmdRights = 6, kAdminCmdSendSms = 7, kAdminCmdSendMail = 8;
// The search field of the resident number, which Query tests itself.
constexpr int kAdminResidentField = 2;

// The second entry names the result column of Query that fills the column. Order matters for
// searching as well: counted from zero, the entries marked Search are name 0, staff number 1 and
// resident number 2, the value of kAdminResidentField. The last two are hidden and keep the raw
// codes that colouring and deleting compare.
const lc::Columns kAdminColumns = {
    {"번호", "AdminCd", 10, lc::Key | lc::Centred},
    {"소속", "AgentNm", 12, lc::Centred, nullptr, Spread::Rgb(241, 243, 250)},
    {"직원성명", "AdminNm", 12, lc::Search, "A.AdminNm", Spread::Rgb(255, 255, 214)},
    {"직원번호", nullptr, 0, lc::Search | lc::NoColumn, "CAST(A.AdminCd AS VARCHAR(20))"},
    {"주민번호", "JuminNo", 13, lc::Search},
    {"로그인ID", "LoginID", 10},
    {"근무여부", "UseNm", 8, lc::Centred, nullptr, Spread::Rgb(224, 224, 224)},
    {"권한상태", "ApproveNm", 9, lc::Centred},
    {"전화번호", "TelNo", 12, lc::Search | lc::Dashless, "A.TelNo,A.HPhoneNo"},
    {"휴대번호", "HPhoneNo", 12},
    {"부서", "Buseo", 10, lc::Search, "A.Buseo"},
    {"직위", "Jikwi", 10, lc::Search, "A.Jikwi"},
    {"주소", "Address", 40, lc::Search, "A.Address1,A.Address2"},
    {"이메일", "MailAddr", 18, lc::Search, "A.MailAddr"},
    {"비고사항", "Remark", 40, lc::Search, "A.Remark"},
    {"등록일시", "RegDt", 18, lc::DateKind, "A.RegDt"},
    {"수정일시", "EditDt", 18, lc::DateKind, "A.EditDt"},
    {"", "UseType", 0, lc::Hidden},
    {"", "Approve", 0, lc::Hidden},
};

// The blanks just widen the tab. Query goes by the tab's index, so a caption can change freely.
QString AdminTab(const char* caption) { return QString(7, u' ') + QString::fromUtf8(caption) + QString(7, u' '); }

}  // namespace

frmAdmin::frmAdmin()
    : ListFrame({.name = QStringLiteral("frmAdmin"),
                 .title = kAdminTitle,
                 .module = kAdminModule,
                 // The row commands ask their right before they look for rows;
                 // Excel and print ask it also of an empty list, which then
                 // makes nothing.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddStaff(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditStaff(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteStaff(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print,
                               [this] {
                                 if (HasRows()) CommonCommand(kCmdExcel);
                               }},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print,
                               [this] {
                                 if (HasRows()) CommonCommand(kCmdPrint);
                               }},
                              {kCmdClose, "닫기(&E)"},
                              {kAdminCmdRights, "권한설정", 0, Right::Update, [this] { OpenRights(); }},
                              {kAdminCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendTextMessages(); }},
                              {kAdminCmdSendMail, "메일발송", 0, Right::Etc, [this] { SendMail(); }}},
                 .columns = kAdminColumns,
                 .rowHeight = 14,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}) {
  // The frame and its buttons exist by now, so the tooltip, the help bar and the extra filter can
  // be attached to them.
  BtnFunc(kAdminCmdRights)->setToolTip(QStringLiteral("메뉴별 사용자 권한 설정"));
  PLHelpBar = new QFrame(this);
  auto* help = new QVBoxLayout(PLHelpBar);
  help->addWidget(new QLabel(QStringLiteral("관리자 권한 : 등록, 수정, 삭제, 검색, 출력등 전 권한 부여,  사용자 권한 : "
                                            "각 메뉴별 권한설정(등록,수정,삭제, 출력, 집계등)"),
                             PLHelpBar));
  help->addWidget(new QLabel(QStringLiteral("권한설정 : 사용자별 각 메뉴별 등록, 수정, 삭제, 집계, 출력, 부가서비스의 "
                                            "사용권한을 설정하실수가 있습니다."),
                             PLHelpBar));
  AddUnderToolbar(PLHelpBar);
  CbAdminUse = new QComboBox(this);
  AddToSearchBar(CbAdminUse, SearchSlot::BeforeDates);
  // The activated signal comes from a choice by the user and not from code, so filling the box in
  // LoadFilters starts no search.
  connect(CbAdminUse, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
}

// Esc is the close command, which also rebuilds the main window's bar.
bool frmAdmin::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // While something is running, Esc is not treated as close and goes on to the base class.
  if (key == Qt::Key_Escape && gBusy == 0) {
    BtnFunc_Click(kCmdClose);
    return true;
  }
  return ListFrame::Form_KeyDown(key, modifiers);
}

// The base lays out the grid first; the header height set here would otherwise be open to being
// overwritten by it.
void frmAdmin::LayoutGrid() {
  ListFrame::LayoutGrid();
  fpSpread->SetRowHeight(0, 15);
}

// Query relies on these positions. Tab 0 and choice 0 mean no restriction, tabs 1 to 3 stand for
// Approve '0' to '2', and choices 1 and 2 for UseType '0' and '1'.
void frmAdmin::LoadFilters() {
  ResetTabs({AdminTab("전 체"), AdminTab("관리자"), AdminTab("사용자"), AdminTab("담당자")});
  SetChoices(CbAdminUse, {QStringLiteral("  -  근무여부  -"), QStringLiteral("근무중"), QStringLiteral("퇴사")}, 0);
}

const listcolumns::Columns& frmAdmin::Columns() { return kAdminColumns; }

// Depends on its Filter argument alone and reads no widget or global. The resident number is cut
// down in the SQL itself, so the grid receives its first six characters and a fixed mask. A NULL
// AgentCd means head office, while a branch code without an Agent row gives an empty name.
listquery::Query frmAdmin::Query(const Filter& f) {
  listquery::Query q{QStringLiteral(
      "SELECT A.AdminCd, CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE COALESCE(B.AgentNm, '') END AS AgentNm, "
      "A.AdminNm, CASE WHEN A.JuminNo IS NULL THEN '' ELSE substr(A.JuminNo, 1, 6) || '-*******' END AS JuminNo, "
      "A.LoginID, CASE A.UseType WHEN '0' THEN '근무중' WHEN '1' THEN '퇴사' ELSE '코드에러' END AS UseNm, "
      "CASE A.Approve WHEN '0' THEN '관리자' WHEN '1' THEN '사용자' ELSE '담당자' END AS ApproveNm, "
      "A.TelNo, A.HPhoneNo, A.Buseo, A.Jikwi, "
      "CASE WHEN A.ZipCode IS NULL THEN '' ELSE '(' || A.ZipCode || ')' END || COALESCE(A.Address1, '') || "
      "COALESCE(A.Address2, '') AS Address, A.MailAddr, A.Remark, A.RegDt, A.EditDt, A.UseType, A.Approve "
      "FROM Admin A LEFT JOIN Agent B ON A.AgentCd = B.AgentCd")};
  // A copy, because the filter is const and the text may have to be taken out before the general
  // conditions are added.
  listquery::Search search = f.search;
  if (search.field == kAdminResidentField) {
    // Only the part of the number that the grid shows is searched; its
    // SQL has commas, which a search field's "A,B" would split.
    const QString text = search.text.trimmed();
    // With the text gone, AddSearchConditions has nothing left to test for this field, so the
    // condition below is the one that counts.
    search.text.clear();
    // Blank input adds no condition and so lists everybody. Otherwise the text may stand anywhere
    // in the six characters: 01 becomes %01%. Escaping makes a typed percent sign or underscore
    // match itself.
    if (!text.isEmpty())
      q.Where(DBDialect().Like(QStringLiteral("substr(COALESCE(A.JuminNo, ''), 1, 6)")),
              {u'%' + adodb::Dialect::LikeEscaped(text) + u'%'});
  }
  listquery::AddSearchConditions(kAdminColumns, search, q);
  if (f.use == 1) q.Where(QStringLiteral("A.UseType = '0'"));
  if (f.use == 2) q.Where(QStringLiteral("A.UseType = '1'"));
  // The tab index is one above the code: tab 2 gives Approve = '1', the users. The range check
  // keeps tab 0 unrestricted.
  if (f.role >= 1 && f.role <= 3) q.Where(QStringLiteral("A.Approve = '%1'").arg(f.role - 1));
  // Someone who belongs to a branch sees that branch's staff. Head office rows drop out by
  // themselves, since NULL equals no number; 0 lifts the restriction.
  if (f.ownBranch != 0) q.Where(QStringLiteral("A.AgentCd = ?"), {f.ownBranch});
  // Head office first on both engines.
  q.OrderBy(QStringLiteral("CASE WHEN A.AgentCd IS NULL THEN 0 ELSE 1 END, A.AgentCd, A.AdminNm"));
  return q;
}

// The values in braces fill Filter by position: search, use, role, own branch. If the rows cannot
// be filled, colouring and count are skipped.
void frmAdmin::SearchList() {
  if (!FillRows(Query({SearchChoice(), CbAdminUse->currentIndex(), TabControl->Tab(), gAgentCd}))) return;
  Spread* s = fpSpread;
  const int use = ColumnOf("UseNm"), role = ColumnOf("ApproveNm");
  for (int row = 1; row <= s->MaxRows(); ++row) {
    // Decides by the hidden raw code and not by the displayed word, so the wording in the SQL can
    // change without touching the colours.
    const bool retired = GetCellText(s, ColumnOf("UseType"), row) == QLatin1String("1");
    SetCellColor(s, use, row, Spread::Rgb(253, 241, 227), retired ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
    const bool admin = GetCellText(s, ColumnOf("Approve"), row) == QLatin1String("0");
    SetCellColor(s, role, row, Spread::Rgb(247, 247, 247), admin ? Spread::Rgb(0, 0, 255) : Spread::Rgb(0, 0, 1));
  }
  ShowRecordCount(Caption(), s->MaxRows(), 0);
}

// Gives the editor a callback that runs the search again. Adding and editing both pass through
// here, so the list refreshes the same way after either; the text handed to the callback is not
// used.
void frmAdmin::ConnectEditor(StaffEditor& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmAdmin::AddStaff() {
  OpenForNew<dlgUpdateAdmin>([this](dlgUpdateAdmin& editor) { ConnectEditor(editor); });
}

void frmAdmin::EditStaff() {
  if (!HasRows()) return;
  // Without administrator rights a person may open just their own row: staff number 7 can edit row
  // 7, and row 8 brings the message. Returning a null editor tells the caller that nothing was
  // opened.
  EditChosenRow(QStringLiteral("직원 수정"), [this](const QString& key) {
    if (key.toInt() != gAdminCd && gApprove != QLatin1String("0")) {
      MsgBox(QStringLiteral("현재 접속하신 사용자 : ") + gAdminNm +
                 QStringLiteral("님은 사용자권한 상태입니다. 사용하실 권한이 없습니다."),
             vbOKOnly + vbCritical, QStringLiteral("사용자권한"));
      return Loaded{nullptr, QString()};
    }
    auto& editor = forms::Get<dlgUpdateAdmin>();
    ConnectEditor(editor);
    // The same editor class also serves AddStaff, so the mode is set explicitly, and before
    // Sp_GetAdmin loads the row.
    editor.pboolAdd = false;
    editor.Sp_GetAdmin(key.toInt());
    return Loaded{&editor, key};
  });
}

// Adds two refusals in front of the common delete routine. An empty key passes both by and goes on
// to DeleteChosenRow, which has the text that asks for a choice.
void frmAdmin::DeleteStaff() {
  if (!HasRows()) return;
  const int row = fpSpread->ActiveRow();
  const QString title = QStringLiteral("직원 삭제");
  if (const QString key = GetCellText(fpSpread, KeyColumn(), row); !key.isEmpty()) {
    // Tested before the role, so an administrator cannot delete their own row either.
    if (key.toInt() == gAdminCd) {
      MsgBox(QStringLiteral("삭제 : 현재 접속하신 본인의 직원정보는 삭제하실 수 없습니다."), vbOKOnly + vbCritical,
             title);
      return;
    }
    // Others may delete users and managers but not an administrator. The role comes from the
    // hidden Approve cell, since the visible one holds a word.
    if (gApprove != QLatin1String("0") && GetCellText(fpSpread, ColumnOf("Approve"), row) == QLatin1String("0")) {
      MsgBox(QStringLiteral("삭제 : 관리자 권한의 직원은 관리자만 삭제하실 수 있습니다."), vbOKOnly + vbCritical,
             title);
      return;
    }
  }
  // The staff row and its rights rows go together.
  DeleteChosenRow({.chooseTitle = title,
                   .question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("AdminNm"), row) +
                               QStringLiteral("을(를) 삭제하시겠습니까.?"),
                   .questionTitle = title,
                   .done = QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterQuestion},
                  QStringLiteral("EXEC sD_Admin ?"));
}

// Stricter than editing: without administrator rights even one's own row is refused. An empty key
// ends the command without a message.
void frmAdmin::OpenRights() {
  if (!HasRows()) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  if (key.isEmpty()) return;
  if (gApprove != QLatin1String("0")) {
    MsgBox(kAdminAdminOnly, vbOKOnly + vbCritical, QStringLiteral("권한설정"));
    return;
  }
  const QString name = GetCellText(fpSpread, ColumnOf("AdminNm"), row);
  // Key and name were read from the grid beforehand, so the rights editor gets plain values and
  // does not depend on the active row.
  Trap([&] { dlgUpdateAdminView::Open(key, name); });
}

// Passes the grid with the positions of key, name and mobile number. Looking them up by name keeps
// this right when columns are moved in kAdminColumns.
void frmAdmin::SendTextMessages() {
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("AdminNm"), ColumnOf("HPhoneNo"), false, 0); });
}

// Works like the text messages but takes the mail address column and passes no key column.
void frmAdmin::SendMail() {
  Trap([this] { messaging::SendEMailGrid(fpSpread, ColumnOf("AdminNm"), ColumnOf("MailAddr"), QString(), QString()); });
}
