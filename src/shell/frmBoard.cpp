/*
 * Opens the request board's page in a web view and lays a small progress panel over it while the
 * page loads. The first activation reads the address and starts the load; the view's signals then
 * move the bar and hide the panel. Until the load is over, the window refuses to close.
 */
#include "frmBoard.h"

#include "platform/web/VendorWebView.h"
#include "core/ErrorTrap.h"
#include "core/InstallSettings.h"
#include "platform/forms/FormRegistry.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmBoard::frmBoard() : Form(QStringLiteral("frmBoard")) {
  SetCaption(QStringLiteral("Norvo 요청사항"));
  EnterToNext = false;
  setWindowFlag(Qt::Window, true);
  Web = new VendorWebView(this);
  PNDataProcess = new QFrame(this);
  PNDataProcess->setFrameShape(QFrame::Box);
  PNDataProcess->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
  PNDataProcess->setFocusPolicy(Qt::StrongFocus);
  Label4 = new QLabel(QStringLiteral("요청사항 로딩중......"), PNDataProcess);
  PB = new QProgressBar(PNDataProcess);
  PB->setTextVisible(false);
  auto* panel = new QVBoxLayout(PNDataProcess);
  panel->addWidget(Label4);
  panel->addWidget(PB);
  PNDataProcess->resize(300, 70);
  PNDataProcess->hide();
  resize(900, 680);

  connect(Web, &VendorWebView::ProgressChange, this, [this](int p, int m) { Web_ProgressChange(p, m); });
  connect(Web, &VendorWebView::DocumentComplete, this, [this] { Web_DocumentComplete(); });
}

// Zeroing the count lets the next activation load the board again.
void frmBoard::Form_Load() {
  activations_ = 0;
  Form_Resize();
}

// Shows the panel and lets it paint before the load begins. The count rises even when the address
// was refused, so later activations do not try again.
void frmBoard::Form_Activate() {
  if (activations_ != 0) return;
  TrapSilently([this] {
    PNDataProcess->show();
    PNDataProcess->raise();
    PNDataProcess->setFocus();
    QCoreApplication::processEvents();
    const QString address = InstallSetting(QStringLiteral("RequestBoardUrl"));
    if (!Web->Navigate(address)) {
      // Only a web address is opened; without one the window says so.
      PNDataProcess->hide();
      Web->ShowText(QStringLiteral("요청사항 게시판의 주소가 설정되지 않았거나 올바르지 않습니다."));
    }
    QCoreApplication::processEvents();
  });
  ++activations_;
}

void frmBoard::Web_DocumentComplete() {
  TrapSilently([this] { PNDataProcess->hide(); });
}

void frmBoard::Web_ProgressChange(int Progress, int ProgressMax) {
  // Values outside 0 to the maximum leave the bar as it was.
  if (ProgressMax <= 0 || Progress < 0 || Progress > ProgressMax) return;
  PB->setMaximum(ProgressMax);
  PB->setValue(Progress);
}

void frmBoard::Form_Resize() {
  TrapSilently([this] {
    const QRect inner = contentsRect();
    // In an area of 900 by 680 the 300 by 70 panel lands at (300, 305).
    PNDataProcess->move(inner.width() / 2 - PNDataProcess->width() / 2,
                        inner.height() / 2 - PNDataProcess->height() / 2);
    Web->setGeometry(inner);
    PNDataProcess->raise();
  });
}

void frmBoard::Form_QueryUnload(bool& cancel, UnloadMode mode) {
  Q_UNUSED(mode);
  // Set only to true, so a refusal already made stands.
  if (Web->Busy()) cancel = true;
}

FORM_FACTORY(frmBoard);
