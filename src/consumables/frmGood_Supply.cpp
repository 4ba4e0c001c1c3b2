#include "consumables/frmGood_Supply.h"

#include "consumables/dlgUpdateSupply.h"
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
#include "platform/clock/AppClock.h"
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

FORM_FACTORY(frmGood_Supply);

namespace consumables {

QString StockSql(const QString& supplyIdExpr) {
  return QStringLiteral("COALESCE((SELECT SUM(CASE WHEN K.InOut = '0' THEN K.SCnt WHEN K.InOut = '1' THEN -K.SCnt "
                        "ELSE 0 END) FROM Good_Stock K WHERE K.StockCd = %1), 0)")
      .arg(supplyIdExpr);
}

}  // namespace consumables

namespace {

const QString kSupplyListTitle = QStringLiteral("소모품관리");
const QString kSupplyModule = QStringLiteral("B0008");
constexpr int kSupplyCols = 13;

const GridColumn kSupplyColumns[kSupplyCols] = {
    {"번호", 8, true, false, 0, 0},
    {"상태", 8, true, false, Spread::Rgb(255, 255, 214), 0},
    {"분류", 12, true, false, 0, 0},
    {"소모품명", 20, false, false, Spread::Rgb(241, 243, 250), 0},
    {"교체주기", 8, false, true, 0, 0},
    {"금액", 10, false, true, 0, 0},
    {"현재고", 10, false, true, Spread::Rgb(255, 255, 214), 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 25, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

const char* const kSupplySearchColumns[] = {"S.SpNm", "S.Remark"};
const char* const kSupplyDayColumns[] = {nullptr, "S.RegDt", "S.UpdateDt"};

QString SupplyListSql() {
  const QString admin = QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = S.%1)");
  return QStringLiteral("SELECT S.SupplyID, CASE WHEN S.SpStatus = '0' THEN '비사용' ELSE '사용' END AS SpStatusNm, "
                        "(SELECT Value1 FROM BasicCode WHERE BasicCd = S.SpCategory) AS SpCategoryNm, S.SpNm, "
                        "S.SpChange, S.SpAmt, ") +
         consumables::StockSql(QStringLiteral("S.SupplyID")) +
         QStringLiteral(" AS StockCnt, CASE WHEN S.AgentCd IS NULL THEN '본사' "
                        "ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = S.AgentCd) END AS AgentNm, S.Remark, ") +
         admin.arg(QStringLiteral("AdminCd")) + QStringLiteral(" AS AdminNm, S.RegDt, ") +
         admin.arg(QStringLiteral("UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm, S.UpdateDt FROM Good_Supply S");
}

void FillSupplyChoices(QComboBox* combo, const QStringList& items, int index) {
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(index);
}

}  // namespace

frmGood_Supply::frmGood_Supply() : Form(QStringLiteral("frmGood_Supply")) {
  SetCaption(kSupplyListTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Panel1 = new QLabel(kSupplyListTitle, this);
  top->addWidget(Panel1);
  top->addWidget(new QLabel(QStringLiteral("각종 부자재, 소모품, 정기점검등을 등록하여 관리 하실수가 있습니다."), this));
  top->addStretch();
  root->addLayout(top);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc,
                           {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {3, "엑셀(F6)"}, {4, "인쇄(F7)"},
                            {5, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  CbStatus = new QComboBox(this);
  CbAgent = new QComboBox(this);
  CbDays = new QComboBox(this);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  search->addWidget(CbStatus);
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
  for (QComboBox* c : {CbStatus, CbAgent})
    connect(c, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(TabControl, &::TabControl::Click, this, [this](int) { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(1); });
}

void frmGood_Supply::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    InitSupplyGrid();
    FillSupplyChoices(CbSerch, {QStringLiteral("소모품명"), QStringLiteral("비고사항")}, 0);
    FillSupplyChoices(CbStatus, {QStringLiteral("  - 사용여부 -"), QStringLiteral("사용"), QStringLiteral("사용안함")}, 1);
    FillSupplyChoices(CbDays, {QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시"), QStringLiteral("수정일시")}, 0);
    for (int i : {0, 1}) DtpDt(i)->SetDate(appclock::Today());
  });
}

void frmGood_Supply::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      DBOpenConnectionWithRetry();
      while (TabControl->Tabs() > 0) TabControl->removeTab(0);
      TabControl->AddTab(QStringLiteral("     전 체     "));
      if (DBOpenRecordset(QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '20' AND IsUse = '1' "
                                         "ORDER BY OrderKey, BasicCd"))) {
        for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
          const int tab = TabControl->AddTab(QString(5, u' ') + gAdoRs->Text(QStringLiteral("Value1")).trimmed() +
                                             QString(4, u' '));
          TabControl->setTabData(tab, gAdoRs->Text(QStringLiteral("BasicCd")).trimmed());
        }
      }
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(),
                    QStringLiteral("       --  영업소  --"));
    });
  }
  Trap([this] { LoadSupplyList(); });
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void frmGood_Supply::InitSupplyGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 20);
  s->SetMaxCols(kSupplyCols);
  LayOutColumns(s, kSupplyColumns, kSupplyCols);
  s->SetMaxRows(0);
}

void frmGood_Supply::LoadSupplyList() {
  if (!CheckRightRead(kSupplyModule)) {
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
    const QString text = TxtSerch->text().trimmed();
    const int field = CbSerch->currentIndex();
    if (!text.isEmpty() && field >= 0 && field < int(std::size(kSupplySearchColumns))) {
      conds << DBDialect().Like(QString::fromLatin1(kSupplySearchColumns[field]));
      args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    if (TabControl->Tab() > 0) {
      conds << QStringLiteral("S.SpCategory = ?");
      args << TabControl->tabData(TabControl->Tab()).toString().toLongLong();
    }
    const int days = CbDays->currentIndex();
    if (days == 1 || days == 2)
      rentperiod::AddDayRange(conds, args, QString::fromLatin1(kSupplyDayColumns[days]),
                              DtpDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd")),
                              DtpDt(1)->Date().toString(QStringLiteral("yyyy-MM-dd")));
    if (CbAgent->currentIndex() > 0 && CbAgent->currentData().toInt() != kComboTitleData) {
      conds << QStringLiteral("S.AgentCd = ?");
      args << CbAgent->currentData().toLongLong();
    }
    if (CbStatus->currentIndex() == 1) conds << QStringLiteral("S.SpStatus = '1'");
    if (CbStatus->currentIndex() == 2) conds << QStringLiteral("S.SpStatus = '0'");
    if (gAgentCd != 0) {
      conds << QStringLiteral("S.AgentCd = ?");
      args << qint64(gAgentCd);
    }
    QString sql = SupplyListSql();
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY S.SpCategory, S.SpNm");
    if (!DBOpenRecordset(sql, args)) return;
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  });
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

void frmGood_Supply::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(kSupplyModule)) return;
  Trap([this] {
    InitSupplyGrid();
    DBOpenConnectionWithRetry();
    LoadSupplyList();
  });
  TrapSilently([] { DBCloseAll(); });
}

void frmGood_Supply::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  const bool rows = fpSpread->MaxRows() > 0;
  switch (index) {
    case 0:
      if (!CheckRightInsert(kSupplyModule)) return;
      Trap([] {
        auto& editor = forms::Get<dlgUpdateSupply>();
        editor.pboolAdd = true;
        editor.pFrm.clear();  // the empty opener refreshes this list after the save
        editor.ShowModal();
      });
      return;
    case 1:
      if (!CheckRightUpdate(kSupplyModule) || !rows) return;
      EditSupply();
      return;
    case 2:
      if (!CheckRightDelete(kSupplyModule) || !rows) return;
      DeleteSupply();
      return;
    case 3: listwindow::ExportGrid(fpSpread, this, kSupplyModule, kSupplyListTitle); return;
    case 4: listwindow::PrintGrid(fpSpread, kSupplyModule); return;
    case 5:
      Trap([this] { listwindow::CloseWindow(this); });
      return;
    default: return;
  }
}

void frmGood_Supply::EditSupply() {
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("소모품 수정"), vbExclamation);
  if (key.isEmpty()) return;
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateSupply>();
    editor.pboolAdd = false;
    editor.pFrm.clear();
    editor.SetCaption(QStringLiteral("소모품 수정"));
    editor.PLTitle->setText(QStringLiteral("소모품 수정"));
    editor.Sp_GetSupply(int(key.toLongLong()));
    // An item that another workstation deleted has been reported by the load.
    if (TagOf(editor.LblKey) != key) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}

void frmGood_Supply::DeleteSupply() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오."),
                                          QStringLiteral("소모품 삭제"), vbCritical);
  if (key.isEmpty()) return;
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 4, row) + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("소모품 삭제")) != vbYes)
    return;
  bool deleted = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // A refusal (the item is in use, or gone) is shown by the error reporter and the row stays.
    deleted = DBExecute(QStringLiteral("EXEC sD_Good_Supply ?"), {key.toLongLong()});
  });
  TrapSilently([] { DBCloseAll(); });
  if (!deleted) return;
  MsgBox(QStringLiteral("소모품 삭제 : 정상적으로 해당 소모품이 삭제 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("삭제완료"));
  BtnSerch_Click();
}

bool frmGood_Supply::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}
