/*
 * Offers 44 check boxes for the columns of a list's grid and turns them into a text of 0 and 1,
 * stored under a key chosen by nType. The opener must set nType and call ConnectOpener before the
 * first activation, because that is when the boxes take their titles from its grid and their ticks
 * from the stored text. A successful save closes the dialog and then tells the opener through
 * link_. While gBusy is set, the buttons, the select-all box and the keys do nothing.
 */
#include "rental_lists/dlgUpdateOrderView.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModFuncPublic.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModSpread.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "rental_lists/RentalListFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateOrderView);

using namespace vb;

namespace {
// Also the length of the stored text: a grid column past the 44th gets no box and no character.
constexpr int kUpdateOrderViewBoxes = 44;
// Indexed by nType, clamped to 0 to 3 at each use, so the order must match the list numbers: nType
// 2 stores under SEND.
const char* const kKeys[] = {"RENT1", "RENT2", "SEND", "COUNSEL"};

// The grid of the list that opened the dialog, while it is there.
Spread* ListGrid(QObject* list) {
  // The opener is held by a QPointer, which turns null when the list is destroyed; the boxes then
  // stay untitled and hidden.
  if (!list) return nullptr;
  if (auto* frame = qobject_cast<RentalListFrame*>(list)) return frame->fpSpread;
  if (auto* s = list->findChild<Spread*>(QStringLiteral("fpSpread"))) return s;
  return list->findChild<Spread*>();
}
}  // namespace

dlgUpdateOrderView::dlgUpdateOrderView() : Form(QStringLiteral("dlgUpdateOrderView")) {
  SetCaption(QStringLiteral("보기설정"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("보기설정"), this));
  root->addWidget(new QLabel(QStringLiteral("(사용 PC별 보기설정이 저장됩니다.)"), this));
  auto* grid = new QGridLayout;
  for (int k = 0; k < kUpdateOrderViewBoxes; ++k) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("ChkView(%1)").arg(k));
    ChkView.Set(k, box);
    // Four boxes to a row: box 5 lands in row 1, column 1.
    grid->addWidget(box, k / 4, k % 4);
  }
  // The user cannot change boxes 0 and 2, and select all skips them, yet their state is saved with
  // the rest.
  ChkView(0)->setEnabled(false);
  ChkView(2)->setEnabled(false);
  root->addLayout(grid);
  auto* bottom = new QHBoxLayout;
  Check1 = new QCheckBox(QStringLiteral("전체 설정"), this);
  bottom->addWidget(Check1);
  bottom->addStretch();
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  bottom->addWidget(BtnFunc(0));
  bottom->addWidget(BtnFunc(1));
  root->addLayout(bottom);
  for (int i : {0, 1}) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  // F12 saves here; the form's own key map has no F12.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
}

void dlgUpdateOrderView::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    // Titles left from an earlier opener would otherwise show boxes for columns the next list
    // lacks.
    for (int k = 0; k < kUpdateOrderViewBoxes; ++k) ChkView(k)->setText(QString());
    activateCount_ = 0;
  });
}

void dlgUpdateOrderView::Form_FirstActivate() {
  // Form_Activate raises the count, so coming back to an open dialog does not overwrite ticks that
  // are not saved yet.
  if (activateCount_ != 0) return;
  Trap([this] {
    const int type = qBound(0, nType, 3);
    if (Spread* s = ListGrid(opener_))
      for (int c = 1; c <= qMin(s->MaxCols(), kUpdateOrderViewBoxes); ++c)
        ChkView(c - 1)->setText(GetCellText(s, c, 0).trimmed() + QStringLiteral("  "));
    const QString stored = listwindow::ColumnViewFlags(QString::fromLatin1(kKeys[type]));
    for (int k = 0; k < kUpdateOrderViewBoxes; ++k) {
      QCheckBox* box = ChkView(k);
      const bool titled = !box->text().trimmed().isEmpty();
      // Only a stored 0 unticks a box. Past the end of a shorter text mid() is empty, which counts
      // as ticked: "10" ticks box 0, unticks box 1 and ticks box 2 onwards. With nothing stored,
      // the titled boxes that are enabled get ticked.
      if (!stored.isEmpty()) box->setChecked(stored.mid(k, 1).trimmed() != QLatin1String("0"));
      else if (titled && box->isEnabled()) box->setChecked(true);
      box->setVisible(titled);
    }
    // The delivery list always shows its delivery date.
    if (type == 2) ChkView(2)->setChecked(true);
  });
}

void dlgUpdateOrderView::Form_Activate() { ++activateCount_; }

void dlgUpdateOrderView::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  opener_ = opener;
  link_.Connect(this, &dlgUpdateOrderView::saved, pFrm, opener, name, std::move(onSaved));
}

void dlgUpdateOrderView::Check1_Click() {
  if (gBusy != 0) return;
  const bool all = Check1->isChecked();
  // Hidden boxes without a title are enabled too, so they are set and saved along with the visible
  // ones.
  for (int k = 0; k < kUpdateOrderViewBoxes; ++k)
    if (ChkView(k)->isEnabled()) ChkView(k)->setChecked(all);
  Check1->setText(all ? QStringLiteral("전체 해제") : QStringLiteral("전체 설정"));
}

QString dlgUpdateOrderView::ViewText() const {
  QString text;
  for (int k = 0; k < kUpdateOrderViewBoxes; ++k) text += ChkView(k)->isChecked() ? u'1' : u'0';
  return text;
}

// Without RurEzez.ini nothing can be kept: the user is told, and the dialog
// stays open with the choice.
bool dlgUpdateOrderView::SaveColView() {
  if (gBusy != 0) return false;
  SetMousePointer(vbHourglass);
  bool written = false;
  {
    // The guard ends with this block, so gBusy is released before the message box opens.
    BusyGuard busy;
    if (!Trap([&] { written = listwindow::SaveColumnView(QString::fromLatin1(kKeys[qBound(0, nType, 3)]), ViewText()); }))
      return false;
  }
  SetMousePointer(vbDefault);
  if (!written)
    MsgBox(QStringLiteral("보기설정 : 설정 파일(RurEzez.ini)이 없어 보기 설정을 저장하지 못하였습니다."),
           vbOKOnly + vbCritical, QStringLiteral("보기설정"));
  return written;
}

void dlgUpdateOrderView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index != 0) {
    Unload();
    return;
  }
  // A failed save leaves the dialog open with its ticks, and the opener hears nothing.
  if (!SaveColView()) return;
  const QString key = QString::fromLatin1(kKeys[qBound(0, nType, 3)]);
  Unload();
  Trap([&] { link_.Tell(pFrm, [&] { emit saved(key); }); });
  MsgBox(QStringLiteral("보기설정 : 정상적으로 보기 설정이 완료 되었습니다."), vbOKOnly + vbInformation,
         QStringLiteral("보기설정"));
}

bool dlgUpdateOrderView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  if (key == Qt::Key_F12) {
    BtnFunc_Click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  return key == Qt::Key_F2;  // the caption reads F2, yet F2 does nothing here
}
