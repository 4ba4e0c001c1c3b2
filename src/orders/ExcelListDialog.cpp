/*
 * Builds the window that the two sheet-list dialogs have in common and runs its events, leaving
 * the sheet's meaning and the start button's work to the derived class. Form_Load prepares the
 * errors grid, and the first activation has InitListGrid fill the goods grid. Browsing reads a
 * sheet into the hidden TempfpSpread, from which TakeSheet updates the goods grid, and Start runs
 * only when that grid has rows. Browsing, exporting and the keys do nothing while gBusy is set,
 * and closing is refused then.
 */
#include "orders/ExcelListDialog.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "core/SheetRead.h"
#include "core/UserSetMakeEXCEL.h"
#include "orders/OrderDialogKit.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vb;

// texts_ copies only the struct's pointers, and the export names and empty-grid messages are read
// from it long after construction, so the strings must outlive the dialog.
ExcelListDialog::ExcelListDialog(const QString& name, const Texts& texts) : Form(name), texts_(texts) {
  EnterToNext = false;
  SetCaption(QString::fromUtf8(texts.caption));
  auto* root = new QVBoxLayout(this);
  LblTotalCnt = new QLabel(QString::fromUtf8(texts.title), this);
  LblTotalCnt->setObjectName(QStringLiteral("LblTotalCnt"));
  root->addWidget(LblTotalCnt);
  lblRentKey = new QLabel(QString::fromUtf8(texts.instruction), this);
  lblRentKey->setObjectName(QStringLiteral("lblRentKey"));
  lblRentKey->setWordWrap(true);
  root->addWidget(lblRentKey);

  auto* file = new QHBoxLayout;
  Label8 = new QLabel(QStringLiteral("파일선택"), this);
  file->addWidget(Label8);
  PlPath = new QLabel(this);
  PlPath->setFrameShape(QFrame::StyledPanel);
  file->addWidget(PlPath, 1);
  BtnSerch = new QPushButton(QStringLiteral("찾아보기"), this);
  file->addWidget(BtnSerch);
  CbExcelSheet = new QComboBox(this);
  file->addWidget(CbExcelSheet);
  Check1 = new QCheckBox(QStringLiteral(" 바코드 입력"), this);
  file->addWidget(Check1);
  root->addLayout(file);
  Label5 = new QLabel(QString::fromUtf8(texts.fileNote), this);
  root->addWidget(Label5);

  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 3);
  auto* count = new QHBoxLayout;
  lblCnt = new QLabel(QStringLiteral("총 0건의 출고자료가 검색되었습니다."), this);
  count->addWidget(lblCnt, 1);
  BtnExcel.Set(0, new QPushButton(QStringLiteral("엑셀변환"), this));
  count->addWidget(BtnExcel(0));
  root->addLayout(count);
  fpSpreadError = new Spread(this);
  root->addWidget(fpSpreadError, 1);
  auto* errors = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("총 0건의 오류데이터가 검색되었습니다."), this);
  errors->addWidget(Label1, 1);
  BtnExcel.Set(1, new QPushButton(QStringLiteral("엑셀변환"), this));
  errors->addWidget(BtnExcel(1));
  root->addLayout(errors);
  // This grid belongs to no layout and stays hidden; it only buffers the sheet between the read
  // and TakeSheet.
  TempfpSpread = new Spread(this);
  TempfpSpread->hide();

  DataLoading = sheetread::MakeLoadingNotice(this);
  // The panel is not put in the root layout, so it can float over the grids; Form_Resize places it
  // by hand.
  PLDataPB = new QFrame(this);
  PLDataPB->setFrameShape(QFrame::Box);
  auto* pb = new QVBoxLayout(PLDataPB);
  pb->addWidget(new QLabel(QStringLiteral("데이터 처리중"), PLDataPB));
  pb->addWidget(new QLabel(QStringLiteral("잠시만 기다려 주십시오......"), PLDataPB));
  PB = new QProgressBar(PLDataPB);
  pb->addWidget(PB);
  LblPBCaption = new QLabel(PLDataPB);
  pb->addWidget(LblPBCaption);
  // Without a filled background the grids underneath would show through the panel.
  PLDataPB->setAutoFillBackground(true);
  PLDataPB->setFixedWidth(320);
  // No layout of the dialog sizes this panel, so it takes its final size here and Form_Resize can
  // centre it by that size.
  PLDataPB->adjustSize();
  PLDataPB->hide();

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QString::fromUtf8(texts.startButton), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  for (int i = 0; i < 2; ++i) {
    // An auto-default button in a Qt dialog answers Enter, a key the goods grid needs for its own
    // handler.
    BtnFunc(i)->setAutoDefault(false);
    bar->addWidget(BtnFunc(i));
    // The index is captured by value because the loop variable is gone by the time a button is
    // clicked.
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    connect(BtnExcel(i), &QPushButton::clicked, this, [this, i] { BtnExcel_Click(i); });
  }
  root->addLayout(bar);
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  // keyCode stays a reference all the way into fpSpread_KeyDown, so setting it to 0 there reaches
  // the grid. Only Enter (13) is passed on, and only when nothing is running.
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13 && gBusy == 0) TrapSilently([&] { fpSpread_KeyDown(keyCode); });
  });
}

// The key travels in the Tag because the label's visible text is the instruction. A Tag never set
// reads as an empty string.
QString ExcelListDialog::RentKey() const { return lblRentKey->property("Tag").toString().trimmed(); }

// Row 1 of the buffer is the heading, so 11 rows read mean 10 data rows; an empty buffer gives 0,
// not -1.
int ExcelListDialog::SheetDataRows() const { return qMax(0, TempfpSpread->MaxRows() - 1); }

// The loading note and the progress panel float over the middle of the dialog.
void ExcelListDialog::Form_Resize() {
  // The casts give both pointers one type, which the braced list needs. In a dialog 800 wide the
  // 320 wide progress panel lands at x = 240.
  for (QWidget* w : {static_cast<QWidget*>(DataLoading), static_cast<QWidget*>(PLDataPB)})
    w->move((width() - w->width()) / 2, (height() - w->height()) / 2);
}

// The errors grid has a fixed shape and is finished here; the goods grid gets only its basic
// setup, since its columns depend on the derived class.
void ExcelListDialog::Form_Load() {
  BusyGuard busy(this);
  if (!Trap([this] {
        InitSpread(fpSpread);
        Spread* e = fpSpreadError;
        InitSpread(e);
        e->SetRowHeight(0, 16);
        e->SetRowHeight(-1, 16);
        e->SetMaxCols(4);
        const char* const titles[] = {"상품명칭", "시리얼번호", "바코드번호", "오류메시지"};
        const double widths[] = {20, 15, 15, 43};
        for (int c = 1; c <= 4; ++c) {
          e->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
          e->SetColWidth(c, widths[c - 1]);
          if (c <= 3) SetColAlign(e, c, 2);
        }
        e->SetMaxRows(0);
        ShowAtLeastRows(e);
      }))
    return;
}

// Filling waits for the first activation because LayOutGoodsGrid reads the Tag of LblTotalCnt,
// which the order form sets before it shows the dialog.
void ExcelListDialog::Form_FirstActivate() {
  Trap([this] { InitListGrid(); });
}

// The three lists start at column 2, so each needs at least cols - 1 entries: with 7 columns,
// titles[0] heads column 2 and titles[5] column 7. A background of 0 leaves that column's colour
// alone.
void ExcelListDialog::LayOutGoodsGrid(int cols, const QList<const char*>& titles, const QList<double>& widths,
                                      const QList<quint32>& backColors) {
  Spread* s = fpSpread;
  // Drawing stays off until the last line is copied; each path through the method must reach the
  // matching SetReDraw(true).
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetOperationMode(Spread::OperationModeNormal);
  s->SetMaxCols(cols);
  for (int c = 2; c <= cols; ++c) {
    s->SetText(c, 0, QString::fromUtf8(titles[c - 2]));
    s->SetColWidth(c, widths[c - 2]);
    SetColAlign(s, c, 2);
    if (backColors[c - 2] != 0) SetCellColor2(s, c, -1, backColors[c - 2], 0);
  }
  dlgUpdateOrderStep2* order = forms::Existing<dlgUpdateOrderStep2>();
  // Without an open order form this is 0, which also keeps the copy loop below from touching the
  // null pointer.
  const int formRows = order ? order->fpSpreadRent->MaxRows() : 0;
  bool ok = false;
  const int handed = LblTotalCnt->property("Tag").toString().trimmed().toInt(&ok);
  // The handed-over count wins when it is a number, otherwise the form's own count is used. A Tag
  // of "5" with 3 form lines gives 5 rows, the last two blank; an empty Tag gives 3.
  const int rows = ok ? handed : formRows;
  s->SetMaxRows(rows);
  HideCol(s, 1);
  for (int r = 1; r <= qMin(rows, formRows); ++r) {
    s->SetText(1, r, GetCellText(order->fpSpreadRent, 1, r));
    s->SetText(2, r, GetCellText(order->fpSpreadRent, 2, r));
    s->SetText(3, r, GetCellText(order->fpSpreadRent, 3, r));
    s->SetText(4, r, GetCellText(order->fpSpreadRent, 6, r));
  }
  s->SetReDraw(true);
}

void ExcelListDialog::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    // A file that cannot be read is reported, and the goods grid keeps what it shows.
    if (!sheetread::ChooseAndReadFirstSheet(this, PlPath, CbExcelSheet, TempfpSpread, &handle_, DataLoading)) return;
    // Taken before the count is written, so the label shows the goods grid as TakeSheet left it. A
    // false result skips only the closing message, not the label.
    const bool take = TakeSheet();
    lblCnt->setText(QStringLiteral("총 ") + QLocale(QLocale::English).toString(fpSpread->MaxRows()) +
                    QStringLiteral("개의 데이터를 가지고 왔습니다."));
    // Hidden before the message box, which holds this method until it is answered.
    DataLoading->hide();
    if (take) MsgBox(ReadMessage(), vbOKOnly + vbInformation, QStringLiteral("엑셀 추출완료!!!"));
  });
}

void ExcelListDialog::BtnFunc_Click(int index) {
  RunOrClose(this, index, [this] {
    // The test sits inside the callback, so an empty grid blocks the start but not the close
    // button.
    if (fpSpread->MaxRows() == 0) {
      MsgBox(QString::fromUtf8(texts_.emptyMessage), vbOKOnly + vbCritical, QString::fromUtf8(texts_.emptyTitle));
      return;
    }
    Start();
  });
}

void ExcelListDialog::BtnExcel_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    SpreadToExcel(index == 0 ? fpSpread : fpSpreadError, this, QString::fromUtf8(texts_.exports[index == 0 ? 0 : 1]),
                  0);
  });
}

void ExcelListDialog::Form_QueryUnload(bool& cancel, UnloadMode) {
  // Not while the lines are written.
  if (gBusy != 0) cancel = true;
}

// F2 and Escape count as handled even while busy, when they do nothing, so no other key handling
// sees them.
bool ExcelListDialog::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_F2 && key != Qt::Key_Escape) return false;
  if (gBusy == 0) TrapSilently([&] { BtnFunc_Click(key == Qt::Key_F2 ? 0 : 1); });
  return true;
}
