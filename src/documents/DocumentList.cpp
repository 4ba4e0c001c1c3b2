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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

DocumentList::DocumentList(const QString& name, ListTraits traits) : Form(name), traits_(std::move(traits)) {
  SetCaption(traits_.caption);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc, traits_.buttons, [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);
  auto* panels = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    PlMain.Set(i, new QLabel(this));
    PlMain(i)->setObjectName(QStringLiteral("PlMain(%1)").arg(i));
    panels->addWidget(PlMain(i), 1);
  }
  root->addLayout(panels);
  auto* search = new QHBoxLayout;
  CbAgent = new QComboBox(this);
  CbAgent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  CbDays = new QComboBox(this);
  search->addWidget(CbAgent);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbDays);
  for (int i = 0; i < 2; ++i) {
    DtpDt.Set(i, new ::DTPicker(this));
    search->addWidget(DtpDt(i));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);
  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

QString DocumentList::Dashless(const QString& column) {
  return QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(column);
}

void DocumentList::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QSignalBlocker a(CbSerch), b(CbDays), c(TabControl);
    while (TabControl->Tabs() > 0) TabControl->removeTab(0);
    for (const QString& t : traits_.tabs) TabControl->AddTab(t);
    TabControl->SetTab(0);
    SetupGrid();
    CbSerch->clear();
    CbSerch->addItems(traits_.searchItems);
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("발행일시"), QStringLiteral("등록일시"),
                      QStringLiteral("수정일시")});
    CbDays->setCurrentIndex(0);
    activations_ = 0;
    const QDate today = appclock::Today();
    DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
    DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
  });
}

void DocumentList::Form_Activate() {
  if (activations_++ != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      if (!DBOpenConnectionWithRetry()) return;
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소  -"));
      if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
      Search();
    });
    DBCloseAll();
  }
  SetMousePointer(vbDefault);
}

void DocumentList::SetupGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(int(traits_.columns.size()));
  s->SetMaxRows(0);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  for (const ListColumn& c : traits_.columns) {
    s->SetText(c.col, 0, QString::fromUtf8(c.title));
    s->SetColWidth(c.col, c.width);
    if (c.centre) SetColAlign(s, c.col, 2);
    if (c.number) SetColNumber(s, c.col);
    if (c.back) SetCellColor(s, c.col, -1, c.back, 0);
  }
  HideCol(s, 1);
  s->SetReDraw(true);
}

void DocumentList::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    Search();
  });
  DBCloseAll();
}

void DocumentList::Search() {
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  {
    BusyGuard busy;
    Trap([this] {
      const QDate today = appclock::Today();
      if (CheckRightReadSum(traits_.module)) {
        // Identifiers are this program's own names, never input.
        QString sql = QStringLiteral(
                          "SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(%1), 0) AS nEstToTalAmt, "
                          "COALESCE(SUM(%2), 0) AS nEstAmt, COALESCE(SUM(%3), 0) AS nEstVat FROM %4 "
                          "WHERE substr(%5, 1, 7) = ?")
                          .arg(traits_.totalCol, traits_.amountCol, traits_.vatCol, traits_.table, traits_.dateCol);
        QVariantList params{today.toString(QStringLiteral("yyyy-MM"))};
        if (gAgentCd != 0) {
          sql += QStringLiteral(" AND AgentCd = ?");
          params << gAgentCd;
        }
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
      if (gAgentCd != 0) {
        conds << QStringLiteral("A.AgentCd = ?");
        params << gAgentCd;
      }
      const QString sql = ListSelect() +
                          (conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))) +
                          QStringLiteral(" ") + ListOrder();
      if (!DBOpenRecordset(sql, params)) return;
      fpSpread->SetDataSource(gAdoRs->Data());
      if (ResidentNoColumn() > 0) MaskListResidentNoColumn(fpSpread, ResidentNoColumn());
      ShowRecordCount(traits_.caption, fpSpread->MaxRows(), 0);
    });
  }
  DataLoading->hide();
  SetMousePointer(vbDefault);
}

QString DocumentList::ActiveKey() const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= fpSpread->MaxRows() ? GetCellText(fpSpread, 1, row) : QString();
}

bool DocumentList::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

void DocumentList::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0:
      if (CheckRightInsert(traits_.module)) Trap([this] { OpenEditor(true, QString()); });
      break;
    case 1:
      if (!CheckRightUpdate(traits_.module) || fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
               traits_.document + QStringLiteral(" 수정"));
        return;
      }
      Trap([this] { OpenEditor(false, ActiveKey()); });
      break;
    case 2:
      if (!CheckRightDelete(traits_.module) || fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
               traits_.document + QStringLiteral(" 삭제"));
        return;
      }
      DeleteRow();
      break;
    case 3: listwindow::ExportGrid(fpSpread, this, traits_.module, traits_.document); break;
    case 4:
      if (!CheckRightPrint(traits_.module)) return;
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
