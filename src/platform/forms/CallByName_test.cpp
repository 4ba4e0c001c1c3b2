#include "CallByName.h"
#include "Form.h"
#include "FormRegistry.h"
#include "TestHooks.h"
#include "testing/ScriptedFormsTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// An opener whose list others refresh, and an editor the opener prepares.
class frmSampleList : public Form {
  Q_OBJECT
 public:
  frmSampleList() : Form(QStringLiteral("frmSampleList")) {}
  QStringList calls;
 public slots:
  void BtnSerch_Click() { calls << "search"; }
  void Sp_GetOrder(int rentKey) { calls << QString("order:%1").arg(rentKey); }
  // The qint16 parameter makes the test cover a narrowing conversion: the int 7 passed below must
  // arrive as a qint16.
  void SetRange(const QString& from, qint16 days) { calls << QString("range:%1+%2").arg(from).arg(days); }
 private slots:
  // Being a slot it is listed in the meta-object, so only the access check in FindMethod keeps it
  // from being called.
  void Hidden() { calls << "hidden"; }
};

// Declares three properties and has no AnyMember mark, so a write to another name must be refused.
// The defaults of pFrm, pboolAdd and gType differ from the values the test writes, which shows
// that each write arrived.
class dlgSampleEditor : public Form {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(qint16 gType MEMBER gType)
 public:
  dlgSampleEditor() : Form(QStringLiteral("dlgSampleEditor")) {}
  QString pFrm;
  bool pboolAdd = true;
  qint16 gType = 0;
  // Public in C++ but without a Q_PROPERTY, so SetMember cannot see it.
  QString notAProperty;
};

// A stand-in for a screen not built yet: it keeps whatever is set on it.
class dlgSampleStandIn : public Form {
  Q_OBJECT
  Q_CLASSINFO("AnyMember", "1")
 public:
  dlgSampleStandIn() : Form(QStringLiteral("dlgSampleStandIn")) {}
};

FORM_FACTORY(frmSampleList);

class CallByNameTest : public ScriptedFormsTest {};

TEST_F(CallByNameTest, AMemberIsCalledOnlyOnALoadedForm) {
  // Not loaded, not even created: nothing happens and nothing is made.
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  // The failed call must not have created the form as a side effect.
  EXPECT_EQ(forms::Find("frmSampleList"), nullptr);
  // Created but never loaded: still nothing.
  auto& list = forms::Get<frmSampleList>();
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_TRUE(list.calls.isEmpty());

  list.Load();
  EXPECT_TRUE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  // Covers two rules at once: the form name ignores case, and the text becomes the int that
  // Sp_GetOrder takes.
  EXPECT_TRUE(forms::CallIfLoaded("FRMSAMPLELIST", "Sp_GetOrder", {QString("42")}));  // converted to int
  EXPECT_TRUE(forms::CallIfLoaded("frmSampleList", "SetRange", {"2024-03-01", 7}));
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "Hidden"));        // not public
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "Sp_GetOrder"));   // wrong argument count
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "NoSuchMember"));
  EXPECT_FALSE(forms::CallIfLoaded("", "BtnSerch_Click"));             // an empty pFrm
  // Three entries for three accepted calls; the four refused ones left no trace.
  EXPECT_EQ(list.calls, (QStringList{"search", "order:42", "range:2024-03-01+7"}));

  list.Unload();
  // Unload only schedules the deletion. This carries it out now, so list is a dangling reference
  // from here on and only the registry may be asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_EQ(forms::Find("frmSampleList"), nullptr);
  EXPECT_TRUE(failures.isEmpty());
}

TEST_F(CallByNameTest, MembersAreDeclaredPropertiesAndAnUndeclaredOneIsAFault) {
  auto& dlg = forms::Get<dlgSampleEditor>();
  EXPECT_TRUE(forms::SetMember(&dlg, "pFrm", QStringLiteral("frmSampleList")));
  EXPECT_TRUE(forms::SetMember(&dlg, "pboolAdd", false));
  // The int 2 must be converted to qint16 before the property is written.
  EXPECT_TRUE(forms::SetMember(&dlg, "gType", 2));
  EXPECT_EQ(dlg.pFrm, "frmSampleList");
  EXPECT_FALSE(dlg.pboolAdd);
  EXPECT_EQ(dlg.gType, 2);
  EXPECT_TRUE(failures.isEmpty());

  EXPECT_FALSE(forms::SetMember(&dlg, "notAProperty", QStringLiteral("x")));
  // QObject::setProperty would have left a dynamic property behind for an undeclared name.
  EXPECT_TRUE(dlg.dynamicPropertyNames().isEmpty());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0], "dlgSampleEditor has no member notAProperty");
}

TEST_F(CallByNameTest, PresetsGoIntoNamedControlsOrAreKeptByAStandIn) {
  auto& dlg = forms::Get<dlgSampleEditor>();
  auto* box = new QLineEdit(&dlg);
  // The object name, index and brackets included, is the key that the presets search for.
  box->setObjectName("TxtSerch(1)");
  auto* panel = new QLabel(&dlg);
  panel->setObjectName("PLRent(5)");
  EXPECT_TRUE(forms::SetControlText(&dlg, "TxtSerch(1)", "캐논 R5"));
  EXPECT_TRUE(forms::SetControlTag(&dlg, "TxtSerch(1)", "5"));
  EXPECT_TRUE(forms::SetControlText(&dlg, "PLRent(5)", "C000000005"));
  EXPECT_TRUE(forms::SetControlVisible(&dlg, "PLRent(5)", false));
  EXPECT_EQ(box->text(), "캐논 R5");
  EXPECT_EQ(box->property("Tag").toString(), "5");
  EXPECT_EQ(panel->text(), "C000000005");
  // isHidden reports the explicit hide; isVisible would be false anyway, as the test never shows
  // the dialog.
  EXPECT_TRUE(panel->isHidden());
  EXPECT_TRUE(failures.isEmpty());

  auto& standIn = forms::Get<dlgSampleStandIn>();
  // This form has no child controls, so both presets end up as dynamic properties.
  EXPECT_TRUE(forms::SetControlText(&standIn, "TxtSerch(1)", "캐논 R5"));
  EXPECT_TRUE(forms::SetControlTag(&standIn, "TxtSerch(1)", "5"));
  EXPECT_EQ(standIn.property("TxtSerch(1)").toString(), "캐논 R5");
  EXPECT_EQ(standIn.property("TxtSerch(1).Tag").toString(), "5");

  // A real screen without the control lacks part of its interface.
  EXPECT_FALSE(forms::SetControlText(&dlg, "PLRent(9)", "SN-5"));
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0], "dlgSampleEditor has no control PLRent(9)");
}

}  // namespace

#include "CallByName_test.moc"
