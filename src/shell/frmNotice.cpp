/*
 * Lists the vendor's notices in a grid and shows the page of one of them in a web view laid over
 * the same place. The first activation reads the list, keeps each notice's page name in a hidden
 * column and opens row 1 through the same handler as a user's double click. Asking for a page
 * hides the list and close buttons, and its completion brings them back. The shared gBusy makes
 * the user's clicks and keys do nothing during other work, activations_ keeps the list from being
 * read again, and closing is refused while the web view is busy.
 */
#include "frmNotice.h"

#include "platform/web/VendorWebView.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column 4 is the last one and stays hidden: it carries the page name that fpSpread_DblClick needs
// to build the address.
constexpr int kNoticeCols = 4, kFolderCol = 4;

// The central query also returns notices of other service types. With 00, 05 and 13 in the answer,
// the first and the last are listed.
bool IsOurNotice(const QString& serviceType) {
  return serviceType == QLatin1String("00") || serviceType == QLatin1String("13");
}

}  // namespace

frmNotice::frmNotice() : Form(QStringLiteral("frmNotice")) {
  SetCaption(QStringLiteral("Vintrel 공지사항"));
  EnterToNext = false;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setStyleSheet(QStringLiteral("frmNotice { background: rgb(249, 249, 249); }"));

  Picture1 = new QFrame(this);
  Picture1->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  Picture1->setFixedHeight(34);
  lblTitle = new QLabel(QStringLiteral("Vintrel 공지사항"), Picture1);
  lblTitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  BtnTopFunc = new QPushButton(QStringLiteral("✕"), Picture1);
  BtnTopFunc->setFlat(true);
  BtnTopFunc->setFixedSize(26, 24);
  BtnTopFunc->setStyleSheet(QStringLiteral("color: white; border: none;"));
  BtnTopFunc->setToolTip(QStringLiteral("닫기"));
  auto* band = new QHBoxLayout(Picture1);
  band->setContentsMargins(12, 0, 6, 0);
  band->addWidget(lblTitle);
  band->addStretch(1);
  band->addWidget(BtnTopFunc);

  fpSpread = new Spread(this);
  Web = new VendorWebView(this);
  Web->hide();
  PNDataProcess = new QFrame(this);
  PNDataProcess->setFrameShape(QFrame::Box);
  PNDataProcess->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
  PNDataProcess->setFocusPolicy(Qt::StrongFocus);
  Label4 = new QLabel(QStringLiteral("공지사항 로딩중......"), PNDataProcess);
  PB = new QProgressBar(PNDataProcess);
  PB->setTextVisible(false);
  auto* panel = new QVBoxLayout(PNDataProcess);
  panel->addWidget(Label4);
  panel->addWidget(PB);
  PNDataProcess->setFixedSize(300, 70);
  PNDataProcess->hide();

  // The page lies over the list's place; the loading panel over both.
  auto* body = new QGridLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(fpSpread, 0, 0);
  body->addWidget(Web, 0, 0);
  body->addWidget(PNDataProcess, 0, 0, Qt::AlignCenter);

  Check1 = new QCheckBox(QStringLiteral("새로운 공지사항이 있을때만 열람 (공지확인 처리)"), this);
  BtnList = new QPushButton(QStringLiteral("리스트"), this);
  BntQuit = new QPushButton(QStringLiteral("닫기(E)"), this);
  // Qt ignores the shortcut of a hidden button, so Alt+E does nothing either while a page loads
  // and this button is away.
  BntQuit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Check1);
  buttons->addStretch(1);
  buttons->addWidget(BtnList);
  buttons->addWidget(BntQuit);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(Picture1);
  auto* inner = new QVBoxLayout;
  inner->setContentsMargins(8, 4, 8, 0);
  inner->addLayout(body, 1);
  inner->addLayout(buttons);
  layout->addLayout(inner, 1);
  resize(760, 560);

  DragWindowBy({Picture1, lblTitle, this});

  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnList, &QPushButton::clicked, this, [this] { BtnList_Click(); });
  connect(BntQuit, &QPushButton::clicked, this, [this] { BntQuit_Click(); });
  connect(BtnTopFunc, &QPushButton::clicked, this, [this] { BtnTopFunc_Click(); });
  // clicked comes from a user's click, not from setChecked(), so setting the box in code would not
  // write to the database.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(Web, &VendorWebView::ProgressChange, this, [this](int p, int m) { Web_ProgressChange(p, m); });
  connect(Web, &VendorWebView::DocumentComplete, this, [this] { Web_DocumentComplete(); });
}

// Resetting the counter makes a newly loaded window read the list again. The busy guard ends with
// this method, before the activation that opens the first page.
void frmNotice::Form_Load() {
  BusyGuard busy;
  TrapSilently([this] { LayoutGrid(); });
  activations_ = 0;
}

void frmNotice::LayoutGrid() {
  Spread* g = fpSpread;
  InitSpread(g);
  g->SetRowHeight(0, 18);
  g->SetRowHeight(-1, 18);
  g->SetColWidth(0, 0);
  g->SetRowHeadersShow(false);
  g->SetScrollBars(Spread::ScrollBarsVertical);
  g->SetScrollBarExtMode(true);
  g->View()->setFrameShape(QFrame::NoFrame);
  g->SetOperationMode(Spread::OperationModeReadOnly);
  g->View()->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: rgb(238, 237, 234); }"));
  g->SetGrayAreaBackColor(Spread::Rgb(249, 249, 249));
  // Every cell outlined by a thin line.
  g->SetGridShowHoriz(true);
  g->SetGridShowVert(true);
  g->SetGridColor(Spread::Rgb(223, 223, 223));
  g->SetMaxCols(kNoticeCols);
  g->SetMaxRows(0);
  g->SetText(1, 0, QStringLiteral("번호"));
  g->SetText(2, 0, QStringLiteral("제목"));
  g->SetText(3, 0, QStringLiteral("공지일"));
  g->SetColWidth(1, 8);
  g->SetColWidth(2, 92);
  g->SetColWidth(3, 12);
  SetColAlign(g, 1, Spread::TypeHAlignCenter);
  SetColAlign(g, 3, Spread::TypeHAlignCenter);
  // Hidden from the user only; the cell texts stay readable.
  HideCol(g, kFolderCol);
}

// Takes no BusyGuard: fpSpread_DblClick returns at once while gBusy is set, so with one the first
// notice would not open by itself.
void frmNotice::Form_Activate() {
  if (activations_ != 0) return;
  Trap([this] { LoadNotices(); });
}

// Reads the notices once and opens the first. An answer without records returns early and leaves
// activations_ at 0, so the next activation asks again. The other ways out, a failed query or an
// answer whose rows are all of other types included, count as the one load.
void frmNotice::LoadNotices() {
  bool opened = false;
  TrapSilently([&opened] {
    // A failed connection is tried a second time before the query is sent.
    if (!DBOpenCentral()) DBOpenCentral();
    opened = DBOpenRecordset(QStringLiteral("Exec sR_PopupNotice '1'"));
  });
  if (opened && gAdoRs->RecordCount() == 0) {
    // Nothing from the vendor: the next activation asks again.
    DBCloseAll();
    BtnList_Click();
    return;
  }
  if (opened) {
    TrapSilently([this] {
      ClearSpread(fpSpread, true);
      adodb::Recordset& rs = *gAdoRs;
      int row = 0;
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (!IsOurNotice(rs.Text(QStringLiteral("ServiceType")).trimmed())) continue;
        // The number of matching rows is not known beforehand, so the grid grows by one for each
        // notice kept. Skipped records do not advance row, which leaves no gaps: types 00, 05, 13
        // fill rows 1 and 2.
        fpSpread->SetMaxRows(++row);
        fpSpread->SetText(1, row, rs.Text(QStringLiteral("idx")).trimmed());
        fpSpread->SetText(2, row, rs.Text(QStringLiteral("Subject")).trimmed());
        fpSpread->SetText(3, row, rs.Text(QStringLiteral("RegDt")).trimmed());
        fpSpread->SetText(kFolderCol, row, rs.Text(QStringLiteral("FolderNm")).trimmed());
      }
    });
  }
  // The rows are already copied into the grid, so the connection can be closed before the page is
  // opened.
  TrapSilently([] { DBCloseAll(); });
  if (fpSpread->MaxRows() > 0) {
    TrapSilently([this] {
      // The panel has to be visible before the call below, which raises it above the web view only
      // if it is already shown.
      PNDataProcess->show();
      PNDataProcess->raise();
      PNDataProcess->setFocus();
      fpSpread_DblClick(1, 1);
    });
  }
  ++activations_;
}

// Opens the page of the given row. A Row outside the list, such as 0 for the headings, falls back
// to the active row, and Col plays no part. A notice without a page name returns before anything
// is hidden, so the list stays in view.
void frmNotice::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy || fpSpread->MaxRows() < 1) return;
  const int row = Row >= 1 && Row <= fpSpread->MaxRows() ? Row : fpSpread->ActiveRow();
  if (row < 1 || row > fpSpread->MaxRows()) return;
  const QString folder = GetCellText2(fpSpread, kFolderCol, row).trimmed();
  if (folder.isEmpty()) return;
  // The two parts are joined as they are, so the setting must end with its own slash: a base
  // ending in "/notice/" and "n0301.html" give "/notice/n0301.html".
  const QString address = InstallSetting(QStringLiteral("NoticeBaseUrl")) + folder;
  TrapSilently([this, address] {
    fpSpread->hide();
    Web->show();
    Web->raise();
    if (PNDataProcess->isVisible()) PNDataProcess->raise();
    // Lets the change from list to page be painted before the address is checked and the page
    // asked for.
    QCoreApplication::processEvents();
    if (!VendorWebView::IsWebAddress(address)) {
      // Only web pages are opened; the buttons stay to go back.
      PNDataProcess->hide();
      Web->ShowText(QStringLiteral("공지사항 페이지의 주소가 올바르지 않습니다. (NoticeBaseUrl)"));
      return;
    }
    // The buttons go before the page is asked for, so that a page complete at
    // once shows them again.
    BntQuit->hide();
    BtnList->hide();
    Web->Navigate(address);
    QCoreApplication::processEvents();
  });
}

// Undoes what opening a page did to the buttons and the loading panel. The list stays hidden until
// the user asks for it with BtnList.
void frmNotice::Web_DocumentComplete() {
  TrapSilently([this] {
    BntQuit->show();
    BtnList->show();
    PNDataProcess->hide();
  });
}

void frmNotice::Web_ProgressChange(int Progress, int ProgressMax) {
  // A maximum of 0 would turn the bar into Qt's endless busy display, and a value outside the
  // range would be ignored, so such reports are dropped.
  if (ProgressMax <= 0 || Progress < 0 || Progress > ProgressMax) return;
  // The maximum goes first: with an old maximum of 100, a value of 150 out of 200 would be
  // refused.
  PB->setMaximum(ProgressMax);
  PB->setValue(Progress);
}

void frmNotice::BtnList_Click() {
  if (gBusy) return;
  TrapSilently([this] {
    Web->hide();
    fpSpread->show();
    fpSpread->raise();
  });
}

void frmNotice::BntQuit_Click() {
  if (!gBusy) Unload();
}

void frmNotice::BtnTopFunc_Click() {
  if (!gBusy) Unload();
}

// Escape is reported as handled even when gBusy keeps the window open.
bool frmNotice::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  Q_UNUSED(modifiers);
  if (key != Qt::Key_Escape) return false;
  if (!gBusy) Unload();
  return true;
}

// Both close buttons and Escape end in Unload(), so this one check holds the window open for all
// of them until the page has loaded.
void frmNotice::Form_QueryUnload(bool& cancel, UnloadMode mode) {
  Q_UNUSED(mode);
  if (Web->Busy()) cancel = true;
}

void frmNotice::Check1_Click() {
  if (gBusy) return;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  const QString value = Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  Trap([&value] {
    if (!DBOpenConnection()) DBOpenConnection();
    // Without a WHERE the flag is set in every row of PopUpNotice.
    DBExecute(QStringLiteral("UPDATE PopUpNotice SET ViewCheck = ?"), {value});
  });
  // Closing has a trap of its own, apart from that of the update.
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

FORM_FACTORY(frmNotice);
