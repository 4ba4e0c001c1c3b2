/*
 * Drives the settings dialog against a real test database and compares what its widgets show with
 * the stored rows, the cached settings and the recorded messages. A test opens the dialog through
 * the fixture, edits the controls, calls the click handlers directly and then reads the tables
 * with plain SQL. A successful save closes the dialog by deferred deletion, so pending deletions
 * have to be delivered before the next opening. Sealed credentials depend on a key held in the
 * install settings, which some tests swap and put back.
 */
#include "settings/dlgSetup.h"

#include "core/InstallSettings.h"
#include "settings/ModGetSetupData.h"
#include "settings/SetupSecrets.h"
#include "platform/forms/FormRegistry.h"
#include "platform/ftp/testing/LoopbackFtpServer.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Tail of the required-field message. Tests put the field's title in front of it, so the title
// 비밀번호 plus this tail is the full text expected for a blank password.
const QString kSaveRequired = QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오.");

// Shared ground for the dialog tests: a logged-in user, helpers to open and save, and short reads
// of the Setup table. Tests that need a stored row insert it before Open(), because the dialog
// reads the table while loading.
class SetupDialogTest : public MarrowbyTest {
 protected:
  // The base set-up runs before the login. Tests work as user 0 unless they log in again, as the
  // test of the update right does with user 7.
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }

  // Loads the dialog and hands out a reference that the test does not own. Once a save has
  // succeeded and Settle() has run, that reference dangles, so tests call Open() again instead of
  // reusing it.
  dlgSetup& Open() {
    auto& d = forms::Get<dlgSetup>();
    d.Load();
    return d;
  }

  // Lets an unloaded dialog go, so that the next Open() reads the table anew.
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Fills business number, firm name and representative, enough for a save into an empty table to
  // succeed. Tests of refused saves call this first and then spoil one field, so that only that
  // field can be the reason.
  static void FillRequired(dlgSetup& d) {
    d.txtUpdate(0)->setText(QStringLiteral("123-45-67890"));
    d.txtUpdate(1)->setText(QStringLiteral("노르보렌탈"));
    d.txtUpdate(2)->setText(QStringLiteral("홍길동"));
  }

  // Saves and expects the success message of the given mode.
  void SaveOk(dlgSetup& d, const QString& word) {
    // Messages from opening or earlier steps must go, since the count of exactly one below is
    // meant for this save alone.
    ClearMessages();
    // A QPointer turns null when its object is destroyed, so the closing can be checked later
    // without touching a deleted dialog.
    QPointer<dlgSetup> p(&d);
    d.BtnFunc_Click(0);
    // Guards LastMessage() against an empty list. A fatal assertion in a helper returns from the
    // helper only; the calling test goes on.
    ASSERT_FALSE(Messages().isEmpty());
    const ShownMessage m = LastMessage();
    // The word tells insert from update: 등록 is expected when no row was stored, 수정 when one was.
    // Passing the other one makes both the text and the title check fail.
    EXPECT_EQ(m.text, QStringLiteral("정상적으로 환경설정을 ") + word + QStringLiteral(" 하였습니다."));
    EXPECT_EQ(m.title, QStringLiteral("환경설정 ") + word + QStringLiteral("완료"));
    EXPECT_EQ(m.icon, vb::vbInformation);
    EXPECT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
    // The dialog is only scheduled for deletion and no event loop runs here, so the deletion is
    // delivered by hand before the pointer is checked.
    Settle();
    EXPECT_TRUE(p.isNull()) << "a successful save closes the dialog";
  }

  // A stored row whose every switch and list reads back.
  void InsertReadableRow(const QString& ftpPass = QString()) {
    // StpType4 and StpType6 are left out of the insert. RentAmt carries one character for each of
    // the 20 Check1 boxes, here all ticked. The password is stored exactly as passed, so a caller
    // wanting a sealed one seals it first; an empty one becomes Null.
    Exec("INSERT INTO Setup (OwnRegNo, CompanyNm, RepreNm, RFTP_PASS, AutoOrderNo, TopBarcode, RFTP_PASSIVE, StpType0, "
         "StpType1, StpType2, StpType3, StpType5, StpType7, StpType8, StpType9, StpType10, ProgramType, AmtUp, RentAmt, "
         "SMS_Auto1, SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Auto5, SMS_Auto6, SMS_Auto7, SMS_Auto8) VALUES "
         "('123-45-67890', '상호', '대표', ?, '1', '0', '0', '0', '0', '0', '0', 0, '0', '0', '0', '0', '0', 0, "
         "'11111111111111111111', '0', '0', '0', '0', '0', '0', '0', '0')",
         {ftpPass.isEmpty() ? QVariant() : QVariant(ftpPass)});
  }

  // Has no WHERE clause and so relies on Setup holding a single row. The column name is pasted
  // into the SQL text, which is why it has to be a literal from the test and not a value.
  QVariant Col(const char* column) { return Scalar(QStringLiteral("SELECT %1 FROM Setup").arg(QLatin1String(column))); }
  int SetupRows() { return Scalar("SELECT COUNT(*) FROM Setup").toInt(); }
};

// With no Setup row the controls must show their built-in defaults, and opening must not report
// anything.
TEST_F(SetupDialogTest, NewDatabaseOpensInTheDesignStateOnTheFirmPage) {
  // Must precede Open(), which reads the fees. Fee box n belongs to PayType n + 3, so this row
  // fills box 0, and 15000 is shown there as 15,000.
  Exec("UPDATE BasicPayCode SET PayTypeNm = '배송비', PayAmt = 15000 WHERE PayType = 3");
  dlgSetup& d = Open();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("환경설정"));
  // Fatal on purpose: item 12 is dereferenced below, and topLevelItem() returns null for an index
  // past the end.
  ASSERT_EQ(d.TreeView1->topLevelItemCount(), 13);
  EXPECT_EQ(d.TreeView1->topLevelItem(0)->text(0), QStringLiteral(" 사업자설정"));
  EXPECT_EQ(d.TreeView1->topLevelItem(12)->data(0, Qt::UserRole).toString(), QStringLiteral("IPHONE"));
  EXPECT_EQ(d.VisiblePage(), d.PLSetup);
  // The busy counter must be back at 0 after loading; later tests ask the same after failed saves
  // and failed connections.
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(Messages().isEmpty());

  EXPECT_TRUE(d.ChkAutoOrderNo->isChecked());
  EXPECT_TRUE(d.OptOrderView(0)->isChecked());
  EXPECT_EQ(d.CbRentType(9)->currentText(), QStringLiteral("14"));
  EXPECT_EQ(d.CbRentType(1)->currentIndex(), 1);
  EXPECT_EQ(d.CbRentType(8)->currentText(), QStringLiteral("당사방문"));
  // The level list stays empty because there is no stored row yet. The test that saves all pages
  // inserts a row first and then finds a level to choose.
  EXPECT_EQ(d.CbRentType(4)->count(), 0);
  EXPECT_EQ(d.CbRentType(7)->itemText(1), QStringLiteral("보 증 인정보 필수"));
  EXPECT_EQ(d.CbRentType(11)->itemText(3), QStringLiteral("쿠폰렌탈"));
  EXPECT_EQ(d.txtGoodNm(2)->text(), QStringLiteral("보증인명"));
  EXPECT_EQ(d.txtGoodNm(11)->text(), QStringLiteral("휴대번호(보)"));
  EXPECT_TRUE(d.txtGoodNm(0)->text().isEmpty());
  EXPECT_EQ(d.txtUpdateSMSTitle(6)->toPlainText(), QStringLiteral("[받는사람] 고객님! 변경완료, 계약번호:[계약번호]입니다.-[보내는사람]\n"));
  // The seeded other fees are read in PayType order.
  EXPECT_EQ(d.txtUpdateEtcTitle(0)->text(), QStringLiteral("배송비"));
  EXPECT_EQ(d.txtUpdateEtcAmt(0)->text(), QStringLiteral("15,000"));
  EXPECT_TRUE(d.txtUpdateEtcTitle(1)->text().isEmpty());
  // isHidden() reports only an explicit hide, so it gives an answer even for a dialog that is not
  // on screen, where isVisible() would be false for each child. The label shows as long as no sign
  // image exists.
  EXPECT_FALSE(d.Label10->isHidden());
}

// Follows one row through both kinds of save: the first creates it and sets RegDt, the second
// changes it in place, keeps RegDt and sets UpdateDt.
TEST_F(SetupDialogTest, FirstSaveInsertsAndLaterSavesUpdate) {
  dlgSetup& d = Open();
  FillRequired(d);
  SaveOk(d, QStringLiteral("등록"));
  EXPECT_EQ(SetupRows(), 1);
  const QString regDt = Col("RegDt").toString();
  EXPECT_FALSE(regDt.isEmpty());
  EXPECT_TRUE(Col("UpdateDt").isNull());
  // Unticked boxes are "0" from the first insert on, blank texts Null.
  EXPECT_EQ(Col("SMS_Auto1").toString(), QStringLiteral("0"));
  EXPECT_EQ(Col("AutoOrderNo").toString(), QStringLiteral("1"));
  EXPECT_TRUE(Col("CorpRegNo").isNull());
  // The level list had no entries, so nothing could be chosen and the column stays Null instead of
  // getting an index.
  EXPECT_TRUE(Col("StpType4").isNull());
  // One character per Check1 box in index order; with none of the 20 ticked the text is twenty
  // zeros.
  EXPECT_EQ(Col("RentAmt").toString(), QString(20, u'0'));
  // The cache was reloaded.
  EXPECT_EQ(GetCompanyNm(), QStringLiteral("노르보렌탈"));

  // The first dialog was destroyed inside SaveOk(), so a new one is opened, which also proves that
  // the name comes from the table.
  dlgSetup& again = Open();
  EXPECT_EQ(again.txtUpdate(1)->text(), QStringLiteral("노르보렌탈"));
  again.txtUpdate(1)->setText(QStringLiteral("노르보"));
  SaveOk(again, QStringLiteral("수정"));
  EXPECT_EQ(SetupRows(), 1);
  EXPECT_EQ(Col("CompanyNm").toString(), QStringLiteral("노르보"));
  EXPECT_EQ(Col("RegDt").toString(), regDt);
  EXPECT_FALSE(Col("UpdateDt").isNull());
}

// Sets nearly every control to a value unlike its default, saves, checks the stored forms, and
// reopens to check that each value finds its way back to its own control.
TEST_F(SetupDialogTest, EveryPageSurvivesASaveAndTheNextOpening) {
  // The level lists are read for a stored row: a level to choose and a row to update.
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey, RegDt) VALUES (70, '15', 'VIP', '1', 0, '2020-01-01')");
  InsertReadableRow();
  dlgSetup& d = Open();
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  // Each box gets its own number, so two swapped columns would show up: box 1 gets 101 between
  // blanks and CompanyNm must come back as 101. Box 24 is skipped because it holds the FTP
  // password.
  for (int i : d.txtUpdate.Indexes())
    if (i != 24) d.txtUpdate(i)->setText(QStringLiteral("  %1  ").arg(100 + i));  // blanks around go
  d.txtUpdate(0)->setText(QStringLiteral("123-45-67890"));
  // Boxes with a form of their own replace the filler. The points are stored as the number 1500
  // and come back as 1500 without the separator, unlike the fee amounts, which are shown grouped.
  d.txtUpdate(14)->setText(QStringLiteral("1,500"));
  d.txtUpdate(25)->setText(QStringLiteral("2121"));
  d.txtUpdate(7)->setText(QStringLiteral("   "));  // only blanks: Null
  d.txtUpdate(24)->setText(QStringLiteral("ftp-pw"));
  // setText() does not emit textEdited, which Qt keeps for edits by the user. It is emitted by
  // hand so that the new password counts as typed; the tax boxes below get the same treatment.
  emit d.txtUpdate(24)->textEdited(d.txtUpdate(24)->text());
  for (int i = 0; i < 12; ++i) d.txtGoodNm(i)->setText(QStringLiteral("명칭%1").arg(i));
  // The last entry is used because a list that failed to load its value would most likely stay
  // elsewhere. Lists 4, 6, 9 and 10 are missing here and are set one by one below.
  for (int i : {0, 1, 2, 3, 5, 7, 8, 11, 12, 13, 14}) d.CbRentType(i)->setCurrentIndex(d.CbRentType(i)->count() - 1);
  // AutoOrderLen stores the number shown, not the position: index 13 shows 20, and 20 is what the
  // table must hold.
  d.CbRentType(9)->setCurrentIndex(13);   // "20"
  d.CbRentType(10)->setCurrentIndex(35);  // "35"
  // findData() gives -1 when the level is absent. Asking for at least 1 also rules out the first
  // entry, so a real level is chosen.
  ASSERT_GE(d.CbRentType(4)->findData(70), 1);
  d.CbRentType(4)->setCurrentIndex(d.CbRentType(4)->findData(70));
  d.CbRentType(6)->setCurrentIndex(0);  // title: Null
  d.ChkAutoOrderNo->setChecked(false);
  d.ChkBarCode->setChecked(true);
  d.ChkPassive->setChecked(true);
  // Ticks boxes 0, 3, 6 and so on up to 18, which RentAmt must hold as 10010010010010010010. The
  // uneven pattern would reveal a shifted or reversed order.
  for (int n = 0; n < 20; ++n) d.Check1(n)->setChecked(n % 3 == 0);
  d.OptOrderView(1)->setChecked(true);
  // Controls count from 0 and columns from 1: template 2 is stored in SMS_Msg3 and switch 4 in
  // SMS_Auto5. The two-line texts are there to test the line ends.
  for (int n = 0; n < 8; ++n) {
    d.ChkSMS(n)->setChecked(n % 2 == 1);
    d.txtUpdateSMSTitle(n)->setPlainText(QStringLiteral("문자 %1\n둘째 줄").arg(n));
  }
  // Plain UTF-8 literals, hence fromUtf8() below. Entries 2 and 3 are the ones stored sealed, in
  // T_PWD and T_KEY.
  const char* tax[] = {"bill.example", "shopid", "tax-pw", "link-key", "담당", "02-123-4567", "a@b.kr"};
  for (int i = 0; i < 7; ++i) {
    d.txtUpdateTax(i)->setText(QString::fromUtf8(tax[i]));
    emit d.txtUpdateTax(i)->textEdited(d.txtUpdateTax(i)->text());
  }
  // Box 4 has a name but no amount and box 5 an amount but no name, so both half-filled cases are
  // covered. The leading blank in the names has to survive, unlike the blanks around the firm
  // texts.
  for (int n = 0; n < 6; ++n) {
    d.txtUpdateEtcTitle(n)->setText(n == 5 ? QString() : QStringLiteral(" 요금%1").arg(n));
    d.txtUpdateEtcAmt(n)->setText(n == 4 ? QString() : QStringLiteral("%1,000").arg(n + 1));
  }
  SaveOk(d, QStringLiteral("수정"));

  // Value forms in the table.
  EXPECT_EQ(Col("CompanyNm").toString(), QStringLiteral("101"));
  EXPECT_TRUE(Col("Address2").isNull());
  EXPECT_EQ(Col("UsePoint").toLongLong(), 1500);
  EXPECT_EQ(Col("StpType0").toString(), QStringLiteral("5"));
  // The level's own code is stored, not its place in the list, so adding or reordering levels does
  // not change what a row means.
  EXPECT_EQ(Col("StpType4").toLongLong(), 70);
  EXPECT_TRUE(Col("StpType6").isNull());
  EXPECT_EQ(Col("StpType5").toLongLong(), 10);
  EXPECT_EQ(Col("AutoOrderLen").toLongLong(), 20);
  EXPECT_EQ(Col("OverRate").toLongLong(), 35);
  EXPECT_EQ(Col("AutoOrderNo").toString(), QStringLiteral("0"));
  EXPECT_EQ(Col("RentAmt").toString(), QStringLiteral("10010010010010010010"));
  EXPECT_EQ(Col("OrderView").toInt(), 1);
  // The editor works with a bare line feed, while the table holds carriage return plus line feed.
  // Loading has to turn it back, as the comparison after reopening shows.
  EXPECT_EQ(Col("SMS_Msg3").toString(), QStringLiteral("문자 2\r\n둘째 줄"));
  EXPECT_EQ(Col("RFTP_PORT").toString(), QStringLiteral("2121"));
  // Credentials are sealed in the table and clear in the cache.
  for (const char* c : {"RFTP_PASS", "T_PWD", "T_KEY"}) {
    EXPECT_TRUE(IsProtectedSetupSecret(Col(c).toString())) << c;
  }
  EXPECT_EQ(GetFtpPass(), QStringLiteral("ftp-pw"));
  EXPECT_EQ(GetETaxKey(), QStringLiteral("link-key"));
  // Fee names exactly as typed, twice; a blank amount Null, a blank name empty.
  EXPECT_EQ(Scalar("SELECT PayTypeNm FROM BasicPayCode WHERE PayType = 3").toString(), QStringLiteral(" 요금0"));
  // Box 1 belongs to PayType 4, and its text 2,000 is stored as the plain number 2000.
  EXPECT_EQ(Scalar("SELECT PayAmt FROM BasicPayCode WHERE PayType = 4").toLongLong(), 2000);
  EXPECT_TRUE(Scalar("SELECT PayAmt FROM BasicPayCode WHERE PayType = 7").isNull());
  EXPECT_EQ(Scalar("SELECT PayTypeNm FROM BasicPayCode WHERE PayType = 8"), QVariant(QString()));
  // The second place for the fee names uses the same offset: box 2 is CashSubCd 5 under CashMstCd
  // 1.
  EXPECT_EQ(Scalar("SELECT CashSubNm FROM CashCodeSub WHERE CashMstCd = 1 AND CashSubCd = 5").toString(), QStringLiteral(" 요금2"));

  // The next opening shows it all again; credentials only as "set".
  dlgSetup& again = Open();
  // SaveOk() cleared the list before saving, so the one message left is its success message;
  // opening has added nothing to it.
  EXPECT_TRUE(Messages().size() == 1) << "no report of unreadable values";
  EXPECT_EQ(again.txtUpdate(1)->text(), QStringLiteral("101"));
  EXPECT_EQ(again.txtUpdate(14)->text(), QStringLiteral("1500"));
  EXPECT_TRUE(again.txtUpdate(7)->text().isEmpty());
  EXPECT_EQ(again.txtGoodNm(11)->text(), QStringLiteral("명칭11"));
  for (int i : {0, 1, 2, 3, 5, 7, 8, 11, 12, 13, 14})
    EXPECT_EQ(again.CbRentType(i)->currentIndex(), again.CbRentType(i)->count() - 1) << i;
  EXPECT_EQ(again.CbRentType(9)->currentText(), QStringLiteral("20"));
  EXPECT_EQ(again.CbRentType(10)->currentText(), QStringLiteral("35"));
  // Compared by the level's code, because its position depends on what else is in the list.
  EXPECT_EQ(again.CbRentType(4)->currentData().toInt(), 70);
  EXPECT_EQ(again.CbRentType(6)->currentIndex(), 0);
  EXPECT_FALSE(again.ChkAutoOrderNo->isChecked());
  EXPECT_TRUE(again.ChkBarCode->isChecked());
  EXPECT_TRUE(again.ChkPassive->isChecked());
  for (int n = 0; n < 20; ++n) EXPECT_EQ(again.Check1(n)->isChecked(), n % 3 == 0) << n;
  EXPECT_TRUE(again.OptOrderView(1)->isChecked());
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(again.ChkSMS(n)->isChecked(), n % 2 == 1);
    EXPECT_EQ(again.txtUpdateSMSTitle(n)->toPlainText(), QStringLiteral("문자 %1\n둘째 줄").arg(n));
  }
  // The stored values are not put into the boxes; the placeholder alone tells the user that
  // something is set.
  for (QLineEdit* secret : {again.txtUpdate(24), again.txtUpdateTax(2), again.txtUpdateTax(3)}) {
    EXPECT_TRUE(secret->text().isEmpty());
    EXPECT_EQ(secret->placeholderText(), QStringLiteral("(설정됨)"));
  }
  EXPECT_EQ(again.txtUpdateTax(5)->text(), QStringLiteral("02-123-4567"));
  EXPECT_EQ(again.txtUpdateEtcAmt(1)->text(), QStringLiteral("2,000"));
  EXPECT_TRUE(again.txtUpdateEtcAmt(4)->text().isEmpty());

  // Saving without touching the credentials keeps them.
  const QString sealed = Col("T_PWD").toString();
  SaveOk(again, QStringLiteral("수정"));
  EXPECT_EQ(Col("T_PWD").toString(), sealed);
  EXPECT_EQ(GetFtpPass(), QStringLiteral("ftp-pw"));
}

TEST_F(SetupDialogTest, UnprotectedCredentialOfAnOlderInstallationIsSealedOnTheNextSave) {
  Exec("INSERT INTO Setup (OwnRegNo, CompanyNm, RepreNm, RFTP_PASS, AutoOrderNo, TopBarcode, RFTP_PASSIVE, StpType0, StpType1, "
       "StpType2, StpType3, StpType5, StpType7, StpType8, StpType9, StpType10, ProgramType, AmtUp, RentAmt, "
       "SMS_Auto1, SMS_Auto2, SMS_Auto3, SMS_Auto4, SMS_Auto5, SMS_Auto6, SMS_Auto7, SMS_Auto8) VALUES "
       "('123-45-67890', '상호', '대표', 'plainpw', '1', '0', '0', '0', '0', '0', '0', 0, '0', '0', '0', '0', '0', 0, "
       "'11111111111111111111', '0', '0', '0', '0', '0', '0', '0', '0')");
  // A clear password is accepted on opening without any message, yet it is not shown in its box.
  dlgSetup& d = Open();
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_TRUE(d.txtUpdate(24)->text().isEmpty());
  // Nobody touched the password box, so it is the save itself that must notice the clear value and
  // seal it without losing it.
  SaveOk(d, QStringLiteral("수정"));
  EXPECT_TRUE(IsProtectedSetupSecret(Col("RFTP_PASS").toString()));
  EXPECT_EQ(UnprotectSetupSecret(Col("RFTP_PASS").toString()), QStringLiteral("plainpw"));
}

TEST_F(SetupDialogTest, UnreadableStoredValuesAreReportedShownAroundAndKept) {
  // Holds five values the dialog cannot show: a letter for a list, an empty switch, 7 for a pair
  // of options, four characters where RentAmt needs twenty, and level 999, which has no BasicCode
  // row. Readable values sit between them to prove that loading goes on.
  Exec("INSERT INTO Setup (OwnRegNo, CompanyNm, RepreNm, StpType1, SMS_Auto5, SMS_Auto6, SMS_Msg6, T_man, OrderView, "
       "RentAmt, StpType4) VALUES ('123-45-67890', '상호', '대표', 'x', '', '1', '안내문', '담당자', 7, '1111', 999)");
  dlgSetup& d = Open();
  // All unreadable columns are gathered into one message, so the user is not stopped once per
  // value.
  ASSERT_EQ(Messages().size(), 1);
  const ShownMessage m = LastMessage();
  EXPECT_EQ(m.title, QStringLiteral("환경설정"));
  EXPECT_EQ(m.icon, vb::vbExclamation);
  EXPECT_TRUE(m.text.contains(QStringLiteral("SMS_Auto5"))) << m.text.toStdString();
  EXPECT_TRUE(m.text.contains(QStringLiteral("StpType1")));
  EXPECT_TRUE(m.text.contains(QStringLiteral("OrderView")));
  EXPECT_TRUE(m.text.contains(QStringLiteral("RentAmt")));
  EXPECT_TRUE(m.text.contains(QStringLiteral("StpType4")));
  // Everything after the bad values was read all the same.
  EXPECT_TRUE(d.ChkSMS(5)->isChecked());
  EXPECT_EQ(d.txtUpdateSMSTitle(5)->toPlainText(), QStringLiteral("안내문"));
  EXPECT_EQ(d.txtUpdateTax(4)->text(), QStringLiteral("담당자"));
  EXPECT_EQ(gBusy, 0);

  // Saved untouched, they keep what is stored; a control the user sets is written.
  d.ChkSMS(4)->click();
  SaveOk(d, QStringLiteral("수정"));
  // The controls for these columns show some substitute, and writing that back would destroy data
  // the user never saw. Hence the stored x, 7, 1111 and 999 must survive the save.
  EXPECT_EQ(Col("StpType1").toString(), QStringLiteral("x"));
  EXPECT_EQ(Col("OrderView").toInt(), 7);
  EXPECT_EQ(Col("RentAmt").toString(), QStringLiteral("1111"));
  EXPECT_EQ(Col("StpType4").toInt(), 999);
  EXPECT_EQ(Col("SMS_Auto5").toString(), QStringLiteral("1"));
  EXPECT_EQ(Col("SMS_Auto6").toString(), QStringLiteral("1"));
}

// Each case starts from valid entries, spoils one field and expects a single critical message, an
// unchanged database and a dialog that is still open.
TEST_F(SetupDialogTest, RefusedSavesWriteNothingAndKeepTheDialogOpen) {
  struct Case {
    // Names the case in the trace of a failed check.
    const char* what;
    std::function<void(dlgSetup&)> change;
    QString title, text;
  };
  const Case cases[] = {
      {"no business number", [](dlgSetup& d) { d.txtUpdate(0)->setText(QStringLiteral("  ")); },
       QStringLiteral("사업자번호"), QStringLiteral("사업자번호") + kSaveRequired},
      {"no representative", [](dlgSetup& d) { d.txtUpdate(2)->clear(); }, QStringLiteral("대표자명"),
       QStringLiteral("대표자명") + kSaveRequired},
      {"an amount that is no number", [](dlgSetup& d) { d.txtUpdateEtcAmt(2)->setText(QStringLiteral("1.2/3")); },
       QStringLiteral("기타요금"), QStringLiteral("기타요금 : 금액은 숫자로 입력하여 주십시오.!")},
      {"points that are no number", [](dlgSetup& d) { d.txtUpdate(14)->setText(QStringLiteral("5-")); },
       QStringLiteral("이용포인트"), QStringLiteral("이용포인트 : 숫자로 입력하여 주십시오.!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dlgSetup& d = Open();
    FillRequired(d);
    // A valid fee rename goes along with each refused save. If checking and writing were mixed,
    // this name would turn up in BasicPayCode although the save was refused.
    d.txtUpdateEtcTitle(0)->setText(QStringLiteral("바뀐이름"));
    // Has to come after FillRequired(), which would otherwise overwrite the spoiled field.
    c.change(d);
    ClearMessages();
    QPointer<dlgSetup> p(&d);
    d.BtnFunc_Click(0);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(LastMessage().icon, vb::vbCritical);
    // Delivers a deletion that might be pending; without it the pointer would be non-null even for
    // a dialog that had closed itself.
    Settle();
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(SetupRows(), 0);
    EXPECT_TRUE(Scalar("SELECT PayTypeNm FROM BasicPayCode WHERE PayType = 3").isNull());
    // A refused save leaves the dialog alive, so it is unloaded by hand. Otherwise the next case
    // would not start from a freshly loaded one.
    d.Unload();
    Settle();
  }
}

TEST_F(SetupDialogTest, SaveNeedsTheUpdateRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  // Only IsUpdate is 0, while IsInsert is 1. The first save inserts a row and must still be
  // refused, so the update right governs both kinds of save.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, IsEtcService) "
       "VALUES (7, 'G0002', '1', '1', '1', '0', '1', '1', '1')");
  LoginAs(7, "1", 0, QStringLiteral("김직원"));
  GetSetupData();  // the login loads the rights with the settings
  dlgSetup& d = Open();
  FillRequired(d);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains(QStringLiteral("※ 해당 메뉴에 대한 사용권한이 없습니다."))) << LastMessage().text.toStdString();
  EXPECT_EQ(SetupRows(), 0);
  Exec("UPDATE AdminView SET IsUpdate = '1' WHERE AdminCd = 7");
  // Changing the table is not enough, since the rights are held in memory. After reloading, the
  // same open dialog saves with the entries it already had.
  GetSetupData();
  SaveOk(d, QStringLiteral("등록"));
  EXPECT_EQ(SetupRows(), 1);
}

// Checks that a save is all or nothing across Setup, BasicPayCode and CashCodeSub.
TEST_F(SetupDialogTest, AFailingSaveLeavesEveryTableAsItWas) {
  dlgSetup& first = Open();
  FillRequired(first);
  first.txtUpdateEtcTitle(0)->setText(QStringLiteral("배송비"));
  SaveOk(first, QStringLiteral("등록"));
  // Keeps the complete row, so any changed column counts, including UpdateDt.
  const auto before = Query("SELECT * FROM Setup").rows;
  // The last statement of the save fails.
  if (TestOnPostgres()) {
    Exec("CREATE FUNCTION no_rename() RETURNS trigger AS $$ BEGIN IF NEW.CashSubCd = 8 THEN "
         "RAISE EXCEPTION '잠김'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    Exec("CREATE TRIGGER NoRename BEFORE UPDATE ON CashCodeSub FOR EACH ROW EXECUTE FUNCTION no_rename()");
  } else {
    Exec("CREATE TRIGGER NoRename BEFORE UPDATE ON CashCodeSub FOR EACH ROW WHEN NEW.CashSubCd = 8 BEGIN SELECT RAISE(ABORT, '잠김'); END");
  }

  // Opened only after the trigger exists; the first dialog was closed by its successful save.
  dlgSetup& d = Open();
  d.txtUpdate(1)->setText(QStringLiteral("새상호"));
  d.txtUpdateEtcTitle(0)->setText(QStringLiteral("수리비"));
  ClearMessages();
  QPointer<dlgSetup> p(&d);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().title, kProgramTitle + QStringLiteral(" - 오류!!!"));
  // The error must stand alone: a success text here would mean that the save was announced before
  // it was complete.
  EXPECT_FALSE(LastMessage().text.contains(QStringLiteral("정상적으로")));
  Settle();
  ASSERT_FALSE(p.isNull()) << "the dialog stays open with the entries";
  EXPECT_EQ(d.txtUpdate(1)->text(), QStringLiteral("새상호"));
  EXPECT_EQ(Query("SELECT * FROM Setup").rows, before);
  // Names written before the failing statement must be rolled back, so both tables show the old
  // fee name and not 수리비.
  EXPECT_EQ(Scalar("SELECT PayTypeNm FROM BasicPayCode WHERE PayType = 3").toString(), QStringLiteral("배송비"));
  EXPECT_EQ(Scalar("SELECT CashSubNm FROM CashCodeSub WHERE CashMstCd = 1 AND CashSubCd = 3").toString(), QStringLiteral("배송비"));
  EXPECT_EQ(gBusy, 0);
}

// The connection test stores the entries first and then connects with the reloaded settings. Its
// good result appears in a label, its failure also as a message.
TEST_F(SetupDialogTest, FtpTestSavesFirstThenConnectsWithWhatIsStored) {
  LoopbackFtpServer server("shop", "s3cret");
  ASSERT_TRUE(server.Listening());
  // The server's port is chosen at run time. A five-digit one would be cut by the box and the test
  // would connect elsewhere, so it stops here instead.
  ASSERT_LE(QString::number(server.Port()).size(), 4) << "the port box holds four characters";
  // Enters the server data as a user would. An empty password means that the box is left
  // untouched, not that it is cleared.
  auto fill = [&](dlgSetup& d, const QString& password) {
    // The blanks around the key are deliberate: the page must be found in spite of them, whereas a
    // difference in case selects none.
    d.TreeView1_NodeClick(QStringLiteral("  FtpServer "));
    d.txtUpdate(22)->setText(QStringLiteral("127.0.0.1"));
    d.txtUpdate(23)->setText(QStringLiteral("shop"));
    d.txtUpdate(25)->clear();
    testsupport::TypeText(d.txtUpdate(25), QString::number(server.Port()));
    d.ChkPassive->setChecked(true);
    if (!password.isEmpty()) {
      d.txtUpdate(24)->setText(password);
      emit d.txtUpdate(24)->textEdited(d.txtUpdate(24)->text());
    }
  };
  dlgSetup& d = Open();
  FillRequired(d);
  fill(d, QString());
  EXPECT_EQ(d.VisiblePage(), d.PLFtpServer);
  EXPECT_EQ(d.txtUpdate(25)->text(), QString::number(server.Port()));

  // The password is required; nothing is saved and no connection is tried.
  d.BtnFTPServer_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, QStringLiteral("비밀번호"));
  EXPECT_EQ(LastMessage().text, QStringLiteral("비밀번호") + kSaveRequired);
  // No login together with an empty table shows that the check comes before both the save and the
  // connection.
  EXPECT_EQ(server.Logins(), 0);
  EXPECT_EQ(SetupRows(), 0);

  // Saved as the save button does (which closes the dialog), the cache reloaded, then connected.
  ClearMessages();
  QPointer<dlgSetup> p(&d);
  fill(d, QStringLiteral("s3cret"));
  d.BtnFTPServer_Click();
  // Only the save reports by message; a second one would mean that the connection failed.
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().text, QStringLiteral("정상적으로 환경설정을 등록 하였습니다."));
  EXPECT_EQ(SetupRows(), 1);
  EXPECT_EQ(Col("RFTP_PORT").toString(), QString::number(server.Port()));
  EXPECT_EQ(GetFtpHost(), QStringLiteral("127.0.0.1"));
  // The save has already closed the dialog, but its deletion waits for Settle(), so the label can
  // still be read here. Moving Settle() up would leave this reference dangling.
  EXPECT_EQ(d.LblFTPStatus->text(), QStringLiteral("연결되었습니다.!!!"));
  EXPECT_EQ(d.LblFTPStatus->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(server.Logins(), 1);
  // The passive switch was ticked before the save, so PASV among the commands shows that the
  // stored choice reached the connection.
  EXPECT_TRUE(server.Commands().contains(QStringLiteral("PASV")));
  EXPECT_EQ(gBusy, 0);
  Settle();
  EXPECT_TRUE(p.isNull());

  // A wrong password is stored too, and the connection then fails.
  ClearMessages();
  dlgSetup& again = Open();
  fill(again, QStringLiteral("wrong"));
  again.BtnFTPServer_Click();
  // The order matters: the save succeeds first and only then does the login fail, so the success
  // message comes before the error.
  ASSERT_EQ(Messages().size(), 2) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(Messages()[0].text, QStringLiteral("정상적으로 환경설정을 수정 하였습니다."));
  EXPECT_EQ(LastMessage().title, kProgramTitle + QStringLiteral(" - 오류!!!"));
  EXPECT_TRUE(LastMessage().text.startsWith(QStringLiteral("☞ : FTP 서버가 사용자ID 또는 비밀번호를 거부하였습니다.")))
      << LastMessage().text.toStdString();
  // The rejected password must not appear in what the user, or a screenshot, gets to see.
  EXPECT_FALSE(LastMessage().text.contains(QStringLiteral("wrong")));
  EXPECT_EQ(again.LblFTPStatus->text(), QStringLiteral("연결되지 않았습니다.!!!"));
  EXPECT_EQ(again.LblFTPStatus->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(UnprotectSetupSecret(Col("RFTP_PASS").toString()), QStringLiteral("wrong"));
  EXPECT_EQ(gBusy, 0);
}

// A refused save does not stop the connection test; it goes on with the stored values and ignores
// the entries in the boxes.
TEST_F(SetupDialogTest, FtpTestAfterARefusedSaveConnectsWithTheValuesStoredBefore) {
  LoopbackFtpServer server("shop", "s3cret");
  ASSERT_TRUE(server.Listening());
  InsertReadableRow(ProtectSetupSecret(QStringLiteral("s3cret")));
  Exec("UPDATE Setup SET RFTP_HOST = '127.0.0.1', RFTP_USER = 'shop', RFTP_PORT = ?, RFTP_PASSIVE = '1'",
       {QString::number(server.Port())});
  // Taken after the server data is in place, so the comparison at the end covers the host, user
  // and port as well.
  const auto before = Query("SELECT * FROM Setup").rows;
  dlgSetup& d = Open();
  EXPECT_TRUE(d.txtUpdate(24)->text().isEmpty());  // the stored password is used while its box is untouched
  d.txtUpdate(2)->clear();                          // the save is refused: no representative
  // Neither this host nor the user below matches the loopback server. A login there can thus only
  // come from the stored values.
  d.txtUpdate(22)->setText(QStringLiteral("192.0.2.1"));
  d.txtUpdate(23)->setText(QStringLiteral("other"));
  d.BtnFTPServer_Click();
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(LastMessage().title, QStringLiteral("대표자명"));
  EXPECT_EQ(d.LblFTPStatus->text(), QStringLiteral("연결되었습니다.!!!"));
  EXPECT_EQ(server.Logins(), 1);
  EXPECT_EQ(Query("SELECT * FROM Setup").rows, before);
  EXPECT_EQ(gBusy, 0);
}

// Every workstation of the tenant holds the same key; one without it, or
// with another, keeps the stored credentials and says why.
TEST_F(SetupDialogTest, WithoutTheTenantsKeyTheStoredCredentialsAreKept) {
  InsertReadableRow(ProtectSetupSecret(QStringLiteral("ftp-pw")));
  Exec("UPDATE Setup SET T_KEY = ?", {ProtectSetupSecret(QStringLiteral("link-key"))});
  // Kept so that the tenant's key can be put back at the end, after the cases have replaced it.
  const QString tenantKey = InstallSetting(QStringLiteral("SetupSecretKey"));
  {
    // First opening with the proper key, as the baseline: no notice and an enabled password box.
    // The dialog is unloaded so that the cases below load it again under another key.
    dlgSetup& d = Open();
    EXPECT_EQ(d.KeyState(), SetupKeyState::Ready);
    EXPECT_TRUE(d.LblSecretKey(0)->isHidden());
    EXPECT_TRUE(d.txtUpdate(24)->isEnabled());
    d.Unload();
    Settle();
  }
  // The sealed texts as they stand before the key changes. Since the key is missing or different
  // in the cases, only the raw text can be compared there.
  const QString ftpSealed = Col("RFTP_PASS").toString();
  const QString taxSealed = Col("T_KEY").toString();

  // Tells a missing key from a different one, because each needs its own state and its own
  // explanation to the user.
  struct Case {
    const char* what;
    QString key;
    SetupKeyState state;
    const char* says;
  } cases[] = {
      {"no key", QString(), SetupKeyState::Missing, "비밀번호 보호 키(SetupSecretKey)가 없습니다"},
      {"another key", QString::fromLatin1(QByteArray(32, 'k').toBase64()), SetupKeyState::Different,
       "이 업체의 키와 다릅니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInstallSetting(QStringLiteral("SetupSecretKey"), c.key);
    ClearMessages();
    dlgSetup& d = Open();
    EXPECT_EQ(d.KeyState(), c.state);
    // The notice appears twice, once for the FTP password and once for the tax credentials, and
    // both must give the same reason.
    for (int page = 0; page < 2; ++page) {
      EXPECT_FALSE(d.LblSecretKey(page)->isHidden());
      EXPECT_NE(d.LblSecretKey(page)->text().indexOf(QString::fromUtf8(c.says)), -1)
          << d.LblSecretKey(page)->text().toStdString();
    }
    // Disabled because a value typed now could not be sealed with the tenant's key. Other fields
    // stay editable and can be saved.
    for (QLineEdit* box : {d.txtUpdate(24), d.txtUpdateTax(2), d.txtUpdateTax(3)}) EXPECT_FALSE(box->isEnabled());
    d.txtUpdate(1)->setText(QStringLiteral("새상호"));
    SaveOk(d, QStringLiteral("수정"));
    EXPECT_TRUE(GetFtpPass().isEmpty()) << "the reloaded cache cannot open it";
    EXPECT_EQ(Col("CompanyNm").toString(), QStringLiteral("새상호"));
    // A save without the key must not blank or reseal the columns, or the other workstations would
    // lose their credentials.
    EXPECT_EQ(Col("RFTP_PASS").toString(), ftpSealed);
    EXPECT_EQ(Col("T_KEY").toString(), taxSealed);
  }

  // The key copied from the first workstation reads them again.
  SetInstallSetting(QStringLiteral("SetupSecretKey"), tenantKey);
  dlgSetup& d = Open();
  EXPECT_EQ(d.KeyState(), SetupKeyState::Ready);
  // The save reloads the cache, and with the right key back the getters return the clear values
  // again.
  SaveOk(d, QStringLiteral("수정"));
  EXPECT_EQ(GetFtpPass(), QStringLiteral("ftp-pw"));
  EXPECT_EQ(GetETaxKey(), QStringLiteral("link-key"));
}

// A database from before the key check takes the key that opens its values.
TEST_F(SetupDialogTest, ADatabaseWithoutAKeyCheckTakesTheKeyThatOpensItsValues) {
  InsertReadableRow(ProtectSetupSecret(QStringLiteral("ftp-pw")));
  // Without this row the key can be judged only by whether it opens the values already stored.
  Exec("DELETE FROM SetupKeyCheck");
  const QString tenantKey = InstallSetting(QStringLiteral("SetupSecretKey"));
  SetInstallSetting(QStringLiteral("SetupSecretKey"), QString::fromLatin1(QByteArray(32, 'k').toBase64()));
  // Even with no check row the foreign key is recognised, because it does not open the sealed
  // password.
  EXPECT_EQ(Open().KeyState(), SetupKeyState::Different);
  // No reference was kept from the line above, so the open dialog is looked up by name.
  forms::Find("dlgSetup")->Unload();
  Settle();

  SetInstallSetting(QStringLiteral("SetupSecretKey"), tenantKey);
  dlgSetup& d = Open();
  EXPECT_EQ(d.KeyState(), SetupKeyState::Ready);
  SaveOk(d, QStringLiteral("수정"));
  // From here on the check row is present, and the foreign key tried next is turned down again.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SetupKeyCheck").toInt(), 1);
  SetInstallSetting(QStringLiteral("SetupSecretKey"), QString::fromLatin1(QByteArray(32, 'k').toBase64()));
  EXPECT_EQ(Open().KeyState(), SetupKeyState::Different);
}

// Catches https addresses instead of starting a browser. Qt calls the handler by its slot name
// through the meta-object, hence Q_OBJECT and the moc include at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  // Qt keeps a pointer to the handler, so it must be withdrawn before the object goes, or a later
  // https address would reach a destroyed receiver.
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QStringList opened;
 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }
};

// Without a setting the built-in address is used; a configured one replaces only the base and
// keeps the path.
TEST_F(SetupDialogTest, TaxSignUpOpensTheServiceOnAStandardInstall) {
  UrlCatcher browser;
  dlgSetup& d = Open();
  d.BtnE_Tax_Click();
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(browser.opened, QStringList{QStringLiteral("https://www.hiworks.com/login/links/make/bill")});
  // The trailing slash is deliberate: joining base and path must not produce two slashes in a row.
  SetInstallSetting(QStringLiteral("ETaxServiceUrl"), QStringLiteral("https://bill.example/"));
  d.BtnE_Tax_Click();
  // value(1) gives an empty string if the second address never arrived, so the check fails instead
  // of reading past the list.
  EXPECT_EQ(browser.opened.value(1), QStringLiteral("https://bill.example/login/links/make/bill"));
}

TEST_F(SetupDialogTest, TaxInstallerButtonSaysTheInstallerIsMissing) {
  dlgSetup& d = Open();
  EXPECT_EQ(d.BtnE_Tax_Install->text().trimmed(), QStringLiteral("수동설치"));
  d.BtnE_Tax_Install_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("전자세금계산서 수동설치파일 프로그램이 없습니다.!!! 수동 UPDATE를 하시길 바랍니다."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("프로그램 UPDATE"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
}

TEST_F(SetupDialogTest, SignImageIsCopiedInPlaceAndDeleted) {
  const QString picked = Home() + QStringLiteral("/stamp.bmp");
  QImage img(60, 60, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(picked, "BMP"));
  QFile f(picked);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The source bytes are kept to show that the image is copied as it is and not decoded and
  // written again.
  const QByteArray bytes = f.readAll();
  f.close();

  dlgSetup& d = Open();
  // The queued answer takes the place of the file chooser, so it must be queued before each click
  // that opens it. Click 0 chooses an image and click 1 deletes it.
  testhooks::QueueFileAnswer(picked);
  d.BtnReport_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, QStringLiteral("도장이미지 설정이 완료 되었습니다."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("도장이미지 선택"));
  EXPECT_TRUE(QFile::exists(picked)) << "the user's file stays where it is";
  QFile sign(dlgSetup::SignImagePath());
  ASSERT_TRUE(sign.open(QIODevice::ReadOnly));
  EXPECT_EQ(sign.readAll(), bytes);
  sign.close();
  EXPECT_TRUE(d.Label10->isHidden());

  // A file that is no picture changes nothing.
  const QString junk = Home() + QStringLiteral("/junk.jpg");
  QFile j(junk);
  ASSERT_TRUE(j.open(QIODevice::WriteOnly));
  // The name ends in .jpg but the content is no image, so the refusal has to come from reading the
  // content and not from the extension.
  j.write("not a picture");
  j.close();
  ClearMessages();
  testhooks::QueueFileAnswer(junk);
  d.BtnReport_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, kProgramTitle + QStringLiteral(" - 오류!!!"));
  // The earlier image must still be there byte for byte, so the new file has to be checked before
  // the old one is replaced.
  ASSERT_TRUE(sign.open(QIODevice::ReadOnly));
  EXPECT_EQ(sign.readAll(), bytes);
  sign.close();

  // Cancelling the chooser changes nothing; delete asks nothing.
  ClearMessages();
  // An empty path stands for a cancelled chooser, which must leave the image alone and show no
  // message.
  testhooks::QueueFileAnswer(QString());
  d.BtnReport_Click(0);
  EXPECT_TRUE(QFile::exists(dlgSetup::SignImagePath()));
  d.BtnReport_Click(1);
  EXPECT_FALSE(QFile::exists(dlgSetup::SignImagePath()));
  EXPECT_FALSE(d.Label10->isHidden());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SetupDialogTest, FieldsFilterMaskLimitAndMoveOnEnter) {
  dlgSetup& d = Open();
  // Keyboard focus exists only in an active window; without showing and activating the dialog, the
  // hasFocus() checks below would fail.
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  // Eleven digits are typed, the mask groups them 3-2-5 and the last one is dropped, leaving
  // 123-45-67890.
  testsupport::TypeText(d.txtUpdate(0), QStringLiteral("12345678901"));
  EXPECT_EQ(d.txtUpdate(0)->text(), QStringLiteral("123-45-67890"));
  // Letters are filtered out while digits, dash, dot and slash pass, so 1a-2.b/ becomes 1-2./ in
  // the box.
  testsupport::TypeText(d.txtUpdate(3), QStringLiteral("1a-2.b/"));
  EXPECT_EQ(d.txtUpdate(3)->text(), QStringLiteral("1-2./"));
  // The limit counts characters, not bytes: of 21 syllables 20 remain, though each takes several
  // bytes in UTF-8.
  testsupport::TypeText(d.txtUpdate(1), QString(21, QChar(0xAC00)));  // 21 Hangul syllables
  EXPECT_EQ(d.txtUpdate(1)->text(), QString(20, QChar(0xAC00)));
  testsupport::TypeText(d.txtUpdate(25), QStringLiteral("123456"));
  EXPECT_EQ(d.txtUpdate(25)->text(), QStringLiteral("1234"));
  testsupport::TypeText(d.txtUpdateEtcAmt(0), QStringLiteral("1234567"));
  EXPECT_EQ(d.txtUpdateEtcAmt(0)->text(), QStringLiteral("1,234,567"));

  // One step of the Enter key: the field it is pressed in and the one that must have the focus
  // afterwards.
  struct Move {
    QWidget* from;
    QWidget* to;
  };
  // The page must be chosen first, because a widget on a hidden page cannot receive the focus.
  d.TreeView1_NodeClick(QStringLiteral("USEUSE"));
  // Enter follows the layout and not the indexes: 2 leads to 10, 11 to 4, and 9 leaves the fields
  // for the save button.
  for (const Move& m : {Move{d.txtGoodNm(2), d.txtGoodNm(10)}, Move{d.txtGoodNm(11), d.txtGoodNm(4)},
                        Move{d.txtGoodNm(9), d.BtnFunc(0)}}) {
    m.from->setFocus();
    QTest::keyClick(m.from, Qt::Key_Return);
    EXPECT_TRUE(m.to->hasFocus()) << m.to->objectName().toStdString();
  }
  d.TreeView1_NodeClick(QStringLiteral("SMSAUTO"));
  d.txtUpdateSMSTitle(6)->setFocus();
  const QString before = d.txtUpdateSMSTitle(6)->toPlainText();
  QTest::keyClick(d.txtUpdateSMSTitle(6), Qt::Key_Return);
  EXPECT_TRUE(d.txtUpdateSMSTitle(7)->hasFocus());
  // A text editor would normally insert a line break on Enter; here the key must only move on and
  // leave the template as it was.
  EXPECT_EQ(d.txtUpdateSMSTitle(6)->toPlainText(), before);
  d.TreeView1_NodeClick(QStringLiteral("SETUP"));
  // Choosing a page also puts the focus in its first field, so typing can begin at once.
  EXPECT_TRUE(d.CbRentType(0)->hasFocus());
  QTest::keyClick(d.CbRentType(0), Qt::Key_Return);
  EXPECT_TRUE(d.CbRentType(11)->hasFocus());
  // Enter in the last field of the firm page saves (and is refused: no representative).
  d.TreeView1_NodeClick(QStringLiteral("COMPANY"));
  // Business number, firm name and fee amount were typed above but no representative, so that is
  // the title the refused save must carry.
  d.txtUpdate(14)->setFocus();
  ClearMessages();
  QTest::keyClick(d.txtUpdate(14), Qt::Key_Return);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, QStringLiteral("대표자명"));

  // A key that differs in case selects no page.
  d.TreeView1_NodeClick(QStringLiteral("company"));
  // An unknown key leaves no page visible at all; it does not fall back to the page shown before.
  EXPECT_EQ(d.VisiblePage(), nullptr);
  // Ticking an SMS switch makes its template white and editable.
  d.ChkSMS(3)->click();
  EXPECT_FALSE(d.txtUpdateSMSTitle(3)->isReadOnly());
  EXPECT_EQ(d.txtUpdateSMSTitle(3)->palette().color(QPalette::Base), QColor(255, 255, 255));
  // A second click reverses the first: the template is locked again and gets its grey background
  // back.
  d.ChkSMS(3)->click();
  EXPECT_TRUE(d.txtUpdateSMSTitle(3)->isReadOnly());
  EXPECT_EQ(d.txtUpdateSMSTitle(3)->palette().color(QPalette::Base), QColor(247, 247, 247));
}

// Menus refer to the dialog by its name, so a factory must be registered under exactly this text.
// The dialog itself is not created here.
TEST_F(SetupDialogTest, MenuOpensItByName) {
  EXPECT_TRUE(forms::HasFactory(QStringLiteral("dlgSetup")));
}

}  // namespace

#include "dlgSetup_test.moc"
