/*
 * Checks the combo fillers and the phone box against a test database, a fixed clock and typed
 * text. The two database tests open the tenant connection before filling and close it at the end,
 * since the fillers expect an open one. Their lists are compared whole as "name=data" strings,
 * which checks order, text and item data at once.
 */
#include "sms_sender/SenderCombos.h"

#include "core/DBConnect.h"
#include "sms_sender/SenderTestKit.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using SenderCombosTest = SenderTest;

QStringList Items(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i) + u'=' + c.itemData(i).toString();
  return out;
}

TEST_F(SenderCombosTest, GroupsComeByNameWithTheAskedGroupFirstAndOthersLast) {
  // Inserted out of name order, so that the order of the keys cannot pass for the order by name;
  // the keys come from the database and are read back.
  Exec("INSERT INTO SMSGroupMst (GroupNm) VALUES ('다래'), ('가람'), ('나래')");
  const QString third = Scalar("SELECT GroupCd FROM SMSGroupMst WHERE GroupNm = '다래'").toString();
  const QString first = Scalar("SELECT GroupCd FROM SMSGroupMst WHERE GroupNm = '가람'").toString();
  const QString second = Scalar("SELECT GroupCd FROM SMSGroupMst WHERE GroupNm = '나래'").toString();
  const QStringList byName{"가람=" + first, "나래=" + second, "다래=" + third, "기타=0"};
  const struct {
    const char* what;
    QString key;
    QStringList items;
  } cases[] = {
      {"the third group's key", third, {"다래=" + third, "가람=" + first, "나래=" + second, "기타=0"}},
      {"a key of no group", QStringLiteral("999"), byName},
      {"no key", QString(), byName},
  };
  QComboBox combo;
  ASSERT_TRUE(DBOpenTenant());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetComboSMSGroup(&combo, c.key);
    EXPECT_EQ(Items(combo), c.items);
    EXPECT_EQ(combo.currentIndex(), 0);
  }
  // With no groups the read succeeds without rows, and the combo still gets its 기타 row.
  Exec("DELETE FROM SMSGroupMst");
  SetComboSMSGroup(&combo, QString());
  EXPECT_EQ(Items(combo), QStringList{"기타=0"});
  DBCloseAll();
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SenderCombosTest, TemplateCategoriesComeByKeyWithTheAskedOneFirst) {
  Exec("DELETE FROM SMSTempLMst");
  Exec("INSERT INTO SMSTempLMst (TempLCd, TempLNm) VALUES (3, '안내'), (1, '인사'), (2, '감사')");
  QComboBox combo;
  ASSERT_TRUE(DBOpenTenant());
  // The rows went in as 3, 1, 2: the asked 2 moves to the top and the others keep key order, 1
  // then 3.
  SetComboSMSTempL(&combo, QStringLiteral("2"));
  EXPECT_EQ(Items(combo), (QStringList{"감사=2", "인사=1", "안내=3"}));
  SetComboSMSTempL(&combo, QString());
  EXPECT_EQ(Items(combo), (QStringList{"인사=1", "감사=2", "안내=3"}));
  // The guard in SetComboSMSTempL must have let go of the busy state on return.
  EXPECT_EQ(gBusy, 0);
  DBCloseAll();
}

TEST_F(SenderCombosTest, TheProposedTimeIsTheFirstFiveMinuteStepTenMinutesAhead) {
  // 14:57 plus ten minutes is 15:07, hence 15:10. 14:50:00 lands exactly on a step and stays
  // there, while one second more moves on to the next. The last case crosses midnight, so the date
  // has to change too.
  const struct {
    const char* now;
    const char* proposed;
  } cases[] = {
      {"2026-03-10 14:57:00", "2026-03-10 15:10"},
      {"2026-03-10 14:52:00", "2026-03-10 15:05"},
      {"2026-03-10 14:50:00", "2026-03-10 15:00"},
      {"2026-03-10 14:50:01", "2026-03-10 15:05"},
      {"2026-03-10 23:58:00", "2026-03-11 00:10"},
  };
  QComboBox hour, minute;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    FixClock(QString::fromLatin1(c.now));
    for (int fill = 0; fill < 2; ++fill) {
      const QDateTime at = SetComboTime(&hour, &minute);
      EXPECT_EQ(at.toString("yyyy-MM-dd HH:mm"), QString::fromLatin1(c.proposed));
      ASSERT_EQ(hour.count(), 24) << "filled anew, not appended";
      ASSERT_EQ(minute.count(), 12);
      EXPECT_EQ(hour.currentText(), at.toString("HH") + QStringLiteral("시"));
      EXPECT_EQ(minute.currentText(), at.toString("mm") + QStringLiteral("분"));
    }
  }
  EXPECT_EQ(hour.itemText(0), QStringLiteral("00시"));
  EXPECT_EQ(hour.itemText(23), QStringLiteral("23시"));
  EXPECT_EQ(minute.itemText(11), QStringLiteral("55분"));
}

TEST_F(SenderCombosTest, TheYearListRunsFrom2010ToNextYear) {
  FixClock("2026-05-04 10:00:00");
  QComboBox years;
  FillYearCombo(&years);
  FillYearCombo(&years);
  // 2010 to 2027 makes 18 entries; the second fill would make it 36 if the list were not cleared
  // first.
  ASSERT_EQ(years.count(), 18);
  EXPECT_EQ(years.itemText(0), QStringLiteral("2010년"));
  EXPECT_EQ(years.itemText(17), QStringLiteral("2027년"));
  EXPECT_EQ(years.currentText(), QStringLiteral("2026년"));
}

TEST_F(SenderCombosTest, PhoneBoxesTakeDigitsAndDashesAndHyphenateAsTyped) {
  // Grouping follows the digit count: 12 digits stand as 4-4-4, a 13th is merely appended, and 14
  // are regrouped as 6-4-4. Hyphens typed in other places are moved, and other characters are
  // dropped.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"0212345", "021-2345"},
      {"12345678", "1234-5678"},
      {"021234567", "02-123-4567"},
      {"0212345678", "02-1234-5678"},
      {"0311234567", "031-123-4567"},
      {"01012345678", "010-1234-5678"},
      {"05051234567", "050-5123-4567"},  // the main client's boxes give 0505-123-4567
      {"050512345678", "0505-1234-5678"},
      {"0101234567890", "0101-2345-67890"},  // 13 digits: as the last keystroke left it
      {"01012345678901", "010123-4567-8901"},
      {"010-12-345678", "010-1234-5678"},
      {"010.1234/5678a가", "010-1234-5678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QLineEdit box;
    InstallSmsPhoneBox(&box, 20);
    testsupport::TypeText(&box, QString::fromUtf8(c.typed));
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
    // The cursor has to end up behind the text, or the next digit typed would land inside the
    // number.
    EXPECT_EQ(box.cursorPosition(), box.text().size());
  }
}

}  // namespace
