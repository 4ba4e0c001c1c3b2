/*
 * Builds the shared frame of a dashboard pane and gives the derived panes the steps for loading
 * rows and opening other screens. A reload runs RunPaneLoad around the derived row loader, which
 * in turn uses PaneBusy, OpenPaneRecordset and ShowPaneRows. Query results pass through the shared
 * gAdoRs, so rows must be copied out before the connection is closed. Mouse movement switches the
 * grid between row highlight and read-only.
 */
#include "DocPaneForm.h"

#include "ShellScreens.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "core/ModSpread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The child window that the main window has in front, else any other one.
Form* FrontChild(QMdiArea* area) {
  if (QMdiSubWindow* sw = area->activeSubWindow())
    if (auto* f = qobject_cast<Form*>(sw->widget()); f && f->IsLoaded()) return f;
  const auto list = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  // The history lists windows in the order they were activated, so walking it backwards tries the
  // most recent one first.
  for (auto it = list.crbegin(); it != list.crend(); ++it)
    if (auto* f = qobject_cast<Form*>((*it)->widget()); f && f->IsLoaded()) return f;
  return nullptr;
}

// A window that refuses (a page still loading) is asked again while the
// message loop runs; after ten seconds it is left open.
bool UnloadRetrying(Form* form) {
  // Unloading or the message loop may destroy the form. The QPointer then turns null, which ends
  // the loop and counts as closed.
  QPointer<Form> f(form);
  QElapsedTimer waited;
  waited.start();
  while (f && f->IsLoaded()) {
    if (f->Unload()) return true;
    // Checked after a refusal, so the form is asked at least once however long the wait has been.
    if (waited.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

}  // namespace

DocPaneForm::DocPaneForm(const QString& name, const QString& title) : Form(name) {
  EnterToNext = false;
  // Without tracking, Qt reports mouse moves only while a button is held, and the highlight would
  // stay on after the mouse has left the grid.
  setMouseTracking(true);

  Picture1 = new QLabel(this);
  Picture1->setPixmap(HeaderPicture());
  Label1 = new QLabel(title, this);
  QFont f(QStringLiteral("굴림"));
  f.setPointSize(9);
  f.setBold(true);
  Label1->setFont(f);
  Label1->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
  lblCnt = new QLabel(this);
  BtnMore = new QPushButton(QIcon(MorePicture()), QStringLiteral("더보기"), this);
  BtnMore->setFlat(true);
  BtnMore->setCursor(Qt::PointingHandCursor);

  PLBg = new QFrame(this);
  PLBg->setFrameShape(QFrame::StyledPanel);
  fpSpread = new Spread(PLBg);
  auto* inner = new QVBoxLayout(PLBg);
  inner->setContentsMargins(1, 1, 1, 1);
  inner->addWidget(fpSpread);

  // Margins as the pane's own resize rule keeps them: 5 px round the frame,
  // 1 px between the frame and the grid.
  auto* head = new QHBoxLayout;
  head->setContentsMargins(0, 0, 0, 0);
  head->addWidget(Picture1);
  head->addWidget(Label1);
  head->addWidget(lblCnt);
  head->addStretch(1);
  head->addWidget(BtnMore);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 3, 5, 5);
  layout->setSpacing(3);
  layout->addLayout(head);
  layout->addWidget(PLBg, 1);

  // These widgets cover most of the pane and take mouse moves themselves. The filter lets
  // eventFilter see them, so leaving the grid is noticed there too.
  for (QWidget* w : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Label1), static_cast<QWidget*>(lblCnt),
                     static_cast<QWidget*>(PLBg)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  connect(fpSpread, &Spread::MouseMove, this, [this] { fpSpread_MouseMove(); });
  connect(fpSpread, &Spread::LostFocus, this, [this] { fpSpread_LostFocus(); });
}

// For example, 9 gives "(9건)" either way, while 10 with orMore gives "(10건 이상)" and 1234 gives
// "(1,234건 이상)".
QString DocPaneForm::CountText(int count, bool orMore) {
  if (count <= 0) return QString();
  QString text = QStringLiteral("(") + QLocale(QLocale::English).toString(count) + QStringLiteral("건");
  if (orMore && count > 9) text += QStringLiteral(" 이상");
  return text + u')';
}

void DocPaneForm::fpSpread_MouseMove() {
  // Mouse moves arrive in quick succession, so the mode is set just when it changes.
  if (fpSpread->OperationMode() != Spread::OperationModeRow) fpSpread->SetOperationMode(Spread::OperationModeRow);
}

void DocPaneForm::fpSpread_LostFocus() {
  if (fpSpread->OperationMode() != Spread::OperationModeReadOnly)
    fpSpread->SetOperationMode(Spread::OperationModeReadOnly);
}

void DocPaneForm::mouseMoveEvent(QMouseEvent* e) {
  fpSpread_LostFocus();
  Form::mouseMoveEvent(e);
}

// The grid is laid out on load and not in the constructor, because a virtual call made there would
// not reach the derived pane's LayoutPaneGrid.
void DocPaneForm::Form_Load() { TrapSilently([this] { LayoutPaneGrid(); }); }

bool DocPaneForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseMove && watched != fpSpread) fpSpread_LostFocus();
  return Form::eventFilter(watched, e);
}

void DocPaneForm::ApplyPaneLook(int cols, int scrollBars) {
  Spread* g = fpSpread;
  InitSpread(g);
  g->SetRowHeight(0, 16);
  g->SetRowHeight(-1, 16);
  g->SetGridShowHoriz(false);
  g->SetGridShowVert(false);
  g->SetScrollBars(scrollBars);
  g->SetScrollBarExtMode(true);
  g->View()->setFrameShape(QFrame::NoFrame);
  g->SetGrayAreaBackColor(Spread::Rgb(249, 249, 249));
  g->SetColWidth(0, 0);
  g->SetRowHeadersShow(false);
  g->SetMaxCols(cols);
  g->SetMaxRows(0);
  // Column -1 and row -1 address the whole sheet, so the colour and the lock that follow apply to
  // every cell.
  g->SetCol(-1);
  g->SetRow(-1);
  g->SetBackColor(Spread::Rgb(249, 249, 249));
  g->SetLock(true);
  g->SetOperationMode(Spread::OperationModeReadOnly);
}

// Grid columns count from 1 and the list from 0; row 0 is the heading. A null title or a width of
// 0 leaves that setting as it was.
void DocPaneForm::ApplyColumns(const QList<Column>& columns) {
  for (int c = 1; c <= columns.size(); ++c) {
    const Column& col = columns.at(c - 1);
    if (col.title) fpSpread->SetText(c, 0, QString::fromUtf8(col.title));
    if (col.width > 0) fpSpread->SetColWidth(c, col.width);
    if (col.centred) SetColAlign(fpSpread, qint16(c), Spread::TypeHAlignCenter);
  }
}

// A failed opening is passed over here, because OpenPaneRecordset opens the connection again when
// the rows are read. The guard lasts to the end of the method, so the program stays busy while
// everything is closed, even after the inner guard of PaneBusy has ended.
void DocPaneForm::RunPaneLoad(bool openFirst, const std::function<void()>& load) {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  if (openFirst)
    TrapSilently([] {
      if (!DBOpenConnection()) DBOpenConnection();
    });
  load();
  TrapSilently([] { DBCloseAll(); });
  SetMousePointer(vbDefault);
}

void DocPaneForm::PaneBusy(const std::function<void()>& body) {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap(body);
  SetMousePointer(vbDefault);
}

// The recordset stays owned by gAdoRs. Callers must not delete it, and must finish reading before
// another query or DBCloseAll uses the shared object.
adodb::Recordset* DocPaneForm::OpenPaneRecordset(const QString& sql, const QVariantList& params) {
  if (!DBOpenConnection()) DBOpenConnection();
  if (!DBOpenRecordset(sql, params)) return nullptr;
  return gAdoRs.get();
}

adodb::ResultData DocPaneForm::NumberedRows(int cols) {
  adodb::ResultData rows;
  for (int c = 1; c <= cols; ++c) rows.columns << QString::number(c);
  return rows;
}

void DocPaneForm::ShowPaneRows(const adodb::ResultData& rows, bool counted) {
  fpSpread->SetDataSource(rows);
  // The row count follows the data exactly, so an empty result leaves a grid without rows.
  fpSpread->SetMaxRows(int(rows.rows.size()));
  if (counted) lblCnt->setText(CountText(int(rows.rows.size()), true));
}

int DocPaneForm::ActivateRow(int row) {
  // A row outside 1 to MaxRows, such as the heading row 0, does not move the active cell; the row
  // that was already active is then the answer. The current column is kept, but is at least 1.
  if (row >= 1 && row <= fpSpread->MaxRows()) fpSpread->SetActiveCell(qMax(1, fpSpread->ActiveCol()), row);
  const int active = fpSpread->ActiveRow();
  return active >= 1 && active <= fpSpread->MaxRows() ? active : 0;
}

QString DocPaneForm::ChosenKey(int row, int keyCol, const QString& title) {
  const int active = ActivateRow(row);
  const QString key = active ? GetCellText(fpSpread, keyCol, active) : QString();
  if (key.isEmpty())
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vb::vbExclamation, title);
  return key;
}

void DocPaneForm::CloseChildWindowsThenOpen(const std::function<void()>& open) {
  if (QMdiArea* area = forms::MdiArea()) {
    // The front window is looked up anew each time, since closing one may close or activate
    // others. If a window still refuses after the wait, the loop ends and the new screen opens
    // beside it.
    while (Form* child = FrontChild(area)) {
      QCoreApplication::processEvents();
      if (!UnloadRetrying(child)) break;
      QCoreApplication::processEvents();
    }
  }
  open();
}

Form* DocPaneForm::PrepareEditor(const QString& name, const QString& caption, const QString& pFrm) {
  Form* editor = ScreenInstance(name, caption);
  if (!editor) return nullptr;
  editor->SetCaption(caption);
  SetScreenMember(editor, "pFrm", pFrm);
  SetScreenMember(editor, "pboolAdd", false);
  return editor;
}

void DocPaneForm::CallEditorLoader(Form* editor, const char* loader, const char* keyName, qint32 key, bool modal) {
  if (!editor) return;
  // A loader that ran has shown the editor itself, so the form is shown here only when the call
  // did not succeed.
  if (CallScreenLoader(editor, loader, keyName, key)) return;
  if (modal) editor->ShowModal();
  else editor->ShowModeless();
}

QPixmap DocPaneForm::HeaderPicture() {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(232, 120, 40));
  p.drawRoundedRect(QRectF(1, 1, 10, 10), 2, 2);
  p.setBrush(Qt::white);
  // The white square runs from 4 to 8 on both axes, which centres it in the 12 pixel picture.
  p.drawRect(QRectF(4, 4, 4, 4));
  return pm;
}

QPixmap DocPaneForm::MorePicture() {
  QPixmap pm(9, 9);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(120, 120, 120), 1));
  // A one pixel pen draws a rectangle of size 8 over pixels 0 to 8, which just fills the 9 pixel
  // picture. The plus sign crosses at its middle, 4.
  p.drawRect(0, 0, 8, 8);
  p.drawLine(2, 4, 6, 4);
  p.drawLine(4, 2, 4, 6);
  return pm;
}

