#include "instalments/frmGood_HarbuSum.h"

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

FORM_FACTORY(frmGood_HarbuSum);

namespace {

const QString kHarbuSumTitle = QStringLiteral("할부금 지급내역");
const QString kHarbuSumModule = QStringLiteral("B0014");
// The contract button opens the contract editor under the contracts' module.
const QString kHarbuSumContractModule = QStringLiteral("B0013");
constexpr int kHarbuSumCols = 14;
constexpr quint32 kHarbuSumYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kHarbuSumBlue = Spread::Rgb(241, 243, 250);

const GridColumn kHarbuSumColumns[kHarbuSumCols] = {
    {"번호", 10, true, false, 0, 0},
    {"", 8, false, false, 0, 0},
    {"납입일시", 10, true, false, kHarbuSumYellow, 0},
    {"상품명", 18, false, false, kHarbuSumBlue, 0},
    {"할부회사", 10, false, false, 0, 0},
    {"납입방법", 10, false, false, 0, 0},
    {"납입회차", 8, false, true, kHarbuSumYellow, 0},
    {"납입금액", 10, false, true, kHarbuSumYellow, 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 40, false, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

const char* const kHarbuSumSearchColumns[] = {"G.GoodNm", "S.Remark"};
const char* const kHarbuSumDayColumns[] = {nullptr, "S.PaidDt", "S.RegDt", "S.EditDt"};

QString HarbuSumListSql() {
  return QStringLiteral(
      "SELECT S.HarSubCd, S.HarMstCd, S.PaidDt, G.GoodNm, C.CorpNm, B.Value1 AS PaidNm, S.PaidCount, S.PaidAmt, "
      "CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END AS AgentNm, S.Remark, R.AdminNm, S.RegDt, "
      "U.AdminNm AS UpdateAdminNm, S.EditDt FROM Good_HarSub S INNER JOIN Good_HarMst M ON M.HarMstCd = S.HarMstCd "
      "LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd "
      "LEFT JOIN BasicCode B ON B.BasicCd = S.PaidCd LEFT JOIN Agent A ON A.AgentCd = M.AgentCd "
      "LEFT JOIN Admin R ON R.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd");
}

void FillHarbuSumChoices(QComboBox* combo, const QStringList& items, int index) {
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

}  // namespace

frmGood_HarbuSum::frmGood_HarbuSum() : Form(QStringLiteral("frmGood_HarbuSum")) {
  SetCaption(kHarbuSumTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Panel1 = new QLabel(kHarbuSumTitle, this);
  top->addWidget(Panel1);
  top->addStretch();
  for (int i : {0, 1}) {
    PlMain.Set(i, new QLabel(i == 0 ? QStringLiteral("납입건수 : ") : QStringLiteral("납입금액 : "), this));
    top->addWidget(PlMain(i));
  }
  root->addLayout(top);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "확인(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"},
                            {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbPaidCd = new QComboBox(this);
  CbAgent = new QComboBox(this);
  CbDays = new QComboBox(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbPaidCd);
  search->addWidget(CbAgent);
  search->addWidget(CbDays);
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
  for (QComboBox* c : {CbPaidCd, CbAgent})
    connect(c, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmGood_HarbuSum::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    InitHarbuSumGrid();
    FillHarbuSumChoices(CbSerch, {QStringLiteral("상품명칭"), QStringLiteral("비고사항")}, 0);
    FillHarbuSumChoices(CbDays,
                        {QStringLiteral("- 일시검색 -"), QStringLiteral("납입일시"), QStringLiteral("등록일시"),
                         QStringLiteral("수정일시")},
                        1);
    const QDate today = appclock::Today();
    DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
    DtpDt(1)->SetDate(today);
  });
}

void frmGood_HarbuSum::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      DBOpenConnectionWithRetry();
      while (TabControl->Tabs() > 0) TabControl->removeTab(0);
      TabControl->AddTab(QStringLiteral("     전 체     "));
      if (DBOpenRecordset(QStringLiteral("SELECT CorpCd, CorpNm FROM Company WHERE CorpType = ? "
                                         "ORDER BY CorpStatus DESC, CorpNm"),
                          {82})) {
        for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
          const int tab = TabControl->AddTab(QString(4, u' ') + gAdoRs->Text(QStringLiteral("CorpNm")).trimmed() +
                                             QString(3, u' '));
          TabControl->setTabData(tab, gAdoRs->Text(QStringLiteral("CorpCd")).trimmed());
        }
      }
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -- 영업소 --"));
      SetComboBasicCode(CbPaidCd, QStringLiteral("03"), QString(), QStringLiteral("   -- 납입방법 --"),
                        QStringLiteral("1"));
    });
  }
  Trap([this] { LoadHarbuSumList(); });
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void frmGood_HarbuSum::InitHarbuSumGrid() {
  Spread* s = fpSpread;
  // Laid out once at the end, not after each setting over the rows shown.
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  s->SetMaxCols(kHarbuSumCols);
  LayOutColumns(s, kHarbuSumColumns, kHarbuSumCols);
  HideCol(s, 1);
  HideCol(s, 2);
  s->SetMaxRows(0);
  s->SetReDraw(true);
}

void frmGood_HarbuSum::LoadHarbuSumList() {
  if (!CheckRightRead(kHarbuSumModule)) {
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
        field >= 0 && field < int(std::size(kHarbuSumSearchColumns)) ? kHarbuSumSearchColumns[field] : nullptr,
        days >= 1 && days <= 3 ? kHarbuSumDayColumns[days] : nullptr, DtpDt(0), DtpDt(1));
    if (CbAgent->currentIndex() > 0 && CbAgent->currentData().toInt() != kComboTitleData) {
      conds << QStringLiteral("M.AgentCd = ?");
      args << CbAgent->currentData().toLongLong();
    }
    if (CbPaidCd->currentIndex() > 0 && CbPaidCd->currentData().toInt() != kComboTitleData) {
      conds << QStringLiteral("S.PaidCd = ?");
      args << CbPaidCd->currentData().toLongLong();
    }
    if (TabControl->Tab() > 0) {
      conds << QStringLiteral("M.HarCorpCd = ?");
      args << TabControl->tabData(TabControl->Tab()).toString().toLongLong();
    }
    if (gAgentCd != 0) {
      conds << QStringLiteral("M.AgentCd = ?");
      args << qint64(gAgentCd);
    }
    QString sql = HarbuSumListSql();
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY S.PaidDt DESC, S.HarSubCd DESC");
    // Summed from the rows read, not from the grid's texts.
    qint64 sum = 0;
    fpSpread->SetReDraw(false);
    const bool read = DBFillGrid(fpSpread, sql, args, [&](const adodb::Cursor& row) { sum += row.Value(7).toLongLong(); });
    fpSpread->SetReDraw(true);
    if (!read) return;
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    PlMain(0)->setText(QStringLiteral("납입건수 : ") + GroupedNumber(fpSpread->MaxRows()) + QStringLiteral("건"));
    PlMain(1)->setText(QStringLiteral("납입금액 : ") + GroupedNumber(sum) + QStringLiteral("원"));
  });
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

void frmGood_HarbuSum::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kHarbuSumModule)) return;
  // A failed query leaves the rows shown before.
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadHarbuSumList();
  });
  TrapSilently([] { DBCloseAll(); });
  // The payment that was active before is found again by its key.
  instalments::SelectRowWithKey(fpSpread, rememberedKey_);
}

void frmGood_HarbuSum::RememberActiveRow() {
  rememberedKey_ = GetCellText(fpSpread, 1, fpSpread->ActiveRow());
}

void frmGood_HarbuSum::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const bool rows = fpSpread->MaxRows() > 0;
  switch (index) {
    case 0:
      if (!CheckRightUpdate(kHarbuSumContractModule) || !rows) return;
      OpenContract();
      return;
    case 1:
      if (!CheckRightUpdate(kHarbuSumModule) || !rows) return;
      EditPayment();
      return;
    case 2:
      if (!CheckRightDelete(kHarbuSumModule) || !rows) return;
      DeletePayment();
      return;
    case 3: listwindow::ExportGrid(fpSpread, this, kHarbuSumModule, kHarbuSumTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kHarbuSumModule); return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    default: return;
  }
}

void frmGood_HarbuSum::OpenContract() {
  const QString contract = GetCellText(fpSpread, 2, fpSpread->ActiveRow());
  if (contract.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("할부 수정"));
    return;
  }
  RememberActiveRow();
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateHar>();
    editor.SetCaption(QStringLiteral("할부금 수정"));
    editor.Label6->setText(QStringLiteral("할부금 수정"));
    editor.pFrm = QStringLiteral("frmGood_HarbuSum");
    editor.pboolAdd = false;
    editor.Sp_GetHar(int(contract.toLongLong()));
    if (TagOf(editor.LblKey) != contract) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void frmGood_HarbuSum::EditPayment() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("납입내역 수정"), vbExclamation);
  if (key.isEmpty()) return;
  RememberActiveRow();
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateHarPay>();
    editor.SetCaption(QStringLiteral("할부금 납부수정"));
    editor.Label6->setText(QStringLiteral("할부금 납부수정"));
    editor.pFrm = QStringLiteral("frmGood_HarbuSum");
    editor.pboolAdd = false;
    editor.SetPaidCnt(GetCellText(fpSpread, 2, row));
    editor.PLGoodNm->setText(GetCellText(fpSpread, 4, row));
    editor.Sp_GetHarPay(int(key.toLongLong()));
    // A payment that another workstation deleted has been reported by the load.
    if (TagOf(editor.LblKey) != key) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void frmGood_HarbuSum::DeletePayment() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."),
                                          QStringLiteral("납입내역 삭제"), vbCritical);
  if (key.isEmpty()) return;
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) +
                 QStringLiteral("에 납부하신 할부금 납입내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("납입내역 삭제")) != vbYes)
    return;
  bool deleted = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // The payment goes with its cash-book row; a paid-off contract falling
    // short is ongoing again. A payment that is gone is refused.
    deleted = DBExecute(QStringLiteral("EXEC sD_HarPay ?"), {key.toLongLong()});
  });
  TrapSilently([] { DBCloseAll(); });
  if (!deleted) return;
  MsgBox(QStringLiteral("납입내역 삭제 : 정상적으로 납입내역이 삭제 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("삭제완료"));
  BtnSerch_Click();
}

bool frmGood_HarbuSum::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
