// Every registered screen on a real display of 1366×768 (the xcb platform
// under Xvfb), opened as the program opens it over the demo business: it fits,
// and each control shows what it holds. With MARROWBY_SCREENS naming a
// folder, a picture of each screen is written there instead (make screens).
#include "DemoOnADisplay.h"
#include "LayoutCheck.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "shell/FrmLogin.h"
#include "shell/ShellScreens.h"
#include "sms_sender/frmSMSMain.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QRegularExpression>
#include <QGroupBox>
#include <QAbstractButton>
#include <QFrame>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {

// Registered forms that are not checked on their own, and why.
struct SkippedScreen {
  const char* name;
  const char* why;
};
const SkippedScreen kSkippedScreens[] = {
    // The six panes are docked in the main screen and checked there.
    {"DocPane1", "a pane of frmMaininformation"},
    {"DocPane2", "a pane of frmMaininformation"},
    {"DocPane3", "a pane of frmMaininformation"},
    {"DocPane4", "a pane of frmMaininformation"},
    {"DocPane5", "a pane of frmMaininformation"},
    {"DocPane6", "a pane of frmMaininformation"},
    // The SMS sender's window is a program of its own, checked below.
    {"frmSMSMain", "the window of Pelliset"},
    // The lists' e-mail service has no window of its own.
    {"ModMessaging", "a service without a window"},
};

// The editor's date strip (PlMonthView), shown as its date button shows it:
// the whole month calendar at its own height, inside the editor, and the
// editor still on the display and as large as before.
void CheckDateStrip(Form& form) {
  auto* strip = form.findChild<QFrame*>(QStringLiteral("PlMonthView"));
  auto* calendar = strip ? strip->findChild<MonthView*>() : nullptr;
  if (!calendar) return;
  const QString name = form.objectName();
  const QRect before = form.window()->frameGeometry();
  ShowCalendarPanel(strip);
  QGuiApplication::sync();
  EXPECT_GE(calendar->height(), calendar->minimumSizeHint().height()) << name.toStdString();
  EXPECT_GE(calendar->height(), 120) << name.toStdString() << " shows no month";
  EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(strip->geometry())) << name.toStdString();
  const QRect shown = form.window()->frameGeometry();
  EXPECT_EQ(shown.size(), before.size()) << name.toStdString() << " grew with its date strip";
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(shown)) << name.toStdString();
  strip->hide();
  QGuiApplication::sync();
  EXPECT_EQ(form.window()->frameGeometry(), before) << name.toStdString();
}

// What a user reads on a shown screen, its title bar included, holds none of
// the program's own names: a setting's key, a procedure's or a form's.
void CheckUserTexts(Form& form) {
  static const QRegularExpression internal(QStringLiteral(
      "\\b(?:[a-z]+[A-Z][A-Za-z]*|[A-Z][a-z]+[A-Z][a-z]+[A-Za-z]*|[A-Z][a-z]+[A-Z]{2,}\\w*|frm[A-Z]\\w*|dlg[A-Z]\\w*|NO IMAGE)\\b"));
  QStringList texts{form.window()->windowTitle()};
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&form)) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
  }
  for (const QString& t : texts) {
    const QRegularExpressionMatch m = internal.match(t);
    if (m.hasMatch())
      ADD_FAILURE() << form.objectName().toStdString() << " shows \"" << m.captured().toStdString() << "\" in \""
                    << t.toStdString() << "\"";
  }
  EXPECT_FALSE(form.window()->windowIcon().isNull()) << form.objectName().toStdString() << " has no icon of its own";
}

const char* SkipReason(const QString& name) {
  for (const auto& s : kSkippedScreens)
    if (name == QLatin1String(s.name)) return s.why;
  return nullptr;
}

// How the program opens a screen: the shell's catalogue, else by its kind of
// name (dialogs modal, lists inside the main window).
ScreenKind KindOf(const QString& name) {
  if (const ScreenEntry* traits = FindScreen(name)) return traits->kind;
  if (name.startsWith(QLatin1String("frm")) && name != QLatin1String("frmSpreadPrint")) return ScreenKind::MdiChild;
  return ScreenKind::Modal;
}

// Lets a show or a close finish: the window system's answers to it and the
// events and zero timers they bring, then the deletions they leave. Twice,
// as a resize answered may post a layout that posts another.
void Settle() {
  for (int i = 0; i < 2; ++i) {
    QGuiApplication::sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class ScreenLayoutTest : public DemoOnADisplayTest {
 protected:
  void SetUp() override {
    DemoOnADisplayTest::SetUp();
    UseProgramIcon();  // as each program's start does
    Settle();
  }

  void LogIn() {
    LogInAs(QStringLiteral("administrator"));
    Settle();
    ClearMessages();
  }

  // Opens the screen as the program does, lets it settle, hands it to `look`
  // while it is shown, and closes it again.
  void WhileShown(const QString& name, const std::function<void(Form&, QWidget* owner)>& look) {
    Form* f = ScreenInstance(name);
    ASSERT_NE(f, nullptr) << name.toStdString();
    QPointer<Form> form(f);
    const ScreenKind kind = KindOf(name);
    if (kind == ScreenKind::Modal) {
      bool shown = false;
      OnModal(name, [&](Form& dialog) {
        Settle();
        shown = true;
        look(dialog, frame_);
      });
      f->ShowModal();
      EXPECT_TRUE(shown) << name.toStdString() << " did not open";
    } else {
      BringForward(f, kind);
      Settle();
      if (form) look(*form, kind == ScreenKind::OwnWindow ? frame_.data() : nullptr);
    }
    // A new reservation without goods, and the SMS sender's window, ask
    // before they close.
    if (form && (name == QLatin1String("dlgUpdateOrderCorlin") || name == QLatin1String("frmSMSMain")))
      testhooks::QueueAnswer(vb::vbYes);
    if (form) form->Unload();
    Settle();
    ClearMessages();
  }
};

}  // namespace

TEST_F(ScreenLayoutTest, EveryRegisteredScreenFitsTheDisplayAndShowsWhatItHolds) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), QSize(1366, 768)) << "run on a display of 1366x768";
  LogIn();
  for (const auto& f : layoutcheck::CheckWindow(frame_)) ADD_FAILURE() << f.Text().toStdString();
  for (const QString& name : forms::FactoryNames()) {
    if (SkipReason(name)) continue;
    WhileShown(name, [](Form& form, QWidget* owner) {
      for (const auto& f : layoutcheck::CheckWindow(&form, owner)) ADD_FAILURE() << f.Text().toStdString();
      CheckDateStrip(form);
      CheckUserTexts(form);
    });
  }
}

// The lists as a user reads them after a search of the demo business: each
// column in view has its heading whole, no code the rows carry for the
// program shows, and the short grids show every column within their edges.
TEST_F(ScreenLayoutTest, TheListsShowTheirHeadingsAndValuesWholeAndNoInternalCode) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  LogIn();
  const QRegularExpression code(QStringLiteral("^G[0-9]{9}$"));
  const struct {
    const char* screen;
    bool search, allInView;
  } lists[] = {{"frmGood_Sub", true, false}, {"frmRenterCharge", true, false}, {"frmGood_Mst", false, true}};
  // The bills of the whole year, the demo's last month among them.
  for (const auto& l : lists) {
    SCOPED_TRACE(l.screen);
    WhileShown(QString::fromLatin1(l.screen), [&](Form& form, QWidget*) {
      if (auto* tabs = form.findChild<TabControl*>(); tabs && QLatin1String(l.screen) == QLatin1String("frmRenterCharge"))
        tabs->SetTab(0);
      if (l.search) QMetaObject::invokeMethod(&form, "BtnSerch_Click");
      Settle();
      int grids = 0;
      for (Spread* grid : form.findChildren<Spread*>()) {
        if (!grid->isVisible() || grid->MaxRows() == 0) continue;
        ++grids;
        QTableView* v = grid->View();
        for (int c = 1; c <= grid->MaxCols(); ++c) {
          if (v->isColumnHidden(c) || v->columnWidth(c) <= 0) continue;
          const QString heading = grid->HeadingText(0, c);
          const QFontMetrics fm(grid->FontAt(c, Spread::SpreadHeader));
          EXPECT_LE(fm.horizontalAdvance(heading) + 4, v->columnWidth(c)) << "heading " << c << " " << heading.toStdString();
          EXPECT_NE(heading, "고객번호");
          if (l.allInView)
            EXPECT_LE(v->columnViewportPosition(c) + v->columnWidth(c), v->viewport()->width())
                << "column " << c << " " << heading.toStdString() << " past the grid's edge";
          for (int r = 1; r <= qMin(grid->MaxRows(), 3); ++r) {
            const QString shown = grid->ShownText(c, r);
            EXPECT_FALSE(code.match(shown).hasMatch()) << "column " << c << " shows the code " << shown.toStdString();
            if (grid->CellTypeAt(c, r) == Spread::CellTypeButton || grid->CellTypeAt(c, r) == Spread::CellTypePicture)
              continue;
            EXPECT_LE(QFontMetrics(grid->FontAt(c, r)).horizontalAdvance(shown) + 4, v->columnWidth(c))
                << "column " << c << " " << heading.toStdString() << " cuts \"" << shown.toStdString() << "\"";
          }
        }
      }
      EXPECT_GT(grids, 0) << "no rows to read";
    });
  }
}

// The order form's strip for the dispatch and return times opens under its
// field and inside the form, on a screen of 1366 pixels too.
TEST_F(ScreenLayoutTest, TheOrderFormsTimeStripStaysInsideTheForm) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  LogIn();
  WhileShown(QStringLiteral("dlgUpdateOrderStep2"), [](Form& form, QWidget*) {
    auto& order = static_cast<dlgUpdateOrderStep2&>(form);
    for (int field : {0, 1}) {
      SCOPED_TRACE(field);
      order.BtnSelect_Click(field);
      Settle();
      ASSERT_TRUE(order.PlInOutDt->isVisible());
      EXPECT_TRUE(order.rect().contains(order.PlInOutDt->geometry())) << order.PlInOutDt->geometry().x() << "+"
                                                                       << order.PlInOutDt->width() << " in "
                                                                       << order.width();
      EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(
          QRect(order.PlInOutDt->mapToGlobal(QPoint(0, 0)), order.PlInOutDt->size())));
      order.PlInOutDt->hide();
    }
  });
}

TEST_F(ScreenLayoutTest, AnErrorBoxOpensOverTheMainWindowAndNamesTheProgramOnce) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  testhooks::Uninstall();  // a real box, closed by the timer below
  QString title;
  QRect box;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown || !shown->isVisible()) return;
    title = shown->windowTitle();
    box = shown->frameGeometry();
    shown->done(0);
  });
  poll.start(30);
  MsgBox(QStringLiteral("연결할 수 없습니다."), vb::vbOKOnly + vb::vbCritical, kProgramTitle + QStringLiteral(" - 오류!!!"));
  poll.stop();
  // The window system adds " — Norvo렌탈관리" itself.
  EXPECT_EQ(title, QStringLiteral("오류!!!"));
  // Centred over the main window, as Qt centres a dialog that leaves room for
  // a title bar (10 by 40 pixels when no window manager draws one).
  const QPoint off = box.center() - frame_->frameGeometry().center();
  EXPECT_TRUE(frame_->frameGeometry().contains(box));
  EXPECT_LE(qAbs(off.x()), 10) << box.x() << "," << box.y();
  EXPECT_LE(qAbs(off.y()), 40) << box.x() << "," << box.y();
}

TEST_F(ScreenLayoutTest, WritesAPictureOfEachScreen) {
  const QString folder = qEnvironmentVariable("MARROWBY_SCREENS");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARROWBY_SCREENS to a folder (make screens)";
  QDir().mkpath(folder);
  LogIn();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen->grabWindow(0).save(folder + QStringLiteral("/MDIForm1.png")));
  for (const QString& name : forms::FactoryNames()) {
    if (name.startsWith(QLatin1String("DocPane"))) continue;  // in the main screen's picture
    WhileShown(name, [&](Form&, QWidget*) {
      EXPECT_TRUE(screen->grabWindow(0).save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    });
  }
}

TEST_F(ScreenLayoutTest, TheCheckNamesAClippedButtonAndANarrowDateBox) {
  QPointer<Form> sample = new Form(QStringLiteral("dlgLayoutSample"));
  Form& form = *sample;
  form.setFixedSize(240, 120);
  auto* fine = new QPushButton(QStringLiteral("확인"), &form);
  fine->setObjectName(QStringLiteral("BtnFine"));
  fine->setGeometry(10, 10, 80, 28);
  auto* clipped = new QPushButton(QStringLiteral("닫기"), &form);
  clipped->setObjectName(QStringLiteral("BtnClose"));
  clipped->setGeometry(190, 10, 80, 28);
  auto* date = new DTPicker(&form);
  date->setObjectName(QStringLiteral("DTPicker1"));
  date->setGeometry(10, 60, 60, 24);
  form.ShowModeless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Settle();

  QStringList named;
  for (const auto& f : layoutcheck::CheckWindow(&form, frame_)) named << f.control;
  named.removeDuplicates();
  EXPECT_EQ(named, (QStringList{"BtnClose", "DTPicker1"}));
  form.Unload();
}

// An address box too narrow for a long address (a box of another caption
// keeping as much is not held to it), a heading narrower than its caption, and
// a cell whose text is cut through a letter; a grid of the program's fits a
// long text to its cell instead.
TEST_F(ScreenLayoutTest, TheCheckNamesANarrowAddressBoxANarrowHeadingAndACutCell) {
  QPointer<Form> sample = new Form(QStringLiteral("dlgLayoutSample"));
  Form& form = *sample;
  form.setFixedSize(420, 320);
  auto field = [&](const QString& caption, const char* name, int y) {
    (new QLabel(caption, &form))->setGeometry(10, y, 60, 22);
    auto* box = new QLineEdit(&form);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(80);
    box->setGeometry(80, y, 150, 22);
  };
  field(QStringLiteral("이 메 일"), "txtMail", 10);
  field(QStringLiteral("상세주소"), "txtAddress", 40);
  auto* grid = new Spread(&form);
  grid->setObjectName(QStringLiteral("fpSpread"));
  grid->setGeometry(10, 80, 400, 100);
  grid->SetMaxCols(2);
  grid->SetMaxRows(1);
  grid->SetText(1, Spread::SpreadHeader, QStringLiteral("총정산금액"));
  grid->SetColWidth(1, 8);
  grid->SetText(2, Spread::SpreadHeader, QStringLiteral("일"));
  grid->SetColWidth(2, 3.5);
  grid->SetText(2, 1, QStringLiteral("서준호"));  // a customer on a bar of one day
  grid->SetText(1, 1, QStringLiteral("카메라/DSLR/풀프레임"));
  auto* plain = new QTableWidget(1, 1, &form);
  plain->setObjectName(QStringLiteral("tblPlain"));
  plain->setGeometry(10, 190, 400, 100);
  plain->setHorizontalHeaderLabels({QStringLiteral("분류")});
  plain->setColumnWidth(0, 60);
  plain->setTextElideMode(Qt::ElideNone);
  plain->setItem(0, 0, new QTableWidgetItem(QStringLiteral("카메라/DSLR/풀프레임")));
  form.ShowModeless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Settle();

  QStringList named, problems;
  for (const auto& f : layoutcheck::CheckWindow(&form, frame_)) named << f.control, problems << f.problem;
  EXPECT_EQ(named, (QStringList{"txtMail", "SpreadView[0] in fpSpread", "tblPlain"})) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems.join(u'\n').contains(QStringLiteral("heading 1 \"총정산금액\""))) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems.join(u'\n').contains(QStringLiteral("cuts \"카메라/DSLR/풀프레임\""))) << problems.join(u'\n').toStdString();
  form.Unload();
}

TEST_F(ScreenLayoutTest, TheSmsSendersWindowFitsTheDisplayInEachView) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  frmSMSMain& w = forms::Get<frmSMSMain>();
  w.ShowModeless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  Settle();
  for (int view : {kSmsPerSendView, kSmsGroupSendView, kSmsHistoryView, kSmsStatisticsView, kSmsTemplateView}) {
    SCOPED_TRACE(view);
    w.BtnToolbarDis_Click(view);
    Settle();
    for (const auto& f : layoutcheck::CheckWindow(&w)) ADD_FAILURE() << f.Text().toStdString();
  }
  Answer(vb::vbYes);
  w.Unload();
  Settle();
  ClearMessages();
}
