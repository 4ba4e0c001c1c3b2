/*
 * Lets the user set the page margins and six print options and keeps them in the "Margin" section
 * of the file that PrintSIni names. Form_Load fills the boxes from there, with defaults for what
 * is absent; BtnPrint_Click checks the margins, writes everything back and has a loaded preview
 * take up the new setup. The page range and the orientation stay in the dialog's controls and are
 * not written. Keys typed in the text boxes come through eventFilter, which passes them to the
 * KeyPress handlers as a character code that they may set to 0 to swallow the key.
 */
#include "dlgPrintSetup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

#include "ErrorTrap.h"
#include "Globals.h"
#include "KeyAscii.h"
#include "ModFuncPublic.h"
#include "ModIni.h"
#include "frmSpreadPrint.h"
#include "platform/db/DbError.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

FORM_FACTORY(dlgPrintSetup);

namespace {

// Keys, defaults, the captions in the constructor and the Text1 boxes share one order: left,
// right, top, bottom. A change to one needs the same change in the others.
const char* const kMarginKeys[] = {"LEFT", "RIGHT", "TOP", "BOTTOM"};
const char* const kMarginDefaults[] = {"1.5", "1.5", "2.0", "1.5"};
// Position i holds the box of SETUP(i+1), so SETUP3 belongs to Check1(3). There is no box 2, which
// is why loops over the boxes go through this table.
const int kCheckIndexes[] = {0, 1, 3, 4, 5, 6};  // SETUP1 to SETUP6

// A sheet of paper, upright or on its side, with lines of text.
QPixmap PagePicture(bool landscape, bool margins) {
  const QSize size = landscape ? QSize(44, 32) : QSize(32, 44);
  // The outline of drawRect reaches one pixel past the given size at the right and the bottom, so
  // the pixmap is larger than the sheet: 34 by 46 for an upright one.
  QPixmap pm(size + QSize(2, 2));
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(QRect(QPoint(0, 0), size));
  if (margins) {
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawRect(QRect(QPoint(5, 5), size - QSize(10, 10)));
  }
  p.setPen(Qt::darkGray);
  // The lines stop short of the lower edge: an upright sheet, 44 high, gets eight, from 8 to 36,
  // and one on its side, 32 high, gets five, from 8 to 24.
  for (int y = 8; y < size.height() - 6; y += 4) p.drawLine(7, y, size.width() - 7, y);
  return pm;
}

// Commas are dropped first, so "1,200" counts as a number. An empty text does not.
bool IsNumeric(const QString& text) {
  QString t = text.trimmed();
  t.remove(u',');
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

}  // namespace

dlgPrintSetup::dlgPrintSetup() : Form(QStringLiteral("dlgPrintSetup")) {
  SetCaption(QStringLiteral("인쇄 설정"));
  EnterToNext = false;  // Enter is handled box by box below
  setWindowFlag(Qt::Dialog, true);

  TabStrip1 = new QTabBar(this);
  TabStrip1->addTab(QStringLiteral("  페이지  "));
  TabStrip1->addTab(QStringLiteral("    여백    "));
  TabStrip1->addTab(QStringLiteral("    옵션    "));

  // Page: range and orientation.
  PicTab1 = new QWidget(this);
  auto* range = new QGroupBox(QStringLiteral("인쇄 범위"), PicTab1);
  auto* rl = new QGridLayout(range);
  const char* rangeCaptions[] = {"문서 전체", "현재 부터 ", "현재 구역", "일부분"};
  for (int i = 0; i < 4; ++i) {
    // Radio buttons exclude each other within one parent. The two group boxes keep the range and
    // the orientation independent choices.
    Option1.Set(i, new QRadioButton(QString::fromUtf8(rangeCaptions[i]), range));
    rl->addWidget(Option1(i), i, 0, 1, 4);
    connect(Option1(i), &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  for (int i = 0; i < 2; ++i) {
    TxtRange.Set(i, new QLineEdit(QStringLiteral("1"), range));
    TxtRange(i)->setMaximumWidth(50);
    // Disabled to match the first range option, which Form_Load checks; Option1_Click enables them
    // for the last one.
    TxtRange(i)->setEnabled(false);
    TxtRange(i)->installEventFilter(this);
  }
  rl->addWidget(TxtRange(0), 4, 0);
  rl->addWidget(new QLabel(QStringLiteral("쪽 부터"), range), 4, 1);
  rl->addWidget(TxtRange(1), 4, 2);
  rl->addWidget(new QLabel(QStringLiteral("쪽 까지"), range), 4, 3);
  auto* orient = new QGroupBox(QStringLiteral("용지 방향"), PicTab1);
  auto* ol = new QGridLayout(orient);
  const char* orientCaptions[] = {"세로 방향", "가로 방향"};
  for (int i = 0; i < 2; ++i) {
    porientation.Set(i, new QRadioButton(QString::fromUtf8(orientCaptions[i]), orient));
    Image1.Set(i, new QLabel(orient));
    Image1(i)->setPixmap(PagePicture(i == 1, false));
    ol->addWidget(Image1(i), i, 0);
    ol->addWidget(porientation(i), i, 1);
  }
  auto* l1 = new QHBoxLayout(PicTab1);
  l1->addWidget(range);
  l1->addWidget(orient);

  // Margins.
  PicTab2 = new QWidget(this);
  auto* marginBox = new QGroupBox(QStringLiteral(" 용지 여백 "), PicTab2);
  auto* ml = new QGridLayout(marginBox);
  Picture1 = new QLabel(marginBox);
  Picture1->setPixmap(PagePicture(false, true));
  ml->addWidget(Picture1, 0, 0, 4, 1);
  const char* marginCaptions[] = {"왼쪽 :", "오른쪽 :", "위쪽 :", "아래쪽 :"};
  for (int i = 0; i < 4; ++i) {
    Text1.Set(i, new QLineEdit(marginBox));
    Text1(i)->setMaximumWidth(70);
    Text1(i)->installEventFilter(this);
    ml->addWidget(new QLabel(QString::fromUtf8(marginCaptions[i]), marginBox), i, 1);
    ml->addWidget(Text1(i), i, 2);
    ml->addWidget(new QLabel(QStringLiteral("cm"), marginBox), i, 3);
  }
  (new QVBoxLayout(PicTab2))->addWidget(marginBox);

  // Options.
  PicTab3 = new QWidget(this);
  auto* optionBox = new QGroupBox(QStringLiteral("인쇄 옵션"), PicTab3);
  auto* cl = new QGridLayout(optionBox);
  // The first number is the box's index in Check1 and must agree with kCheckIndexes. The place in
  // the layout comes from the running count n, so box 3, the third in the list, opens the second
  // row without a gap.
  const std::pair<int, const char*> checks[] = {{0, "행 제목"}, {1, "열 제목"}, {3, "테두리"},
                                                {4, "내용만"},  {5, "색깔"},    {6, "그림자"}};
  int n = 0;
  for (const auto& [index, caption] : checks) {
    Check1.Set(index, new QCheckBox(QString::fromUtf8(caption), optionBox));
    Check1(index)->setTristate(true);  // "2" greys a box
    Check1(index)->setCheckState(Qt::Checked);
    cl->addWidget(Check1(index), n / 2, n % 2);
    ++n;
  }
  (new QVBoxLayout(PicTab3))->addWidget(optionBox);

  BtnPrint = new QPushButton(QStringLiteral("설정(&S)"), this);
  BtnExit = new QPushButton(QStringLiteral("취소(&C)"), this);
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrint_Click(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExit_Click(); });
  // Connected only now because adding the first tab already changes the current one, and
  // TabStrip1_Click needs all three panels.
  connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

  // The three panels share one place; one shows at a time.
  auto* panels = new QGridLayout();
  panels->addWidget(PicTab1, 0, 0);
  panels->addWidget(PicTab2, 0, 0);
  panels->addWidget(PicTab3, 0, 0);
  PicTab2->hide();
  PicTab3->hide();
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(BtnPrint);
  buttons->addWidget(BtnExit);
  auto* root = new QVBoxLayout(this);
  root->addWidget(TabStrip1);
  root->addLayout(panels, 1);
  root->addLayout(buttons);

  // F12 applies from anywhere in the dialog.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    // The shortcut goes through Form_KeyDown to share its busy check, and does nothing while the
    // dialog is not loaded.
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
}

void dlgPrintSetup::Form_Load() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    Option1(0)->setChecked(true);
    porientation(0)->setChecked(true);
    const QString file = PrintSIni();
    for (int i = 0; i < 4; ++i) Text1(i)->setText(ReadIni("Margin", QString::fromLatin1(kMarginKeys[i]), file));
    for (int i = 0; i < 6; ++i) {
      // An absent key stands for a ticked box, as the dialog's design has them.
      const QString v = ReadIni("Margin", QStringLiteral("SETUP%1").arg(i + 1), file).trimmed();
      bool ok = v.isEmpty();
      // Stored numbers are rounded, so "1.4" is read as 1. A text that is no number, or a result
      // outside 0 to 2, ends the load through Trap: with "3" in SETUP2 the first box is set, the
      // later ones keep their state and the blank margins below are not filled.
      const int state = ok ? 1 : int(std::round(v.toDouble(&ok)));
      if (!ok || state < 0 || state > 2)
        throw adodb::DbError(adodb::kErrTypeMismatch, QStringLiteral("형식이 일치하지 않습니다."));
      Check1(kCheckIndexes[i])->setCheckState(state == 0 ? Qt::Unchecked : state == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    // Only blank margins get a default; a missing TOP shows 2.0. It reaches the file when the user
    // applies the dialog.
    for (int i = 0; i < 4; ++i)
      if (Text1(i)->text().trimmed().isEmpty()) Text1(i)->setText(QString::fromLatin1(kMarginDefaults[i]));
  });
  SetMousePointer(vbDefault);
}

void dlgPrintSetup::TabStrip1_Click() {
  if (gBusy == -1) return;
  const int tab = TabStrip1->currentIndex();
  PicTab1->setVisible(tab == 0);
  PicTab2->setVisible(tab == 1);
  PicTab3->setVisible(tab == 2);
}

void dlgPrintSetup::Option1_Click(int index) {
  const bool pages = index == 3;
  TxtRange(0)->setEnabled(pages);
  TxtRange(1)->setEnabled(pages);
  if (pages) TxtRange(0)->setFocus();
}

// Enter walks from the left margin through right and top to the bottom one, and from there to the
// apply button. Other keys are left to the numeric filter.
void dlgPrintSetup::Text1_KeyPress(int index, int& keyAscii) {
  NumericKeyOnly(keyAscii);
  if (keyAscii != kKeyEnter) return;
  if (index < 3) {
    ::EnterToNext(keyAscii, Text1(index + 1));
    SelectAllText(Text1(index + 1));
  } else {
    BtnPrint->setFocus();
    // Tells eventFilter to swallow the Enter, so that it goes no further than moving the focus.
    keyAscii = 0;
  }
}

// Only the first box treats Enter specially, by moving to the second. In the second box the key
// passes on unchanged.
void dlgPrintSetup::TxtRange_KeyPress(int index, int& keyAscii) {
  if (index == 0 && keyAscii == kKeyEnter) {
    ::EnterToNext(keyAscii, TxtRange(1));
    SelectAllText(TxtRange(1));
  }
}

// Runs on the key's release, when the box already holds the typed character. A box that was just
// emptied therefore shows 1 at once.
void dlgPrintSetup::TxtRange_KeyUp(int index) {
  if (!IsNumeric(TxtRange(index)->text())) TxtRange(index)->setText(QStringLiteral("1"));
}

void dlgPrintSetup::BtnPrint_Click() {
  if (gBusy == -1) return;
  // Both checks go over all four margins before anything is written, so a refused entry leaves the
  // stored setup untouched. Blanks alone count as empty.
  for (int i = 0; i < 4; ++i) {
    if (Text1(i)->text().trimmed().isEmpty()) {
      MsgBox(QStringLiteral("여백에 공란이 있습니다. 여백을 전부 채워주십시오."), vb::vbCritical,
             QStringLiteral("여백설정"));
      return;
    }
  }
  // A margin that is no number would be stored and then break every later
  // preview; it is refused here instead.
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    Text1(i)->text().trimmed().toDouble(&ok);
    if (!ok) {
      MsgBox(QStringLiteral("여백은 숫자로 입력하여 주십시오."), vb::vbCritical, QStringLiteral("여백설정"));
      Text1(i)->setFocus();
      SelectAllText(Text1(i));
      return;
    }
  }
  const QString file = PrintSIni();
  for (int i = 0; i < 4; ++i) WriteIni("Margin", QString::fromLatin1(kMarginKeys[i]), Text1(i)->text(), file);
  for (int i = 0; i < 6; ++i) {
    // The three states are stored as the numbers Form_Load reads back: 0 clear, 1 ticked, 2
    // greyed.
    const Qt::CheckState s = Check1(kCheckIndexes[i])->checkState();
    WriteIni("Margin", QStringLiteral("SETUP%1").arg(i + 1),
             s == Qt::Unchecked ? "0" : s == Qt::Checked ? "1" : "2", file);
  }
  Hide();
  // Without a loaded preview the dialog is unloaded, and its next load reads the file again. With
  // one it stays hidden and keeps its entries.
  if (!IsFormLoaded(QStringLiteral("frmSpreadPrint"))) {
    Unload();
    return;
  }
  Trap([] { forms::Get<frmSpreadPrint>().SetPreviewPrintSetup(); });
}

void dlgPrintSetup::BtnExit_Click() {
  if (gBusy != 0) return;
  // Hidden, not unloaded: the next opening shows the entries as they were left.
  Hide();
}

bool dlgPrintSetup::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Returning true uses up the key, so no key does anything while the flag has this value.
  if (gBusy == -1) return true;
  if (key == Qt::Key_F12) {
    BtnPrint_Click();
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Escape unloads the dialog and drops the entries, unlike BtnExit_Click, which hides it and
    // keeps them.
    Unload();
    return true;
  }
  return false;
}

// Returning true stops the event before the box sees it. Of what a handler does to the code only
// the 0 counts: the event itself is never changed, so any other value lets the original key
// through.
bool dlgPrintSetup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* ke = static_cast<QKeyEvent*>(event);
    for (int i = 0; i < 4; ++i)
      if (watched == Text1(i) && event->type() == QEvent::KeyPress) {
        int key = KeyAsciiOf(ke);
        // A key without a character code skips the handler and goes on to the base class.
        if (key == 0) break;
        Text1_KeyPress(i, key);
        if (key == 0) return true;
      }
    for (int i = 0; i < 2; ++i) {
      if (watched != TxtRange(i)) continue;
      if (event->type() == QEvent::KeyRelease) {
        // A release is handled but not used up, so it still reaches the box.
        TxtRange_KeyUp(i);
      } else if (int key = KeyAsciiOf(ke); key != 0) {
        TxtRange_KeyPress(i, key);
        if (key == 0) return true;
      }
    }
  }
  return Form::eventFilter(watched, event);
}
