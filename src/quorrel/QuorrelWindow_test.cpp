/*
 * Runs the main window through its real start and checks what the handlers leave in its controls.
 * Each test first puts the account, the template tables or the recipient file in place, calls
 * StartQuorrel, and then reads grids, combos and labels. That order matters, because templates and
 * recipients are read only at the first activation. The page test also calls ShowTemplatePage
 * directly, to reach views and pages that the start does not show.
 */
#include "quorrel/QuorrelWindow.h"

#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "platform/ini/Cp949.h"
#include "quorrel/QuorrelTestKit.h"
#include "sms_sender/SmsTemplates.h"
#include "sms_sender/UserSMSFileRead.h"
#include "tests/support/FakeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Adds the two sources the window reads at its start, the template tables and the recipient file,
// to the shared fixture.
class QuorrelWindowTest : public QuorrelTest {
 protected:
  // Replaces both tables, so exactly `count` templates remain, all in category 3; category 5 stays
  // empty. The blanks around subjects and contents are there to show that the labels get trimmed
  // text.
  void Templates(int count) {
    Exec("DELETE FROM SMSTempLSub");
    Exec("DELETE FROM SMSTempLMst");
    Exec("INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (3, '안내'), (5, '기타')");
    for (int i = 1; i <= count; ++i)
      Exec("INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent) VALUES (3, ?, ?)",
           {QStringLiteral(" 제목%1 ").arg(i), QStringLiteral(" 내용%1 ").arg(i)});
  }
  // Overwrites any earlier file. A failed ASSERT leaves only this helper, not the test that called
  // it, though the test is still marked as failed.
  void WriteFile(const QList<QPair<QString, QString>>& records) {
    QFile f(SmsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto& r : records) f.write(SmsDataRecord(QStringLiteral("1"), r.first, r.second));
  }
};

TEST_F(QuorrelWindowTest, TheLoadAndFirstActivationSetTheWindowUp) {
  // The fixed date decides the year combo's range and both search dates below, so the expected
  // values do not depend on the day the test runs.
  FixClock(QStringLiteral("2026-03-05 10:00"));
  PutAccount(QStringLiteral(" 02-555-0100 "));
  Templates(3);
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorrel"));
  EXPECT_TRUE(w->BtnToolbarDis(kSmsGroupSendView)->isHidden()) << "no group-send view";
  // Both ends count: 2010 through 2027 makes 18 entries.
  ASSERT_EQ(w->CbMonthYear->count(), 2027 - 2010 + 1);
  EXPECT_EQ(w->CbMonthYear->itemText(0), QStringLiteral("2010년"));
  EXPECT_EQ(w->CbMonthYear->currentText(), QStringLiteral("2026년"));
  EXPECT_EQ(w->CbSerch->currentText(), QStringLiteral("받는사람"));
  EXPECT_EQ(w->DTPSendDt(0)->Date(), QDate(2026, 3, 5));
  EXPECT_EQ(w->DTPSendDt(1)->Date(), QDate(2026, 3, 5));
  EXPECT_EQ(w->txtSendNo->text(), QStringLiteral("02-555-0100"));
  EXPECT_EQ(w->lblVersion->text(), quorrel::VersionText(QApplication::applicationVersion()));
  EXPECT_EQ(quorrel::VersionText(QStringLiteral("1.0.33")), QStringLiteral("Version : 1.0.0.33"));
  EXPECT_EQ(w->fpSpread->MaxRows(), 20);
  // Of the two categories the first is chosen, and it is the one holding the templates; this is
  // why the hidden grid has three rows.
  EXPECT_EQ(w->CbTempCd->currentText(), QStringLiteral("안내"));
  EXPECT_EQ(w->fpSpreadHidden->MaxRows(), 3);
  // Stored as " 내용1 " with blanks on both sides.
  EXPECT_EQ(w->LblTmpContent(1)->text(), QStringLiteral("내용1"));
  EXPECT_EQ(w->LblTmpSubject(3)->text(), QStringLiteral("제목3"));
  EXPECT_EQ(gBusy, 0);
  EXPECT_TRUE(Messages().isEmpty());

  // A later activation (after another window was in front) reads nothing again.
  Exec("DELETE FROM SMSTempLSub");
  // With the templates deleted and a recipient on file, a second read would show at once: the
  // hidden grid would lose its rows and the phone would appear in row 1.
  WriteFile({{QStringLiteral("김"), QStringLiteral("010-1111-2222")}});
  // Another form comes to the front first, so that the window's next Activate counts as a new
  // activation.
  FakeForm::Use(QStringLiteral("QuorrelOtherWindow")).Activate();
  w->Activate();
  EXPECT_EQ(w->ActivationCount(), 2);
  EXPECT_EQ(w->fpSpreadHidden->MaxRows(), 3);
  EXPECT_EQ(w->LblTmpContent(1)->text(), QStringLiteral("내용1"));
  EXPECT_TRUE(w->fpSpread->GetText(3, 1).isEmpty());

  // The compose view shown again takes the account's callback number.
  gAccountTelNo = QStringLiteral("010-9999-0000");
  w->BtnToolbarDis_Click(kSmsPerSendView);
  EXPECT_EQ(w->txtSendNo->text(), QStringLiteral("010-9999-0000"));
  // The click on the view this sender does not have must leave the panel of the compose view
  // showing.
  w->BtnToolbarDis_Click(kSmsGroupSendView);
  EXPECT_TRUE(w->PlToolBg(0)->isVisibleTo(w)) << "no group-send view to switch to";
}

TEST_F(QuorrelWindowTest, NoCategoryShowsNoTemplatesAndAnEmptyCallbackStaysEmpty) {
  PutAccount(QVariant());
  Exec("DELETE FROM SMSTempLSub");
  Exec("DELETE FROM SMSTempLMst");
  // A template under category 0 is a trap: an empty combo's data converts to 0, so loading without
  // the check for a chosen category would bring this row in.
  Exec("INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent) VALUES (0, 'x', 'orphan')");
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CbTempCd->count(), 0);
  EXPECT_EQ(w->fpSpreadHidden->MaxRows(), 0);
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(w->LblTmpContent(n)->text().isEmpty());
  EXPECT_TRUE(w->txtSendNo->text().isEmpty());
  EXPECT_TRUE(Messages().isEmpty());
}

// Each case starts the window anew with its own file, since the file is read only at the first
// activation. The larger file of thirty records follows after the table.
TEST_F(QuorrelWindowTest, TheRecipientFileFillsThePerPersonGrid) {
  using Records = QList<QPair<QString, QString>>;
  Records thirty;
  // The counter is padded to four digits, which gives thirty different numbers of eleven digits: 1
  // becomes 01012340001 and 30 becomes 01012340030.
  for (int i = 1; i <= 30; ++i) thirty << qMakePair(QStringLiteral("고객%1").arg(i), QStringLiteral("0101234%1").arg(i, 4, 10, QLatin1Char('0')));
  const struct {
    const char* what;
    bool file;
    Records records;
    // Expected grid size: 20 plus the number of records in the file, skipped ones included. Three
    // records of which one is accepted still give 23.
    int rows;
    QStringList phones;  // column 3 of rows 1.., in order
    QStringList names;
  } cases[] = {
      {"no file", false, {}, 20, {}, {}},
      {"an empty file", true, {}, 20, {}, {}},
      {"one blank record", true, {{QString(), QString()}}, 21, {}, {}},
      {"dashes make no new number", true,
       {{QStringLiteral("홍길동"), QStringLiteral("010-1234-5678")}, {QStringLiteral("둘"), QStringLiteral("01012345678")}},
       22, {QStringLiteral("010-1234-5678")}, {QStringLiteral("홍길동")}},
      {"013 and landlines are skipped, blanks trimmed", true,
       {{QStringLiteral("a"), QStringLiteral("0131234567")}, {QStringLiteral("b"), QStringLiteral("02-555-0100")},
        {QStringLiteral("c"), QStringLiteral("   019-111-2222")}},
       23, {QStringLiteral("019-111-2222")}, {QStringLiteral("c")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case wrote, so that "no file" holds whatever the order of the
    // cases.
    QFile::remove(SmsFilePath());
    if (c.file) WriteFile(c.records);
    ClearMessages();
    frmSMSMain* w = StartQuorrel();
    ASSERT_NE(w, nullptr) << (Messages().isEmpty() ? std::string("no message") : Messages()[0].text.toStdString());
    EXPECT_EQ(w->fpSpread->MaxRows(), c.rows);
    for (int i = 0; i < c.phones.size(); ++i) {
      EXPECT_EQ(w->fpSpread->GetText(1, i + 1), QString::number(i + 1));
      EXPECT_EQ(w->fpSpread->GetText(2, i + 1), c.names[i]);
      EXPECT_EQ(w->fpSpread->GetText(3, i + 1), c.phones[i]);
    }
    // The row after the last expected one must be empty, which catches a record that should have
    // been skipped.
    EXPECT_TRUE(w->fpSpread->GetText(3, int(c.phones.size()) + 1).isEmpty());
    EXPECT_EQ(gBusy, 0);
    EXPECT_TRUE(Messages().isEmpty());
    Answer(vb::vbYes);
    // Closes this case's window, so the next StartQuorrel does not meet it still loaded.
    w->Unload();
  }
  WriteFile(thirty);
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  // Thirty records and 20 spare rows. No number repeats, so record 30 stands in row 30.
  EXPECT_EQ(w->fpSpread->MaxRows(), 50);
  EXPECT_EQ(w->fpSpread->GetText(1, 30), QStringLiteral("30"));
  EXPECT_EQ(w->fpSpread->GetText(2, 30), QStringLiteral("고객30"));
  EXPECT_EQ(w->fpSpread->GetText(3, 30), QStringLiteral("01012340030"));
}

// Eleven templates make a full page of eight, a second page of three and nothing beyond. The page
// past the end must blank all eight slots rather than keep the previous page's texts.
TEST_F(QuorrelWindowTest, TemplatePagesShowEightAtATimeInTheTwoViews) {
  Templates(11);
  frmSMSMain* w = StartQuorrel();
  ASSERT_NE(w, nullptr);
  const struct {
    int view, page;
    QStringList contents;  // slots 1..8
  } cases[] = {
      {0, 0, {"내용1", "내용2", "내용3", "내용4", "내용5", "내용6", "내용7", "내용8"}},
      {0, 1, {"내용9", "내용10", "내용11", "", "", "", "", ""}},
      {0, 2, {"", "", "", "", "", "", "", ""}},
      {1, 1, {"내용9", "내용10", "내용11", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    // View and page in one number: view 1, page 1 is traced as 11.
    SCOPED_TRACE(c.view * 10 + c.page);
    // The two views have label arrays of their own, so the case's view selects which pair is
    // checked.
    ControlArray<QLabel>& contents = c.view == 0 ? w->LblTmpContent : w->LblTmpContentEdit;
    ControlArray<QLabel>& subjects = c.view == 0 ? w->LblTmpSubject : w->LblTmpSubjectEdit;
    // Set by hand as if a caller were still busy; the call has to bring it back to 0.
    gBusy = -1;
    quorrel::ShowTemplatePage(*w, c.view, c.page);
    EXPECT_EQ(gBusy, 0);
    for (int n = 1; n <= 8; ++n) {
      EXPECT_EQ(contents(n)->text(), c.contents[n - 1]);
      // The subject is derived from the expected content, as the two differ only in their first
      // word: "내용9" goes with "제목9". An empty slot expects an empty subject.
      EXPECT_EQ(subjects(n)->text(), c.contents[n - 1].isEmpty() ? QString() : QString(c.contents[n - 1]).replace(
                                                                                    QStringLiteral("내용"), QStringLiteral("제목")));
    }
  }
  // Tags in the template view only, and only on slots that got a template.
  EXPECT_FALSE(w->LblTmpContentEdit(1)->property("Tag").toString().isEmpty());
  // The subject's tag carries the category code under which Templates stored the rows.
  EXPECT_EQ(w->LblTmpSubjectEdit(1)->property("Tag").toString(), QStringLiteral("3"));
  // The last case left page 1 in the template view, where only slots 1 to 3 have a template.
  EXPECT_TRUE(w->LblTmpContentEdit(4)->property("Tag").toString().isEmpty());
  EXPECT_TRUE(w->LblTmpContent(1)->property("Tag").toString().isEmpty());

  // Another view changes no label; the busy flag is let go all the same.
  const QString before = w->LblTmpContent(1)->text();
  gBusy = -1;
  // View 2 is neither of the two that have template labels.
  quorrel::ShowTemplatePage(*w, 2, 0);
  EXPECT_EQ(gBusy, 0);
  EXPECT_EQ(w->LblTmpContent(1)->text(), before);
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
