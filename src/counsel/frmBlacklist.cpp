/*
 * Lists the bad customers held in the central database and opens the editor on new or chosen
 * entries. The constructor describes the window to ListFrame, and one column table serves both the
 * grid and the search conditions. A search goes through SearchList, which refreshes the counters
 * and then fills the grid from Query. A save in the editor comes back through ConnectEditor and
 * runs the search again. Entries of another trade are listed, but EditEntry turns them away before
 * an editor is created.
 */
#include "counsel/frmBlacklist.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "core/ScreenValues.h"
#include "counsel/CounselKeys.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmBlacklist);

using namespace vb;

namespace {

const QString kBlacklistListTitle = QStringLiteral("불량고객");
namespace lc = listcolumns;
// The order of the Search entries is the order of the search box: name 0, 주민번호 1, phone 2, reason
// 3. RegType is hidden but must stay, because EditEntry reads the trade from its cell. The last
// entry has no grid column and only offers RegDt as a kind of date to search by.
const lc::Columns kBlacklistColumns = {
    {"번호", "BlackKey", 8, lc::Key | lc::Hidden | lc::Centred},
    {"타입", "RegType", 8, lc::Hidden},
    {"등록일", "RegDt", 11, lc::Centred, nullptr, Spread::Rgb(228, 234, 244)},
    {"성명", "Bname", 13, lc::Search},
    {"주민번호", "BJuminNo", 12, lc::Search},
    // The phone number is sought without its dashes.
    {"전화번호", "BTelNo", 11, lc::Search | lc::Dashless},
    {"사유", "Remark", 55, lc::Search},
    {"등록자", "RegNm", 20},
    {"등록일시", nullptr, 0, lc::DateKind | lc::NoColumn, "RegDt"},
};

QString BlacklistCount(const QVariant& n) { return GroupedNumber(n.toLongLong()) + QStringLiteral(" 명"); }

}  // namespace

frmBlacklist::frmBlacklist()
    : ListFrame({.name = QStringLiteral("frmBlacklist"),
                 .title = kBlacklistListTitle,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::None, [this] { AddEntry(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::None, [this] { EditEntry(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kBlacklistColumns,
                 .frozen = 3,
                 .counters = QStringList(2),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  // One tab is enough, as Query has no condition that depends on a tab.
  TabControl->AddTab(QStringLiteral("전 체"));
  // The two counters one line each, one above the other.
  for (QObject* child : layout()->children())
    if (auto* bar = qobject_cast<QBoxLayout*>(child); bar && bar->indexOf(PlMain(0)) >= 0)
      bar->setDirection(QBoxLayout::TopToBottom);
}

// Presets the whole current month: on 2026-12-18 the range is 2026-12-01 to 2026-12-31.
// daysInMonth gives the right end for short months and leap years.
void frmBlacklist::LoadFilters() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

bool frmBlacklist::OpenConnection() { return DBOpenCentralWithRetry(); }

listquery::Query frmBlacklist::Query(const listquery::Search& search) {
  listquery::Query q{QStringLiteral("SELECT BlackKey, RegType, RegDt, Bname, BJuminNo, BTelNo, Remark, RegNm FROM Blacklist")};
  listquery::AddSearchConditions(kBlacklistColumns, search, q);
  // BlackKey settles the order of customers with the same name, so they do not change places
  // between searches.
  q.OrderBy(QStringLiteral("Bname, BlackKey"));
  return q;
}

// The counters count the whole list, whatever the search.
void frmBlacklist::ShowCounters() {
  // Both numbers come from one pass over the table. SUM over no rows is null, and COALESCE turns
  // that into 0 for an empty list.
  DBReadRows(QStringLiteral("SELECT COUNT(*) AS TCnt, "
                            "COALESCE(SUM(CASE WHEN RegType = ? THEN 1 ELSE 0 END), 0) AS bCnt "
                            "FROM Blacklist"),
             {counsel::kOwnTrade}, [this](const adodb::Cursor& row) {
               PlMain(0)->setText(QStringLiteral("전체현황 : ") + BlacklistCount(row.Value(row.Column(QStringLiteral("TCnt")))));
               PlMain(1)->setText(QStringLiteral("업종현황 : ") + BlacklistCount(row.Value(row.Column(QStringLiteral("bCnt")))));
             });
}

void frmBlacklist::SearchList() {
  BusyGuard busy(this);
  ShowCounters();
  // The counters are already up to date when the fill fails; only the record count is then left as
  // it was.
  if (!FillRows(Query(SearchChoice()))) return;
  ShowRecordCount(kBlacklistListTitle, fpSpread->MaxRows(), 0);
}

void frmBlacklist::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmBlacklist::AddEntry() {
  OpenForNew<dlgUpdateBlacklist>([this](dlgUpdateBlacklist& editor) { ConnectEditor(editor); });
}

void frmBlacklist::EditEntry() {
  // Without rows there is no active row to read, and the command ends without a message.
  if (!HasRows()) return;
  EditChosenRow(counsel::kBlacklistEditTitle, [this](const QString& key) {
    // Another trade's entry is listed, never changed here.
    const QString trade = GetCellText(fpSpread, ColumnOf("RegType"), fpSpread->ActiveRow());
    if (trade != counsel::kOwnTrade) {
      MsgBox(counsel::BlacklistEditRefusal(trade, QString()), vbOKOnly + vbExclamation, counsel::kBlacklistEditTitle);
      // A null editor with an empty key tells EditChosenRow that there is nothing to show.
      return Loaded{nullptr, QString()};
    }
    auto& editor = forms::Get<dlgUpdateBlacklist>();
    ConnectEditor(editor);
    editor.pboolAdd = false;
    editor.Sp_GetCustomerSub(qint32(key.toLongLong()));
    // If the load left record.key empty, an empty key goes back in place of the chosen one, so the
    // entry does not count as loaded.
    return Loaded{&editor, editor.record.key.isEmpty() ? QString() : key};
  });
}
