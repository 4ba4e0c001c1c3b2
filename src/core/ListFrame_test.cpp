// What the list frame decides for every list: the toolbar and its keys from
// the description, the edit of a row that another workstation deleted, and
// the delete's question, refusal and refresh, which answers refresh the
// list after a delete that did not happen, and the branch filter.
#include "ListFrame.h"

#include "DBConnect.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "ModSpread.h"
#include "UserAdminView.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

// An editor whose load finds its row, or says it is gone.
class FrameRowEditor : public Form {
 public:
  FrameRowEditor() : Form(QStringLiteral("FrameRowEditor")) {}
  QString loadedKey;
  void LoadRow(const QString& key) {
    DBOpenConnectionWithRetry();
    if (DBOpenRecordset(QStringLiteral("SELECT RowKey FROM FrameRow WHERE RowKey = ?"), {key.toLongLong()}) &&
        !gAdoRs->Eof())
      loadedKey = gAdoRs->Text(QStringLiteral("RowKey")).trimmed();
    else
      MsgBox(QStringLiteral("없는 행"), vbOKOnly + vbExclamation, QStringLiteral("행 수정"));
    DBCloseAll();
  }
};

class FrameList : public ListFrame {
 public:
  FrameList()
      : ListFrame({.name = QStringLiteral("FrameList"),
                   .title = QStringLiteral("행관리"),
                   .module = QStringLiteral("A0010"),
                   .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { pressed << kCmdAdd; }},
                                {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditRow(); }},
                                {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteRow(); }},
                                {7, "보내기(F9)", Qt::Key_F9, Right::Etc, [this] { pressed << 7; }},
                                {kCmdExcel, "", Qt::Key_F6, Right::Print, [this] { pressed << kCmdExcel; }},
                                {kCmdClose, "닫기(E)"}},
                   .counters = {QStringLiteral("전체 : ")}}) {
    CbKind = AddFilter();
  }
  QComboBox* CbKind;
  QList<int> pressed;
  int searches = 0;
  using Refresh = DeleteTexts::Refresh;
  Refresh refresh = Refresh::AfterDelete;

  void EditRow() {
    pressed << kCmdEdit;
    EditChosenRow(QStringLiteral("행 수정"), [](const QString& key) {
      auto* editor = new FrameRowEditor;
      editor->LoadRow(key);
      return Loaded{editor, editor->loadedKey};
    });
  }
  void DeleteRow() {
    pressed << kCmdDelete;
    DeleteChosenRow({.chooseTitle = QStringLiteral("행 삭제"),
                     .question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 2, fpSpread->ActiveRow()) +
                                 QStringLiteral("을(를) 삭제하시겠습니까.?"),
                     .questionTitle = QStringLiteral("행 지우기"),
                     .done = QStringLiteral("행 삭제 : 삭제 되었습니다."),
                     .refresh = refresh},
                    QString(), [](const QString& key) {
                      return DBExecuteChanged(QStringLiteral("DELETE FROM FrameRow WHERE RowKey = ?"),
                                              {key.toLongLong()}, QStringLiteral("이미 삭제된 행입니다."));
                    });
  }

 protected:
  void LayoutGrid() override {
    InitSpread(fpSpread);
    fpSpread->SetMaxCols(2);
    fpSpread->SetMaxRows(0);
  }
  void SearchList() override {
    ++searches;
    DBFillGrid(fpSpread, QStringLiteral("SELECT RowKey, RowNm FROM FrameRow ORDER BY RowNm"));
  }
};

// A list with the frame's branch filter over the rows' branch column.
class BranchFrameList : public ListFrame {
 public:
  BranchFrameList()
      : ListFrame({.name = QStringLiteral("BranchFrameList"),
                   .title = QStringLiteral("지점행"),
                   .commands = {{kCmdClose, "닫기(E)"}},
                   .dateRange = false,
                   .tabs = false}) {
    AddBranchFilter(QStringLiteral(" - 영업소 -"));
  }
 protected:
  void LayoutGrid() override {
    InitSpread(fpSpread);
    fpSpread->SetMaxCols(1);
    fpSpread->SetMaxRows(0);
  }
  void SearchList() override {
    QStringList conds{QStringLiteral("1 = 1")};
    QVariantList args;
    AddBranchConditions(conds, args, QStringLiteral("AgentCd"));
    DBFillGrid(fpSpread,
               QStringLiteral("SELECT RowKey FROM FrameBranchRow WHERE ") + conds.join(QStringLiteral(" AND ")) +
                   QStringLiteral(" ORDER BY RowKey"),
               args);
  }
};

// A list described by its column table, in another order than its query's
// columns; `sql` is the query before its conditions.
const listcolumns::Columns kMemoColumns = {
    {"이름", "RowNm", 12, listcolumns::Search},
    {"메모", "Memo", 20, listcolumns::Search, "M.Memo"},
    {"이름과 메모", nullptr, 0, listcolumns::Search | listcolumns::NoColumn, "M.RowNm,M.Memo"},
    {"번호", "RowKey", 6, listcolumns::Key | listcolumns::Centred},
    {"등록일시", "RegDt", 18, listcolumns::DateKind, "M.RegDt"}};

class TableList : public ListFrame {
 public:
  explicit TableList(QString query)
      : ListFrame({.name = QStringLiteral("TableList"),
                   .title = QStringLiteral("표행"),
                   .commands = {{kCmdEdit, "수정(F3)", Qt::Key_F3, Right::None, [this] { EditRow(); }},
                                {kCmdClose, "닫기(E)"}},
                   .columns = kMemoColumns,
                   .tabs = false}),
        sql(std::move(query)) {}
  QString sql;
  QString editedKey;
  using ListFrame::OnConnection;

  // The list's query from the search bar's choices alone.
  static listquery::Query Query(const QString& sql, const listquery::Search& search) {
    listquery::Query q{sql};
    listquery::AddSearchConditions(kMemoColumns, search, q);
    q.OrderBy(QStringLiteral("M.RowKey"));
    return q;
  }

 protected:
  void SearchList() override { FillRows(Query(sql, SearchChoice())); }

 private:
  void EditRow() {
    EditChosenRow(QStringLiteral("표 수정"), [this](const QString& key) {
      editedKey = key;
      return Loaded{nullptr, key};
    });
  }
};

// A list that sums two of its columns in the totals row it ends in, its
// table in another order than its query; `lacking` leaves one sum out.
class TotalsList : public ListFrame {
 public:
  TotalsList()
      : ListFrame({.name = QStringLiteral("TotalsList"),
                   .title = QStringLiteral("합계행"),
                   .commands = {{kCmdEdit, "수정(F3)", Qt::Key_F3, Right::None,
                                 [this] {
                                   EditChosenRow(QStringLiteral("합계 수정"), [this](const QString& key) {
                                     ++edits;
                                     return Loaded{nullptr, key};
                                   });
                                 }},
                                {kCmdClose, "닫기(E)"}},
                   .columns = {{"번호", "RowKey", 6, listcolumns::Key},
                               {"건수", "Cnt", 6, listcolumns::Totals},
                               {"이름", "RowNm", 12},
                               {"금액", "Amt", 10, listcolumns::Number | listcolumns::Totals}},
                   .tabs = false}) {}
  using ListFrame::DataRows;
  QString below = QStringLiteral("0");  // the query's rows are those above
  bool lacking = false;
  int edits = 0;

 protected:
  void SearchList() override {
    if (!FillRows(QStringLiteral("SELECT RowNm, RowKey * 100 AS Amt, RowKey, 1 AS Cnt FROM FrameRow WHERE RowKey > ? "
                                 "ORDER BY RowKey"),
                  {below.toInt()}))
      return;
    QHash<QString, qint64> sums{{QStringLiteral("Amt"), 0}, {QStringLiteral("Cnt"), DataRows()}};
    for (qint32 r = 1; r <= DataRows(); ++r) sums[QStringLiteral("Amt")] += fpSpread->GetText(4, r).toLongLong();
    if (lacking) sums.remove(QStringLiteral("Cnt"));
    AddTotalsRow(QStringLiteral("합계"), 1, sums);
  }
};

class ListFrameTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("CREATE TABLE FrameRow (RowKey INTEGER, RowNm VARCHAR(20))");
    Exec("INSERT INTO FrameRow (RowKey, RowNm) VALUES (1, '가'), (2, '나'), (3, '다')");
  }
  // The rows of a column table's list, each a grid row's texts.
  void MakeMemoRows() {
    Exec("CREATE TABLE FrameMemo (RowKey INTEGER, RowNm VARCHAR(20), Memo VARCHAR(20), RegDt VARCHAR(19))");
    Exec("INSERT INTO FrameMemo (RowKey, RowNm, Memo, RegDt) VALUES (1, '가방', '빨강', '2026-03-01 09:00:00'), "
         "(2, '나무', '가을', '2026-03-02 10:00:00'), (3, '다리', NULL, '2026-03-05 11:00:00')");
  }
  TableList& OpenTable(const QString& sql) {
    auto* f = new TableList(sql);
    f->Load();
    f->Activate();
    return *f;
  }
  static QList<QStringList> Cells(const ListFrame& f) {
    QList<QStringList> rows;
    for (int r = 0; r <= f.fpSpread->MaxRows(); ++r) {
      QStringList row;
      for (int c = 1; c <= f.fpSpread->MaxCols(); ++c) row << f.fpSpread->GetText(c, r);
      rows << row;
    }
    return rows;
  }
  FrameList& Open() {
    auto* f = new FrameList;
    f->Load();
    f->Activate();
    return *f;
  }
  static QStringList Keys(const ListFrame& f) {
    QStringList keys;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) keys << f.fpSpread->GetText(1, r);
    return keys;
  }
  static int RowOf(FrameList& f, const QString& key) {
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r)
      if (f.fpSpread->GetText(1, r) == key) return r;
    return 0;
  }
};

}  // namespace

TEST_F(ListFrameTest, TheToolbarAndItsKeysComeFromTheTable) {
  auto& f = Open();
  EXPECT_EQ(f.Caption(), "행관리");
  EXPECT_EQ(f.fpSpread->MaxRows(), 3);
  const QList<QPair<int, QString>> buttons = {{0, "등록(F2)"}, {1, "수정(F3)"}, {2, "삭제(F4)"}, {7, "보내기(F9)"},
                                              {5, "닫기(E)"}};
  for (const auto& [index, caption] : buttons) {
    ASSERT_TRUE(f.BtnFunc.Has(index)) << index;
    EXPECT_EQ(f.BtnFunc(index)->text(), caption);
    EXPECT_EQ(f.BtnFunc(index)->objectName(), QStringLiteral("BtnFunc(%1)").arg(index));
  }
  EXPECT_FALSE(f.BtnFunc.Has(3));  // a gap stays a gap, and a row without a caption has no button
  EXPECT_EQ(f.BtnFunc.Count(), 5);

  f.BtnFunc(0)->click();
  EXPECT_TRUE(f.Form_KeyDown(Qt::Key_F2, {}));
  EXPECT_TRUE(f.Form_KeyDown(Qt::Key_F9, {}));
  const int before = f.searches;
  EXPECT_TRUE(f.Form_KeyDown(Qt::Key_F5, {}));
  EXPECT_EQ(f.searches, before + 1);
  {
    BusyGuard busy;  // every key is swallowed while the flag is up
    EXPECT_TRUE(f.Form_KeyDown(Qt::Key_F2, {}));
    EXPECT_TRUE(f.Form_KeyDown(Qt::Key_F9, {}));
  }
  EXPECT_EQ(f.pressed, (QList<int>{0, 0, 7}));
  emit f.CbKind->activated(0);  // choosing a filter refreshes
  EXPECT_EQ(f.searches, before + 2);
}

TEST_F(ListFrameTest, EachCommandRunsByItsKeyOnlyUnderItsRight) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
  auto grant = [this](const char* flags) {
    QVariantList values{7, QStringLiteral("A0010")};
    for (int i = 0; i < 7; ++i) values << QString(QChar(flags[i]));
    Exec("DELETE FROM AdminView WHERE AdminCd = 7");
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, IsPrint, "
         "IsEtcService) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         values);
    ASSERT_TRUE(DBOpenConnection());
    LoadUserRights();
    DBCloseAll();
  };
  LoginAs(7);
  grant("1000000");  // read only
  auto& f = Open();
  const struct {
    int key;
    int command;
    const char* refusal;
  } cases[] = {
      {Qt::Key_F2, kCmdAdd, "[등록권한]"},  {Qt::Key_F3, kCmdEdit, "[수정권한]"},
      {Qt::Key_F4, kCmdDelete, "[삭제권한]"}, {Qt::Key_F9, 7, "[부가서비스 사용권한]"},
      {Qt::Key_F6, kCmdExcel, "[출력권한]"},
  };
  for (const auto& c : cases) {
    ClearMessages();
    EXPECT_TRUE(f.Form_KeyDown(c.key, {})) << c.command;
    ASSERT_EQ(Messages().size(), 1) << c.command;
    EXPECT_TRUE(LastMessage().text.contains(QString::fromUtf8(c.refusal))) << c.command;
  }
  EXPECT_TRUE(f.pressed.isEmpty());

  grant("1111111");
  ClearMessages();
  QList<int> expected;
  for (const auto& c : cases) {
    if (c.command == kCmdEdit || c.command == kCmdDelete) continue;  // they ask about a row
    EXPECT_TRUE(f.Form_KeyDown(c.key, {}));
    expected << c.command;
  }
  EXPECT_EQ(f.pressed, expected);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(f.Form_KeyDown(Qt::Key_F8, {}));  // a key of no command is left to the window
}

TEST_F(ListFrameTest, AnEditOfARowDeletedMeanwhileShowsNoEditor) {
  auto& f = Open();
  // The edited row is found again by its key after the refresh, wherever it went.
  f.fpSpread->SetActiveCell(1, RowOf(f, "2"));
  bool shown = false;
  OnModal("FrameRowEditor", [&](Form& editor) {
    shown = true;
    EXPECT_EQ(static_cast<FrameRowEditor&>(editor).loadedKey, "2");
    editor.Unload();
  });
  f.BtnFunc_Click(1);
  EXPECT_TRUE(shown);
  Exec("UPDATE FrameRow SET RowNm = '하' WHERE RowKey = 2");
  f.fpSpread->SetActiveCell(1, 1);
  f.BtnSerch_Click();
  EXPECT_EQ(f.fpSpread->ActiveRow(), 3);

  // Gone since the list read it: the load says so and no editor is shown.
  Exec("DELETE FROM FrameRow WHERE RowKey = 3");
  f.fpSpread->SetActiveCell(1, RowOf(f, "3"));
  ClearMessages();
  f.BtnFunc_Click(1);
  EXPECT_EQ(MessageTexts(), QStringList{"없는 행"});

  // No row chosen: the frame's own refusal.
  f.fpSpread->SetMaxRows(f.fpSpread->MaxRows() + 1);
  f.fpSpread->SetActiveCell(1, f.fpSpread->MaxRows());
  ClearMessages();
  f.BtnFunc_Click(1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "행 수정");
}

TEST_F(ListFrameTest, TheDeleteAsksThenRemovesOrSaysWhyNot) {
  auto& f = Open();
  const struct {
    const char* key;
    int answer;
    bool goneBefore;
    QStringList after;  // the messages after the question
    int rowsAfter;
  } cases[] = {
      {"1", vbNo, false, {}, 3},                           // not asked again, nothing removed
      {"1", vbYes, true, {"이미 삭제된 행입니다."}, 3},     // refused: the row stays until a refresh
      {"2", vbYes, false, {"행 삭제 : 삭제 되었습니다."}, 1},  // removed, said so, refreshed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.goneBefore) Exec("DELETE FROM FrameRow WHERE RowKey = ?", {QString::fromLatin1(c.key).toLongLong()});
    const int row = RowOf(f, QString::fromLatin1(c.key));
    ASSERT_GT(row, 0);
    f.fpSpread->SetActiveCell(1, row);
    const QString name = f.fpSpread->GetText(2, row);
    ClearMessages();
    Answer(c.answer);
    f.BtnFunc_Click(2);
    ASSERT_EQ(Messages().size(), 1 + c.after.size());
    EXPECT_EQ(Messages().first().text, "삭제확인 : " + name + "을(를) 삭제하시겠습니까.?");
    EXPECT_EQ(Messages().first().title, "행 지우기");
    for (int i = 0; i < c.after.size(); ++i) EXPECT_TRUE(Messages()[i + 1].text.endsWith(c.after[i]));
    if (!c.after.isEmpty() && c.rowsAfter == 1) EXPECT_EQ(LastMessage().title, "삭제완료");
    EXPECT_EQ(f.fpSpread->MaxRows(), c.rowsAfter);
  }

  // No row chosen: the frame's own refusal, and nothing asked.
  f.fpSpread->SetMaxRows(2);
  f.fpSpread->SetActiveCell(1, 2);
  ClearMessages();
  f.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 삭제하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "행 삭제");
}

TEST_F(ListFrameTest, TheDescriptionTellsWhichAnswersRefreshTheListWhenNothingWasDeleted) {
  using R = FrameList::Refresh;
  const struct {
    R refresh;
    int answer;
    bool refreshed;
  } cases[] = {
      {R::AfterDelete, vbNo, false}, {R::AfterDelete, vbYes, false}, {R::AfterYes, vbNo, false},
      {R::AfterYes, vbYes, true},    {R::AfterQuestion, vbNo, true}, {R::AfterQuestion, vbYes, true},
  };
  auto& f = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    // Row 3 is listed, then deleted at another workstation: a Yes is refused.
    Exec("DELETE FROM FrameRow WHERE RowKey = 3");
    Exec("INSERT INTO FrameRow (RowKey, RowNm) VALUES (3, '다')");
    f.BtnSerch_Click();
    Exec("DELETE FROM FrameRow WHERE RowKey = 3");
    f.fpSpread->SetActiveCell(1, RowOf(f, "3"));
    f.refresh = c.refresh;
    const int searches = f.searches;
    Answer(c.answer);
    f.BtnFunc_Click(2);
    EXPECT_EQ(f.searches - searches, c.refreshed ? 1 : 0);
    EXPECT_EQ(RowOf(f, "3") == 0, c.refreshed);
  }
}

TEST_F(ListFrameTest, TheBranchFilterNarrowsToTheChosenBranchAndABranchUserToTheOwn) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산지점', '0'), (3, '대구지점', '0')");
  Exec("CREATE TABLE FrameBranchRow (RowKey INTEGER, AgentCd INTEGER)");
  Exec("INSERT INTO FrameBranchRow (RowKey, AgentCd) VALUES (1, NULL), (2, 2), (3, 3)");
  const struct {
    int ownBranch;
    int chosen;  // the branch chosen in the filter; 0 its title row
    QStringList keys;
  } cases[] = {
      {0, 0, {"1", "2", "3"}}, {0, 2, {"2"}}, {3, 3, {"3"}}, {3, 0, {"3"}}, {3, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.ownBranch).arg(c.chosen).toStdString());
    LoginAs(0, QStringLiteral("0"), c.ownBranch);
    auto* f = new BranchFrameList;
    f->Load();
    EXPECT_EQ(f->CbAgent->itemText(0), " - 영업소 -");  // before the first activation too
    f->Activate();
    ASSERT_EQ(f->CbAgent->count(), 3);
    // A branch user's own branch is chosen at the start.
    EXPECT_EQ(f->CbAgent->currentData().toInt(), c.ownBranch == 0 ? f->CbAgent->itemData(0).toInt() : c.ownBranch);
    f->CbAgent->setCurrentIndex(c.chosen == 0 ? 0 : f->CbAgent->findData(c.chosen));
    emit f->CbAgent->activated(f->CbAgent->currentIndex());
    EXPECT_EQ(Keys(*f), c.keys);
    f->Unload();
  }
}

TEST_F(ListFrameTest, AColumnTableShowsEachValueUnderItsCaptionWhateverTheQuerysOrder) {
  MakeMemoRows();
  auto& f = OpenTable(QStringLiteral("SELECT M.RegDt, M.RowKey, M.Memo, M.RowNm FROM FrameMemo M"));
  EXPECT_EQ(Cells(f), (QList<QStringList>{{"이름", "메모", "번호", "등록일시"},
                                          {"가방", "빨강", "1", "2026-03-01 09:00:00"},
                                          {"나무", "가을", "2", "2026-03-02 10:00:00"},
                                          {"다리", "", "3", "2026-03-05 11:00:00"}}));
  // The boxes list the table's search fields and date kinds, and search where their rows say.
  QStringList fields, kinds;
  for (int i = 0; i < f.CbSerch->count(); ++i) fields << f.CbSerch->itemText(i);
  for (int i = 0; i < f.CbDays->count(); ++i) kinds << f.CbDays->itemText(i);
  EXPECT_EQ(fields, (QStringList{"이름", "메모", "이름과 메모"}));
  EXPECT_EQ(kinds, (QStringList{"- 일시검색 -", "등록일시"}));
  const struct {
    int field;
    const char* text;
    int days;
    QStringList keys;
  } cases[] = {
      {0, "가", 0, {"1"}},           // the name only
      {1, "가", 0, {"2"}},           // the memo only
      {2, "가", 0, {"1", "2"}},      // either
      {0, "", 1, {"2", "3"}},        // registered from the 2nd to the 5th
      {2, "가", 1, {"2"}},           // both conditions
  };
  for (const auto& c : cases) {
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    f.CbDays->setCurrentIndex(c.days);
    f.DtpDt(0)->SetDate(QDate(2026, 3, 2));
    f.DtpDt(1)->SetDate(QDate(2026, 3, 5));
    f.BtnSerch_Click();
    QStringList keys;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) keys << f.fpSpread->GetText(3, r);
    EXPECT_EQ(keys, c.keys) << c.field << c.text << c.days;
    // The same query made from the same choices, run without a window, gives the grid's rows.
    const listquery::Search search{c.field, QString::fromUtf8(c.text), c.days, QDate(2026, 3, 2), QDate(2026, 3, 5)};
    ASSERT_TRUE(DBOpenConnection());
    EXPECT_EQ(listquery::Rows(TableList::Query(f.sql, search), kMemoColumns), Cells(f).mid(1)) << c.field << c.text;
    DBCloseAll();
  }
  // The key is read from the table's key column, not the first.
  f.fpSpread->SetActiveCell(1, 1);
  f.BtnFunc_Click(kCmdEdit);
  EXPECT_EQ(f.editedKey, "2");
}

TEST_F(ListFrameTest, AColumnAddedToTheQueryChangesNoOtherColumnAndAMissingOneFailsTheSearch) {
  MakeMemoRows();
  const auto& plain = OpenTable(QStringLiteral("SELECT M.RowKey, M.RowNm, M.Memo, M.RegDt FROM FrameMemo M"));
  const auto& wider = OpenTable(QStringLiteral("SELECT M.RowKey * 10 AS Tens, M.RowKey, M.RowNm, 'x' AS Mark, "
                                               "M.Memo, M.RegDt FROM FrameMemo M"));
  EXPECT_EQ(wider.fpSpread->MaxCols(), 4);
  EXPECT_EQ(Cells(wider), Cells(plain));

  ClearMessages();
  auto& misspelt = OpenTable(QStringLiteral("SELECT M.RowKey, M.RowNm, M.Memo AS Memos, M.RegDt FROM FrameMemo M"));
  ASSERT_EQ(Messages().size(), 1);  // said, not a column shifted or left blank
  EXPECT_EQ(misspelt.fpSpread->MaxRows(), 0);
}

TEST_F(ListFrameTest, AQueryReadWithoutAWindowPutsTheTextsItMakesUnderTheirColumnsAndFailsOnAMissingField) {
  MakeMemoRows();
  ASSERT_TRUE(DBOpenConnection());
  listquery::Query q = TableList::Query(QStringLiteral("SELECT M.RowNm, M.RowKey, M.Memo, M.RegDt FROM FrameMemo M"),
                                        {.field = 1, .text = QStringLiteral("가")});
  int seen = 0;
  q.onRow = [&](const adodb::Cursor&) { ++seen; };
  q.make = [](const adodb::Cursor& row, SpreadFilledRow& made) {
    made.Put(listcolumns::ColumnOf(kMemoColumns, "Memo"), row.Text(QStringLiteral("Memo")) + QStringLiteral("색"));
  };
  EXPECT_EQ(listquery::Rows(q, kMemoColumns), (QList<QStringList>{{"나무", "가을색", "2", "2026-03-02 10:00:00"}}));
  EXPECT_EQ(seen, 1);

  ClearMessages();
  q.sql = QStringLiteral("SELECT M.RowNm, M.RowKey, M.RegDt FROM FrameMemo M");
  EXPECT_FALSE(listquery::Read(q, kMemoColumns, [](const QStringList&) { ADD_FAILURE(); }));
  EXPECT_EQ(Messages().size(), 1);
  // A result without rows is bound all the same: the missing field is said.
  ASSERT_TRUE(DBOpenConnection());
  ClearMessages();
  q.Where(QStringLiteral("M.RowKey < 0"));
  EXPECT_FALSE(listquery::Read(q, kMemoColumns, [](const QStringList&) { ADD_FAILURE(); }));
  EXPECT_EQ(Messages().size(), 1);
  DBCloseAll();
}

// A command's work that runs inside other work on the list's connection (a
// search) reads on that connection and leaves it open; the outer work closes it.
TEST_F(ListFrameTest, WorkOnTheConnectionInsideOtherWorkLeavesItOpen) {
  MakeMemoRows();
  auto& f = OpenTable(QStringLiteral("SELECT M.RowKey, M.RowNm, M.Memo, M.RegDt FROM FrameMemo M"));
  ClearMessages();
  QStringList keys;
  auto read = [&] {
    DBReadRows(QStringLiteral("SELECT RowKey FROM FrameMemo ORDER BY RowKey"), {},
               [&](const adodb::Cursor& row) { keys << row.Text(0); });
  };
  EXPECT_TRUE(f.OnConnection([&] {
    EXPECT_TRUE(f.OnConnection(read));
    read();
  }));
  EXPECT_EQ(keys, (QStringList{"1", "2", "3", "1", "2", "3"}));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_FALSE(gAdoConn);
  f.Unload();
}

TEST_F(ListFrameTest, ATableThatSumsColumnsEndsInATotalsRowThatNoRowCommandTakes) {
  auto* f = new TotalsList;
  f->Load();
  f->Activate();
  // Each sum under the column that names its field, whatever the query's order.
  EXPECT_EQ(Cells(*f), (QList<QStringList>{{"번호", "건수", "이름", "금액"},
                                           {"1", "1", "가", "100"},
                                           {"2", "1", "나", "200"},
                                           {"3", "1", "다", "300"},
                                           {"합계", "3", "", "600"}}));
  EXPECT_EQ(f->DataRows(), 3);
  // The edit takes a row of the result, and the totals row silently not at all.
  ClearMessages();
  f->fpSpread->SetActiveCell(1, 3);
  f->BtnFunc_Click(kCmdEdit);
  f->fpSpread->SetActiveCell(1, 4);
  f->BtnFunc_Click(kCmdEdit);
  EXPECT_EQ(f->edits, 1);
  EXPECT_TRUE(Messages().isEmpty());

  // No rows, no totals row.
  f->below = QStringLiteral("3");
  f->BtnSerch_Click();
  EXPECT_EQ(f->fpSpread->MaxRows(), 0);
  EXPECT_EQ(f->DataRows(), 0);

  // A summed column without its sum is said, not left blank.
  f->below = QStringLiteral("0");
  f->lacking = true;
  f->BtnSerch_Click();
  EXPECT_EQ(Messages().size(), 1);
}
