/*
 * Tests the paging footer, the page load frame, the column flags, and the toolbar, keys and record
 * count of list windows. Real widgets are built without a main window, and clicks and signals are
 * triggered in code while lambdas record what the helpers ask for. Some tests set shared state,
 * namely gBusy, the record count hook and RurEzez.ini; gBusy and the hook are put back before
 * their test ends, so that later checks start idle.
 */
#include "ListPaging.h"
#include "ListWindow.h"

#include "Globals.h"
#include "ModIni.h"
#include "platform/forms/Form.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace {

class ListWindowTest : public MarrowbyTest {};

// Gives the entries as one list, so a single comparison checks their number, order and text.
QStringList Items(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
  return out;
}

// Follows one page combo through reset, paging and the "전체" size. Pages count from 0 in code but
// from 1 in the combo's text, and rows count from 1.
TEST_F(ListWindowTest, PagingSplitsTheTotalIntoPagesWithTheirRowsAndButtons) {
  QWidget owner;
  QComboBox cbViewCount(&owner), cbPage(&owner);
  ControlArray<QPushButton> cmdMovePage;
  cmdMovePage.Set(0, new QPushButton(&owner));
  cmdMovePage.Set(1, new QPushButton(&owner));
  int pageLoads = 0;
  // Connected before the first reset, so every later rebuild of the combo is watched for a change
  // signal that would start a load.
  QObject::connect(&cbPage, &QComboBox::currentIndexChanged, [&] { ++pageLoads; });

  listpaging::FillPageSizes(&cbViewCount);
  EXPECT_EQ(Items(cbViewCount), (QStringList{"30건", "60건", "70건", "100건", "200건", "300건", "전체"}));
  EXPECT_EQ(listpaging::PageSize(&cbViewCount), 30);
  listpaging::ResetPageCombo(&cbPage);
  EXPECT_EQ(Items(cbPage), QStringList{"   현재 페이지 : 1 /  1 Page"});

  struct Case {
    int asked, page;
    qint64 first, last;
    bool previous, next;
  };
  // 95 rows at 30 a page: four pages, the last holding rows 91 to 95.
  const Case cases[] = {{0, 0, 1, 30, false, true},
                        {2, 2, 61, 90, true, true},
                        {3, 3, 91, 120, true, false},
                        {4, 0, 1, 30, false, true}};  // a page the result no longer has
  for (const Case& c : cases) {
    // Page 2 at 30 rows starts at 2 * 30 + 1 = 61 and ends at 3 * 30 = 90. An asked page outside 0
    // to 3 falls back to 0.
    const auto p = listpaging::ShowPages(&cbPage, cmdMovePage, 95, 30, c.asked);
    EXPECT_EQ(p.pageCount, 4);
    EXPECT_EQ(p.page, c.page) << c.asked;
    EXPECT_EQ(p.firstRow, c.first) << c.asked;
    // The last row is the end of a full page, not cut to the total: page 3 ends at 120 although
    // there are 95 rows.
    EXPECT_EQ(p.lastRow, c.last) << c.asked;
    EXPECT_EQ(cbPage.currentIndex(), c.page);
    EXPECT_EQ(cmdMovePage(0)->isEnabled(), c.previous) << c.asked;
    EXPECT_EQ(cmdMovePage(1)->isEnabled(), c.next) << c.asked;
  }
  EXPECT_EQ(Items(cbPage), (QStringList{"   현재 페이지 : 1/4 Page", "   현재 페이지 : 2/4 Page",
                                        "   현재 페이지 : 3/4 Page", "   현재 페이지 : 4/4 Page"}));
  // Has to stand before the setCurrentIndex below, which does emit the signal.
  EXPECT_EQ(pageLoads, 0);  // rebuilding the combo loads no page
  cbPage.setCurrentIndex(3);
  EXPECT_EQ(listpaging::MoveTarget(&cbPage, 0), 2);
  // MoveTarget does not limit its result: from the last page, index 3, the next one is 4, a page
  // that ShowPages turns back into 0.
  EXPECT_EQ(listpaging::MoveTarget(&cbPage, 1), 4);

  // "전체": one page with exactly the matching rows; no rows at all: one empty page.
  cbViewCount.setCurrentIndex(6);
  // Page 2 is asked on purpose: with all 250 rows on one page it no longer exists, so the result
  // is the first page with both buttons off.
  auto all = listpaging::ShowPages(&cbPage, cmdMovePage, 250, listpaging::PageSize(&cbViewCount), 2);
  EXPECT_EQ(all.pageCount, 1);
  EXPECT_EQ(all.firstRow, 1);
  EXPECT_EQ(all.lastRow, 250);
  EXPECT_FALSE(cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(cmdMovePage(1)->isEnabled());
  EXPECT_EQ(Items(cbPage), QStringList{"   현재 페이지 : 1/1 Page"});
  // Compute needs no widgets. Even an empty result keeps one page, so the combo has an entry to
  // show, and lastRow 0 lies before any first row.
  const auto none = listpaging::Compute(0, 30, 0);
  EXPECT_EQ(none.pageCount, 1);
  EXPECT_EQ(none.lastRow, 0);
}

// Runs the same events against both button layouts. `choose` only records the page and loads
// nothing, so the combo moves only when the footer code itself moves it.
TEST_F(ListWindowTest, FooterEventsAskForTheirPageOnlyWhileIdle) {
  for (const auto buttons : {listpaging::Buttons::AroundPage, listpaging::Buttons::AfterPage}) {
    QWidget owner;
    QComboBox* cbViewCount = nullptr;
    QComboBox* cbPage = nullptr;
    ControlArray<QPushButton> cmdMovePage;
    QList<int> asked;
    const auto choose = [&](int page) { asked << page; };
    auto* footer = listpaging::BuildFooter(&owner, cbViewCount, cbPage, cmdMovePage, buttons,
                                           {[&] { listpaging::PageSizeClicked(cbPage, choose); },
                                            [&] { listpaging::PageComboClicked(cbPage, choose); },
                                            [&](int i) { listpaging::MoveClicked(cbPage, i, choose); }});
    owner.setLayout(footer);
    const bool around = buttons == listpaging::Buttons::AroundPage;
    // AroundPage puts the previous button before the page combo, AfterPage puts both buttons
    // behind it; the two comparisons after this one hold in either layout.
    EXPECT_EQ(footer->indexOf(cbPage) < footer->indexOf(cmdMovePage(0)), !around);
    EXPECT_LT(footer->indexOf(cbViewCount), footer->indexOf(cbPage));
    EXPECT_LT(footer->indexOf(cmdMovePage(0)), footer->indexOf(cmdMovePage(1)));

    listpaging::Reset(cbViewCount, cbPage, cmdMovePage);
    EXPECT_EQ(Items(*cbPage), QStringList{"   현재 페이지 : 1 /  1 Page"});
    EXPECT_EQ(listpaging::PageSize(cbViewCount), 30);
    EXPECT_FALSE(cmdMovePage(0)->isEnabled());
    EXPECT_FALSE(cmdMovePage(1)->isEnabled());

    // Index 2 of four pages leaves both buttons enabled, which matters because click() does
    // nothing on a disabled button.
    listpaging::ShowPages(cbPage, cmdMovePage, 95, 30, 2);
    cmdMovePage(1)->click();
    cmdMovePage(0)->click();
    // Emitted by hand, since Qt sends activated only when a user chooses an entry.
    emit cbPage->activated(2);
    int changes = 0;
    QObject::connect(cbPage, &QComboBox::currentIndexChanged, [&] { ++changes; });
    emit cbViewCount->activated(1);
    // From index 2 the next button asks for 3, the previous one for 1, and the combo for its own
    // 2. A new page size then asks for page 0.
    EXPECT_EQ(asked, (QList<int>{3, 1, 2, 0}));
    EXPECT_EQ(cbPage->currentIndex(), 0);
    EXPECT_EQ(changes, 0);  // back on the first row without another load

    // Any value but 0 means busy. The three events below must then add nothing to the four pages
    // already asked.
    gBusy = -1;
    cmdMovePage(1)->click();
    emit cbPage->activated(0);
    emit cbViewCount->activated(0);
    // Cleared before the check, so the next layout starts idle.
    gBusy = 0;
    EXPECT_EQ(asked.size(), 4);
  }
}

// Whether the load succeeds, is refused or throws, the notice, the busy flag and the pointer must
// end up the same; only the messages differ.
TEST_F(ListWindowTest, PageLoadFrameHidesTheNoticeAndReportsRefusalsAndErrors) {
  struct Case {
    const char* what;
    std::function<bool()> load;
    QStringList messages;
  };
  // The throwing lambda needs its explicit bool: with no return statement its type would be void,
  // which does not fit std::function<bool()>.
  const QList<Case> cases = {
      {"read", [] { return true; }, {}},
      {"no read right: the empty report", [] { return false; }, {}},
      {"an error", []() -> bool { throw std::runtime_error("broken"); }, {"☞ : broken"}},
  };
  for (const Case& c : cases) {
    // Messages are counted for each case, so those of the case before have to go.
    ClearMessages();
    QLabel notice;
    bool busyInside = false, shownInside = false;
    listpaging::RunPageLoad(&notice, [&] {
      // Noted inside the load because both states are undone by the time RunPageLoad returns.
      busyInside = gBusy != 0;
      shownInside = notice.isVisible();
      return c.load();
    });
    EXPECT_TRUE(busyInside) << c.what;
    EXPECT_TRUE(shownInside) << c.what;
    EXPECT_FALSE(notice.isVisible()) << c.what;
    EXPECT_EQ(gBusy, 0) << c.what;
    EXPECT_EQ(MousePointer(), vbDefault) << c.what;
    // The refused load adds no message here; a false result is no error to the frame.
    EXPECT_EQ(MessageTexts().size(), c.messages.size()) << c.what;
    // Compares only the beginning, so the report may carry more text after the error's own.
    if (!c.messages.isEmpty()) EXPECT_TRUE(MessageTexts().first().startsWith(c.messages.first())) << c.what;
  }
}

TEST_F(ListWindowTest, ColumnFlagsHideTheirColumnsAndLeaveTheRestShown) {
  Spread grid;
  grid.SetMaxCols(6);
  // Draws the six columns as text, "h" for hidden and "." for shown, so that one comparison covers
  // the whole grid.
  const auto hidden = [&] {
    QString s;
    for (int c = 1; c <= 6; ++c) s += grid.IsColHidden(c) ? u'h' : u'.';
    return s;
  };
  grid.SetCol(2);
  grid.SetColHidden(true);  // the layout hides column 2 and keeps it so
  listwindow::UseColView(&grid, "GOOD", {2});
  EXPECT_EQ(hidden(), ".h....");  // no value: as laid out

  struct Case {
    const char* flags;
    const char* hidden;
  };
  const Case cases[] = {
      {"010", "hhh..."},             // short: the columns beyond it are shown
      {"  101111 ", ".h...."},       // trimmed; column 2 keeps its layout
      {"1111100000000", ".h...h"},   // longer than the grid
      {"1 0 1", ".hh..."},           // a blank is no "0"
  };
  // The grid is not reset between cases, so showing columns again is tested too: the second case
  // must bring back columns 1 and 3, which "010" has hidden.
  for (const Case& c : cases) {
    // Succeeds only if RurEzez.ini already exists, since SaveColumnView does not create it. A
    // failure stops the test, as the flags read next would be those of another case.
    ASSERT_TRUE(listwindow::SaveColumnView("GOOD", c.flags));
    listwindow::UseColView(&grid, "GOOD", {2});
    EXPECT_EQ(hidden(), c.hidden) << c.flags;
  }
  EXPECT_EQ(listwindow::ColumnViewFlags("Cust"), "");

  // Without RurEzez.ini nothing is written and nothing changes.
  QFile::remove(RurEzezIni());
  EXPECT_FALSE(listwindow::SaveColumnView("GOOD", "000000"));
  listwindow::UseColView(&grid, "GOOD", {2});
  // Still the state left by the last case, "1 0 1": with no file the flags are empty and no column
  // is touched.
  EXPECT_EQ(hidden(), ".hh...");
}

// The toolbar and the keys write into the same list `pressed`, so the order of its entries shows
// which of them pressed a button.
TEST_F(ListWindowTest, ToolbarKeysAndRecordCount) {
  Form list("frmSampleList");
  auto* row = new QHBoxLayout(&list);
  ControlArray<QPushButton> BtnFunc;
  QList<int> pressed;
  // The indexes leave gaps, to show that a button is found by its index and not by its place in
  // the row.
  listwindow::BuildToolbar(&list, row, BtnFunc, {{0, "등록(F2)"}, {3, "엑셀(F6)"}, {8, "보기설정"}},
                           [&](int i) { pressed << i; });
  EXPECT_EQ(BtnFunc.Indexes(), (QList<int>{0, 3, 8}));
  EXPECT_EQ(BtnFunc(8)->text(), "보기설정");
  BtnFunc(8)->click();

  int refreshed = 0;
  const auto key = [&](int k) {
    // F3 is set to -1 and F1 keeps its default; refresh has a counter of its own, so F5 cannot be
    // mistaken for a button.
    return listwindow::HandleListKey(&list, k, {.f2 = 0, .f3 = -1, .f4 = 2, .f6 = 3, .f7 = 4},
                                     [&](int i) { pressed << i; }, [&] { ++refreshed; });
  };
  EXPECT_TRUE(key(Qt::Key_F2));
  EXPECT_TRUE(key(Qt::Key_F3));  // the list's key, no button
  EXPECT_TRUE(key(Qt::Key_F6));
  EXPECT_TRUE(key(Qt::Key_F5));
  EXPECT_FALSE(key(Qt::Key_F9));
  gBusy = -1;
  EXPECT_TRUE(key(Qt::Key_F2));  // swallowed while busy
  gBusy = 0;
  // The click gave 8, F2 gave 0 and F6 gave 3. F3, F5, F9 and the F2 pressed while busy left
  // nothing.
  EXPECT_EQ(pressed, (QList<int>{8, 0, 3}));
  EXPECT_EQ(refreshed, 1);

  QStringList counts;
  // The hook refers to the local `counts`, so it must be replaced before this test ends; the one
  // it displaces is kept for that.
  const RecordCountHook frame = SetRecordCountHook([&](const QString& t, qint32 n, qint32 q) { counts << QString("%1 %2 %3").arg(t).arg(n).arg(q); });
  ShowRecordCount("상품관리", 30, 0);
  SetRecordCountHook(nullptr);
  ShowRecordCount("상품관리", 5, 0);  // no main window: nothing
  EXPECT_EQ(counts, QStringList{"상품관리 30 0"});
  // Puts back whatever hook was set before the test, even an empty one.
  SetRecordCountHook(frame);
}

}  // namespace
