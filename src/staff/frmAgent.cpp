#include "staff/frmAgent.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/frmSpreadPrint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "shell/MDIForm1.h"
#include "staff/StaffCommon.h"
#include "staff/dlgUpdateAgent.h"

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

FORM_FACTORY(frmAgent);

using namespace vb;

namespace {
const QString kModule = QStringLiteral("C0006");
const QString kTitle = QStringLiteral("영업소관리");
constexpr int kStatusCol = 15;
}  // namespace

frmAgent::frmAgent() : Form(QStringLiteral("frmAgent")) {
  SetCaption(kTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  PLTopBar = new QLabel(kTitle, this);
  root->addWidget(PLTopBar);
  auto* bar = new QHBoxLayout;
  const char* captions[] = {"등록(F2)", "수정(F3)", "삭제(F4)", "엑셀(F6)", "인쇄(F7)", "닫기(&E)", "문자발송", "메일발송"};
  for (int i = 0; i < 8; ++i) {
    BtnFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), this));
    bar->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  // Mail is handed to the e-mail window, which comes with the messaging module.
  BtnFunc(7)->hide();
  bar->addStretch();
  root->addLayout(bar);
  auto* counters = new QHBoxLayout;
  for (int i : {0, 1}) {
    PlMain.Set(i, new QLabel(this));
    counters->addWidget(PlMain(i));
  }
  counters->addStretch();
  root->addLayout(counters);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  PlMoveSerchBar = new QFrame(this);
  auto* right = new QHBoxLayout(PlMoveSerchBar);
  right->setContentsMargins(0, 0, 0, 0);
  CbDays = new QComboBox(PlMoveSerchBar);
  DtpDt.Set(0, new QDateEdit(PlMoveSerchBar));
  DtpDt.Set(1, new QDateEdit(PlMoveSerchBar));
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), PlMoveSerchBar);
  right->addWidget(CbDays);
  right->addWidget(DtpDt(0));
  right->addWidget(new QLabel(QStringLiteral("~"), PlMoveSerchBar));
  right->addWidget(DtpDt(1));
  right->addWidget(BtnSerch);
  search->addWidget(PlMoveSerchBar);
  root->addLayout(search);
  for (int i : {0, 1}) {
    DtpDt(i)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DtpDt(i)->setCalendarPopup(true);
  }
  TabControl = new QTabBar(this);
  {
    const QSignalBlocker hold(TabControl);
    for (const char* t : {"전 체", "거래중", "거래중지"})
      TabControl->addTab(QStringLiteral("       ") + QString::fromUtf8(t) + QStringLiteral("       "));
  }
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] {
    if (gBusy == 0) TxtSerch->setFocus();
  });
  connect(TabControl, &QTabBar::currentChanged, this, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &frmAgent::fpSpread_DblClick);
}

void frmAgent::Form_Load() {
  SetBusy(-1, this);
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetMaxCols(15);
    s->SetMaxRows(0);
    s->SetRowHeight(0, 18);
    s->SetRowHeight(-1, 20);
    const struct {
      const char* title;
      double width;
    } cols[] = {{"번호", 8},     {"상태", 8},    {"지역", 10},     {"영업소명", 15}, {"영업소장", 10},
                {"전화번호", 11}, {"휴대전화", 11}, {"주소", 40},     {"이메일", 25},   {"상품수", 8},
                {"고객수", 8},   {"비고사항", 50}, {"등록일시", 18}, {"수정일시", 18}};
    for (int c = 1; c <= 14; ++c) {
      s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
      s->SetColWidth(c, cols[c - 1].width);
    }
    for (int c : {1, 2, 3, 5}) SetColAlign(s, c, 2);
    SetCellColor(s, 2, -1, Spread::Rgb(241, 243, 250), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(255, 255, 214), 0);
    SetCellColor(s, 4, -1, Spread::Rgb(228, 234, 244), 0);
    for (int c : {10, 11}) {
      SetColNumber(s, c);
      SetCellColor(s, c, -1, Spread::Rgb(247, 252, 241), 0);
    }
    HideCol(s, kStatusCol);
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("영업소명"), QStringLiteral("영업소장"), QStringLiteral("전화번호"),
                       QStringLiteral("주소"), QStringLiteral("이메일"), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시"), QStringLiteral("수정일시")});
    CbDays->setCurrentIndex(0);
    DtpDt(0)->setDate(QDate::currentDate());
    DtpDt(1)->setDate(QDate::currentDate());
    TabControl->setCurrentIndex(1);
  });
  SetBusy(0, this);
}

void frmAgent::Form_FirstActivate() {
  gBusy = -1;
  Trap([this] {
    codes::OpenConnection();
    Search();
    DBCloseAll();
  });
  gBusy = 0;
}

void frmAgent::Search() {
  gBusy = -1;
  DataLoading->show();
  auto stop = [this] {
    DataLoading->hide();
    gBusy = 0;
  };
  try {
    if (!CheckRightReadSum(kModule)) return stop();
    // The counters count every branch, whatever the user's own.
    if (DBOpenRecordset(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN AgStatus = '0' THEN 1 ELSE 0 END), 0) AS OnCnt, "
                                       "COALESCE(SUM(CASE WHEN AgStatus = '1' THEN 1 ELSE 0 END), 0) AS OffCnt "
                                       "FROM Agent"))) {
      PlMain(0)->setText(QStringLiteral("총 영 업 중 : ") + FormatAmount(gAdoRs->Text("OnCnt"), QStringLiteral("#,###,##0")) +
                         QStringLiteral(" 지점"));
      PlMain(1)->setText(QStringLiteral("총 영업중지 : ") + FormatAmount(gAdoRs->Text("OffCnt"), QStringLiteral("#,###,##0")) +
                         QStringLiteral(" 지점"));
    }
    if (!CheckRightRead(kModule)) return stop();
    QString sql = QStringLiteral(
        "SELECT A.AgentCd, CASE A.AgStatus WHEN '0' THEN '영업중' WHEN '1' THEN '영업중지' ELSE '코드에러' END AS StatusNm, "
        "COALESCE(B.Value1, '') AS AreaNm, A.AgentNm, A.RePreNm, A.TelNo1, A.TelNo2, "
        "COALESCE(A.Address1, '') || COALESCE(A.Address2, '') AS Address, A.Email, "
        "(SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodAgentCd = A.AgentCd AND G.GoodStatus IN ('0', '1', '4')) AS GoodCnt, "
        "(SELECT COUNT(*) FROM Customer C WHERE C.AgentCd = A.AgentCd AND C.CustStatus = '0') AS CustCnt, "
        "A.Remark, A.RegDt, A.EditDt, A.AgStatus "
        "FROM Agent A LEFT JOIN BasicCode B ON A.AreaCd = B.BasicCd WHERE 1 = 1");
    QVariantList args;
    const QString text = TxtSerch->text().trimmed();
    if (!text.isEmpty()) {
      const QString like = staff::LikeClause();
      const QString pattern = staff::ContainsPattern(text);
      switch (CbSerch->currentIndex()) {
        case 1: sql += QStringLiteral(" AND A.RePreNm") + like; args << pattern; break;
        case 2: {
          // Both sides without hyphens, in either telephone column.
          const QString digits = staff::ContainsPattern(QString(text).remove(u'-'));
          sql += QStringLiteral(" AND (REPLACE(COALESCE(A.TelNo1, ''), '-', '')") + like +
                 QStringLiteral(" OR REPLACE(COALESCE(A.TelNo2, ''), '-', '')") + like + u')';
          args << digits << digits;
          break;
        }
        case 3:
          sql += QStringLiteral(" AND (A.Address1") + like + QStringLiteral(" OR A.Address2") + like + u')';
          args << pattern << pattern;
          break;
        case 4: sql += QStringLiteral(" AND A.Email") + like; args << pattern; break;
        case 5: sql += QStringLiteral(" AND A.Remark") + like; args << pattern; break;
        default: sql += QStringLiteral(" AND A.AgentNm") + like; args << pattern; break;
      }
    }
    if (CbDays->currentIndex() == 1 || CbDays->currentIndex() == 2) {
      sql += CbDays->currentIndex() == 1 ? QStringLiteral(" AND A.RegDt >= ? AND A.RegDt < ?")
                                         : QStringLiteral(" AND A.EditDt >= ? AND A.EditDt < ?");
      args << DtpDt(0)->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
           << DtpDt(1)->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    }
    if (TabControl->currentIndex() == 1) sql += QStringLiteral(" AND A.AgStatus = '0'");
    else if (TabControl->currentIndex() == 2) sql += QStringLiteral(" AND A.AgStatus = '1'");
    if (gAgentCd != 0) {
      sql += QStringLiteral(" AND A.AgentCd = ?");
      args << gAgentCd;
    }
    sql += QStringLiteral(" ORDER BY A.AgentNm");
    if (DBOpenRecordset(sql, args)) {
      Spread* s = fpSpread;
      const int n = gAdoRs->RecordCount();
      s->SetReDraw(false);
      s->SetMaxRows(n);
      s->SetDataSource(gAdoRs->Data());
      for (int row = 1; row <= n; ++row) {
        const bool stopped = GetCellText(s, kStatusCol, row) == QLatin1String("1");
        SetCellColor(s, 2, row, Spread::Rgb(253, 241, 227), stopped ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
      }
      s->SetReDraw(true);
      ShowRecordCount(Caption(), n, 0);
    }
  } catch (...) {
    DataLoading->hide();
    throw;
  }
  stop();
}

void frmAgent::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    codes::OpenConnection();
    Search();
    DBCloseAll();
  });
  TrapSilently([this] {
    if (rememberedRow_ >= 1 && rememberedRow_ <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, rememberedRow_);
  });
}

void frmAgent::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: NewBranch(); break;
    case 1: EditBranch(); break;
    case 2: DeleteBranch(); break;
    case 3:
      if (CheckRightPrint(kModule)) Trap([this] { SpreadToExcel(fpSpread, this, kTitle, 0); });
      break;
    case 4:
      if (CheckRightPrint(kModule))
        Trap([this] {
          auto& preview = forms::Get<frmSpreadPrint>();
          preview.SetPreviewPrint(fpSpread, false);
          preview.ShowModal();
        });
      break;
    case 6:
      if (CheckRightEtc(kModule)) Trap([this] { SendSMSGrid(fpSpread, 1, 4, 7, false, 0); });
      break;
    case 5:
      Hide();
      Unload();
      if (auto* main = qobject_cast<MDIForm1*>(forms::Find(QStringLiteral("MDIForm1")))) main->GetMDIChild();
      break;
    default: break;
  }
}

void frmAgent::NewBranch() {
  if (!CheckRightInsert(kModule)) return;
  Trap([] {
    auto& dlg = forms::Get<dlgUpdateAgent>();
    dlg.pboolAdd = true;
    dlg.ShowModal();
  });
}

void frmAgent::EditBranch() {
  if (!CheckRightUpdate(kModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("영업소 수정"));
    return;
  }
  rememberedRow_ = row;
  Trap([&] {
    auto& dlg = forms::Get<dlgUpdateAgent>();
    dlg.Load();
    dlg.SetCaption(QStringLiteral("영업소 수정"));
    dlg.PLTitle->setText(QStringLiteral("영업소 수정"));
    dlg.pboolAdd = false;
    dlg.Sp_GetAgent(key.toInt());
    dlg.ShowModal();
  });
}

void frmAgent::DeleteBranch() {
  if (!CheckRightDelete(kModule)) return;
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  const QString title = QStringLiteral("영업소 삭제");
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, title);
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 4, row) + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, title) == vbYes) {
    Trap([&] {
      if (!codes::OpenConnection()) return;
      // Refused while staff, goods, customers or open orders belong to it.
      if (DBExecute(QStringLiteral("EXEC sD_Agent ?"), {key.toLongLong()}))
        MsgBox(QStringLiteral("삭제완료 : 정상적으로 영업소를 삭제 하였습니다."), vbOKOnly + vbInformation,
               QStringLiteral("삭제완료"));
      DBCloseAll();
    });
  }
  BtnSerch_Click();
}

void frmAgent::fpSpread_DblClick(int, int row) {
  if (gBusy != 0 || row < 1) return;
  BtnFunc_Click(1);
}

bool frmAgent::Form_KeyDown(int key, Qt::KeyboardModifiers) {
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
