// The board panes: notices (DocPane1) and free board (DocPane2).
#include "DocPane1.h"
#include "DocPane2.h"
#include "bulletin/BoardWindow.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QDateTime>
#include <QLabel>

namespace {

QString Stamp(const QDateTime& t) { return t.toString("yyyy-MM-dd HH:mm:ss"); }
QString HoursAgo(int hours) { return Stamp(QDateTime::currentDateTime().addSecs(-3600LL * hours)); }

// Copies of a QPixmap share their cacheKey, so equal keys mean the cell holds that very picture.
// Each frame is tried because a blinking picture may be showing a different one at the moment of
// the check.
bool Shows(Spread* g, int col, int row, const QList<QPixmap>& picture) {
  const qint64 key = g->PictureAt(col, row).cacheKey();
  for (const QPixmap& frame : picture)
    if (frame.cacheKey() == key) return true;
  return false;
}

class BoardPaneTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  // Without an agent the QVariant is null, so the notice is stored with no branch.
  void Notice(int id, const QString& regDt, QVariant agent = QVariant()) {
    Exec("INSERT INTO Board_Notice (G_Id, AgentCd, Subject, RegDt) VALUES (?, ?, ?, ?)",
         {id, agent, QString("공지 %1").arg(id), regDt});
  }
  void Post(int key, int thread, int step, int depth, const QString& regDt, QVariant agent = QVariant()) {
    Exec("INSERT INTO Board_Board1 (G_Key, G_Id, G_Step, G_Depth, AgentCd, Subject, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {key, thread, step, depth, agent, QString("글 %1").arg(key), regDt});
  }
  // Grid rows count from 1, so an empty grid gives an empty list.
  static QList<int> Column(Spread* g, int col) {
    QList<int> v;
    for (int r = 1; r <= g->MaxRows(); ++r) v << g->GetText(col, r).toInt();
    return v;
  }
};

// Covers both sides of the limit: 9 with the open end stays a plain count, 10 gains "or more", and
// 10 without the flag does not. Zero gives no text at all.
TEST(DocPaneCountText, CountsWithSeparatorsAndTheOpenEnd) {
  struct Case {
    int count;
    bool orMore;
    const char* text;
  } cases[] = {{0, true, ""}, {3, true, "(3건)"}, {9, true, "(9건)"}, {10, true, "(10건 이상)"},
               {10, false, "(10건)"}, {1234, false, "(1,234건)"}};
  for (const Case& c : cases) EXPECT_EQ(DocPaneForm::CountText(c.count, c.orMore), QString::fromUtf8(c.text)) << c.count;
}

TEST_F(BoardPaneTest, NoticesOfTheLastYearNewestFirstWithTheAgeMark) {
  const QDate today = QDate::currentDate();
  // The stored text ends in 00:00:00 and so is longer than the ten-character lower bound; it sorts
  // after the bound and is listed.
  Notice(1, Stamp(QDateTime(today.addYears(-1), QTime(0, 0))));  // exactly a year ago: listed
  Notice(2, Stamp(QDateTime(today.addYears(-1).addDays(-1), QTime(23, 0))));  // older
  Notice(3, HoursAgo(49));
  Notice(4, HoursAgo(47));
  // Midnight tomorrow sorts after the upper bound, which is tomorrow's bare date, so this notice
  // stays out.
  Notice(5, Stamp(QDateTime(today.addDays(1), QTime(0, 0))));  // tomorrow
  // The text still compares by its leading date and is therefore listed, but no age can be worked
  // out from it, so it must get the dot.
  Notice(6, today.toString("yyyy-MM-dd") + " 아침");            // no time to reckon with
  Notice(7, HoursAgo(1), 3);

  auto& p = forms::Get<DocPane1>();
  p.Load();
  p.FormActivate();
  Spread* g = p.fpSpread;
  // The order follows the ids downwards, not the dates. Notices 2 and 5 are missing because they
  // fall outside the period.
  EXPECT_EQ(Column(g, 1), (QList<int>{7, 6, 4, 3, 1}));
  EXPECT_EQ(p.lblCnt->text(), "(5건)");
  EXPECT_EQ(g->GetText(5, 3), "공지 4");
  EXPECT_EQ(g->GetText(4, 3), "4");
  EXPECT_TRUE(Shows(g, 3, 1, p.Image1[0]));   // 1 hour
  EXPECT_TRUE(Shows(g, 3, 2, p.Image1[1]));   // age unknown
  EXPECT_TRUE(Shows(g, 3, 3, p.Image1[0]));   // 47 hours
  EXPECT_TRUE(Shows(g, 3, 4, p.Image1[1]));   // 49 hours
  // The load has to give back the busy state, or the next double-click would be ignored.
  EXPECT_EQ(gBusy, 0);

  // Only notice 7 carries branch 3. The second load must also shrink the grid from five rows to
  // one.
  gAgentCd = 3;
  p.FormActivate();
  EXPECT_EQ(Column(g, 1), QList<int>{7});
}

TEST_F(BoardPaneTest, FreeBoardThreadsNewestFirstPostsInOrderRepliesMarked) {
  // The posts of thread 12 go in out of step order, so the expected order can only come from the
  // query.
  Post(20, 12, 1, 0, HoursAgo(100));
  Post(22, 12, 3, 1, HoursAgo(90));
  Post(21, 12, 2, 1, HoursAgo(95));
  Post(30, 13, 1, 0, HoursAgo(2));
  Post(40, 14, 1, 0, HoursAgo(2), 2);

  auto& p = forms::Get<DocPane2>();
  p.Load();
  p.FormActivate();
  Spread* g = p.fpSpread;
  // Threads run 14, 13, 12; inside thread 12 the steps 1, 2, 3 give keys 20, 21, 22.
  EXPECT_EQ(Column(g, 1), (QList<int>{40, 30, 20, 21, 22}));
  EXPECT_EQ(Column(g, 7), Column(g, 1));
  EXPECT_EQ(g->GetText(10, 4), "글 21");
  EXPECT_TRUE(Shows(g, 8, 2, p.Image1[0]));
  EXPECT_TRUE(Shows(g, 8, 3, p.Image1[1]));
  // Row 3 is post 20 with depth 0, so it has no arrow; row 4 is post 21 with depth 1 and has one.
  EXPECT_TRUE(g->PictureAt(9, 3).isNull());
  EXPECT_TRUE(Shows(g, 9, 4, p.Image1[2]));
  EXPECT_EQ(p.lblCnt->text(), "(5건)");

  gAgentCd = 2;
  p.FormActivate();
  EXPECT_EQ(Column(g, 1), QList<int>{40});
}

TEST_F(BoardPaneTest, DoubleClickOpensThePostInTheBoardWindow) {
  Notice(9, HoursAgo(3));
  // Key 31 and thread 5 differ on purpose, so that opening by the wrong column would show.
  Post(31, 5, 2, 1, HoursAgo(3));
  auto& n = forms::Get<DocPane1>();
  n.Load();
  n.FormActivate();
  n.fpSpread_DblClick(5, 1);
  Form* notice = forms::Find("frmBoardNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_FALSE(notice->property("pboolAdd").toBool());
  EXPECT_EQ(static_cast<BoardWindow*>(notice)->record.key, "9");

  auto& f = forms::Get<DocPane2>();
  f.Load();
  f.FormActivate();
  f.fpSpread_DblClick(10, 1);
  Form* free = forms::Find("frmBoardFree");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(static_cast<BoardWindow*>(free)->record.key, "31");  // the post, not its thread
}

TEST_F(BoardPaneTest, EmptyBoardListsNothingAndDoubleClickDoesNothing) {
  // Two years old lies before the one-year bound, so the table has a row but the pane has none.
  Notice(1, Stamp(QDateTime(QDate::currentDate().addYears(-2), QTime(9, 0))));
  auto& p = forms::Get<DocPane1>();
  p.Load();
  p.FormActivate();
  EXPECT_EQ(p.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(p.lblCnt->text().isEmpty());
  // With no rows the handler returns before it looks up the board window, so the window must not
  // even have been created.
  p.fpSpread_DblClick(5, 1);
  EXPECT_EQ(forms::Find("frmBoardNotice"), nullptr);
}

}  // namespace
