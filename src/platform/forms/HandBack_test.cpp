/*
 * Checks that a picked row reaches the editor registered under its kind and key. The writers are
 * registered once at start-up and stay for the whole run, while the tests create the editors they
 * need. A writer looks up its editor at the moment of the hand-back, so it depends on which forms
 * exist then.
 */
#include "Form.h"
#include "FormRegistry.h"
#include "HandBack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct PickedThing {
  QString key;
  QString name;
};

// Two editors that open the same picker, each writing into its own field.
class dlgFirstTarget : public Form {
  Q_OBJECT
 public:
  dlgFirstTarget() : Form(QStringLiteral("dlgFirstTarget")), txtThing(new QLineEdit(this)) {}
  QLineEdit* txtThing;
};

class dlgSecondTarget : public Form {
  Q_OBJECT
 public:
  dlgSecondTarget() : Form(QStringLiteral("dlgSecondTarget")), txtName(new QLineEdit(this)), txtKey(new QLineEdit(this)) {}
  QLineEdit* txtName;
  QLineEdit* txtKey;
};

// Must stay above kRows: statics of one file are initialised in order, and kRows uses this kind as
// its key.
const QString kThing = QStringLiteral("thing");

const bool kRows = [] {
  handback::Register<PickedThing>(kThing, "dlgFirstTarget", [](const PickedThing& t) {
    // Existing returns nullptr once the editor has been unloaded, and the row is then dropped
    // without creating a new form.
    if (auto* f = forms::Existing<dlgFirstTarget>()) f->txtThing->setText(t.name);
  });
  // The caller key is free text and need not equal a form name; this one writes into
  // dlgSecondTarget.
  handback::Register<PickedThing>(kThing, "dlgSecondTarget_2", [](const PickedThing& t) {
    if (auto* f = forms::Existing<dlgSecondTarget>()) {
      f->txtName->setText(t.name);
      f->txtKey->setText(t.key);
    }
  });
  handback::RegisterNothing(kThing, "dlgKeepsList");
  return true;
}();

class HandBackTest : public ::testing::Test {
 protected:
  void TearDown() override {
    forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(HandBackTest, EachKeyReachesItsOwnEditorAndAnUnknownKeyIsRefused) {
  auto& first = forms::Get<dlgFirstTarget>();
  auto& second = forms::Get<dlgSecondTarget>();
  EXPECT_TRUE(handback::HandBack(kThing, "dlgSecondTarget_2", PickedThing{"17", "대형"}));
  EXPECT_EQ(second.txtName->text(), "대형");
  EXPECT_EQ(second.txtKey->text(), "17");
  EXPECT_TRUE(first.txtThing->text().isEmpty());

  EXPECT_TRUE(handback::HandBack(kThing, "dlgFirstTarget", PickedThing{"3", "소형"}));
  EXPECT_EQ(first.txtThing->text(), "소형");
  EXPECT_EQ(second.txtName->text(), "대형");

  // A key registered with RegisterNothing counts as known, so the result is true although no field
  // changes.
  EXPECT_TRUE(handback::HandBack(kThing, "dlgKeepsList", PickedThing{"3", "소형"}));
  EXPECT_FALSE(handback::HandBack(kThing, "dlgNoSuchEditor", PickedThing{"3", "소형"}));
  EXPECT_FALSE(handback::HandBack(kThing, "dlgfirsttarget", PickedThing{"3", "소형"}));  // exact keys
  // Another picker's kind is a table of its own.
  EXPECT_FALSE(handback::HandBack(QStringLiteral("other"), "dlgFirstTarget", PickedThing{"3", "소형"}));
  // Sorted order, not registration order: dlgKeepsList was registered last but comes second.
  EXPECT_EQ(handback::Keys(kThing), (QStringList{"dlgFirstTarget", "dlgKeepsList", "dlgSecondTarget_2"}));
}

TEST_F(HandBackTest, AWriterDoesNotCreateAnEditorThatHasGone) {
  forms::Get<dlgFirstTarget>().Unload();
  // True means that the key is known, not that something was written; the editor is already gone
  // here.
  EXPECT_TRUE(handback::HandBack(kThing, "dlgFirstTarget", PickedThing{"3", "소형"}));
  EXPECT_EQ(forms::Find("dlgFirstTarget"), nullptr);
}

TEST(HandBackDeathTest, ASecondRegistrationOfOneKeyStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One call is enough, because kRows has already registered this key in the child process too, so
  // this is the second registration.
  EXPECT_DEATH(handback::Register<PickedThing>(kThing, "dlgFirstTarget", [](const PickedThing&) {}),
               "thing key \"dlgFirstTarget\" registered twice");
}

}  // namespace

#include "HandBack_test.moc"
