/*
 * Lists past rentals, goods sales or repair cases in a grid and passes the chosen row to the form
 * named in pFrmNm. The index of CbOrderType selects an entry of kRentHistoryKinds, and that entry
 * fixes the procedure, the grid layout and the column read on a pick. Loading fills the combos,
 * lays out the grid and sets the period. A search then turns the search bar into eight arguments
 * and fills the grid, and a pick reads the key back from column 1. The handlers do nothing while
 * gBusy is nonzero, so a click during a running search cannot start another.
 */
#include "statistics/dlgSerchRentList.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "database/procedures/history.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

using namespace vb;

FORM_FACTORY(dlgSerchRentList);

namespace {

// Compared with pFrmNm in PickRecord to refuse sales and repair cases, so it must stay equal to
// the name the goods sale sets there.
const QString kRentHistoryGoodsSale = QStringLiteral("dlgUpdateGoodSale");

constexpr quint32 kRentHistoryYellow = Spread::Rgb(0xFF, 0xFF, 0xD6);
constexpr quint32 kRentHistoryGreen = Spread::Rgb(0xF7, 0xFC, 0xF1);
constexpr quint32 kRentHistoryLilac = Spread::Rgb(0xF1, 0xF3, 0xFA);
constexpr quint32 kRentHistoryPaidBack = Spread::Rgb(0xE4, 0xEA, 0xF4);
constexpr quint32 kRentHistoryOwedBack = Spread::Rgb(0xFD, 0xF1, 0xE3);
constexpr quint32 kRentHistoryBlue = Spread::Rgb(0x00, 0x00, 0xFF);
constexpr quint32 kRentHistoryRed = Spread::Rgb(0xFF, 0x00, 0x00);
constexpr quint32 kRentHistoryGreyText = Spread::Rgb(0x88, 0x88, 0x88);
constexpr quint32 kRentHistoryGrey = Spread::Rgb(0xF3, 0xF5, 0xF6);
constexpr quint32 kRentHistoryGoods = Spread::Rgb(0xE8, 0xEC, 0xF3);
constexpr quint32 kRentHistorySand = Spread::Rgb(0xF8, 0xF0, 0xD5);

// The position in this table is the grid's column number, counted from 1: the contract period is
// entry 13, the number the kind's dateCol and hidden list rely on. The statement in FillRentals
// fills the same positions, so inserting or moving an entry means changing those as well. Column
// 19 has width 0 but is not on the hidden list.
const GridColumn kRentHistoryRentals[] = {
    {"렌탈번호", 5, false, false, 0, 0},
    {"상태", 7.5, true, false, kRentHistoryYellow, 0},
    {"", 0, false, false, 0, 0},
    {"계약번호", 12, true, false, 0, 0},
    {"구분", 8, true, false, 0, 0},
    {"상품명", 15, false, false, kRentHistoryYellow, 0},
    {"이외", 6, true, false, 0, 0},
    {"시리얼", 9, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"계약기간", 23, true, false, kRentHistoryGreen, 0},
    {"계약일수", 8, true, false, kRentHistoryYellow, 0},
    {"고객성명", 16.5, false, false, kRentHistoryLilac, 0},
    {"사업자명", 13, false, false, 0, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"휴대번호", 11, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"출고일시", 11, true, false, 0, 0},
    {"반납일시", 11, true, false, 0, 0},
    {"실대여일", 8, true, false, 0, 0},
    {"총정산금액", 9, false, true, kRentHistoryYellow, 0},
    {"입금금액", 8, false, true, kRentHistoryPaidBack, kRentHistoryBlue},
    {"미수금액", 8, false, true, kRentHistoryOwedBack, kRentHistoryRed},
    {"할인금액", 8, false, true, 0, kRentHistoryGreyText},
    {"인도영업소", 10, true, false, kRentHistoryYellow, 0},
    {"반납영업소", 10, true, false, kRentHistoryYellow, 0},
    {"비고사항", 50, false, false, 0, 0},
};

// Column 1 holds the sale's key, which PickRecord reads, and column 2 the sale date it hands over.
// The remaining columns must follow the order of the procedure's result, because the recordset is
// bound to the grid as it comes.
const GridColumn kRentHistorySales[] = {
    {"번호", 7, true, false, 0, 0},
    {"판매일시", 10, true, false, kRentHistoryLilac, 0},
    {"상태", 7, true, false, kRentHistoryYellow, 0},
    {"판매처", 14, false, false, kRentHistoryGreen, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"판매상품", 15, false, false, 0, 0},
    {"이외", 7, true, false, 0, 0},
    {"수량", 7, false, true, 0, 0},
    {"공급가액", 9, false, true, 0, 0},
    {"부가세", 9, false, true, 0, 0},
    {"총판매금액", 10, false, true, kRentHistoryGreen, 0},
    {"입금금액", 9, false, true, kRentHistoryPaidBack, kRentHistoryBlue},
    {"미수금액", 9, false, true, kRentHistoryOwedBack, kRentHistoryRed},
    {"영업소", 10, true, false, 0, 0},
    {"메모사항", 50, false, false, 0, 0},
};

// The first three columns carry no caption and are hidden; column 1 is still needed, as the key of
// a picked case. Column 13, the processing date, is the text handed over.
const GridColumn kRentHistoryRepairs[] = {
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"접수번호", 12, true, false, 0, 0},
    {"상태", 7, true, false, 0, 0},
    {"접수일시", 10, true, false, kRentHistoryGrey, 0},
    {"시간", 5, true, false, kRentHistoryGrey, 0},
    {"고객성명", 12, false, false, kRentHistoryYellow, 0},
    {"사업자명", 13, false, false, 0, 0},
    {"휴대번호", 11, false, false, kRentHistoryYellow, 0},
    {"상품번호", 11, true, false, kRentHistoryGoods, 0},
    {"상품명", 13, false, false, kRentHistoryGoods, 0},
    {"처리일시", 10, true, false, kRentHistorySand, 0},
    {"처리항목", 25, false, false, kRentHistoryGoods, 0},
    {"수리비용", 9, false, true, kRentHistoryGreen, 0},
    {"입금금액", 9, false, true, kRentHistoryPaidBack, kRentHistoryBlue},
    {"미수금액", 9, false, true, kRentHistoryOwedBack, kRentHistoryRed},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 50, false, false, 0, 0},
};

// Per kind: the procedure, the columns, the hidden ones, the leading columns
// kept in view, and the column of the date text handed over.
struct RentHistoryKind {
  // SearchKind also compares this name to decide whether the rentals' own statement runs in place
  // of the procedure.
  const char* procedure;
  const GridColumn* columns;
  int count;
  // Holds six column numbers at most. The rentals use all six and so have no closing 0, which is
  // why the reader must go by the array's size.
  int hidden[6];  // 0 ends the list
  int frozen;
  int dateCol;
};

// The order must match the entries added to CbOrderType and the values of PickedRecord::kind: 0
// rental, 1 sale, 2 repair case.
const RentHistoryKind kRentHistoryKinds[3] = {
    {"sR_Serch_Rent", kRentHistoryRentals, int(std::size(kRentHistoryRentals)), {1, 3, 9, 10, 11, 12}, 4, 13},
    {"sR_Serch_Sale", kRentHistorySales, int(std::size(kRentHistorySales)), {1}, 4, 2},
    {"sR_Serch_AS", kRentHistoryRepairs, int(std::size(kRentHistoryRepairs)), {1, 2, 3, 7, 11}, 8, 13},
};

// The clamp turns the index -1 of an empty combo into 0, so a lookup before the combo is filled
// gives the rentals' entry instead of reading outside the table.
const RentHistoryKind& RentHistoryKindOf(int index) { return kRentHistoryKinds[qBound(0, index, 2)]; }

// The first and the last day of the month of `day`.
QDate RentHistoryMonthStart(const QDate& day) { return QDate(day.year(), day.month(), 1); }
// LastDayOfMonth works on text, so the month goes in as "2024-02" and the answer 29 is turned back
// into a number.
QDate RentHistoryMonthEnd(const QDate& day) {
  const int last = LastDayOfMonth(day.toString(QStringLiteral("yyyy-MM"))).toInt();
  return QDate(day.year(), day.month(), last);
}

}  // namespace

namespace rentalhistory {

void AppendSaleLines(Spread* grid, const PickedRecord& picked, int taxMode) {
  if (!grid) return;
  for (const GoodsLine& line : picked.goods) {
    // Rows are numbered on from what the grid already holds: with two rows present, three goods
    // lines become rows 3, 4 and 5. The grid has to grow before the texts of the new row are set.
    const int row = grid->MaxRows() + 1;
    grid->SetMaxRows(row);
    const qint64 amount = line.saleAmt;
    grid->SetText(1, row, QString::number(row));
    grid->SetText(2, row, line.goodMNo);
    grid->SetText(3, row, line.goodNm);
    grid->SetText(4, row, line.unitNm);
    grid->SetText(5, row, QStringLiteral("1"));
    grid->SetText(6, row, Won(amount, WonZero::Shown));
    // Whole won by the shared VAT rule; the included split always adds up.
    qint64 supply = amount, vat = 0;
    // For a price of 10,000, mode 1 splits it into 9,091 and 909, while mode 2 keeps 10,000 as
    // supply and adds 1,000. Mode 0 leaves vat at 0. The unit price in column 6 stays 10,000 in
    // each case.
    if (taxMode == 1) SplitVatIncluded(amount, supply, vat);
    else if (taxMode == 2) vat = VatOnTop(amount);
    if (taxMode >= 0 && taxMode <= 2) {
      grid->SetText(7, row, Won(supply, WonZero::Shown));
      grid->SetText(8, row, Won(vat, WonZero::Shown));
      grid->SetText(9, row, Won(supply + vat, WonZero::Shown));
    }
    grid->SetText(12, row, line.goodCd);
  }
}

}  // namespace rentalhistory

// Builds the widgets and their connections but leaves both combos empty and the grid without
// columns; Form_Load supplies those, so the dialog has to be loaded before it can search.
dlgSerchRentList::dlgSerchRentList() : Form(QStringLiteral("dlgSerchRentList")) {
  SetCaption(QStringLiteral("대상 검색"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  CbOrderType = new QComboBox(this);
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setObjectName(QStringLiteral("TxtSerch"));
  SetInputMode(TxtSerch, InputMode::Korean);
  for (int i = 0; i < 2; ++i) DtpDt.Set(i, new DTPicker(this));
  const char* shortcuts[] = {"전월", "당월", "금년", "전년"};
  for (int i = 0; i < 4; ++i) BtnDtFunc.Set(i, new QPushButton(QString::fromUtf8(shortcuts[i]), this));
  // The search and reset buttons carry pictures in place of captions.
  BtnSerch = new QPushButton(this);
  BtnSerch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  BtnSerch->setToolTip(QStringLiteral("검색"));
  BtnClear = new QPushButton(this);
  BtnClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  BtnClear->setToolTip(QStringLiteral("초기화"));
  root->addLayout(griddialog::Line({CbOrderType, new QLabel(QStringLiteral("고객검색"), this), CbSerch, TxtSerch,
                                    new QLabel(QStringLiteral("검색기간"), this), DtpDt(0),
                                    new QLabel(QStringLiteral("~"), this), DtpDt(1), BtnDtFunc(0), BtnDtFunc(1),
                                    BtnDtFunc(2), BtnDtFunc(3), BtnSerch, BtnClear},
                                   TxtSerch));
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);
  lblCnt = new QLabel(this);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("선택(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblCnt);
  bottom->addLayout(griddialog::ButtonRow(
      new QLabel(QStringLiteral("▶ 선택하신 내역을 더블클릭 하거나 선택버튼을 누르시면 적용이 됩니다."), this),
      {BtnFunc(0), BtnFunc(1)}), 1);
  root->addLayout(bottom);

  for (int i = 0; i < 2; ++i) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  for (int i = 0; i < 4; ++i) connect(BtnDtFunc(i), &QPushButton::clicked, this, [this, i] { BtnDtFunc_Click(i); });
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClear_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  // QComboBox::activated fires on a user's choice and not on setCurrentIndex. Code that changes
  // the kind itself must call CbOrderType_Click afterwards, or the grid keeps the old kind's
  // columns.
  connect(CbOrderType, &QComboBox::activated, this, [this] { CbOrderType_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] { CbSerch_Click(); });
  for (int i = 0; i < 2; ++i)
    connect(DtpDt(i), &DTPicker::CloseUp, this, [this] { BtnSerch_Click(); });
  griddialog::ChooseRows(fpSpread, 1, 0, [this] { BtnFunc_Click(0); });
  resize(1100, 520);
}

// The kind combo has to be filled before InitResultGrid, which reads its index. TxtSerch is left
// alone, because an opener may have put a customer's name there before loading. No search runs
// here.
void dlgSerchRentList::Form_Load() {
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this] {
      const QSignalBlocker holdField(CbSerch), holdKind(CbOrderType);
      CbSerch->clear();
      // The order decides which argument carries the search text: the serial number has index 3
      // and so goes into the fourth argument. A reordering here needs the same change in what the
      // searches expect.
      for (const char* f : {"고객성명", "전화번호", "상품명", "시리얼", "비고사항"}) CbSerch->addItem(QString::fromUtf8(f));
      CbSerch->setCurrentIndex(0);
      CbOrderType->clear();
      for (const char* k : {"1. 대여내역", "2. 판매내역", "3. 수리내역"}) CbOrderType->addItem(QString::fromUtf8(k));
      CbOrderType->setCurrentIndex(0);
      InitResultGrid();
      SetDefaultPeriod();
    });
  }
  SetMousePointer(vbDefault);
}

// Searches even if the opener already did, so that a list also appears when the opener had a blank
// name and skipped its own search.
void dlgSerchRentList::Form_FirstActivate() { BtnSerch_Click(); }

// From the first of this month a year ago to the end of this month.
void dlgSerchRentList::SetDefaultPeriod() {
  // Both ends come from one reading of the clock. On 2025-03-17 the period is 2024-03-01 to
  // 2025-03-31; going to the first of the month before stepping back a year keeps 29 February out
  // of the calculation.
  const QDate today = appclock::Today();
  SetPeriod(RentHistoryMonthStart(today).addYears(-1), RentHistoryMonthEnd(today));
}

// Sets the pickers without searching; a caller that wants new rows has to call BtnSerch_Click
// itself, as the period shortcuts do and the reset does not.
void dlgSerchRentList::SetPeriod(const QDate& from, const QDate& to) {
  DtpDt(0)->SetDate(from);
  DtpDt(1)->SetDate(to);
}

// Rebuilds the grid for the current kind and leaves it empty. It has to run whenever the kind
// changes, because searches fill rows into the columns they find.
void dlgSerchRentList::InitResultGrid() {
  const RentHistoryKind& k = RentHistoryKindOf(CbOrderType->currentIndex());
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 17);
  s->SetMaxCols(k.count);
  LayOutColumns(s, k.columns, k.count);
  s->SetColWidth(k.count, 50);
  // Dropping the rows keeps a pick from reading the old kind's keys under the new kind: PickRecord
  // returns at once on an empty grid.
  s->SetMaxRows(0);
  // Walks the whole array and skips the zeros, so a list that fills all six places works as well
  // as a shorter one.
  for (int col : k.hidden)
    if (col > 0) HideCol(s, col);
  s->SetColsFrozen(k.frozen);
  s->SetReDraw(true);
}

// At most one of the first five arguments is set, the one at the index of CbSerch; the others are
// null. With "하늘" as customer name the list is 하늘, four nulls, 20230601, 20240630 and the branch.
// Text of blanks alone counts as no text.
QVariantList dlgSerchRentList::SearchArguments() const {
  QVariantList args;
  const QString text = TxtSerch->text().trimmed();
  for (int field = 0; field < 5; ++field)
    args << (!text.isEmpty() && CbSerch->currentIndex() == field ? QVariant(text) : QVariant());
  args << DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd")) << DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd"));
  // Branch 0 is passed as null, and another code, such as 7, as the number itself.
  args << (gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant());
  return args;
}

void dlgSerchRentList::BtnSerch_Click() {
  if (gBusy != 0) return;
  // An opener searches before it shows the dialog.
  Load();
  Trap([this] { SearchKind(QString::fromLatin1(RentHistoryKindOf(CbOrderType->currentIndex()).procedure)); });
  // Counts the grid's rows after the trapped search has ended, so the label agrees with what the
  // grid holds even when the search raised an error.
  lblCnt->setText(QStringLiteral("※ 검색된 데이터는 ") + Won(fpSpread->MaxRows(), WonZero::Shown) +
                  QStringLiteral(" 건 입니다. "));
}

// Rentals go through FillRentals, while sales and repair cases run their procedure and bind its
// recordset to the grid. Both ways end in DBCloseAll, which must come after the grid has taken its
// data.
void dlgSerchRentList::SearchKind(const QString& procedure) {
  {
    BusyGuard busy(this);
    SetMousePointer(vbHourglass);
    if (procedure == QLatin1String(kRentHistoryKinds[0].procedure)) {
      if (DBOpenConnectionWithRetry()) FillRentals();
    } else if (DBOpenConnectionWithRetry() &&
               DBOpenRecordset(QStringLiteral("EXEC %1 ?, ?, ?, ?, ?, ?, ?, ?").arg(procedure), SearchArguments())) {
      fpSpread->SetMaxRows(gAdoRs->RecordCount());
      fpSpread->SetDataSource(gAdoRs->Data());
    }
    DBCloseAll();
    SetMousePointer(vbDefault);
  }
  // An opener may search while the dialog is still hidden; the focus is then left where it is.
  // Otherwise it goes to the rows found, or to the search text when there are none.
  if (!isVisible()) return;
  if (fpSpread->MaxRows() > 0) {
    fpSpread->setFocus();
  } else {
    TxtSerch->setFocus();
  }
}

// A year's rentals are a hundred thousand rows: they go into the grid as the
// statement steps them, the procedure's made texts put in as each is filled.
void dlgSerchRentList::FillRentals() {
  using namespace database::history;
  // The names are read completely in a block of their own, so their recordset is gone before the
  // long rentals statement starts. If they cannot be read, the function returns without touching
  // the grid.
  RentNames names;
  {
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, RentNames::Sql())) return;
    for (; !rs.Eof(); rs.MoveNext()) names.Add(rs.Text(0), rs.Text(1), rs.Text(2));
  }
  QVariantList params;
  const QString sql = RentSearchSql(DBDialect(), SearchArguments(), params);
  // Read once, so that rentals without a return are all counted up to the same day. One dispatched
  // on 2024-06-01 shows 9일 on 2024-06-10.
  const QDate today = appclock::Today();
  // The texts each row's views are made in, reused by every row.
  QString t[7], period, dateName, count, days;
  // The codes and days the grid holds are read back from the row as it was
  // filled: the cursor is asked only for the columns after the grid's.
  DBFillGrid(fpSpread, sql, params, [&](const adodb::Cursor& row, SpreadFilledRow& put) {
    // The kRent column constants count from 0 as the cursor does, while the grid counts from 1.
    // Hence the + 1 on calls to put and its absence on calls to row.
    put.Put(kRentStatusNameColumn + 1, names.Status(put.Text(kRentStatusColumn + 1)));
    put.Put(kRentTypeNameColumn + 1, names.Type(put.Text(kRentTypeColumn + 1)));
    // A count of 1 or none gives 단품, and a count of 3 gives 3개.
    put.Put(kRentCountColumn + 1, ItemCountText(row.Int(kRentItemsColumn), count));
    put.Put(kRentDaysColumn + 1, RentDaysOut(put.Text(kRentInColumn + 1), put.Text(kRentOutColumn + 1), today, days));
    for (const auto [col, key] : {std::pair{kRentInAgentColumn, kRentInAgentKeyColumn},
                                  std::pair{kRentOutAgentColumn, kRentOutAgentKeyColumn}})
      if (const QString* name = names.Branch(row.IsNull(key), row.Int(key))) put.Put(col + 1, *name);
    QStringView m[6];
    // Six views are in use together in the period call below, so each needs a buffer of its own;
    // t[6] serves the seventh, further down.
    for (int i = 0; i < 6; ++i) m[i] = row.TextView(kRentStartDayColumn + i, t[i]);
    const int s = kRentStartDayColumn;
    put.Put(kRentPeriodColumn + 1, RentPeriodText({m[0], m[1], m[2], row.IsNull(s + 1), row.IsNull(s + 2)},
                                                  {m[3], m[4], m[5], row.IsNull(s + 4), row.IsNull(s + 5)}, period));
    put.Put(kRentDateNameColumn + 1, RentDateName(row.TextView(kRentDateNameKeyColumn, t[6]), dateName));
  });
}

void dlgSerchRentList::BtnDtFunc_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 3) return;
  const QDate today = appclock::Today();
  switch (index) {
    case 0: {
      // Going to the first of the month before stepping back gives 2025-02-01 for 2025-03-31, and
      // the end is then taken from that month: 2025-02-28. In January the step lands in December
      // of the year before.
      const QDate previous = RentHistoryMonthStart(today).addMonths(-1);
      SetPeriod(previous, RentHistoryMonthEnd(previous));
      break;
    }
    case 1: SetPeriod(RentHistoryMonthStart(today), RentHistoryMonthEnd(today)); break;
    case 2: SetPeriod(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)); break;
    case 3: SetPeriod(QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)); break;
  }
  BtnSerch_Click();
}

// Keeps the chosen kind, the rows and the count label, and does not search; the cleared bar takes
// effect with the next search.
void dlgSerchRentList::BtnClear_Click() {
  if (gBusy != 0) return;
  TxtSerch->clear();
  CbSerch->setCurrentIndex(0);
  SetDefaultPeriod();
}

void dlgSerchRentList::CbOrderType_Click() {
  if (gBusy != 0) return;
  Trap([this] { InitResultGrid(); });
  TxtSerch->setFocus();
}

void dlgSerchRentList::CbSerch_Click() {
  if (gBusy != 0) return;
  TxtSerch->setFocus();
}

void dlgSerchRentList::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) {
    PickRecord();
  } else if (index == 1) {
    Unload();
  }
}

// The current row to the editor that pFrmNm names, then close; an editor
// that is not known gets nothing.
void dlgSerchRentList::PickRecord() {
  if (fpSpread->MaxRows() <= 0) return;
  const int kind = qBound(0, CbOrderType->currentIndex(), 2);
  // A sale's or a case's key names no rental: the goods sale would take an
  // unrelated rental's goods.
  if (pFrmNm == kRentHistoryGoodsSale && kind != 0) {
    MsgBox(QStringLiteral("선택확인 : 상품판매에는 대여내역만 가져올 수 있습니다."), vbOKOnly + vbExclamation,
           QStringLiteral("대상 검색"));
    return;
  }
  // With no usable active row the first row is taken, and a row past the end becomes the last.
  const int row = qBound(1, fpSpread->ActiveRow(), fpSpread->MaxRows());
  bool numeric = false;
  rentalhistory::PickedRecord picked;
  picked.kind = kind;
  picked.key = GetCellText(fpSpread, 1, row).toLongLong(&numeric);
  picked.dateText = GetCellText(fpSpread, RentHistoryKindOf(kind).dateCol, row);
  // Column 1 must hold a whole number. If it does not, the dialog closes and the editor receives
  // nothing.
  if (!numeric) {
    Unload();
    return;
  }
  // Goods lines are fetched for rentals alone. For a sale or a repair case the list stays empty,
  // and the editor gets the key and the date text.
  if (kind == 0) {
    SetMousePointer(vbHourglass);
    {
      BusyGuard busy(this);
      Trap([&] {
        if (!DBOpenConnectionWithRetry()) return;
        adodb::Recordset rs;
        // The left join keeps an item that has no unit, with an empty text, and a missing price
        // becomes 0. RSeq keeps the lines in the rental's own order.
        if (!DBOpenRecordsetInto(
                rs,
                QStringLiteral("SELECT G.GoodCd, G.GoodMNo, G.GoodNm, COALESCE(U.Value1, '') AS GoodUnitNm, "
                               "COALESCE(G.SaleAmt1, 0) AS SaleAmt FROM RentOrderSub S "
                               "INNER JOIN Good_Sub G ON G.GoodCd = S.GoodCd "
                               "LEFT JOIN BasicCode U ON U.BasicCd = G.GoodUnit WHERE S.RentKey = ? ORDER BY S.RSeq"),
                {picked.key}))
          return;
        for (; !rs.Eof(); rs.MoveNext())
          picked.goods << rentalhistory::GoodsLine{rs.Text(QStringLiteral("GoodCd")).trimmed(),
                                                   rs.Text(QStringLiteral("GoodMNo")).trimmed(),
                                                   rs.Text(QStringLiteral("GoodNm")).trimmed(),
                                                   rs.Text(QStringLiteral("GoodUnitNm")).trimmed(),
                                                   rs.Int(QStringLiteral("SaleAmt"))};
      });
      DBCloseAll();
    }
    SetMousePointer(vbDefault);
  }
  // The editor's own work (its totals, SetTarget) runs with the flag down.
  Trap([&] { handback::HandBack(handback::kRentalHistory, pFrmNm, picked); });
  // Closes whether or not a writer was registered for pFrmNm, and also after an error caught by
  // the Trap above. It comes last because the hand-back still reads pFrmNm from this dialog.
  Unload();
}

bool dlgSerchRentList::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Reports the key as handled while a search runs, so F2 and Esc are swallowed and not kept for
  // later.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnFunc_Click(0); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}
