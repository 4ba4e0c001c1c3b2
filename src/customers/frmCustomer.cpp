/*
 * Shows the paged customer list with its search, filters, counters and rental side panel, and
 * starts the commands for editing, deleting, printing, exporting and messaging. CustomerColumns
 * describes the grid columns together with the search fields and date kinds, and code finds
 * columns by field name through ColumnOf. A search turns the user's choices into one set of 28
 * arguments, uses it first for the counters and the total and then for the page of rows. The
 * functions in customerlists and the CustomerListFrame methods hold the parts that do not depend
 * on this one window. Saving in the editor calls back into the search, so the list is read again.
 */
#include "customers/frmCustomer.h"

#include "messaging/ModMakeEMail.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListPaging.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/ScreenOpening.h"
#include "customers/dlgUpdateCustomer.h"
#include "goods/MakeExcel.h"
#include "goods/dlgUpdateView.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "staff/StaffCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <memory>

using namespace vb;

FORM_FACTORY(frmCustomer);

namespace {

const QString kCustomerTitle = QStringLiteral("고객관리");
const QString kCustomerModule = QStringLiteral("C0000");
constexpr int kCustomerCmdSendSms = 6;
constexpr int kCustomerCmdSendMail = 7;
constexpr int kCustomerCmdChangeLevels = 8;
constexpr int kCustomerCmdViewSettings = 9;
// These colours mark columns in the grids below. In the rental grid's table a colour of 0 stands
// for no colour of its own.
constexpr quint32 kCustomerYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kBlue = Spread::Rgb(241, 243, 250);
constexpr quint32 kOrange = Spread::Rgb(253, 241, 227);
constexpr quint32 kCustomerGrey = Spread::Rgb(247, 247, 247);

// This array and the next run in step: position i gives the caption, the result field and the box
// PlMain(i). The loops in SearchList count to six, so a change here has to be made in all three
// places.
const char* const kCustomerCounterPrefixes[] = {"전체고객 : ", "당일등록 : ", "정상고객 : ",
                                        "불량고객 : ", "금일 생일자 : ", "금일 기념일 : "};
const char* const kCustomerCounterColumns[] = {"CustType0", "CustType3", "CusStatus0", "CusStatus1", "BirthDtCnt", "MarryDtCnt"};


QString People(const QString& value) {
  // The English locale fixes the comma as separator whatever the system uses: "1234" becomes
  // "1,234 명". Empty text converts to 0 and shows as "0 명".
  return QLocale(QLocale::English).toString(value.trimmed().toLongLong()) + QStringLiteral(" 명");
}

QPixmap Badge(const QString& text, const QColor& back) {
  // A QPixmap needs a running GUI application, so badges are drawn when a window asks for them and
  // not as static data.
  QPixmap p(42, 16);
  p.fill(back);
  QPainter painter(&p);
  painter.setPen(Qt::white);
  painter.drawText(p.rect(), Qt::AlignCenter, text);
  return p;
}

}  // namespace

// --- shared by the customer lists ---------------------------------------------------

namespace customerlists {

QList<QPixmap> StatusPictures() {
  // The position is the status code: 0 gives the first picture, 1 the second. ShowStatusPictures
  // indexes the list with the code directly, so the order must not change.
  return {Badge(QStringLiteral("정상"), QColor(0, 0, 128)), Badge(QStringLiteral("탈퇴"), QColor(255, 128, 0))};
}

// Copies the rows whose consent cell reads "1" with all their columns, so column numbers of the
// source stay valid in the copy. A uniqueKeyCol above 0 keeps only the first row of each key:
// consenting rows with keys 5, 5 and 7 give two rows.
void CopyConsenting(Spread* grid, int consentCol, Spread* into, int uniqueKeyCol) {
  into->SetMaxCols(grid->MaxCols());
  into->SetMaxRows(0);
  QSet<QString> seen;
  int n = 0;
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    // An empty cell is no consent; only the exact text "1" lets a row through.
    if (GetCellText(grid, consentCol, r) != QLatin1String("1")) continue;
    if (uniqueKeyCol > 0) {
      const QString key = GetCellText(grid, uniqueKeyCol, r);
      if (seen.contains(key)) continue;
      seen.insert(key);
    }
    // The row is counted only after both checks have passed, so skipped rows leave no gaps in the
    // copy.
    into->SetMaxRows(++n);
    for (int c = 1; c <= grid->MaxCols(); ++c) into->SetText(c, n, grid->GetText(c, r));
  }
}

// Passing 0 as the key column switches the duplicate check off, so repeated customers stay in the
// copy.
void CopyConsenting(Spread* grid, int consentCol, Spread* into) { CopyConsenting(grid, consentCol, into, 0); }

void SendConsentingMail(Spread* grid, int nameCol, int mailCol, int consentCol) {
  // The working grid has no parent, so the unique_ptr is its only owner and deletes it on return.
  // Whatever receives the raw pointer must be done with it by then.
  auto copy = std::make_unique<Spread>(nullptr);
  CopyConsenting(grid, consentCol, copy.get(), 0);
  messaging::SendEMailGrid(copy.get(), nameCol, mailCol, QString(), QString());
}

void SendConsentingSms(Spread* grid, int keyCol, int nameCol, int phoneCol, int consentCol) {
  auto copy = std::make_unique<Spread>(nullptr);
  // Unlike the mail, the key column is passed for duplicates here: a customer who appears in
  // several rows gets one text message.
  CopyConsenting(grid, consentCol, copy.get(), keyCol);
  SendSMSGrid(copy.get(), keyCol, nameCol, phoneCol, false, 0);
}

void ChangeLevels() {
  Trap([] { screens::ShowModal(QStringLiteral("dlgUpdateCustomerLevel")); });
}

void EditCustomer(qint64 key, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateCustomer>();
    // The window is loaded before its captions are set and before the record is read. pboolAdd is
    // cleared ahead of the read as well, so the editor treats the customer as a stored one and not
    // as a new entry.
    editor.Load();
    editor.SetCaption(QStringLiteral("고객 수정"));
    editor.PLTitle->setText(QStringLiteral("고객 수정"));
    editor.Label6->setText(QStringLiteral("고객 수정"));
    editor.pboolAdd = false;
    editor.ConnectOpener(opener, name, std::move(onSaved));
    editor.Sp_GetCustomer(int(key));
  });
}

void EditChosenCustomer(Spread* grid, int keyCol, int row, QObject* opener, const QString& name,
                        OpenerLink::OnSaved onSaved, int* selRow) {
  // An empty key means there is no customer in that row, so the user is asked to choose one and
  // the editor is not opened.
  const QString key = GetCellText(grid, keyCol, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("고객 수정"));
    return;
  }
  // The row is noted only once it is known to hold a customer. AfterRefresh uses it to put the
  // cursor back when the save has refreshed the list.
  if (selRow) *selRow = row;
  EditCustomer(key.toLongLong(), opener, name, std::move(onSaved));
}

void InitListGrid(Spread* grid, int cols) {
  InitSpread(grid);
  grid->SetColsFrozen(5);
  // Row 0 is the title row and -1 stands for all data rows, so both heights have to be set.
  grid->SetRowHeight(0, 18);
  grid->SetRowHeight(-1, 18);
  grid->SetMaxCols(cols);
}

void LoadRentHistory(Spread* PLViewMac, qint64 key) {
  // A recordset of its own leaves the shared one alone. The grid gets data only if the query
  // opened; otherwise it keeps the rows it had.
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, QStringLiteral("EXEC sR_CustomerRentHistory ?"), {key})) PLViewMac->SetDataSource(rs.Data());
}

void LayoutRentHistoryGrid(Spread* s) {
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetColWidth(0, 3);
  s->SetMaxCols(6);
  // Entry i belongs to column i + 2, since column 1 holds the rental's key and is hidden at the
  // end. An align or colour of 0 leaves the grid's default.
  const struct {
    const char* title;
    double width;
    int align;
    bool number;
    quint32 colour;
  } cols[] = {{"상태", 8, 2, false, kCustomerYellow},
              {"대여기간", 17, 2, false, kBlue},
              {"상품명", 14, 0, false, 0},
              {"총정산금액", 9, 0, true, 0},
              {"미수금액", 8, 0, true, 0}};
  for (int i = 0; i < 5; ++i) {
    const int col = i + 2;
    s->SetText(col, 0, QString::fromUtf8(cols[i].title));
    s->SetColWidth(col, cols[i].width);
    if (cols[i].align) SetColAlign(s, col, cols[i].align);
    if (cols[i].number) SetColNumber(s, col);
    if (cols[i].colour) SetCellColor(s, col, -1, cols[i].colour, 0);
  }
  s->SetMaxRows(0);
  HideCol(s, 1);
}

}  // namespace customerlists

// --- the window -----------------------------------------------------------------------

frmCustomer::frmCustomer()
    : CustomerListFrame({.name = QStringLiteral("frmCustomer"),
                 .title = kCustomerTitle,
                 // The read right is the list's own (MayList): a refused
                 // refresh has laid the grid out empty first.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddCustomer(); }, false, kCustomerModule},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosenCustomer(QString()); }, false, kCustomerModule},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteChosenCustomer(QStringLiteral("님을 삭제하시겠습니까.?")); }, false,
                               kCustomerModule},
                              {kCustomerCmdChangeLevels, "일괄변경", 0, Right::Update, [] { customerlists::ChangeLevels(); }, false,
                               kCustomerModule},
                              {kCmdExcel, "EXCEL ", Qt::Key_F6, Right::Print, [this] { ExportList(); }, false, kCustomerModule},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print,
                               [this] { listwindow::PrintGrid(fpSpread, kCustomerModule); }, false, kCustomerModule},
                              {kCustomerCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendConsentingSms(); }, false, kCustomerModule},
                              {kCustomerCmdSendMail, "메일발송", 0, Right::Etc, [this] { SendConsentingMail(); }, false, kCustomerModule},
                              {kCustomerCmdViewSettings, "보기설정", 0, Right::Update,
                               [this] { ShowViewSettings(1, *this, fpSpread, [this] { UseColView(); }); }, false,
                               kCustomerModule},
                              {kCmdClose, "닫기(E)"}},
                 .daysTitle = QStringLiteral(" - 일시검색 -"),
                 .rowHeight = 18,
                 .frozen = 5,
                 .counters = [] {
                   // The boxes start with a count of zero, so they read properly before the first
                   // search has filled them.
                   QStringList counters;
                   for (const char* prefix : kCustomerCounterPrefixes)
                     counters << QString::fromUtf8(prefix) + QStringLiteral("0 명");
                   return counters;
                 }(),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  PlMain(2)->setStyleSheet(QStringLiteral("color: rgb(0,0,64)"));
  PlMain(3)->setStyleSheet(QStringLiteral("color: rgb(128,0,0)"));
  CbStatus = AddFilter();
  CbCorpType = AddFilter();
  CbAgent = AddFilter();
  ChkView = new QCheckBox(QStringLiteral("대여내역 보기"), this);
  AddAboveGrid(ChkView);
  // The clicked customer's rentals beside the grid, the pages under both.
  PLViewMac = new Spread(this);
  PLViewMac->setObjectName(QStringLiteral("PLViewMac"));
  PLViewMac->hide();
  // The panel is created hidden and shows up only when the user ticks the box for the rental
  // history.
  SetSidePanel(PLViewMac);
  AddPageFooter(listpaging::Buttons::AroundPage);
  ImgStatus = customerlists::StatusPictures();
  layoutOnRefresh = true;

  // clicked fires for the user's own action only; setting the box from code does not open or close
  // the panel.
  connect(ChkView, &QCheckBox::clicked, this, [this] { ChkView_Click(); });
  connect(fpSpread, &Spread::Click, this, [this] { Grid_Click(); });
}

void frmCustomer::LoadFilters() {
  customerlists::LayoutRentHistoryGrid(PLViewMac);
  // The list opens on entry 1, the active customers, while the customer kind starts on its title
  // row and so filters nothing.
  SetChoices(CbStatus, {QStringLiteral("    - 상 태 -"), QStringLiteral("정상"), QStringLiteral("탈퇴")}, 1);
  SetChoices(CbCorpType, {QStringLiteral(" - 고객구분 -"), QStringLiteral("개인"), QStringLiteral("사업자")}, 0);
  listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
}

void frmCustomer::FillCombos() {
  // The first tab stands for all levels and has no entry in tabLevels. Tabs and list are emptied
  // together, because tab n is looked up as tabLevels[n - 1].
  ResetTabs({QString(5, u' ') + QStringLiteral("전 체") + QString(5, u' ')});
  tabLevels.clear();
  DBReadRows(QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '15' AND IsUse = '1' "
                            "ORDER BY OrderKey, BasicCd"),
             {}, [this](const adodb::Cursor& row) {
               TabControl->AddTab(QString(5, u' ') + row.Text(QStringLiteral("Value1")).trimmed() + QString(4, u' '));
               // Added right after its tab, so both keep the same order; a tab without its number
               // would shift the level of every tab behind it.
               tabLevels << row.Text(QStringLiteral("BasicCd")).trimmed().toLongLong();
             });
  // A user who belongs to a branch gets that branch chosen; with branch 0 nothing is chosen
  // beforehand.
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
}

// --- grids --------------------------------------------------------------------------

namespace {

// The grid's columns, bound to sR_Customer_CTE's fields by name; the payer's
// four captions are the setup's labels. The search fields and the date kinds
// come first, in the order of the list procedures' arguments (1-12 and
// 13-24): the entry chosen names the argument.
listcolumns::Columns CustomerColumns() {
  namespace lc = listcolumns;
  // Entries with NoColumn offer a search field or a date kind but take no place in the grid. Their
  // order matters, because the position of the chosen one decides which procedure argument is
  // filled.
  constexpr unsigned kField = lc::Search | lc::NoColumn, kDay = lc::DateKind | lc::NoColumn;
  // The table is built anew on each call, as some captions are labels read from the setup.
  // CustStatus and CustStatusNm look alike: the first cell gets the picture, the second keeps the
  // name as hidden text.
  return {
      {"고객성명", nullptr, 0, kField, "CustNm"},
      {"고객번호", nullptr, 0, kField, "CustCd"},
      {"주민/사업", nullptr, 0, kField | lc::Dashless, "JuminNo"},
      {"전화번호", nullptr, 0, kField | lc::Dashless, "TelNo,HPhoneNo"},
      {"팩스번호", nullptr, 0, kField | lc::Dashless, "FaxNo"},
      {"사업자명", nullptr, 0, kField, "CorpNm"},
      {"대표자명", nullptr, 0, kField, "RePreNm"},
      {"주소", nullptr, 0, kField, "Address1,Address2"},
      {"이메일", nullptr, 0, kField, "MailAddr"},
      {GetGoodEtc3(), nullptr, 0, kField, "BCustNm"},
      {"계좌(카드)번호", nullptr, 0, kField | lc::Dashless, "AccountNo"},
      {"비고사항", nullptr, 0, kField, "Remark"},
      {"등록일시", nullptr, 0, kDay, "RegDt"},
      {"수정일시", nullptr, 0, kDay, "EditDt"},
      {"계약시작일", nullptr, 0, kDay, "ConStartDt"},
      {"계약종료일", nullptr, 0, kDay, "ConEndDt"},
      {"생일", nullptr, 0, kDay, "BirthDt"},
      {"결혼기념일", nullptr, 0, kDay, "MarryDt"},
      {"번호", "CustCd", 8.5, lc::Key},
      {"상태", "CustStatus", 6, lc::Centred},
      {"상태", "CustStatusNm", 8, lc::Centred, nullptr, kCustomerYellow},
      {"구분", "CustTypeNm", 8, lc::Centred, nullptr, kBlue},
      {"고객성명", "CustNm", 15, 0, nullptr, kCustomerYellow},
      {"주민/사업", "JuminNo", 11},
      {"전화번호", "TelNo", 11},
      {"휴대전화", "HPhoneNo", 11},
      {"팩스번호", "FaxNo", 11},
      {"사업자명", "CorpNm", 15},
      {"대표자명", "RePreNm", 10},
      {"고객등급", "CustLevelNm", 10, lc::Centred, nullptr, kCustomerYellow},
      {"렌탈건수", "RENT_CNT", 8, lc::Number, nullptr, kBlue},
      {"렌탈금액", "RENT_AMT", 8, lc::Number, nullptr, kBlue},
      {"미수금액", "T_DelayAmt", 8, lc::Number, nullptr, kOrange},
      {"잔여포인트", "RePoint", 9, lc::Number},
      {"사업자구분", "CorpTypeNm", 9, lc::Centred, nullptr, kCustomerGrey},
      {"계산서", "TaxTypeNm", 9, lc::Centred, nullptr, kOrange},
      {"결제일", "PayDt", 8.5, lc::Centred},
      {"가입경로", "JoinPathNm", 10},
      {"주소", "Address", 40},
      {"업태", "UpTae", 9},
      {"종목", "JongMok", 9},
      {"생일", "BirthDt", 10, lc::Centred},
      {"기념일", "MarryDt", 10, lc::Centred},
      {"영업소", "AgentNm", 10},
      {GetGoodEtc3(), "BCustNm", 10},
      {GetGoodEtc11(), "BJuminNo", 11},
      {GetGoodEtc4(), "BTelNo", 11},
      {GetGoodEtc12(), "BHPhoneNo", 11},
      {"이메일", "MailAddr", 20},
      {"월대여료", "PayAmt", 8, lc::Number},
      {"납부방식", "PayTypeNm", 10, lc::Centred},
      {"결제기관", "BankNm", 10},
      {"예금주명", "DepositNm", 10},
      {"주민번호", "PayJuminNo", 12},
      {"계좌번호", "AccountNo", 15},
      {"비고사항", "Remark", 40},
      {"등록자", "AdminNm", 8, lc::Centred},
      {"등록일시", "RegDt", 18},
      {"수정자", "UpdateAdminNm", 8, lc::Centred},
      {"수정일시", "EditDt", 18},
      {QString(), "OK_SMS"},
      {QString(), "OK_Mail"},
  };
}

}  // namespace

void frmCustomer::LayoutGrid() {
  Spread* s = fpSpread;
  // Drawing is off while columns are set up and hidden, so the user does not see them appear and
  // vanish.
  s->SetReDraw(false);
  UseColumns(CustomerColumns());
  ListFrame::LayoutGrid();
  SetColAlign(s, KeyColumn(), 1);  // the number to the right
  // The fixed hidden columns come before the user's view settings, and UseColView is given the
  // same list so that its flags leave them alone.
  for (int c : NeverShown()) HideCol(s, c);
  UseColView();
  s->SetReDraw(true);
}

// Columns the layout keeps hidden whatever the flags say: the status name
// beside its picture and the two consents the hand-offs read.
QList<int> frmCustomer::NeverShown() const {
  // Hidden columns still hold their data; the consent columns are read when text messages and
  // mails are sent, so they may be hidden but not removed.
  return {ColumnOf("CustStatusNm"), ColumnOf("OK_SMS"), ColumnOf("OK_Mail")};
}

// Also runs as the callback of the view settings window, without a new layout. It therefore has to
// pass the never-shown columns itself.
void frmCustomer::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("Cust"), NeverShown()); }

void frmCustomer::ShowStatusPictures() {
  const int col = ColumnOf("CustStatus");
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    const QString code = GetCellText(fpSpread, col, r);
    // Only 0 and 1 have a picture, so the check also keeps the index inside ImgStatus. Any other
    // value stays in the cell as text.
    if (code == QLatin1String("0") || code == QLatin1String("1"))
      TrapSilently([&] { SetCellPicture(fpSpread, col, r, ImgStatus.at(code.toInt())); });
  }
}

void frmCustomer::SetMakeExcelFunc() {
  listwindow::ExportWithStatusText(fpSpread, this, kCustomerTitle);
}

// --- search and paging ------------------------------------------------------------------

QVariantList frmCustomer::Arguments(const Filter& f) {
  // The 28 places are 12 search fields, 6 date kinds with a first and a last day each, and 4
  // filters: 12 + 12 + 4. Places nobody fills stay null.
  QVariantList a(28);
  // The chosen entry names the argument: the search fields first, then a
  // pair of days for each date kind.
  const int after = listquery::PutSearchArguments(CustomerColumns(), f.search, a);
  // Entry 0 is the title and sets no filter, so the code is the index less one: "탈퇴" at index 2 is
  // passed as "1". The customer kind below works the same way.
  if (f.status > 0) a[after] = QString::number(f.status - 1);
  if (f.custType > 0) a[after + 1] = QString::number(f.custType - 1);
  // Level and branch are optional values, so a filter left out stays apart from one whose number
  // happens to be 0.
  if (f.level) a[after + 2] = *f.level;
  if (f.branch) a[after + 3] = *f.branch;
  return a;
}

listquery::Query frmCustomer::Query(const Filter& f) {
  return {QStringLiteral("EXEC sR_Customer_CTE"), Arguments(f)};
}

frmCustomer::Filter frmCustomer::Choices() const {
  Filter f{SearchChoice(), CbStatus->currentIndex(), CbCorpType->currentIndex()};
  const int tab = TabControl->Tab();
  // Tab 0 shows all levels and leaves the filter unset; the upper bound guards against a tab
  // without a number in tabLevels.
  if (tab >= 1 && tab <= tabLevels.size()) f.level = tabLevels.at(tab - 1);
  // The title row and the entry with the value 9999 both mean that no branch is passed.
  if (CbAgent->currentIndex() > 0 && CbAgent->currentData().toLongLong() != 9999)
    f.branch = CbAgent->currentData().toLongLong();
  return f;
}

QVariantList frmCustomer::FilterArguments() const { return Arguments(Choices()); }

bool frmCustomer::MayList() const {
  if (CheckRightRead(kCustomerModule)) return true;
  DBErrorMessage(0, QString());
  return false;
}

void frmCustomer::SearchList() {
  // The same arguments serve the counters and the page, so the total used for paging always fits
  // the rows that are listed.
  const listquery::Query q = Query(Choices());
  qint64 total = 0;
  DBReadRows(QStringLiteral("EXEC sGet_CustomerSUM_CTE ") + listwindow::ParamMarks(28), q.args,
             [&](const adodb::Cursor& row) {
               // The total starts at 0 and stays there if the query gives no row, which leaves the
               // paging with nothing to show.
               total = row.Text(QStringLiteral("CustType0")).trimmed().toLongLong();
               for (int i = 0; i < 6; ++i)
                 PlMain(i)->setText(QString::fromUtf8(kCustomerCounterPrefixes[i]) +
                                    People(row.Text(QLatin1String(kCustomerCounterColumns[i]))));
             });
  // Without the right to see sums the boxes are hidden, but the query above still has to run
  // because the paging needs its total.
  const bool sums = CheckRightReadSum(kCustomerModule);
  for (int i = 0; i < 6; ++i) PlMain(i)->setVisible(sums);
  const listpaging::Page page = listpaging::ReadPage(cbViewCount, cbPage, cmdMovePage, total, PageAsked(), q.sql, q.args,
                                                     fpSpread, kCustomerTitle, [](const QStringList& names) {
                                                       return listcolumns::FieldsOf(names, CustomerColumns());
                                                     });
  // The customer's and the payer's resident numbers.
  for (const char* field : {"JuminNo", "PayJuminNo"}) MaskListResidentNoColumn(fpSpread, ColumnOf(field));
  // Keeps the range of rows this page was asked for, as ReadPage worked it out from the total and
  // the chosen page size.
  askedFirst_ = page.firstRow;
  askedLast_ = page.lastRow;
  // Comes after the page is read, since the pictures are chosen from the status codes in the
  // filled cells.
  ShowStatusPictures();
}

void CustomerListFrame::AfterRefresh() {
  TrapSilently([this] {
    // The list may have become shorter since the row was noted, after a deletion or under another
    // filter, so the row is used only if it still exists.
    if (nSelRow >= 1 && nSelRow <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, nSelRow);
  });
}

// --- rental history --------------------------------------------------------------------

void frmCustomer::ChkView_Click() {
  // A change made while the window is busy must not move the panel.
  if (gBusy != 0) return;
  PLViewMac->setVisible(ChkView->isChecked());
}

void frmCustomer::Grid_Click() {
  if (gBusy != 0 || !ChkView->isChecked()) return;
  bool isKey = false;
  // isKey stays false for an empty grid and for a cell that holds no number, since toLongLong
  // reports failure on empty text.
  if (fpSpread->MaxRows() > 0) GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()).toLongLong(&isKey);
  if (!isKey) {
    // Emptying the panel keeps the rentals of the customer clicked before from standing beside a
    // row that has none.
    ClearSpread(PLViewMac, true);
    return;
  }
  LoadRentHistory();
}

void frmCustomer::LoadRentHistory() {
  // Held until the method returns, so clicks that arrive during the query meet the busy check in
  // Grid_Click and do not start a second one.
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  const qint64 key = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()).toLongLong();
  OnConnection([&] { customerlists::LoadRentHistory(PLViewMac, key); });
  SetMousePointer(vbDefault);
}

// --- commands ------------------------------------------------------------------------------

void frmCustomer::AddCustomer() {
  OpenForNew<dlgUpdateCustomer>([this](dlgUpdateCustomer& editor) {
    // The callback runs after a save and searches again, so the new customer appears if it fits
    // the filters in force.
    editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmCustomer::ExportList() {
  // The export itself is handed over as a callback, so it runs when the export window asks for it
  // and works on the grid as it is then.
  ShowMakeExcel(this, QStringLiteral("frmCustomer"), [this] { SetMakeExcelFunc(); }, {});
}

// --- shared by the customer lists' windows ------------------------------------------

void CustomerListFrame::EditChosenCustomer(const QString& name) {
  // An empty list has no active customer, so the command ends quietly instead of asking the user
  // to choose one.
  if (fpSpread->MaxRows() == 0) return;
  // Passes the address of nSelRow, so the row is remembered only when an editor is really opened.
  // The callback then searches again and AfterRefresh returns to that row.
  customerlists::EditChosenCustomer(fpSpread, KeyColumn(), fpSpread->ActiveRow(), this, name,
                                    [this](const QString&) { BtnSerch_Click(); }, &nSelRow);
}

void CustomerListFrame::DeleteChosenCustomer(const QString& question) {
  if (fpSpread->MaxRows() == 0) return;
  namespace cl = customerlists;
  // The customer's name is put in front of the question handed in, so the user sees who is meant:
  // "삭제확인 : 홍길동" followed by "님을 삭제하시겠습니까.?". The name is taken from the active row, the one that
  // would be deleted.
  DeleteChosenRow({cl::kDeleteTitle,
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("CustNm"), fpSpread->ActiveRow()) +
                       question,
                   cl::kDeleteTitle, cl::kDeleted, cl::kDeleteChoose, DeleteTexts::Refresh::AfterQuestion},
                  cl::kDeleteCall);
}

void CustomerListFrame::SendConsentingSms() {
  // Uses the mobile number and not TelNo, and the consent for text messages; the mail below has a
  // consent column of its own, so a customer can allow one and refuse the other.
  customerlists::SendConsentingSms(fpSpread, KeyColumn(), ColumnOf("CustNm"), ColumnOf("HPhoneNo"), ColumnOf("OK_SMS"));
}

void CustomerListFrame::SendConsentingMail() {
  customerlists::SendConsentingMail(fpSpread, ColumnOf("CustNm"), ColumnOf("MailAddr"), ColumnOf("OK_Mail"));
}
