/*
 * Checks the bad-customer list through its window: counters, search, the refusal of other trades'
 * entries and the refresh after an editor's save. Entries are written by AddBlacklist, and the
 * results are read back from the grid, mostly as the names in row order. The grid stays empty
 * until BtnSerch_Click, so a case has to search before it looks at rows or edits one.
 */
#include "counsel/frmBlacklist.h"

#include "counsel/CounselTest.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

class BlacklistListTest : public CounselTest {
 protected:
  frmBlacklist& Open() {
    auto& w = forms::Get<frmBlacklist>();
    w.Load();
    return w;
  }
  // Column 4 is the name, after key, trade and registration day; grid rows count from 1.
  QStringList Names(frmBlacklist& w) {
    QStringList names;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) names << w.fpSpread->GetText(4, r);
    return names;
  }
  // field is the position in the search box: 0 name, 1 주민번호, 2 phone, 3 reason.
  QStringList Search(frmBlacklist& w, int field, const QString& text) {
    w.CbSerch->setCurrentIndex(field);
    w.TxtSerch->setText(text);
    w.BtnSerch_Click();
    return Names(w);
  }
};

}  // namespace

TEST_F(BlacklistListTest, TheFirstRefreshCountsEveryTradeAndListsTheRowsByName) {
  AddBlacklist("홍길동", "900101-1******", "02-123-4567");
  AddBlacklist("김갑", "800101-2******", "010-1111-2222");
  // Trade "21" is another trade, so this entry counts in the total of 3 but not in the 2 of the
  // own trade.
  AddBlacklist("박타업", QVariant(), QVariant(), "21", QVariant());
  auto& w = Open();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_TRUE(w.PlMain(0)->text().isEmpty());
  w.BtnSerch_Click();
  EXPECT_EQ(w.PlMain(0)->text(), "전체현황 : 3 명");
  EXPECT_EQ(w.PlMain(1)->text(), "업종현황 : 2 명");
  // One above the other.
  w.show();
  // The positions mean something only after the layout has run, which needs the window shown and
  // its events handled.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.PlMain(1)->x(), w.PlMain(0)->x());
  EXPECT_GE(w.PlMain(1)->y(), w.PlMain(0)->y() + w.PlMain(0)->height());
  EXPECT_EQ(Names(w), (QStringList{"김갑", "박타업", "홍길동"}));
  EXPECT_EQ(w.fpSpread->GetText(5, 3), "900101-1******");
  EXPECT_EQ(w.fpSpread->GetText(3, 1), "2026-11-02");
}

TEST_F(BlacklistListTest, TheSearchTakesPhonesWithOrWithoutDashesAndWildcardsAsText) {
  AddBlacklist("홍길동", "900101-1******", "02-123-4567", "11", "1234567890", "2026-11-02", "연체 100%");
  AddBlacklist("김갑", "800101-2******", "010-1111-2222", "11", "1234567890", "2026-11-30", "분실");
  AddBlacklist("이_을", QVariant(), QVariant(), "11", "1234567890", "2026-12-01", "파손");
  auto& w = Open();
  // Dashes are dropped on both sides: 02-123-4567 is compared as 021234567, which contains 1234567
  // however it was typed.
  EXPECT_EQ(Search(w, 2, "1234567"), QStringList{"홍길동"});
  EXPECT_EQ(Search(w, 2, "123-4567"), QStringList{"홍길동"});
  EXPECT_EQ(Search(w, 2, "0101111"), QStringList{"김갑"});
  // Taken as a wildcard, "%" would match all three reasons; as text it is found in "연체 100%"
  // alone.
  EXPECT_EQ(Search(w, 3, "%"), QStringList{"홍길동"});
  EXPECT_EQ(Search(w, 0, "_"), QStringList{"이_을"});
  EXPECT_EQ(Search(w, 1, "800101-2"), QStringList{"김갑"});
  // Blanks alone set no condition, so all three entries come back.
  EXPECT_EQ(Search(w, 0, "   ").size(), 3);
  // The registration day, both days included.
  w.CbDays->setCurrentIndex(1);
  w.DtpDt(0)->SetDate(QDate(2026, 11, 2));
  // The entries of 11-02 and 11-30 lie on the two ends and must stay; the one of 12-01 falls out.
  w.DtpDt(1)->SetDate(QDate(2026, 11, 30));
  EXPECT_EQ(Search(w, 0, ""), (QStringList{"김갑", "홍길동"}));
  // The counters always count the whole list.
  EXPECT_EQ(w.PlMain(0)->text(), "전체현황 : 3 명");
}

TEST_F(BlacklistListTest, AnotherTradesRowIsListedButNotOpened) {
  AddBlacklist("박타업", QVariant(), QVariant(), "21");
  auto& w = Open();
  w.BtnSerch_Click();
  // The change command works on the active row, so the row is chosen first.
  w.fpSpread->SetActiveCell(4, 1);
  w.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "수정불가 : 다른 업종에서 등록된 불량고객 정보는 수정하실 수 없습니다.");
  EXPECT_EQ(LastMessage().title, "불량고객 수정");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateBlacklist"));
}

// The editor opened from the list refreshes it after the save.
TEST_F(BlacklistListTest, NewAndChangedEntriesShowAfterTheEditorsSave) {
  const qint64 key = AddBlacklist("홍길동", QVariant(), QVariant());
  auto& w = Open();
  w.BtnSerch_Click();
  OnModal("dlgUpdateBlacklist", [](Form& f) {
    auto* d = static_cast<dlgUpdateBlacklist*>(&f);
    d->txtUpdate(0)->setText("고객A");
    d->BtnFunc_Click(0);
  });
  w.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "정상적으로 고객A님에 대한 정보를 등록 하였습니다.");
  EXPECT_EQ(Names(w), (QStringList{"고객A", "홍길동"}));
  EXPECT_EQ(w.PlMain(1)->text(), "업종현황 : 2 명");

  OnModal("dlgUpdateBlacklist", [](Form& f) {
    auto* d = static_cast<dlgUpdateBlacklist*>(&f);
    EXPECT_EQ(d->txtUpdate(0)->text(), "홍길동");
    d->txtUpdate(0)->setText("홍길순");
    d->BtnFunc_Click(0);
  });
  // The new 고객A sorts first, which moves 홍길동 to row 2.
  w.fpSpread->SetActiveCell(4, 2);
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "정상적으로 홍길순님에 대한 정보를 수정 하였습니다.");
  EXPECT_EQ(Names(w), (QStringList{"고객A", "홍길순"}));
  // Read by the old key, to show that the same row was changed and no second one added.
  EXPECT_EQ(Scalar("SELECT Bname FROM Blacklist WHERE BlackKey = ?", {key}, "central").toString(), "홍길순");

  // With no rows, the change command does nothing.
  ClearMessages();
  Exec("DELETE FROM Blacklist", {}, "central");
  w.BtnSerch_Click();
  w.BtnFunc_Click(1);
  EXPECT_TRUE(Messages().isEmpty());
}
