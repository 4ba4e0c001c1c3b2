#include "instalments/frmGood_Harbu.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "instalments/InstalmentLists.h"
#include "instalments/dlgUpdateHar.h"
#include "instalments/dlgUpdateHarPay.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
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

FORM_FACTORY(frmGood_Harbu);

namespace {

const QString kHarbuTitle = QStringLiteral("할부관리");
const QString kHarbuModule = QStringLiteral("B0013");
// A payment is entered under the payments' module, from every window.
const QString kHarbuPaymentModule = QStringLiteral("B0014");
constexpr int kHarbuCols = 25;
constexpr quint32 kHarbuYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kHarbuBlue = Spread::Rgb(241, 243, 250);
constexpr quint32 kHarbuIvory = Spread::Rgb(252, 250, 243);

const GridColumn kHarbuColumns[kHarbuCols] = {
    {"번호", 10, true, false, 0, 0},
    {"구분", 7, true, false, kHarbuYellow, 0},
    {"상품명", 18, false, false, kHarbuBlue, 0},
    {"할부회사", 12, false, false, 0, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"할부기간", 19, true, false, 0, 0},
    {"할부원금", 10, false, true, kHarbuYellow, 0},
    {"할부개월", 7.5, true, false, 0, 0},
    {"월지급일", 7.5, true, false, kHarbuIvory, 0},
    {"월할부금", 9, false, true, kHarbuYellow, 0},
    {"납입개월", 7.5, true, false, kHarbuBlue, 0},
    {"납입금액", 9, false, true, kHarbuBlue, 0},
    {"잔여개월", 7.5, true, false, kHarbuIvory, 0},
    {"잔여금액", 9, false, true, kHarbuIvory, 0},
    {"금리", 7, true, false, 0, 0},
    {"수수료", 8, false, true, 0, 0},
    {"담당자", 10, false, false, 0, 0},
    {"담당자(전화)", 11, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 40, false, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
    {"", 8, false, false, 0, 0},
};

const char* const kHarbuSearchColumns[] = {"G.GoodNm", "M.Remark"};
const char* const kHarbuDayColumns[] = {nullptr, "M.HS_DT", "M.HE_DT", "M.RegDt", "M.EditDt"};

QString HarbuListSql() {
  return QStringLiteral(
      "SELECT M.HarMstCd, CASE WHEN M.HarStatus = '0' THEN '진행중' ELSE '완납' END AS HarStatusNm, G.GoodNm, "
      "C.CorpNm, C.TelNo1, COALESCE(M.HS_DT, '') || ' ~ ' || COALESCE(M.HE_DT, '') AS HarTerm, M.HarAmt, "
      "CAST(M.HarCnt AS VARCHAR(10)) || '개월' AS HarCntNm, CAST(M.HarPayDt AS VARCHAR(10)) || '일' AS HarPayDtNm, "
      "M.HarMonthAmt, P.PaidCnt, P.PaidToTalAmt, COALESCE(M.HarCnt, 0) - COALESCE(P.PaidCnt, 0) AS RemainCnt, "
      "COALESCE(M.HarAmt, 0) - COALESCE(P.PaidToTalAmt, 0) AS RemainAmt, M.HarRate, M.HarSuSu, C.staffNm, "
      "C.staffHPhoneNo, CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END AS AgentNm, M.Remark, "
      "R.AdminNm, M.RegDt, U.AdminNm AS UpdateAdminNm, M.EditDt, M.GoodCd FROM Good_HarMst M "
      "LEFT JOIN (SELECT HarMstCd, COUNT(*) AS PaidCnt, SUM(PaidAmt) AS PaidToTalAmt FROM Good_HarSub "
      "GROUP BY HarMstCd) P ON P.HarMstCd = M.HarMstCd "
      "LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd "
      "LEFT JOIN Agent A ON A.AgentCd = M.AgentCd LEFT JOIN Admin R ON R.AdminCd = M.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = M.UpdateAdminCd");
}

void FillHarbuChoices(QComboBox* combo, const QStringList& items, int index) {
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

}  // namespace

frmGood_Harbu::frmGood_Harbu() : Form(QStringLiteral("frmGood_Harbu")) {
  SetCaption(kHarbuTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Panel1 = new QLabel(kHarbuTitle, this);
  top->addWidget(Panel1);
  top->addStretch();
  // Until the first search fills them.
  static const char* const counters[] = {"전체할부 : ", "잔여건수 : ", "할부금액 : ", "잔여금액 : "};
  for (int i = 0; i < 4; ++i) {
    PlMain.Set(i, new QLabel(QString::fromUtf8(counters[i]), this));
    top->addWidget(PlMain(i));
  }
  root->addLayout(top);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {6, "납부(F9)"}, {3, "엑셀(F6)"},
                            {4, "인쇄(F7)"}, {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbStatus = new QComboBox(this);
  CbInSuCorp = new QComboBox(this);
  CbAgent = new QComboBox(this);
  CbDays = new QComboBox(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  for (QComboBox* c : {CbStatus, CbInSuCorp, CbAgent, CbDays}) search->addWidget(c);
  for (int i = 0; i < 2; ++i) {
    DtpDt.Set(i, new DTPicker(this));
    search->addWidget(DtpDt(i));
    if (i == 0) search->addWidget(new QLabel(QStringLiteral("~"), this));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  search->addWidget(BtnSerch);
  root->addLayout(search);

  TabControl = new ::TabControl(this);
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);

  listwindow::ConnectSearchBar(this, BtnSerch, TxtSerch, CbSerch, [this] { BtnSerch_Click(); });
  for (QComboBox* c : {CbStatus, CbInSuCorp, CbAgent})
    connect(c, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmGood_Harbu::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    InitHarbuGrid();
    FillHarbuChoices(CbStatus, {QStringLiteral("할부진행"), QStringLiteral("할부완납")}, 0);
    FillHarbuChoices(CbSerch, {QStringLiteral("상품명칭"), QStringLiteral("비고사항")}, 0);
    FillHarbuChoices(CbDays,
                     {QStringLiteral("- 일시검색 -"), QStringLiteral("할부시작일"), QStringLiteral("할부종료일"),
                      QStringLiteral("등록일시"), QStringLiteral("수정일시")},
                     0);
    for (int i : {0, 1}) DtpDt(i)->SetDate(appclock::Today());
  });
}

void frmGood_Harbu::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      DBOpenConnectionWithRetry();
      while (TabControl->Tabs() > 0) TabControl->removeTab(0);
      TabControl->AddTab(QStringLiteral("     전 체     "));
      // A contract without a payment day gets no tab.
      if (DBOpenRecordset(QStringLiteral("SELECT DISTINCT HarPayDt FROM Good_HarMst WHERE HarStatus = '0' AND "
                                         "HarPayDt IS NOT NULL ORDER BY HarPayDt"))) {
        for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
          const QString day = gAdoRs->Text(QStringLiteral("HarPayDt")).trimmed();
          const int tab = TabControl->AddTab(QStringLiteral("    ") + day + QStringLiteral("일 납입   "));
          TabControl->setTabData(tab, day);
        }
      }
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -- 영업소 --"));
      SetComboCompany(CbInSuCorp, QString(), QStringLiteral(" -- 할부기관 --"), QString(), QStringLiteral("82"));
    });
  }
  Trap([this] { LoadHarbuList(); });
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void frmGood_Harbu::InitHarbuGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  s->SetMaxCols(kHarbuCols);
  LayOutColumns(s, kHarbuColumns, kHarbuCols);
  HideCol(s, 1);
  HideCol(s, 25);
  s->SetMaxRows(0);
}

void frmGood_Harbu::LoadHarbuList() {
  if (!CheckRightRead(kHarbuModule)) {
    DataLoading->hide();
    return;
  }
  DataLoading->show();
  DataLoading->repaint();
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([this] {
    QStringList conds;
    QVariantList args;
    const int field = CbSerch->currentIndex();
    const int days = CbDays->currentIndex();
    instalments::AddSearchBarConditions(
        conds, args, TxtSerch->text(),
        field >= 0 && field < int(std::size(kHarbuSearchColumns)) ? kHarbuSearchColumns[field] : nullptr,
        days >= 1 && days <= 4 ? kHarbuDayColumns[days] : nullptr, DtpDt(0), DtpDt(1));
    conds << QStringLiteral("M.HarStatus = ?");
    args << (CbStatus->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (CbAgent->currentIndex() > 0 && CbAgent->currentData().toInt() != kComboTitleData) {
      conds << QStringLiteral("M.AgentCd = ?");
      args << CbAgent->currentData().toLongLong();
    }
    if (CbInSuCorp->currentIndex() > 0 && CbInSuCorp->currentData().toInt() != kComboTitleData) {
      conds << QStringLiteral("M.HarCorpCd = ?");
      args << CbInSuCorp->currentData().toLongLong();
    }
    if (TabControl->Tab() > 0) {
      conds << QStringLiteral("M.HarPayDt = ?");
      args << TabControl->tabData(TabControl->Tab()).toString().toLongLong();
    }
    if (gAgentCd != 0) {
      conds << QStringLiteral("M.AgentCd = ?");
      args << qint64(gAgentCd);
    }
    const QString sql = HarbuListSql() + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" ORDER BY M.HS_DT, M.HarMstCd");
    if (!DBOpenRecordset(sql, args)) return;
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    if (CheckRightReadSum(kHarbuModule)) {
      qint64 principal = 0, remaining = 0, remainingCount = 0;
      // Summed from the rows read, not from the grid's texts.
      for (const QVariantList& row : gAdoRs->Data().rows) {
        principal += row.value(6).toLongLong();
        const qint64 rest = row.value(13).toLongLong();
        remaining += rest;
        // Only contracts with something left count as remaining.
        if (rest > 0) ++remainingCount;
      }
      PlMain(0)->setText(QStringLiteral("할부건수 : ") + GroupedNumber(fpSpread->MaxRows()) + QStringLiteral("건"));
      PlMain(1)->setText(QStringLiteral("잔여건수 : ") + GroupedNumber(remainingCount) + QStringLiteral("건"));
      PlMain(2)->setText(QStringLiteral("할부금액 : ") + GroupedNumber(principal) + QStringLiteral("원"));
      PlMain(3)->setText(QStringLiteral("잔여금액 : ") + GroupedNumber(remaining) + QStringLiteral("원"));
    }
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  });
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

void frmGood_Harbu::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kHarbuModule)) return;
  // A failed query leaves the rows shown before.
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadHarbuList();
  });
  TrapSilently([] { DBCloseAll(); });
  // The contract that was active before is found again by its key.
  instalments::SelectRowWithKey(fpSpread, rememberedKey_);
}

void frmGood_Harbu::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const bool rows = fpSpread->MaxRows() > 0;
  switch (index) {
    case 0:
      if (!CheckRightInsert(kHarbuModule)) return;
      Trap([this] { ContractEditor(true).ShowModal(); });
      return;
    case 1:
      if (!CheckRightUpdate(kHarbuModule) || !rows) return;
      EditContract();
      return;
    case 2:
      if (!CheckRightDelete(kHarbuModule) || !rows) return;
      DeleteContract();
      return;
    case 3: listwindow::ExportGrid(fpSpread, this, kHarbuModule, kHarbuTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kHarbuModule); return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    case 6:
      if (!CheckRightInsert(kHarbuPaymentModule) || !rows) return;
      EnterPayment();
      return;
    default: return;
  }
}

// The contract editor, told who opens it and whether for a new contract
// before it loads.
dlgUpdateHar& frmGood_Harbu::ContractEditor(bool add) {
  auto& editor = forms::Get<dlgUpdateHar>();
  editor.pboolAdd = add;
  editor.pFrm = QStringLiteral("frmGood_Harbu");
  return editor;
}

void frmGood_Harbu::EditContract() {
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("할부 수정"), vbExclamation);
  if (key.isEmpty()) return;
  rememberedKey_ = key;
  Trap([&] {
    dlgUpdateHar& editor = ContractEditor(false);
    editor.SetCaption(QStringLiteral("할부금 수정"));
    editor.Label6->setText(QStringLiteral("할부금 수정"));
    editor.Sp_GetHar(int(key.toLongLong()));
    // A contract that another workstation deleted has been reported by the load.
    if (TagOf(editor.LblKey) != key) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void frmGood_Harbu::DeleteContract() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."),
                                          QStringLiteral("할부정보 삭제"), vbCritical);
  if (key.isEmpty()) return;
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 6, row) +
                 QStringLiteral("기간에 대한 할부정보를 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("할부 삭제")) != vbYes)
    return;
  bool deleted = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // The contract goes with its payments and their cash-book rows.
    deleted = DBExecute(QStringLiteral("EXEC sD_Har ?"), {key.toLongLong()});
  });
  TrapSilently([] { DBCloseAll(); });
  if (!deleted) return;
  MsgBox(QStringLiteral("할부 삭제 : 정상적으로 할부정보가 삭제 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("삭제완료"));
  BtnSerch_Click();
}

void frmGood_Harbu::EnterPayment() {
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) return;
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateHarPay>();
    editor.pboolAdd = true;
    editor.pFrm = QStringLiteral("frmGood_Harbu");
    editor.SetPaidCnt(key);
    editor.PLGoodNm->setText(GetCellText(fpSpread, 3, row));
    editor.ShowModal();
  });
}

bool frmGood_Harbu::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  if (key == Qt::Key_F9) {
    BtnFunc_Click(6);
    return true;
  }
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
