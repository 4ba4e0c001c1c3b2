/*
 * A two-step dialog that either runs the opener's own export or loads goods from a workbook into
 * Good_Sub. The upload goes from the file to the hidden TempfpSpread, from there without its
 * heading row to fpSpread, through CheckRows() and then into the database in SaveExcelRows(). The
 * save reads the grid again after the check, so the grid must not change between the two. running_
 * marks the save and handle_ the open workbook; the button and key handlers turn back while gBusy
 * or running_ is set. After a successful save the opener is told through link_.
 */
#include "goods/MakeExcel.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "core/ScreenOpening.h"
#include "goods/GoodCategory.h"
#include "goods/GoodsRecord.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Choosers.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/SheetImport.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(MakeExcel);

namespace {

const QString kMakeExcelLarge = QStringLiteral("    --   대분류   --");
const QString kMakeExcelMiddle = QStringLiteral("    --   중분류   --");
const QString kMakeExcelSmall = QStringLiteral("    --   소분류   --");
constexpr int kMakeExcelCols = 15;
// The hidden last column; CheckRows() writes 1 there for a serial number already used and 0 for a
// new one.
constexpr int kMark = 15;
// Sheet columns 1 to 4 and their Good_Sub columns' widths in cp949 bytes.
const struct {
  const char* column;
  // Bytes, not characters: a Hangul syllable takes two in cp949, so 150 bytes hold 75 of them.
  int bytes;
} kTexts[] = {{"GoodNm", 150}, {"SerialNo", 50}, {"BarCode", 50}, {"GRemark2", 500}};
// In the order of sheet columns 5 to 14: column c belongs to kRates[c - 5], so AmtT6 is column 5
// and AmtD7 column 14.
const char* const kRates[] = {"AmtT6", "AmtT12", "AmtT18", "AmtD1", "AmtD2",
                              "AmtD3", "AmtD4",  "AmtD5",  "AmtD6", "AmtD7"};

QVariant CellOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QVariant CodeOrNull(const QComboBox* combo) {
  const QString code = goodcat::ChosenCode(combo);
  return code.isEmpty() ? QVariant() : QVariant(code);
}

// A rate cell: empty is 0; otherwise a whole number of won from 0 up.
bool RateOf(const QString& text, qint64& value) {
  bool blank = false;
  if (!goods::ParseMoney(text, value, blank)) return false;
  if (blank) value = 0;
  // The upper end is the largest signed 32-bit integer; "-1" parses as a number but is refused
  // here.
  return value >= 0 && value <= 2147483647;
}

}  // namespace

// Builds both steps at once, PLStep(0) for the choice and PLStep(1) for the upload; moving on only
// shows and hides them. Button 0 goes on, 1 cancels and 2 registers, the numbers that
// BtnFunc_Click() tests.
MakeExcel::MakeExcel() : Form(QStringLiteral("MakeExcel")) {
  SetCaption(QStringLiteral("엑셀마법사"));
  EnterToNext = false;
  // Borderless: the top area stands in for the title bar, with its own close
  // button, and moves the window as the background does.
  setWindowFlag(Qt::FramelessWindowHint, true);
  auto* root = new QVBoxLayout(this);
  Picture1 = new QFrame(this);
  Picture1->setAutoFillBackground(true);
  auto* top = new QHBoxLayout(Picture1);
  lblTitle.Set(0, new QLabel(QStringLiteral("엑셀마법사"), Picture1));
  QFont titleFont = lblTitle(0)->font();
  titleFont.setBold(true);
  lblTitle(0)->setFont(titleFont);
  top->addWidget(lblTitle(0), 1);
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("×"), Picture1));
  BtnTopFunc(1)->setFlat(true);
  BtnTopFunc(1)->setFocusPolicy(Qt::NoFocus);
  top->addWidget(BtnTopFunc(1));
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnTopFunc_Click(1); });
  root->addWidget(Picture1);
  forms::DragWindowBy(this, {Picture1, this});

  PLStep.Set(0, new QFrame(this));
  auto* one = new QVBoxLayout(PLStep(0));
  one->addWidget(new QLabel(
      QStringLiteral("(엑셀파일로 전환 및 엑셀 파일을 업로드 하여 등록 및 수정을 하실수가 있습니다.)"), PLStep(0)));
  OptType.Set(0, new QRadioButton(QStringLiteral(" EXCEL 파일로 전환"), PLStep(0)));
  one->addWidget(OptType(0));
  one->addWidget(new QLabel(QStringLiteral("(화면에 보이는 내용을 엑셀로 변환)"), PLStep(0)));
  OptType.Set(1, new QRadioButton(QStringLiteral(" EXCEL 파일 업로드"), PLStep(0)));
  one->addWidget(OptType(1));
  one->addWidget(new QLabel(QStringLiteral("(엑셀파일을 서버로 일괄등록 )"), PLStep(0)));
  root->addWidget(PLStep(0));

  PLStep.Set(1, new QFrame(this));
  auto* two = new QVBoxLayout(PLStep(1));
  two->addWidget(new QLabel(QStringLiteral("엑셀대량 등록 마법사"), PLStep(1)));
  two->addWidget(new QLabel(
      QStringLiteral("(1열: 상품명, 2열: 시리얼, 3열: 바코드, 4열 : 상품설명 순서대로 입력하여 주십시오.)"), PLStep(1)));
  auto* cats = new QHBoxLayout;
  cats->addWidget(new QLabel(QStringLiteral("상품분류"), PLStep(1)));
  for (int i = 0; i < 3; ++i) {
    CbGood.Set(i, new QComboBox(PLStep(1)));
    cats->addWidget(CbGood(i));
    // activated fires for the user's choice only, so filling a combo from code does not start
    // CbGood_Click().
    connect(CbGood(i), &QComboBox::activated, this, [this, i] { CbGood_Click(i); });
  }
  two->addLayout(cats);
  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("파일선택"), PLStep(1)));
  PlPath = new QLabel(PLStep(1));
  file->addWidget(PlPath, 1);
  BtnSerch = new QPushButton(QStringLiteral("찾아보기"), PLStep(1));
  file->addWidget(BtnSerch);
  CbExcelSheet = new QComboBox(PLStep(1));
  file->addWidget(CbExcelSheet);
  two->addLayout(file);
  two->addWidget(new QLabel(
      QStringLiteral("※ 엑셀파일 확장자 : Excel 97-2003 통합문서 형식, 전체 셀 서식 : 텍스트 형식 필수!!!"), PLStep(1)));
  fpSpread = new Spread(PLStep(1));
  two->addWidget(fpSpread, 1);
  auto* count = new QHBoxLayout;
  lblCnt = new QLabel(QStringLiteral("총 0건의 데이터가 검색 되었습니다."), PLStep(1));
  count->addWidget(lblCnt, 1);
  BtnExcel = new QPushButton(QStringLiteral("엑셀변환"), PLStep(1));
  count->addWidget(BtnExcel);
  two->addLayout(count);
  root->addWidget(PLStep(1));
  // Takes the raw sheet, heading row included, and stays hidden.
  TempfpSpread = new Spread(this);
  TempfpSpread->hide();

  DataLoading = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), this);
  DataLoading->hide();
  PB = new QProgressBar(this);
  PB->hide();
  LblStatus = new QLabel(this);
  LblStatus->hide();
  root->addWidget(PB);
  root->addWidget(LblStatus);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char* const captions[] = {"다음(&N)", "취소(&C)", "등록(&A)"};
  for (int i = 0; i < 3; ++i) {
    BtnFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), this));
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);

  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcel_Click(); });
  connect(CbExcelSheet, &QComboBox::activated, this, [this] { CbExcelSheet_Click(); });
}

// Puts the dialog on the first step with the export preselected, so that a window loaded again
// does not start in the upload.
void MakeExcel::Form_Load() {
  BusyGuard busy(this);
  OptType(0)->setChecked(true);
  PLStep(0)->show();
  PLStep(1)->hide();
  BtnFunc(0)->show();
  BtnFunc(2)->hide();
}

// Fills only the top category; the two lower lists hold just their title until CbGood_Click()
// fills them from the choice above.
void MakeExcel::Form_FirstActivate() {
  if (!ForGoods()) return;
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    SetComboGoodClass(CbGood(0), 1, QString(), kMakeExcelLarge, QString(), QStringLiteral("1"));
    DBCloseAll();
  });
  TitleOnly(CbGood(1), kMakeExcelMiddle);
  TitleOnly(CbGood(2), kMakeExcelSmall);
}

// Also empties the grid: the row count goes to 0, so ReadSheet() sets it again before it writes
// cells.
void MakeExcel::SetExcelGridLayout() {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(kMakeExcelCols);
  s->SetMaxRows(0);
  const char* const heads[] = {"상품명", "시리얼번호", "바코드번호", "상품설명", "06시", "12시", "18시",
                               "1일",    "2일",        "3일",        "4일",      "5일",  "6일",  "7일"};
  for (int c = 1; c <= 14; ++c) {
    s->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    s->SetColWidth(c, c <= 1 ? 20 : c <= 4 ? 15 : 7.5);
    if (c <= 3) SetColAlign(s, c, 2);
  }
  HideCol(s, kMark);
}

// A choice at one level refills the level below and resets what lies under that. Returns inside
// the trapped block still reach the last line, which restores the mouse pointer.
void MakeExcel::CbGood_Click(int index) {
  if (gBusy != 0) return;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([&] {
    if (index == 2) return;
    const QString code = goodcat::ChosenCode(CbGood(index));
    // An empty code means that nothing is chosen: at the top level both lower lists go back to
    // their titles, at the middle level just the small one.
    if (code.isEmpty()) {
      if (index == 0) TitleOnly(CbGood(1), kMakeExcelMiddle);
      TitleOnly(CbGood(2), kMakeExcelSmall);
      return;
    }
    DBOpenConnectionWithRetry();
    // List index + 1 holds level index + 2, as levels count from 1: after a choice in list 0, list
    // 1 is filled with level 2.
    SetComboGoodClass(CbGood(index + 1), index + 2, QString(), index == 0 ? kMakeExcelMiddle : kMakeExcelSmall, code, QStringLiteral("1"));
    if (index == 0) TitleOnly(CbGood(2), kMakeExcelSmall);
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

void MakeExcel::BtnSerch_Click() {
  if (gBusy != 0 || running_) return;
  const QString path = forms::ChooseOpenFile(this, QStringLiteral("엑셀파일 선택하기"),
                                             QStringLiteral("엑셀파일 (*.xlsx *.xls)"));
  PlPath->setText(path);
  if (path.trimmed().isEmpty()) return;
  DataLoading->show();
  // repaint() draws at once; after show() alone the notice would wait for the event loop, which
  // this handler holds up.
  DataLoading->repaint();
  QStringList names;
  int count = 0;
  if (!workbook::ReadSheetList(path.trimmed(), names, count, AppPath() + QStringLiteral("/log.txt"), handle_, true) ||
      names.isEmpty()) {
    DataLoading->hide();
    DBErrorMessage(-1, workbook::LastImportError());
    return;
  }
  {
    const QSignalBlocker hold(CbExcelSheet);
    CbExcelSheet->clear();
    CbExcelSheet->addItems(names);
    CbExcelSheet->setCurrentIndex(0);
  }
  // Setting the index from code does not emit activated, so the first sheet is read by this call.
  ReadSheet(names.first());
}

// The sheet the user chooses is the one read.
void MakeExcel::CbExcelSheet_Click() {
  if (gBusy != 0 || running_ || handle_ == 0 || CbExcelSheet->currentIndex() < 0) return;
  DataLoading->show();
  ReadSheet(CbExcelSheet->currentText());
}

// Rows from sheet row 2 to the row before the first whose column 1 is empty.
// Every reading starts from a clean grid: no rows, marks or colours of an
// earlier check stay.
void MakeExcel::ReadSheet(const QString& sheet) {
  TempfpSpread->SetMaxRows(0);
  if (!workbook::ImportSheet(*TempfpSpread, handle_, sheet)) {
    DataLoading->hide();
    DBErrorMessage(-1, workbook::LastImportError());
    return;
  }
  int n = 0;
  while (n < TempfpSpread->MaxRows() && !GetCellText(TempfpSpread, 1, n + 1).isEmpty()) ++n;
  SetExcelGridLayout();
  if (n > 0) {
    // The heading row is left out: with names in sheet rows 1 to 4 and row 5 empty, n is 4, the
    // grid gets 3 rows and sheet row 2 becomes grid row 1. A heading alone gives n = 1 and no
    // rows.
    fpSpread->SetMaxRows(n - 1);
    // A sheet with fewer than 14 columns leaves the rest blank, and a blank rate is later stored
    // as 0.
    for (int r = 1; r < n; ++r)
      for (int c = 1; c <= 14; ++c)
        fpSpread->SetText(c, r, c <= TempfpSpread->MaxCols() ? GetCellText(TempfpSpread, c, r + 1) : QString());
  }
  lblCnt->setText(QStringLiteral("총 ") + QLocale(QLocale::English).toString(fpSpread->MaxRows()) +
                  QStringLiteral("개의 데이터를 가지고 왔습니다."));
  DataLoading->hide();
  SetMousePointer(vbDefault);
  MsgBox(QStringLiteral("정상적으로 상품대장을 가지고 왔습니다.!"), vbOKOnly + vbInformation,
         QStringLiteral("엑셀 추출완료!!!"));
}

void MakeExcel::BtnExcel_Click() {
  if (gBusy != 0 || running_) return;
  Trap([this] { SpreadToExcel(fpSpread, this, QStringLiteral("상품등록"), 0); });
}

void MakeExcel::BtnTopFunc_Click(int index) {
  if (gBusy != 0 || running_ || index != 1) return;
  Unload();
}

// Button 0 either exports or moves to the upload step, button 1 closes and button 2 saves. Once
// button 0 has switched steps it is hidden and button 2 takes its place.
void MakeExcel::BtnFunc_Click(int index) {
  if (gBusy != 0 || running_) return;
  if (index == 1) {
    Unload();
    return;
  }
  if (index == 0) {
    if (OptType(0)->isChecked()) {
      // Hidden first, so that the dialog is not in the way while the opener's export runs;
      // ownExport may be empty, and then the dialog just closes.
      Hide();
      if (ownExport) ownExport();
      Unload();
      return;
    }
    if (!ForGoods()) {
      MsgBox(QStringLiteral("업데이트 예정 : 해당 기능은 업데이트 예정사항입니다."), vbOKOnly + vbInformation,
             QStringLiteral("엑셀 등록"));
      return;
    }
    if (!CheckRightInsert(QStringLiteral("B0002"))) return;
    BtnFunc(0)->hide();
    BtnFunc(2)->show();
    PLStep(0)->hide();
    PLStep(1)->show();
    SetExcelGridLayout();
    return;
  }
  if (index != 2 || !ForGoods()) return;
  if (fpSpread->MaxRows() == 0) {
    MsgBox(QStringLiteral("일괄등록 : 일괄 등록하실 내역이 없습니다. 엑셀파일을 업로드 하신후 등록 하시길 바랍니다."),
           vbOKOnly + vbInformation, QStringLiteral("엑셀파일"));
    return;
  }
  // Index 0 is the title entry and -1 an empty list. Only the top category is required; the lower
  // two may stay unchosen and are stored as NULL.
  if (CbGood(0)->currentIndex() <= 0) {
    MsgBox(QStringLiteral("필수항목 : 상품 대분류는 필수항목입니다. 반드시 선택하여 주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("대분류"));
    CbGood(0)->setFocus();
    return;
  }
  if (!CheckRightInsert(QStringLiteral("B0002"))) return;
  // A second click while the run goes on does nothing.
  running_ = true;
  for (int i = 0; i < 3; ++i) BtnFunc(i)->setEnabled(false);
  const bool written = SaveExcelRows();
  running_ = false;
  for (int i = 0; i < 3; ++i) BtnFunc(i)->setEnabled(true);
  // The dialog stays open after a refused or failed save, with the rows still in the grid.
  if (!written) return;
  MsgBox(QStringLiteral("등록완료 : 정상적으로 해당 상품내역에 대해서 등록을 완료 하였습니다.!"), vbOKOnly + vbInformation,
         QStringLiteral("등록 성공"));
  Hide();
  link_.Tell(pFrm, [this] { emit saved(QString()); });
  Unload();
}

void MakeExcel::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &MakeExcel::saved, pFrm, opener, name, std::move(onSaved));
}

void MakeExcel::Progress(const QString& text, int r, int n) {
  PB->setValue(r);
  LblStatus->setText(text + QString::number(r) + QStringLiteral(" / ") + QString::number(n));
  // The row loops do not return to the event loop between rows, so the label is painted here.
  LblStatus->repaint();
}

// Every row is checked before anything is written: rates, lengths, serial
// numbers twice in the sheet and serial numbers already stored. Offending
// rows are marked and coloured; the first kind found is named once.
void MakeExcel::StartProgress(int n) {
  DataLoading->show();
  // At least 1, because a range of 0 to 0 turns the bar into a busy indicator.
  PB->setMaximum(qMax(n, 1));
  PB->setValue(0);
  PB->show();
  LblStatus->show();
}

// Returns true only when all rows passed. A failed query ends the loop and gives false without a
// message box from here; the closing and hiding after the loop still run.
bool MakeExcel::CheckRows() {
  const int n = fpSpread->MaxRows();
  StartProgress(n);
  DBOpenConnectionWithRetry();
  QStringList seen;
  bool duplicate = false;
  int badRow = 0;
  bool ok = true;
  for (int r = 1; r <= n && ok; ++r) {
    bool rowBad = false;
    for (int i = 0; i < 4; ++i)
      if (LenAnsiBytes(GetCellText(fpSpread, i + 1, r)) > kTexts[i].bytes) rowBad = true;
    for (int c = 5; c <= 14; ++c) {
      qint64 v = 0;
      if (!RateOf(GetCellText(fpSpread, c, r), v)) rowBad = true;
    }
    const QString serial = GetCellText(fpSpread, 2, r);
    bool found = false;
    // Rows without a serial number skip both tests, so several may be blank.
    if (!serial.isEmpty()) {
      // A number is compared with the rows above it: of two equal ones the second is marked, the
      // first only if it is stored already.
      if (seen.contains(serial)) found = true;
      seen << serial;
      adodb::Recordset rs;
      if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT GoodCd FROM Good_Sub WHERE SerialNo = ?"), {serial})) {
        ok = false;
        break;
      }
      if (!rs.Eof()) found = true;
      fpSpread->SetText(kMark, r, found ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (found) duplicate = true;
    // Keeps the first offending row for the message, while the loop goes on to colour the rest.
    if (rowBad && badRow == 0) badRow = r;
    if (found || rowBad) SetCellColor(fpSpread, -1, r, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0));
    Progress(QStringLiteral("데이터 점검중입니다...."), r, n);
  }
  DBCloseAll();
  DataLoading->hide();
  PB->hide();
  LblStatus->hide();
  if (!ok) return false;
  // Repeated serial numbers are reported first; a bad row is named only when there are none.
  if (duplicate) {
    MsgBox(QStringLiteral("오류데이터 : 빨간색으로 표기된 상품의 시리얼번호가 이미 등록되어 있습니다. "),
           vbOKOnly + vbCritical, QStringLiteral("데이터 점검"));
    return false;
  }
  if (badRow > 0) {
    MsgBox(QStringLiteral("오류데이터 : 빨간색으로 표기된 상품의 요금 또는 글자수가 올바르지 않습니다. (") +
               QString::number(badRow) + QStringLiteral("번째 행)"),
           vbOKOnly + vbCritical, QStringLiteral("데이터 점검"));
    return false;
  }
  return true;
}

// Phase B: every row in one transaction with numbers handed out inside it;
// all rows or none.
bool MakeExcel::SaveExcelRows() {
  if (!CheckRows()) {
    SetMousePointer(vbDefault);
    return false;
  }
  const int n = fpSpread->MaxRows();
  StartProgress(n);
  // The order must match the values below: eleven leading columns, ten rates, agent and admin make
  // 23 placeholders. RegDt comes last and takes the database server's time.
  QStringList cols{QStringLiteral("GoodMNo"), QStringLiteral("GoodStatus"), QStringLiteral("MstCd_1"),
                   QStringLiteral("MstCd_2"), QStringLiteral("MstCd_3"),    QStringLiteral("GoodNm"),
                   QStringLiteral("GoodCnt"), QStringLiteral("SerialNo"),   QStringLiteral("BarCode"),
                   QStringLiteral("GRemark2"), QStringLiteral("BuyVat")};
  for (const char* r : kRates) cols << QLatin1String(r);
  cols << QStringLiteral("GoodAgentCd") << QStringLiteral("AdminCd");
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  const QString sql = QStringLiteral("INSERT INTO Good_Sub (") + cols.join(QStringLiteral(", ")) +
                      QStringLiteral(", RegDt) VALUES (") + marks.join(QStringLiteral(", ")) +
                      QStringLiteral(", getdate())");
  // A code of 0 is stored as NULL, here and for the admin.
  const QVariant agent = gAgentCd != 0 ? QVariant(qint64(gAgentCd)) : QVariant();
  const QVariant admin = gAdminCd != 0 ? QVariant(qint64(gAdminCd)) : QVariant();
  bool saved = false;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // Declared inside the trapped block, so an early return ends its life without reaching
    // Commit().
    DBTransaction trans;
    for (int r = 1; r <= n; ++r) {
      // Each row fetches its own number; a failed call leaves saved false, just as a failed insert
      // does.
      if (!DBOpenRecordset(QStringLiteral("EXEC sGet_GoodNewNo"))) return;
      QVariantList values{gAdoRs->Text(QStringLiteral("GoodNo")),
                          QStringLiteral("0"),
                          CodeOrNull(CbGood(0)),
                          CodeOrNull(CbGood(1)),
                          CodeOrNull(CbGood(2)),
                          CellOrNull(GetCellText(fpSpread, 1, r)),
                          0,
                          CellOrNull(GetCellText(fpSpread, 2, r)),
                          CellOrNull(GetCellText(fpSpread, 3, r)),
                          CellOrNull(GetCellText(fpSpread, 4, r)),
                          QStringLiteral("0")};
      for (int c = 5; c <= 14; ++c) {
        qint64 v = 0;
        // The result can be ignored because CheckRows() accepted the same cells; v is 0 for a
        // blank one.
        RateOf(GetCellText(fpSpread, c, r), v);
        values << v;
      }
      values << agent << admin;
      if (!DBExecute(sql, values)) return;
      Progress(QStringLiteral("데이터 등록중입니다...."), r, n);
    }
    trans.Commit();
    // Reached only after Commit() has returned, so the success message cannot appear for a run
    // that stopped halfway.
    saved = true;
  });
  DBCloseAll();
  DataLoading->hide();
  PB->hide();
  LblStatus->hide();
  SetMousePointer(vbDefault);
  return saved;
}

// While busy or saving, keys are reported as handled, so Escape cannot close the dialog during a
// run.
bool MakeExcel::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0 || running_) return true;
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  return false;
}

void ShowMakeExcel(QObject* opener, const QString& name, std::function<void()> ownExport,
                   OpenerLink::OnSaved onSaved) {
  Trap([&] {
    auto* dialog = qobject_cast<MakeExcel*>(screens::Instance(QStringLiteral("MakeExcel")));
    if (!dialog) return;
    // Set before ShowModal(), because the buttons use the export and the opener while the dialog
    // is open.
    dialog->ownExport = std::move(ownExport);
    dialog->ConnectOpener(opener, name, std::move(onSaved));
    dialog->ShowModal();
  });
}
