// The replacement-due list and the replacement history on one small set of
// items and replacements at a fixed clock: what each tab and period lists,
// the counters within the branch, the commands on a row, and the delete that
// makes the earlier replacement current and due again.
#include "consumables/ConsumablesTest.h"
#include "consumables/dlgUpdateSupplyChange.h"
#include "consumables/frmGood_Check.h"
#include "consumables/frmGood_Check_Tk.h"
#include "core/DBConnect.h"
#include "core/ScreenValues.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "shell/DocPane3.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace vb;

namespace {

class ReplacementListsTest : public ConsumablesTest {
 protected:
  void SetUp() override {
    ConsumablesTest::SetUp();
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel) VALUES ('G000000001', '카메라', 1)");
    // Items 1 and 2 of 강남점, 3 of 부산점, 4 of the head office.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, MstCd_1, GoodAgentCd) VALUES "
         "(1, 'C000000001', '캐논 R5', 'SN-1', 'G000000001', 1), (2, 'C000000002', '소니 A7', 'SN-2', 'G000000001', 1), "
         "(3, 'C000000003', '니콘 Z8', 'SN-3', 'G000000001', 2), (4, 'C000000004', '라이카 Q3', 'SN_4', 'G000000001', NULL)");
    filter_ = AddSupply("에어필터", 70, 90, 3000);
    lamp_ = AddSupply("램프", 71, 180, 20000);
    belt_ = AddSupply("벨트", 72, 30, 1000);
    FixClock("2026-12-10 10:00:00");
  }
  void Service(int id, int good, int rseq, qint64 supply, const char* done, const QVariant& due, int amount = 1000) {
    const int category = supply == filter_ ? 70 : supply == lamp_ ? 71 : 72;
    Exec("INSERT INTO Good_Service (RpID, GoodCd, RSeq, SpCategory, SupplyID, RpSDt, RpEDt, RpCycle, RpAmt, AdminCd, "
         "RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, 90, ?, 0, '2024-01-01 09:00:00')",
         {id, good, rseq, category, supply, QString::fromLatin1(done), due, amount});
  }
  // What is due on 2026-12-10.
  void DueFixture() {
    Service(11, 1, 1, filter_, "2026-09-04", "2026-12-03");  // replaced since by 12
    Service(12, 1, 0, filter_, "2026-09-11", "2026-12-10");  // today
    Service(13, 1, 0, lamp_, "2026-06-10", "2026-12-07");    // three days over
    Service(14, 2, 0, filter_, "2026-09-15", "2026-12-14");
    Service(15, 2, 0, lamp_, "2026-07-04", "2026-12-31");    // the month's last day
    Service(16, 3, 0, filter_, "2026-09-11", "2026-12-10");  // today, 부산점
    Service(17, 1, 0, belt_, "2026-12-06", "2027-01-05");    // next month
    Service(18, 2, 0, belt_, "2026-12-06", QVariant());      // no next date
    Service(19, 4, 0, lamp_, "2026-05-24", "2026-11-20");    // last month, head office
  }
  // Done in and around December 2026.
  void HistoryFixture() {
    Service(31, 1, 1, filter_, "2023-12-06", "2024-03-05", 3000);
    Service(32, 1, 0, filter_, "2024-03-05", "2024-06-03", 3000);
    Service(33, 2, 0, lamp_, "2026-12-31", QVariant(), 20000);  // the month's last day
    Service(34, 3, 0, lamp_, "2027-01-01", "2027-06-30", 20000);
    Service(35, 2, 0, belt_, "2026-11-15", "2027-02-13", 1000);  // last month
    Service(36, 3, 0, filter_, "2026-12-05", "2027-03-05", 5000);
    Service(37, 2, 0, filter_, "2026-12-10", "2027-03-10", 3500);  // today
  }
  template <class List>
  List& Open() {
    auto& f = forms::Get<List>();
    f.Load();
    f.Activate();
    return f;
  }
  static QStringList Column(const ReplacementList& f, int col, int rows = -1) {
    QStringList out;
    const int n = rows < 0 ? f.fpSpread->MaxRows() : rows;
    for (int r = 1; r <= n; ++r) out << f.fpSpread->GetText(col, r);
    return out;
  }
  static QStringList Keys(const ReplacementList& f, int rows = -1) { return Column(f, 1, rows); }
  static int RowOf(const ReplacementList& f, const QString& key) { return int(Keys(f).indexOf(key)) + 1; }
  static void Tab(ReplacementList& f, int tab) { f.TabControl->ClickTab(tab); }
  static QStringList Counters(const ReplacementList& f, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << f.PlMain(i)->text();
    return out;
  }
  void LoginWithout(const QString& module, const char* missing) {
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (7, '김담당', 'kim')");
    Exec(QStringLiteral("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsUpdate, IsDelete) "
                        "VALUES (7, ?, '1', '1', '1', '1')"),
         {module});
    Exec(QStringLiteral("UPDATE AdminView SET %1 = '0' WHERE AdminCd = 7").arg(QString::fromLatin1(missing)));
    LoginAs(7, "1", 0, "김담당");
    LoadRights();
  }
  qint64 filter_ = 0, lamp_ = 0, belt_ = 0;
};

}  // namespace

TEST_F(ReplacementListsTest, TheDueListListsTheCurrentReplacementsOverdueOrDueInThePeriod) {
  DueFixture();
  auto& f = Open<frmGood_Check_Tk>();
  ASSERT_EQ(f.TabControl->Tabs(), 4);
  EXPECT_EQ(f.TabControl->tabText(1), "       경 과      ");
  EXPECT_EQ(f.DtpDt(0)->Date(), QDate(2026, 12, 1));
  EXPECT_EQ(f.DtpDt(1)->Date(), QDate(2026, 12, 31));
  const QStringList month{"19", "13", "12", "16", "14", "15"};
  EXPECT_EQ(Keys(f), month);  // 11 has been replaced by 12; 17 is due next month; 18 has no date
  EXPECT_EQ(Column(f, 13), QStringList({"-20일", "-3일", "0일", "0일", "4일", "21일"}));
  EXPECT_EQ(f.fpSpread->GetText(14, 1), "본사");
  EXPECT_EQ(f.fpSpread->GetText(14, 2), "강남점");
  EXPECT_EQ(f.fpSpread->GetText(7, 2), "램프류");
  EXPECT_EQ(f.fpSpread->GetText(8, 2), "램프");
  EXPECT_EQ(f.fpSpread->GetText(11, 2), "1,000");
  EXPECT_EQ(Counters(f, 2), QStringList({"당일예정 : 2 건", "당월예정 : 5 건"}));
  EXPECT_FALSE(f.BtnFunc.Has(2));  // "대여확인" has no command

  Tab(f, 1);
  EXPECT_EQ(Keys(f), QStringList({"19", "13"}));
  Tab(f, 2);
  EXPECT_EQ(Keys(f), month);
  Tab(f, 3);
  EXPECT_EQ(f.DtpDt(0)->Date(), QDate(2027, 1, 1));
  EXPECT_EQ(f.DtpDt(1)->Date(), QDate(2027, 1, 31));
  EXPECT_EQ(Keys(f), QStringList({"19", "13", "17"}));
  Tab(f, 0);
  EXPECT_EQ(Keys(f), month);

  // The search bar: a text anywhere in the field, literally; the category.
  const struct {
    int field;
    const char* text;
    QStringList keys;
  } searches[] = {
      {0, "니콘", {"16"}}, {2, "SN_", {"19"}}, {1, "%", {}}, {0, "  ", month},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.text);
    f.CbSerch->setCurrentIndex(s.field);
    f.TxtSerch->setText(QString::fromUtf8(s.text));
    f.BtnSerch_Click();
    EXPECT_EQ(Keys(f), s.keys);
  }
  Choose(f.CbType(0), "램프류");
  EXPECT_EQ(Keys(f), QStringList({"19", "13", "15"}));
  Choose(f.CbType(1), "램프");
  EXPECT_EQ(Keys(f), QStringList({"19", "13", "15"}));
  Choose(f.CbType(0), " -  처리분류 -");
  ASSERT_EQ(f.CbType(1)->count(), 1);
  EXPECT_EQ(f.CbType(1)->itemText(0), "    --  소모품 --");
  EXPECT_EQ(Keys(f), month);

  // The main window's pane over the same period lists the same rows, in the same order and days.
  f.DtpDt(0)->SetDate(QDate(2026, 11, 1));
  f.DtpDt(1)->SetDate(QDate(2027, 1, 31));
  f.BtnSerch_Click();
  auto& pane = forms::Get<DocPane3>();
  pane.Load();
  pane.CallData();
  QStringList paneRows, listRows;
  for (int r = 1; r <= pane.fpSpread->MaxRows(); ++r)
    paneRows << pane.fpSpread->GetText(1, r) + '|' + pane.fpSpread->GetText(9, r);
  for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
    listRows << f.fpSpread->GetText(1, r) + '|' + f.fpSpread->GetText(13, r);
  EXPECT_EQ(listRows, paneRows);
  EXPECT_EQ(listRows.size(), 7);
  f.Unload();

  // A branch user: the rows and the counters of 강남점 only, whatever branch is chosen.
  LoginAs(0, "0", 1);
  auto& b = Open<frmGood_Check_Tk>();
  EXPECT_EQ(Keys(b), QStringList({"13", "12", "14", "15"}));
  EXPECT_EQ(Counters(b, 2), QStringList({"당일예정 : 1 건", "당월예정 : 4 건"}));
  Choose(b.CbAgent, "부산점");
  EXPECT_EQ(b.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Counters(b, 2), QStringList({"당일예정 : 1 건", "당월예정 : 4 건"}));
}

// The due list's query runs without its window: the days left made beside
// each due date, the overdue tab and the filters as plain values.
TEST_F(ReplacementListsTest, TheDueListsQueryRunsWithoutAWindow) {
  DueFixture();
  ASSERT_TRUE(DBOpenConnection());
  const listcolumns::Columns grid = listcolumns::GridColumns(frmGood_Check_Tk::Columns());
  int left = -1;
  for (int i = 0; i < grid.size(); ++i)
    if (grid[i].caption == "남은일수") left = i;
  ASSERT_GE(left, 0);
  const auto rows = [&](ReplacementList::Filter f) {
    f.today = QDate(2026, 12, 10);
    f.search.from = QDate(2026, 12, 1);
    f.search.to = QDate(2026, 12, 31);
    QStringList out;
    for (const QStringList& row : listquery::Rows(frmGood_Check_Tk::Query(f), frmGood_Check_Tk::Columns()))
      out << row.value(0) + '|' + row.value(left);
    return out;
  };
  const struct {
    const char* name;
    ReplacementList::Filter filter;
    QStringList want;
  } cases[] = {
      {"the period and what is overdue", {}, {"19|-20일", "13|-3일", "12|0일", "16|0일", "14|4일", "15|21일"}},
      {"overdue only", {.overdue = true}, {"19|-20일", "13|-3일"}},
      {"the goods name", {.search = {0, "니콘"}}, {"16|0일"}},
      {"a consumable within the user's branch", {.supply = lamp_, .ownBranch = 1}, {"13|-3일", "15|21일"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows(c.filter), c.want) << c.name;
  DBCloseAll();
}

TEST_F(ReplacementListsTest, TheDueListRecordsTheNextReplacementAndOpensTheItem) {
  DueFixture();
  auto& f = Open<frmGood_Check_Tk>();
  f.fpSpread->SetActiveCell(1, RowOf(f, "13"));
  bool shown = false;
  OnModal("dlgUpdateSupplyChange", [&](Form& form) {
    shown = true;
    auto& d = static_cast<dlgUpdateSupplyChange&>(form);
    EXPECT_TRUE(d.pboolAdd);
    EXPECT_EQ(d.pFrm, "frmGood_Check_Tk");
    EXPECT_EQ(TagOf(d.LblGoodCd), "1");
    // The row's own consumable, chosen already, its cycle and next date with it.
    EXPECT_EQ(d.CbType(0)->currentText().trimmed(), "램프류");
    EXPECT_EQ(d.CbType(1)->currentText().trimmed(), "램프");
    EXPECT_EQ(d.txtUpdate(1)->text(), "2027-06-08");
    d.BtnFunc_Click(0);
  });
  f.BtnFunc_Click(1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(LastMessage().text, "정상적으로 소모품 교환내역을 등록 하였습니다.");
  // The lamp of item 1 is replaced: its earlier replacement is no longer due.
  EXPECT_EQ(Keys(f), QStringList({"19", "12", "16", "14", "15"}));
  EXPECT_EQ(Scalar("SELECT RSeq FROM Good_Service WHERE RpID = 13").toInt(), 1);

  // F3 opens the goods editor on the row's item; the row is found again by its key.
  f.fpSpread->SetActiveCell(1, RowOf(f, "14"));
  OnModal("dlgUpdateGood_Sub", [&](Form& form) {
    auto& g = static_cast<dlgUpdateGood_Sub&>(form);
    EXPECT_EQ(g.Caption(), "상품 수정");
    EXPECT_EQ(g.pFrm, "frmGood_Check_Tk");
    EXPECT_FALSE(g.pboolAdd);
    EXPECT_EQ(g.txtUpdate(3)->text(), "소니 A7");
  });
  f.Form_KeyDown(Qt::Key_F3, {});
  Service(90, 3, 0, belt_, "2026-10-01", "2026-10-31");  // a new first row
  f.Form_KeyDown(Qt::Key_F5, {});
  EXPECT_EQ(Keys(f).first(), "90");
  EXPECT_EQ(f.fpSpread->GetText(1, f.fpSpread->ActiveRow()), "14");
}

TEST_F(ReplacementListsTest, TheListsCommandsAskForTheirRights) {
  DueFixture();
  // Without the read right nothing is listed or counted.
  LoginWithout("B0009", "IsRead");
  auto& hidden = Open<frmGood_Check_Tk>();
  EXPECT_EQ(hidden.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Counters(hidden, 2), QStringList({"", ""}));
  EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다."));
  hidden.Unload();

  Exec("UPDATE AdminView SET IsRead = '1', IsUpdate = '0'");
  LoadRights();
  auto& f = Open<frmGood_Check_Tk>();
  ASSERT_EQ(f.fpSpread->MaxRows(), 6);
  ClearMessages();
  f.Form_KeyDown(Qt::Key_F3, {});
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("※ 해당 메뉴에 대한 사용권한이 없습니다."));
  f.BtnFunc_Click(1);
  EXPECT_EQ(Messages().size(), 2);
}

TEST_F(ReplacementListsTest, TheHistoryListsThisMonthFirstWithItsTotalAndCounters) {
  HistoryFixture();
  auto& f = Open<frmGood_Check>();
  ASSERT_EQ(f.TabControl->Tabs(), 3);
  EXPECT_EQ(f.TabControl->Tab(), 2);
  EXPECT_EQ(f.TabControl->tabText(2), "     당 월     ");
  EXPECT_EQ(f.CbDays->currentText(), "처리일시");
  // Done on the month's last day is listed, the next day's is not.
  EXPECT_EQ(Keys(f, 3), QStringList({"33", "37", "36"}));
  ASSERT_EQ(f.fpSpread->MaxRows(), 4);
  EXPECT_EQ(f.fpSpread->GetText(1, 4), "                          --  합   계  -- ");
  EXPECT_EQ(f.fpSpread->ShownText(12, 4), "28,500");
  EXPECT_EQ(f.fpSpread->GetText(3, 1), "2026-12-31");
  EXPECT_EQ(Counters(f, 4), QStringList({"전체건수 : 7 건", "당일건수 : 1 건", "당월건수 : 3 건", "전월건수 : 1 건"}));

  // The totals row is no record: F2, F3, F4 and a double click do nothing on it.
  f.fpSpread->SetActiveCell(1, 4);
  ClearMessages();
  for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) f.Form_KeyDown(key, {});
  emit f.fpSpread->DblClick(1, 4);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Service").toInt(), 7);

  const struct {
    const char* what;
    int tab, days;
    QDate from, to;
    QStringList keys;
  } periods[] = {
      {"every replacement", 0, -1, {}, {}, {"34", "33", "37", "36", "35", "32", "31"}},
      {"today", 1, -1, {}, {}, {"37"}},
      {"by next date, none without one", -1, 2, {2020, 1, 1}, {2030, 12, 31}, {"34", "37", "36", "35", "32", "31"}},
      {"by next date, both ends in", -1, 2, {2024, 3, 5}, {2027, 3, 5}, {"36", "35", "32", "31"}},
      {"never edited", -1, 4, {2020, 1, 1}, {2030, 12, 31}, {}},
  };
  for (const auto& p : periods) {
    SCOPED_TRACE(p.what);
    if (p.tab >= 0) Tab(f, p.tab);
    if (p.days >= 0) {
      f.CbDays->setCurrentIndex(p.days);
      f.DtpDt(0)->SetDate(p.from);
      f.DtpDt(1)->SetDate(p.to);
      f.BtnSerch_Click();
    }
    EXPECT_EQ(Keys(f, qMax(0, f.fpSpread->MaxRows() - 1)), p.keys);
    EXPECT_EQ(f.fpSpread->MaxRows(), p.keys.isEmpty() ? 0 : p.keys.size() + 1);
  }
  f.Unload();

  LoginAs(0, "0", 1);
  auto& b = Open<frmGood_Check>();
  EXPECT_EQ(Keys(b, 2), QStringList({"33", "37"}));
  EXPECT_EQ(Counters(b, 4), QStringList({"전체건수 : 5 건", "당일건수 : 1 건", "당월건수 : 2 건", "전월건수 : 1 건"}));
}

TEST_F(ReplacementListsTest, TheHistoryCorrectsAndDeletesAReplacement) {
  HistoryFixture();
  auto& f = Open<frmGood_Check>();
  Tab(f, 0);
  f.fpSpread->SetActiveCell(1, RowOf(f, "37"));
  bool shown = false;
  OnModal("dlgUpdateSupplyChange", [&](Form& form) {
    shown = true;
    auto& d = static_cast<dlgUpdateSupplyChange&>(form);
    EXPECT_EQ(d.Caption(), "교환 수정");
    EXPECT_EQ(d.Label6->text(), "교환 수정");
    EXPECT_FALSE(d.pboolAdd);
    EXPECT_EQ(TagOf(d.LblGoodCd), "2");
    EXPECT_EQ(d.txtUpdate(2)->text(), "3,500");
    d.txtUpdate(2)->setText("4000");
    d.BtnFunc_Click(0);
  });
  f.Form_KeyDown(Qt::Key_F3, {});
  ASSERT_TRUE(shown);
  EXPECT_EQ(f.fpSpread->GetText(12, RowOf(f, "37")).remove(','), "4000");
  EXPECT_EQ(f.fpSpread->GetText(1, f.fpSpread->ActiveRow()), "37");

  // Deleting the current filter of item 1 makes its earlier replacement current, and due.
  f.fpSpread->SetActiveCell(1, RowOf(f, "32"));
  ClearMessages();
  Answer(vbNo);
  f.Form_KeyDown(Qt::Key_F4, {});
  EXPECT_EQ(f.fpSpread->MaxRows(), 8);
  Answer(vbYes);
  f.Form_KeyDown(Qt::Key_F4, {});
  ASSERT_EQ(Messages().size(), 3);
  EXPECT_EQ(Messages()[1].text, "삭제확인 : 2024-03-05일의 교환내역을 삭제하시겠습니까.?");
  EXPECT_EQ(Messages()[1].title, "교환내역 삭제");
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 교환내역이 삭제 되었습니다.");
  EXPECT_EQ(LastMessage().title, "삭제완료");
  EXPECT_EQ(Keys(f, 6), QStringList({"34", "33", "37", "36", "35", "31"}));
  EXPECT_EQ(Scalar("SELECT RSeq FROM Good_Service WHERE RpID = 31").toInt(), 0);
  auto& due = Open<frmGood_Check_Tk>();
  Tab(due, 1);
  EXPECT_EQ(Keys(due), QStringList{"31"});
  EXPECT_EQ(due.fpSpread->GetText(12, 1), "2024-03-05");

  // A replacement deleted elsewhere meanwhile is refused and the list refreshed.
  const int row = RowOf(f, "36");
  Exec("DELETE FROM Good_Service WHERE RpID = 36");
  f.fpSpread->SetActiveCell(1, row);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text,
            "☞ : 교환내역 삭제 : 삭제할 교환내역이 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  EXPECT_EQ(RowOf(f, "36"), 0);
}
