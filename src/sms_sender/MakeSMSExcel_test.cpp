/*
 * Runs the Excel import the way a user would: a test writes a real workbook, queues its path as
 * the answer to the file dialog and calls the search button's handler. The outcome is read from
 * the main window's per-person grid, the last message box and whether the import dialog is still
 * loaded. A good import closes the dialog and replaces the list, while an unreadable or empty one
 * leaves both as they were. A second fixture carries imported rows on through the send dialog into
 * the SMSTran table.
 */
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "platform/forms/TestHooks.h"
#include "platform/workbook/WorkbookWriter.h"
#include "sms_sender/MakeSMSExcel.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/SenderTestKit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

using Rows = QList<QStringList>;

class SmsExcelTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount();
  }
  void TearDown() override {
    // An import that was turned down leaves its dialog loaded, so it is unloaded before the base
    // fixture goes. After a good import there may be nothing to find, hence the null check.
    if (Form* f = forms::Find("MakeSMSExcel")) f->Unload();
    SenderTest::TearDown();
  }
  // A workbook made here, one sheet per entry, from row 1 on.
  QString Workbook(const QList<Rows>& sheets) {
    workbook::WorkbookWriter wb;
    for (int i = 0; i < sheets.size(); ++i) {
      const int s = wb.AddSheet(QStringLiteral("Sheet%1").arg(i + 1));
      // The writer counts rows and columns from 1. An empty string writes no cell, so {"",
      // "010-9999-9999"} becomes a row whose name cell is missing.
      for (int r = 0; r < sheets[i].size(); ++r)
        for (int c = 0; c < sheets[i][r].size(); ++c)
          if (!sheets[i][r][c].isEmpty()) wb.SetText(s, r + 1, c + 1, sheets[i][r][c]);
    }
    // The counter gives a second workbook of the same test its own name: recipients1.xlsx, then
    // recipients2.xlsx.
    const QString path = Home() + QStringLiteral("/recipients%1.xlsx").arg(++files_);
    EXPECT_TRUE(wb.Save(path)) << wb.ErrorText().toStdString();
    return path;
  }
  MakeSMSExcel& Import(const QString& path) {
    auto& d = forms::Get<MakeSMSExcel>();
    d.Load();
    // The answer has to be waiting before the click, because the handler asks for the file and
    // finishes the import before it returns. Callers read the returned form even after a good
    // import has unloaded it.
    testhooks::QueueFileAnswer(path);
    d.cmdSearch_Click();
    return d;
  }
  QString Row(int r) const {
    QStringList cells;
    for (int c : {1, 2, 3, 5}) cells << GetCellText(w->fpSpread, c, r);
    return cells.join(u'|');
  }
  int files_ = 0;
};

TEST_F(SmsExcelTest, TheFirstSheetsMobileRowsUpToABlankNameReplaceThePerPersonList) {
  // Rows 1 and 2 count as good. Row 3 has nine digits and row 4 is no mobile number, which makes
  // the two missed ones. The blank name in row 5 ends the reading, so row 6 and the second sheet
  // are in neither count.
  const QString path = Workbook({{{"홍길동", "010-1234-5678", "메모1"},
                                  {"김철수", "0101234567"},
                                  {"이영희", "010123456"},
                                  {"서울", "02-555-0100"},
                                  {"", "010-9999-9999"},
                                  {"뒤", "010-8888-8888"}},
                                 {{"둘째장", "010-7777-7777"}}});
  auto& d = Import(path);
  EXPECT_EQ(d.PlExcelPath->text(), path);
  EXPECT_EQ(LastMessage().text, "엑셀 추출완료 : 엑셀데이터 정상적으로 가져왔습니다.\r\n\r\n정상 : 2건, 누락 : 2건");
  EXPECT_EQ(LastMessage().title, "엑셀데이터 완료!!!");
  EXPECT_FALSE(d.IsLoaded());
  ASSERT_EQ(w->fpSpread->MaxRows(), 2);
  EXPECT_EQ(Row(1), "01|홍길동|010-1234-5678|메모1");
  EXPECT_EQ(Row(2), "02|김철수|0101234567|");

  // 120 rows: from the hundredth the number shows its last two digits.
  Rows many;
  for (int i = 1; i <= 120; ++i) many << QStringList{QStringLiteral("고객%1").arg(i), QStringLiteral("0101234%1").arg(i, 4, 10, QLatin1Char('0'))};
  Import(Workbook({many}));
  ASSERT_EQ(w->fpSpread->MaxRows(), 120);
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 99), "99");
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 100), "00");
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 120), "20");
  EXPECT_EQ(GetCellText(w->fpSpread, 2, 120), "고객120");
}

// The queue's name column holds 64 characters: a sheet's longer name is cut
// to it as it comes in, so that the server queues every row as the file does.
class SmsExcelOnTheSmsServerTest : public SmsExcelTest {
 protected:
  void SetUp() override {
    // Calls the base set-up directly, since SmsExcelTest::SetUp would first start on the other
    // account.
    SenderTest::SetUp();
    StartOnAccount(true);
  }
};

TEST_F(SmsExcelOnTheSmsServerTest, ANameLongerThanTheQueueHoldsIsCutAndEveryRowIsQueued) {
  // 70 characters, the 64th a pair of UTF-16 units.
  const QString kept = QString(63, u'가') + QStringLiteral("😀");
  Import(Workbook({{{kept + QString(6, u'나'), "010-1234-5678"}, {"김철수", "010-2222-3333"}}}));
  ASSERT_EQ(w->fpSpread->MaxRows(), 2);
  EXPECT_EQ(GetCellText(w->fpSpread, 2, 1), kept);
  ClearMessages();
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  w->txtSendNo->setText(QStringLiteral("02-555-0100"));
  OnModal("MakeSMSTransport", [](Form& d) { static_cast<MakeSMSTransport&>(d).BtnSendS(0)->click(); });
  w->BtnSend(0)->click();
  const auto queued = Query("SELECT tran_etc1, tran_phone FROM SMSTran ORDER BY tran_phone", {}, "sms");
  ASSERT_EQ(queued.rows.size(), 2) << MessageTexts().join(u'|').toStdString();
  EXPECT_EQ(queued.rows[0][0].toString(), kept);
  EXPECT_EQ(queued.rows[1][0].toString(), "김철수");
  EXPECT_EQ(gBusy, 0);

  // A longer name typed into the list: its row is told unsent, the others go.
  Exec("DELETE FROM SMSTran", {}, "sms");
  // Writing to the grid directly goes past the import's cut, so the send itself has to refuse the
  // 65 characters.
  w->fpSpread->SetText(2, 1, QString(65, u'가'));
  ClearMessages();
  OnModal("MakeSMSTransport", [](Form& d) { static_cast<MakeSMSTransport&>(d).BtnSendS(0)->click(); });
  w->BtnSend(0)->click();
  EXPECT_EQ(Scalar("SELECT tran_etc1 FROM SMSTran", {}, "sms").toString(), "김철수");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSTran", {}, "sms").toInt(), 1);
  EXPECT_TRUE(MessageTexts().join(u'|').contains(QString(64, u'가') + QStringLiteral("… 010-1234-5678 (이름 64자 초과)")))
      << MessageTexts().join(u'|').toStdString();
}

TEST_F(SmsExcelTest, AnUnreadableOrEmptyWorkbookLeavesTheListAndTheDialog) {
  const QString broken = Home() + QStringLiteral("/broken.xlsx");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a workbook");
  f.close();
  auto& d = Import(broken);
  EXPECT_TRUE(LastMessage().text.contains("엑셀파일 : 엑셀파일을 읽을 수 없습니다.")) << LastMessage().text.toStdString();
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_FALSE(gBusy);
  EXPECT_EQ(w->fpSpread->MaxRows(), 20);

  ClearMessages();
  // The blank name in the first row ends the reading at once, so the complete second row does not
  // count either.
  Import(Workbook({{{"", "010-1234-5678"}, {"뒤", "010-1234-5679"}}}));
  EXPECT_EQ(LastMessage().text, "엑셀 추출 : 가져올 데이터가 없습니다.");
  EXPECT_TRUE(d.IsLoaded());
  EXPECT_EQ(w->fpSpread->MaxRows(), 20);
  EXPECT_EQ(GetCellText(w->fpSpread, 1, 20), "20");

  // The older .xls kind is read too.
  ClearMessages();
  Import(QStringLiteral(MARROWBY_SOURCE_DIR "/src/platform/workbook/testdata/sample.xls"));
  EXPECT_EQ(d.CbExcelSheet->itemText(0), "수납");
  EXPECT_EQ(LastMessage().text, "엑셀 추출 : 가져올 데이터가 없습니다.");
  // A missed count other than zero shows that rows were read and turned down, which an unread
  // sheet could not give.
  EXPECT_NE(d.LblLoseCnt->text(), "0건");
}

}  // namespace
