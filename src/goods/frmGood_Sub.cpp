/*
 * Runs the goods list: a paged grid with twelve counters, a category cascade, a detailed search
 * bar and commands that open editors for the chosen row. A search clears the grid and passes to
 * the frame's refresh; SearchList then reads the counters, checks the read right and reads one
 * page, and AfterRefresh draws the status icons and returns to the remembered row. Counters and
 * page share one positional argument list, so its order must match both procedures. Most handlers
 * give up while gBusy is set, and nCurRow carries the chosen row over an editor and the reload
 * after it.
 */
#include "goods/frmGood_Sub.h"

#include "core/DBConnect.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListPaging.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/ScreenOpening.h"
#include "goods/GoodCategory.h"
#include "goods/GoodsGrid.h"
#include "goods/MakeExcel.h"
#include "goods/dlgUpdateGood_Sub.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(frmGood_Sub);

namespace {

const QString kGoodSubTitle = QStringLiteral("상품관리");
const QString kGoodSubModule = QStringLiteral("B0002");
const QString kGoodSubLargeTitle = QStringLiteral("   -  대분류  -");
const QString kGoodSubMiddleTitle = QStringLiteral("   -  중분류  -");
const QString kGoodSubSmallTitle = QStringLiteral("   -  소분류  -");
constexpr quint32 kGoodSubTint = Spread::Rgb(241, 243, 250);

// The commands beyond the common ones.
constexpr int kGoodSubDeleteFound = 6;
// The command numbers are also the BtnFunc indices; the constructor sets the tooltip of the bulk
// delete through its number.
constexpr int kGoodSubViewSettings = 8;
// Runs parallel to kGoodSubCounterColumns: entry i is the caption for column i. The loops over the
// counters use a fixed 12, so both tables and those loops must change together.
const char* const kGoodSubCounterPrefixes[] = {"전체상품 : ", "당월등록 : ", "본사상품 : ", "지점상품 : ",
                                        "정  상 : ",   "수리중 : ",   "매  각 : ",   "폐  기 : ",
                                        "제  외 : ",   "내부용 : ",   "도난/파손 : ", "판매용 : "};
// GoodStatus7 has no entry of its own, because SearchList appends it to caption 10, which shows
// two numbers.
const char* const kGoodSubCounterColumns[] = {"TotalCnt",    "MonthCnt",    "ACnt1",       "ACnt2",
                                       "GoodStatus0", "GoodStatus1", "GoodStatus2", "GoodStatus3",
                                       "GoodStatus4", "GoodStatus5", "GoodStatus6", "GoodStatus8"};

// Groups the digits in the English way whatever the system locale: "1234" gives "1,234 개". An
// empty or non-numeric value converts to 0 and gives "0 개".
QString CountText(const QString& value) {
  return QLocale(QLocale::English).toString(value.trimmed().toLongLong()) + QStringLiteral(" 개");
}

// The chosen row's item data, or NULL on the title row or with no row.
QVariant ChosenKey(const QComboBox* combo) {
  if (combo->currentIndex() <= 0) return QVariant();
  return combo->currentData().toLongLong();
}

// Category combos keep the code as a number in the item data, and CodeOf turns it back into the
// code text the procedures take. NULL means no filter on that level.
QVariant ChosenCategory(const QComboBox* combo) {
  if (combo->currentIndex() <= 0) return QVariant();
  return goodcat::CodeOf(combo->currentData().toLongLong());
}

// The 12-pixel circle starts at 1 in a 14-pixel square, so the darker outline is not cut off at
// the edge.
QPixmap StatusPicture(const QColor& colour) {
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker());
  painter.drawEllipse(1, 1, 12, 12);
  return p;
}

// The position in the list is the index into ImgStatus. An empty or unknown name falls back to 5,
// so the result stays within 0 to 8 and always finds one of the nine pictures. For example "도난"
// gives 6, and a name not listed gives 5.
int StatusIcon(const QString& statusName) {
  static const QStringList names = {QStringLiteral("정상"), QStringLiteral("수리"), QStringLiteral("매각"),
                                    QStringLiteral("폐기"), QStringLiteral("제외"), QString(),
                                    QStringLiteral("도난"), QStringLiteral("파손"), QStringLiteral("판매용")};
  const int i = statusName.isEmpty() ? -1 : int(names.indexOf(statusName));
  return i < 0 ? 5 : i;
}

// The grid's columns, bound to sR_GoodSub_CTE's fields by name; the two
// captions of the settings' labels, and the twenty rate columns laid out by
// the goods grids' own rule (goods::SetRateColumns). The search fields and
// the date kinds are the list procedures' arguments in their order: the
// texts 1 to 8, then a pair of days per kind from 9.
listcolumns::Columns GoodSubColumns() {
  namespace lc = listcolumns;
  lc::Columns cols;
  // These entries take no grid column. Their order fixes the first eight arguments, and position 4
  // is the barcode field that LoadFilters may preselect.
  for (const char* field :
       {"상품명칭", "상품번호", "상품특징", "시리얼넘버", "바코드번호", "구성품목", "상품설명", "비고사항"})
    cols << lc::Column{field, nullptr, 0, lc::NoColumn | lc::Search};
  for (const char* kind : {"등록일시", "수정일시", "구입일시", "제조일시"})
    cols << lc::Column{kind, nullptr, 0, lc::NoColumn | lc::DateKind};
  // The order fixes the column numbers: GoodCd is 1, GoodNm is 8, where the frozen part ends, and
  // OrigCorpNm is 29. Most code looks columns up by field name, but LayoutGrid counts the rate
  // columns from 29, so a column added or removed here has to be matched there.
  cols += lc::Columns{{QString(), "GoodCd", 0, lc::Key},
                      {"상태", "StatusIcon", 6},
                      {QString(), "GoodStatusNm"},
                      {"상품번호", "GoodMNo", 10, lc::Centred},
                      {"", "MstCd_1"},
                      {"", "MstCd_2"},
                      {"", "MstCd_3"},
                      {"상품명", "GoodNm", 25, 0, nullptr, kGoodSubTint},
                      {"셋트명", "GoodTypeNm", 10},
                      {"구분", "GoodLevelNm", 10},
                      {"규격", "GoodUnitNm", 10},
                      {GetGoodEtc1(), "GoodEtc1Nm", 10},
                      {GetGoodEtc2(), "GoodEtc2Nm", 10},
                      {"특징", "GoodRemark", 15},
                      {"시리얼", "SerialNo", 11},
                      {"바코드", "BarCode", 11},
                      {"관리담당", "GoodAdminNm", 9, lc::Centred},
                      {"영업소", "GoodAgentNm", 10, lc::Centred},
                      {"구성품목", "GRemark1", 30},
                      {"상품설명", "GRemark2", 40},
                      {"구입일시", "BuyDt", 10, lc::Centred},
                      {"제조일시", "MakeDt", 10, lc::Centred},
                      {"구입처", "BuyCorpNm", 11},
                      {"매입금액", "BuyAmt", 9, lc::Number},
                      {"판매금액", "SaleAmt1", 9, lc::Number},
                      {"판매금액A", "SaleAmt2", 9, lc::Number},
                      {"판매금액B", "SaleAmt3", 9, lc::Number},
                      {"제조사", "MakeCorpNm", 11},
                      {"원산지", "OrigCorpNm", 11}};
  // Twenty fields in columns 30 to 49. Each stands at the position of its flag in GetRentAmtFlags,
  // so reordering them would hide the wrong rates.
  for (const char* rate : {"AmtT6", "AmtT12", "AmtT18", "AmtD1", "AmtD2", "AmtD3", "AmtD4", "AmtD5", "AmtD6", "AmtD7",
                           "AmtD10", "AmtD15", "AmtM1", "AmtM3", "AmtM5", "AmtM6", "AmtM10", "AmtY1", "AmtY2", "AmtY3"})
    cols << lc::Column{QString(), rate};
  cols += lc::Columns{{"비고사항", "Remark", 40},
                      {"등록자", "RegAdminNm", 9, lc::Centred},
                      {"등록일시", "RegDt", 18},
                      {"수정자", "UpdateAdminNm", 9, lc::Centred},
                      {"수정일시", "EditDt", 18}};
  return cols;
}

}  // namespace

// The read right is the list's own: the counters come first, then the
// refusal (MayList).
frmGood_Sub::frmGood_Sub()
    : ListFrame({.name = QStringLiteral("frmGood_Sub"),
                 .title = kGoodSubTitle,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddGood(); }, false,
                               kGoodSubModule},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosen(); }, false,
                               kGoodSubModule},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteChosen(); }, false,
                               kGoodSubModule},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print, [this] { ExportList(); }, false,
                               kGoodSubModule},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print,
                               [this] { listwindow::PrintGrid(fpSpread, kGoodSubModule); }, false, kGoodSubModule},
                              {kCmdClose, "닫기(E)"},
                              {kGoodSubDeleteFound, "일괄삭제", 0, Right::Delete, [this] { DeleteFound(); }, false,
                               kGoodSubModule},
                              {kGoodSubViewSettings, "보기설정", 0, Right::Update,
                               [this] { ShowViewSettings(0, *this, fpSpread, [this] { UseColView(); }); }, false,
                               kGoodSubModule}},
                 .rowHeight = 18,
                 .frozen = 8,
                 .counters = [] {
                   // Every counter starts at zero; SearchList replaces the captions once the first
                   // figures have been read.
                   QStringList counters;
                   for (const char* prefix : kGoodSubCounterPrefixes)
                     counters << QString::fromUtf8(prefix) + QStringLiteral("0 개");
                   return counters;
                 }(),
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}) {
  // The sub-commands lead the toolbar.
  const char* const subs[] = {"판매처리", "수리등록", "할부등록"};
  QList<QWidget*> lead;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(subs[i]), this);
    b->setObjectName(QStringLiteral("BtnSubFunc(%1)").arg(i));
    BtnSubFunc.Set(i, b);
    lead << b;
    connect(b, &QPushButton::clicked, this, [this, i] { BtnSubFunc_Click(i); });
  }
  LeadToolbar(lead, 12);
  BtnFunc(kGoodSubDeleteFound)->setToolTip(QStringLiteral("검색하신 상품리스트를 일괄삭제하는 기능입니다."));
  ChkView = new QCheckBox(QStringLiteral(" 대여요금만 보기"), this);
  AddToTitleBar(ChkView);

  // The category cascade before the period in the search bar, the detailed
  // search after it.
  CbStatus = new QComboBox(this);
  AddToSearchBar(CbStatus, SearchSlot::BeforeDates);
  for (int i = 0; i < 2; ++i) {
    CbGoods.Set(i, new QComboBox(this));
    AddToSearchBar(CbGoods(i), SearchSlot::BeforeDates);
  }
  BtnSerchSub = new QPushButton(QStringLiteral("조건검색"), this);
  AddToSearchBar(BtnSerchSub, SearchSlot::End);
  PlSubSerchBar = new QFrame(this);
  auto* sub = new QHBoxLayout(PlSubSerchBar);
  sub->setContentsMargins(0, 0, 0, 0);
  // Slots 0 to 3 hold basic codes, 4 the place of purchase, 5 the manager and 6 the branch.
  // ListFilter sends 0 to 5 as codes and treats 6 separately, because a branch login overrides it.
  for (int i = 0; i < 7; ++i) {
    CbItemCd.Set(i, new QComboBox(PlSubSerchBar));
    sub->addWidget(CbItemCd(i));
    // The activated signal comes only from a choice by the user, so filling or resetting a combo
    // in code starts no search.
    connect(CbItemCd(i), &QComboBox::activated, this, [this, i] { CbItemCd_Click(i); });
  }
  BtnSerchSubClose = new QPushButton(QStringLiteral("닫기"), PlSubSerchBar);
  sub->addWidget(BtnSerchSubClose);
  sub->addStretch();
  PlSubSerchBar->hide();
  AddUnderSearchBar(PlSubSerchBar);

  AddPageFooter(listpaging::Buttons::AfterPage);
  PB = new QProgressBar(this);
  PB->hide();
  // In the order of the names in StatusIcon, one colour per index from 0 to 8. A new status needs
  // an entry in both places.
  const QColor colours[] = {QColor(0x2E, 0x9E, 0x44), QColor(0xE0, 0x8A, 0x00), QColor(0x4A, 0x6F, 0xD8),
                            QColor(0x70, 0x70, 0x70), QColor(0xB0, 0xB0, 0xB0), QColor(0x9B, 0x59, 0xB6),
                            QColor(0xD0, 0x21, 0x21), QColor(0x8B, 0x45, 0x13), QColor(0x00, 0x9E, 0xB0)};
  for (const QColor& c : colours) ImgStatus << StatusPicture(c);

  connect(BtnSerchSub, &QPushButton::clicked, this, [this] { BtnSerchSub_Click(); });
  connect(BtnSerchSubClose, &QPushButton::clicked, this, [this] { BtnSerchSubClose_Click(); });
  connect(CbStatus, &QComboBox::activated, this, [this] { CbStatus_Click(); });
  for (int i = 0; i < 2; ++i) connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  connect(ChkView, &QCheckBox::clicked, this, [this] { ChkView_Click(); });
}

// --- load -----------------------------------------------------------------------

void frmGood_Sub::LoadFilters() {
  ResetTabs({});
  // The tab's position carries the status: Arguments sends position minus one, so "도 난" on tab 7
  // asks for status 6. Tab 6 is null here because its caption depends on the program type.
  const char* const tabs[] = {"전 체", "렌탈중", "수 리", "매 각", "폐 기", "제 외", nullptr, "도 난", "파 손", "판매용"};
  const QString pad(5, u' ');
  for (int i = 0; i < 10; ++i) {
    QString word;
    if (i == 6) word = GetProgramType() == QLatin1String("1") ? QStringLiteral("피팅용") : QStringLiteral("내부용");
    else word = QString::fromUtf8(tabs[i]);
    TabControl->AddTab(pad + word + pad);
  }
  // The list opens on the second tab, which filters on status 0, and not on the whole stock.
  TabControl->SetTab(1);
  {
    // The barcode field first where the setup says the scanner leads.
    const QSignalBlocker hold(CbSerch);
    CbSerch->setCurrentIndex(GetTopBarcode() != 0 ? 4 : 0);
  }
  // The combos get their title row alone, which reads as NULL in the filter. The real entries need
  // a connection and follow at the first activation or with a choice in the level above.
  TitleOnly(CbStatus, kGoodSubLargeTitle, 0);
  TitleOnly(CbGoods(0), kGoodSubMiddleTitle, 0);
  TitleOnly(CbGoods(1), kGoodSubSmallTitle, 0);
  listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
  // 0 means no remembered row, so the next refresh leaves the active cell alone.
  nCurRow = 0;
}

void frmGood_Sub::LayoutGrid() {
  Spread* s = fpSpread;
  // Drawing is held until all widths and hidden columns are settled; the matching call at the end
  // must be reached, or the grid stays frozen.
  s->SetReDraw(false);
  // The columns are built anew for each layout, since two of their captions come from the
  // settings.
  UseColumns(GoodSubColumns());
  ListFrame::LayoutGrid();
  // The three category codes take no room.
  for (const char* code : {"MstCd_1", "MstCd_2", "MstCd_3"}) s->SetColWidth(ColumnOf(code), 0);
  goods::SetRateColumns(s, kGoodSubTint);
  // One character per rate column, and "0" hides it. With "110" the third rate, column 29 + 3 =
  // 32, is hidden. Rates beyond the end of a shorter text stay visible, so an empty setting hides
  // none.
  const QString flags = GetRentAmtFlags().trimmed();
  for (int j = 1; j <= 20; ++j)
    if (j <= flags.size() && flags.at(j - 1) == u'0') HideCol(s, 29 + j);
  for (int c : NeverShown()) HideCol(s, c);
  UseColView();
  s->SetReDraw(true);
}

void frmGood_Sub::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  // While the guard holds, handlers that test gBusy return at once, so no search or cascade can
  // start on half-filled combos.
  BusyGuard busy;
  OnConnection([this] {
    SetComboGoodClass(CbStatus, 1, QString(), kGoodSubLargeTitle, QString(), QStringLiteral("1"));
    const struct {
      const char* group;
      const char* title;
    } codes[] = {{"12", "   -  셋트타입  -"}, {"13", "   -  상품구분  -"}, {"14", "   -  규    격  -"}, {"16", nullptr}};
    for (int i = 0; i < 4; ++i) {
      // The fourth group has no fixed title: its caption is the label from the settings, the same
      // one that heads the GoodEtc1Nm column.
      const QString title = codes[i].title ? QString::fromUtf8(codes[i].title)
                                           : QStringLiteral("   -  ") + GetGoodEtc1() + QStringLiteral("  -");
      SetComboBasicCode(CbItemCd(i), QLatin1String(codes[i].group), QString(), title, QStringLiteral("1"));
    }
    SetComboCompany(CbItemCd(4), QString(), QStringLiteral("   -  구 입 처  -"), QString(), QString());
    // A branch login passes its own code to the manager and branch combos. For gAgentCd 0 the text
    // is empty and the combos are asked for without a branch.
    const QString branch = gAgentCd != 0 ? QString::number(gAgentCd) : QString();
    SetComboAdmin(CbItemCd(5), QString(), QStringLiteral("   -  관 리 자  -"), branch);
    SetComboAgent(CbItemCd(6), branch, QStringLiteral("   -  영 업 소  -"));
  });
  busy.Release();
  SetMousePointer(vbDefault);
}

// The editor's callback runs BtnSerch_Click on this window, so the editor must not outlive it.
// Existing only looks for an editor and never creates one for the sake of closing it.
void frmGood_Sub::Form_Unload(bool&) {
  Trap([] {
    if (auto* editor = forms::Existing<dlgUpdateGood_Sub>(); editor && editor->IsLoaded()) editor->Unload();
  });
}

// --- columns ----------------------------------------------------------------------

// Columns the layout hides for good: the key, the status name, the number
// and two of the category codes.
QList<int> frmGood_Sub::NeverShown() const {
  return {KeyColumn(), ColumnOf("GoodStatusNm"), ColumnOf("GoodMNo"), ColumnOf("MstCd_1"), ColumnOf("MstCd_2")};
}

// The column view is kept under the key "GOOD". The same NeverShown list goes along that
// LayoutGrid hides.
void frmGood_Sub::UseColView() { listwindow::UseColView(fpSpread, QStringLiteral("GOOD"), NeverShown()); }

// Hides the detail columns 9 to 29, from GoodTypeNm to OrigCorpNm, so that the rate columns follow
// directly after the goods name. The range relies on the order in GoodSubColumns: a column placed
// between these two is hidden as well.
void frmGood_Sub::ApplyRateView() {
  const bool hide = ChkView->isChecked();
  // SetColHidden works on the grid's current column, so the loop moves it; the former one is put
  // back afterwards.
  const int keep = fpSpread->Col();
  for (int c = ColumnOf("GoodTypeNm"); c <= ColumnOf("OrigCorpNm"); ++c) {
    fpSpread->SetCol(c);
    fpSpread->SetColHidden(hide);
  }
  fpSpread->SetCol(keep);
}

void frmGood_Sub::ChkView_Click() {
  if (gBusy != 0) return;
  ApplyRateView();
}

// --- search and paging ----------------------------------------------------------

frmGood_Sub::Filter frmGood_Sub::ListFilter() const {
  Filter f;
  f.search = SearchChoice();
  f.tab = TabControl->Tab();
  f.category[0] = ChosenCategory(CbStatus);
  f.category[1] = ChosenCategory(CbGoods(0));
  f.category[2] = ChosenCategory(CbGoods(1));
  for (int i = 0; i < 6; ++i) f.codes[i] = ChosenKey(CbItemCd(i));
  // A branch user sees the own branch's goods, whatever the combo shows.
  f.branch = gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : ChosenKey(CbItemCd(6));
  return f;
}

// Lays the filter out by position: 8 search texts, 4 pairs of days, 1 status, 3 categories, 6
// codes and 1 branch make 27. PutSearchArguments fills the first 16 and returns the next free
// index. A new condition changes the size, this order and both procedures at once.
QVariantList frmGood_Sub::Arguments(const Filter& f) {
  QVariantList a(27);
  int at = listquery::PutSearchArguments(GoodSubColumns(), f.search, a);
  // Tab 0 sends NULL for all statuses, tab 1 sends "0" and tab 9 sends "8". The value goes as
  // text, not as a number.
  a[at++] = f.tab >= 1 && f.tab <= 9 ? QVariant(QString::number(f.tab - 1)) : QVariant();
  for (const QVariant& code : f.category) a[at++] = code;
  for (const QVariant& code : f.codes) a[at++] = code;
  a[at] = f.branch;
  return a;
}

QVariantList frmGood_Sub::FilterArguments() const { return Arguments(ListFilter()); }

listcolumns::Columns frmGood_Sub::Columns() { return GoodSubColumns(); }

listquery::Query frmGood_Sub::Query(const Filter& f) {
  return {QStringLiteral("EXEC sR_GoodSub_CTE"), Arguments(f)};
}

void frmGood_Sub::SearchList() {
  // The filter is read once for both calls, so the counters and the page describe the same search
  // even though they come from two procedures.
  const listquery::Query list = Query(ListFilter());
  qint64 total = 0;
  // The counter procedure takes the list's 27 arguments and today's date after them, hence the one
  // extra parameter mark.
  DBReadRows(QStringLiteral("EXEC sGet_GoodSubTopSum_CTE ") + listwindow::ParamMarks(int(list.args.size()) + 1),
             list.args + QVariantList{appclock::Today().toString(QStringLiteral("yyyy-MM-dd"))},
             [&](const adodb::Cursor& row) {
               // Besides feeding the first counter, the total goes to ReadPage for the paging, so
               // the counters have to be read before the page.
               total = row.Text(QStringLiteral("TotalCnt")).trimmed().toLongLong();
               for (int i = 0; i < 12; ++i) {
                 QString caption = QString::fromUtf8(kGoodSubCounterPrefixes[i]) +
                                   CountText(row.Text(QLatin1String(kGoodSubCounterColumns[i])));
                 // The caption names two states, so it gets two numbers, for example "도난/파손 : 3
                 // 개/1 개".
                 if (i == 10) caption += u'/' + CountText(row.Text(QStringLiteral("GoodStatus7")));
                 PlMain(i)->setText(caption);
               }
             });
  // The right to see sums only hides the counters. The total read above is still used for the
  // paging.
  if (!CheckRightReadSum(kGoodSubModule))
    for (int i = 0; i < 12; ++i) PlMain(i)->hide();
  if (!CheckRightRead(kGoodSubModule)) {
    // The refusal also clears the busy state.
    DataLoading->hide();
    DBErrorMessage(0, QString());
    return;
  }
  // The returned field names are matched to the columns by name, so the procedure may order its
  // fields freely.
  const listpaging::Page page =
      listpaging::ReadPage(cbViewCount, cbPage, cmdMovePage, total, PageAsked(), list.sql, list.args, fpSpread,
                           kGoodSubTitle,
                           [](const QStringList& names) { return listcolumns::FieldsOf(names, GoodSubColumns()); });
  // Keeps the range of rows that was asked for, as ReadPage worked it out.
  askedFirst_ = page.firstRow;
  askedLast_ = page.lastRow;
}

void frmGood_Sub::BtnSerch_Click() {
  if (gBusy != 0) return;
  // A former search may have hidden the counters for lack of the right. They are shown again so
  // that SearchList decides afresh, for instance after another login. Testing the first is enough,
  // as all twelve are hidden and shown together.
  if (PlMain(0)->isHidden())
    for (int i = 0; i < 12; ++i) PlMain(i)->show();
  Trap([this] {
    ClearSpread(fpSpread, true);
    SetCellPicture(fpSpread, ColumnOf("StatusIcon"), -1, QPixmap());
  });
  // Applied before the reading, so the new rows appear with the columns that the check box asks
  // for.
  Trap([this] { ApplyRateView(); });
  ListFrame::BtnSerch_Click();
}

void frmGood_Sub::AfterRefresh() {
  ShowStatusIcons();
  // The row is remembered by number, not by key. If the new page is shorter, the test skips it and
  // the active cell stays where the reload left it.
  if (nCurRow >= 1 && nCurRow <= fpSpread->MaxRows()) fpSpread->SetActiveCell(1, nCurRow);
}

void frmGood_Sub::ShowStatusIcons() {
  BusyGuard busy;
  DataLoading->show();
  const int rows = fpSpread->MaxRows();
  // A QProgressBar whose minimum and maximum are both 0 shows an endless busy bar, so an empty
  // list gets 1 as its maximum.
  PB->setMaximum(qMax(rows, 1));
  PB->setValue(0);
  PB->show();
  const int icon = ColumnOf("StatusIcon"), status = ColumnOf("GoodStatusNm");
  for (int r = 1; r <= rows; ++r) {
    Trap([&] {
      // The status name comes from a hidden column of the same row, which therefore must stay in
      // the grid although nobody sees it.
      SetCellPicture(fpSpread, icon, r, ImgStatus.at(StatusIcon(GetCellText(fpSpread, status, r))));
      fpSpread->SetCol(icon);
      fpSpread->SetRow(r);
      fpSpread->SetTypeHAlign(2);
    });
    PB->setValue(r);
  }
  PB->hide();
  DataLoading->hide();
}

// --- categories and code filters ---------------------------------------------------

void frmGood_Sub::CbStatus_Click() {
  if (gBusy != 0) return;
  BusyGuard busy;
  Trap([this] {
    // The title row empties the middle combo without asking the database; a real choice loads the
    // middle categories under it.
    const QVariant code = ChosenCategory(CbStatus);
    if (code.isNull()) {
      TitleOnly(CbGoods(0), kGoodSubMiddleTitle, 0);
    } else {
      OnConnection([&] {
        SetComboGoodClass(CbGoods(0), 2, QString(), kGoodSubMiddleTitle, code.toString(), QStringLiteral("1"));
      });
    }
    // The small combo is reset in both cases, since its entries belonged to the former middle
    // category and would filter for goods that cannot match.
    TitleOnly(CbGoods(1), kGoodSubSmallTitle, 0);
  });
}

void frmGood_Sub::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  // The small combo is the end of the cascade: a choice there loads nothing and only moves the
  // focus to the search button. Index 0, the middle combo, goes on to refill the small one.
  if (index == 1) {
    if (CbGoods(1)->currentIndex() > 0) BtnSerch->setFocus();
    return;
  }
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    const QVariant code = ChosenCategory(CbGoods(0));
    if (code.isNull()) {
      TitleOnly(CbGoods(1), kGoodSubSmallTitle, 0);
    } else {
      OnConnection([&] {
        SetComboGoodClass(CbGoods(1), 3, QString(), kGoodSubSmallTitle, code.toString(), QStringLiteral("1"));
      });
    }
  });
  SetMousePointer(vbDefault);
}

// A choice in the detailed bar searches at once, unlike the category combos, which wait for the
// search button. Which combo it was does not matter, because ListFilter reads them all.
void frmGood_Sub::CbItemCd_Click(int) { BtnSerch_Click(); }

void frmGood_Sub::BtnSerchSub_Click() {
  if (gBusy != 0) return;
  if (!subSearchOpen_) {
    PlSubSerchBar->show();
    subSearchOpen_ = true;
  } else {
    CloseSubSearch();
  }
}

void frmGood_Sub::BtnSerchSubClose_Click() {
  if (gBusy != 0 || !subSearchOpen_) return;
  CloseSubSearch();
}

// The filters of the closed bar no longer apply; nothing is searched.
void frmGood_Sub::CloseSubSearch() {
  PlSubSerchBar->hide();
  subSearchOpen_ = false;
  BusyGuard busy;
  for (int i = 0; i < 7; ++i) {
    const QSignalBlocker hold(CbItemCd(i));
    // Row 0 is the title, which ListFilter reads as NULL. A combo that has not been filled yet has
    // no row to go to and is skipped.
    if (CbItemCd(i)->count() > 0) CbItemCd(i)->setCurrentIndex(0);
  }
}

// --- commands -----------------------------------------------------------------------

void frmGood_Sub::AddGood() {
  // An editor still loaded from an earlier edit is closed first, so that the add does not start on
  // its old record.
  Trap([] {
    if (auto* open = forms::Existing<dlgUpdateGood_Sub>(); open && open->IsLoaded()) open->Unload();
  });
  OpenForNew<dlgUpdateGood_Sub>([this](dlgUpdateGood_Sub& editor) {
    // The editor reports back through this callback, which reloads the list.
    editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmGood_Sub::EditChosen() {
  if (!HasRows()) return;
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 수정"));
    return;
  }
  // Set before the editor opens, because the reload it triggers ends in AfterRefresh, which
  // returns to this row.
  nCurRow = row;
  Trap([&] {
    dlgUpdateGood_Sub::OpenForEdit(key.toInt(), this, QString(), [this](const QString&) { BtnSerch_Click(); });
  });
}

void frmGood_Sub::DeleteChosen() {
  // Tested first because the question below is built from the active row's name before
  // DeleteChosenRow is even entered.
  if (!HasRows()) return;
  DeleteChosenRow({.chooseTitle = QStringLiteral("상품 삭제"),
                   .question = QStringLiteral("삭제확인 : ") +
                               GetCellText(fpSpread, ColumnOf("GoodNm"), fpSpread->ActiveRow()) +
                               QStringLiteral("을(를) 삭제하시겠습니까.?"),
                   .questionTitle = QStringLiteral("상품 삭제"),
                   .done = QStringLiteral("삭제완료 : 정상적으로 해당 상품을 삭제 하였었습니다."),
                   .chooseText = QStringLiteral("상품삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterQuestion},
                  QStringLiteral("EXEC sD_GoodS ?"));
}

void frmGood_Sub::ExportList() {
  ShowMakeExcel(this, QStringLiteral("frmGood_Sub"), [this] { SetMakeExcelFunc(); },
                [this](const QString&) { BtnSerch_Click(); });
}

void frmGood_Sub::DeleteFound() {
  if (!HasRows()) return;
  Trap([] {
    // Without an instance no dialog is shown, but the list is still reloaded below.
    if (Form* dialog = screens::Instance(QStringLiteral("dlgGoodFullDelete"))) dialog->ShowModal();
  });
  // Deleted rows must not stay on the list to be edited.
  BtnSerch_Click();
}

void frmGood_Sub::SetMakeExcelFunc() {
  listwindow::ExportWithStatusText(fpSpread, this, kGoodSubTitle);
}

// The sub-commands start another subsystem's editor for the chosen item.
void frmGood_Sub::BtnSubFunc_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 2) return;
  // An empty list ends silently; the message further down is for a list with rows where the active
  // one has no key.
  if (fpSpread->MaxRows() == 0) return;
  const int row = fpSpread->ActiveRow();
  if (GetCellText(fpSpread, KeyColumn(), row).isEmpty()) {
    MsgBox(QStringLiteral("상품선택 : 해당 상품을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 선택"));
    return;
  }
  // OpenItemEditor takes the row from nCurRow, not from the grid, so it must be set before the
  // call; AfterRefresh uses it again later.
  nCurRow = row;
  // Both tables follow the button order 판매처리, 수리등록, 할부등록. The insert right is asked for the
  // editor's own module, so a user with full rights on the goods list can still be refused here.
  static const char* const modules[] = {"B0003", "B0006", "B0013"};
  static const char* const editors[] = {"dlgUpdateGoodSale", "dlgUpdateAS", "dlgUpdateHar"};
  if (!CheckRightInsert(QLatin1String(modules[index]))) return;
  Trap([&] { OpenItemEditor(QLatin1String(editors[index]), index); });
}

void frmGood_Sub::OpenItemEditor(const QString& name, int index) {
  Form* editor = screens::Instance(name);
  if (!editor) return;
  // The editor's load sets a new record up (date, time, combos) only when it
  // knows it is one; the presets come after, so that the load keeps them.
  forms::SetMember(editor, "pboolAdd", true);
  forms::SetMember(editor, "pFrm", QStringLiteral("frmGood_Sub"));
  // An editor on the frame's save tells this list through the connection.
  if (auto* e = qobject_cast<EditorForm*>(editor))
    e->ConnectOpener(this, QStringLiteral("frmGood_Sub"), [this](const QString&) { BtnSerch_Click(); });
  editor->Load();
  const int row = nCurRow;
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  const QString goodNm = GetCellText(fpSpread, ColumnOf("GoodNm"), row);
  // The text shows the goods name while the tag carries its key, so both must be set together.
  // Index 0, the sale, gets no presets here.
  if (index == 1) {
    forms::SetControlText(editor, QStringLiteral("TxtSerch(1)"), goodNm);
    forms::SetControlTag(editor, QStringLiteral("TxtSerch(1)"), key);
    forms::SetControlText(editor, QStringLiteral("PLRent(5)"), GetCellText(fpSpread, ColumnOf("GoodMNo"), row));
    forms::SetControlText(editor, QStringLiteral("PLRent(9)"), GetCellText(fpSpread, ColumnOf("SerialNo"), row));
  } else if (index == 2) {
    forms::SetControlText(editor, QStringLiteral("txtUpdate(1)"), goodNm);
    forms::SetControlTag(editor, QStringLiteral("txtUpdate(1)"), key);
    forms::SetControlText(editor, QStringLiteral("txtUpdate(5)"), GetCellText(fpSpread, ColumnOf("BuyAmt"), row));
  }
  // Shown only after the load and the presets, since ShowModal does not return until the user has
  // closed the editor.
  editor->ShowModal();
}

bool frmGood_Sub::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy, every key counts as handled, so neither a shortcut nor Escape gets through to a
  // running search.
  if (gBusy != 0) return true;
  if (key == Qt::Key_Escape) {
    BtnFunc_Click(kCmdClose);
    return true;
  }
  // The modifiers are dropped, so the frame sees the bare key: Shift+F3 arrives there as F3.
  return ListFrame::Form_KeyDown(key, {});
}
