/*
 * Lets the user search the goods free in a rental period and hands the chosen ones, with the
 * period, to an order form. SearchTarget fills the available grid from the period boxes and
 * filters; MoveToChosen copies a row to the chosen grid and hides it in the first. Apply writes
 * the result into the form that nFrmNm names, and GetSelectGood loads that form's present lines.
 * Both grids keep the goods key in column 1 and the mark "1" in column 2, and rows taken out
 * singly are hidden, so loops must watch for hidden rows. Handlers that search or change the
 * choice return while gBusy is not 0.
 */
#include "orders/dlgUpdateOrderStep1.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModWebPage.h"
#include "core/ModfuncModule.h"
#include "orders/OrderDialogKit.h"
#include "orders/OrderGoodsHost.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

FORM_FACTORY(dlgUpdateOrderStep1);

using namespace vb;

namespace {

const QString kUpdateOrderStep1Caption = QStringLiteral("렌탈가능 상품선택");
// Shared by both grids, so that MoveToChosen can copy the columns from 3 up one for one.
constexpr int kUpdateOrderStep1Cols = 16;
// Minutes between a return and the next rental, in the order of the CbType rows that Form_Load
// adds; SearchTarget picks by row number. Row 2, "2시간", gives 120, and the last row, the next day,
// 1440. A new row needs its entry in both places.
const int kTurnaround[5] = {0, 60, 120, 180, 1440};

// The locale is fixed so that the grouping does not depend on the system: 12345 becomes "12,345".
QString Thousands(qint64 n) { return QLocale(QLocale::English).toString(n); }

using orders::IsHourText;
using orders::IsMinuteText;
using orders::IsPeriodDate;

QPixmap CheckPicture(bool ticked) { return TickBoxPicture(ticked, QColor(220, 0, 0)); }

QPixmap RemovePicture() {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(30, 90, 200));
  g.setPen(Qt::NoPen);
  g.drawEllipse(2, 2, 20, 20);
  g.setPen(QPen(Qt::white, 2.5));
  g.drawLine(8, 8, 16, 16);
  g.drawLine(16, 8, 8, 16);
  return p;
}

// The item data of a combo row as an argument: null for the title row.
QVariant CodeArg(const QComboBox* cb) {
  const QVariant d = cb->currentData();
  // A combo without rows (index -1) and a row without item data count as the title row too, so
  // callers can pass combos that were not filled.
  if (cb->currentIndex() < 0 || !d.isValid() || d.toInt() == kComboTitleData) return QVariant();
  return d.toLongLong();
}

// A category row as its key "G" and nine digits; null for the title row.
QVariant CategoryArg(const QComboBox* cb) {
  const QVariant d = CodeArg(cb);
  if (d.isNull()) return QVariant();
  // Code 42 becomes "G000000042".
  return QString(u'G' + QString::number(d.toLongLong()).rightJustified(9, u'0'));
}

// The columns that the available and the chosen grid share: the goods' fields,
// column 3 titled for what a click there does. widths[0] is unused.
void LayOutGoodsColumns(Spread* s, const QString& markTitle, const std::array<double, kUpdateOrderStep1Cols + 1>& widths) {
  s->SetMaxCols(kUpdateOrderStep1Cols);
  s->SetMaxRows(0);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 17);
  // Entry 0 is a filler, so that headers[c] belongs to column c. Columns 1, 2, 7 and 16 have no
  // title because both grids hide them; the titles of 9 and 10 come from the settings.
  const QString headers[kUpdateOrderStep1Cols + 1] = {QString(), QString(), QString(), markTitle, QStringLiteral("상품번호"),
                                      QStringLiteral("상품명"), QStringLiteral("셋트명"), QString(),
                                      QStringLiteral("규격"), GetGoodEtc1(), GetGoodEtc2(), QStringLiteral("시리얼"),
                                      QStringLiteral("바코드"), QStringLiteral("영업소"), QStringLiteral("12시간"),
                                      QStringLiteral("24시간"), QString()};
  for (int c = 1; c <= kUpdateOrderStep1Cols; ++c) {
    s->SetText(c, 0, headers[c]);
    s->SetColWidth(c, widths[c]);
  }
  SetCellColor(s, 5, -1, Spread::Rgb(241, 243, 250), 0);
  SetColAlign(s, 4, 2);
  SetColAlign(s, 13, 2);
  SetColNumber(s, 14);
  SetColNumber(s, 15);
  s->SetScrollBarExtMode(true);
}

}  // namespace

dlgUpdateOrderStep1::dlgUpdateOrderStep1() : Form(QStringLiteral("dlgUpdateOrderStep1")) {
  // Enter is given its meaning control by control in eventFilter: the next period box, a search, a
  // quantity or a pick from a panel.
  EnterToNext = false;
  SetCaption(kUpdateOrderStep1Caption);
  // Made before Form_Load lays out the grids with them. IsMarkedPicture recognises a ticked row by
  // comparing its picture with ImgSelect[1], so marks must be drawn from these two.
  ImgSelect[0] = CheckPicture(false);
  ImgSelect[1] = CheckPicture(true);
  Image1 = RemovePicture();

  auto* root = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(kUpdateOrderStep1Caption, this));
  head->addStretch(1);
  // The logo that opens the home page carries the program's name users know.
  Picture1 = new QPushButton(kProgramTitle, this);
  Picture1->setFlat(true);
  head->addWidget(Picture1);
  root->addLayout(head);
  root->addWidget(new QLabel(QStringLiteral("■ 예약 접수"), this));

  // Period row: six boxes, each with its drop button, then the turnaround.
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral("대여기간"), this));
  // Box and button share a panel of their own, and OpenPeriodPanel places the pickers by that
  // panel, the box's parent. A box put directly on the window would send them to the wrong spot.
  auto addBox = [&](ControlArray<QLineEdit>& boxes, ControlArray<QPushButton>& buttons, int i, int width) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PLtxtBackDt"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto* box = new QLineEdit(panel);
    box->setFixedWidth(width);
    // Text composed by an input method does not arrive as ordinary key presses and would get past
    // the key filter in eventFilter.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(this);
    auto* button = new QPushButton(panel);
    button->setFixedWidth(20);
    button->setText(QStringLiteral("▼"));
    l->addWidget(box);
    l->addWidget(button);
    boxes.Set(i, box);
    buttons.Set(i, button);
    period->addWidget(panel);
  };
  for (int i = 0; i < 3; ++i) addBox(txtSDt, BtnSDt, i, i == 0 ? 90 : 30);
  period->addWidget(new QLabel(QStringLiteral("~"), this));
  for (int i = 0; i < 3; ++i) addBox(txtEDt, BtnEDt, i, i == 0 ? 90 : 30);
  CbType = new QComboBox(this);
  CbType->installEventFilter(this);
  period->addWidget(CbType);
  period->addWidget(new QLabel(QStringLiteral("(선택 또는 수기입력 가능 - 일시 및 시간에서 엔터시 자동 검색지원)"), this));
  period->addStretch(1);
  root->addLayout(period);

  // Picker panels, floating over the window below the period row.
  PlMonthView = new QFrame(this);
  PlMonthView->setFrameShape(QFrame::Box);
  PlMonthView->setAutoFillBackground(true);
  auto* mv = new QVBoxLayout(PlMonthView);
  // The member has the name of the class and hides it in here, hence the leading "::".
  MonthView = new ::MonthView(PlMonthView);
  // OpenPeriodPanel tests a typed date against this range before it shows it.
  MonthView->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
  MonthView->show();  // part of its panel, shown with it
  mv->addWidget(MonthView);
  auto* mvButtons = new QHBoxLayout;
  btnMonthView.Set(0, new QPushButton(QStringLiteral("오늘로"), PlMonthView));
  btnMonthView.Set(1, new QPushButton(QStringLiteral("취소"), PlMonthView));
  mvButtons->addWidget(btnMonthView(0));
  mvButtons->addWidget(btnMonthView(1));
  mv->addLayout(mvButtons);
  PlMonthView->hide();
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(1, 1, 1, 1);
    auto* tree = new QTreeWidget(panel);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->installEventFilter(this);
    l->addWidget(tree);
    panel->resize(70, 200);
    panel->hide();
    PlTreeView.Set(i, panel);
    TreeView.Set(i, tree);
  }

  // Filter bar.
  auto* filters = new QGridLayout;
  filters->addWidget(new QLabel(QStringLiteral("상품분류"), this), 0, 0);
  CbGoodType = new QComboBox(this);
  filters->addWidget(CbGoodType, 0, 1);
  // The place on screen differs from the index: the three category levels 0, 5 and 6 stand side by
  // side, then set name 1, the two configurable fields 2 and 4, and the agent 3. The rest of the
  // code goes by the index.
  const int order[] = {0, 5, 6, 1, 2, 4, 3};
  int at = 2;
  for (int i : order) {
    CbGoods.Set(i, new QComboBox(this));
    filters->addWidget(CbGoods(i), 0, at++);
  }
  BtnClear = new QPushButton(QStringLiteral("초기화"), this);
  filters->addWidget(BtnClear, 0, at);
  filters->addWidget(new QLabel(QStringLiteral("상품검색"), this), 1, 0);
  CbSerch = new QComboBox(this);
  filters->addWidget(CbSerch, 1, 1);
  TxtSerch = new QLineEdit(this);
  TxtSerch->installEventFilter(this);
  filters->addWidget(TxtSerch, 1, 2, 1, 3);
  BtnSerch = new QPushButton(QStringLiteral("검색"), this);
  filters->addWidget(BtnSerch, 1, 5);
  Panel1 = new QLabel(this);
  filters->addWidget(Panel1, 1, 6, 1, 3);
  root->addLayout(filters);

  // The available grid, its tools, and the chosen grid.
  auto* grids = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* leftHead = new QHBoxLayout;
  leftHead->addWidget(new QLabel(QStringLiteral("예약가능 상품"), this));
  lblTarCnt = new QLabel(this);
  leftHead->addWidget(lblTarCnt);
  leftHead->addStretch(1);
  Check1 = new QCheckBox(QStringLiteral("전체"), this);
  leftHead->addWidget(Check1);
  txtSelect = new QLineEdit(this);
  txtSelect->setFixedWidth(60);
  txtSelect->setPlaceholderText(QStringLiteral("선택하실 수량을 입력하신후 엔터를 입력하여 주십시오."));
  txtSelect->setToolTip(txtSelect->placeholderText());
  txtSelect->installEventFilter(this);
  leftHead->addWidget(txtSelect);
  BtnSelect = new QPushButton(QStringLiteral("선택"), this);
  leftHead->addWidget(BtnSelect);
  lblSelectCnt = new QLabel(this);
  leftHead->addWidget(lblSelectCnt);
  left->addLayout(leftHead);
  fpSpreadTarget = new Spread(this);
  left->addWidget(fpSpreadTarget, 1);
  left->addWidget(new QLabel(QStringLiteral("※ 해당 상품을 더블클릭 하시면 선택상품으로 이동합니다."), this));
  grids->addLayout(left, 3);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  BtnAction.Set(0, new QPushButton(QStringLiteral("선택 상품담기"), this));
  BtnAction.Set(1, new QPushButton(QStringLiteral("전체 상품삭제"), this));
  middle->addWidget(BtnAction(0));
  middle->addWidget(BtnAction(1));
  middle->addStretch(1);
  grids->addLayout(middle);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("선택 상품"), this));
  fpSpread = new Spread(this);
  right->addWidget(fpSpread, 1);
  LblTotalCnt = new QLabel(this);
  LblTotalCnt->setAutoFillBackground(true);
  right->addWidget(LblTotalCnt);
  PlAmt = new QLabel(this);
  right->addWidget(PlAmt);
  grids->addLayout(right, 2);
  root->addLayout(grids, 1);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("선택(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  BtnFunc.Set(2, new QPushButton(QStringLiteral("요금조회"), this));
  bar->addWidget(BtnFunc(2));
  bar->addWidget(BtnFunc(0));
  bar->addWidget(BtnFunc(1));
  root->addLayout(bar);

  // Wiring.
  for (int i = 0; i < 3; ++i) {
    connect(BtnSDt(i), &QPushButton::clicked, this, [this, i] { BtnSDt_Click(i); });
    connect(BtnEDt(i), &QPushButton::clicked, this, [this, i] { BtnEDt_Click(i); });
    // textChanged also fires for texts the program writes, so PeriodBox_Change has to tell the two
    // apart by gBusy and inChange_.
    connect(txtSDt(i), &QLineEdit::textChanged, this, [this, i] { PeriodBox_Change(true, i); });
    connect(txtEDt(i), &QLineEdit::textChanged, this, [this, i] { PeriodBox_Change(false, i); });
    // In a QDialog, Enter presses an auto-default button; turned off, so that Enter elsewhere in
    // the window cannot apply or close it.
    BtnFunc(i)->setAutoDefault(false);
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  connect(MonthView, &::MonthView::DateClick, this, [this] { MonthView_DateClick(); });
  // QCalendarWidget emits activated for Enter, so a date can be taken with the keyboard as well as
  // by a click.
  connect(MonthView, &QCalendarWidget::activated, this, [this] { MonthView_DateClick(); });
  for (int i = 0; i < 2; ++i) {
    connect(btnMonthView(i), &QPushButton::clicked, this, [this, i] { btnMonthView_Click(i); });
    connect(TreeView(i), &QTreeWidget::itemClicked, this, [this, i] { TreeView_Click(i); });
    connect(BtnAction(i), &QPushButton::clicked, this, [this, i] { BtnAction_Click(i); });
  }
  for (int i : CbGoods.Indexes())
    connect(CbGoods(i), &QComboBox::currentIndexChanged, this, [this, i] { CbGoods_Click(i); });
  connect(CbType, &QComboBox::currentIndexChanged, this, [this] { CbType_Click(); });
  connect(CbGoodType, &QComboBox::currentIndexChanged, this, [this] { CbGoodType_Click(); });
  connect(CbSerch, &QComboBox::currentIndexChanged, this, [this] { CbSerch_Click(); });
  connect(BtnSerch, &QPushButton::clicked, this, [this] {
    if (gBusy == 0) BtnSerch_Click();
  });
  connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClear_Click(); });
  connect(Picture1, &QPushButton::clicked, this, [this] { Picture1_Click(); });
  connect(fpSpreadTarget, &Spread::Click, this, &dlgUpdateOrderStep1::fpSpreadTarget_Click);
  connect(fpSpreadTarget, &Spread::DblClick, this, &dlgUpdateOrderStep1::fpSpreadTarget_DblClick);
  connect(fpSpread, &Spread::Click, this, &dlgUpdateOrderStep1::fpSpread_Click);
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int col, int row, int) { fpSpread_Click(col, row); });
  // Bound to clicked, not toggled: a state set by the program does not re-mark the grid.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelect_Click(); });
  connect(txtSelect, &QLineEdit::textChanged, this, [this] {
    // FormatThousands and LimitBytes rewrite the text and so raise textChanged again; the flag
    // ends that recursion. The limit counts the separator, so "12,345" just fits into 6 bytes.
    if (inChange_) return;
    inChange_ = true;
    FormatThousands(txtSelect);
    LimitBytes(txtSelect, 6);
    inChange_ = false;
  });
}

// --- load -------------------------------------------------------------------------------

void dlgUpdateOrderStep1::Form_Load() {
  // Filling the boxes and combos sets off their change handlers, which would run a search for
  // field after field; while the guard is held they return at once.
  BusyGuard busy(this);
  Trap([this] {
    // Read once, so that both dates and the hour come from the same moment.
    const QDateTime now = appclock::Now();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString tomorrow = now.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    // Opened at 14:20, the dialog proposes 15:00 today to 15:00 tomorrow.
    const QString hour = QString::number((now.time().hour() + 1) % 24).rightJustified(2, u'0');
    txtSDt(0)->setText(today);
    txtSDt(0)->setProperty("Tag", today);
    txtEDt(0)->setText(tomorrow);
    txtEDt(0)->setProperty("Tag", tomorrow);
    txtSDt(1)->setText(hour);
    txtEDt(1)->setText(hour);
    txtSDt(2)->setText(QStringLiteral("00"));
    txtEDt(2)->setText(QStringLiteral("00"));

    CbSerch->clear();
    // The order of these rows is a contract: SearchTarget passes the text in the argument slot
    // with the row's number, TxtSerch_Enter takes row 3 for the barcode, and CbSerch_Click chooses
    // the input mode by row.
    for (const char* t : {"상품명칭", "관리번호", "시리얼넘버", "바코드번호", "구성품목", "상품설명", "비고사항"})
      CbSerch->addItem(QString::fromUtf8(t));
    CbSerch->setCurrentIndex(GetTopBarcode() != 0 ? 3 : 0);
    CbType->clear();
    const char* turn[] = {"반납후 즉시 출고 가능", "반납후 1시간 경과후", "반납후 2시간 경과후", "반납후 3시간 경과후",
                          "반납후 익일 출고가능"};
    for (int i = 0; i < 5; ++i) CbType->addItem(QString::fromUtf8(turn[i]), kTurnaround[i]);
    CbType->setCurrentIndex(0);
    CbGoodType->clear();
    CbGoodType->addItem(QStringLiteral(" 렌탈용"));
    CbGoodType->addItem(QStringLiteral(" 판매용"));
    CbGoodType->setCurrentIndex(0);

    SetGridTarget();
    SetGridSelect();

    for (int i = 0; i < 2; ++i) TreeView(i)->clear();
    // Row h holds hour h, and below row m holds minute 10 * m. OpenPeriodPanel selects by
    // position, so a row inserted before others would shift its choice.
    for (int h = 0; h < 24; ++h) {
      auto* item = new QTreeWidgetItem(TreeView(0), {QString::number(h).rightJustified(2, u'0') + QStringLiteral(" 시")});
      item->setData(0, Qt::UserRole, QStringLiteral("M%1").arg(h));
    }
    for (int m = 0; m < 6; ++m) {
      auto* item = new QTreeWidgetItem(TreeView(1), {QString::number(m * 10).rightJustified(2, u'0') + QStringLiteral(" 분")});
      item->setData(0, Qt::UserRole, QStringLiteral("M%1").arg(m));
    }
    TreeView(0)->scrollToItem(TreeView(0)->topLevelItem(23));

    // Without a connection these combos stay without rows; CodeArg then yields null, and
    // BtnClear_Click leaves them alone.
    if (DBOpenConnectionWithRetry()) {
      SetComboGoodClass(CbGoods(0), 1, QString(), QStringLiteral("  --   대분류   --"), QString(), QStringLiteral("1"));
      SetComboBasicCode(CbGoods(1), QStringLiteral("12"), QString(), QStringLiteral("   -  셋 트 명  -"), QString());
      SetComboBasicCode(CbGoods(2), QStringLiteral("16"), QString(),
                        QStringLiteral("   -  ") + GetGoodEtc1() + QStringLiteral("  -"), QString());
      SetComboBasicCode(CbGoods(4), QStringLiteral("17"), QString(),
                        QStringLiteral("   -  ") + GetGoodEtc2() + QStringLiteral("  -"), QString());
      SetComboAgent(CbGoods(3), gAgentCd != 0 ? QString::number(gAgentCd) : QString(),
                    QStringLiteral("   -  영 업 소  -"));
      DBCloseAll();
    }
    // The two lower category levels hold just their title until a parent is picked, when
    // CbGoods_Click fills them.
    ResetTitleOnly(5, QStringLiteral("  --   중분류   --"));
    ResetTitleOnly(6, QStringLiteral("  --   소분류   --"));
    // The load resets the flag, so whoever opens the dialog for a stored rental has to set it
    // after the load, or PeriodRefresh will not hold back changes of the period.
    nUpdate = false;
  });
}

// The title row carries kComboTitleData, which CodeArg turns into null. Clearing and selecting
// raise the combo's change signal, so both callers hold a BusyGuard, without which a reset would
// start a search.
void dlgUpdateOrderStep1::ResetTitleOnly(int index, const QString& title) {
  CbGoods(index)->clear();
  CbGoods(index)->addItem(title, kComboTitleData);
  CbGoods(index)->setCurrentIndex(0);
}

// --- grids ------------------------------------------------------------------------------

void dlgUpdateOrderStep1::SetGridTarget() {
  Spread* s = fpSpreadTarget;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetColsFrozen(5);
  s->SetScrollBars(Spread::ScrollBarsBoth);
  LayOutGoodsColumns(s, QStringLiteral("선택"), {0, 4, 4, 6, 9, 20, 10, 4, 9, 9, 9, 9, 9, 10, 6, 6, 4});
  SetCellPicture2(s, 3, -1, ImgSelect[0]);
  for (int c : {1, 2, 6, 7, 16}) HideCol(s, c);
  // View 1 hides the size and the two configurable fields, view 2 the serial and the agent as
  // well. Hidden columns keep their texts, so MoveToChosen still copies them and Apply can still
  // hand over the serial.
  const int view = GetOrderView();
  if (view == 1)
    for (int c : {8, 9, 10}) HideCol(s, c);
  if (view == 2)
    for (int c : {8, 9, 10, 11, 13}) HideCol(s, c);
  if (IsCorlinLicensee()) HideCol(s, 11);
  s->SetReDraw(true);
}

void dlgUpdateOrderStep1::SetGridSelect() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetOperationMode(Spread::OperationModeNormal);
  LayOutGoodsColumns(s, QStringLiteral("삭제"), {0, 4, 4, 4, 9, 24.5, 10, 4, 9, 9, 9, 11, 7, 10, 9, 9, 4});
  SetCellButton(s, 3, QString(), Image1);
  // Leaves the remove button, number, name, serial and barcode in sight. The hidden columns are
  // still needed: Apply reads the key, the mark and, for a client form, the agent from them.
  for (int c : {1, 2, 6, 7, 8, 9, 10, 13, 14, 15, 16}) HideCol(s, c);
  s->SetReDraw(true);
}

// Tells the mark by the picture in column 3. The cache key settles the usual case, the very same
// pixmap; the pixel comparison catches a copy with another key. A cell without a picture counts as
// not marked.
bool dlgUpdateOrderStep1::IsMarkedPicture(int row) const {
  const QPixmap shown = fpSpreadTarget->PictureAt(3, row);
  if (shown.isNull()) return false;
  if (shown.cacheKey() == ImgSelect[1].cacheKey()) return true;
  return shown.toImage() == ImgSelect[1].toImage();
}

// Picture and column 2 must change together: ToggleMark looks at the picture, while the counts and
// BtnAction_Click look for the "1". selectCount_ is left to the caller, who adjusts it or runs
// ShowSelectCounts afterwards.
void dlgUpdateOrderStep1::SetMark(int row, bool marked) {
  SetCellPicture2(fpSpreadTarget, 3, row, ImgSelect[marked ? 1 : 0]);
  fpSpreadTarget->SetText(2, row, marked ? QStringLiteral("1") : QString());
}

void dlgUpdateOrderStep1::ToggleMark(int row) {
  if (IsMarkedPicture(row)) {
    SetMark(row, false);
    --selectCount_;
  } else {
    SetMark(row, true);
    ++selectCount_;
  }
  PlAmt->clear();
  lblSelectCnt->setText(QStringLiteral("※ ") + Thousands(selectCount_) + QStringLiteral("개 선택"));
}

// Appends the row to the chosen list and hides it here.
void dlgUpdateOrderStep1::MoveToChosen(int row) {
  Spread* t = fpSpreadTarget;
  Spread* c = fpSpread;
  const int to = c->MaxRows() + 1;
  // The row has to exist before its cells are written. Rows are appended and keep their numbers,
  // also after others have been hidden.
  c->SetMaxRows(to);
  c->SetText(1, to, GetCellText(t, 1, row));
  // Apply hands over the rows that carry this "1"; without it the good would be listed but left
  // behind.
  c->SetText(2, to, QStringLiteral("1"));
  for (int col = 3; col <= kUpdateOrderStep1Cols; ++col) c->SetText(col, to, GetCellText(t, col, row));
  // Unmarked before it is hidden, so that it is not already ticked when fpSpread_Click shows it
  // again.
  SetMark(row, false);
  t->SetRow(row);
  t->SetRowHidden(true);
}

// Recounts from the grids, so it corrects selectCount_ after changes that did not keep it, such as
// a move or a search. The number of shown rows is also stored in the Tag of lblTarCnt, where
// Check1_Click fetches it.
void dlgUpdateOrderStep1::ShowSelectCounts() {
  int shown = 0;
  selectCount_ = 0;
  for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r) {
    if (fpSpreadTarget->IsRowHidden(r)) continue;
    ++shown;
    if (GetCellText(fpSpreadTarget, 2, r) == QLatin1String("1")) ++selectCount_;
  }
  lblTarCnt->setText(QStringLiteral("총 ") + Thousands(shown) + QStringLiteral("개의 예약가능한 상품"));
  lblTarCnt->setProperty("Tag", QString::number(shown));
  lblSelectCnt->setText(QStringLiteral("※ ") + Thousands(selectCount_) + QStringLiteral("개 선택"));
  int chosen = 0;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r) && GetCellText(fpSpread, 2, r) == QLatin1String("1")) ++chosen;
  LblTotalCnt->setText(QStringLiteral("총 ") + Thousands(chosen) + QStringLiteral("개의 상품이 선택 되었습니다."));
}

void dlgUpdateOrderStep1::fpSpreadTarget_Click(int, int row) {
  if (gBusy != 0 || fpSpreadTarget->MaxRows() == 0) return;
  // The heading row holds no goods.
  if (row < 1 || row > fpSpreadTarget->MaxRows()) return;
  TrapSilently([&] { ToggleMark(row); });
}

void dlgUpdateOrderStep1::fpSpreadTarget_DblClick(int, int row) {
  if (gBusy != 0 || fpSpreadTarget->MaxRows() == 0) return;
  if (row < 1 || row > fpSpreadTarget->MaxRows() || fpSpreadTarget->IsRowHidden(row)) return;
  Trap([&] {
    // The clicks of a double click may have toggled the mark before; that does not matter, as the
    // move clears it and the recount follows.
    MoveToChosen(row);
    ShowSelectCounts();
  });
}

void dlgUpdateOrderStep1::fpSpread_Click(int col, int row) {
  // Click and ButtonClicked are both connected here, so one press can arrive twice. The second
  // call finds the row hidden and returns.
  if (gBusy != 0 || col != 3 || row < 1 || row > fpSpread->MaxRows() || fpSpread->IsRowHidden(row)) return;
  TrapSilently([&] {
    PlAmt->clear();
    const QString key = GetCellText(fpSpread, 1, row);
    // The good may be absent here if another search has run since. Then the chosen row is just
    // hidden, and the next search can list the good, because SearchTarget skips hidden chosen
    // rows.
    for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r)
      if (GetCellText(fpSpreadTarget, 1, r) == key) {
        fpSpreadTarget->SetRow(r);
        fpSpreadTarget->SetRowHidden(false);
        break;
      }
    fpSpread->SetReDraw(false);
    fpSpread->SetRow(row);
    fpSpread->SetRowHidden(true);
    fpSpread->SetReDraw(true);
    ShowSelectCounts();
  });
}

void dlgUpdateOrderStep1::BtnAction_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    PlAmt->clear();
    if (index == 0) {
      // The number of rows stays fixed during the loop, because MoveToChosen hides rows and does
      // not delete them.
      const int rows = fpSpreadTarget->MaxRows();
      for (int r = 1; r <= rows; ++r)
        if (!fpSpreadTarget->IsRowHidden(r) && GetCellText(fpSpreadTarget, 2, r) == QLatin1String("1")) MoveToChosen(r);
      ShowSelectCounts();
    } else if (index == 1) {
      if (fpSpread->MaxRows() == 0) return;
      // Emptied before the search, since SearchTarget hides whatever is still in the chosen list.
      fpSpread->SetMaxRows(0);
      BtnSerch_Click();
      // SearchTarget returns before its own count when a period box is blank, so the labels are
      // brought up to date here in any case.
      ShowSelectCounts();
    }
  });
}

void dlgUpdateOrderStep1::Check1_Click() {
  if (gBusy != 0) return;
  const bool on = Check1->isChecked();
  // Hidden rows are marked along with the rest, so the count below is taken from the Tag, the
  // number of shown rows. An unmarked row gets "0" here and an empty text from SetMark; both mean
  // the same, as the readers compare with "1".
  for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r) {
    SetCellPicture2(fpSpreadTarget, 3, r, ImgSelect[on ? 1 : 0]);
    fpSpreadTarget->SetText(2, r, on ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (on) {
    const QString tag = lblTarCnt->property("Tag").toString();
    if (!tag.isEmpty()) {
      selectCount_ = tag.toInt();
      lblSelectCnt->setText(QStringLiteral("※ ") + Thousands(selectCount_) + QStringLiteral("개 선택"));
    }
  } else {
    selectCount_ = 0;
    lblSelectCnt->clear();
  }
}

void dlgUpdateOrderStep1::BtnSelect_Click() {
  if (gBusy != 0) return;
  const QString text = txtSelect->text().trimmed();
  const QString kEmpty = QStringLiteral("자동선택 : 자동 선택하실 수량을 기입 하신후 클릭하여 주십시오.!");
  const QString kTitle = QStringLiteral("상품선택");
  qint64 n = 0;
  QString digits = text;
  // FormatThousands writes separators into the box, and toLongLong would refuse them: "1,200" is
  // read as 1200.
  digits.remove(u',');
  bool ok = false;
  n = digits.toLongLong(&ok);
  // Only a whole number from 1 is a quantity; "-", "." and "/" get through the key filter.
  if (text.isEmpty() || !ok || n < 1) {
    MsgBox(kEmpty, vbOKOnly + vbCritical, kTitle);
    txtSelect->setFocus();
    return;
  }
  if (MsgBox(QStringLiteral("자동선택 : ") + text + QStringLiteral("개의 상품을 자동 선택 하시겠습니까?"),
             vbYesNo + vbQuestion, kTitle) != vbYes)
    return;
  // From the top: shown rows not yet marked, until n are marked or the rows end.
  int marked = 0;
  // Asked for 5 with 3 unmarked rows in sight, it marks those 3 and stops. Rows marked earlier do
  // not count towards the quantity.
  for (int r = 1; r <= fpSpreadTarget->MaxRows() && marked < n; ++r) {
    if (fpSpreadTarget->IsRowHidden(r) || GetCellText(fpSpreadTarget, 2, r) == QLatin1String("1")) continue;
    SetMark(r, true);
    ++marked;
  }
  // Adds the rows really marked, which may be fewer than the number asked for.
  selectCount_ += marked;
  lblSelectCnt->setText(QStringLiteral("※ ") + Thousands(selectCount_) + QStringLiteral("개 선택"));
}

void dlgUpdateOrderStep1::BtnClear_Click() {
  if (gBusy != 0) return;
  // Holds back the handlers of the combos, so the filters are reset without a search; the grid
  // keeps its last result, and the period boxes are not touched.
  BusyGuard busy(this);
  for (int i = 0; i <= 6; ++i)
    if (CbGoods(i)->count() > 0) CbGoods(i)->setCurrentIndex(0);
  CbSerch->setCurrentIndex(0);
  TxtSerch->clear();
}

// Moves the first shown row with exactly this barcode to the chosen list, then empties and focuses
// the box for the next scan. Without a match nothing changes and the text stays in the box.
void dlgUpdateOrderStep1::SelectByBarcode() {
  Trap([this] {
    const QString code = TxtSerch->text().trimmed();
    for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r) {
      if (fpSpreadTarget->IsRowHidden(r) || GetCellText(fpSpreadTarget, 12, r) != code) continue;
      ToggleMark(r);
      MoveToChosen(r);
      ShowSelectCounts();
      TxtSerch->clear();
      TxtSerch->setFocus();
      return;
    }
  });
}

// --- search -----------------------------------------------------------------------------

void dlgUpdateOrderStep1::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    SetGridTarget();
    SearchTarget();
  });
}

// Builds "2031-03-05 10:00" from the three boxes of one side, in the form that PeriodMinutes
// parses.
QString dlgUpdateOrderStep1::PeriodPoint(bool start) const {
  const auto& b = start ? txtSDt : txtEDt;
  return b(0)->text().trimmed() + u' ' + orders::TwoDigitsOf(b(1)) + u':' + orders::TwoDigitsOf(b(2));
}

// From 2031-03-05 10:00 to 2031-03-06 12:30 gives 1590. The result is 0 when either side is no
// valid moment and negative when the return lies before the start, so callers that need a real
// period check it first.
qint64 dlgUpdateOrderStep1::PeriodMinutes() const {
  const QDateTime s = QDateTime::fromString(PeriodPoint(true), QStringLiteral("yyyy-MM-dd HH:mm"));
  const QDateTime e = QDateTime::fromString(PeriodPoint(false), QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!s.isValid() || !e.isValid()) return 0;
  return s.secsTo(e) / 60;
}

// Reads the goods for the period and filters into the available grid. A blank period box ends it
// at once, leaving the grid and the labels as they were.
void dlgUpdateOrderStep1::SearchTarget() {
  for (int i = 0; i < 3; ++i)
    if (txtSDt(i)->text().trimmed().isEmpty() || txtEDt(i)->text().trimmed().isEmpty()) return;
  Trap([this] {
    BusyGuard busy(this);
    Panel1->setText(FormatElapsed(double(PeriodMinutes()) * 60) + QStringLiteral(" 예약"));
    SetCellPicture2(fpSpreadTarget, 3, -1, ImgSelect[0]);
    // Thirteen arguments by position: start date and time, return date and time, turnaround
    // minutes, goods type, three category keys and four codes. With the seven below they fill the
    // twenty marks of the statement, so an argument cannot be added or moved here alone. The time
    // is joined without a colon, "10" and "00" as "1000".
    QVariantList args{txtSDt(0)->text(), txtSDt(1)->text() + txtSDt(2)->text(), txtEDt(0)->text(),
                      txtEDt(1)->text() + txtEDt(2)->text(), kTurnaround[qBound(0, CbType->currentIndex(), 4)],
                      CbGoodType->currentIndex() == 1 ? QStringLiteral("8") : QStringLiteral("0"),
                      CategoryArg(CbGoods(0)), CategoryArg(CbGoods(5)), CategoryArg(CbGoods(6)),
                      CodeArg(CbGoods(1)), CodeArg(CbGoods(2)), CodeArg(CbGoods(4)), CodeArg(CbGoods(3))};
    const QString text = TxtSerch->text().trimmed();
    // Seven slots, one per CbSerch row, of which at most one gets the text: a barcode in row 3
    // goes out as null, null, null, text, null, null, null.
    for (int slot = 0; slot < 7; ++slot)
      args << (slot == CbSerch->currentIndex() && !text.isEmpty() ? QVariant(text) : QVariant());
    if (DBOpenConnectionWithRetry()) {
      if (DBOpenRecordset(QStringLiteral("EXEC sR_ReserveTarget ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                          args)) {
        // Hiding belongs to the row and not to its good. Rows hidden by earlier moves are shown
        // first, as otherwise other goods loaded into them could stay out of sight.
        for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r) {
          fpSpreadTarget->SetRow(r);
          fpSpreadTarget->SetRowHidden(false);
        }
        // The data are taken over before DBCloseAll ends the recordset.
        fpSpreadTarget->SetDataSource(gAdoRs->Data());
      }
      DBCloseAll();
    }
    // Goods already chosen stay out of the available list.
    for (int c = 1; c <= fpSpread->MaxRows(); ++c) {
      if (fpSpread->IsRowHidden(c)) continue;
      const QString key = GetCellText(fpSpread, 1, c);
      for (int r = 1; r <= fpSpreadTarget->MaxRows(); ++r)
        if (!fpSpreadTarget->IsRowHidden(r) && GetCellText(fpSpreadTarget, 1, r) == key) {
          fpSpreadTarget->SetRow(r);
          fpSpreadTarget->SetRowHidden(true);
          break;
        }
    }
    ShowSelectCounts();
  });
}

// Loads the children of the category picked in the parent combo: level 2 below combo 0, level 3
// below combo 5. The parent goes as its "G" key, and CbGoods_Click calls this only when one is
// picked.
void dlgUpdateOrderStep1::FillCategory(int index, int level, int parentIndex, const QString& title) {
  const QVariant parent = CategoryArg(CbGoods(parentIndex));
  if (DBOpenConnectionWithRetry()) {
    SetComboGoodClass(CbGoods(index), level, QString(), title, parent.toString(), QStringLiteral("1"));
    DBCloseAll();
  }
}

// A change in the major level (0) refills the middle one and empties the minor one, whose rows
// belonged to the old branch; a change in the middle level (5) refills the minor one. Then the
// search runs with the new filters.
void dlgUpdateOrderStep1::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0 || index == 5 || index == 6) {
    const bool ok = Trap([&] {
      // Keeps the refilled combos from calling this handler again. The guard ends with the lambda,
      // which it must, because BtnSerch_Click below does nothing while busy.
      BusyGuard busy(this);
      if (index == 0) {
        if (CodeArg(CbGoods(0)).isNull()) ResetTitleOnly(5, QStringLiteral("  --   중분류   --"));
        else FillCategory(5, 2, 0, QStringLiteral("  --   중분류   --"));
        ResetTitleOnly(6, QStringLiteral("  --   소분류   --"));
      } else if (index == 5) {
        if (CodeArg(CbGoods(5)).isNull()) ResetTitleOnly(6, QStringLiteral("  --   소분류   --"));
        else FillCategory(6, 3, 5, QStringLiteral("  --   소분류   --"));
      }
    });
    if (!ok) return;
  }
  BtnSerch_Click();
}

void dlgUpdateOrderStep1::CbGoodType_Click() {
  if (gBusy == 0) BtnSerch_Click();
}

void dlgUpdateOrderStep1::CbType_Click() {
  if (gBusy == 0) PeriodRefresh();
}

void dlgUpdateOrderStep1::CbSerch_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy(this);
    const int row = CbSerch->currentIndex();
    // Names, parts, descriptions and remarks (rows 0 and 4 to 6) may be typed in Korean. Number,
    // serial and barcode leave the input mode as it is.
    SetInputMode(TxtSerch, row == 0 || row >= 4 ? InputMode::Korean : InputMode::Unchanged);
  }
  TxtSerch->setFocus();
}

void dlgUpdateOrderStep1::TxtSerch_Enter() {
  if (gBusy != 0) return;
  // Searched first, because SelectByBarcode looks just at the rows in the grid. A barcode is taken
  // over from four characters on; with shorter text the search result is merely shown.
  SearchTarget();
  if (CbSerch->currentIndex() == 3 && TxtSerch->text().trimmed().size() > 3) SelectByBarcode();
}

// Searches again after a change of the period. For a stored rental (nUpdate) the period belongs to
// the order form, so the user is told and the dialog closes. As the dialog may be unloaded on
// return, callers make this their last step.
void dlgUpdateOrderStep1::PeriodRefresh() {
  if (nUpdate) {
    MsgBox(QStringLiteral("렌탈상품 선택 : 기 렌탈은 【 대여 수정 】화면에서 【 일시 】를 변경하신후 렌탈상품을 선택하여 "
                          "주십시오.!      "),
           vbOKOnly + vbExclamation, QStringLiteral("대여조건 변경"));
    BtnFunc_Click(1);
    return;
  }
  SearchTarget();
}

void dlgUpdateOrderStep1::Picture1_Click() {
  if (gBusy != 0) return;
  OpenWebPage(InstallSetting(QStringLiteral("HomePageUrl")));
}

// --- period -------------------------------------------------------------------------------

void dlgUpdateOrderStep1::BtnSDt_Click(int index) { OpenPeriodPanel(false, index); }

void dlgUpdateOrderStep1::BtnEDt_Click(int index) { OpenPeriodPanel(true, index); }

// The calendar (0), hour (1) or minute (2) panel under a box of the start or
// the end; its Tag tells the panel's handlers which side it writes.
void dlgUpdateOrderStep1::OpenPeriodPanel(bool end, int index) {
  if (gBusy != 0) return;
  QFrame* panel = index == 0 ? PlMonthView : PlTreeView(index - 1);
  // A second press closes the panel. The start and the end share it, so the button of the other
  // side also closes it first and opens it with the next press.
  if (panel->isVisible()) {
    panel->hide();
    return;
  }
  const ControlArray<QLineEdit>& boxes = end ? txtEDt : txtSDt;
  QWidget* box = boxes(index);
  panel->move(box->parentWidget()->mapTo(this, QPoint(20, box->parentWidget()->height())));
  panel->setProperty("Tag", end ? QStringLiteral("1") : QStringLiteral("0"));
  panel->show();
  panel->raise();
  if (index == 0) {
    const QDate d = QDate::fromString(boxes(0)->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Blank or unreadable text opens the calendar at today; a valid date outside the calendar's
    // range leaves its selection alone.
    if (!d.isValid()) MonthView->SetValue(appclock::Today());
    else if (d >= MonthView->minimumDate() && d <= MonthView->maximumDate()) MonthView->SetValue(d);
    MonthView->setFocus();
  } else if (index == 1) {
    bool ok = false;
    const int h = boxes(1)->text().left(2).toInt(&ok);
    if (ok && h >= 0 && h <= 23) TreeView(0)->setCurrentItem(TreeView(0)->topLevelItem(h));
    TreeView(0)->setFocus();
  } else {
    const QString t = boxes(2)->text();
    // The first digit is the row: "30" selects row 3, the 30 minutes.
    if (!t.isEmpty() && t[0] >= u'0' && t[0] <= u'5') TreeView(1)->setCurrentItem(TreeView(1)->topLevelItem(t[0].unicode() - '0'));
    TreeView(1)->setFocus();
  }
}

void dlgUpdateOrderStep1::MonthView_DateClick() {
  if (gBusy != 0) return;
  const QDate d = MonthView->selectedDate();
  const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
  if (PlMonthView->property("Tag").toString() == QLatin1String("1")) {
    txtEDt(0)->setText(text);
    txtEDt(1)->setFocus();
  } else {
    txtSDt(0)->setText(text);
    // A new start brings the return along to the following day, so picking a start past the old
    // return does not leave a reversed period. Picking the return leaves the start alone.
    txtEDt(0)->setText(d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    txtSDt(1)->setFocus();
  }
  PlMonthView->hide();
  PlAmt->clear();
  PeriodRefresh();
}

void dlgUpdateOrderStep1::btnMonthView_Click(int index) {
  // "Today" changes the one date the panel was opened for; unlike a click on a day, it does not
  // move the return after a new start. Cancel writes nothing but goes through the same closing
  // steps.
  if (index == 0) {
    const QDate today = appclock::Today();
    MonthView->SetValue(today);
    const QString text = today.toString(QStringLiteral("yyyy-MM-dd"));
    if (PlMonthView->property("Tag").toString() == QLatin1String("1")) {
      txtEDt(0)->setText(text);
      txtEDt(1)->setFocus();
    } else {
      txtSDt(0)->setText(text);
      txtSDt(1)->setFocus();
    }
  }
  PlMonthView->hide();
  PlAmt->clear();
  // The refresh does nothing while a search runs (its own handlers are busy-guarded).
  if (gBusy == 0) PeriodRefresh();
}

void dlgUpdateOrderStep1::TreeView_Click(int index) {
  if (gBusy != 0) return;
  QTreeWidgetItem* item = TreeView(index)->currentItem();
  if (!item) return;
  QString value = item->text(0);
  // "09 시" becomes "09", the two-digit form the period checks expect.
  value.remove(QStringLiteral("시")).remove(QStringLiteral("분"));
  value = value.trimmed();
  const bool end = PlTreeView(index)->property("Tag").toString() == QLatin1String("1");
  if (index == 0) {
    (end ? txtEDt(1) : txtSDt(1))->setText(value);
    (end ? txtEDt(2) : txtSDt(2))->setFocus();
  } else {
    (end ? txtEDt(2) : txtSDt(2))->setText(value);
    // The focus follows the order of entry: from the start's minute to the return date, from the
    // return's minute to the turnaround.
    if (end) CbType->setFocus();
    else txtEDt(0)->setFocus();
  }
  PlTreeView(index)->hide();
  PlAmt->clear();
  PeriodRefresh();
}

void dlgUpdateOrderStep1::PeriodBox_Change(bool start, int index) {
  if (gBusy != 0 || inChange_) return;
  QLineEdit* box = start ? txtSDt(index) : txtEDt(index);
  // The corrections below change the text and raise textChanged again. A return inside the lambda
  // leaves just the lambda, so the flag is still reset at the end.
  inChange_ = true;
  Trap([&] {
    if (index > 0) {
      LimitBytes(box, 2);
      return;
    }
    LimitBytes(box, 10);
    // Masking starts with the eighth character, when a date typed without hyphens, such as
    // 20310305, can be complete. The cursor goes to the end, because rewriting the text may have
    // moved it.
    if (box->text().trimmed().size() > 7) {
      MaskDateInput(box);
      box->setCursorPosition(int(box->text().size()));
    }
    const QString t = box->text().trimmed();
    // A text of ten characters is judged at once; a shorter one may still be in the making and is
    // left to CheckRentPeriod and CheckApplyPeriod.
    if (t.size() == 10 && !IsPeriodDate(t)) orders::RefuseBadDate(box, QStringLiteral("잘못된 일시"));
  });
  inChange_ = false;
}

void dlgUpdateOrderStep1::PeriodBox_KeyEnter(bool start, int index) {
  QWidget* next = nullptr;
  if (start) next = index < 2 ? static_cast<QWidget*>(txtSDt(index + 1)) : txtEDt(0);
  else next = index < 2 ? static_cast<QWidget*>(txtEDt(index + 1)) : CbType;
  // The focus moves on before the check, since a failed check puts it back on the box in question.
  // In the other order the user would be led away from the mistake.
  next->setFocus();
  if (auto* box = qobject_cast<QLineEdit*>(next)) box->selectAll();
  if (CheckRentPeriod()) PeriodRefresh();
}

// The check for typing: it reports in the label below the chosen grid and opens a message box only
// for a period that does not run forward. While busy it answers false, so no search follows.
bool dlgUpdateOrderStep1::CheckRentPeriod() {
  if (gBusy != 0) return false;
  QPalette pal = LblTotalCnt->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  LblTotalCnt->setPalette(pal);
  const QString sd = txtSDt(0)->text().trimmed(), ed = txtEDt(0)->text().trimmed();
  const QString sh = txtSDt(1)->text().trimmed(), sm = txtSDt(2)->text().trimmed();
  const QString eh = txtEDt(1)->text().trimmed(), em = txtEDt(2)->text().trimmed();
  // A badly formed text is cleared for typing anew; a box that is merely blank is passed as
  // nullptr and just gets the focus.
  auto fail = [&](const QString& message, QLineEdit* empty, QLineEdit* focus) {
    LblTotalCnt->setText(message);
    if (empty) empty->clear();
    focus->setFocus();
    return false;
  };
  auto period = [&] {
    MsgBox(QStringLiteral("잘못된 대여기간입니다. 다시 선택하여 주십시오!"), vbOKOnly + vbCritical,
           QStringLiteral("대여기간"));
    txtEDt(0)->setFocus();
    return false;
  };
  // The order counts: blanks, then the form of the dates, then hours and minutes, and the whole
  // moments last. The moments are compared as text, which agrees with time only when the parts
  // have their fixed width.
  if (sd.isEmpty()) return fail(QStringLiteral("대여 예정일을 입력하여 주십시오!"), nullptr, txtSDt(0));
  if (ed.isEmpty()) return fail(QStringLiteral("반납 예정일을 입력하여 주십시오!"), nullptr, txtEDt(0));
  if (sd.size() != 10) return fail(QStringLiteral("잘못된 대여예정일 입니다. 다시 입력하여 주십시오!"), txtSDt(0), txtSDt(0));
  if (ed.size() != 10) return fail(QStringLiteral("잘못된 반납 예정일입니다. 다시 입력하여 주십시오!"), txtEDt(0), txtEDt(0));
  if (!IsPeriodDate(sd)) return fail(QStringLiteral("잘못된 대여 예정일입니다. 다시 입력하여 주십시오!"), txtSDt(0), txtSDt(0));
  if (!IsPeriodDate(ed)) return fail(QStringLiteral("잘못된 반납 예정일입니다. 다시 입력하여 주십시오!"), txtEDt(0), txtEDt(0));
  if (sd > ed) return fail(QStringLiteral("잘못된 대여 예정일입니다. 다시 입력하여 주십시오!"), txtEDt(0), txtEDt(0));
  if (sh.isEmpty()) return fail(QStringLiteral("대여 예정시간을 입력하여 주십시오!"), nullptr, txtSDt(1));
  if (sm.isEmpty()) return fail(QStringLiteral("대여 예정시간(분)을 입력하여 주십시오!"), nullptr, txtSDt(2));
  if (eh.isEmpty()) return fail(QStringLiteral("반납 예정시간을 입력하여 주십시오!"), nullptr, txtEDt(1));
  if (em.isEmpty()) return fail(QStringLiteral("반납 예정시간(분)을 입력하여 주십시오!"), nullptr, txtEDt(2));
  if (sd == ed && sh == eh && sm == em) return period();
  if (!IsHourText(sh))
    return fail(QStringLiteral("잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력!"), txtSDt(1), txtSDt(1));
  if (!IsHourText(eh))
    return fail(QStringLiteral("잘못된 반납시간입니다. 24시간제 (00~23시)의 형식으로 입력!"), txtEDt(1), txtEDt(1));
  if (!IsMinuteText(sm))
    return fail(QStringLiteral("잘못된 대여 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력!"), txtSDt(2),
                txtSDt(2));
  if (!IsMinuteText(em))
    return fail(QStringLiteral("잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력!"), txtEDt(2),
                txtEDt(2));
  // A return at or before the start, also on the same day at an earlier hour.
  if ((ed + u' ' + eh + u':' + em) <= (sd + u' ' + sh + u':' + sm)) return period();
  return true;
}

// --- keys -------------------------------------------------------------------------------

bool dlgUpdateOrderStep1::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    // A period box gaining the focus has its whole text selected, also after
    // the click that gave it the focus has placed the cursor.
    for (int i = 0; i < 3; ++i)
      for (QLineEdit* box : {txtSDt(i), txtEDt(i)})
        if (watched == box) {
          SelectAllText(box);
          // Runs after the pending mouse event has placed its cursor. The box is the timer's
          // context, so the call is dropped if the box is destroyed, and it does nothing if the
          // focus has moved on.
          QTimer::singleShot(0, box, [box] {
            if (box->hasFocus()) SelectAllText(box);
          });
        }
    return Form::eventFilter(watched, e);
  }
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  auto* ke = static_cast<QKeyEvent*>(e);
  const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
  for (int i = 0; i < 3; ++i) {
    const bool start = watched == txtSDt(i);
    if (!start && watched != txtEDt(i)) continue;
    if (enter) {
      PeriodBox_KeyEnter(start, i);
      return true;
    }
    const QString t = ke->text();
    // Keys without text, such as F2 or the arrows, go through. Backspace and Tab do carry a
    // control character, which the range test below would swallow, so they are let through by
    // name.
    if (t.isEmpty() || ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Tab) return false;
    const ushort c = t.at(0).unicode();
    return !(c >= 45 && c <= 57);  // "-", ".", "/" and the digits
  }
  if (watched == TxtSerch && enter) {
    TxtSerch_Enter();
    return true;
  }
  if (watched == CbType && enter) {
    if (gBusy == 0 && CheckRentPeriod()) PeriodRefresh();
    return true;
  }
  if (watched == txtSelect) {
    if (enter) {
      BtnSelect_Click();
      return true;
    }
    const QString t = ke->text();
    if (t.isEmpty() || ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Tab) return false;
    const ushort c = t.at(0).unicode();
    // A typed comma is refused, because the separators are put in by FormatThousands. What gets
    // through here need not be a number yet; BtnSelect_Click decides that.
    return !(c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9'));
  }
  for (int i = 0; i < 2; ++i)
    if (watched == TreeView(i) && enter) {
      TreeView_Click(i);
      return true;
    }
  if (watched == MonthView && enter) {
    MonthView_DateClick();
    return true;
  }
  return Form::eventFilter(watched, e);
}

bool dlgUpdateOrderStep1::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

// --- hand-over, read-back and preview -----------------------------------------------

void dlgUpdateOrderStep1::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) Apply();
  else if (index == 1) Unload();
  else if (index == 2) ShowRentAmt();
}

// Checks the period again at the hand-over, because a box can be changed by typing without
// CheckRentPeriod having run. It follows the same order, but reports in message boxes and leaves
// the wrong text in place for the user to correct.
bool dlgUpdateOrderStep1::CheckApplyPeriod() {
  const QString sd = txtSDt(0)->text().trimmed(), ed = txtEDt(0)->text().trimmed();
  const QString sh = txtSDt(1)->text().trimmed(), sm = txtSDt(2)->text().trimmed();
  const QString eh = txtEDt(1)->text().trimmed(), em = txtEDt(2)->text().trimmed();
  auto fail = [](const QString& title, const QString& text, QLineEdit* focus) {
    MsgBox(text, vbOKOnly + vbCritical, title);
    focus->setFocus();
    return false;
  };
  const QString s = QStringLiteral("대여 예정일"), e = QStringLiteral("반납 예정일");
  const QString sBad = QStringLiteral("잘못된 대여 예정일입니다. 다시 선택하여 주십시오!");
  const QString eBad = QStringLiteral("잘못된 반납 예정일입니다. 다시 선택하여 주십시오!");
  if (sd.isEmpty()) return fail(s, QStringLiteral("대여 예정일를 선택하여 주십시오!"), txtSDt(0));
  if (ed.isEmpty()) return fail(e, QStringLiteral("반납 예정일을 선택하여 주십시오!"), txtEDt(0));
  if (sd.size() != 10) return fail(s, sBad, txtSDt(0));
  if (ed.size() != 10) return fail(e, eBad, txtEDt(0));
  if (!IsPeriodDate(sd)) return fail(s, sBad, txtSDt(0));
  if (!IsPeriodDate(ed)) return fail(e, eBad, txtEDt(0));
  if (sd > ed) return fail(s, sBad, txtSDt(0));
  if (sh.isEmpty())
    return fail(QStringLiteral("대여 예정시간간"), QStringLiteral("대여 예정시간간를 선택하여 주십시오!"), txtSDt(1));
  if (sm.isEmpty())
    return fail(QStringLiteral("대여 예정시간간(분)"), QStringLiteral("대여 예정시간간(분)를 선택하여 주십시오!"),
                txtSDt(2));
  if (eh.isEmpty()) return fail(QStringLiteral("반납시간"), QStringLiteral("반납시간를 선택하여 주십시오!"), txtEDt(1));
  if (em.isEmpty())
    return fail(QStringLiteral("반납시간(분)"), QStringLiteral("반납시간(분)를 선택하여 주십시오!"), txtEDt(2));
  const QString period = QStringLiteral("대여기간"), periodBad = QStringLiteral("잘못된 대여기간입니다. 다시 선택하여 주십시오!");
  if (sd == ed && sh == eh && sm == em) return fail(period, periodBad, txtEDt(0));
  if (!IsHourText(sh))
    return fail(QStringLiteral("대여 예정시간"),
                QStringLiteral("잘못된 대여 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!"), txtSDt(1));
  if (!IsHourText(eh))
    return fail(QStringLiteral("반납 예정시간"),
                QStringLiteral("잘못된 반납 예정시간입니다. 24시간제 (00~23시)의 형식으로 입력하여 주십시오.!"), txtEDt(1));
  if (!IsMinuteText(sm))
    return fail(QStringLiteral("대여 예정시간(분)"),
                QStringLiteral("잘못된 대여 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!"),
                txtSDt(2));
  if (!IsMinuteText(em))
    return fail(QStringLiteral("반납 예정시간(분)"),
                QStringLiteral("잘못된 반납 예정시간(분)입니다. 00,10,20,30,40,50분의 형식으로 입력하여 주십시오.!"),
                txtEDt(2));
  // The whole moments: a return before the start, also later on the same day, is refused.
  if ((ed + u' ' + eh + u':' + em) <= (sd + u' ' + sh + u':' + sm)) return fail(period, periodBad, txtEDt(0));
  return true;
}

void dlgUpdateOrderStep1::Apply() {
  // The conditions are tested before the order form is touched: period, at least one chosen good,
  // a complete read-back and a form to receive it. A refusal leaves both windows as they were.
  if (!CheckApplyPeriod()) return;
  int chosen = 0;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r) && !GetCellText(fpSpread, 2, r).isEmpty()) ++chosen;
  if (chosen == 0) {
    MsgBox(QStringLiteral("상품선택 : 선택된 렌탈상품이 없습니다. 상품을 선택하여 주십시오.!!!"), vbOKOnly + vbCritical,
           QStringLiteral("렌탈상품 선택"));
    return;
  }
  if (readBackIncomplete_) {
    // Handing over would replace the order's lines without the ones that could not be read.
    MsgBox(QStringLiteral("상품선택 : 주문의 렌탈상품을 모두 읽지 못하였습니다. 창을 닫은 후 주문의 상품을 확인하여 "
                          "주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("렌탈상품 선택"));
    return;
  }
  OrderGoodsHost* host = ordergoods::Host(nFrmNm);
  if (!host) {
    MsgBox(QStringLiteral("상품선택 : 상품을 넘겨받을 주문 화면이 없습니다."), vbOKOnly + vbCritical,
           QStringLiteral("렌탈상품 선택"));
    return;
  }
  Trap([&] {
    {
      // The order's period boxes take the period quietly: it is checked here.
      BusyGuard busy(this);
      host->HostSDt(0)->setText(txtSDt(0)->text());
      host->HostEDt(0)->setText(txtEDt(0)->text());
      for (int i = 1; i < 3; ++i) {
        // Blanks inside the hour and minute are dropped too, so the order form receives bare
        // digits.
        host->HostSDt(i)->setText(QString(txtSDt(i)->text()).remove(u' ').trimmed());
        host->HostEDt(i)->setText(QString(txtEDt(i)->text()).remove(u' ').trimmed());
      }
    }
    const QString length = FormatElapsed(double(PeriodMinutes()) * 60);
    Panel1->setText(length);
    host->SetOrderDateCaption(length);
    Spread* rent = host->HostRentGrid();
    // The order's lines are replaced, not added to, which is why an incomplete read-back had to
    // stop the hand-over above.
    rent->SetMaxRows(0);
    const bool client = host->IsClientVariant();
    // The client form is not asked for a rental type; -1 takes its place, and the pricing below is
    // skipped for that form anyway.
    const int rentalType = client ? -1 : host->RentalTypeRow();
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      if (fpSpread->IsRowHidden(r) || GetCellText(fpSpread, 2, r) != QLatin1String("1")) continue;
      const int to = rent->MaxRows() + 1;
      rent->SetMaxRows(to);
      // The two grids have different layouts: key 1 to 1, name 5 to 2, barcode 12 to 6. The serial
      // (11) goes to column 3, while a client form gets the agent (13) in column 4 and no serial.
      rent->SetText(1, to, GetCellText(fpSpread, 1, r));
      rent->SetText(2, to, GetCellText(fpSpread, 5, r));
      rent->SetText(3, to, client ? QString() : GetCellText(fpSpread, 11, r));
      rent->SetText(4, to, client ? GetCellText(fpSpread, 13, r) : QString());
      rent->SetText(5, to, QString());
      rent->SetText(6, to, GetCellText(fpSpread, 12, r));
    }
    // Prices the lines once the grid is complete, and before GoodsHandedBack tells the form that
    // the goods are there.
    if (!client && rentalType != 3) host->RentListAmt();
    host->GoodsHandedBack();
    // Fetched while the dialog is still loaded, so that the step after Unload needs just this
    // local pointer and nothing of the dialog.
    Form* target = host->HostForm();
    Unload();
    orders::BringOrderFormForward(target, true);
  });
}

// The reverse of Apply: lists the order's present goods as chosen rows. Rows are appended, so a
// second call would list them twice, and the available grid still shows these goods until
// SearchTarget runs.
void dlgUpdateOrderStep1::GetSelectGood() {
  if (gBusy != 0) return;
  OrderGoodsHost* host = ordergoods::Host(nFrmNm);
  if (!host) return;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) {
      // Without the order's lines Apply would replace them with an incomplete list, so this flag
      // makes it refuse.
      readBackIncomplete_ = true;
      return;
    }
    Spread* source = host->HostRentGrid();
    const int rows = source->MaxRows();
    QStringList missing;
    // Every line's goods read in one statement, then laid out in the lines' order.
    QVariantList keys;
    for (int r = 1; r <= rows; ++r)
      if (const QString key = GetCellText(source, 1, r); !key.isEmpty() && !keys.contains(key.toLongLong()))
        keys << key.toLongLong();
    QHash<qint64, QStringList> read;
    // With no keys the IN list would be empty, which is not valid SQL.
    if (!keys.isEmpty()) {
      // The fields follow the grid's columns: field c belongs to column c + 1. The NULL fields
      // hold the places of mark, picture and blank column, so a field added or removed here shifts
      // the texts after it.
      if (!DBOpenRecordset(QStringLiteral(
                               "SELECT A.GoodCd, NULL AS Flag, NULL AS Pic, A.GoodMNo, A.GoodNm, "
                               "(SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodType) AS GoodTypeNm, NULL AS Blank, "
                               "(SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodUnit) AS GoodUnitNm, "
                               "(SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodEtc1) AS GoodEtc1Nm, "
                               "(SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodEtc2) AS GoodEtc2Nm, "
                               "A.SerialNo, A.BarCode, CASE WHEN A.GoodAgentCd IS NULL THEN '본사' ELSE "
                               "(SELECT AgentNm FROM Agent WHERE AgentCd = A.GoodAgentCd) END AS AgentNm, "
                               "A.AmtT12, A.AmtD1 FROM Good_Sub A WHERE A.GoodCd IN (%1)")
                               .arg(orders::Marks(keys.size())),
                           keys)) {
        // Reported by DBOpenRecordset; the lines not read would be lost at the hand-over.
        readBackIncomplete_ = true;
        return;
      }
      for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
        QStringList texts;
        // Field c is stored at c - 3 and later written to column c + 1: the serial, field 10, lies
        // at place 7 and goes to column 11.
        for (int c = 3; c <= 14; ++c) texts << gAdoRs->Text(c);
        read.insert(gAdoRs->Value(0).toLongLong(), texts);
      }
    }
    // Goes by the order's rows and not by the rows read, which keeps the order's sequence and
    // lists a good twice if the order does.
    for (int r = 1; r <= rows; ++r) {
      const QString key = GetCellText(source, 1, r);
      if (key.isEmpty()) continue;
      const auto found = read.constFind(key.toLongLong());
      if (found == read.constEnd()) {
        // A key that the query did not return is collected as "name (key)" and reported once after
        // the loop; the remaining goods are still listed.
        missing << GetCellText(source, 2, r) + QStringLiteral(" (") + key + u')';
        continue;
      }
      const int to = fpSpread->MaxRows() + 1;
      fpSpread->SetMaxRows(to);
      fpSpread->SetText(1, to, key);
      fpSpread->SetText(2, to, QStringLiteral("1"));
      fpSpread->SetText(3, to, QString());
      for (int c = 3; c <= 14; ++c) fpSpread->SetText(c + 1, to, found.value()[c - 3]);
    }
    DBCloseAll();
    if (!missing.isEmpty()) {
      readBackIncomplete_ = true;
      MsgBox(QStringLiteral("렌탈상품 선택 : 상품정보가 삭제되어 읽을 수 없는 렌탈상품이 있습니다. 주문의 상품을 확인하여 "
                            "주십시오.!!!\r\n") +
                 missing.join(QStringLiteral(", ")),
             vbOKOnly + vbCritical, QStringLiteral("렌탈상품 선택"));
    }
  });
}

// Shows the rent of the chosen goods for the period in the boxes. With no rows or a blank period
// box it leaves the label alone; if the connection or a price fails it empties it.
void dlgUpdateOrderStep1::ShowRentAmt() {
  if (fpSpread->MaxRows() == 0) return;
  for (int i = 0; i < 3; ++i)
    if (txtSDt(i)->text().trimmed().isEmpty() || txtEDt(i)->text().trimmed().isEmpty()) return;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) {
      PlAmt->clear();
      return;
    }
    QList<qint64> goods;
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      const QString key = GetCellText(fpSpread, 1, r);
      if (!fpSpread->IsRowHidden(r) && !key.isEmpty()) goods << key.toLongLong();
    }
    QHash<qint64, qint64> rents;
    if (!orders::LookUpRents(goods, txtSDt(0)->text(), txtSDt(1)->text() + u':' + txtSDt(2)->text(), txtEDt(0)->text(),
                             txtEDt(1)->text() + u':' + txtEDt(2)->text(), GetRentAmtType(), rents)) {
      // A sum without some of the goods would be wrong: none is shown.
      PlAmt->clear();
      return;
    }
    qint64 sum = 0;
    // Runs over the list and not over the looked-up prices, so a good listed twice counts twice:
    // two rows at 10,000 make 20,000 although the hash holds one entry.
    for (const qint64 good : goods) sum += rents.value(good);
    DBCloseAll();
    PlAmt->setText(Thousands(sum) + QStringLiteral("원"));
  });
}
