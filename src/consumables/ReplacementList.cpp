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
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>

using namespace vb;

namespace {

const QString kReplacementItemTitle = QStringLiteral("    --  소모품 --");

}  // namespace

ReplacementList::ReplacementList(const Description& d, int counters, const QStringList& days)
    : ListFrame([&] {
        Description with = d;
        with.counters = QStringList(counters, QString());
        return with;
      }()),
      days_(days) {
  layoutOnRefresh = true;
  for (int i = 0; i < counters; ++i) PlMain(i)->setMinimumWidth(110);
  for (int i = 0; i < 2; ++i) {
    CbType.Set(i, AddFilter(false));
    CbType(i)->setObjectName(forms::ControlName("CbType", i));
    connect(CbType(i), &QComboBox::activated, this, [this, i] { CbType_Click(i); });
  }
  CbAgent = AddFilter();
}

void ReplacementList::LoadFilters() {
  SetChoices(CbSerch,
             {QStringLiteral("상품명칭"), QStringLiteral("상품번호"), QStringLiteral("시리얼넘버"),
              QStringLiteral("바코드번호"), QStringLiteral("비고사항")},
             0);
  SetChoices(CbDays, days_, 0);
  TitleOnly(CbType(1), kReplacementItemTitle);
}

void ReplacementList::FillCombos() {
  ResetTabs(TabCaptions());
  TabControl->SetTab(FirstTab());
  WritePeriodOfTab(FirstTab());
  SetComboBasicCode(CbType(0), QStringLiteral("20"), QString(), QStringLiteral(" -  처리분류 -"), QStringLiteral("0"));
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
}

void ReplacementList::Form_Unload(bool&) {
  TrapSilently([] {
    if (auto* goods = forms::Existing<dlgUpdateGood_Sub>(); goods && goods->IsLoaded()) goods->Unload();
  });
}

// The counters come after the read right, so a user who may not read the
// list learns nothing from them either.
void ReplacementList::SearchList() {
  LoadCounters();
  LoadRows();
}

// The period is written even while a load runs; only the refresh waits.
void ReplacementList::TabControl_Click() {
  WritePeriodOfTab(TabControl->Tab());
  BtnSerch_Click();
}

void ReplacementList::CbType_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) {
    BusyGuard busy;
    Trap([this] {
      // The title row has no consumables: only the title stays.
      qint64 category = 0;
      if (!Chosen(CbType(0), &category)) {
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

void ReplacementList::AddFilters(QStringList& conds, QVariantList& args,
                                 const QList<const char*>& dayColumns) const {
  AddSearchConditions(conds, args, {"B.GoodNm", "B.GoodMNo", "B.SerialNo", "B.BarCode", "A.Remark"}, dayColumns);
  const std::pair<const char*, const QComboBox*> chosen[] = {
      {"A.SpCategory = ?", CbType(0)}, {"A.SupplyID = ?", CbType(1)}, {"B.GoodAgentCd = ?", CbAgent}};
  for (const auto& [cond, combo] : chosen)
    if (qint64 code = 0; Chosen(combo, &code)) {
      conds << QString::fromLatin1(cond);
      args << code;
    }
  AddBranchScope(conds, args);
}

void ReplacementList::AddBranchScope(QStringList& conds, QVariantList& args) {
  listwindow::AddOwnBranch(conds, args, QStringLiteral("B.GoodAgentCd"));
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
    dlgUpdateGood_Sub::OpenForEdit(key.toInt(), this, Name(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void ReplacementList::RememberRow(int row) {
  EditKey = GetCellText(fpSpread, 1, row);
  EditRow = row;
}
