#include "goods_trade/frmGoodBuy.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "goods/GoodCategory.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGoodBuy);

namespace {

const QString kGoodBuyModule = QStringLiteral("B0005");
const QString kGoodBuyTitle = QStringLiteral("구매현황");
const QString kGoodBuyTitles[3] = {QStringLiteral("  -  대분류  -"), QStringLiteral("  -  중분류  -"),
                                   QStringLiteral("  -  소분류  -")};
const QString kGoodBuyAgentTitle = QStringLiteral("  -  영업소  -");

// VAT and net of a purchase, one expression for the rows and the totals:
// "포함" (1) the VAT in the amount, A/11 rounded; "없음" (0) none; any other
// mode A/10 with the remainder dropped. An empty amount counts 0, and keeps
// its net empty unless the VAT is in it.
const QString kGoodBuyVat = QStringLiteral(
    "(CASE WHEN A.BuyVat = '1' THEN (COALESCE(A.BuyAmt, 0) + 5) / 11 WHEN A.BuyVat = '0' THEN 0 "
    "ELSE COALESCE(A.BuyAmt, 0) / 10 END)");
const QString kGoodBuyNet = QStringLiteral("(CASE WHEN A.BuyVat = '1' THEN COALESCE(A.BuyAmt, 0) - ") + kGoodBuyVat +
                            QStringLiteral(" ELSE A.BuyAmt END)");

const char* const kGoodBuySearchColumns[] = {"A.GoodNm",  "A.GoodMNo",   "A.GoodRemark", "A.SerialNo",
                                             "A.BarCode", "A.GRemark1", "A.GRemark2",   "A.Remark"};

QString LedgerWhere(const goodsbuy::LedgerFilter& f, QVariantList* params) {
  QStringList conds;
  const QString text = f.text.trimmed();
  if (!text.isEmpty() && f.textField >= 0 && f.textField < 8) {
    conds << DBDialect().Like(QLatin1String(kGoodBuySearchColumns[f.textField]));
    *params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  static const char* const kDays[] = {"A.BuyDt", "A.RegDt", "A.EditDt"};
  if (f.dayKind >= 1 && f.dayKind <= 3) rentperiod::AddDayRange(conds, *params, QLatin1String(kDays[f.dayKind - 1]), f.first, f.last);
  if (f.partner.isValid()) {
    conds << QStringLiteral("A.BuyCorpCd = ?");
    *params << f.partner;
  }
  for (int i = 0; i < 3; ++i)
    if (!f.category[i].isEmpty()) {
      conds << QStringLiteral("A.MstCd_%1 = ?").arg(i + 1);
      *params << f.category[i];
    }
  // The chosen branch and, for a branch user, the own one as well: another
  // branch chosen lists nothing.
  if (f.branch.isValid()) {
    conds << QStringLiteral("A.GoodAgentCd = ?");
    *params << f.branch;
  }
  if (f.ownBranch != 0) {
    conds << QStringLiteral("A.GoodAgentCd = ?");
    *params << f.ownBranch;
  }
  return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

// A code's name through its join; no code, no name.
QString GoodBuyCode(const char* alias) { return QStringLiteral("COALESCE(%1.Value1, '')").arg(QLatin1String(alias)); }

QString GoodBuyAmount(const QVariant& v) { return QLocale(QLocale::English).toString(v.toLongLong()); }

}  // namespace

namespace goodsbuy {

QString LedgerSql(const LedgerFilter& f, QVariantList* params) {
  return QStringLiteral(
             "SELECT A.GoodCd, A.BuyDt, CASE WHEN A.BuyCorpCd IS NULL THEN '' ELSE Y.CorpNm END AS BuyCorpNm, A.GoodMNo, "
             "NULL, NULL, NULL, A.GoodNm, %1 AS GoodLevelNm, %2 AS GoodUnitNm, A.SerialNo, %3 AS NetAmt, %4 AS VatAmt, "
             "COALESCE(%3, 0) + %4 AS TotAmt, A.MakeDt, %5 AS MakeCorpNm, %6 AS OrigCorpNm, CASE WHEN A.GoodAgentCd IS "
             "NULL THEN '본사' ELSE G.AgentNm END AS GoodAgentNm, A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, "
             "U.AdminNm AS UpdateAdminNm, A.EditDt FROM Good_Sub A LEFT JOIN Company Y ON Y.CorpCd = A.BuyCorpCd "
             "LEFT JOIN BasicCode L ON L.BasicCd = A.GoodLevel LEFT JOIN BasicCode N ON N.BasicCd = A.GoodUnit "
             "LEFT JOIN BasicCode MC ON MC.BasicCd = A.MakeCorp LEFT JOIN BasicCode OC ON OC.BasicCd = A.OrigCorp "
             "LEFT JOIN Agent G ON G.AgentCd = A.GoodAgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
             "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd")
             .arg(GoodBuyCode("L"), GoodBuyCode("N"), kGoodBuyNet, kGoodBuyVat, GoodBuyCode("MC"), GoodBuyCode("OC")) +
         LedgerWhere(f, params) + QStringLiteral(" ORDER BY A.BuyDt DESC, A.GoodCd DESC");
}

QString LedgerTotalsSql(const LedgerFilter& f, QVariantList* params) {
  return QStringLiteral("SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(%1), 0) AS Amt, COALESCE(SUM(%2), 0) AS TAmt "
                        "FROM Good_Sub A")
             .arg(kGoodBuyNet, kGoodBuyVat) +
         LedgerWhere(f, params);
}

}  // namespace goodsbuy

frmGoodBuy::frmGoodBuy()
    : ListFrame({.name = QStringLiteral("frmGoodBuy"),
                 .title = kGoodBuyTitle,
                 .module = kGoodBuyModule,
                 .commands = {{0, "확인(F3)", Qt::Key_F3, Right::Update},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .counters = {QStringLiteral("전체건수 : "), QStringLiteral("전체금액 : "), QStringLiteral("매입금액 : "),
                              QStringLiteral("매입세액 : ")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow,
                 .doubleClick = 0}) {
  PlTile = Panel1;
  for (int i = 0; i < 3; ++i) {
    CbGoods.Set(i, AddFilter(false));
    connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  }
  AddBranchFilter(kGoodBuyAgentTitle);
  layoutOnRefresh = true;
  resize(1100, 650);
}

void frmGoodBuy::LoadFilters() {
  SetChoices(CbSerch,
             {QStringLiteral("상품명칭"), QStringLiteral("상품번호"), QStringLiteral("상품특징"),
              QStringLiteral("시리얼넘버"), QStringLiteral("바코드번호"), QStringLiteral("구성품목"),
              QStringLiteral("상품설명"), QStringLiteral("비고사항")},
             0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("구입일시"), QStringLiteral("등록일시"),
              QStringLiteral("수정일시")},
             1);
  for (int i = 0; i < 3; ++i) TitleOnly(CbGoods(i), kGoodBuyTitles[i]);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGoodBuy::FillCombos() {
  BusyGuard busy;
  ResetTabs({QStringLiteral("     전  체     ")});
  TabTags = QStringList{QString()};
  if (DBOpenRecordset(QStringLiteral("SELECT A.BuyCorpCd, (SELECT CorpNm FROM Company WHERE CorpCd = A.BuyCorpCd) "
                                     "AS BuyCorpNm FROM Good_Sub A WHERE A.BuyCorpCd IS NOT NULL GROUP BY A.BuyCorpCd "
                                     "ORDER BY A.BuyCorpCd"))) {
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      TabControl->AddTab(QStringLiteral("    ") + gAdoRs->Text(1) + QStringLiteral("   "));
      TabTags << gAdoRs->Text(0).trimmed();
    }
  } else {
    busy.Renew();
    DBOpenConnection();
  }
  TabControl->SetTab(0);
  SetComboGoodClass(CbGoods(0), 1, QString(), kGoodBuyTitles[0], QString(), QStringLiteral("1"));
}

void frmGoodBuy::Form_Unload(bool&) {
  // The goods editor only hides after a save: it goes with the ledger.
  TrapSilently([] {
    if (Form* editor = forms::Find(QStringLiteral("dlgUpdateGood_Sub")); editor && editor->IsLoaded()) editor->Unload();
  });
}

void frmGoodBuy::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  listwindow::StartGrid(s, 23, 18, 8);
  s->SetMaxRows(0);
  const struct {
    const char* title;
    double width;
    bool centred, number;
    quint32 back;
  } cols[] = {{"", 0, false, false, 0},
              {"구입일시", 10, true, false, Spread::Rgb(255, 255, 214)},
              {"구입처", 15, false, false, Spread::Rgb(247, 252, 241)},
              {"상품번호", 10, true, false, 0},
              {"", 0, false, false, 0},
              {"", 0, false, false, 0},
              {"", 0, false, false, 0},
              {"상품명", 20, false, false, Spread::Rgb(241, 243, 250)},
              {"구분", 8, false, false, 0},
              {"규격", 8, false, false, 0},
              {"시리얼", 11, false, false, 0},
              {"매입금액", 9, false, true, Spread::Rgb(247, 252, 241)},
              {"세액", 9, false, true, Spread::Rgb(247, 252, 241)},
              {"합계금액", 9, false, true, Spread::Rgb(247, 252, 241)},
              {"제조일시", 10, true, false, 0},
              {"제조사", 11, false, false, 0},
              {"원산지", 11, false, false, 0},
              {"영업소", 10, true, false, 0},
              {"비고사항", 40, false, false, 0},
              {"등록자", 9, true, false, 0},
              {"등록일시", 18, false, false, 0},
              {"수정자", 9, true, false, 0},
              {"수정일시", 18, false, false, 0}};
  for (int c = 1; c <= 23; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].title));
    s->SetColWidth(c, cols[c - 1].width);
    if (cols[c - 1].centred) SetColAlign(s, qint16(c), 2);
    if (cols[c - 1].number) SetColNumber(s, qint16(c));
    if (cols[c - 1].back) SetCellColor(s, c, -1, cols[c - 1].back, 0);
  }
  HideCol(s, 1);
  s->SetReDraw(true);
}

goodsbuy::LedgerFilter frmGoodBuy::Filter() const {
  goodsbuy::LedgerFilter f;
  f.textField = CbSerch->currentIndex();
  f.text = TxtSerch->text().trimmed();
  f.dayKind = CbDays->currentIndex();
  f.first = DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd"));
  f.last = DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd"));
  const int tab = TabControl->Tab();
  if (tab > 0 && tab < TabTags.size()) f.partner = TabTags[tab].toLongLong();
  for (int i = 0; i < 3; ++i)
    if (CbGoods(i)->currentIndex() > 0) f.category[i] = goodcat::CodeOf(CbGoods(i)->currentData().toLongLong());
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  f.ownBranch = gAgentCd;
  return f;
}

void frmGoodBuy::SearchList() {
  BusyGuard busy;
  const goodsbuy::LedgerFilter f = Filter();
  QVariantList params;
  const QString sql = goodsbuy::LedgerSql(f, &params);
  // The rows go into the grid as the statement steps them.
  if (DBFillGrid(fpSpread, sql, params)) {
    busy.Renew();
    const qint32 n = fpSpread->MaxRows();
    QVariantList totalsParams;
    if (CheckRightReadSum(kGoodBuyModule) &&
        DBOpenRecordset(goodsbuy::LedgerTotalsSql(f, &totalsParams), totalsParams) && !gAdoRs->Eof()) {
      const qint64 amt = gAdoRs->Value(QStringLiteral("Amt")).toLongLong();
      const qint64 vat = gAdoRs->Value(QStringLiteral("TAmt")).toLongLong();
      PlMain(0)->setText(QStringLiteral("전체건수 : ") + GoodBuyAmount(gAdoRs->Value(QStringLiteral("TotalCnt"))) +
                         QStringLiteral("건"));
      PlMain(1)->setText(QStringLiteral("전체금액 : ") + GoodBuyAmount(amt + vat) + QStringLiteral("원"));
      PlMain(2)->setText(QStringLiteral("매입금액 : ") + GoodBuyAmount(amt) + QStringLiteral("원"));
      PlMain(3)->setText(QStringLiteral("매입세액 : ") + GoodBuyAmount(vat) + QStringLiteral("원"));
    }
    busy.Renew();
    ShowRecordCount(kGoodBuyTitle, n, 0);
  }
  busy.Renew();
}

void frmGoodBuy::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  if (index == 2) {
    if (CbGoods(2)->currentIndex() > 0) BtnSerch->setFocus();
    return;
  }
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this, index] {
      QComboBox* parent = CbGoods(index);
      for (int i = index + 1; i < 3; ++i) TitleOnly(CbGoods(i), kGoodBuyTitles[i]);
      if (parent->currentIndex() > 0) {
        DBOpenConnectionWithRetry();
        SetComboGoodClass(CbGoods(index + 1), index + 2, QString(), kGoodBuyTitles[index + 1],
                          goodcat::CodeOf(parent->currentData().toLongLong()), QStringLiteral("1"));
        DBCloseAll();
      }
    });
  }
  SetMousePointer(vbDefault);
}

void frmGoodBuy::EditItem() {
  if (fpSpread->MaxRows() < 1) return;
  const QString key = GetCellText(fpSpread, 1, fpSpread->ActiveRow()).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 수정"));
    return;
  }
  EditKey = key;
  EditRow = fpSpread->ActiveRow();
  Trap([&] {
    dlgUpdateGood_Sub::OpenForEdit(key.toInt(), this, Name(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmGoodBuy::RunCommand(int index) {
  switch (index) {
    case 0: EditItem(); return;
    default: CommonCommand(index); return;
  }
}
