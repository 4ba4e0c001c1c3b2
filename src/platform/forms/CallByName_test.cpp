#include "CallByName.h"
#include "Form.h"
#include "FormRegistry.h"
#include "TestHooks.h"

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
  void SetRange(const QString& from, qint16 days) { calls << QString("range:%1+%2").arg(from).arg(days); }
 private slots:
  void Hidden() { calls << "hidden"; }
};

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
  QString notAProperty;
};

FORM_FACTORY(frmSampleList);

class CallByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::Install([this](const QString& what) { failures << what; });
  }
  void TearDown() override {
    forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testhooks::Uninstall();
  }
  QStringList failures;
};

TEST_F(CallByNameTest, AMemberIsCalledOnlyOnALoadedForm) {
  // Not loaded, not even created: nothing happens and nothing is made.
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_EQ(forms::Find("frmSampleList"), nullptr);
  // Created but never loaded: still nothing.
  auto& list = forms::Get<frmSampleList>();
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_TRUE(list.calls.isEmpty());

  list.Load();
  EXPECT_TRUE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_TRUE(forms::CallIfLoaded("FRMSAMPLELIST", "Sp_GetOrder", {QString("42")}));  // converted to int
  EXPECT_TRUE(forms::CallIfLoaded("frmSampleList", "SetRange", {"2024-03-01", 7}));
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "Hidden"));        // not public
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "Sp_GetOrder"));   // wrong argument count
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "NoSuchMember"));
  EXPECT_FALSE(forms::CallIfLoaded("", "BtnSerch_Click"));             // an empty pFrm
  EXPECT_EQ(list.calls, (QStringList{"search", "order:42", "range:2024-03-01+7"}));

  list.Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(forms::CallIfLoaded("frmSampleList", "BtnSerch_Click"));
  EXPECT_EQ(forms::Find("frmSampleList"), nullptr);
  EXPECT_TRUE(failures.isEmpty());
}

TEST_F(CallByNameTest, MembersAreDeclaredPropertiesAndAnUndeclaredOneIsAFault) {
  auto& dlg = forms::Get<dlgSampleEditor>();
  EXPECT_TRUE(forms::SetMember(&dlg, "pFrm", QStringLiteral("frmSampleList")));
  EXPECT_TRUE(forms::SetMember(&dlg, "pboolAdd", false));
  EXPECT_TRUE(forms::SetMember(&dlg, "gType", 2));
  EXPECT_EQ(dlg.pFrm, "frmSampleList");
  EXPECT_FALSE(dlg.pboolAdd);
  EXPECT_EQ(dlg.gType, 2);
  EXPECT_TRUE(failures.isEmpty());

  EXPECT_FALSE(forms::SetMember(&dlg, "notAProperty", QStringLiteral("x")));
  EXPECT_TRUE(dlg.dynamicPropertyNames().isEmpty());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0], "dlgSampleEditor has no member notAProperty");
}

}  // namespace

#include "CallByName_test.moc"
