#include "staff/frmAgent.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "staff/dlgUpdateAgent.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmAgent);

using namespace vb;

namespace {
const QString kAgentModule = QStringLiteral("C0006");
const QString kAgentTitle = QStringLiteral("영업소관리");
constexpr int kStatusCol = 15;
}  // namespace

frmAgent::frmAgent() : StaffListWindow(QStringLiteral("frmAgent"), kAgentTitle, kAgentModule) {
  auto* root = new QVBoxLayout(this);
  PLTopBar = new QLabel(kAgentTitle, this);
  root->addWidget(PLTopBar);
  auto* bar = new QHBoxLayout;
  BuildToolbar(this, bar,
               {{0, QStringLiteral("등록(F2)")}, {1, QStringLiteral("수정(F3)")}, {2, QStringLiteral("삭제(F4)")},
                {3, QStringLiteral("엑셀(F6)")}, {4, QStringLiteral("인쇄(F7)")}, {5, QStringLiteral("닫기(&E)")},
                {6, QStringLiteral("문자발송")}, {7, QStringLiteral("메일발송")}});
  bar->addStretch();
  root->addLayout(bar);
  auto* counters = new QHBoxLayout;
  for (int i : {0, 1}) {
    PlMain.Set(i, new QLabel(this));
    counters->addWidget(PlMain(i));
  }
  counters->addStretch();
  root->addLayout(counters);
  BuildSearchBar(this, root);
  BuildTabsAndGrid(root, {QStringLiteral("전 체"), QStringLiteral("거래중"), QStringLiteral("거래중지")});
}

void frmAgent::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    SetColumns(15, {{"번호", 8},     {"상태", 8},    {"지역", 10},     {"영업소명", 15}, {"영업소장", 10},
                    {"전화번호", 11}, {"휴대전화", 11}, {"주소", 40},     {"이메일", 25},   {"상품수", 8},
                    {"고객수", 8},   {"비고사항", 50}, {"등록일시", 18}, {"수정일시", 18}});
    Spread* s = fpSpread;
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    for (int c : {1, 2, 3, 5}) SetColAlign(s, c, 2);
    SetCellColor(s, 2, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
    SetCellColor(s, 4, -1, Spread::Rgb(228, 234, 244), 0);
    for (int c : {10, 11}) {
      SetColNumber(s, c);
      SetCellColor(s, c, -1, Spread::Rgb(247, 252, 241), 0);
    }
    HideCol(s, kStatusCol);
    FillSearchCombos({QStringLiteral("영업소명"), QStringLiteral("영업소장"), QStringLiteral("전화번호"),
                      QStringLiteral("주소"), QStringLiteral("이메일"), QStringLiteral("비고사항")});
    TabControl->setCurrentIndex(1);
  });
}

void frmAgent::Search() {
  BusyGuard busy;
  DataLoading->show();
  auto stop = [this, &busy] {
    DataLoading->hide();
    busy.Release();
  };
  try {
    if (!CheckRightReadSum(kAgentModule)) return stop();
    // The counters count every branch, whatever the user's own.
    // A failed count is reported once and ends the search.
    if (!DBOpenRecordset(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN AgStatus = '0' THEN 1 ELSE 0 END), 0) AS OnCnt, "
                                        "COALESCE(SUM(CASE WHEN AgStatus = '1' THEN 1 ELSE 0 END), 0) AS OffCnt "
                                        "FROM Agent")))
      return stop();
    {
      PlMain(0)->setText(QStringLiteral("총 영 업 중 : ") + FormatAmount(gAdoRs->Text("OnCnt"), QStringLiteral("#,###,##0")) +
                         QStringLiteral(" 지점"));
      PlMain(1)->setText(QStringLiteral("총 영업중지 : ") + FormatAmount(gAdoRs->Text("OffCnt"), QStringLiteral("#,###,##0")) +
                         QStringLiteral(" 지점"));
    }
    if (!CheckRightRead(kAgentModule)) return stop();
    QString sql = QStringLiteral(
        "SELECT A.AgentCd, CASE A.AgStatus WHEN '0' THEN '영업중' WHEN '1' THEN '영업중지' ELSE '코드에러' END AS StatusNm, "
        "COALESCE(B.Value1, '') AS AreaNm, A.AgentNm, A.RePreNm, A.TelNo1, A.TelNo2, "
        "COALESCE(A.Address1, '') || COALESCE(A.Address2, '') AS Address, A.Email, "
        "(SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodAgentCd = A.AgentCd AND G.GoodStatus IN ('0', '1', '4')) AS GoodCnt, "
        "(SELECT COUNT(*) FROM Customer C WHERE C.AgentCd = A.AgentCd AND C.CustStatus = '0') AS CustCnt, "
        "A.Remark, A.RegDt, A.EditDt, A.AgStatus "
        "FROM Agent A LEFT JOIN BasicCode B ON A.AreaCd = B.BasicCd WHERE 1 = 1");
    QVariantList args;
    switch (CbSerch->currentIndex()) {
      case 1: AddTextFilter(sql, args, {QStringLiteral("A.RePreNm")}); break;
      // Both sides without hyphens, in either telephone column.
      case 2: AddTextFilter(sql, args, {QStringLiteral("A.TelNo1"), QStringLiteral("A.TelNo2")}, true); break;
      case 3: AddTextFilter(sql, args, {QStringLiteral("A.Address1"), QStringLiteral("A.Address2")}); break;
      case 4: AddTextFilter(sql, args, {QStringLiteral("A.Email")}); break;
      case 5: AddTextFilter(sql, args, {QStringLiteral("A.Remark")}); break;
      default: AddTextFilter(sql, args, {QStringLiteral("A.AgentNm")}); break;
    }
    AddDateFilter(sql, args, QStringLiteral("A.RegDt"), QStringLiteral("A.EditDt"));
    if (TabControl->currentIndex() == 1) sql += QStringLiteral(" AND A.AgStatus = '0'");
    else if (TabControl->currentIndex() == 2) sql += QStringLiteral(" AND A.AgStatus = '1'");
    listwindow::AddOwnBranch(sql, args, QStringLiteral("A.AgentCd"));
    sql += QStringLiteral(" ORDER BY A.AgentNm");
    ShowRows(sql, args, [this](int row) {
      const bool stopped = GetCellText(fpSpread, kStatusCol, row) == QLatin1String("1");
      SetCellColor(fpSpread, 2, row, Spread::Rgb(253, 241, 227), stopped ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
    });
  } catch (...) {
    DataLoading->hide();
    throw;
  }
  stop();
}

void frmAgent::AfterRefresh() {
  if (rememberedRow_ >= 1 && rememberedRow_ <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, rememberedRow_);
}

void frmAgent::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: OpenNewEditor<dlgUpdateAgent>(); break;
    case 1: EditBranch(); break;
    case 2: DeleteBranch(); break;
    case 3: ExportGrid(); break;
    case 4: PrintGrid(); break;
    case 5: CloseWindow(); break;
    case 6: SendTextMessages(4, 7); break;
    case 7: SendMail(4, 9); break;
    default: break;
  }
}

void frmAgent::EditBranch() {
  if (!CheckRightUpdate(kAgentModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const QString key = SelectedKey(QStringLiteral("영업소 수정"));
  if (key.isEmpty()) return;
  rememberedRow_ = fpSpread->ActiveRow();
  Trap([&] {
    auto& dlg = forms::Get<dlgUpdateAgent>();
    ConnectEditor(dlg);
    dlg.Load();
    dlg.SetCaption(QStringLiteral("영업소 수정"));
    dlg.PLTitle->setText(QStringLiteral("영업소 수정"));
    dlg.pboolAdd = false;
    dlg.Sp_GetAgent(key.toInt());
    dlg.ShowModal();
  });
}

void frmAgent::DeleteBranch() {
  if (!CheckRightDelete(kAgentModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const QString title = QStringLiteral("영업소 삭제");
  const QString key = SelectedKey(title);
  if (key.isEmpty()) return;
  // Refused while staff, goods, customers or open orders belong to it.
  ConfirmDelete(title, 4, key, QStringLiteral("sD_Agent"),
                QStringLiteral("삭제완료 : 정상적으로 영업소를 삭제 하였습니다."));
}
