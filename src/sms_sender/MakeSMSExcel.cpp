/*
 * Imports text message recipients from the first sheet of a workbook into the per-person grid of
 * the main message window. A chosen path goes to ImportWorkbook, which reads the sheet into a
 * hidden grid, lets TakeSmsExcelRows divide its rows into accepted and refused ones, and copies
 * the accepted ones over. The main window must already be loaded, and its list is replaced only
 * when at least one row was accepted. gBusy is held while reading and copying and released before
 * the closing messages, after which a successful import closes the dialog.
 */
#include "sms_sender/MakeSMSExcel.h"

#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/SheetRead.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "sms_sender/SmsDialogParts.h"
#include "sms_sender/SmsExcelRows.h"
#include "platform/grid/Spread.h"
#include "sms_sender/frmSMSMain.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(MakeSMSExcel);

namespace {

using namespace vb;

// Labels and the progress bar are repainted this often, and at the end.
constexpr int kSmsExcelPaintEvery = 500;

QString SmsExcelCount(qint64 n) { return decimal::Decimal::FromInt(n).ToGrouped(false); }

}  // namespace

MakeSMSExcel::MakeSMSExcel() : Form(QStringLiteral("MakeSMSExcel")) {
  SetCaption(QStringLiteral("문자메시지 엑셀 가져오기"));
  setWindowFlag(Qt::FramelessWindowHint, true);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 8);

  Picture1 = SmsDialogTitle(this, QStringLiteral("문자메시지 엑셀 가져오기"), BtnTopFunc);
  root->addWidget(Picture1);
  QFont bold = Picture1->font();
  bold.setBold(true);

  const char* const lines[] = {"엑셀파일(*.xls)에 있는 데이터를 전송대상에 포함합니다.",
                               "▒  엑셀파일(*.xls) 불러오기 양식 설정입니다.",
                               "▒  A셀 : 이름, B셀 :  전화번호순으로 지정하셔야 합니다.",
                               "▒  여러개의 Sheet일 경우 첫번째 Sheet를 가지고 옵니다.",
                               "▒  첫번째 행부터 가지고 옵니다. (제목 필요없음!)",
                               "▒  최대 6만 6천건까지 엑셀파일 불러오기를 제공합니다."};
  for (int i = 0; i < 6; ++i) {
    Label1.Set(i, new QLabel(QString::fromUtf8(lines[i]), this));
    root->addWidget(Label1(i));
  }
  Label1(0)->setFont(bold);

  auto* file = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("엑셀파일"), this);
  fileLabel->setFont(bold);
  file->addWidget(fileLabel);
  PlExcelPath = new QLabel(this);
  PlExcelPath->setFrameShape(QFrame::StyledPanel);
  PlExcelPath->setMinimumWidth(260);
  file->addWidget(PlExcelPath, 1);
  cmdSearch = new QPushButton(QStringLiteral("찾기"), this);
  file->addWidget(cmdSearch);
  root->addLayout(file);
  connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });

  auto* resultHead = new QLabel(QStringLiteral("처리결과"), this);
  resultHead->setFont(bold);
  root->addWidget(resultHead);
  auto* counts = new QGridLayout;
  counts->addWidget(new QLabel(QStringLiteral("정상 발송이 가능한 건수"), this), 0, 0);
  counts->addWidget(new QLabel(QStringLiteral("휴대번호 오류로 인한 누락건수"), this), 1, 0);
  LblTotalCnt = new QLabel(QStringLiteral("0건"), this);
  LblLoseCnt = new QLabel(QStringLiteral("0건"), this);
  for (QLabel* l : {LblTotalCnt, LblLoseCnt}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
  }
  counts->addWidget(LblTotalCnt, 0, 1);
  counts->addWidget(LblLoseCnt, 1, 1);
  counts->setColumnStretch(2, 1);
  root->addLayout(counts);
  lblCountNm = new QLabel(QStringLiteral("진행상태"), this);
  root->addWidget(lblCountNm);
  PB = new QProgressBar(this);
  PB->setTextVisible(false);
  root->addWidget(PB);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The close button has index 1, the one index that BtnFunc_Click acts on.
  BtnFunc.Set(1, new QPushButton(QStringLiteral("취소(ESC)"), this));
  buttons->addWidget(BtnFunc(1));
  connect(BtnFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  root->addLayout(buttons);

  // The sheet is read into this grid, not straight into the main window's, so a failed or empty
  // import leaves the list there alone. The combo box is hidden too and is there for
  // ReadFirstSheet, which takes one.
  TEMPfpSpread = new Spread(this);
  TEMPfpSpread->hide();
  CbExcelSheet = new QComboBox(this);
  CbExcelSheet->hide();
  loading_ = sheetread::MakeLoadingNotice(this);
  setFixedSize(460, 380);
}

// Prepares the hidden working grid: headings go in row 0, and columns count from 1 while the
// arrays count from 0. The bar's range of 0 to 100 holds until an import sets it to the number of
// rows.
void MakeSMSExcel::Form_Load() {
  BusyGuard busy(this);
  InitSpread(TEMPfpSpread);
  TEMPfpSpread->SetRowHeight(0, 15);
  TEMPfpSpread->SetRowHeight(-1, 14);
  TEMPfpSpread->SetMaxCols(3);
  const char* const heads[] = {"수신자명", "수신 휴대번호", "휴대번호 점검결과"};
  const double widths[] = {15, 15, 34.5};
  for (int c = 1; c <= 3; ++c) {
    TEMPfpSpread->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    TEMPfpSpread->SetColWidth(c, widths[c - 1]);
  }
  PB->setRange(0, 100);
  PB->setValue(0);
}

void MakeSMSExcel::cmdSearch_Click() {
  if (gBusy) return;
  const QString chosen = forms::ChooseOpenFile(this, QStringLiteral("문자메시지 대상 엑셀(EXCEL)파일 선택"),
                                               QStringLiteral("엑셀파일 (*.xls *.xlsx)"));
  // The path is shown before it is checked, so a blank choice clears the label and imports
  // nothing.
  PlExcelPath->setText(chosen);
  if (chosen.trimmed().isEmpty()) return;
  ImportWorkbook(chosen.trimmed());
}

// Does nothing if the main message window is not loaded, as there would be no grid to fill. The
// result is declared outside the inner block because the messages after it still need the counts.
void MakeSMSExcel::ImportWorkbook(const QString& path) {
  frmSMSMain* main = forms::Existing<frmSMSMain>();
  if (!main) return;
  SmsExcelTaken taken;
  {
    // Ends with the inner block, also on the early return for an unreadable file, so the messages
    // and Unload() below run without it.
    BusyGuard busy(this);
    int handle = 0;
    // Centres the notice in the dialog: at a width of 460, a notice 200 wide starts at 130.
    loading_->move((width() - loading_->width()) / 2, (height() - loading_->height()) / 2);
    loading_->show();
    // Reading blocks the event loop, so the notice has to be painted at once or it would not be
    // seen.
    loading_->repaint();
    // An unreadable file is reported there; the dialog stays for another.
    if (!sheetread::ReadFirstSheet(path, CbExcelSheet, TEMPfpSpread, &handle, loading_)) return;
    loading_->hide();
    Spread* t = TEMPfpSpread;
    // Reads the working grid at the moment of each call, so the row count and the check below
    // share one source.
    const auto cell = [t](int col, int row) { return GetCellText(t, col, row); };
    const qint32 n = SmsExcelNamedRows(cell, t->MaxRows());
    t->SetMaxRows(n);
    // An empty sheet gives n = 0, and a range of 0 to 0 would set the bar to Qt's endless busy
    // display, hence at least 1.
    PB->setRange(0, qMax(n, 1));
    const QString progress = QStringLiteral("■ 엑셀데이터에 있는 휴대번호를 검증합니다....      ") + QStringLiteral("총 : ") +
                             QString::number(n) + QStringLiteral(", ") + QStringLiteral("현 : ");
    taken = TakeSmsExcelRows(cell, n, [&](int i, const SmsExcelTaken& sofar) {
      // With 1200 rows the labels change at 500, 1000 and 1200. The last row is let through so
      // that the final counts are shown. Painting at each row would slow a long import.
      if (i % kSmsExcelPaintEvery != 0 && i != n) return;
      LblTotalCnt->setText(SmsExcelCount(qint64(sofar.accepted.size())) + QStringLiteral("건"));
      LblLoseCnt->setText(SmsExcelCount(sofar.refused) + QStringLiteral("건"));
      lblCountNm->setText(progress + QString::number(i));
      PB->setValue(i);
      // No event loop runs during the check, so the labels are repainted by hand.
      LblTotalCnt->repaint();
      LblLoseCnt->repaint();
      lblCountNm->repaint();
    });
    const std::vector<SmsExcelRow>& accepted = taken.accepted;
    if (!accepted.empty()) {
      Spread* g = main->fpSpread;
      // Drawing is off while the rows are written and must be switched on again after the loop, or
      // the grid would not show them.
      g->SetReDraw(false);
      InitPerSendGrid(g);
      // Going through 0 drops the old rows, so nothing of an earlier list remains in cells not
      // written below, such as column 4.
      g->SetMaxRows(0);
      g->SetMaxRows(int(accepted.size()));
      for (qint32 j = 1; j <= qint32(accepted.size()); ++j) {
        // Grid rows count from 1, the vector from 0.
        const SmsExcelRow& row = accepted[size_t(j - 1)];
        // Only the last two digits of the row number are shown: row 7 gives "07", row 100 "00" and
        // row 123 "23".
        g->SetText(1, j, QStringLiteral("%1").arg(j % 100, 2, 10, QLatin1Char('0')));
        g->SetText(2, j, row.name);
        g->SetText(3, j, row.phone);
        g->SetText(5, j, row.extra);
      }
      g->SetReDraw(true);
    }
  }
  const std::vector<SmsExcelRow>& accepted = taken.accepted;
  // The dialog stays open here, so another workbook can be chosen.
  if (accepted.empty()) {
    // Nothing to send: the per-person list stays as it was.
    MsgBox(QStringLiteral("엑셀 추출 : 가져올 데이터가 없습니다."), vbOKOnly + vbExclamation,
           QStringLiteral("엑셀데이터 완료!!!"));
    return;
  }
  // Exceeding the limit is no failure: the accepted rows are already in the grid, and the message
  // with the counts follows this one.
  if (taken.overLimit)
    MsgBox(QStringLiteral("엑셀 추출 : 최대 6만 6천건까지 가져올 수 있습니다."), vbOKOnly + vbExclamation,
           QStringLiteral("엑셀데이터 완료!!!"));
  MsgBox(QStringLiteral("엑셀 추출완료 : 엑셀데이터 정상적으로 가져왔습니다.\r\n\r\n정상 : %1건, 누락 : %2건")
             .arg(SmsExcelCount(qint64(accepted.size())), SmsExcelCount(taken.refused)),
         vbOKOnly + vbInformation, QStringLiteral("엑셀데이터 완료!!!"));
  Unload();
}

void MakeSMSExcel::BtnFunc_Click(int index) {
  if (gBusy || index != 1) return;
  Unload();
}

// Escape closes the dialog unless an import is running, and is reported as handled in both cases.
bool MakeSMSExcel::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  if (!gBusy) Unload();
  return true;
}
