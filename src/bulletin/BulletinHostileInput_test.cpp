// Hostile text in the boards' search and post fields, and as the name of an
// attachment sent to the file store: nothing is written that should not be,
// wildcards match literally, no file lands outside its store folder, nothing
// crashes.
#include "bulletin/BoardWindow.h"
#include "bulletin/testing/FtpStoreTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

const char* const kHostileBoards[] = {"frmBoardNotice", "frmBoardFree"};

BoardWindow& OpenHostileBoard(const char* name) {
  auto* b = static_cast<BoardWindow*>(forms::GetByName(QString::fromLatin1(name)));
  b->Load();
  b->Activate();
  return *b;
}

class BulletinHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-03-10 12:00:00"));
    int n = 0;
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      Exec("INSERT INTO Board_Notice (G_Id, Subject, Contents, RegDt) VALUES (?, ?, ?, '2024-03-09 09:00:00')",
           {n, name, name});
      Exec("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, Subject, Contents, RegDt) "
           "VALUES (?, ?, 1, 0, ?, ?, '2024-03-09 09:00:00')",
           {n, n, name, name});
    }
  }
  void TearDown() override {
    for (const char* name : kHostileBoards)
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(BulletinHostileInputTest, TheBoardsSearchAnyTextLiterally) {
  for (const char* board : kHostileBoards) {
    for (int field : {0, 1, 2}) {  // subject or content, the subject, the content
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(board)).arg(field).toStdString());
      auto& b = OpenHostileBoard(board);
      b.CbSerch->setCurrentIndex(field);
      // The content is not a column of the list: its search shows the subject.
      SearchEach(b.TxtSerch, b.fpSpread, [&] { b.BtnSerchList_Click(); });
      b.Unload();
    }
  }
}

// A new post with a subject and a body, so that only the field under test
// can refuse.
TEST_F(BulletinHostileInputTest, APostStoresItsTextsAsItsFieldsHoldThem) {
  for (const char* board : kHostileBoards) {
    const QString table = QLatin1String(board) == QLatin1String("frmBoardFree") ? QStringLiteral("Board_Board1")
                                                                               : QStringLiteral("Board_Notice");
    const QString key = table == QLatin1String("Board_Board1") ? QStringLiteral("G_Key") : QStringLiteral("G_Id");
    for (const auto& [field, column] : {std::pair{2, "Email"}, std::pair{3, "Subject"}, std::pair{4, "Contents"}}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(table, QLatin1String(column)).toStdString());
      const int i = field;
      testsupport::Editor e{[board, i]() -> QWidget* {
                              auto& b = OpenHostileBoard(board);
                              b.BtnSendListFun_Click(0);
                              b.txtUpdate(3)->setText(QStringLiteral("제목"));
                              b.txtBody->setPlainText(QStringLiteral("본문"));
                              if (i == 4) return b.txtBody;
                              return b.txtUpdate(i);
                            },
                            [board] { OpenHostileBoard(board).BtnFunc_Click(0); },
                            [board] {
                              if (Form* f = forms::Find(QString::fromLatin1(board))) f->Unload();
                            },
                            table, QString::fromLatin1(column), key};
      e.crlfLines = i == 4;
      SaveEach(e);
    }
  }
}

class BulletinStoreHostileInputTest : public HostileInputOn<FtpStoreTest> {
 protected:
  void SetUp() override {
    HostileInputOn<FtpStoreTest>::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-03-10 12:00:00"));
  }
  void TearDown() override {
    if (Form* f = forms::Find(QStringLiteral("frmBoardFree"))) f->Unload();
    HostileInputOn<FtpStoreTest>::TearDown();
  }
  // The files of the store, by their path below its root.
  QStringList StoreFiles() const {
    QStringList out;
    const QString root = server_.Path(QString());
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(root.size()).remove(QRegularExpression(QStringLiteral("^/+")));
    return out;
  }
};

// Each hostile text, as long as a file name may be, names a file attached to
// a new post: the post is saved with the name and the file lands in its
// dated folder of the board's store folder, and leaves with the post's
// delete; or the post is refused with a message and nothing is written.
TEST_F(BulletinStoreHostileInputTest, AnAttachmentOfAnyNameStaysInsideItsStoreFolder) {
  auto& b = OpenHostileBoard("frmBoardFree");
  int n = 0;
  for (const auto& h : testsupport::HostileTexts()) {
    SCOPED_TRACE(h.name);
    // 80 Hangul syllables are 240 bytes, within the 255 of a file name.
    const QString name = h.text.left(80) + QStringLiteral(".txt");
    const QString local = LocalFile(name, QByteArray("hostile"));
    ++n;
    const auto before = Counts();
    const QStringList filesBefore = StoreFiles();
    b.BtnSendListFun_Click(0);
    testhooks::QueueFileAnswer(local);
    b.BtnFileSerch_Click();
    ASSERT_EQ(b.txtUpdate(5)->text(), local);
    b.txtUpdate(3)->setText(QStringLiteral("첨부 %1").arg(n));
    b.txtBody->setPlainText(QStringLiteral("본문"));
    OnModal(QStringLiteral("dlgFTPFileTrans"), [](Form&) {});
    ClearMessages();
    b.BtnFunc_Click(0);
    EXPECT_FALSE(Messages().isEmpty());
    const auto post = Query("SELECT FileNm, ServerFileNm, G_Key FROM Board_Board1 WHERE Subject = ?",
                            {QStringLiteral("첨부 %1").arg(n)});
    for (const QString& f : StoreFiles()) EXPECT_TRUE(f.startsWith(QStringLiteral("board/"))) << f.toStdString();
    if (post.rows.isEmpty()) {
      EXPECT_EQ(Counts(), before);
      EXPECT_EQ(StoreFiles(), filesBefore);
      if (auto* open = forms::Find(QStringLiteral("dlgFTPFileTrans"))) open->Unload();
      b.BtnFunc_Click(1);  // back to the list
      continue;
    }
    // A backslash parts a name as on the desks where paths are written so:
    // what is kept is the name's last part.
    const QString kept = post.rows[0][0].toString();
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(QFileInfo(local).fileName().toUtf8()).endsWith(kept)) << kept.toStdString();
    const QString remote = post.rows[0][1].toString();
    EXPECT_TRUE(remote.startsWith(QStringLiteral("/board/20240310_"))) << remote.toStdString();
    EXPECT_EQ(OnServer(remote.mid(1)), QByteArray("hostile")) << remote.toStdString();

    // The post's delete takes its file from the store, and nothing else.
    int row = 0;
    for (int r = 1; r <= b.fpSpread->MaxRows() && row == 0; ++r)
      if (b.fpSpread->GetText(b.ColKey(), r) == post.rows[0][2].toString()) row = r;
    ASSERT_GT(row, 0);
    b.fpSpread->SetActiveCell(1, row);
    Answer(vb::vbYes);
    b.BtnSendListFun_Click(1);
    EXPECT_EQ(Counts(), before);
    EXPECT_EQ(StoreFiles(), filesBefore);
  }
}

}  // namespace
