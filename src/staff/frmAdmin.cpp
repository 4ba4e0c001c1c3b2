#include "staff/frmAdmin.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "staff/dlgUpdateAdmin.h"
#include "staff/dlgUpdateAdminView.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmAdmin);

using namespace vb;

namespace {
const QString kAdminModule = QStringLiteral("G0001");
const QString kAdminTitle = QStringLiteral("직원관리");
const QString kAdminAdminOnly =
    QStringLiteral("관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
constexpr int kUseCol = 17, kRoleCol = 18;
}  // namespace

frmAdmin::frmAdmin() : StaffListWindow(QStringLiteral("frmAdmin"), kAdminTitle, kAdminModule) {
  auto* root = new QVBoxLayout(this);
  PLTopBar = new QFrame(this);
  auto* top = new QHBoxLayout(PLTopBar);
  Panel1 = new QLabel(kAdminTitle, PLTopBar);
  top->addWidget(Panel1);
  root->addWidget(PLTopBar);

  PLButtonBar = new QFrame(this);
  auto* bar = new QHBoxLayout(PLButtonBar);
  BuildToolbar(PLButtonBar, bar,
               {{0, QStringLiteral("등록(F2)")}, {1, QStringLiteral("수정(F3)")}, {2, QStringLiteral("삭제(F4)")},
                {3, QStringLiteral("엑셀(F6)")}, {4, QStringLiteral("인쇄(F7)")}, {5, QStringLiteral("닫기(&E)")},
                {6, QStringLiteral("권한설정")}, {7, QStringLiteral("문자발송")}, {8, QStringLiteral("메일발송")}});
  BtnFunc(6)->setToolTip(QStringLiteral("메뉴별 사용자 권한 설정"));
  bar->addStretch();
  root->addWidget(PLButtonBar);

  PLHelpBar = new QFrame(this);
  auto* help = new QVBoxLayout(PLHelpBar);
  help->addWidget(new QLabel(QStringLiteral("관리자 권한 : 등록, 수정, 삭제, 검색, 출력등 전 권한 부여,  사용자 권한 : "
                                            "각 메뉴별 권한설정(등록,수정,삭제, 출력, 집계등)"),
                             PLHelpBar));
  help->addWidget(new QLabel(QStringLiteral("권한설정 : 사용자별 각 메뉴별 등록, 수정, 삭제, 집계, 출력, 부가서비스의 "
                                            "사용권한을 설정하실수가 있습니다."),
                             PLHelpBar));
  root->addWidget(PLHelpBar);

  PLSerchBar = new QFrame(this);
  auto* search = new QVBoxLayout(PLSerchBar);
  search->setContentsMargins(0, 0, 0, 0);
  CbAdminUse = new QComboBox(PLSerchBar);
  BuildSearchBar(PLSerchBar, search, {CbAdminUse});
  root->addWidget(PLSerchBar);
  BuildTabsAndGrid(root, {QStringLiteral("전 체"), QStringLiteral("관리자"), QStringLiteral("사용자"),
                          QStringLiteral("담당자")});
  connect(CbAdminUse, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
}

void frmAdmin::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    SetColumns(18, {{"번호", 10},     {"소속", 12},     {"직원성명", 12}, {"주민번호", 13}, {"로그인ID", 10},
                    {"근무여부", 8},  {"권한상태", 9},  {"전화번호", 12}, {"휴대번호", 12}, {"부서", 10},
                    {"직위", 10},     {"주소", 40},     {"이메일", 18},   {"비고사항", 40}, {"등록일시", 18},
                    {"수정일시", 18}});
    Spread* s = fpSpread;
    for (int c : {1, 2, 6, 7}) SetColAlign(s, c, 2);
    SetCellColor(s, 2, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
    SetCellColor(s, 6, -1, Spread::Rgb(224, 224, 224), 0);
    HideCol(s, kUseCol);
    HideCol(s, kRoleCol);
    FillSearchCombos({QStringLiteral("직원성명"), QStringLiteral("직원번호"), QStringLiteral("주민번호"),
                      QStringLiteral("전화번호"), QStringLiteral("부서"), QStringLiteral("직위"), QStringLiteral("주소"),
                      QStringLiteral("이메일"), QStringLiteral("비고사항")});
    CbAdminUse->clear();
    CbAdminUse->addItems({QStringLiteral("  -  근무여부  -"), QStringLiteral("근무중"), QStringLiteral("퇴사")});
    CbAdminUse->setCurrentIndex(0);
  });
}

void frmAdmin::Search() {
  if (!CheckRightRead(kAdminModule)) return;
  BusyGuard busy(this);
  listwindow::LoadUnderNotice(DataLoading, busy, [&] {
    QString sql = QStringLiteral(
        "SELECT A.AdminCd, CASE WHEN A.AgentCd IS NULL THEN '본사' ELSE COALESCE(B.AgentNm, '') END AS AgentNm, "
        "A.AdminNm, CASE WHEN A.JuminNo IS NULL THEN '' ELSE substr(A.JuminNo, 1, 6) || '-*******' END AS JuminNo, "
        "A.LoginID, CASE A.UseType WHEN '0' THEN '근무중' WHEN '1' THEN '퇴사' ELSE '코드에러' END AS UseNm, "
        "CASE A.Approve WHEN '0' THEN '관리자' WHEN '1' THEN '사용자' ELSE '담당자' END AS ApproveNm, "
        "A.TelNo, A.HPhoneNo, A.Buseo, A.Jikwi, "
        "CASE WHEN A.ZipCode IS NULL THEN '' ELSE '(' || A.ZipCode || ')' END || COALESCE(A.Address1, '') || "
        "COALESCE(A.Address2, '') AS Address, A.MailAddr, A.Remark, A.RegDt, A.EditDt, A.UseType, A.Approve "
        "FROM Admin A LEFT JOIN Agent B ON A.AgentCd = B.AgentCd WHERE 1 = 1");
    QVariantList args;
    switch (CbSerch->currentIndex()) {
      case 1: AddTextFilter(sql, args, {QStringLiteral("CAST(A.AdminCd AS VARCHAR(20))")}); break;
      // Only the part of the number that the grid shows is searched.
      case 2: AddTextFilter(sql, args, {QStringLiteral("substr(COALESCE(A.JuminNo, ''), 1, 6)")}); break;
      case 3: AddTextFilter(sql, args, {QStringLiteral("A.TelNo"), QStringLiteral("A.HPhoneNo")}, true); break;
      case 4: AddTextFilter(sql, args, {QStringLiteral("A.Buseo")}); break;
      case 5: AddTextFilter(sql, args, {QStringLiteral("A.Jikwi")}); break;
      case 6: AddTextFilter(sql, args, {QStringLiteral("A.Address1"), QStringLiteral("A.Address2")}); break;
      case 7: AddTextFilter(sql, args, {QStringLiteral("A.MailAddr")}); break;
      case 8: AddTextFilter(sql, args, {QStringLiteral("A.Remark")}); break;
      default: AddTextFilter(sql, args, {QStringLiteral("A.AdminNm")}); break;
    }
    if (CbAdminUse->currentIndex() == 1) sql += QStringLiteral(" AND A.UseType = '0'");
    else if (CbAdminUse->currentIndex() == 2) sql += QStringLiteral(" AND A.UseType = '1'");
    switch (TabControl->currentIndex()) {
      case 1: sql += QStringLiteral(" AND A.Approve = '0'"); break;
      case 2: sql += QStringLiteral(" AND A.Approve = '1'"); break;
      case 3: sql += QStringLiteral(" AND A.Approve = '2'"); break;
      default: break;
    }
    AddDateFilter(sql, args, QStringLiteral("A.RegDt"), QStringLiteral("A.EditDt"));
    listwindow::AddOwnBranch(sql, args, QStringLiteral("A.AgentCd"));
    // Head office first on both engines.
    sql += QStringLiteral(" ORDER BY CASE WHEN A.AgentCd IS NULL THEN 0 ELSE 1 END, A.AgentCd, A.AdminNm");
    ShowRows(sql, args, [this](int row) {
      Spread* s = fpSpread;
      const bool retired = GetCellText(s, kUseCol, row) == QLatin1String("1");
      SetCellColor(s, 6, row, Spread::Rgb(253, 241, 227), retired ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
      const bool admin = GetCellText(s, kRoleCol, row) == QLatin1String("0");
      SetCellColor(s, 7, row, Spread::Rgb(247, 247, 247), admin ? Spread::Rgb(0, 0, 255) : Spread::Rgb(0, 0, 1));
    });
  });
}

void frmAdmin::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: OpenNewEditor<dlgUpdateAdmin>(); break;
    case 1: EditStaff(); break;
    case 2: DeleteStaff(); break;
    // The print right is asked first, also of an empty list, which then
    // makes nothing.
    case 3:
      if (fpSpread->MaxRows() > 0) ExportGrid();
      else CheckRightPrint(kAdminModule);
      break;
    case 4:
      if (fpSpread->MaxRows() > 0) PrintGrid();
      else CheckRightPrint(kAdminModule);
      break;
    case 5: CloseWindow(); break;
    case 6: OpenRights(); break;
    case 7: SendTextMessages(3, 9); break;
    case 8: SendMail(3, 13); break;
    default: break;
  }
}

void frmAdmin::EditStaff() {
  if (!CheckRightUpdate(kAdminModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const QString key = SelectedKey(QStringLiteral("직원 수정"));
  if (key.isEmpty()) return;
  if (key.toInt() != gAdminCd && gApprove != QLatin1String("0")) {
    MsgBox(QStringLiteral("현재 접속하신 사용자 : ") + gAdminNm +
               QStringLiteral("님은 사용자권한 상태입니다. 사용하실 권한이 없습니다."),
           vbOKOnly + vbCritical, QStringLiteral("사용자권한"));
    return;
  }
  Trap([&] {
    auto& dlg = forms::Get<dlgUpdateAdmin>();
    ConnectEditor(dlg);
    dlg.pboolAdd = false;
    dlg.Sp_GetAdmin(key.toInt());
    dlg.ShowModal();
  });
}

void frmAdmin::DeleteStaff() {
  if (!CheckRightDelete(kAdminModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString title = QStringLiteral("직원 삭제");
  const QString key = SelectedKey(title);
  if (key.isEmpty()) return;
  if (key.toInt() == gAdminCd) {
    MsgBox(QStringLiteral("삭제 : 현재 접속하신 본인의 직원정보는 삭제하실 수 없습니다."), vbOKOnly + vbCritical, title);
    return;
  }
  if (gApprove != QLatin1String("0") && GetCellText(fpSpread, kRoleCol, row) == QLatin1String("0")) {
    MsgBox(QStringLiteral("삭제 : 관리자 권한의 직원은 관리자만 삭제하실 수 있습니다."), vbOKOnly + vbCritical, title);
    return;
  }
  // The staff row and its rights rows go together.
  ConfirmDelete(title, 3, key, QStringLiteral("sD_Admin"), QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."));
}

void frmAdmin::OpenRights() {
  if (!CheckRightUpdate(kAdminModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) return;
  if (gApprove != QLatin1String("0")) {
    MsgBox(kAdminAdminOnly, vbOKOnly + vbCritical, QStringLiteral("권한설정"));
    return;
  }
  const QString name = GetCellText(fpSpread, 3, row);
  Trap([&] { dlgUpdateAdminView::Open(key, name); });
}
