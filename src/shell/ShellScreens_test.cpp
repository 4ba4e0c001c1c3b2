#include "shell/ShellScreens.h"

#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "shell/PlaceholderForm.h"

#include <QLabel>
#include "codes/CodePickerTargets.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "core/Globals.h"

#include <QLineEdit>
#include <QPushButton>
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
    // The user reads the notice alone, not the program's names.
    board->Load();
    QStringList shown;
    for (QLabel* l : board->findChildren<QLabel*>())
      if (!l->isHidden()) shown << l->text();
    EXPECT_TRUE(shown.contains("이 화면은 아직 설치되지 않았습니다.")) << shown.join('|').toStdString();
    for (const QString& t : shown) EXPECT_FALSE(t.contains("frmRenterTypeSub") || t.contains("G_Type")) << t.toStdString();
  }
  QStringList failures;
  testhooks::Install([&](const QString& what) { failures << what; });
  EXPECT_FALSE(SetScreenMember(board, "gType", 1));
  EXPECT_EQ(failures, QStringList{"the shell sets gType on frmRenterTypeSub, which its table does not list"});
}

}  // namespace

namespace {

// The order editor receives what the shell sets, loads the order through the
// loader the shell calls, and takes a picked courier into its field.
TEST_F(ShellScreenMembersTest, TheOrderEditorTakesTheOpenerProtocolAndPickedCodes) {
  LoginAs(0);
  Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES ('0', '0', 'R-42', '2030-03-10', '10', '00', '2030-03-12', '10', '00')");
  const int key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
  auto& editor = forms::Get<dlgUpdateOrderStep2>();
  EXPECT_TRUE(SetScreenMember(&editor, "pFrm", QStringLiteral("OrderPane")));
  EXPECT_TRUE(SetScreenMember(&editor, "pboolAdd", false));
  EXPECT_TRUE(CallScreenLoader(&editor, "Sp_GetOrder", "RentKey", key));
  EXPECT_EQ(editor.pFrm, "OrderPane");
  EXPECT_FALSE(editor.pboolAdd);
  EXPECT_EQ(editor.RentKeyTag(), QString::number(key));
  EXPECT_EQ(editor.lblOrderNo->text(), "R-42");
  EXPECT_TRUE(editor.isVisible());

  EXPECT_TRUE(codepicker::HandBack("dlgUpdateOrderStep2_19", {"21", "35", "택배", "https://track.example/?no="}));
  EXPECT_EQ(editor.txtUpdate(19)->text(), "택배");
  EXPECT_EQ(codepicker::Tag(editor.txtUpdate(19)), "35");
  EXPECT_EQ(codepicker::Tag(editor.BtnSMS(2)), "https://track.example/?no=");
  editor.Unload();
}

}  // namespace
