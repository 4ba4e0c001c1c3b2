/*
 * Exercises the form life cycle, the registry, modal dialogs, message boxes, the keyboard map and
 * the mouse pointer. The form tests share one sample dialog that writes its life cycle calls into
 * a list, which they compare with the expected order or check against the registry's answers.
 * Modal dialogs and message boxes are answered by hooks that must be set up before the call that
 * uses them. Tests that need an unloaded form really gone deliver the deferred deletes themselves.
 */
#include "Form.h"
#include "FormRegistry.h"
#include "MsgBox.h"
#include "TestHooks.h"
#include "testing/ScriptedFormsTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small editor that records its life cycle.
class dlgSample : public Form {
  Q_OBJECT
 public:
  dlgSample() : Form(QStringLiteral("dlgSample")) {
    auto* l = new QVBoxLayout(this);
    txt1 = new QLineEdit(this);
    txt2 = new QLineEdit(this);
    l->addWidget(txt1);
    l->addWidget(txt2);
  }
  QString pFrm;
  QStringList events;
  bool refuseUnload = false;
  QLineEdit* txt1;
  QLineEdit* txt2;

 protected:
  // Records pFrm as it stands at load time, so "load:frmCaller" proves that the caller's value
  // arrived before Form_Load ran.
  void Form_Load() override { events << "load:" + pFrm; }
  void Form_FirstActivate() override { events << "first"; }
  void Form_Activate() override { events << "activate"; }
  void Form_QueryUnload(bool& cancel, UnloadMode) override {
    events << "query";
    cancel = refuseUnload;
  }
  void Form_Unload(bool&) override { events << "unload"; }
  bool Form_KeyDown(int key, Qt::KeyboardModifiers m) override {
    // Turns the key code into the function key's number: F5 gives F5 - F1 + 1 = 5, recorded as
    // "key:5". Esc lies below F1 in Qt's numbering and gives a negative number.
    events << QString("key:%1").arg(key - Qt::Key_F1 + 1);
    // The base handler still has to run, since it is what closes the window on Esc.
    return Form::Form_KeyDown(key, m);
  }
};

class FormsTest : public ScriptedFormsTest {};

TEST_F(FormsTest, DefaultInstanceLivesFromFirstUseToUnload) {
  dlgSample& a = forms::Get<dlgSample>();
  EXPECT_EQ(&a, &forms::Get<dlgSample>());
  a.pFrm = "frmCaller";  // set before the load reads it
  EXPECT_FALSE(IsFormLoaded("dlgSample"));
  a.ShowModeless();
  // IsLoaded ignores case, unlike Find, which looks up the exact name.
  EXPECT_TRUE(IsFormLoaded("DLGSAMPLE"));
  EXPECT_EQ(a.events, (QStringList{"load:frmCaller", "first", "activate"}));
  ASSERT_TRUE(a.Unload());
  EXPECT_FALSE(IsFormLoaded("dlgSample"));
  // No event loop runs in the test, so the pending deletion of the unloaded form is delivered by
  // hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dlgSample& b = forms::Get<dlgSample>();
  EXPECT_TRUE(b.pFrm.isEmpty());  // a fresh instance
  EXPECT_TRUE(b.events.isEmpty());
}

TEST_F(FormsTest, QueryUnloadCanRefuse) {
  dlgSample& a = forms::Get<dlgSample>();
  a.ShowModeless();
  a.refuseUnload = true;
  EXPECT_FALSE(a.Unload());
  EXPECT_TRUE(IsFormLoaded("dlgSample"));
  a.refuseUnload = false;
  EXPECT_TRUE(a.Unload());
}

TEST_F(FormsTest, LoadedFormsKeepLoadOrderAndMdiChildrenLiveInTheArea) {
  QMdiArea area;
  forms::SetMdiArea(&area);
  auto* first = new dlgSample();
  // The instance was filed as the default under "dlgSample". After the rename, Find sees that the
  // names differ and drops the entry, so the Get below creates a second form instead of returning
  // this one.
  first->setObjectName("frmFirst");
  first->ShowMdiChild();
  forms::Get<dlgSample>().ShowMdiChild();
  ASSERT_EQ(forms::LoadedForms().size(), 2);
  EXPECT_EQ(forms::LoadedForms()[0]->Name(), "frmFirst");
  EXPECT_EQ(area.subWindowList().size(), 2);
  EXPECT_TRUE(forms::Get<dlgSample>().IsMdiChild());
  forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  // The area is a local of this test, so the registry must let go of it before it is destroyed.
  forms::SetMdiArea(nullptr);
}

TEST_F(FormsTest, ModalDialogRunsTheScriptInsteadOfBlocking) {
  testhooks::OnModal("dlgSample", [](Form& f) {
    auto& d = static_cast<dlgSample&>(f);
    d.txt1->setText("typed");
    // The result is set before Hide because hiding is what ends a modal dialog, and ShowModal then
    // returns this value.
    d.ModalResult = 1;
    d.Hide();
  });
  dlgSample& d = forms::Get<dlgSample>();
  EXPECT_EQ(d.ShowModal(), 1);
  EXPECT_EQ(d.txt1->text(), "typed");
  EXPECT_TRUE(failures.isEmpty());
  // No handler left: the test is told, and the dialog does not block.
  forms::Get<dlgSample>().ShowModal();
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].startsWith("unexpected modal dialog: dlgSample"));
}

// A dialog that was shown modally and kept hidden blocks nothing when it is
// shown modeless later (the order form: a new order, then an edit from a list).
TEST_F(FormsTest, AFormOnceModalIsModelessWhenShownModeless) {
  // With the hooks removed, ShowModal enters its real modal loop instead of looking for a scripted
  // handler.
  testhooks::Uninstall();
  dlgSample& d = forms::Get<dlgSample>();
  bool wasModal = false;
  // Queued before ShowModal blocks, so it fires inside the modal loop. Its Hide ends that loop;
  // without it the test would hang.
  QTimer::singleShot(0, &d, [&d, &wasModal] {
    wasModal = QApplication::activeModalWidget() == &d;
    d.Hide();
  });
  d.ShowModal();
  ASSERT_TRUE(wasModal);
  ASSERT_TRUE(IsFormLoaded("dlgSample"));
  d.ShowModeless();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FormsTest, MessageBoxesAreRecordedAndAnswered) {
  EXPECT_EQ(MsgBox("저장되었습니다.", vb::vbInformation, "저장"), vb::vbOK);
  // The answer has to be queued before the box opens, because MsgBox takes it during the call.
  testhooks::QueueAnswer(vb::vbYes);
  EXPECT_EQ(MsgBox("삭제하시겠습니까?", vb::vbYesNo + vb::vbQuestion, "삭제확인"), vb::vbYes);
  const auto m = testhooks::Messages();
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m[0].title, "저장");
  EXPECT_EQ(m[0].icon, vb::vbInformation);
  // Buttons and icon were passed as one sum, vbYesNo + vbQuestion, and are recorded as separate
  // parts.
  EXPECT_EQ(m[1].buttons, vb::vbYesNo);
  EXPECT_EQ(m[1].icon, vb::vbQuestion);
  EXPECT_TRUE(failures.isEmpty());
  // A question nobody scripted is a failure, answered with its safe default.
  EXPECT_EQ(MsgBox("계속?", vb::vbYesNo), vb::vbNo);
  EXPECT_EQ(failures.size(), 1);
}

TEST_F(FormsTest, FunctionKeysAndEnterFollowTheKeyboardMap) {
  dlgSample& d = forms::Get<dlgSample>();
  d.ShowModeless();
  // A widget has the keyboard focus only while its window is active, so the window is activated
  // before setFocus is checked.
  QApplication::setActiveWindow(&d);
  d.txt1->setFocus();
  ASSERT_TRUE(d.txt1->hasFocus());
  // Enter acts as a move to the next field because EnterToNext is on by default.
  QTest::keyClick(d.txt1, Qt::Key_Return);
  EXPECT_TRUE(d.txt2->hasFocus());
  QTest::keyClick(d.txt2, Qt::Key_F5);
  EXPECT_TRUE(d.events.contains("key:5"));
  QTest::keyClick(d.txt2, Qt::Key_Escape);  // Esc closes
  EXPECT_FALSE(IsFormLoaded("dlgSample"));
}

// A popup without a close button of its own takes the keyboard when shown,
// so Esc closes it instead of reaching the main window behind it.
TEST_F(FormsTest, AShownWindowTakesTheFocusAndEscClosesIt) {
  QWidget behind;
  behind.show();
  QApplication::setActiveWindow(&behind);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &behind);

  QWidget* activeInModal = nullptr;
  testhooks::OnModal("dlgSample", [&activeInModal](Form& f) {
    // Lets pending activation events arrive before the active window is read.
    QApplication::processEvents();
    activeInModal = QApplication::activeWindow();
    f.Hide();
  });
  dlgSample& modal = forms::Get<dlgSample>();
  modal.ShowModal();
  EXPECT_EQ(activeInModal, &modal);
  // The handler merely hid the dialog, so it is still the loaded default; unloading it makes the
  // next Get return a fresh instance.
  modal.Unload();

  QApplication::setActiveWindow(&behind);
  QApplication::processEvents();
  dlgSample& d = forms::Get<dlgSample>();
  d.ShowModeless();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &d);
  // The key goes to whichever window is active rather than to d directly, so the test depends on
  // the form having taken the focus.
  QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
  EXPECT_FALSE(IsFormLoaded("dlgSample"));
}

TEST(FormsDeathTest, ASecondScreenUnderOneNameStopsTheProgram) {
  // The threadsafe style starts the test program anew for the child process instead of continuing
  // from a plain fork, which suits a program that may already have threads. The registrations
  // happen in that child, so this process's factory table stays unchanged.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const forms::Factory make = [] { return static_cast<Form*>(new dlgSample()); };
  EXPECT_DEATH(
      {
        forms::RegisterFactory(QStringLiteral("dlgRegisteredTwice"), make);
        forms::RegisterFactory(QStringLiteral("dlgRegisteredTwice"), make);
      },
      "form dlgRegisteredTwice registered twice");
}

TEST_F(FormsTest, HourglassIsTracked) {
  SetMousePointer(vbHourglass);
  EXPECT_EQ(MousePointer(), vbHourglass);
  SetMousePointer(vbDefault);
  EXPECT_EQ(MousePointer(), vbDefault);
  // Going back to vbDefault must remove the override cursor, not lay an arrow over it.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

#include "Form_test.moc"
