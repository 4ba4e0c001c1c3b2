/*
 * Lets the user tick which columns of a list are shown and stores the ticks as a string of '0' and
 * '1', one character per box. ShowViewSettings sets the type and the grid before it shows the
 * window, because the first activation reads the captions from the grid's header row and the
 * stored flags by type. A save runs from BtnFunc_Click through SaveViewSetting; once the flags are
 * written the window unloads and the signal saved reaches the opener through link_. Clicks are
 * dropped while gBusy is set.
 */
#include "goods/dlgUpdateView.h"

#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "core/ScreenOpening.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(dlgUpdateView);

namespace {
const QString kUpdateViewTitle = QStringLiteral("보기설정");
}

// An unknown type gives an empty key: the ticks then follow the headers alone, and a save succeeds
// without writing.
QString dlgUpdateView::ViewKey(int type) {
  switch (type) {
    case 0: return QStringLiteral("GOOD");
    case 1: return QStringLiteral("Cust");
    case 2: return QStringLiteral("Corp");
    default: return QString();
  }
}

dlgUpdateView::dlgUpdateView() : Form(QStringLiteral("dlgUpdateView")) {
  SetCaption(kUpdateViewTitle);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  Label6 = new QLabel(kUpdateViewTitle, this);
  Label5 = new QLabel(QStringLiteral("(사용 PC별 보기설정이 저장됩니다.)"), this);
  head->addWidget(Label6);
  head->addWidget(Label5);
  head->addStretch();
  root->addLayout(head);
  auto* boxes = new QGridLayout;
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("ChkView(%1)").arg(i));
    ChkView.Set(i, box);
    // Filled downwards, 20 boxes to a grid column: box 25 goes to row 5, column 1.
    boxes->addWidget(box, i % 20, i / 20);
  }
  root->addLayout(boxes, 1);
  auto* bottom = new QHBoxLayout;
  Check1 = new QCheckBox(QStringLiteral("전체 설정"), this);
  bottom->addWidget(Check1);
  bottom->addStretch();
  listwindow::BuildToolbar(this, bottom, BtnFunc, {{0, "저장(F2)"}, {1, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  root->addLayout(bottom);
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  // F12 is no key of the shared key map.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // Limits F12 to times when the focus is in this window, so the key stays free in the list beside
  // it.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    // The shortcut exists from construction on, so the key is passed on only while the form is
    // loaded.
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, {});
  });
}

void dlgUpdateView::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    for (int i = 0; i < kBoxes; ++i) ChkView(i)->setText(QString());
  });
}

// Must run before the window is first activated, since the captions are read from listGrid_ only
// then.
void dlgUpdateView::ForList(Spread* grid, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  listGrid_ = grid;
  link_.Connect(this, &dlgUpdateView::saved, openerKey_, opener, name, std::move(onSaved));
}

void dlgUpdateView::Form_FirstActivate() {
  Trap([this] {
    Spread* grid = listGrid_.data();
    // A grid destroyed in the meantime reads as null: n is 0, no box gets a caption and all stay
    // hidden. Columns beyond the 60th have no box.
    const int n = grid ? qMin(grid->MaxCols(), int(kBoxes)) : 0;
    for (int i = 1; i <= n; ++i) {
      const QString header = grid->GetText(i, 0).trimmed();
      ChkView(i - 1)->setText(header.isEmpty() ? QString() : QStringLiteral("  ") + header);
    }
    const QString key = ViewKey(nType);
    const QString stored = key.isEmpty() ? QString() : listwindow::ColumnViewFlags(key);
    for (int i = 0; i < kBoxes; ++i) {
      const bool titled = !ChkView(i)->text().trimmed().isEmpty();
      // Only '0' clears a tick; another character, or a position past the end, counts as shown. A
      // stored "01" therefore clears box 0 and ticks boxes 1 to 59.
      if (!stored.isEmpty()) ChkView(i)->setChecked(i >= stored.size() || stored.at(i) != u'0');
      else ChkView(i)->setChecked(titled);
      ChkView(i)->setVisible(titled);
    }
    // The partner list's kind column is always offered as shown.
    if (nType == 2) ChkView(2)->setChecked(true);
  });
}

void dlgUpdateView::Check1_Click() {
  if (gBusy != 0) return;
  const bool all = Check1->isChecked();
  // The hidden boxes change too, so saving after a clear writes 60 zeros.
  for (int i = 0; i < kBoxes; ++i) ChkView(i)->setChecked(all);
  Check1->setText(all ? QStringLiteral("전체 해제") : QStringLiteral("전체 설정"));
}

bool dlgUpdateView::SaveViewSetting() {
  if (gBusy != 0) return false;
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  bool saved = false;
  const bool ran = Trap([&] {
    QString flags;
    // Writes all 60 positions whatever the grid's width, so a shorter stored value is filled up by
    // the next save.
    for (int i = 0; i < kBoxes; ++i) flags += ChkView(i)->isChecked() ? u'1' : u'0';
    const QString key = ViewKey(nType);
    saved = key.isEmpty() || listwindow::SaveColumnView(key, flags);
  });
  if (!ran) return false;
  // Released before the message box, so the busy state does not last until the user answers it.
  busy.Release();
  SetMousePointer(vbDefault);
  if (!saved) {
    // Without RurEzez.ini nothing is stored: no success may be claimed.
    MsgBox(QStringLiteral("보기설정 : 보기설정을 저장하지 못했습니다. 프로그램 폴더의 RurEzez.ini 파일을 확인하여 주십시오."),
           vbOKOnly + vbCritical, kUpdateViewTitle);
    return false;
  }
  return true;
}

void dlgUpdateView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index != 0) {
    Trap([this] { Unload(); });
    return;
  }
  // A failed save leaves the window open with its ticks, ready for another try.
  if (!SaveViewSetting()) return;
  const QString key = ViewKey(nType);
  Trap([&] {
    Unload();
    // Only the list that opened the window takes the flags, while it is open.
    if (!key.isEmpty()) link_.Tell(openerKey_, [&] { emit saved(key); });
    MsgBox(QStringLiteral("보기설정 : 정상적으로 보기 설정이 완료 되었습니다."), vbOKOnly + vbInformation, kUpdateViewTitle);
  });
}

// F2 saves as the button's caption says; F12 as well.
bool dlgUpdateView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F12, Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}

void ShowViewSettings(int type, Form& list, Spread* grid, std::function<void()> applied) {
  Trap([&] {
    auto* dialog = qobject_cast<dlgUpdateView*>(screens::NewInstance(QStringLiteral("dlgUpdateView")));
    if (!dialog) return;
    dialog->nType = type;
    // The window is modeless and can outlive the list. The weak pointer covers a destroyed list,
    // IsLoaded one that is unloaded but still exists.
    QPointer<Form> opener = &list;
    dialog->ForList(grid, &list, list.Name(), [opener, applied = std::move(applied)](const QString&) {
      if (opener && opener->IsLoaded() && applied) applied();
    });
    dialog->ShowModeless();
    dialog->raise();
  });
}
