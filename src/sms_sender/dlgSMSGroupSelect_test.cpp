/*
 * Drives the address book as a user would: each test seeds the group and member tables, opens the
 * dialog from the main window, calls its click handlers and closes it again. Answers to yes/no
 * questions are queued with Answer before the click that asks, and the boxes shown are read back
 * from Messages. What the dialog hands over is checked in the main window's per-person grid once
 * the dialog is closed.
 */
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "sms_sender/MakeSMSTransport.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSGroupEditors.h"
#include "sms_sender/dlgSMSGroupSelect.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AddressBookTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount();
  }
  // Reads the new key back as the highest GroupCd, which holds because groups are inserted one at
  // a time with ascending keys.
  int Group(const QString& name) {
    Exec("INSERT INTO SMSGroupMst (GroupNm) VALUES (?)", {name});
    return Scalar("SELECT MAX(GroupCd) FROM SMSGroupMst").toInt();
  }
  // An empty QVariant as the group is stored as NULL, which puts the member under "기타".
  void Member(const QVariant& group, const QString& name, const QString& phone) {
    Exec("INSERT INTO SMSGroupSub (GroupCd, GSubNm, GSPhone) VALUES (?, ?, ?)", {group, name, phone});
  }
  // Opens the address book from the main window and drives it.
  void InBook(std::function<void(dlgSMSGroupSelect&)> drive) {
    // Guards against a click that opens nothing: without this flag the checks inside drive would
    // be skipped and the test would still pass.
    bool shown = false;
    // The handler is registered before the click, since the click itself runs the modal dialog.
    // Activate comes before drive so that the lists are filled when the test looks at them. Each
    // drive has to close the dialog itself, by a button or F12.
    OnModal("dlgSMSGroupSelect", [&](Form& f) {
      shown = true;
      f.Activate();
      drive(static_cast<dlgSMSGroupSelect&>(f));
    });
    w->BtnFuncMain(0)->click();
    EXPECT_TRUE(shown);
  }
  // Hidden rows are left out, so a position in the result matches a grid row only as long as no
  // row above it is hidden.
  static QStringList Column(Spread* s, int col) {
    QStringList out;
    for (int r = 1; r <= s->MaxRows(); ++r)
      if (!s->IsRowHidden(r)) out << s->GetText(col, r);
    return out;
  }
  // Sends a click to each row, which flips its tick. It ticks them all only on a freshly filled
  // grid; a second call would untick them.
  static void TickAll(dlgSMSGroupSelect& d) {
    for (int r = 1; r <= d.fpSpreadMst->MaxRows(); ++r) d.fpSpreadMst_Click(2, r);
  }
};

TEST_F(AddressBookTest, AnEmptyBookShowsOnlyTheOtherGroup) {
  InBook([&](dlgSMSGroupSelect& d) {
    EXPECT_EQ(d.fpSpreadMst->MaxRows(), 0);
    // With no groups stored, just the two fixed entries remain: everyone and those without a
    // group.
    EXPECT_EQ(d.CbGroup->count(), 2);
    EXPECT_EQ(d.CbGroup->itemText(0), QStringLiteral("전체"));
    EXPECT_EQ(d.CbGroup->itemText(1), QStringLiteral("기타"));
    d.OptType_Click(1);
    EXPECT_EQ(Column(d.fpSpreadMst, 3), QStringList{QStringLiteral("기타")});
    // "기타" can be neither changed nor deleted.
    d.fpSpreadMst_ButtonClicked(4, 1);
    d.fpSpreadMst_ButtonClicked(5, 1);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("수정확인 : 기타그룹은 수정을 하실수가 없습니다."));
    EXPECT_EQ(Messages()[0].title, QStringLiteral("그룹 수정"));
    EXPECT_EQ(Messages()[1].text, QStringLiteral("삭제확인 : 기타그룹은 삭제를 하실수가 없습니다."));
    EXPECT_EQ(Messages()[1].title, QStringLiteral("그룹 삭제"));
    // Nothing ticked: included nothing, the window stays.
    d.BtnFunc(0)->click();
    ASSERT_EQ(Messages().size(), 3);
    EXPECT_EQ(Messages()[2].text, QStringLiteral("문자메시지 발송대상 : 선택된 발송대상이 없습니다."));
    EXPECT_EQ(Messages()[2].title, QStringLiteral("발송대상 선택"));
    EXPECT_TRUE(forms::Existing<dlgSMSGroupSelect>());
    d.BtnFunc(1)->click();
  });
}

// Covers both outcomes of a group delete: a failed move that must leave everything as it was, and
// a good one that leaves the members without a group.
TEST_F(AddressBookTest, AGroupDeleteMovesItsMembersToOtherInOneTransaction) {
  const int friends = Group(QStringLiteral("친구"));
  Member(friends, QStringLiteral("김철수"), QStringLiteral("010-1111-2222"));
  Member(QVariant(), QStringLiteral("이영희"), QStringLiteral("010-3333-4444"));
  InBook([&](dlgSMSGroupSelect& d) {
    EXPECT_EQ(Column(d.fpSpreadMst, 3), (QStringList{QStringLiteral("친구"), QStringLiteral("기타")}));
    d.OptType_Click(1);
    // A failure of the move leaves the group and its member as they were.
    Exec("ALTER TABLE SMSGroupSub RENAME COLUMN GroupCd TO GroupCdGone");
    Answer(vb::vbYes);
    d.fpSpreadMst_ButtonClicked(5, 1);
    EXPECT_EQ(Messages().back().title, QStringLiteral("문자메시지 - 오류!!!"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSGroupMst").toInt(), 1);
    Exec("ALTER TABLE SMSGroupSub RENAME COLUMN GroupCdGone TO GroupCd");
    EXPECT_EQ(Scalar("SELECT GroupCd FROM SMSGroupSub WHERE GSubNm = '김철수'").toInt(), friends);
    ClearMessages();
    Answer(vb::vbYes);
    d.fpSpreadMst_ButtonClicked(5, 1);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : 친구을(를) 삭제하시겠습니까.?"));
    EXPECT_EQ(Messages()[1].text, QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."));
    // Two members: the one moved out of the deleted group and the one that had no group from the
    // start.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SMSGroupSub WHERE GroupCd IS NULL").toInt(), 2);
    EXPECT_EQ(Column(d.fpSpreadMst, 3), QStringList{QStringLiteral("기타")});
    d.BtnFunc(1)->click();
  });
}

TEST_F(AddressBookTest, AddComparesPhonesWithoutSeparatorsAndIncludeFillsEmptyRows) {
  const int a = Group(QStringLiteral("가족")), b = Group(QStringLiteral("회사"));
  Member(a, QStringLiteral("엄마"), QStringLiteral("010-1234-5678"));
  Member(a, QStringLiteral("아빠"), QStringLiteral(" 010/2222/3333 "));
  Member(b, QStringLiteral("엄마2"), QStringLiteral("010.1234.5678"));
  Member(b, QStringLiteral("부장"), QStringLiteral("011 444 5555"));
  // Five members give four targets. This phone and the one above it look alike but differ as keys,
  // "01044445555" against "0114445555", so both stay.
  Member(QVariant(), QStringLiteral("기사"), QStringLiteral("01044445555"));
  // Typed recipients: rows 1 and 3 hold phones.
  w->fpSpread->SetText(2, 1, QStringLiteral("직접"));
  w->fpSpread->SetText(3, 1, QStringLiteral("010-9999-0000"));
  w->fpSpread->SetText(3, 3, QStringLiteral("010-8888-0000"));
  InBook([&](dlgSMSGroupSelect& d) {
    d.OptType_Click(1);
    TickAll(d);  // both groups and "기타"
    d.BtnFuncAdd(0)->click();
    // The two groups share "010-1234-5678" written two ways: added once.
    EXPECT_EQ(Column(d.fpSpread, 3),
              (QStringList{QStringLiteral("엄마"), QStringLiteral("아빠"), QStringLiteral("부장"), QStringLiteral("기사")}));
    // The outer blanks are trimmed when the target is written, but the slashes stay: separators
    // are dropped only for comparing.
    EXPECT_EQ(Column(d.fpSpread, 4).at(1), QStringLiteral("010/2222/3333"));
    // Again: nothing new. A hidden row no longer counts.
    d.BtnFuncAdd(0)->click();
    EXPECT_EQ(d.fpSpread->MaxRows(), 4);
    // Hides "엄마" in row 1. Her phone no longer counts as present, so the next add appends her as
    // row 5, last in the visible order.
    d.fpSpread_ButtonClicked(5, 1);
    d.BtnFuncAdd(0)->click();
    EXPECT_EQ(Column(d.fpSpread, 3),
              (QStringList{QStringLiteral("아빠"), QStringLiteral("부장"), QStringLiteral("기사"), QStringLiteral("엄마")}));
    // An unticked target ("부장") is not included.
    d.fpSpread_Click(3, 3);
    d.BtnFunc(0)->click();
  });
  EXPECT_FALSE(forms::Existing<dlgSMSGroupSelect>());
  Spread* g = w->fpSpread;
  // Three targets fit into the empty rows 2, 4 and 5, so the twenty rows do not grow.
  EXPECT_EQ(g->MaxRows(), 20);
  EXPECT_EQ(g->GetText(2, 1), QStringLiteral("직접"));
  EXPECT_EQ(g->GetText(3, 3), QStringLiteral("010-8888-0000"));
  EXPECT_EQ(g->GetText(2, 2), QStringLiteral("아빠"));
  EXPECT_EQ(g->GetText(2, 4), QStringLiteral("기사"));
  EXPECT_EQ(g->GetText(2, 5), QStringLiteral("엄마"));
  EXPECT_EQ(g->GetText(3, 5), QStringLiteral("010-1234-5678"));
  EXPECT_EQ(g->GetText(2, 6), QString());

  // Twenty full rows: the targets go on at row 21.
  for (int r = 1; r <= 20; ++r) g->SetText(3, r, QStringLiteral("010-0000-%1").arg(r, 4, 10, QLatin1Char('0')));
  InBook([&](dlgSMSGroupSelect& d) {
    // This time the picks come from the member view, where names and phones are read from the grid
    // instead of the database. The shared phone again leaves four of the five members.
    TickAll(d);
    d.BtnFuncAdd(0)->click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 4);
    // "제거" empties the list once asked.
    Answer(vb::vbNo);
    d.BtnFuncAdd(1)->click();
    EXPECT_EQ(Messages().back().text, QStringLiteral("전체삭제 확인 : 발송대상에 포함된 리스트를 전부 삭제 하시겠습니까?"));
    EXPECT_EQ(d.fpSpread->MaxRows(), 4);
    d.Form_KeyDown(Qt::Key_F12, {});
  });
  // Twenty full rows and four targets make 24. The "아니오" answer above left the target list intact,
  // so F12 still has all four to include.
  EXPECT_EQ(g->MaxRows(), 24);
  EXPECT_EQ(g->GetText(1, 21), QStringLiteral("21"));
  EXPECT_EQ(Column(g, 2).mid(20).size(), 4);
}

// The ticks that a whole column starts with: members come unticked on every
// fill, whatever was ticked before; targets go on ticked, also after one was
// unticked and the list emptied.
TEST_F(AddressBookTest, MembersComeUntickedAndTargetsTickedOnEveryFill) {
  const int a = Group(QStringLiteral("가족"));
  Member(a, QStringLiteral("엄마"), QStringLiteral("010-1234-5678"));
  Member(a, QStringLiteral("아빠"), QStringLiteral("010-2222-3333"));
  InBook([&](dlgSMSGroupSelect& d) {
    // 1 ticked, 0 unticked, -1 neither picture.
    auto ticks = [&](Spread* s) {
      QList<int> out;
      for (int r = 1; r <= s->MaxRows(); ++r) {
        const qint64 key = s->PictureAt(2, r).cacheKey();
        out << (key == SmsCheckPicture(1).cacheKey() ? 1 : key == SmsCheckPicture(0).cacheKey() ? 0 : -1);
      }
      return out;
    };
    ASSERT_EQ(d.fpSpreadMst->MaxRows(), 2);
    EXPECT_EQ(ticks(d.fpSpreadMst), (QList<int>{0, 0}));
    TickAll(d);
    EXPECT_EQ(ticks(d.fpSpreadMst), (QList<int>{1, 1}));
    d.BtnFuncAdd(0)->click();
    EXPECT_EQ(ticks(d.fpSpread), (QList<int>{1, 1}));
    d.fpSpread_Click(3, 2);
    EXPECT_EQ(ticks(d.fpSpread), (QList<int>{1, 0}));
    Answer(vb::vbYes);
    d.BtnFuncAdd(1)->click();
    ASSERT_EQ(d.fpSpread->MaxRows(), 0);
    // No new ticks are needed on the left: emptying the target list does not refill the member
    // grid, so both members are still ticked there.
    d.BtnFuncAdd(0)->click();
    EXPECT_EQ(ticks(d.fpSpread), (QList<int>{1, 1}));
    // Changing the index emits the signal that runs CbGroup_Click. Index 1 is the only stored
    // group, right after "전체".
    d.CbGroup->setCurrentIndex(1);  // the members of 가족, filled again
    ASSERT_EQ(d.fpSpreadMst->MaxRows(), 2);
    EXPECT_EQ(ticks(d.fpSpreadMst), (QList<int>{0, 0}));
    d.BtnFunc(1)->click();
  });
}

TEST_F(AddressBookTest, MemberEditAndDeleteFromTheList) {
  const int a = Group(QStringLiteral("가족"));
  Member(a, QStringLiteral("엄마"), QStringLiteral("010-1234-5678"));
  InBook([&](dlgSMSGroupSelect& d) {
    // Registered before the button click below, because EditMember opens the editor modally and
    // returns only once it is closed.
    OnModal("dlgSMSGroupSub", [&](Form& f) {
      auto& e = static_cast<dlgSMSGroupSub&>(f);
      EXPECT_EQ(e.lblTitle1(1)->text(), QStringLiteral("구성원 수정"));
      EXPECT_EQ(e.txtGroupSub(0)->text(), QStringLiteral("엄마"));
      EXPECT_EQ(e.CbGroup->currentText(), QStringLiteral("가족"));
      e.BtnFunc(1)->click();
    });
    d.fpSpreadMst_ButtonClicked(6, 1);
    // Removes the member behind the dialog's back. The grid still shows the row, so the delete is
    // asked for and then finds nothing to delete.
    Exec("DELETE FROM SMSGroupSub");
    Answer(vb::vbYes);
    d.fpSpreadMst_ButtonClicked(7, 1);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("삭제확인 : 엄마을(를) 삭제하시겠습니까.?"));
    EXPECT_EQ(Messages()[1].title, QStringLiteral("문자메시지 - 오류!!!"));  // the row was gone
    d.BtnFunc(1)->click();
  });
}

// "수정" and a save with nothing changed keeps the member where it was: in
// the second group by name, or in none.
TEST_F(AddressBookTest, AMemberEditedAndSavedUnchangedKeepsItsGroup) {
  // This group has no members. It sorts ahead of "회사", so an editor that fell back to the first
  // group would be caught.
  Group(QStringLiteral("가족"));
  const int second = Group(QStringLiteral("회사"));
  Member(second, QStringLiteral("부장"), QStringLiteral("010-1234-5678"));
  Member(QVariant(), QStringLiteral("기사"), QStringLiteral("010-2222-3333"));
  const struct {
    const char* name;
    const char* shown;
    QVariant group;
  } cases[] = {{"부장", "회사", second}, {"기사", "기타", QVariant()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessages();
    QString shown;
    InBook([&](dlgSMSGroupSelect& d) {
      // indexOf gives -1 when the name is missing, which becomes row 0 and fails the check below.
      // Adding 1 gives the grid row because no row of the member grid is hidden.
      const int row = Column(d.fpSpreadMst, 4).indexOf(QString::fromUtf8(c.name)) + 1;
      ASSERT_GT(row, 0);
      OnModal("dlgSMSGroupSub", [&](Form& f) {
        auto& e = static_cast<dlgSMSGroupSub&>(f);
        shown = e.CbGroup->currentText();
        e.BtnFunc(0)->click();
      });
      d.fpSpreadMst_ButtonClicked(6, row);
      // The list reloaded, in the order the database gives.
      const int after = Column(d.fpSpreadMst, 4).indexOf(QString::fromUtf8(c.name)) + 1;
      EXPECT_EQ(d.fpSpreadMst->GetText(3, after), QString::fromUtf8(c.shown));
      d.BtnFunc(1)->click();
    });
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(LastMessage().text, QStringLiteral("정상적으로 하위 발송대상을 수정 하였습니다."));
    const QVariant stored = Scalar("SELECT GroupCd FROM SMSGroupSub WHERE GSubNm = ?", {QString::fromUtf8(c.name)});
    // Null is compared on its own because toInt turns NULL into 0, so the numbers alone could not
    // tell "no group" from a stored 0.
    EXPECT_EQ(stored.isNull(), c.group.isNull());
    EXPECT_EQ(stored.toInt(), c.group.toInt());
  }
}

// Rows removed from the per-person list with "x" stay removed: the picked
// targets go into the listed empty rows, numbered with them.
TEST_F(AddressBookTest, IncludeSkipsTheRowsRemovedFromThePerPersonList) {
  const int a = Group(QStringLiteral("가족"));
  Member(a, QStringLiteral("엄마"), QStringLiteral("010-1234-5678"));
  Member(a, QStringLiteral("아빠"), QStringLiteral("010-2222-3333"));
  Spread* g = w->fpSpread;
  // Removes rows 1 and 2 in the main window's grid. They stay there as hidden, empty rows, just
  // the kind that must not receive a target.
  w->fpSpread_ButtonClicked(4, 1);
  w->fpSpread_ButtonClicked(4, 2);
  InBook([&](dlgSMSGroupSelect& d) {
    TickAll(d);
    d.BtnFuncAdd(0)->click();
    d.BtnFunc(0)->click();
  });
  EXPECT_EQ(g->GetText(3, 1), QString());
  EXPECT_EQ(g->GetText(3, 2), QString());
  EXPECT_EQ(g->GetText(2, 3), QStringLiteral("엄마"));
  EXPECT_EQ(g->GetText(2, 4), QStringLiteral("아빠"));
  // Column skips the two hidden rows, so "01" here belongs to grid row 3: numbering counts the
  // listed rows only.
  EXPECT_EQ(Column(g, 1).mid(0, 3), (QStringList{"01", "02", "03"}));
  // Stays -1 if the send dialog never opens, so the check below cannot pass by accident.
  int targets = -1;
  OnModal("MakeSMSTransport", [&](Form& f) {
    targets = static_cast<MakeSMSTransport&>(f).LblSendSMS(0)->property("Tag").toInt();
  });
  w->TxtPerSendMsg->setPlainText(QStringLiteral("안내"));
  w->BtnSend(0)->click();
  EXPECT_EQ(targets, 2);

  // Every listed row full: the targets go on after the last row, numbered on
  // from the listed ones.
  for (int r = 3; r <= 20; ++r) g->SetText(3, r, QStringLiteral("010-0000-%1").arg(r, 4, 10, QLatin1Char('0')));
  Exec("DELETE FROM SMSGroupSub WHERE GSubNm = '엄마'");
  InBook([&](dlgSMSGroupSelect& d) {
    TickAll(d);
    d.BtnFuncAdd(0)->click();
    d.BtnFunc(0)->click();
  });
  EXPECT_EQ(g->MaxRows(), 21);
  EXPECT_EQ(g->GetText(2, 21), QStringLiteral("아빠"));
  // Grid row 21 is the 19th listed row, as the two hidden rows are not counted.
  EXPECT_EQ(g->GetText(1, 21), QStringLiteral("19"));
}

}  // namespace
