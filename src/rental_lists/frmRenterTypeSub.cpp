/*
 * Shows rental orders as a board with four status tabs, as a dispatch board or a return board
 * depending on G_Type. LoadFilters derives the captions, columns, tabs and date kinds from G_Type
 * and Tab_Type. Each search then gathers the controls into a plain Filter, turns that into
 * positional procedure arguments and fills the grid from the resulting query. The four counters
 * come from a second procedure that knows only the board and the user's branch, so they do not
 * follow the tab or the search bar.
 */
#include "rental_lists/frmRenterTypeSub.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/OrderListWindow.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmRenterTypeSub);

using namespace vb;

namespace {
// Both boards ask their rights under this one module, so a right granted for dispatch holds for
// returns as well.
const QString kRenterTypeSubModule = QStringLiteral("A0003");
constexpr int kBoardCmdSendMail = 6;
constexpr int kBoardCmdSendSms = 7;

}  // namespace

// G_Type is still 0 while the constructor runs, so the dispatch texts given here are provisional;
// LoadFilters sets the caption and the branch title again for the actual board.
frmRenterTypeSub::frmRenterTypeSub()
    : RentalListFrame(QStringLiteral("frmRenterTypeSub"), QStringLiteral("금일 출고예정"),
                      QStringLiteral(" -  인도영업소  - "), 4, {}) {
  // The edit asks its right after its row checks.
  AddCommands({{kCmdEdit, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::None, [this] { EditOrder(); }},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
                [this] { ExportList(kRenterTypeSubModule, TabWord()); }},
               {kCmdPrint, QStringLiteral("계 약 서"), Qt::Key_F7, Right::Print,
                [this] {
                  PrintActiveRow(kRenterTypeSubModule, "PrintContract", QStringLiteral("계약서 출력"),
                                 QStringLiteral("계약서 출력 : 출력하실 대상을 선택하여 주십시오."));
                }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
               {kBoardCmdSendMail, QStringLiteral("메일발송"), 0, Right::Etc,
                [this] { Trap([this] { MailGrid(ColumnOf("CustNm"), fpSpread->MaxCols()); }); }},
               {kBoardCmdSendSms, QStringLiteral("문자발송"), 0, Right::Etc, [this] { SendGridSms("CustNm", "HPhoneNo"); }}},
              kRenterTypeSubModule);
  CbOrderType = new QComboBox(this);
  AddToSearchBar(CbOrderType);
  BtnSerchSub->hide();
  // currentIndexChanged also fires when code moves the selection, not only when the user does.
  connect(CbOrderType, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  // One colour per counter panel, in the order LoadBoardData shows them: all, planned, done, late.
  // The two lists must be kept in step.
  const char* colours[] = {"#808080", "#000080", "#000000", "#C00000"};
  for (int i = 0; i < 4; ++i)
    PlMain(i)->setStyleSheet(QStringLiteral("background: white; color: %1;").arg(QLatin1String(colours[i])));
}

void frmRenterTypeSub::LoadFilters() {
  // FillCombos passes this title on as the heading of the branch box.
  branchTitle_ = Return() ? QStringLiteral(" -  반납영업소  - ") : QStringLiteral(" -  인도영업소  - ");
  SetSpreadLayout();
  const QString side = Return() ? QStringLiteral("반납") : QStringLiteral("출고");
  // The blanks only pad the tab; TabWord takes them out again, so a padded "출고예정" comes back as
  // the bare word for captions.
  auto tabCaption = [&side](const char* word) {
    return QStringLiteral("       ") + side + QString::fromUtf8(word) + QStringLiteral("      ");
  };
  // A Tab_Type out of range is pulled to the nearest tab: 5 opens the late tab, -1 the tab of all
  // orders.
  FillTabs({QStringLiteral("        전  체       "), tabCaption("예정"), tabCaption("완료"), tabCaption("지연")},
           qBound<int>(0, Tab_Type, 3));
  // Needs the tabs filled and one selected, as TabWord reads the selected tab. Tab 3 of the
  // dispatch board gives "금일 출고지연"; a later tab click shows the word without "금일".
  const QString caption = QStringLiteral("금일 ") + TabWord();
  SetCaption(caption);
  Panel1->setText(caption);

  FillSearchColumns();
  FillFilter(CbOrderType, QStringLiteral("  --  계약상태  -- "),
             {{QStringLiteral("출고중"), 1}, {QStringLiteral("반납중"), 2}, {QStringLiteral("완료"), 3}});
  FillFilter(CbType, QStringLiteral("  --  대여구분  -- "),
             {{QStringLiteral("일반렌탈"), 0},
              {QStringLiteral("월렌탈"), 1},
              {QStringLiteral("장기렌탈"), 2},
              {GetCouponRentalNm(), 3},
              {QStringLiteral("기타"), 4}});
  FillDateKinds(TabControl->Tab());
}

// As on a click of the tab: the late tab looks at every day, as its counter
// counts, the others at the planned day.
QList<QPair<QString, int>> frmRenterTypeSub::DateKinds(int tab, int* selected) const {
  // The base call comes first because it is handed `selected` too; the board's own choice must be
  // the last one written. Row 0 is the entry without a date, row 1 the planned day.
  const auto kinds = RentalListFrame::DateKinds(tab, selected);
  *selected = tab == 3 ? 0 : 1;
  return kinds;
}

QString frmRenterTypeSub::TabWord() const {
  const int tab = TabControl->Tab();
  return tab >= 0 ? NoBlanks(TabControl->tabText(tab)).trimmed() : QString();
}

void frmRenterTypeSub::FillCombos() {
  // A user bound to a branch gets that branch preselected and the box locked; with gAgentCd 0 the
  // choice is free.
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
  CbAgent->setEnabled(gAgentCd == 0);
}

bool frmRenterTypeSub::RefreshAllowed() { return CheckRightRead(kRenterTypeSubModule); }

// The caption and the date kind follow the tab (DateKinds).
void frmRenterTypeSub::TabControl_Click() {
  if (gBusy != 0) return;
  const QString word = TabWord();
  SetCaption(word);
  Panel1->setText(word);
  // Must precede the search, which reads the date kind from the box. Going from the planned to the
  // late tab with the old kind would still filter on the planned day and drop an order late since
  // yesterday.
  FillDateKinds(TabControl->Tab());
  BtnSerch_Click();
}

void frmRenterTypeSub::Form_Unload(bool&) {
  TrapSilently([] { DBCloseAll(); });
}

// Only the two date kinds depend on `returns`: E_Dt and OutDt for returns, S_Dt and InDt for
// dispatch. The grid columns are the same on both boards, so column numbers hold for either.
listcolumns::Columns frmRenterTypeSub::Columns(bool returns) {
  namespace lc = listcolumns;
  const double period = PeriodWidth();
  // The five empty columns after the goods keep the places of the later ones.
  const lc::Column unused{QString(), nullptr, 0, lc::Hidden};
  // The procedure takes the search field's and the date kind's place here.
  const lc::Columns boxes{SearchEntry(QStringLiteral("고객성명"), "CustNm"),
                          SearchEntry(QStringLiteral("전화번호"), "TelNo,HPhoneNo"),
                          SearchEntry(QStringLiteral("상품명"), "GoodNm"),
                          SearchEntry(QStringLiteral("계약번호"), "RentCd"),
                          SearchEntry(QStringLiteral("비고사항"), "Remark"),
                          DateKindEntry(returns ? QStringLiteral("반납예정일") : QStringLiteral("대여예정일"),
                                        returns ? "E_Dt" : "S_Dt"),
                          DateKindEntry(returns ? QStringLiteral("반납일시") : QStringLiteral("출고일시"),
                                        returns ? "OutDt" : "InDt")};
  // MailAddr has to stay the last grid column, because the mail command takes the address from
  // MaxCols(). The search and date entries added after it take no grid column: the grid ends at
  // 35.
  return lc::Columns{
             {QStringLiteral("렌탈번호"), "RentKey", 5, lc::Key | lc::Hidden},
             {QStringLiteral("상태"), "RStatusNm", 8, lc::Centred, nullptr, kGreen},
             {QString(), "RStatus", 0, lc::Hidden},
         } +
         GoodsColumnTable() +
         lc::Columns{
             unused,
             unused,
             unused,
             unused,
             unused,
             {QStringLiteral("상품반납"), "OutShipNm", 10},
             {QStringLiteral("계약기간"), "OrderDt", period, lc::Centred, nullptr, kGreen},
             {QStringLiteral("계약일수"), "RentDateNm", 8, lc::Centred, nullptr, kYellow},
             {QStringLiteral("고객성명"), "CustNm", 15, 0, nullptr, kBlue},
             {QStringLiteral("전화번호"), "TelNo", 11},
             {QStringLiteral("휴대번호"), "HPhoneNo", 11},
             {QStringLiteral("등급"), "CustLevelNm", 9, lc::Centred},
             {QStringLiteral("출고일시"), "InDt", DateTimeWidth(9), lc::Centred},
             {QStringLiteral("대여기간"), "RentDt", period, lc::Centred, nullptr, kGreen},
             {QStringLiteral("대여일수"), "RentMinutes", 8, lc::Centred | lc::Hidden, nullptr, kYellow},
         } +
         AmountColumnTable("PaidToTalAmt") +
         lc::Columns{
             {QStringLiteral("비고사항"), "Remark", 25, lc::Hidden},
             {QStringLiteral("반납영업소"), "RAgentNm", 10, lc::Centred | lc::Hidden, nullptr, kYellow},
         } +
         StampColumns() + lc::Columns{{QString(), "MailAddr", 0, lc::Hidden}} + boxes;
}

void frmRenterTypeSub::SetSpreadLayout() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(0, 20, Columns(Return()));
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

rentallists::Filter frmRenterTypeSub::BoardFilter() const {
  rentallists::Filter f;
  f.search = SearchChoice();
  // An empty selection (-1) becomes 0, which means no date filter; for the tab below it means all
  // orders. The procedure receives the row number itself, so the order of the date kinds in
  // Columns matters.
  f.search.dayKind = qMax(0, CbDays->currentIndex());
  f.tab = qMax(0, TabControl->Tab());
  f.branch = ChosenData(CbAgent);
  f.status = ChosenData(CbOrderType);
  f.type = ChosenData(CbType);
  return f;
}

QVariantList frmRenterTypeSub::BoardArguments(int board, const rentallists::Filter& f) {
  const QString text = f.search.text.trimmed();
  // The order is the procedure's parameter order. Blank text and unchosen boxes go as NULL, which
  // keeps them apart from a real code 0 such as 일반렌탈. The two dates are sent even when the date
  // kind is 0.
  return {QVariant::fromValue(qint32(board)),
          QVariant::fromValue(qint32(f.tab)),
          QVariant::fromValue(qint32(qMax(0, f.search.field))),
          text.isEmpty() ? QVariant() : QVariant(text),
          QVariant::fromValue(qint32(f.search.dayKind)),
          f.search.from.toString(QStringLiteral("yyyyMMdd")),
          f.search.to.toString(QStringLiteral("yyyyMMdd")),
          f.branch.isValid() ? QVariant(f.branch.toLongLong()) : QVariant(),
          f.status.isValid() ? QVariant(f.status.toString()) : QVariant(),
          f.type.isValid() ? QVariant(f.type.toString()) : QVariant(),
          OwnBranchArg(),
          GetStpType3()};
}

QVariantList frmRenterTypeSub::BoardArguments() const { return BoardArguments(G_Type, BoardFilter()); }

listquery::Query frmRenterTypeSub::ListQuery(int board, const rentallists::Filter& f) {
  const QVariantList args = BoardArguments(board, f);
  // The number of markers is taken from the arguments, twelve at present, so the two cannot drift
  // apart.
  return {rentallists::ProcedureCall("sR_RentOrderTypeSub", int(args.size())), args};
}

void frmRenterTypeSub::LoadBoardData() {
  WhileLoading([this](BusyGuard&) -> bool {
    // The counters have a right of their own. Without it, or when their query fails or returns
    // nothing, the panels are left alone and the list is still read.
    if (CheckRightReadSum(kRenterTypeSubModule)) {
      adodb::Recordset rs;
      if (DBOpenRecordsetInto(rs, QStringLiteral("EXEC sGet_RentOrderTypeSubSum ?, ?"),
                              {QVariant::fromValue(qint32(G_Type)), OwnBranchArg()}) &&
          rs.RecordCount() > 0) {
        ShowCounters(rs, {{"전체 : ", "OrderStatusAll", "건"},
                      {"예정 : ", "OrderStatus0", "건"},
                      {"완료 : ", "OrderStatus1", "건"},
                      {"지연 : ", "OrderStatus2", "건"}},
                     true, Return() ? QStringLiteral("반납 ") : QStringLiteral("출고 "));
      }
    }
    // Asked after the counters, so a user who may read only the sums still gets them.
    if (!MayRead(kRenterTypeSubModule)) return false;
    if (FillRows(ListQuery(G_Type, BoardFilter())))
      ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    return true;
  });
}

// The order form refreshes this very board after a save: the board passes
// itself beside its name, which every board shares.
void frmRenterTypeSub::EditOrder() {
  // A board without rows, or with the heading as its key, ends quietly; an empty key in a real row
  // gets the message below, but only after the update right is confirmed.
  bool rows = false;
  const QString key = ActiveKey(&rows).trimmed();
  if (!rows || key == QLatin1String("렌탈번호")) return;
  if (!CheckRightUpdate(kRenterTypeSubModule)) return;
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("대여 수정"));
    return;
  }
  // Stored before the form opens, since saving there refreshes this board and the cursor is
  // expected on the same row afterwards.
  EditRow = fpSpread->ActiveRow();
  Trap([&] { OpenOrderForEdit(key, false); });
}
