/*
 * Runs the window that lists stored documents and starts work on them. The constructor turns the
 * list's traits into a toolbar and a grid; LoadFilters and FillCombos set the starting filters,
 * and SearchList writes the month's counters and then the rows. The row commands go through
 * ActiveKey, where an empty key means that nothing is chosen. Editors, prints and the query come
 * from the derived list. Both a delete and a save in an editor lead back to BtnSerch_Click, so the
 * grid is read again after a change.
 */
#include "documents/DocumentList.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace vb;

namespace {

// The list's own button and the close, beside the commands every list has.
constexpr int kCmdOwn = 5;
constexpr int kCmdCloseList = 6;

}  // namespace

// The command rows of a document list's buttons, by their BtnFunc index:
// issue, change, delete, Excel and print with their keys and rights; the
// list's own button and the close with none.
listwindow::Commands DocumentList::DocumentCommands(DocumentList* list, const QList<QPair<int, QString>>& buttons,
                                                    const QString& module) {
  using listwindow::Right;
  struct Row {
    int id;
    int key;
    Right right;
    // The member pointer gets its object only in the lambda below, so this table needs no list.
    void (DocumentList::*run)();
  };
  const Row rows[] = {{kCmdAdd, Qt::Key_F2, Right::Insert, &DocumentList::NewDocument},
                      {kCmdEdit, Qt::Key_F3, Right::Update, &DocumentList::EditDocument},
                      {kCmdDelete, Qt::Key_F4, Right::Delete, &DocumentList::DeleteDocument},
                      {kCmdExcel, Qt::Key_F6, Right::Print, &DocumentList::ExportList},
                      {kCmdPrint, Qt::Key_F7, Right::Print, &DocumentList::PrintDocument},
                      {kCmdOwn, 0, Right::None, &DocumentList::OtherButton},
                      {kCmdCloseList, 0, Right::None, &DocumentList::CloseList}};
  listwindow::Commands commands;
  // Buttons come out in the order of the traits, not of the table, and an index without a row here
  // gives no command. The lambda copies r.run because `rows` ends with this function, while the
  // command runs later.
  for (const auto& [id, caption] : buttons)
    for (const Row& r : rows)
      if (r.id == id) commands << listwindow::Command{id, caption, r.key, r.right, [list, run = r.run] { (list->*run)(); },
                                                      false, module};
  return commands;
}

// The rights are the document's own, checked by the search and each command.
DocumentList::DocumentList(const QString& name, ListTraits traits)
    : ListFrame({.name = name,
                 .title = traits.caption,
                 .commands = DocumentCommands(this, traits.buttons, traits.module),
                 .columns = traits.columns,
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}),
      traits_(std::move(traits)) {
  // The base was built from the parameter `traits`, which was then moved into traits_; code in
  // this body must read traits_ and not the parameter.
  Panel1->hide();  // the lists have no title panel
  CbAgent = new QComboBox(this);
  CbAgent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  AddToSearchBar(CbAgent, SearchSlot::Start);
}

// The two times are named through the alias A, as AddConditions does with A.AgentCd, so a list's
// query has to call its master table A.
listcolumns::Columns DocumentList::StampColumns() {
  return {{QStringLiteral("영업소"), "AgentNm", 10, listcolumns::Centred},
          {QStringLiteral("비고사항"), "Remark", 40},
          {QStringLiteral("등록자"), "RegAdminNm", 9, listcolumns::Centred},
          {QStringLiteral("등록일시"), "RegDt", 18, listcolumns::DateKind, "A.RegDt"},
          {QStringLiteral("수정자"), "UpdateAdminNm", 9, listcolumns::Centred},
          {QStringLiteral("수정일시"), "EditDt", 18, listcolumns::DateKind, "A.EditDt"}};
}

void DocumentList::AddConditions(const listcolumns::Columns& table, const Filter& f, listquery::Query& q) {
  listquery::AddSearchConditions(table, f.search, q);
  // Branch 0 adds no condition, which leaves the documents of all branches in the result.
  if (f.branch != 0) q.Where(QStringLiteral("A.AgentCd = ?"), {f.branch});
}

void DocumentList::LoadFilters() {
  {
    // Whatever listens to the tab control would otherwise react to the reset while the period
    // below is not yet set. The block ends with these braces, so later tab changes are heard.
    const QSignalBlocker hold(TabControl);
    ResetTabs(traits_.tabs);
    TabControl->SetTab(0);
  }
  // The period starts as the whole current month, future days included: on 2024-02-10 it runs from
  // 2024-02-01 to 2024-02-29.
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void DocumentList::FillCombos() {
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소  -"));
  // A user without a branch starts on the first entry; a branch user's number was handed over
  // above to be chosen.
  if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
}

// Two rights are asked one after the other. Without the right to the sums the counters keep their
// text and the rows are still read; without the read right the rows stay as they were. The
// counters follow the clock's month, whatever period or tab is chosen.
void DocumentList::SearchList() {
  const QDate today = appclock::Today();
  if (CheckRightReadSum(traits_.module)) {
    // Identifiers are this program's own names, never input.
    QString sql = QStringLiteral(
                      "SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(%1), 0) AS nEstToTalAmt, "
                      "COALESCE(SUM(%2), 0) AS nEstAmt, COALESCE(SUM(%3), 0) AS nEstVat FROM %4 "
                      "WHERE substr(%5, 1, 7) = ?")
                      .arg(traits_.totalCol, traits_.amountCol, traits_.vatCol, traits_.table, traits_.dateCol);
    // The month is bound first because its placeholder stands first in the text; AddOwnBranch is
    // handed both and may extend them. The value has seven characters, such as "2024-05", to match
    // substr(date, 1, 7).
    QVariantList params{today.toString(QStringLiteral("yyyy-MM"))};
    listwindow::AddOwnBranch(sql, params, QStringLiteral("AgentCd"));
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, sql, params) && !rs.Eof()) {
      const QString month = today.toString(QStringLiteral("MM"));
      PlMain(0)->setText(month + QStringLiteral("월 발행건수 : ") + GroupedNumber(rs.Int(QStringLiteral("TotalCnt"))) +
                         QStringLiteral("건"));
      PlMain(1)->setText(month + QStringLiteral("월 발행금액 : ") +
                         GroupedNumber(rs.Int(QStringLiteral("nEstToTalAmt"))) + QStringLiteral("원"));
      PlMain(2)->setText(month + QStringLiteral("월 공급가액 : ") + GroupedNumber(rs.Int(QStringLiteral("nEstAmt"))) +
                         QStringLiteral("원"));
      PlMain(3)->setText(month + QStringLiteral("월 부가세액 : ") + GroupedNumber(rs.Int(QStringLiteral("nEstVat"))) +
                         QStringLiteral("원"));
    }
  }
  if (!CheckRightRead(traits_.module)) return;
  // The filter takes the branch from the login, not from the combo box. A failed fill ends here,
  // before the mask and the record count.
  if (!FillRows(ListQuery({SearchChoice(), TabControl->Tab(), gAgentCd}))) return;
  // The mask works on the cells just filled, so it has to follow FillRows at each search.
  if (const char* field = ResidentNoField()) MaskListResidentNoColumn(fpSpread, ColumnOf(field));
  ShowRecordCount(traits_.caption, fpSpread->MaxRows(), 0);
}

// Grid rows count from 1; with no active row, or one beyond the last, the key is empty.
QString DocumentList::ActiveKey() const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= fpSpread->MaxRows() ? GetCellText(fpSpread, KeyColumn(), row) : QString();
}

void DocumentList::NewDocument() { Trap([this] { OpenEditor(true, QString()); }); }

void DocumentList::EditDocument() {
  // An empty grid ends quietly; the message below is for a filled grid without a chosen row.
  if (fpSpread->MaxRows() == 0) return;
  if (ActiveKey().isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           traits_.document + QStringLiteral(" 수정"));
    return;
  }
  Trap([this] { OpenEditor(false, ActiveKey()); });
}

void DocumentList::DeleteDocument() {
  if (fpSpread->MaxRows() == 0) return;
  const QString key = ActiveKey();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
           traits_.document + QStringLiteral(" 삭제"));
    return;
  }
  if (MsgBox(DeleteQuestion(fpSpread->ActiveRow()), vbYesNo + vbQuestion, traits_.document + QStringLiteral(" 삭제")) ==
      vbYes) {
    // Stays false unless the procedure succeeds, so the message of completion cannot follow a
    // failed delete.
    bool deleted = false;
    OnConnection([&] {
      deleted = DBExecute(QStringLiteral("EXEC %1 ?").arg(traits_.deleteProcedure), {key.toLongLong()});
    });
    if (deleted) MsgBox(traits_.deletedText, vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
  }
  // The search runs after a refusal or a failure too, which brings the grid back in line with the
  // stored rows.
  BtnSerch_Click();
}

void DocumentList::ExportList() { listwindow::ExportGrid(fpSpread, this, traits_.module, traits_.document); }

void DocumentList::PrintDocument() {
  // There is no check for an empty grid here as in the change and the delete, so an empty list
  // also shows the message.
  if (ActiveKey().isEmpty()) {
    MsgBox(traits_.noPrintText, vbOKOnly + vbCritical, traits_.document + QStringLiteral(" 출력"));
    return;
  }
  PrintRow(ActiveKey());
}

void DocumentList::CloseList() { listwindow::CloseWindow(this); }
