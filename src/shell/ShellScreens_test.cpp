#include "shell/ShellScreens.h"

#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "shell/PlaceholderForm.h"
#include "codes/CodePickerTargets.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

namespace {

class ShellScreenMembersTest : public MarrowbyTest {};

// Each member the shell sets must exist on every screen that is built, as a
// declared property (or the loader the shell calls in its place).
TEST_F(ShellScreenMembersTest, EveryRegisteredScreenDeclaresWhatTheShellSets) {
  int checked = 0;
  for (const ScreenMember& m : ShellScreenMembers()) {
    const QString screen = QString::fromLatin1(m.screen);
    if (!forms::HasFactory(screen)) continue;  // a placeholder takes anything
    Form* f = ScreenInstance(screen);
    ASSERT_NE(f, nullptr) << m.screen;
    const bool ok = forms::HasProperty(f, m.member) || (m.loader && forms::HasMember(f, m.loader, 1));
    EXPECT_TRUE(ok) << m.screen << " lacks " << m.member;
    ++checked;
  }
  RecordProperty("checked", checked);
}

TEST_F(ShellScreenMembersTest, APlaceholderKeepsTheMembersAndAnUnlistedMemberIsRefused) {
  Form* board = ScreenInstance("frmRenterTypeSub");
  if (!forms::HasFactory("frmRenterTypeSub")) {
    EXPECT_TRUE(SetScreenMember(board, "G_Type", QVariant::fromValue(qint16(1))));
    EXPECT_TRUE(SetScreenMember(board, "Tab_Type", QVariant::fromValue(qint16(0))));
    EXPECT_EQ(static_cast<PlaceholderForm*>(board)->MembersText(), "G_Type = 1, Tab_Type = 0");
  }
  QStringList failures;
  testhooks::Install([&](const QString& what) { failures << what; });
  EXPECT_FALSE(SetScreenMember(board, "gType", 1));
  EXPECT_EQ(failures, QStringList{"the shell sets gType on frmRenterTypeSub, which its table does not list"});
}

}  // namespace

namespace {

// An editor that is not built yet stands in as a fake: it receives what the
// shell sets and records the loader it calls; a picker writes into its fields.
TEST_F(ShellScreenMembersTest, AFakeEditorRecordsTheOpenerProtocolAndPickedCodes) {
  if (forms::HasFactory("dlgUpdateOrderStep2") && !FakeForm::Existing("dlgUpdateOrderStep2")) GTEST_SKIP();
  FakeForm& editor = FakeForm::Use("dlgUpdateOrderStep2");
  EXPECT_TRUE(SetScreenMember(&editor, "pFrm", QStringLiteral("OrderPane")));
  EXPECT_TRUE(SetScreenMember(&editor, "pboolAdd", false));
  EXPECT_TRUE(CallScreenLoader(&editor, "Sp_GetOrder", "RentKey", 42));
  EXPECT_EQ(editor.Member("pFrm").toString(), "OrderPane");
  EXPECT_FALSE(editor.Member("pboolAdd").toBool());
  EXPECT_EQ(editor.Calls(), QStringList{"Sp_GetOrder(42)"});
  EXPECT_TRUE(forms::CallIfLoaded("dlgUpdateOrderStep2", "BtnSerch_Click"));
  EXPECT_EQ(editor.Calls().last(), "BtnSerch_Click()");

  static const bool rows = [] {
    codepicker::RegisterTarget("dlgUpdateOrderStep2_7", [](const codepicker::PickedCode& c) {
      if (auto* f = FakeForm::Existing("dlgUpdateOrderStep2")) codepicker::WriteField(f->LineEdit("txtUpdate", 7), c);
    });
    return true;
  }();
  ASSERT_TRUE(rows);
  EXPECT_TRUE(codepicker::HandBack("dlgUpdateOrderStep2_7", {"11", "35", "택배", ""}));
  EXPECT_EQ(editor.Text("txtUpdate", 7), "택배");
  EXPECT_EQ(codepicker::Tag(editor.LineEdit("txtUpdate", 7)), "35");
  EXPECT_EQ(editor.Text("txtUpdate", 8), "");  // no such control
}

}  // namespace
