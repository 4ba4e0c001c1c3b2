#include "documents/frmRentPrint.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "documents/Prints.h"
#include "documents/dlgUpdateRentPrint.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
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

FORM_FACTORY(frmRentPrint);

namespace {

const QString kStatementListTitle = QStringLiteral("거래명세서");
const QString kStatementListModule = QStringLiteral("D0003");
constexpr int kStatementListCols = 17;

// A column with its dashes taken out, for searches that ignore them.
QString StatementListDashless(const QString& column) {
  return QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(column);
}

}  // namespace

frmRentPrint::frmRentPrint() : Form(QStringLiteral("frmRentPrint")) {
  SetCaption(kStatementListTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "발행(F2)"},
                            {1, "수정(F3)"},
                            {2, "삭제(F4)"},
                            {3, "엑셀(F6)"},
                            {4, "명 세 서"},
                            {5, "계 산 서"},
                            {6, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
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

void frmRentPrint::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    const QSignalBlocker a(CbSerch), b(CbDays), c(TabControl);
    while (TabControl->Tabs() > 0) TabControl->removeTab(0);
    for (const char* t : {"        전  체       ", "       계산서 발행       ", "       계산서 미발행     "})
      TabControl->AddTab(QString::fromUtf8(t));
    TabControl->SetTab(0);
    SetupStatementGrid();
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("고객(회사)명"), QStringLiteral("주민(사업)번호"), QStringLiteral("발행번호"),
                       QStringLiteral("계산서번호"), QStringLiteral("비고사항")});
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
  SetBusy(0, this);
}

void frmRentPrint::Form_Activate() {
  if (activations_++ != 0) return;
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      if (!DBOpenConnectionWithRetry()) return;
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소  -"));
      if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
      SearchStatements();
    });
    DBCloseAll();
  }
  SetMousePointer(vbDefault);
}

void frmRentPrint::SetupStatementGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kStatementListCols);
  s->SetMaxRows(0);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  const struct {
    int col;
    const char* title;
    double width;
    bool centre;
    bool number;
    quint32 back;
  } cols[] = {{1, "번호", 8, true, false, 0},
              {2, "발행일시", 10, true, false, Spread::Rgb(252, 250, 243)},
              {3, "발행번호", 13, true, false, 0},
              {4, "계산서번호", 13, true, false, 0},
              {5, "고객성명", 15, false, false, Spread::Rgb(255, 255, 214)},
              {6, "회사명", 11, false, false, 0},
              {7, "주민(사업)", 11, false, false, 0},
              {8, "총건수", 10, false, true, 0},
              {9, "공급가액", 10, false, true, 0},
              {10, "부가세", 10, false, true, 0},
              {11, "총합계", 10, false, true, Spread::Rgb(228, 234, 244)},
              {12, "영업소", 10, true, false, 0},
              {13, "비고사항", 40, false, false, 0},
              {14, "등록자", 9, true, false, 0},
              {15, "등록일시", 18, false, false, 0},
              {16, "수정자", 9, true, false, 0},
              {17, "수정일시", 18, false, false, 0}};
  for (const auto& c : cols) {
    s->SetText(c.col, 0, QString::fromUtf8(c.title));
    s->SetColWidth(c.col, c.width);
    if (c.centre) SetColAlign(s, c.col, 2);
    if (c.number) SetColNumber(s, c.col);
    if (c.back) SetCellColor(s, c.col, -1, c.back, 0);
  }
  HideCol(s, 1);
  s->SetReDraw(true);
}

void frmRentPrint::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    SearchStatements();
  });
  DBCloseAll();
}

void frmRentPrint::SearchStatements() {
  SetMousePointer(vbHourglass);
  DataLoading->show();
  DataLoading->repaint();
  {
    BusyGuard busy;
    Trap([this] {
      const QDate today = appclock::Today();
      if (CheckRightReadSum(kStatementListModule)) {
        QString sql = QStringLiteral(
            "SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(EstToTalAmt), 0) AS nEstToTalAmt, "
            "COALESCE(SUM(EstAmt), 0) AS nEstAmt, COALESCE(SUM(EstVat), 0) AS nEstVat FROM EstimateMst "
            "WHERE substr(EstDt, 1, 7) = ?");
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
      if (!CheckRightRead(kStatementListModule)) return;

      QStringList conds;
      QVariantList params;
      const QString text = TxtSerch->text().trimmed();
      if (!text.isEmpty()) {
        const adodb::Dialect& d = DBDialect();
        const QString plain = u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
        const QString dashless = u'%' + adodb::Dialect::LikeEscaped(QString(text).remove(u'-')) + u'%';
        switch (CbSerch->currentIndex()) {
          case 0:
            conds << u'(' + d.Like(StatementListDashless(QStringLiteral("B.CustNm"))) + QStringLiteral(" OR ") +
                         d.Like(StatementListDashless(QStringLiteral("B.CorpNm"))) + u')';
            params << dashless << dashless;
            break;
          case 1:
            conds << d.Like(StatementListDashless(QStringLiteral("B.JuminNo")));
            params << dashless;
            break;
          case 2: conds << d.Like(QStringLiteral("A.EstNo")); params << plain; break;
          case 3: conds << d.Like(QStringLiteral("A.EstTaxNo")); params << plain; break;
          default: conds << d.Like(QStringLiteral("A.Remark")); params << plain; break;
        }
      }
      const int days = CbDays->currentIndex();
      if (days >= 1 && days <= 3) {
        const QString column = days == 1 ? QStringLiteral("A.EstDt")
                               : days == 2 ? QStringLiteral("A.RegDt")
                                           : QStringLiteral("A.EditDt");
        rentperiod::AddDayRange(conds, params, column, DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd")),
                                DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd")));
      }
      // "계산서 발행" lists the statements a tax invoice was issued for.
      if (TabControl->Tab() == 1) conds << QStringLiteral("COALESCE(A.EstTaxNo, '') <> ''");
      else if (TabControl->Tab() == 2) conds << QStringLiteral("COALESCE(A.EstTaxNo, '') = ''");
      if (gAgentCd != 0) {
        conds << QStringLiteral("A.AgentCd = ?");
        params << gAgentCd;
      }
      const QString sql =
          QStringLiteral(
              "SELECT A.EstCd, A.EstDt, A.EstNo, A.EstTaxNo, B.CustNm, B.CorpNm, B.JuminNo, A.EstCnt, A.EstAmt, "
              "A.EstVat, A.EstToTalAmt, CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm, "
              "A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt "
              "FROM EstimateMst A LEFT JOIN Customer B ON B.CustCd = A.CustCd "
              "LEFT JOIN Agent G ON G.AgentCd = A.AgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
              "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd") +
          (conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))) +
          QStringLiteral(" ORDER BY A.EstDt DESC, A.AgentCd, A.EstCd DESC");
      if (!DBOpenRecordset(sql, params)) return;
      fpSpread->SetDataSource(gAdoRs->Data());
      ShowRecordCount(kStatementListTitle, fpSpread->MaxRows(), 0);
    });
  }
  DataLoading->hide();
  SetMousePointer(vbDefault);
}

QString frmRentPrint::ActiveKey() const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= fpSpread->MaxRows() ? GetCellText(fpSpread, 1, row) : QString();
}

bool frmRentPrint::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

void frmRentPrint::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0:
      if (CheckRightInsert(kStatementListModule)) OpenEditor(true);
      break;
    case 1:
      if (!CheckRightUpdate(kStatementListModule) || fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
               QStringLiteral("거래명세서 수정"));
        return;
      }
      OpenEditor(false);
      break;
    case 2:
      if (!CheckRightDelete(kStatementListModule) || fpSpread->MaxRows() == 0) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical,
               QStringLiteral("거래명세서 삭제"));
        return;
      }
      DeleteStatement();
      break;
    case 3: listwindow::ExportGrid(fpSpread, this, kStatementListModule, kStatementListTitle); break;
    case 4:
      if (!CheckRightPrint(kStatementListModule)) return;
      if (ActiveKey().isEmpty()) {
        MsgBox(QStringLiteral("거래명세서 출력 : 출력하실 대상을 선택하여 주십시오. 저장후 출력가능!!!"),
               vbOKOnly + vbCritical, QStringLiteral("거래명세서 출력"));
        return;
      }
      documents::PrintStatement(ActiveKey());
      break;
    case 5: CheckRightPrint(kStatementListModule); break;
    case 6: listwindow::CloseWindow(this); break;
  }
}

void frmRentPrint::OpenEditor(bool add) {
  const QString key = ActiveKey();
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateRentPrint>();
    editor.pboolAdd = add;
    if (!add) editor.Sp_GetRentPrint(int(key.toLong()));
    editor.ShowModal();
  });
}

void frmRentPrint::DeleteStatement() {
  const QString key = ActiveKey();
  const QString number = GetCellText(fpSpread, 3, fpSpread->ActiveRow());
  if (MsgBox(QStringLiteral("삭제확인 : 발행번호 ") + number + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("거래명세서 삭제")) == vbYes) {
    Trap([&] {
      if (DBOpenConnectionWithRetry() && DBExecute(QStringLiteral("EXEC sD_Estimate ?"), {key.toLongLong()}))
        MsgBox(QStringLiteral("삭제완료 : 정상적으로 거래명세서가 삭제 되었습니다."), vbOKOnly + vbInformation,
               QStringLiteral("삭제완료"));
    });
    DBCloseAll();
  }
  BtnSerch_Click();
}
