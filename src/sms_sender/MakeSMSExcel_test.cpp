#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "platform/forms/TestHooks.h"
#include "platform/workbook/WorkbookWriter.h"
#include "sms_sender/MakeSMSExcel.h"
#include "sms_sender/SenderTestKit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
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
    if (Form* f = forms::Find("MakeSMSExcel")) f->Unload();
    SenderTest::TearDown();
  }
  // A workbook made here, one sheet per entry, from row 1 on.
  QString Workbook(const QList<Rows>& sheets) {
    workbook::WorkbookWriter wb;
    for (int i = 0; i < sheets.size(); ++i) {
      const int s = wb.AddSheet(QStringLiteral("Sheet%1").arg(i + 1));
      for (int r = 0; r < sheets[i].size(); ++r)
        for (int c = 0; c < sheets[i][r].size(); ++c)
          if (!sheets[i][r][c].isEmpty()) wb.SetText(s, r + 1, c + 1, sheets[i][r][c]);
    }
    const QString path = Home() + QStringLiteral("/recipients%1.xlsx").arg(++files_);
    EXPECT_TRUE(wb.Save(path)) << wb.ErrorText().toStdString();
    return path;
  }
  MakeSMSExcel& Import(const QString& path) {
    auto& d = forms::Get<MakeSMSExcel>();
    d.Load();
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
  EXPECT_NE(d.LblLoseCnt->text(), "0건");
}

}  // namespace
