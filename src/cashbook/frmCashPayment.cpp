#include "cashbook/frmCashPayment.h"

#include "cashbook/CashBook.h"
#include "cashbook/dlgCashCode.h"
#include "cashbook/dlgUpdateCash.h"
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
#include "platform/db/Dialect.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <vector>

using namespace vb;

FORM_FACTORY(frmCashPayment);

namespace {

const QString kCashListTitle = QStringLiteral("현금출납관리");
const QString kCashListModule = QStringLiteral("D0000");
const QString kCashListDeleteTitle = QStringLiteral("현금출납 삭제");
const QString kCashListEditTitle = QStringLiteral("현금출납 수정");
const QString kCashListCategoryTitle = QStringLiteral(" - 계정분류 -");
const QString kCashListItemTitle = QStringLiteral("   - 계정과목 -");
const QString kCashListPayTypeTitle = QStringLiteral(" -결제방식-");
constexpr int kCashListCols = 17;
constexpr quint32 kCashListTotalsBack = Spread::Rgb(0xCC, 0xFF, 0xCC);
constexpr quint32 kCashListBlue = Spread::Rgb(0, 0, 0xFF);
constexpr quint32 kCashListRed = Spread::Rgb(0xFF, 0, 0);

const GridColumn kCashListColumns[kCashListCols] = {
    {nullptr, 0, false, false, 0, 0},
    {"구분", 6, true, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"일시", 10, true, false, Spread::Rgb(0xF1, 0xF3, 0xFA), 0},
    {"분류", 12, true, false, Spread::Rgb(0xFC, 0xFA, 0xF3), 0},
    {"계정과목", 14, false, false, Spread::Rgb(0xFA, 0xFA, 0xFA), 0},
    {"내용", 30, false, false, 0, 0},
    {"수입금액", 11, false, true, 0, kCashListBlue},
    {"지출금액", 11, false, true, 0, kCashListRed},
    {"부가세", 9, false, true, 0, 0},
    {"결제방식", 9, true, false, Spread::Rgb(0xF1, 0xF3, 0xFA), 0},
    {"거래대상", 14, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 17, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 17, false, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
};

QString CashListDay(const DTPicker* picker) { return picker->Date().toString(QStringLiteral("yyyyMMdd")); }

// The CashType of a tab: "0" income, "1" expense; none for all kinds.
QString CashListKind(int tab) {
  return tab == 1 ? QStringLiteral("0") : tab == 2 ? QStringLiteral("1") : QString();
}

// Adds the codes that the query reads below the combo's title row (text
// `nameCol`, item data `keyCol`) and leaves the title row chosen.
void CashListAddCodes(QComboBox* combo, const QString& sql, const QVariantList& params, const char* keyCol,
                      const char* nameCol) {
  const QSignalBlocker hold(combo);
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, sql, params))
    for (; !rs.Eof(); rs.MoveNext())
      combo->addItem(rs.Text(QLatin1String(nameCol)).trimmed(), rs.Int(QLatin1String(keyCol)));
  combo->setCurrentIndex(0);
}

// The combo's chosen code, or nothing while it shows its title row.
QVariant CashListChosen(const QComboBox* combo) {
  return combo->currentIndex() > 0 ? combo->currentData() : QVariant();
}

}  // namespace

frmCashPayment::frmCashPayment()
    : ListFrame({.name = QStringLiteral("frmCashPayment"),
                 .title = kCashListTitle,
                 .module = kCashListModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {7, "계정과목"},
                              {kCmdClose, "닫기(E)"}},
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByRow}) {
  Panel1->setText(QStringLiteral("현금출납관리 (렌탈관련 비용은 자동 등록이 됩니다.)"));
  PlMain.Set(0, new QLabel(QStringLiteral(
                               "[금액합계]:하단에 검색된 조건의 수입액, 지출액, 수입-지출 합계가 표기 [계정과목]:수입, "
                               "지출에 대한 계정과목 설정,  [집계현황]:계정과목별 집계 및 계정과목별 세부내역"),
                           this));
  PlMain(0)->setWordWrap(true);
  AddUnderToolbar(PlMain(0));
  ResetTabs({});
  for (const char* t : {"전 체", "수 입", "지 출"})
    TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  for (int i = 0; i < 2; ++i) {
    CbCashType.Set(i, AddFilter(false));
    connect(CbCashType(i), &QComboBox::activated, this, [this, i] { CbCashType_Click(i); });
  }
  CbCashPayType = AddFilter();
  CbAgent = AddFilter();
  // Filled after the window shows: each grows to its longest item.
  for (QComboBox* c : {CbCashType(0), CbCashType(1), CbCashPayType, CbAgent})
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The balances beside the grid.
  PlMain.Set(1, new QLabel(this));
  PlMain(1)->setObjectName(forms::ControlName("PlMain", 1));
  PlMain(1)->setWordWrap(true);
  PlMain(1)->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  PlMain(1)->setMinimumWidth(160);
  PlMain(1)->setMaximumWidth(220);
  SetSidePanel(PlMain(1));
  layoutOnRefresh = true;
  resize(1100, 650);  // the amounts and the payment kind show beside the side panel
}

void frmCashPayment::LoadFilters() {
  SetChoices(CbSerch, {QStringLiteral("내용"), QStringLiteral("대상")}, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("출납일시"), QStringLiteral("등록일시"),
              QStringLiteral("수정일시")},
             1);
  TabControl->SetTab(0);
}

void frmCashPayment::FillCombos() {
  TitleOnly(CbCashType(0), kCashListCategoryTitle);
  TitleOnly(CbCashType(1), kCashListItemTitle);
  TitleOnly(CbCashPayType, kCashListPayTypeTitle);
  CashListAddCodes(CbCashType(0),
                   QStringLiteral("SELECT CashMstCd, CashMstNm FROM CashCodeMst ORDER BY CashType, CashMstNm"), {},
                   "CashMstCd", "CashMstNm");
  CashListAddCodes(CbCashPayType,
                   QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '03' ORDER BY OrderKey"), {},
                   "BasicCd", "Value1");
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral(" - 영업소 -"));
  if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
}

void frmCashPayment::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  Trap([s] {
    InitSpread(s);
    s->SetMaxCols(kCashListCols);
    s->SetMaxRows(0);
    LayOutColumns(s, kCashListColumns, kCashListCols);
    HideCol(s, 1);
    HideCol(s, kCashListCols);
  });
  s->SetReDraw(true);
}

// Income less expense of each payment means over the period alone, within
// the user's own branch.
void frmCashPayment::ShowBalances(const QStringList& periodConds, const QVariantList& periodParams) {
  QStringList conds = periodConds;
  QVariantList params = periodParams;
  conds.prepend(QStringLiteral("P.CashPayType IS NOT NULL"));
  listwindow::AddOwnBranch(conds, params, QStringLiteral("P.AgentCd"));
  if (!DBOpenRecordset(QStringLiteral("SELECT C.Value1 AS PayNm, "
                                      "COALESCE(SUM(P.CashIAmt), 0) - COALESCE(SUM(P.CashOAmt), 0) AS ReAmt "
                                      "FROM CashPayment P LEFT JOIN BasicCode C ON C.BasicCd = P.CashPayType "
                                      "AND C.IsUse = '1' WHERE ") +
                           conds.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" GROUP BY P.CashPayType, C.Value1 ORDER BY P.CashPayType"),
                       params))
    return;
  QString text;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
    const QString name = gAdoRs->Text(QStringLiteral("PayNm")).trimmed();
    if (name.isEmpty()) continue;
    text += name + u':' + Won(gAdoRs->Int(QStringLiteral("ReAmt")), WonZero::Shown) + QStringLiteral("원 / ");
  }
  PlMain(1)->setText(text);
}

void frmCashPayment::SearchList() {
  // The period, as the balances take it too.
  QStringList period;
  QVariantList periodParams;
  const int days = CbDays->currentIndex();
  if (days >= 1 && days <= 3) {
    const QString column = days == 1 ? QStringLiteral("P.CashDt")
                           : days == 2 ? QStringLiteral("P.RegDt")
                                       : QStringLiteral("P.UpdateDt");
    rentperiod::AddDayRange(period, periodParams, column, CashListDay(DtpDt(0)), CashListDay(DtpDt(1)));
  }
  ShowBalances(period, periodParams);

  QStringList conds = period;
  QVariantList params = periodParams;
  const QString text = TxtSerch->text().trimmed();
  if (!text.isEmpty()) {
    conds << DBDialect().Like(CbSerch->currentIndex() == 1 ? QStringLiteral("P.CashTargetNm")
                                                           : QStringLiteral("P.Remark"));
    params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  const QString kind = CashListKind(TabControl->Tab());
  if (!kind.isEmpty()) {
    conds << QStringLiteral("P.CashType = ?");
    params << kind;
  }
  const struct {
    const char* column;
    QVariant value;
  } chosen[] = {{"P.CashTypeCd", CashListChosen(CbCashType(1))},
                {"P.CashPayType", CashListChosen(CbCashPayType)},
                {"P.AgentCd", CashListChosen(CbAgent)}};
  for (const auto& c : chosen)
    if (c.value.isValid()) {
      conds << QString::fromLatin1(c.column) + QStringLiteral(" = ?");
      params << c.value;
    }
  listwindow::AddOwnBranch(conds, params, QStringLiteral("P.AgentCd"));
  // The names of the groups, means, branches and staff (a few hundred
  // rows) from memory, in place of five joins for each entry listed;
  // the statement gives their keys after the grid's columns.
  QHash<qint64, QString> names[4];
  {
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT 0, CashMstCd, CashMstNm FROM CashCodeMst "
                                                "UNION ALL SELECT 1, BasicCd, Value1 FROM BasicCode "
                                                "UNION ALL SELECT 2, AgentCd, AgentNm FROM Agent "
                                                "UNION ALL SELECT 3, AdminCd, AdminNm FROM Admin")))
      return;
    for (; !rs.Eof(); rs.MoveNext())
      names[qBound(0, int(rs.Value(0).toInt()), 3)].insert(rs.Value(1).toLongLong(), rs.Text(2));
  }
  const QString sql = QStringLiteral(
      "SELECT P.CashCd, "
      "(CASE WHEN P.CashType = '0' THEN '수입' ELSE (CASE WHEN P.CashType = '1' THEN '지출' ELSE '코드에러' END) END) "
      "AS CashTypeNm, P.CashDt, '' AS CashMstNm, B.CashSubNm AS CashTypeCdNm, P.Remark, P.CashIAmt, P.CashOAmt, "
      "P.TaxAmt, '' AS CashPayTypeNm, P.CashTargetNm, '' AS AgentNm, '' AS AdminNm, P.RegDt, "
      "'' AS UpdateAdminNm, P.UpdateDt, P.RentKey, B.CashMstCd, P.CashPayType, P.AgentCd, P.AdminCd, "
      "P.UpdateAdminCd FROM CashPayment P INNER JOIN CashCodeSub B ON B.CashSubCd = P.CashTypeCd") +
      (conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))) +
      QStringLiteral(" ORDER BY P.CashDt, P.CashCd");
  // The grid takes the rows as they are stepped, with the names of
  // their keys; the kind (column 2 as read, not as shown) and the income
  // and expense are noted on the way.
  Spread* s = fpSpread;
  std::vector<bool> income;
  qint64 balance = 0;
  QString scratch;
  const QString headOffice = QStringLiteral("본사");
  auto put = [&](SpreadFilledRow& row, int col, const QHash<qint64, QString>& of, const adodb::Cursor& keys,
                 int key) {
    if (keys.IsNull(key)) return;
    const auto it = of.constFind(keys.Int(key));
    if (it != of.cend()) row.Put(col, *it);
  };
  if (!DBFillGrid(s, sql, params, [&](const adodb::Cursor& row, SpreadFilledRow& made) {
        income.push_back(row.TextView(1, scratch) == QStringLiteral("수입"));
        balance += row.Int(6) - row.Int(7);
        put(made, 4, names[0], row, 17);
        put(made, 10, names[1], row, 18);
        if (row.IsNull(19)) made.Put(12, headOffice);
        else put(made, 12, names[2], row, 19);
        put(made, 13, names[3], row, 20);
        put(made, 15, names[3], row, 21);
      }))
    return;
  const int n = s->MaxRows();
  if (n > 0) {
    s->SetMaxRows(n + 1);
    // The kind's column has its back colour and style already; each row
    // takes its fore colour alone, one write a row.
    s->SetCol(2);
    for (int r = 1; r <= n && r <= int(income.size()); ++r) {
      s->SetRow(r);
      s->SetForeColor(income[r - 1] ? kCashListBlue : kCashListRed);
    }
    const int total = n + 1;
    const struct {
      int col;
      char letter;
    } sums[] = {{7, 'G'}, {8, 'H'}, {9, 'I'}};
    for (const auto& c : sums) {
      s->SetCol(c.col);
      s->SetRow(total);
      const QString letter(QLatin1Char(c.letter));
      s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
    }
    SetCellColor(s, -1, total, kCashListTotalsBack, 0);
    s->SetText(1, total, QStringLiteral("  ▶  합   계  :  (현 잔액 : ") + Won(balance) + u')');
    s->AddCellSpan(1, total, 6, 1);
  }
  ShowRecordCount(kCashListTitle, n, 0);
}

void frmCashPayment::CbCashType_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    BtnSerch_Click();
    return;
  }
  const QVariant category = CashListChosen(CbCashType(0));
  if (!category.isValid()) {
    TitleOnly(CbCashType(1), kCashListItemTitle);
    return;
  }
  {
    BusyGuard busy(this);
    Trap([&] {
      TitleOnly(CbCashType(1), kCashListItemTitle);
      DBOpenConnectionWithRetry();
      QString sql = QStringLiteral("SELECT A.CashSubCd, A.CashSubNm FROM CashCodeSub A "
                                   "INNER JOIN CashCodeMst B ON B.CashMstCd = A.CashMstCd WHERE A.CashMstCd = ?");
      QVariantList params{category};
      const QString kind = CashListKind(TabControl->Tab());
      if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND B.CashType = ?");
        params << kind;
      }
      CashListAddCodes(CbCashType(1), sql + QStringLiteral(" ORDER BY A.CashSubNm"), params, "CashSubCd", "CashSubNm");
      DBCloseAll();
    });
  }
  BtnSerch_Click();
}

// A new tab offers the categories of its kind; the items wait for a category.
void frmCashPayment::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy(this);
    Trap([this] {
      TitleOnly(CbCashType(0), kCashListCategoryTitle);
      TitleOnly(CbCashType(1), kCashListItemTitle);
      DBOpenConnectionWithRetry();
      QString sql = QStringLiteral("SELECT CashMstCd, CashMstNm FROM CashCodeMst");
      QVariantList params;
      const QString kind = CashListKind(TabControl->Tab());
      if (!kind.isEmpty()) {
        sql += QStringLiteral(" WHERE CashType = ?");
        params << kind;
      }
      CashListAddCodes(CbCashType(0), sql + QStringLiteral(" ORDER BY CashMstNm"), params, "CashMstCd", "CashMstNm");
      DBCloseAll();
    });
  }
  BtnSerch_Click();
}

void frmCashPayment::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmCashPayment::OpenEditor() {
  const int rows = fpSpread->MaxRows();
  const int row = fpSpread->ActiveRow();
  if (rows == 0 || row < 1 || row >= rows) return;
  EditChosenRow(kCashListEditTitle, [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateCash>();
    ConnectEditor(editor);
    editor.SetCaption(kCashListEditTitle);
    editor.PLTitle->setText(kCashListEditTitle);
    editor.pboolAdd = false;
    editor.Sp_GetCashPayment(key.toInt());
    return Loaded{&editor, editor.record.key};
  });
}

void frmCashPayment::DeleteEntry() {
  const int rows = fpSpread->MaxRows();
  const int row = fpSpread->ActiveRow();
  if (rows == 0 || row < 1 || row >= rows) return;
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, kCashListDeleteTitle);
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) +
                 QStringLiteral("에 대한 현금출납내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, kCashListDeleteTitle) == vbYes) {
    std::optional<cashbook::CashOwner> owner;
    if (!GetCellText(fpSpread, kCashListCols, row).isEmpty()) {
      owner = cashbook::CashOwner::RentalPayment;
    } else {
      DBOpenConnectionWithRetry();
      owner = cashbook::DeleteOwnEntry(key.toLongLong());
      DBCloseAll();
    }
    // An entry held by its owner goes only with it: refused, and the list stays as it is.
    if (owner == cashbook::CashOwner::RentalPayment) {
      MsgBox(QStringLiteral("대여소득은 대여관리창에서 삭제를 하여 주십시오.!!!\n\n"
                            "대여관리창에서 삭제시 현금출납장에서 자동 삭제처리 됩니다.!!!"),
             vbOKOnly + vbCritical, QStringLiteral("대여소득"));
      return;
    }
    if (owner == cashbook::CashOwner::Trade) {
      MsgBox(QStringLiteral("거래처 거래의 현금출납은 거래현황창에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("거래처 거래"));
      return;
    }
    if (owner == cashbook::CashOwner::Sale) {
      MsgBox(QStringLiteral("상품 판매의 현금출납은 판매관리창에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("상품 판매"));
      return;
    }
    if (owner == cashbook::CashOwner::Instalment) {
      MsgBox(QStringLiteral("할부금 납입의 현금출납은 할부금 납입내역에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("할부 납입내역"));
      return;
    }
    if (owner == cashbook::CashOwner::None)
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
  }
  BtnSerch_Click();
}

void frmCashPayment::RunCommand(int index) {
  switch (index) {
    case 0: {
      auto& editor = forms::Get<dlgUpdateCash>();
      ConnectEditor(editor);
      editor.pboolAdd = true;
      Trap([&editor] { editor.ShowModal(); });
      return;
    }
    case 1:
      OpenEditor();
      return;
    case 2:
      Trap([this] { DeleteEntry(); });
      return;
    case 7:
      ShowCashCodes();
      return;
    default: CommonCommand(index); return;
  }
}
