#include "consumables/ReplacementList.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "goods/dlgUpdateGood_Sub.h"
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

namespace {

const QString kReplacementItemTitle = QStringLiteral("    --  소모품 --");
const char* const kReplacementSearchColumns[] = {"B.GoodNm", "B.GoodMNo", "B.SerialNo", "B.BarCode", "A.Remark"};

bool ChosenCode(const QComboBox* combo) {
  return combo->currentIndex() > 0 && combo->currentData().toInt() != kComboTitleData;
}

}  // namespace

ReplacementList::ReplacementList(const Layout& layout)
    : Form(QString::fromLatin1(layout.name)),
      title_(QString::fromUtf8(layout.title)),
      module_(QString::fromLatin1(layout.module)),
      keys_(layout.keys),
      days_(layout.days) {
  SetCaption(title_);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Panel1 = new QLabel(title_, this);
  top->addWidget(Panel1);
  top->addStretch();
  for (int i = 0; i < layout.counters; ++i) {
    PlMain.Set(i, new QLabel(this));
    PlMain(i)->setObjectName(forms::ControlName("PlMain", i));
    PlMain(i)->setMinimumWidth(110);
    top->addWidget(PlMain(i));
  }
  root->addLayout(top);

  auto* toolbar = new QHBoxLayout;
  listwindow::BuildToolbar(this, toolbar, BtnFunc, layout.buttons, [this](int i) { BtnFunc_Click(i); });
  toolbar->addStretch();
  root->addLayout(toolbar);

  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(50);
  SetInputMode(TxtSerch, InputMode::Korean);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  CbDays = new QComboBox(this);
  search->addWidget(CbDays);
  for (int i = 0; i < 2; ++i) {
    DtpDt.Set(i, new DTPicker(this));
    search->addWidget(DtpDt(i));
    if (i == 0) search->addWidget(new QLabel(QStringLiteral("~"), this));
  }
  for (int i = 0; i < 2; ++i) {
    CbType.Set(i, new QComboBox(this));
    CbType(i)->setObjectName(forms::ControlName("CbType", i));
    search->addWidget(CbType(i));
  }
  CbAgent = new QComboBox(this);
  search->addWidget(CbAgent);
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
  connect(CbAgent, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  for (int i : {0, 1}) connect(CbType(i), &QComboBox::activated, this, [this, i] { CbType_Click(i); });
  // The period is written even while a load runs; only the refresh waits.
  connect(TabControl, &::TabControl::Click, this, [this](int) {
    WritePeriodOfTab(TabControl->Tab());
    BtnSerch_Click();
  });
}

void ReplacementList::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QSignalBlocker holdSearch(CbSerch), holdDays(CbDays);
    CbSerch->clear();
    CbSerch->addItems({QStringLiteral("상품명칭"), QStringLiteral("상품번호"), QStringLiteral("시리얼넘버"),
                       QStringLiteral("바코드번호"), QStringLiteral("비고사항")});
    CbSerch->setCurrentIndex(0);
    CbDays->clear();
    CbDays->addItems(days_);
    CbDays->setCurrentIndex(0);
    TitleOnly(CbType(1), kReplacementItemTitle);
    InitListGrid();
  });
}

void ReplacementList::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      DBOpenConnectionWithRetry();
      while (TabControl->Tabs() > 0) TabControl->removeTab(0);
      for (const QString& caption : TabCaptions()) TabControl->AddTab(caption);
      TabControl->SetTab(FirstTab());
      WritePeriodOfTab(FirstTab());
      SetComboBasicCode(CbType(0), QStringLiteral("20"), QString(), QStringLiteral(" -  처리분류 -"),
                        QStringLiteral("0"));
      SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
    });
  }
  RunLoad();
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void ReplacementList::Form_Unload(bool&) {
  TrapSilently([] {
    if (auto* goods = forms::Existing<dlgUpdateGood_Sub>(); goods && goods->IsLoaded()) goods->Unload();
  });
}

void ReplacementList::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!CheckRightRead(module_)) return;
  Trap([this] {
    InitListGrid();
    DBOpenConnectionWithRetry();
    RunLoad();
  });
  TrapSilently([] { DBCloseAll(); });
}

// The counters come after the read right, so a user who may not read the
// list learns nothing from them either.
void ReplacementList::RunLoad() {
  if (!CheckRightRead(module_)) {
    DataLoading->hide();
    return;
  }
  DataLoading->show();
  DataLoading->repaint();
  {
    BusyGuard busy;
    SetMousePointer(vbHourglass);
    Trap([this] {
      LoadCounters();
      LoadRows();
    });
    SetMousePointer(vbDefault);
  }
  DataLoading->hide();
  ReturnToRememberedRow();
}

void ReplacementList::CbType_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) {
    BusyGuard busy;
    Trap([this] {
      // The title row has no consumables: only the title stays.
      if (!ChosenCode(CbType(0))) {
        TitleOnly(CbType(1), kReplacementItemTitle);
        return;
      }
      DBOpenConnectionWithRetry();
      SetComboSupply(CbType(1), QString(), kReplacementItemTitle, CbType(0)->currentData().toString(),
                     QStringLiteral("0"));
    });
    TrapSilently([] { DBCloseAll(); });
  }
  BtnSerch_Click();
}

bool ReplacementList::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return listwindow::HandleListKey(this, key, keys_, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

QString ReplacementList::ReplacementSource() {
  return QStringLiteral(" FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd "
                        "LEFT JOIN Good_Supply C ON C.SupplyID = A.SupplyID "
                        "LEFT JOIN Admin M ON M.AdminCd = B.GoodAdminCd "
                        "LEFT JOIN BasicCode K ON K.BasicCd = A.SpCategory "
                        "LEFT JOIN Agent G ON G.AgentCd = B.GoodAgentCd");
}

QString ReplacementList::ItemColumnsSql() {
  return QStringLiteral("B.GoodMNo, B.GoodNm, B.SerialNo, M.AdminNm AS GoodAdminNm, K.Value1 AS CategoryNm, C.SpNm");
}

QString ReplacementList::AgentNmSql() {
  return QStringLiteral("CASE WHEN B.GoodAgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm");
}

void ReplacementList::AddFilters(QStringList& conds, QVariantList& args) const {
  const QString text = TxtSerch->text().trimmed();
  const int field = CbSerch->currentIndex();
  if (!text.isEmpty() && field >= 0 && field < int(std::size(kReplacementSearchColumns))) {
    conds << DBDialect().Like(QString::fromLatin1(kReplacementSearchColumns[field]));
    args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  if (ChosenCode(CbType(0))) {
    conds << QStringLiteral("A.SpCategory = ?");
    args << CbType(0)->currentData().toLongLong();
  }
  if (ChosenCode(CbType(1))) {
    conds << QStringLiteral("A.SupplyID = ?");
    args << CbType(1)->currentData().toLongLong();
  }
  if (ChosenCode(CbAgent)) {
    conds << QStringLiteral("B.GoodAgentCd = ?");
    args << CbAgent->currentData().toLongLong();
  }
  AddBranchScope(conds, args);
}

void ReplacementList::AddBranchScope(QStringList& conds, QVariantList& args) {
  if (gAgentCd == 0) return;
  conds << QStringLiteral("B.GoodAgentCd = ?");
  args << qint64(gAgentCd);
}

QString ReplacementList::Where(const QStringList& conds) {
  return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

int ReplacementList::ChosenRow(int rows) const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= rows ? row : 0;
}

void ReplacementList::OpenGoodsEditor(int row) {
  const QString key = GetCellText(fpSpread, 2, row).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 수정"));
    return;
  }
  RememberRow(row);
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateGood_Sub>();
    editor.Load();
    editor.SetCaption(QStringLiteral("상품 수정"));
    editor.Label6->setText(QStringLiteral("상품 수정"));
    editor.pboolAdd = false;
    editor.pFrm = Name();
    editor.Sp_GetGood(key.toInt());
  });
}

void ReplacementList::RememberRow(int row) { rememberedKey_ = GetCellText(fpSpread, 1, row).trimmed(); }

// By the replacement's key: a refresh can add or drop rows above it.
void ReplacementList::ReturnToRememberedRow() {
  if (rememberedKey_.isEmpty()) return;
  TrapSilently([this] {
    for (int r = 1; r <= fpSpread->MaxRows(); ++r)
      if (fpSpread->GetText(1, r).trimmed() == rememberedKey_) {
        fpSpread->SetActiveCell(1, r);
        return;
      }
  });
}
