/*
 * Prints one template job twice against a recording desktop and checks how the finished workbook
 * is opened. With no program registered the user is shown the path of the saved file; once one is
 * registered the same call shows no message and the desktop receives the path. The fixture
 * supplies the installed template, the job and the opener that both prints go through.
 */
#include "documents/PrintTestKit.h"
#include "documents/TemplatePrint.h"

#include "core/Globals.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/desktop/DesktopTestKit.h"
#include "tests/support/MarrowbyTest.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every print (contract, order sheet, statement, quotation ...) ends in the
// one opening of its copy: here the real xdg-open on a desktop of the test's
// own, whose program for workbooks records what it was given.
class PrintOpenTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    gOwnRegNo = QStringLiteral("1234567890");
    const documents::ShippedTemplate t = documents::ShippedTemplates().value(0);
    ASSERT_FALSE(t.fileName.isEmpty());
    ASSERT_TRUE(documents::InstallTestTemplate(t.kind, t.layout));
    job_.kind = t.kind;
    job_.title = QStringLiteral("문서 출력");
    job_.mainSql = QStringLiteral("SELECT 1 AS One");
    // Writes no cells: the checks concern the saved file and its opening.
    job_.fill = [](const documents::PrintTemplate&, const documents::RowTexts&, documents::PrintSheets&) {};
    SetWorkbookOpener(OpenWithDesktop);
  }
  void TearDown() override {
    // Puts an opener that opens nothing and reports success in place of the desktop one set in
    // SetUp.
    SetWorkbookOpener([](const QString&) { return true; });
    gOwnRegNo.clear();
    MarrowbyTest::TearDown();
  }
  documents::PrintJob job_;
};

TEST_F(PrintOpenTest, TheCopyOpensWithTheDesktopsProgramOrItsPathIsShown) {
  desktoptest::RecordingDesktop desktop(Home() + QStringLiteral("/desktop"));
  const QString missed = documents::RunTemplatePrint(job_);
  ASSERT_FALSE(missed.isEmpty());
  EXPECT_TRUE(QFileInfo(missed).isFile());
  EXPECT_TRUE(QFileInfo(missed).isAbsolute());
  EXPECT_EQ(MessageTexts(),
            QStringList{QStringLiteral("엑셀파일을 저장하였으나 열 수 있는 프로그램이 없습니다.\r\n\r\n") + missed});
  EXPECT_EQ(LastMessage().title, QStringLiteral("문서 출력"));
  EXPECT_TRUE(desktop.Received().isEmpty());
  EXPECT_EQ(gBusy, 0);

  desktop.Register({desktoptest::kWorkbookType});
  // Without this the first print's message would still be there and fail the empty check below.
  ClearMessages();
  const QString opened = documents::RunTemplatePrint(job_);
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(desktop.Received(), QStringList{opened});
}

}  // namespace
