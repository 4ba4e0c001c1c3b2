#include "billing/frmRenterDelay.h"

#include "billing/dlgUpdatePaying.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/customers.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FORM_FACTORY(frmRenterDelay);

using namespace vb;

namespace {

const QString kRenterDelayModule = QStringLiteral("A0009");
const QString kRenterDelayTitle = QStringLiteral("미납내역");
const QString kRenterDelayRowTitle = QStringLiteral("대여 수정");
constexpr int kRenterDelayTabs = 6;  // the last tab: this many open bills or more

}  // namespace

frmRenterDelay::frmRenterDelay()
    : RentalListFrame(QStringLiteral("frmRenterDelay"), kRenterDelayTitle, QStringLiteral("     --  영업소  -- "), 2,
                      {}) {
  AddCommands({{0, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update},
               {1, QStringLiteral("입금예정"), 0, Right::Update},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
               {kCmdClose, QStringLiteral("닫기(E)")},
               {6, QStringLiteral("문자발송"), 0, Right::Etc},
               {7, QStringLiteral("메일발송"), 0, Right::Etc}},
              kRenterDelayModule);
  BtnSerchSub->hide();
  // A double click opens the order, as "확인(F3)" does.
  disconnect(fpSpread, &Spread::DblClick, this, nullptr);
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(0); });
  AddPageFooter();
}


void frmRenterDelay::LoadFilters() {
  PlMain(0)->setText(QStringLiteral("미납건수 : 0건"));
  PlMain(1)->setText(QStringLiteral("미납금액 : 0원"));
  InitDelayGrid();
  CbSerch->clear();
  CbSerch->addItems({QStringLiteral("고객(회사)명"), QStringLiteral("전화번호"), QStringLiteral("상품명"),
                     QStringLiteral("계약번호"), QStringLiteral("비고사항")});
  CbSerch->setCurrentIndex(0);
  FillTypeCombo();
  FillDateKinds(0);
  QStringList tabs{QStringLiteral("      전  체      ")};
  for (int i = 1; i < kRenterDelayTabs; ++i) tabs << QStringLiteral("     %1회 미납     ").arg(i);
  tabs << QStringLiteral("     6회 이상     ");
  FillTabs(tabs, 0);
}

void frmRenterDelay::FillCombos() {
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
}

QList<QPair<QString, int>> frmRenterDelay::DateKinds(int, int* selected) const {
  *selected = 0;
  return {{QStringLiteral("입금예정일"), 0},
          {QStringLiteral("대여일시"), 1},
          {QStringLiteral("반납일시"), 2},
          {QStringLiteral("등록일시"), 3},
          {QStringLiteral("수정일시"), 4}};
}

bool frmRenterDelay::RefreshAllowed() { return CheckRightRead(kRenterDelayModule); }

// The period and its kind stay as they are on every tab.
void frmRenterDelay::TabControl_Click() {
  if (gBusy != 0) return;
  BtnSerch_Click();
}

void frmRenterDelay::InitDelayGrid() {
  Trap([this] {
    namespace lc = listcolumns;
    Spread* s = fpSpread;
    s->SetReDraw(false);
    const quint32 grey = 0xFBFBFB, yellow = 0xD6FFFF, blue = 0xE3F1FD;
    constexpr unsigned sum = lc::Number | lc::Totals;
    LayOutColumns(0, 18,
                  {
                      {QStringLiteral("대여번호"), "RentKey", 0, lc::Key | lc::Hidden},
                      {QStringLiteral("고객번호"), "CustCd", 0, lc::Hidden},
                      {QString(), "Blank", 0, lc::Hidden},
                      {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred, nullptr, grey},
                      {QStringLiteral("구분"), "RTypeNm", 8, lc::Centred, nullptr, yellow},
                      {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, grey},
                      {QStringLiteral("이외"), "GoodCntNm", 6, lc::Centred, nullptr, grey},
                      {QStringLiteral("계약기간"), "Period", 22, lc::Centred, nullptr, grey},
                      {QStringLiteral("고객성명"), "CustNm", 12, 0, nullptr, 0xFAF3F1},
                      {QStringLiteral("사업자명"), "CorpNm", 12},
                      {QStringLiteral("주민번호"), "JuminNo", 14},
                      {QStringLiteral("전체금액"), "AllAmt", 10, sum, nullptr, yellow},
                      {QStringLiteral("입금금액"), "PaidAmt", 10, sum, nullptr, 0xF4EAE4},
                      {QStringLiteral("미납횟수"), "Bills", 8, sum, nullptr, blue},
                      {QStringLiteral("미납금액"), "OwedAmt", 10, sum, nullptr, blue},
                      {QStringLiteral("고객등급"), "CustLevelNm", 9, lc::Centred, nullptr, 0xF1FCF7},
                      {QStringLiteral("전화번호"), "TelNo", 12},
                      {QStringLiteral("휴대번호"), "HPhoneNo", 12},
                      {QStringLiteral("입금예정일"), "PayDting", 10, lc::Centred, nullptr, yellow},
                      {QStringLiteral("미납사유"), "PayDtRemark", 25},
                      {QStringLiteral("영업소"), "AgentNm", 10, lc::Centred},
                      {QStringLiteral("비고사항"), "Remark", 25},
                  });
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

void frmRenterDelay::LoadDelayList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterDelayModule)) return false;
    const adodb::Dialect& dialect = DBDialect();
    // What the order owes: the one rule every list and total shares.
    const QString owed = database::customers::OrderOwedSql(QStringLiteral("R"));
    // The unpaid bills of the order, counted off the payments' index. The
    // order's stored unpaid sum tells whether there are any to count; an
    // order without them, payments or none, shows 0 alike.
    const QString billCount =
        QStringLiteral("(SELECT COUNT(*) FROM OrderPayment P WHERE P.RentKey = R.RentKey AND P.PayStatus = '1')");
    const QString bills = QStringLiteral("CASE WHEN R.BilledAmt > 0 THEN %1 ELSE 0 END").arg(billCount);
    // 전체 is what was paid and what is owed: the three amounts add up also
    // for a monthly rental, whose fee is no total.
    const QString amounts = QStringLiteral("R.NetPaidAmt + %1 AS AllAmt, R.NetPaidAmt AS PaidAmt, %2 AS Bills, "
                                           "%1 AS OwedAmt")
                                .arg(owed, bills);
    const QString columns = QStringLiteral(
                                "SELECT R.RentKey, R.CustCd, '' AS Blank, R.RentCd, K.CodeNm AS RTypeNm, G.GoodNm, "
                                "CASE WHEN COALESCE(R.RentCnt, 1) > 1 THEN CAST(R.RentCnt AS TEXT) || '개' ELSE '단품' END "
                                "AS GoodCntNm, COALESCE(R.S_Dt, '') || ' ~ ' || COALESCE(R.E_Dt, '') AS Period, C.CustNm, "
                                "C.CorpNm, C.JuminNo, ") +
                            amounts +
                            QStringLiteral(", B.Value1 AS CustLevelNm, C.TelNo, C.HPhoneNo, R.PayDting, R.PayDtRemark, A.AgentNm, R.Remark "
                                           "FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd "
                                           "LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd "
                                           "LEFT JOIN SysCode K ON K.CodeGroup = '10' AND K.Code = R.RType "
                                           "LEFT JOIN BasicCode B ON B.BasicCd = C.CustLevel "
                                           "LEFT JOIN Agent A ON A.AgentCd = R.InAgentCd ");
    // The orders the filters match; the customer and the goods are joined
    // only when a filter reads them.
    QString sql = QStringLiteral(" WHERE %1 > 0").arg(owed);
    QVariantList params;
    bool customer = false, good = false;
    const QString pattern = u'%' + adodb::Dialect::LikeEscaped(TxtSerch->text().trimmed()) + u'%';
    auto anyOf = [&](const QStringList& columns) {
      QStringList likes;
      for (const QString& c : columns) {
        likes << dialect.Like(c);
        params << pattern;
      }
      sql += QStringLiteral(" AND (") + likes.join(QStringLiteral(" OR ")) + u')';
    };
    if (!TxtSerch->text().trimmed().isEmpty()) {
      switch (CbSerch->currentIndex()) {
        case 0: anyOf({QStringLiteral("C.CustNm"), QStringLiteral("C.CorpNm")}); customer = true; break;
        case 1: anyOf({QStringLiteral("C.TelNo"), QStringLiteral("C.HPhoneNo")}); customer = true; break;
        case 2: anyOf({QStringLiteral("G.GoodNm")}); good = true; break;
        case 3: anyOf({QStringLiteral("R.RentCd")}); break;
        case 4: anyOf({QStringLiteral("R.Remark")}); break;
        default: break;
      }
    }
    // A rental without bills has no count: it shows under the first tab only.
    const int tab = TabControl->Tab();
    if (tab >= 1 && tab < kRenterDelayTabs) {
      // A count of one or more has payments behind it: the count alone decides.
      sql += QStringLiteral(" AND ") + billCount + QStringLiteral(" = ?");
      params << tab;
    } else if (tab == kRenterDelayTabs) {
      sql += QStringLiteral(" AND ") + billCount + QStringLiteral(" >= ?");
      params << kRenterDelayTabs;
    }
    if (const QVariant type = TypeArg(); !type.isNull()) {
      sql += QStringLiteral(" AND R.RType = ?");
      params << type;
    }
    if (CbAgent->currentIndex() > 0) {
      sql += QStringLiteral(" AND R.InAgentCd = ?");
      params << CbAgent->currentData().toLongLong();
    }
    listwindow::AddOwnBranch(sql, params, QStringLiteral("R.InAgentCd"));
    AddDayRange(&sql, &params,
                {QStringLiteral("R.PayDting"), QStringLiteral("R.S_Dt"), QStringLiteral("R.E_Dt"),
                 QStringLiteral("R.RegDt"), QStringLiteral("R.EditDt")});
    sql.prepend(QStringLiteral("FROM RentOrder R") +
                (customer ? QStringLiteral(" LEFT JOIN Customer C ON C.CustCd = R.CustCd") : QString()) +
                (good ? QStringLiteral(" LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd") : QString()));
    // The count and the sums (the summed columns) of every matching order,
    // not the page's, from the values read rather than their shown texts.
    qint64 count = 0, sums[4] = {0, 0, 0, 0};
    // An order without unpaid bills adds nothing to their sum: only those with
    // some are counted, without asking the others for any payment at all.
    const QString summed = QStringLiteral("R.NetPaidAmt + %1 AS AllAmt, R.NetPaidAmt AS PaidAmt, "
                                          "CASE WHEN R.BilledAmt > 0 THEN %2 END AS Bills, %1 AS OwedAmt")
                               .arg(owed, billCount);
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*), SUM(AllAmt), SUM(PaidAmt), SUM(Bills), SUM(OwedAmt) "
                                        "FROM (SELECT ") +
                             summed + u' ' + sql + QStringLiteral(") T"),
                         params))
      return true;
    if (!gAdoRs->Eof()) {
      count = gAdoRs->Value(0).toLongLong();
      for (int c = 0; c < 4; ++c) sums[c] = gAdoRs->Value(1 + c).toLongLong();
    }
    const listpaging::Page page = ShowPages(count);
    // The page's orders are chosen and sorted first; their columns (the bill
    // counts, the names) are read for those rows only.
    const QString order = QStringLiteral(" ORDER BY %1 DESC, R.InAgentCd, R.RentKey").arg(owed);
    sql = QStringLiteral("WHERE R.RentKey IN (SELECT R.RentKey ") + sql + order + QStringLiteral(" LIMIT ? OFFSET ?)") +
          order;
    params << PageLimits(page);
    Spread* s = fpSpread;
    s->SetReDraw(false);
    if (!FillRows(columns + sql, params)) {
      s->SetReDraw(true);
      return true;
    }
    const qint32 n = s->MaxRows();
    AddTotalsRow(QString(14, u' ') + QStringLiteral("--  총 미수금액  --"), 10,
                 {{QStringLiteral("AllAmt"), sums[0]},
                  {QStringLiteral("PaidAmt"), sums[1]},
                  {QStringLiteral("Bills"), sums[2]},
                  {QStringLiteral("OwedAmt"), sums[3]}});
    MaskListResidentNoColumn(s, ColumnOf("JuminNo"));
    if (count > 0) {
      PlMain(0)->setText(QStringLiteral("미수건수 : ") + GroupedNumber(count) + QStringLiteral(" 건"));
      PlMain(1)->setText(QStringLiteral("미수금액 : ") + GroupedNumber(sums[3]) + QStringLiteral(" 원"));
    } else {
      PlMain(0)->setText(QStringLiteral("미납건수 : 0건"));
      PlMain(1)->setText(QStringLiteral("미납금액 : 0원"));
    }
    ShowRecordCount(Caption(), n, 0);
    s->SetReDraw(true);
    return true;
  });
}

void frmRenterDelay::RunCommand(int index) {
  QString key;
  switch (index) {
    case 0:
      if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), kRenterDelayRowTitle,
                             vbExclamation))
        return;
      EditRow = fpSpread->ActiveRow();
      Trap([&] { OpenOrderForEdit(key, false); });
      break;
    case 1: OpenPaying(); break;
    case 3: listwindow::ExportGrid(fpSpread, this, kRenterDelayModule, QStringLiteral("미납현황")); break;
    case 4: listwindow::PrintGrid(fpSpread, kRenterDelayModule); break;
    case 5: CloseList(); break;
    case 6: Trap([this] { SendSMSGrid(fpSpread, 2, 9, 18, false, 0); }); break;
    case 7: break;  // the list carries no e-mail address
    default: break;
  }
}

void frmRenterDelay::OpenPaying() {
  if (!CheckRightUpdate(kRenterDelayModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("입금예정일 : 수정할 대상을 선택하여 주십시오."), kRenterDelayRowTitle,
                         vbExclamation))
    return;
  const qint32 row = fpSpread->ActiveRow();
  EditRow = row;
  Trap([&] {
    auto& d = forms::Get<dlgUpdatePaying>();
    d.Load();
    d.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    d.record.key = key;
    const QString corp = GetCellText(fpSpread, 10, row);
    d.PLGoodNm->setText(GetCellText(fpSpread, 9, row) +
                        (corp.isEmpty() ? QString() : QStringLiteral(" (") + corp + u')'));
    d.txtUpdate(0)->setText(GetCellText(fpSpread, 19, row));
    d.txtReason->setPlainText(GetCellText(fpSpread, 20, row));
    d.ShowModal();
  });
}
