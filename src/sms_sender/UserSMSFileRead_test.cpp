/*
 * Checks the recipient file from two sides: by starting the whole sender on a prepared SMSData,
 * and by calling ReadSMSFileInto on a bare grid. Record builds the bytes, the fixture writes them
 * to the path the sender reads, and Rows turns the grid back into text to compare. The file must
 * be in place before StartSender, because the start itself reads it.
 */
#include "sms_sender/UserSMSFileRead.h"

#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "platform/ini/Cp949.h"
#include "sms_sender/SenderTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One record with merge fields; `lead` and `tail` spoil its frame.
QByteArray Record(const QString& key, const QString& name, const QString& phone, const QStringList& merge = {},
                  char lead = 'S', char tail = '\r') {
  // Widths in bytes. They add up to 189, so fields that start at 57 (1 + 20 + 20 + 16) end at 246,
  // just where the closing CR stands.
  static const int widths[14] = {13, 2, 10, 20, 12, 10, 10, 2, 10, 20, 20, 20, 20, 20};
  QByteArray r = SmsDataRecord(key, name, phone);
  r[0] = lead;
  int at = 57;
  for (int k = 0; k < merge.size(); ++k) {
    // Cut after encoding, since the widths count cp949 bytes and a Hangul syllable takes two of
    // them.
    const QByteArray v = cp949::Encode(merge[k]).left(widths[k]);
    r.replace(at, v.size(), v);
    // Moves by the full width, not by the length of the value, so a short value leaves the rest of
    // its field as SmsDataRecord made it and the next field still starts in its place.
    at += widths[k];
  }
  r[246] = tail;
  return r;
}

// One string per row, with the 19 columns joined by "|". Empty cells inside a row stay visible, as
// in "1||C1" for the unwritten column 2, while empty cells at the end are dropped, so records
// without merge fields need no row of bars.
QStringList Rows(Spread* grid) {
  QStringList out;
  for (int r = 1; r <= grid->MaxRows(); ++r) {
    QStringList cells;
    for (int c = 1; c <= 19; ++c) cells << GetCellText(grid, c, r);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    out << cells.join(u'|');
  }
  return out;
}

// Write replaces the whole file at SmsFilePath. Its ASSERT ends only Write itself, so a test goes
// on after a failed open.
class RecipientFileTest : public SenderTest {
 protected:
  void Write(const QByteArray& data) {
    QFile f(SmsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
  }
};

TEST_F(RecipientFileTest, TheWindowOpensOnTheRecipientsTheFileHandsOver) {
  const QByteArray three = Record("C1", "김민수", "010-1111-2222") + Record("C2", "이영희", "013-333-4444") +
                           Record("C3", "박철수", "02-555-6666") +
                           Record("C4", "가나다라마바사아자차", "019-777-8888",
                                  {"9001011234567", "05", "10000", "123-45-678", "한빛은행", "2026-01-01",
                                   "2026-12-31", "2", "20000", "user1", "pw1", "항목1", "항목2", "항목3"});
  // The number columns show their values formatted.
  const QString c4 = "1||C4|가나다라마바사아자차|019-777-8888|9001011234567|5|10,000|123-45-678|한빛은행|2026-01-01|"
                     "2026-12-31|2|20,000|user1|pw1|항목1|항목2|항목3";
  const QString refused = QStringLiteral("수신자 파일 확인 : 형식이 맞지 않는 2건은 제외하였습니다.");
  const struct {
    const char* what;
    bool present;
    QByteArray data;
    QStringList rows;  // nullopt-like: empty with groupView false
    bool groupView;
    QString message;
  } cases[] = {
      {"mobile, 013, landline and merge-field records", true, three, {"1||C1|김민수|010-1111-2222",
                                                                      "1||C2|이영희|013-333-4444", c4},
       true, {}},
      {"only a landline record", true, Record("C3", "박철수", "02-555-6666"), {}, true, {}},
      {"no file", false, {}, {}, false, {}},
      {"an empty file", true, QByteArray(), {}, false, {}},
      {"the empty record of a start without recipients", true, Record("", "", ""), {}, false, {}},
      {"a part record at the end", true, Record("C1", "김민수", "010-1111-2222") + QByteArray(100, ' '),
       {"1||C1|김민수|010-1111-2222"}, true, {}},
      {"malformed records", true,
       Record("C1", "김민수", "010-1111-2222", {}, 'X') + Record("C2", "이영희", "010-3333-4444") +
           Record("C3", "박철수", "010-5555-6666", {}, 'S', '\n'),
       {"1||C2|이영희|010-3333-4444"}, true, refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the file of the case before; "no file" depends on this.
    QFile::remove(SmsFilePath());
    if (c.present) Write(c.data);
    // Taken before the start, so that the comparison further down covers all that the sender does
    // with the file.
    const QDateTime written = QFileInfo(SmsFilePath()).lastModified();
    // Cleared before the start, because the message about malformed records comes up while the
    // window opens.
    ClearMessages();
    frmSMSMain* w = StartSender();
    ASSERT_NE(w, nullptr);
    // The view depends on the records in the file, not on the rows shown: the landline-only case
    // opens the group view with an empty grid.
    EXPECT_EQ(w->ActiveToolbarIndex(), c.groupView ? kSmsGroupSendView : kSmsPerSendView);
    EXPECT_EQ(w->PlToolBg(4)->isVisible(), c.groupView);
    EXPECT_EQ(w->PlToolBg(0)->isVisible(), !c.groupView);
    EXPECT_EQ(Rows(w->fpSpreadGroupSend), c.rows);
    const QString n = QString::number(c.rows.size());
    if (c.groupView) {
      // "#,###,###": no rows shows only the words.
      const QString counted = c.rows.isEmpty() ? QString() : n;
      EXPECT_EQ(w->LblGroupRead->text(), counted + QStringLiteral("건의 그룹 발송대상"));
      EXPECT_EQ(w->lblGroupInfor(1)->text(), counted + QStringLiteral("건"));
      EXPECT_EQ(w->lblGroupInfor(2)->text(), counted + QStringLiteral("건"));
      EXPECT_EQ(w->lblGroupInfor(2)->property("Tag").toInt(), c.rows.size());
      for (int r = 1; r <= w->fpSpreadGroupSend->MaxRows(); ++r)
        EXPECT_EQ(w->fpSpreadGroupSend->PictureAt(2, r).cacheKey(), SmsCheckPicture(1).cacheKey()) << r;
    } else {
      EXPECT_EQ(w->LblGroupRead->text(), QString());
    }
    EXPECT_EQ(MessageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    if (c.present) {
      QFile f(SmsFilePath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), c.data) << "the file is never changed";
      EXPECT_EQ(QFileInfo(SmsFilePath()).lastModified(), written);
    }
    Answer(vb::vbYes);
    ASSERT_TRUE(w->Unload());
    // Deletions put off with deleteLater wait for the event loop, which does not run here. Sending
    // them now destroys those objects before the next case starts a new sender.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A folder passes the test for existence but cannot be opened as a file, which leads to the error
// path and not to the quiet path of a missing file.
TEST_F(RecipientFileTest, AnUnreadableFileIsNamedOnceWithTheReason) {
  ASSERT_TRUE(QDir().mkpath(SmsFilePath()));  // a folder where the file should be
  frmSMSMain* w = StartSender();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.startsWith(QStringLiteral("수신자 파일 확인 : ") + SmsFilePath() +
                                            QStringLiteral(" 파일을 읽을 수 없습니다.\r\n\r\n")));
  // The fixed words after the path take 19 characters, so a text more than 20 longer holds at
  // least two characters of the reason.
  EXPECT_GT(Messages()[0].text.size(), (QStringLiteral("수신자 파일 확인 : ") + SmsFilePath()).size() + 20);
  EXPECT_EQ(w->ActiveToolbarIndex(), kSmsPerSendView);
}

TEST_F(RecipientFileTest, RowsReadBeforeAFailureStayAndProgressIsShown) {
  Write(Record("C1", "김민수", "010-1111-2222") + Record("C2", "이영희", "010-3333-4444"));
  Spread grid;
  InitGroupSendGrid(&grid);
  QLabel progress;
  const SmsFileRead read = ReadSMSFileInto(SmsFilePath(), &grid, &progress);
  EXPECT_EQ(read.records, 2);
  EXPECT_EQ(read.rows, 2);
  // Two records are far below the step of 500; the label is set because the last record is shown
  // too.
  EXPECT_EQ(progress.text(), QStringLiteral("2 / 2건의 데이터를 가져 오는중...."));
  // A second file appends: the rows already read stay.
  const SmsFileRead more = ReadSMSFileInto(SmsFilePath(), &grid, nullptr);
  // The result counts the rows of its own call, while the grid holds those of both: 2 against 4.
  EXPECT_EQ(more.rows, 2);
  EXPECT_EQ(grid.MaxRows(), 4);
  // A file that cannot be opened returns before the grid is touched, so the 4 rows stay.
  const SmsFileRead none = ReadSMSFileInto(Home() + QStringLiteral("/none"), &grid, nullptr);
  EXPECT_FALSE(none.error.isEmpty());
  EXPECT_EQ(grid.MaxRows(), 4);
}

}  // namespace
