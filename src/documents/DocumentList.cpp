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
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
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

// The command rows of a document list's buttons: the keys and rights of
// issue (0), change (1), delete (2), Excel (3) and print (4); the list's own
// button and the close have none.
listwindow::Commands DocumentCommands(const QList<QPair<int, QString>>& buttons, const QString& module) {
  using listwindow::Right;
  struct Row {
    int key;
    Right right;
  };
  const Row rows[] = {{Qt::Key_F2, Right::Insert}, {Qt::Key_F3, Right::Update}, {Qt::Key_F4, Right::Delete},
                      {Qt::Key_F6, Right::Print},  {Qt::Key_F7, Right::Print}};
  listwindow::Commands commands;
  for (const auto& [id, caption] : buttons) {
    listwindow::Command c{id, caption};
    if (id >= 0 && id < int(std::size(rows))) {
      c.key = rows[id].key;
      c.right = rows[id].right;
    }
    c.module = module;
    commands << c;
  }
  return commands;
}

}  // namespace

// The rights are the document's own, checked by the search and each command.
DocumentList::DocumentList(const QString& name, ListTraits traits)
    : ListFrame({.name = name,
                 .title = traits.caption,
                 .commands = DocumentCommands(traits.buttons, traits.module),
                 .columns = traits.columns,
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}),
      traits_(std::move(traits)) {
  Panel1->hide();  // the lists have no title panel
  CbAgent = new QComboBox(this);
  CbAgent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  AddToSearchBar(CbAgent, SearchSlot::Start);
}

QString DocumentList::Dashless(const QString& column) {
  return QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(column);
}

void DocumentList::LoadFilters() {
  {
    const QSignalBlocker hold(TabControl);
    ResetTabs(traits_.tabs);
    TabControl->SetTab(0);
  }
  SetChoices(CbSerch, traits_.searchItems, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("발행일시"), QStringLiteral("등록일시"),
              QStringLiteral("수정일시")},
             0);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void DocumentList::FillCombos() {
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소  -"));
  if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
}

void DocumentList::SearchList() {
  const QDate today = appclock::Today();
  if (CheckRightReadSum(traits_.module)) {
    // Identifiers are this program's own names, never input.
    QString sql = QStringLiteral(
                      "SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(%1), 0) AS nEstToTalAmt, "
                      "COALESCE(SUM(%2), 0) AS nEstAmt, COALESCE(SUM(%3), 0) AS nEstVat FROM %4 "
                      "WHERE substr(%5, 1, 7) = ?")
                      .arg(traits_.totalCol, traits_.amountCol, traits_.vatCol, traits_.table, traits_.dateCol);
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

  QStringList conds;
  QVariantList params;
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty())
    AddSearchCondition(CbSerch->currentIndex(), u'%' + adodb::Dialect::LikeEscaped(text) + u'%',
                       u'%' + adodb::Dialect::LikeEscaped(QString(text).remove(u'-')) + u'%', conds, params);
  const int days = CbDays->currentIndex();
  if (days >= 1 && days <= 3) {
    const QString column = days == 1 ? QStringLiteral("A.") + traits_.dateCol
                           : days == 2 ? QStringLiteral("A.RegDt")
                                       : QStringLiteral("A.EditDt");
    rentperiod::AddDayRange(conds, params, column, DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd")),
                            DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd")));
  }
  AddTabCondition(TabControl->Tab(), conds, params);
  listwindow::AddOwnBranch(conds, params, QStringLiteral("A.AgentCd"));
  const QString sql = ListSelect() +
                      (conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))) +
                      QStringLiteral(" ") + ListOrder();
  if (!FillRows(sql, params)) return;
  if (ResidentNoColumn() > 0) MaskListResidentNoColumn(fpSpread, ResidentNoColumn());
  ShowRecordCount(traits_.caption, fpSpread->MaxRows(), 0);
}

QString DocumentList::ActiveKey() const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= fpSpread->MaxRows() ? GetCellText(fpSpread, 1, row) : QString();
}

void DocumentList::RunCommand(int index) {
  switch (index) {
    case 0: Trap([this] { OpenEditor(true, QString()); }); break;
    case 1:
      if (fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
               traits_.document + QStringLiteral(" 수정"));
        return;
      }
      Trap([this] { OpenEditor(false, ActiveKey()); });
      break;
    case 2:
      if (fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
               traits_.document + QStringLiteral(" 삭제"));
        return;
      }
      DeleteRow();
      break;
    case 3: listwindow::ExportGrid(fpSpread, this, traits_.module, traits_.document); break;
    case 4:
      if (ActiveKey().isEmpty()) {
        MsgBox(traits_.noPrintText, vbOKOnly + vbCritical, traits_.document + QStringLiteral(" 출력"));
        return;
      }
      PrintRow(ActiveKey());
      break;
    case 5: OtherButton(index); break;
    case 6: listwindow::CloseWindow(this); break;
  }
}

void DocumentList::DeleteRow() {
  const QString key = ActiveKey();
  if (MsgBox(DeleteQuestion(fpSpread->ActiveRow()), vbYesNo + vbQuestion, traits_.document + QStringLiteral(" 삭제")) ==
      vbYes) {
    Trap([&] {
      if (DBOpenConnectionWithRetry() &&
          DBExecute(QStringLiteral("EXEC %1 ?").arg(traits_.deleteProcedure), {key.toLongLong()}))
        MsgBox(traits_.deletedText, vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    });
    DBCloseAll();
  }
  BtnSerch_Click();
}
