/*
 * Runs what the rental list windows have in common, from load to unload. Form_Load lets the window
 * set up its tabs, filters and column table, the first activation fills the combos that need the
 * database and searches, and after that BtnSerch_Click lays the grid out and searches again. The
 * column table kept in table_ feeds the grid, the search box and the date-kind box, and
 * FilterChoice turns the chosen rows into the values that ProcedureArguments puts in parameter
 * order. Combo and tab signals also fire when code changes the widgets, so their handlers return
 * while gBusy is set and code that refills them holds a BusyGuard. EditRow carries the row of an
 * edit across the refresh.
 */
#include "rental_lists/RentalListFrame.h"

#include "core/ScreenServices.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/OrderFormOpening.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace rentallists {

const char* const kDocumentsScreen = "ModDocuments";
const char* const kMessagingScreen = "ModMessaging";

// The parameters are positional, so each filter keeps its slot and one not chosen goes as a null.
// With 10 search fields and 4 date kinds the list has 10 + 8 + 10 = 28 entries. Text that is blank
// after trimming leaves all the search slots null.
QVariantList ProcedureArguments(const Filter& f, int searchFields, int dateKinds) {
  QVariantList a;
  const QString text = f.search.text.trimmed();
  for (int i = 0; i < searchFields; ++i) a << (i == f.search.field && !text.isEmpty() ? QVariant(text) : QVariant());
  const QString from = f.search.from.toString(QStringLiteral("yyyyMMdd"));
  const QString to = f.search.to.toString(QStringLiteral("yyyyMMdd"));
  // dayKind counts from 1, so 0 matches no pair and all the dates stay null. With dayKind 2 of 4,
  // the third and fourth date slots hold from and to and the other six are null.
  for (int k = 1; k <= dateKinds; ++k) {
    if (k == f.search.dayKind) a << from << to;
    else a << QVariant() << QVariant();
  }
  a << QVariant::fromValue(qint32(f.tab));
  a << f.type << f.large << f.middle << f.small << f.ship << f.grade << f.send << f.carrier << f.branch;
  return a;
}

// `arguments` must equal the length of the list bound to the call, since the markers are matched
// to it by position.
QString ProcedureCall(const char* name, int arguments) {
  return QStringLiteral("EXEC ") + QString::fromLatin1(name) + u' ' + listwindow::ParamMarks(arguments);
}

}  // namespace rentallists

namespace {

const QString kRentalListFrameMiddleTitle = QStringLiteral("    --  중분류 --");
const QString kRentalListFrameSmallTitle = QStringLiteral("    --  소분류 --");

// A category code from a combo row's item data: "G" and nine digits.
QString CategoryCode(const QVariant& data) {
  // Zeros go in front and the last nine digits are kept: 1002003 gives "G001002003". The title
  // row's 999 would give a code as well, so callers test for a chosen row first.
  return u'G' + (QStringLiteral("000000000") + QString::number(data.toLongLong())).right(9);
}

}  // namespace

// Rounds to a whole number and groups by the English locale, whatever the system's locale is:
// 1234567.5 gives "1,234,568". Text that does not read as a number is returned trimmed but
// otherwise unchanged, and null or blank gives an empty string.
QString CounterText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  const QString t = value.toString().trimmed();
  if (t.isEmpty()) return QString();
  bool ok = false;
  const double d = t.toDouble(&ok);
  return ok ? QLocale(QLocale::English).toString(qint64(qRound64(d))) : t;
}

const quint32 RentalListFrame::kYellow = Spread::Rgb(255, 255, 214);
const quint32 RentalListFrame::kGreen = Spread::Rgb(247, 252, 241);
const quint32 RentalListFrame::kBlue = Spread::Rgb(241, 243, 250);

// InitSpread goes first, because the settings after it are changes to the defaults it puts in
// place. Row 0 is the header and row -1 stands for the rows in general.
void RentalListFrame::StartGrid(int frozen, double rowHeight, int cols) {
  Spread* s = fpSpread;
  InitSpread(s);
  if (frozen > 0) s->SetColsFrozen(frozen);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, rowHeight);
  s->SetMaxCols(cols);
}

// The table is stored as well as laid out, since the search box, the default date kinds and the
// argument count are read from it later. The column count comes from GridColumns and not from the
// table's size, because the table can also hold entries that exist only for the boxes.
void RentalListFrame::LayOutColumns(int frozen, double rowHeight, const listcolumns::Columns& table) {
  table_ = table;
  UseColumns(table);
  StartGrid(frozen, rowHeight, int(listcolumns::GridColumns(table).size()));
  listcolumns::LayOut(fpSpread, table);
}

listcolumns::Columns RentalListFrame::StampColumns() {
  return {{QStringLiteral("등록자"), "AdminNm", 9, listcolumns::Centred},
          {QStringLiteral("등록일시"), "RegDt", 18},
          {QStringLiteral("수정자"), "UpdateAdminNm", 9, listcolumns::Centred},
          {QStringLiteral("수정일시"), "EditDt", 18}};
}

listcolumns::Columns RentalListFrame::GoodsColumnTable() {
  return {{QStringLiteral("계약번호"), "RentCd", 12, listcolumns::Centred},
          {QStringLiteral("구분"), "RTypeNm", 8, listcolumns::Centred},
          {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, kYellow},
          {QStringLiteral("이외"), "GoodCntNm", 6, listcolumns::Centred}};
}

listcolumns::Columns RentalListFrame::CustomerColumnTable() {
  return {{QStringLiteral("고객성명"), "CustNm", 16.5, 0, nullptr, kBlue},
          {QStringLiteral("사업자명"), "CorpNm", 13},
          {QStringLiteral("전화번호"), "TelNo", 11},
          {QStringLiteral("휴대번호"), "HPhoneNo", 11},
          {GetGoodEtc3(), "B_CustNm", 9, 0, nullptr, kBlue},
          {GetGoodEtc4(), "B_TelNo", 11},
          {QStringLiteral("등급"), "CustLevelNm", 9, listcolumns::Centred}};
}

listcolumns::Columns RentalListFrame::AmountColumnTable(const char* paid) {
  constexpr unsigned n = listcolumns::Number;
  return {{QStringLiteral("총정산금액"), "RentToTalAmt", 9, n, nullptr, kYellow},
          {QStringLiteral("대여요금"), "RentAmt", 8, n, nullptr, kGreen},
          {QStringLiteral("기타요금"), "AddAmt", 8, n, nullptr, kGreen},
          {QStringLiteral("입금금액"), paid, 8, n, nullptr, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
          {QStringLiteral("미수금액"), "DelayAmt", 8, n, nullptr, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
          {QStringLiteral("할인금액"), "RateAmt", 8, n, nullptr, 0, Spread::Rgb(136, 136, 136)}};
}

double RentalListFrame::DateTimeWidth(double otherwise) {
  const QString format = GetStpType3();
  if (format == QLatin1String("0")) return 18;
  if (format == QLatin1String("1")) return 13;
  if (format == QLatin1String("2")) return 11;
  return otherwise;
}

double RentalListFrame::PeriodWidth() {
  const QString format = GetStpType3();
  if (format == QLatin1String("0")) return 36;
  if (format == QLatin1String("1")) return 25;
  if (format == QLatin1String("2")) return 22;
  return 18;
}

// Builds the widgets with their combos still empty. LoadFilters fills the fixed lists at the load,
// and FillCombos those from the database at the first activation.
RentalListFrame::RentalListFrame(const QString& name, const QString& caption, const QString& branchTitle,
                                 int counters, const QList<Badge>& badges)
    : ListFrame({.name = name, .title = caption, .searchLength = 0}), branchTitle_(branchTitle) {
  // Many counters take two rows: amounts of a busy day need their width.
  auto* panels = new QGridLayout;
  panels->setHorizontalSpacing(12);
  // Seven counters give (7 + 1) / 2 = 4 to a row: panels 0 to 3 in the first and 4 to 6 in the
  // second. Six or fewer stay in one row.
  const int perRow = counters > 6 ? (counters + 1) / 2 : counters;
  for (int i = 0; i < counters; ++i) {
    PlMain.Set(i, new QLabel(this));
    panels->addWidget(PlMain(i), i / qMax(1, perRow), i % qMax(1, perRow));
  }
  // The empty column after the last panel takes the spare width, so the panels stay together at
  // the left.
  panels->setColumnStretch(perRow, 1);
  AddUnderToolbar(panels);

  CbType = AddFilter(false);
  CbAgent = AddFilter(false);
  BtnSerchSub = new QPushButton(QStringLiteral("상세검색"), this);
  AddToSearchBar(BtnSerchSub, SearchSlot::End);

  PlSubSerchBar = new QWidget(this);
  auto* sub = new QHBoxLayout(PlSubSerchBar);
  sub->setContentsMargins(0, 0, 0, 0);
  // The index fixes the meaning: 0 to 2 are the large, middle and small category, 3 the delivery
  // method, 4 the customer level, 5 the sending state and 6 the carrier. FilterChoice,
  // CbItemCd_Click and the fillers rely on these numbers.
  for (int i = 0; i <= 6; ++i) {
    CbItemCd.Set(i, new QComboBox(PlSubSerchBar));
    sub->addWidget(CbItemCd(i));
  }
  BtnSerchSubClose = new QPushButton(QStringLiteral("닫기"), PlSubSerchBar);
  sub->addWidget(BtnSerchSubClose);
  sub->addStretch();
  PlSubSerchBar->hide();
  AddUnderSearchBar(PlSubSerchBar);

  for (const Badge& b : badges) ImgStatus << DrawBadge(QString::fromUtf8(b.word), b.field, b.text);

  connect(BtnSerchSub, &QPushButton::clicked, this, [this] { BtnSerchSub_Click(); });
  connect(BtnSerchSubClose, &QPushButton::clicked, this, [this] { BtnSerchSubClose_Click(); });
  // currentIndexChanged fires for changes made by code too, so filling one of these combos without
  // the busy flag would start a refresh.
  connect(CbAgent, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  connect(CbType, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  for (int i = 0; i <= 6; ++i)
    connect(CbItemCd(i), &QComboBox::currentIndexChanged, this, [this, i] { CbItemCd_Click(i); });
}

// The row's place, not the 999, tells the argument methods that nothing is chosen: they take a
// value only from index 1 on. The title must therefore stay the first row.
void RentalListFrame::FillFilter(QComboBox* combo, const QString& title, const QList<QPair<QString, int>>& items) {
  combo->clear();
  combo->addItem(title, 999);
  for (const auto& [text, data] : items) combo->addItem(text, data);
  combo->setCurrentIndex(0);
}

void RentalListFrame::ResetCategoryCombos() {
  FillFilter(CbItemCd(1), kRentalListFrameMiddleTitle);
  FillFilter(CbItemCd(2), kRentalListFrameSmallTitle);
}

// Reads table_, so LayOutColumns must have run before. The order of the entries matters, since the
// chosen entry's place decides which argument slot gets the text.
void RentalListFrame::FillSearchColumns() {
  CbSerch->clear();
  CbSerch->addItems(listcolumns::Captions(table_, listcolumns::Search));
  CbSerch->setCurrentIndex(0);
}

// Has no field and no width because it never becomes a grid column. `on` may name several fields
// separated by commas, as the customer name entry does.
listcolumns::Column RentalListFrame::SearchEntry(const QString& caption, const char* on) {
  return {caption, nullptr, 0, listcolumns::NoColumn | listcolumns::Search, on};
}

listcolumns::Column RentalListFrame::DateKindEntry(const QString& caption, const char* on) {
  return {caption, nullptr, 0, listcolumns::NoColumn | listcolumns::DateKind, on};
}

// An entry's place is its argument slot: the contract number is at place 4 counted from 0, so its
// text goes out as the fifth argument. Moving or inserting an entry shifts the slots of those
// after it.
listcolumns::Columns RentalListFrame::OrderSearchFields() {
  // What the procedures match for each: the name in the customer's and the
  // firm's, a goods name or serial in any line.
  return {SearchEntry(QStringLiteral("고객(회사)명"), "CustNm,CorpNm"),
          SearchEntry(QStringLiteral("전화번호"), "TelNo,HPhoneNo"),
          SearchEntry(QStringLiteral("상품명"), "GoodNm"),
          SearchEntry(QStringLiteral("시리얼번호"), "SerialNo"),
          SearchEntry(QStringLiteral("계약번호"), "RentCd"),
          SearchEntry(GetGoodEtc3(), "B_CustNm"),
          SearchEntry(GetGoodEtc4(), "B_TelNo"),
          SearchEntry(GetGoodEtc9(), "OrderNm"),
          SearchEntry(GetGoodEtc10(), "OrderTelNo"),
          SearchEntry(QStringLiteral("비고사항"), "Remark")};
}

// The places here are the kind numbers: E_Dt 0, OutDt 1, InDt 2 and EditDt 3. ContractDateKinds
// changes only the order shown, not these numbers.
listcolumns::Columns RentalListFrame::ContractDateKindTable() {
  return {DateKindEntry(QStringLiteral("반납예정일"), "E_Dt"),
          DateKindEntry(QStringLiteral("반납완료일"), "OutDt"),
          DateKindEntry(QStringLiteral("출고일시"), "InDt"),
          DateKindEntry(QStringLiteral("수정일시"), "EditDt")};
}

// `tested` decides the order shown, while each number still comes from the table. With the
// contract table and "OutDt" before "E_Dt", the result starts with number 1 and then 0. A name
// that no date kind tests adds nothing.
QList<QPair<QString, int>> RentalListFrame::DateKindsOf(const listcolumns::Columns& table,
                                                      const QList<const char*>& tested) {
  QList<QPair<QString, int>> kinds;
  for (const char* name : tested) {
    int number = 0;
    for (const listcolumns::Column& c : table) {
      if (!c.Is(listcolumns::DateKind)) continue;
      if (c.Tested() == QLatin1String(name)) kinds << QPair<QString, int>{c.Caption(), number};
      // Counts every date kind passed, matching or not, but no other entries, which the test above
      // has already skipped.
      ++number;
    }
  }
  return kinds;
}

QList<QPair<QString, int>> RentalListFrame::DateKinds(int, int* selected) const {
  *selected = 0;
  QList<QPair<QString, int>> kinds;
  for (const QString& caption : listcolumns::Captions(table_, listcolumns::DateKind))
    kinds << QPair<QString, int>{caption, int(kinds.size())};
  return kinds;
}

// These rows carry no item data. TypeArg sends the row's place less one, so the order of the
// captions is part of what the procedures receive.
void RentalListFrame::FillTypeCombo() {
  CbType->clear();
  CbType->addItems({QStringLiteral("    --  대여구분  -- "), QStringLiteral("일반렌탈"), QStringLiteral("월렌탈"),
                    QStringLiteral("장기렌탈"), GetCouponRentalNm(), QStringLiteral("기타")});
  CbType->setCurrentIndex(0);
}

// The item data goes out as text through ItemTextArg, so the first method is sent as "0", which
// differs from the null of the title row.
void RentalListFrame::FillShipCombo(const QString& shipTitle) {
  FillFilter(CbItemCd(3), shipTitle,
             {{QStringLiteral("당사방문"), 0},
              {QStringLiteral("택배배송"), 1},
              {QStringLiteral("퀵서비스"), 2},
              {QStringLiteral("자체운반"), 3},
              {QStringLiteral("화물운송"), 4},
              {QStringLiteral("기타"), 5}});
}

void RentalListFrame::FillSendCombo() {
  FillFilter(CbItemCd(5), QStringLiteral("   --  발송여부 --"),
             {{QStringLiteral("미발송"), 1}, {QStringLiteral("발송완료"), 2}});
}

// A tab's place is the number sent to the procedures, so the captions must come in the order of
// those numbers.
void RentalListFrame::FillTabs(const QStringList& captions, int selected) {
  while (TabControl->count() > 0) TabControl->removeTab(0);
  for (const QString& c : captions) TabControl->AddTab(c);
  TabControl->SetTab(selected);
}

void RentalListFrame::FillOrderFilters(const QString& shipTitle) {
  FillTypeCombo();
  ResetCategoryCombos();
  FillShipCombo(shipTitle);
  FillSendCombo();
}

QStringList RentalListFrame::ContractTabs() {
  return {QStringLiteral("        전   체       "), QStringLiteral("       출 고 중       "),
          QStringLiteral("     반납중(미수)     "), QStringLiteral("      완 료(완납)     ")};
}

// On tab 2 the first kind in the box is OutDt with number 1, on tab 0 it is E_Dt with number 0.
// FilterChoice therefore reads the item data and not the place in the box.
QList<QPair<QString, int>> RentalListFrame::ContractDateKinds(int tab) {
  if (tab >= 2) return DateKindsOf(ContractDateKindTable(), {"OutDt", "E_Dt", "InDt", "EditDt"});
  return DateKindsOf(ContractDateKindTable(), {"E_Dt", "OutDt", "InDt", "EditDt"});
}

QString RentalListFrame::ActiveKey(bool* rows) const {
  *rows = fpSpread->MaxRows() > 0;
  if (!*rows) return QString();
  return GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow());
}

// The totals row and a grid without rows end the command without a message. `text` is shown only
// when the grid has rows but the active one has an empty key. Use `key` only after a true result.
bool RentalListFrame::RowKey(QString* key, const QString& text, const QString& title, int icon) const {
  if (IsTotalsRow(fpSpread->ActiveRow())) return false;
  bool rows = false;
  *key = ActiveKey(&rows);
  if (!rows) return false;
  if (key->isEmpty()) {
    MsgBox(text, vb::vbOKOnly + icon, title);
    return false;
  }
  return true;
}

// The title row gives -1 and adds nothing, and a number past the end of `columns` is ignored as
// well. The dates have hyphens here, unlike the "yyyyMMdd" of the procedure arguments.
void RentalListFrame::AddDayRange(QString* sql, QVariantList* params, const QStringList& columns) const {
  const int kind = CbDays->currentIndex() > 0 ? CbDays->currentData().toInt() : -1;
  if (kind < 0 || kind >= columns.size()) return;
  // On the column's own text, so that its index takes the range.
  QStringList conds;
  rentperiod::AddDayRange(conds, *params, columns[kind], DtpDt(0)->date().toString(QStringLiteral("yyyy-MM-dd")),
                          DtpDt(1)->date().toString(QStringLiteral("yyyy-MM-dd")));
  // Each condition is joined with AND, so the statement must already have a WHERE condition when
  // it comes in.
  for (const QString& c : conds) *sql += QStringLiteral(" AND ") + c;
}

// The result can be null, so callers must test it before use. A save reported by the form runs the
// same refresh as the search button.
Form* RentalListFrame::OrderForm(const QString& name) {
  Form* f = orderform::ByName(name);
  if (f) orderform::ConnectOpener(f, this, [this](const QString&) { BtnSerch_Click(); });
  return f;
}

// A key that is not a number becomes 0, since toLongLong returns 0 when it cannot convert.
void RentalListFrame::OpenOrderForEdit(const QString& key, bool variant) {
  orderform::OpenForEdit(this, key.toLongLong(), variant, [this](const QString&) { BtnSerch_Click(); });
}

void RentalListFrame::EditActiveOrder(const QString& title, bool variant) {
  QString key;
  if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), title, vb::vbExclamation))
    return;
  // Stored before the form opens, because a save there runs BtnSerch_Click, which ends by going
  // back to EditRow.
  EditRow = fpSpread->ActiveRow();
  Trap([&] { OpenOrderForEdit(key, variant); });
}

// The print right is tested before the row, so without it the user gets no message about choosing
// a row.
void RentalListFrame::PrintActiveRow(const QString& module, const char* member, const QString& title,
                                     const QString& text) {
  if (!CheckRightPrint(module)) return;
  QString key;
  if (!RowKey(&key, text, title, vb::vbCritical)) return;
  Trap([&] { CallScreenService(QString::fromLatin1(rentallists::kDocumentsScreen), member, {key}); });
}

// Sets no Trap of its own, unlike the print and SMS commands, so an exception from the service
// goes on to the caller. QStringList(20) is a list of twenty empty strings, not one holding the
// text "20".
void RentalListFrame::MailGrid(int nameCol, int cols) {
  CallScreenService(QString::fromLatin1(rentallists::kMessagingScreen), "SendEMailGrid",
                    {QVariant::fromValue<QObject*>(fpSpread), nameCol, cols, QString(), QString(), QStringList(20)});
}

// The columns are looked up by field name, so they follow the layout when columns are moved.
void RentalListFrame::SendGridSms(const char* nameField, const char* phoneField) {
  Trap([&] { SendSMSGrid(fpSpread, 1, ColumnOf(nameField), ColumnOf(phoneField), false, 0); });
}

void RentalListFrame::ExportList(const QString& module, const QString& title) {
  listwindow::ExportGrid(fpSpread, this, module, title);
}

void RentalListFrame::CloseList() { listwindow::CloseWindow(this); }

// Does nothing while the busy flag is set, which keeps filter changes made by code from searching.
// The grid is laid out anew each time, and the search runs only if that step succeeded. The active
// row is restored in either case.
void RentalListFrame::BtnSerch_Click() {
  if (gBusy != 0) return;
  if (!RefreshAllowed()) return;
  if (Trap([this] { LayoutGrid(); })) OnConnection([this] { SearchList(); });
  SetActiveRow(EditRow);
}

void RentalListFrame::WhileLoading(const std::function<bool(BusyGuard&)>& search) {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  DataLoading->show();
  // repaint draws the notice at once. The search holds up the event loop, so a normal update would
  // appear only after the search had ended.
  DataLoading->repaint();
  try {
    // On false the pointer and the notice are left as the report set them, and the guard's
    // destructor ends the busy state.
    if (!search(busy)) return;
  } catch (...) {
    DataLoading->hide();
    // A search may have stopped the grid's drawing while it filled rows, and the exception skips
    // the line that would have turned it on again.
    fpSpread->SetReDraw(true);
    throw;
  }
  SetMousePointer(vbDefault);
  busy.Release();
  DataLoading->hide();
}

// A search that gets false here should itself return false, so that WhileLoading takes the path
// for a refusal already reported.
bool RentalListFrame::MayRead(const QString& module) {
  if (CheckRightRead(module)) return true;
  DataLoading->hide();
  DBErrorMessage(0, QString());
  return false;
}

// Expects `rs` to stand on a record and `counters` to have no more entries than the panels made in
// the constructor; panels beyond the list keep their text. A value of 1234 with the unit "건" shows
// as the label followed by "1,234건".
void RentalListFrame::ShowCounters(const adodb::Recordset& rs, const QList<Counter>& counters, bool zeroWhenEmpty,
                                   const QString& prefix) {
  for (int i = 0; i < counters.size(); ++i) {
    const Counter& c = counters[i];
    QString value = CounterText(rs.Value(QString::fromLatin1(c.column)));
    if (zeroWhenEmpty && value.isEmpty()) value = QStringLiteral("0");
    PlMain(i)->setText(prefix + QString::fromUtf8(c.label) + value + QString::fromUtf8(c.unit));
  }
}

void RentalListFrame::SetActiveRow(qint32 row) {
  // No row stored yet, or fewer rows than before: the grid keeps its own cursor.
  TrapSilently([&] {
    if (row >= 1 && row <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, row);
  });
}

void RentalListFrame::Form_Load() {
  // Held for the whole load, so that filling tabs and combos does not set off searches before the
  // window is ready.
  BusyGuard busy(this);
  Trap([this] {
    // The paging controls are optional: a window without them has no cbViewCount and skips this.
    if (cbViewCount) listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
    LoadFilters();
    ActivateCount = 0;
    // Set after LoadFilters, so today replaces any date range the window's own part has set.
    DtpDt(0)->setDate(appclock::Today());
    DtpDt(1)->setDate(appclock::Today());
  });
}

void RentalListFrame::Form_FirstActivate() {
  // Form_Activate counts the activations, so this body runs only until the first one is counted.
  // Form_Load sets the count back to 0, which makes a reloaded window fill and search again.
  if (ActivateCount != 0) return;
  SetMousePointer(vbHourglass);
  {
    // FillCombos changes combos whose signals lead to BtnSerch_Click. The flag stops those
    // refreshes, and SearchList is called directly because BtnSerch_Click would return under the
    // flag too.
    BusyGuard busy;
    OnConnection([this] {
      FillCombos();
      SearchList();
    });
  }
  SetMousePointer(vbDefault);
}

// Handed out as separate functions so that an override of FillCombos can run just some of them or
// put its own between. They capture this window and must not outlive it.
QList<std::function<void()>> RentalListFrame::ComboFillers() {
  return {
      [this] {
        SetComboGoodClass(CbItemCd(0), 1, QString(), QStringLiteral("    --  대분류 --"), QString(), QStringLiteral("1"));
      },
      [this] { SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_); },
      [this] {
        SetComboBasicCode(CbItemCd(4), QStringLiteral("15"), QString(), QStringLiteral("   --  고객등급 --"),
                          QStringLiteral("1"));
      },
      [this] {
        SetComboBasicCode(CbItemCd(6), QStringLiteral("21"), QString(),
                          QStringLiteral("   --  ") + GetGoodEtc5() + QStringLiteral(" --"), QStringLiteral("1"));
      },
  };
}

void RentalListFrame::FillCombos() {
  for (const auto& fill : ComboFillers()) fill();
  // A user who belongs to a branch cannot choose another. BranchArg applies the same rule and
  // sends the user's own branch whatever the combo shows.
  CbAgent->setEnabled(gAgentCd == 0);
}

void RentalListFrame::Form_Activate() { ++ActivateCount; }

// isHidden tells whether the panel itself was hidden. isVisible would also be false while the
// window around it is not shown.
bool RentalListFrame::DetailPanelOpen() const { return !PlSubSerchBar->isHidden(); }

void RentalListFrame::BtnSerchSub_Click() {
  if (gBusy != 0) return;
  if (!DetailPanelOpen()) {
    PlSubSerchBar->show();
    Form_Resize();
  } else {
    ClosePanel();
  }
}

void RentalListFrame::BtnSerchSubClose_Click() {
  if (gBusy != 0) return;
  if (DetailPanelOpen()) ClosePanel();
}

// Closing resets every detailed filter to its title row; the grid keeps its
// rows until the next refresh.
void RentalListFrame::ClosePanel() {
  PlSubSerchBar->hide();
  Form_Resize();
  // Without the flag, each combo set back would call CbItemCd_Click, and those from index 3 on
  // would each start a refresh.
  BusyGuard busy;
  for (int i = 0; i <= 6; ++i)
    if (CbItemCd(i)->count() > 0) CbItemCd(i)->setCurrentIndex(0);
}

// Combos 3 to 6 refresh the list at once. The categories 0 to 2 only prepare the next level, so
// the user can narrow the choice down before searching.
void RentalListFrame::CbItemCd_Click(int index) {
  if (gBusy != 0) return;
  if (index >= 3) {
    BtnSerch_Click();
    return;
  }
  SetMousePointer(vbHourglass);
  // Filling the next level changes that combo's index, which would otherwise come back into this
  // handler.
  BusyGuard busy;
  Trap([&] {
    QComboBox* combo = CbItemCd(index);
    const bool chosen = combo->currentIndex() > 0;
    if (index == 0) {
      if (chosen) {
        // The return leaves only the lambda, so the mouse pointer is still set back at the end of
        // the method.
        if (!OnConnection([&] {
              SetComboGoodClass(CbItemCd(1), 2, QString(), kRentalListFrameMiddleTitle,
                                CategoryCode(combo->currentData()), QStringLiteral("1"));
            }))
          return;
        if (selectFirstMiddle_ && CbItemCd(1)->count() > 1) CbItemCd(1)->setCurrentIndex(1);
      } else {
        ResetCategoryCombos();
      }
    } else if (index == 1) {
      if (chosen) {
        OnConnection([&] {
          SetComboGoodClass(CbItemCd(2), 3, QString(), kRentalListFrameSmallTitle, CategoryCode(combo->currentData()),
                            QStringLiteral("1"));
        });
      } else {
        FillFilter(CbItemCd(2), kRentalListFrameSmallTitle);
      }
    } else if (chosen) {
      // The small category is the last level, so nothing is left to fill and the focus moves on to
      // the search button.
      BtnSerch->setFocus();
    }
  });
  SetMousePointer(vbDefault);
}

// `selected` counts the title row as 0, so 1 is the first date kind. With ContractDateKinds on tab
// 2 the item data runs 999, 1, 0, 2, 3.
void RentalListFrame::FillDateKinds(int tab) {
  int selected = 0;
  const auto kinds = DateKinds(tab, &selected);
  BusyGuard busy;
  CbDays->clear();
  CbDays->addItem(QStringLiteral("- 일시검색 -"), 999);
  for (const auto& k : kinds) CbDays->addItem(k.first, k.second);
  CbDays->setCurrentIndex(selected);
}

void RentalListFrame::TabControl_Click() {
  if (gBusy != 0) return;
  // Comes before the refresh, because the search reads the date kind from this box. The kind
  // chosen on the previous tab is replaced by the new tab's default.
  FillDateKinds(TabControl->Tab());
  BtnSerch_Click();
}

void RentalListFrame::fpSpread_DblClick(int, int) { BtnFunc_Click(kCmdEdit); }

void RentalListFrame::Form_Resize() {
  TrapSilently([this] {
    DataLoading->adjustSize();
    // Centres the notice: 200 wide in a window of 800, it starts at (800 - 200) / 2 = 300.
    DataLoading->move((width() - DataLoading->width()) / 2, (height() - DataLoading->height()) / 2);
  });
}

// The list closes the order form only when that form was opened by this list;
// a form a board or the delivery list opened stays open.
void RentalListFrame::Form_Unload(bool&) {
  // Has its own trap, so a failure to close the connections does not keep the order forms from
  // being closed.
  TrapSilently([] { DBCloseAll(); });
  for (const char* editor : {"dlgUpdateOrderCorlin", "dlgUpdateOrderStep2"}) {
    TrapSilently([&] {
      Form* f = forms::Find(QString::fromLatin1(editor));
      if (!f || !f->IsLoaded()) return;
      // pFrm holds the opener's name. On a form without that property it reads as an empty string,
      // which does not match this list.
      if (f->property("pFrm").toString() == Name()) f->Unload();
    });
  }
}

rentallists::Filter RentalListFrame::FilterChoice() const {
  rentallists::Filter f;
  f.search = SearchChoice();
  // The procedures take the kind's number, whatever its place in the box on this tab.
  const int kind = CbDays->currentIndex() >= 0 ? CbDays->currentData().toInt() : 999;
  // Shifts the number so that 0 can mean no date kind: item data 0 gives 1 and 3 gives 4, while
  // 999 and an empty box give 0.
  f.search.dayKind = kind >= 0 && kind != 999 ? kind + 1 : 0;
  f.tab = qMax(0, TabControl->Tab());
  f.type = TypeArg();
  f.large = CategoryArg(0);
  f.middle = CategoryArg(1);
  f.small = CategoryArg(2);
  f.ship = ItemTextArg(3);
  f.grade = ItemIntArg(4);
  f.send = ItemTextArg(5);
  f.carrier = ItemIntArg(6);
  f.branch = BranchArg();
  return f;
}

// Row 1 goes out as the text "0" and row 5 as "4"; the title row gives null.
QVariant RentalListFrame::TypeArg() const {
  const int pos = CbType->currentIndex();
  return pos > 0 ? QVariant(QString::number(pos - 1)) : QVariant();
}

QVariant RentalListFrame::CategoryArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(CategoryCode(c->currentData())) : QVariant();
}

QVariant RentalListFrame::ItemTextArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(c->currentData().toString()) : QVariant();
}

// The same choice as ItemTextArg but sent as a number, as the customer level and the carrier are.
QVariant RentalListFrame::ItemIntArg(int index) const {
  const QComboBox* c = CbItemCd(index);
  return c->currentIndex() > 0 ? QVariant(c->currentData().toLongLong()) : QVariant();
}

QVariant RentalListFrame::BranchArg() const {
  if (gAgentCd != 0) return OwnBranchArg();
  return CbAgent->currentIndex() > 0 ? QVariant(CbAgent->currentData().toLongLong()) : QVariant();
}

// The number of search slots follows the table laid out last, so `dateKinds` and that table must
// both fit the procedure called.
QVariantList RentalListFrame::FilterArguments(int dateKinds) const {
  return rentallists::ProcedureArguments(FilterChoice(), int(listcolumns::Captions(table_, listcolumns::Search).size()),
                                         dateKinds);
}

QVariant RentalListFrame::OwnBranchArg() { return gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant(); }

QVariant RentalListFrame::ChosenData(const QComboBox* combo) {
  return combo->currentIndex() > 0 ? combo->currentData() : QVariant();
}

