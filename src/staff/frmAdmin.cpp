#include "staff/frmAdmin.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "shell/MDIForm1.h"
#include "staff/StaffCommon.h"
#include "staff/dlgUpdateAdmin.h"
#include "staff/dlgUpdateAdminView.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

FORM_FACTORY(frmAdmin);

using namespace vb;

namespace {
const QString kModule = QStringLiteral("G0001");
const QString kTitle = QStringLiteral("직원관리");
const QString kAdminOnly =
    QStringLiteral("관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다.");
constexpr int kUseCol = 17, kRoleCol = 18;
}  // namespace

frmAdmin::frmAdmin() : Form(QStringLiteral("frmAdmin")) {
  SetCaption(kTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  PLTopBar = new QFrame(this);
  auto* top = new QHBoxLayout(PLTopBar);
  Panel1 = new QLabel(kTitle, PLTopBar);
  top->addWidget(Panel1);
  root->addWidget(PLTopBar);

  PLButtonBar = new QFrame(this);
  auto* bar = new QHBoxLayout(PLButtonBar);
  const char* captions[] = {"등록(F2)", "수정(F3)", "삭제(F4)", "엑셀(F6)", "인쇄(F7)",
                            "닫기(&E)", "권한설정", "문자발송", "메일발송"};
  for (int i = 0; i < 9; ++i) {
    BtnFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), PLButtonBar));
    bar->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  BtnFunc(6)->setToolTip(QStringLiteral("메뉴별 사용자 권한 설정"));
  // Mail is handed to the e-mail window, which comes with the messaging module.
  BtnFunc(8)->hide();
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
  auto* search = new QHBoxLayout(PLSerchBar);
  CbSerch = new QComboBox(PLSerchBar);
  TxtSerch = new QLineEdit(PLSerchBar);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  PlMoveSerchBar = new QFrame(PLSerchBar);
  auto* right = new QHBoxLayout(PlMoveSerchBar);
  right->setContentsMargins(0, 0, 0, 0);
  CbAdminUse = new QComboBox(PlMoveSerchBar);
  CbDays = new QComboBox(PlMoveSerchBar);
  DtpDt.Set(0, new QDateEdit(PlMoveSerchBar));
  DtpDt.Set(1, new QDateEdit(PlMoveSerchBar));
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), PlMoveSerchBar);
  right->addWidget(CbAdminUse);
  right->addWidget(CbDays);
  right->addWidget(DtpDt(0));
  right->addWidget(new QLabel(QStringLiteral("~"), PlMoveSerchBar));
  right->addWidget(DtpDt(1));
  right->addWidget(BtnSerch);
  search->addWidget(PlMoveSerchBar);
  root->addWidget(PLSerchBar);
  for (int i : {0, 1}) {
    DtpDt(i)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtpDt(i)->setCalendarPopup(true);
  }

  TabControl = new QTabBar(this);
  for (const char* t : {"전 체", "관리자", "사용자", "담당자"})
    TabControl->addTab(QStringLiteral("       ") + QString::fromUtf8(t) + QStringLiteral("       "));
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] { TxtSerch->setFocus(); });
  connect(CbAdminUse, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &QTabBar::currentChanged, this, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &frmAdmin::fpSpread_DblClick);
}

void frmAdmin::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetMaxCols(18);
    s->SetMaxRows(0);
    const struct {
      const char* title;
      double width;
    } cols[] = {{"번호", 10},     {"소속", 12},     {"직원성명", 12}, {"주민번호", 13}, {"로그인ID", 10},
                {"근무여부", 8},  {"권한상태", 9},  {"전화번호", 12}, {"휴대번호", 12}, {"부서", 10},
                {"직위", 10},     {"주소", 40},     {"이메일", 18},   {"비고사항", 40}, {"등록일시", 18},
                {"수정일시", 18}};
    for (int c = 1; c <= 16; ++c) {
      s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
      s->SetColWidth(c, cols[c - 1].width);
    }
    for (int c : {1, 2, 6, 7}) SetColAlign(s, c, 2);
    SetCellColor(s, 2, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
    SetCellColor(s, 6, -1, Spread::Rgb(224, 224, 224), 0);
    HideCol(s, kUseCol);
    HideCol(s, kRoleCol);
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("직원성명"), QStringLiteral("직원번호"), QStringLiteral("주민번호"),
                       QStringLiteral("전화번호"), QStringLiteral("부서"), QStringLiteral("직위"), QStringLiteral("주소"),
                       QStringLiteral("이메일"), QStringLiteral("비고사항")});
    CbAdminUse->clear();
    CbAdminUse->addItems({QStringLiteral("  -  근무여부  -"), QStringLiteral("근무중"), QStringLiteral("퇴사")});
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시"), QStringLiteral("수정일시")});
    CbSerch->setCurrentIndex(0);
    CbAdminUse->setCurrentIndex(0);
    CbDays->setCurrentIndex(0);
    DtpDt(0)->setDate(QDate::currentDate());
    DtpDt(1)->setDate(QDate::currentDate());
  });
  SetBusy(0, this);
}

void frmAdmin::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  gBusy = -1;
  Trap([this] {
    codes::OpenConnection();
    LoadStaffList();
    DBCloseAll();
  });
  gBusy = 0;
  SetMousePointer(vbDefault);
}

void frmAdmin::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    codes::OpenConnection();
    LoadStaffList();
    DBCloseAll();
  });
}

void frmAdmin::LoadStaffList() {
  if (!CheckRightRead(kModule)) return;
  SetBusy(-1, this);
  DataLoading->show();
  DataLoading->repaint();
  try {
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
    const QString text = TxtSerch->text().trimmed();
    if (!text.isEmpty()) {
      const QString like = staff::LikeClause();
      switch (CbSerch->currentIndex()) {
        case 1: sql += QStringLiteral(" AND CAST(A.AdminCd AS VARCHAR(20))") + like; break;
        // Only the part of the number that the grid shows is searched.
        case 2: sql += QStringLiteral(" AND substr(COALESCE(A.JuminNo, ''), 1, 6)") + like; break;
        case 3:
          sql += QStringLiteral(" AND (REPLACE(COALESCE(A.TelNo, ''), '-', '')") + like +
                 QStringLiteral(" OR REPLACE(COALESCE(A.HPhoneNo, ''), '-', '')") + like + u')';
          break;
        case 4: sql += QStringLiteral(" AND A.Buseo") + like; break;
        case 5: sql += QStringLiteral(" AND A.Jikwi") + like; break;
        case 6: sql += QStringLiteral(" AND (A.Address1") + like + QStringLiteral(" OR A.Address2") + like + u')'; break;
        case 7: sql += QStringLiteral(" AND A.MailAddr") + like; break;
        case 8: sql += QStringLiteral(" AND A.Remark") + like; break;
        default: sql += QStringLiteral(" AND A.AdminNm") + like; break;
      }
      const int index = CbSerch->currentIndex();
      const QString pattern = staff::ContainsPattern(index == 3 ? QString(text).remove(u'-') : text);
      args << pattern;
      if (index == 3 || index == 6) args << pattern;
    }
    if (CbAdminUse->currentIndex() == 1) sql += QStringLiteral(" AND A.UseType = '0'");
    else if (CbAdminUse->currentIndex() == 2) sql += QStringLiteral(" AND A.UseType = '1'");
    switch (TabControl->currentIndex()) {
      case 1: sql += QStringLiteral(" AND A.Approve = '0'"); break;
      case 2: sql += QStringLiteral(" AND A.Approve = '1'"); break;
      case 3: sql += QStringLiteral(" AND A.Approve = '2'"); break;
      default: break;
    }
    if (CbDays->currentIndex() == 1 || CbDays->currentIndex() == 2) {
      sql += CbDays->currentIndex() == 1 ? QStringLiteral(" AND A.RegDt >= ? AND A.RegDt < ?")
                                         : QStringLiteral(" AND A.EditDt >= ? AND A.EditDt < ?");
      args << DtpDt(0)->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
           << DtpDt(1)->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    }
    if (gAgentCd != 0) {
      sql += QStringLiteral(" AND A.AgentCd = ?");
      args << gAgentCd;
    }
    // Head office first on both engines.
    sql += QStringLiteral(" ORDER BY CASE WHEN A.AgentCd IS NULL THEN 0 ELSE 1 END, A.AgentCd, A.AdminNm");
    if (DBOpenRecordset(sql, args)) {
      Spread* s = fpSpread;
      const int n = gAdoRs->RecordCount();
      s->SetReDraw(false);
      s->SetMaxRows(n);
      s->SetDataSource(gAdoRs->Data());
      for (int row = 1; row <= n; ++row) {
        const bool retired = GetCellText(s, kUseCol, row) == QLatin1String("1");
        SetCellColor(s, 6, row, Spread::Rgb(253, 241, 227), retired ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
        const bool admin = GetCellText(s, kRoleCol, row) == QLatin1String("0");
        SetCellColor(s, 7, row, Spread::Rgb(247, 247, 247), admin ? Spread::Rgb(0, 0, 255) : Spread::Rgb(0, 0, 1));
      }
      s->SetReDraw(true);
      ShowRecordCount(Caption(), n, 0);
    }
  } catch (...) {
    DataLoading->hide();
    throw;
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
  DataLoading->hide();
}

QString frmAdmin::CurrentKey() const { return GetCellText(fpSpread, 1, fpSpread->ActiveRow()); }

void frmAdmin::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: NewStaff(); break;
    case 1: EditStaff(); break;
    case 2: DeleteStaff(); break;
    case 3:
      if (CheckRightPrint(kModule) && fpSpread->MaxRows() > 0)
        Trap([this] { SpreadToExcel(fpSpread, this, kTitle, 0); });
      break;
    case 4:
      if (CheckRightPrint(kModule) && fpSpread->MaxRows() > 0)
        Trap([this] {
          auto& preview = forms::Get<frmSpreadPrint>();
          preview.SetPreviewPrint(fpSpread, false);
          preview.ShowModal();
        });
      break;
    case 5:
      Hide();
      Unload();
      if (auto* main = qobject_cast<MDIForm1*>(forms::Find(QStringLiteral("MDIForm1")))) main->GetMDIChild();
      break;
    case 6: OpenRights(); break;
    case 7:
      if (CheckRightEtc(kModule)) Trap([this] { SendSMSGrid(fpSpread, 1, 3, 9, false, 0); });
      break;
    default: break;
  }
}

void frmAdmin::NewStaff() {
  if (!CheckRightInsert(kModule)) return;
  Trap([] {
    auto& dlg = forms::Get<dlgUpdateAdmin>();
    dlg.pboolAdd = true;
    dlg.ShowModal();
  });
}

void frmAdmin::EditStaff() {
  if (!CheckRightUpdate(kModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const QString key = CurrentKey();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("직원 수정"));
    return;
  }
  if (key.toInt() != gAdminCd && gApprove != QLatin1String("0")) {
    MsgBox(QStringLiteral("현재 접속하신 사용자 : ") + gAdminNm +
               QStringLiteral("님은 사용자권한 상태입니다. 사용하실 권한이 없습니다."),
           vbOKOnly + vbCritical, QStringLiteral("사용자권한"));
    return;
  }
  Trap([&] {
    auto& dlg = forms::Get<dlgUpdateAdmin>();
    dlg.pboolAdd = false;
    dlg.Sp_GetAdmin(key.toInt());
    dlg.ShowModal();
  });
}

void frmAdmin::DeleteStaff() {
  if (!CheckRightDelete(kModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  const QString title = QStringLiteral("직원 삭제");
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, title);
    return;
  }
  if (key.toInt() == gAdminCd) {
    MsgBox(QStringLiteral("삭제 : 현재 접속하신 본인의 직원정보는 삭제하실 수 없습니다."), vbOKOnly + vbCritical, title);
    return;
  }
  if (gApprove != QLatin1String("0") && GetCellText(fpSpread, kRoleCol, row) == QLatin1String("0")) {
    MsgBox(QStringLiteral("삭제 : 관리자 권한의 직원은 관리자만 삭제하실 수 있습니다."), vbOKOnly + vbCritical, title);
    return;
  }
  const QString question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) +
                           QStringLiteral("을(를) 삭제하시겠습니까.?");
  if (MsgBox(question, vbYesNo + vbQuestion, title) == vbYes) {
    Trap([&] {
      if (!codes::OpenConnection()) return;
      // The staff row and its rights rows go together.
      if (DBExecute(QStringLiteral("EXEC sD_Admin ?"), {key.toLongLong()}))
        MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation,
               QStringLiteral("삭제완료"));
      DBCloseAll();
    });
  }
  BtnSerch_Click();
}

void frmAdmin::OpenRights() {
  if (!CheckRightUpdate(kModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) return;
  if (gApprove != QLatin1String("0")) {
    MsgBox(kAdminOnly, vbOKOnly + vbCritical, QStringLiteral("권한설정"));
    return;
  }
  const QString name = GetCellText(fpSpread, 3, row);
  Trap([&] { dlgUpdateAdminView::Open(key, name); });
}

void frmAdmin::fpSpread_DblClick(int, int row) {
  if (gBusy != 0 || row < 1) return;
  BtnFunc_Click(1);
}

bool frmAdmin::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnFunc_Click(0); return true;
    case Qt::Key_F3: BtnFunc_Click(1); return true;
    case Qt::Key_F4: BtnFunc_Click(2); return true;
    case Qt::Key_F5: BtnSerch_Click(); return true;
    case Qt::Key_F6: BtnFunc_Click(3); return true;
    case Qt::Key_F7: BtnFunc_Click(4); return true;
    case Qt::Key_Escape: BtnFunc_Click(5); return true;
    default: return false;
  }
}
