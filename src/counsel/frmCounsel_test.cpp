/*
 * Drives the consultation list through its window, and in the last test through its static query
 * alone, over rows written straight into the Counsel table. The fixture fixes the clock, so
 * "today", "this month" and "last month" in the expectations are counted from 2026-12-18. A test
 * inserts its rows first, then opens the list, sets the search controls, clicks and reads back the
 * grid cells, the six counters or the last message. Answers to questions and the bodies that run
 * inside modal dialogs have to be in place before the click that opens them.
 */
#include "counsel/frmCounsel.h"

#include "counsel/CounselTest.h"
#include "counsel/dlgUpdateCounsel.h"
#include "core/DBConnect.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "messaging/MailTestKit.h"
#include "tests/support/FakeForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

class CounselListTest : public CounselTest {
 protected:
  void SetUp() override {
    CounselTest::SetUp();
    // The fixed day decides both the range of the first list and the month and day counters, so
    // the dates in the tests hold only together with it.
    FixClock("2026-12-18 09:00");
  }
  // Rows must be in the table before this call: the list is already filled when it returns, and
  // the tests read the grid without a search of their own.
  frmCounsel& Open() {
    auto& w = forms::Get<frmCounsel>();
    w.Load();
    w.Activate();
    return w;
  }
  // Gives back the key of the new row as the highest one in the table, which holds because the
  // tests add rows one after another. CounCd is not written, so a test that needs a subject sets
  // it with an UPDATE afterwards.
  qint64 AddCounsel(const QString& name, const QString& day, const QString& time = "10:00",
                    const QVariant& result = QVariant(), const QString& tel = QString(), const QString& mobile = QString(),
                    const QString& mail = QString(), const QVariant& tax = QVariant()) {
    // An empty string goes in as a typed NULL, so that a missing number or address is stored as
    // absent and not as empty text.
    const auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); };
    Exec("INSERT INTO Counsel (CounDT, CounTime, CustNm, TelNo1, TelNo2, MailAddr, TaxType, ResultCd, Remark1, RegDt) "
         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '문의', ?)",
         {day, time, name, orNull(tel), orNull(mobile), orNull(mail),
          tax.isValid() ? tax : QVariant(QMetaType::fromType<QString>()),
          result.isValid() ? result : QVariant(QMetaType::fromType<qint64>()), day + " 08:00:00"});
    return Scalar("SELECT MAX(CounKey) FROM Counsel").toLongLong();
  }
  // Sets the controls only; the list follows at the next search. Both ends belong to the range, as
  // the one-day case of the query test shows.
  void Range(frmCounsel& w, const QDate& first, const QDate& last) {
    w.CbDays->setCurrentIndex(1);
    w.DtpDt(0)->SetDate(first);
    w.DtpDt(1)->SetDate(last);
  }
  // Row 0 holds the captions, so the rows of data run from 1 to MaxRows; column 5 is the
  // customer's name.
  QStringList Names(frmCounsel& w) {
    QStringList names;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) names << w.fpSpread->GetText(5, r);
    return names;
  }
  QStringList Counters(frmCounsel& w) {
    QStringList out;
    for (int i = 0; i < 6; ++i) out << w.PlMain(i)->text();
    return out;
  }
};

}  // namespace

// 24 consultations over two months: ten last month, fourteen this month,
// three of them today; the counters describe the listed rows.
TEST_F(CounselListTest, TheCountersFollowTheFixedClockOverTheListedRows) {
  // A consultation with a result counts as completed, one without as received, so this code alone
  // divides the 24 rows into 10 and 14.
  const qint64 done = AddCode("57", "계약완료");
  for (int i = 0; i < 10; ++i) AddCounsel(QString("전월%1").arg(i), QString("2026-11-%1").arg(i + 10), "10:00", done);
  // Pads the day to two digits: i = 0 gives 2026-12-01 and i = 10 gives 2026-12-11. With the three
  // rows of the 18th that makes 14 for this month.
  for (int i = 0; i < 11; ++i) AddCounsel(QString("당월%1").arg(i), QString("2026-12-%1").arg(i + 1, 2, 10, QChar('0')));
  for (int i = 0; i < 3; ++i) AddCounsel(QString("당일%1").arg(i), "2026-12-18", QString("1%1:00").arg(i));
  // Lies after the searched range, so it must appear in no counter: the total stays 10 + 11 + 3 =
  // 24.
  AddCounsel("다음해", "2027-01-02");
  auto& w = Open();
  // The first list is today's.
  EXPECT_EQ(Names(w), (QStringList{"당일2", "당일1", "당일0"}));
  // Ten rows of last month exist, but none is listed yet; the counters describe the list and not
  // the table.
  EXPECT_EQ(w.PlMain(1)->text(), "전월등록 : 0건");
  Range(w, QDate(2026, 11, 1), QDate(2026, 12, 31));
  w.BtnSerch_Click();
  EXPECT_EQ(Counters(w), (QStringList{"전체현황 : 24건", "전월등록 : 10건", "당월등록 : 14건", "당일등록 : 3건",
                                      "접수현황 : 14건", "처리현황 : 10건"}));
  // Earlier days come first, and within a day the later time. Row 1 is therefore from November,
  // with a result, and row 24 from 2026-12-18, without one.
  EXPECT_EQ(w.fpSpread->GetText(2, 1), "완료");
  EXPECT_EQ(w.fpSpread->GetText(2, 24), "접수");
  // Tab "접수" with a result chosen lists nothing.
  w.TabControl->ClickTab(1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 14);
  EXPECT_EQ(w.PlMain(5)->text(), "처리현황 : 0건");
  // Chosen by the code's key held as item data, so the test doesn't depend on the order of the
  // combo.
  w.CbResult->setCurrentIndex(w.CbResult->findData(done));
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

// Field 0 searches the name, 2 either phone number and 3 the mail address. As a wildcard "%" would
// list all three rows, but as text it finds just the name holding it; "_" occurs in no name and
// finds nothing. Blanks alone count as no search text and list everything.
TEST_F(CounselListTest, TheSearchTakesBothNumbersAndWildcardsAsText) {
  AddCounsel("고객A", "2026-12-18", "10:00", QVariant(), "02-555-1234", QString(), "a@example.com");
  AddCounsel("고객B", "2026-12-18", "11:00", QVariant(), QString(), "010-555-1234");
  AddCounsel("100%고객", "2026-12-18", "12:00");
  auto& w = Open();
  const struct {
    int field;
    const char* text;
    QStringList names;
  } cases[] = {
      {2, "555-1234", {"고객B", "고객A"}}, {2, "010", {"고객B"}}, {0, "%", {"100%고객"}},
      {0, "_", {}}, {3, "example", {"고객A"}}, {0, "   ", {"100%고객", "고객B", "고객A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    w.CbSerch->setCurrentIndex(c.field);
    w.TxtSerch->setText(QString::fromUtf8(c.text));
    w.BtnSerch_Click();
    EXPECT_EQ(Names(w), c.names);
  }
}

TEST_F(CounselListTest, TheGridNamesTheTaxKindAndKeepsTheSavedColumns) {
  // Written before the list opens, since the saved flags are applied while it is being set up.
  WriteRurEzez("[VIEW]\r\nCOUNSEL=1011\r\n");
  AddCounsel("고객A", "2026-12-18", "10:00", QVariant(), QString(), QString(), QString(), "1");
  AddCounsel("고객B", "2026-12-18", "09:00");
  auto& w = Open();
  EXPECT_EQ(w.fpSpread->GetText(17, 0), "계산서");
  EXPECT_EQ(w.fpSpread->GetText(17, 1), "별도");
  EXPECT_EQ(w.fpSpread->GetText(17, 2), "");
  // The column joins two values with " ~ "; with both absent the separator remains alone.
  EXPECT_EQ(w.fpSpread->GetText(10, 2), " ~ ");
  const auto hidden = [&w](int col) { return w.fpSpread->IsColHidden(col); };
  // Column 1 carries the key and stays hidden although its flag is 1. Column 2 is hidden by its 0,
  // while column 22, beyond the four flags, stays visible.
  EXPECT_TRUE(hidden(1));
  EXPECT_TRUE(hidden(2));
  EXPECT_FALSE(hidden(3));
  EXPECT_FALSE(hidden(4));
  EXPECT_FALSE(hidden(22));
}

TEST_F(CounselListTest, TheDeleteAsksByNameAndRemovesTheRow) {
  AddCounsel("고객A", "2026-12-18");
  const qint64 keep = AddCounsel("고객B", "2026-12-18", "09:00");
  auto& w = Open();
  w.fpSpread->SetActiveCell(5, 1);
  // The refusal comes first, to prove that the question alone removes nothing: both rows are still
  // there afterwards.
  Answer(vbNo);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 고객A님에 대한 상담내용을 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().title, "상담내용 삭제");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Counsel").toInt(), 2);
  Answer(vbYes);
  // F4 must lead to the same delete as the button with index 2. The last message is now the notice
  // of success, which follows the question.
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "상담내용 삭제 : 정상적으로 상담내용을 삭제 되었습니다.");
  EXPECT_EQ(LastMessage().title, "삭제완료");
  // Needs no WHERE: one row is left, and its key tells that the right one was kept.
  EXPECT_EQ(Scalar("SELECT CounKey FROM Counsel").toLongLong(), keep);
  EXPECT_EQ(Names(w), QStringList{"고객B"});
}

TEST_F(CounselListTest, TheMailAndTextHandOffsGetTheListedCustomers) {
  AddCounsel("고객A", "2026-12-18", "10:00", QVariant(), QString(), QString(), "a@example.com");
  AddCounsel("고객B", "2026-12-18", "09:00", QVariant(), QString(), QString(), "b@example.com");
  auto& w = Open();
  // Neither customer has a mobile number, so the text command ends in a message.
  w.BtnFunc_Click(6);
  EXPECT_EQ(LastMessage().text, "문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!");
  QList<QStringList> shown;
  mailtest::RecordCompose(&shown);
  w.BtnFunc_Click(7);
  // One hand-off with both customers in list order, not one for each customer.
  EXPECT_EQ(shown, (QList<QStringList>{{"1|고객A|a@example.com", "2|고객B|b@example.com"}}));
}

// The edit reopens the row it listed; after the save the same consultation is
// the active row even when its place in the list changed.
TEST_F(CounselListTest, AnEditKeepsItsConsultationActiveAcrossTheRefresh) {
  const qint64 subject = AddCode("56", "대여문의");
  const qint64 a = AddCounsel("고객A", "2026-12-18", "12:00");
  AddCounsel("고객B", "2026-12-18", "11:00");
  Exec("UPDATE Counsel SET CounCd = ?", {subject});
  auto& w = Open();
  ASSERT_EQ(Names(w), (QStringList{"고객A", "고객B"}));
  OnModal("dlgUpdateCounsel", [](Form& f) {
    auto& d = static_cast<dlgUpdateCounsel&>(f);
    EXPECT_EQ(d.Caption(), "상담 수정");
    EXPECT_EQ(d.Label6->text(), "상담 수정");
    EXPECT_EQ(d.txtUpdate(3)->text(), "고객A");
    // Moves the consultation from 12:00 to 08:00, behind the other one at 11:00, so its row
    // changes from 1 to 2.
    d.txtUpdate(1)->setText("08:00");
    d.BtnFunc_Click(0);
  });
  w.fpSpread->SetActiveCell(5, 1);
  w.BtnFunc_Click(1);
  ASSERT_EQ(Names(w), (QStringList{"고객B", "고객A"}));
  EXPECT_EQ(w.fpSpread->ActiveRow(), 2);
  // Compares the key in hidden column 1, since the row number alone wouldn't prove that it is the
  // same consultation.
  EXPECT_EQ(w.fpSpread->GetText(1, 2).toLongLong(), a);

  // A row removed by another workstation: reported, no editor.
  Exec("DELETE FROM Counsel WHERE CounKey = ?", {a});
  // Drops the earlier messages, so that the one checked next can only come from this second click.
  ClearMessages();
  w.BtnFunc_Click(1);
  EXPECT_EQ(LastMessage().text, "☞ : 상담 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateCounsel"));
}

// The list's query without a window: each row's values under their captions,
// the state, subject and result filters joined to the search bar's choices.
TEST_F(CounselListTest, TheQueryReadsUnderTheCaptionsAndNarrowsByEachFilter) {
  const qint64 subject = AddCode("56", "대여문의");
  const qint64 result = AddCode("57", "계약완료");
  const qint64 open = AddCounsel("접수갑", "2026-12-01", "10:00", QVariant(), "02-123-4567");
  const qint64 done = AddCounsel("완료을", "2026-12-05", "11:00", result, QString(), "010-1111-2222");
  Exec("UPDATE Counsel SET CounCd = ? WHERE CounKey = ?", {subject, done});
  // No window is opened here, so the test opens the connection itself and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const listcolumns::Columns grid = listcolumns::GridColumns(frmCounsel::Table());
  // Looks a value up by its caption, so a moved column doesn't break the test; a missing caption
  // gives a text that no expectation matches.
  const auto under = [&](const QStringList& row, const QString& caption) {
    for (int c = 0; c < grid.size(); ++c)
      if (grid[c].caption == caption) return row.value(c);
    return QStringLiteral("<no column>");
  };
  // Each case names only the filter it tries; the members left out keep their defaults and narrow
  // nothing. The rows have no staff member, so 999 must find none.
  const struct {
    const char* what;
    frmCounsel::Filter filter;
    QList<qint64> keys;
  } cases[] = {
      {"all", {}, {open, done}},
      {"received", {.tab = 1}, {open}},
      {"completed", {.tab = 2}, {done}},
      {"subject", {.subject = subject}, {done}},
      {"result", {.result = result}, {done}},
      {"mobile", {.search = {.field = 2, .text = "1111"}}, {done}},
      {"day", {.search = {.dayKind = 1, .from = QDate(2026, 12, 1), .to = QDate(2026, 12, 1)}}, {open}},
      {"nobody's", {.admin = 999}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QList<qint64> keys;
    // The first value of a row is its key. Comparing whole lists checks the order as well, the
    // earlier day first.
    for (const QStringList& row : listquery::Rows(frmCounsel::Query(c.filter), frmCounsel::Table()))
      keys << row.value(0).toLongLong();
    EXPECT_EQ(keys, c.keys);
  }
  const QList<QStringList> rows = listquery::Rows(frmCounsel::Query({.tab = 2}), frmCounsel::Table());
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(under(rows[0], "구분"), "완료");
  EXPECT_EQ(under(rows[0], "고객성명"), "완료을");
  EXPECT_EQ(under(rows[0], "휴대전화"), "010-1111-2222");
  EXPECT_EQ(under(rows[0], "상담제목"), "대여문의");
  EXPECT_EQ(under(rows[0], "처리결과"), "계약완료");
  DBCloseAll();
}
