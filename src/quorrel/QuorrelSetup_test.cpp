/*
 * Drives the account dialog as a user would and checks the stored row, the boxes and the next
 * send. Most tests open it by the main window's settings button and act inside a callback while it
 * is modal; the focus test shows it modeless. The fixture stores a sealed password, so a loaded
 * "pw" also proves the unsealing.
 */
#include "quorrel/QuorrelSetup.h"

#include "core/SetupSecrets.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelTestKit.h"
#include "tests/support/TypeText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SetupDialog = quorrel::dlgSMSSetup;

class QuorrelSetupTest : public QuorrelTest {
 protected:
  void SetUp() override {
    QuorrelTest::SetUp();
    PutAccount();
    // Runs before the window starts, so that the program meets the sealed password from the
    // beginning. Only the first flag is set, which lets the tests tell the two apart.
    Exec("UPDATE SMSSetup SET SMSPWD = ?, SMSAuto1 = '1'", {ProtectSetupSecret(QStringLiteral("pw"))});
    w = StartQuorrel();
    ASSERT_NE(w, nullptr);
    ClearMessages();
  }
  // The settings button, with `inDialog` acting in the dialog.
  void Open(const std::function<void(SetupDialog&)>& inDialog) {
    // Registered before the click, which returns only when the dialog has closed. Each callback
    // must therefore end by closing it.
    OnModal("dlgSMSSetup", [&](Form& f) { inDialog(static_cast<SetupDialog&>(f)); });
    w->BtnToolbarDis(kSmsSettingsButton)->click();
  }
  QVariantList Stored() {
    // value(0) gives an empty list when there is no row, so check for that before indexing.
    return Query("SELECT SMSID, SMSPWD, SMSDNS, SMSTelNo, SMSOrgNm, SMSAuto1, SMSAuto2 FROM SMSSetup").rows.value(0);
  }
  frmSMSMain* w = nullptr;
};

TEST_F(QuorrelSetupTest, TheFieldsLoadAndASaveStoresThemTrimmedWithTheFlagsKept) {
  ASSERT_TRUE(Service().Running());
  // Copied out inside the callback, because the dialog is gone once Open returns.
  QStringList loaded;
  bool masked = false;
  Open([&](SetupDialog& d) {
    for (int i = 0; i < 5; ++i) loaded << d.txtUpdate(i)->text();
    masked = d.txtUpdate(1)->echoMode() == QLineEdit::Password;
    EXPECT_TRUE(d.ChkOption(0)->isChecked());
    EXPECT_FALSE(d.ChkOption(0)->isVisible());
    d.txtUpdate(0)->setText(QStringLiteral("  newid  "));
    d.txtUpdate(1)->setText(QStringLiteral(" secret "));
    d.txtUpdate(2)->setText(QStringLiteral("new.example"));
    d.BtnFunc(0)->click();
  });
  EXPECT_EQ(loaded, (QStringList{"shop", "pw", "shop.example", "02-555-0100", "한빛렌탈"}));
  EXPECT_TRUE(masked);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("정상적으로 문자메시지 환경설정을 완료하였습니다."));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("환경설정"));
  // The save has closed the dialog, not just hidden it.
  EXPECT_EQ(forms::Find(QStringLiteral("dlgSMSSetup")), nullptr);
  const QVariantList row = Stored();
  EXPECT_EQ(row[0].toString(), QStringLiteral("newid"));
  EXPECT_NE(row[1].toString(), QStringLiteral("secret")) << "sealed";
  // Unsealing gives "secret" without the blanks typed around it: the trim comes before the
  // sealing.
  EXPECT_EQ(UnprotectSetupSecret(row[1].toString()), QStringLiteral("secret"));
  EXPECT_EQ(row[5].toString(), QStringLiteral("1"));
  EXPECT_EQ(row[6].toString(), QStringLiteral("0"));

  // The next send goes out with the new account.
  w->fpSpread->SetText(3, 1, QStringLiteral("010-1111-2222"));
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안녕"));
  // Handles the send dialog that BtnSend opens, by pressing the button with the send caption.
  OnModal("MakeSMSTransport", [](Form& f) {
    for (QPushButton* b : f.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("발송(F12)")) b->click();
  });
  w->BtnSend(0)->click();
  ASSERT_FALSE(Service().Calls().isEmpty());
  // The first three arguments are ID, password and domain. The password arrives unsealed, and no
  // restart was needed.
  EXPECT_EQ(Service().Calls().last().args.mid(0, 3), (QStringList{"newid", "secret", "new.example"}));
}

TEST_F(QuorrelSetupTest, RequiredFieldsAndTheCallbackBoxRefuseBadInput) {
  const QVariantList before = Stored();
  QString tel;
  Open([&](SetupDialog& d) {
    // Blanks alone count as a missing entry, so the save is refused and the dialog stays open for
    // the next step.
    d.txtUpdate(1)->setText(QStringLiteral("   "));
    d.BtnFunc(0)->click();
    // The loaded number would already take 11 of the 15 bytes.
    d.txtUpdate(3)->clear();
    // Sixteen digits and a letter are typed; the first fifteen digits fit.
    testsupport::TypeText(d.txtUpdate(3), QStringLiteral("0101234567890123a"));
    tel = d.txtUpdate(3)->text();
    d.BtnFunc(1)->click();
  });
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("비밀번호은(는) 필수항목입니다. 반드시 입력하여 주십시오."));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("비밀번호"));
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(tel.toUtf8().size(), 15) << "the 16th byte went: " << tel.toStdString();
  EXPECT_FALSE(tel.contains(u'a'));
}

TEST_F(QuorrelSetupTest, EnterWalksTheFieldsAndStaysInTheLast) {
  SetupDialog d;
  d.ShowModeless();
  d.activateWindow();
  // Key focus needs an active window, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.txtUpdate(0)->setFocus();
  QTest::keyClick(d.txtUpdate(0), Qt::Key_Return);
  ASSERT_TRUE(d.txtUpdate(1)->hasFocus());
  // Moving on by Enter selects the whole text of the next box.
  EXPECT_EQ(d.txtUpdate(1)->selectedText(), QStringLiteral("pw"));
  d.txtUpdate(4)->setFocus();
  QTest::keyClick(d.txtUpdate(4), Qt::Key_Return);
  EXPECT_TRUE(d.txtUpdate(4)->hasFocus());
  // A save would show a box, whether it succeeded or found a field empty.
  EXPECT_TRUE(Messages().isEmpty()) << "Enter does not save";
  d.Unload();
}

TEST_F(QuorrelSetupTest, ADatabaseWithoutTheRowGetsItOnSave) {
  // With no row the update changes nothing, and the save must fall back to its insert.
  Exec("DELETE FROM SMSSetup");
  Open([&](SetupDialog& d) {
    const char* const values[] = {"id", "pw", "dns", "0212345678", "이름"};
    for (int i = 0; i < 5; ++i) d.txtUpdate(i)->setText(QString::fromUtf8(values[i]));
    d.BtnFunc(0)->click();
  });
  const QVariantList row = Stored();
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(row[0].toString(), QStringLiteral("id"));
  EXPECT_EQ(row[4].toString(), QStringLiteral("이름"));
  // Nothing was loaded, so the hidden flag stayed unticked and is stored as "0".
  EXPECT_EQ(row[5].toString(), QStringLiteral("0"));
  EXPECT_EQ(Messages().size(), 1);
}

}  // namespace
