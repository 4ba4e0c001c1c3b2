/*
 * Checks the shared editor behaviour through two small editors. SampleEditor replaces Save with a
 * note in `calls`, so the button, key, message and load tests see where control went without
 * writing a record. CodeEditor keeps the real Save and writes two BasicCode rows, so that counting
 * rows tells a commit from a rollback. gBusy is global, so the tests that set it put it back to 0
 * before they end.
 */
#include "EditorForm.h"

#include "DBConnect.h"
#include "Globals.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/MarrowbyTest.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vb;

namespace {

// An editor with the save and close row and one button of its own.
class SampleEditor : public EditorForm {
 public:
  SampleEditor() : EditorForm(QStringLiteral("SampleEditor"), true) {
    auto* root = new QVBoxLayout(this);
    AddSaveCloseRow(root);
    // ArrayButton connects no click, so the test reaches this button's action through
    // BtnFunc_Click(2).
    ArrayButton(BtnFunc, "BtnFunc", 2, QStringLiteral("출력"));
    // Closing calls no method overridden here, so it is noted through the signal.
    connect(this, &Form::Unloaded, this, [this] { calls << QStringLiteral("unload"); });
  }
  using EditorForm::Form_KeyDown;
  using EditorForm::LoadRecord;
  using EditorForm::SayDone;

  QStringList calls;

 protected:
  void Save() override { calls << QStringLiteral("save"); }
  void FuncButton(int index) override { calls << QStringLiteral("button %1").arg(index); }
};

class EditorFormTest : public MarrowbyTest {};

}  // namespace

TEST_F(EditorFormTest, ButtonsAndKeysSaveCloseOrReachTheEditorsOwnButtonOnlyWhileIdle) {
  // `act` makes the move and `calls` is exactly what it may leave behind. For keys the return
  // value counts as well: F5 is passed on with false, while F2 during busy is taken with true and
  // still does nothing.
  const struct {
    const char* what;
    bool busy;
    std::function<void(SampleEditor&)> act;
    QStringList calls;
  } cases[] = {
      {"save button", false, [](SampleEditor& e) { e.BtnFunc(0)->click(); }, {"save"}},
      {"F2", false, [](SampleEditor& e) { EXPECT_TRUE(e.Form_KeyDown(Qt::Key_F2, {})); }, {"save"}},
      {"close button", false, [](SampleEditor& e) { e.BtnFunc(1)->click(); }, {"unload"}},
      {"Esc", false, [](SampleEditor& e) { EXPECT_TRUE(e.Form_KeyDown(Qt::Key_Escape, {})); }, {"unload"}},
      {"the editor's own button", false, [](SampleEditor& e) { e.BtnFunc_Click(2); }, {"button 2"}},
      {"another key", false, [](SampleEditor& e) { EXPECT_FALSE(e.Form_KeyDown(Qt::Key_F5, {})); }, {}},
      {"save while busy", true, [](SampleEditor& e) { e.BtnFunc_Click(0); }, {}},
      {"F2 while busy", true, [](SampleEditor& e) { EXPECT_TRUE(e.Form_KeyDown(Qt::Key_F2, {})); }, {}},
  };
  for (const auto& c : cases) {
    auto* editor = new SampleEditor;
    editor->Load();
    // The code compares gBusy with 0, so -1 is as busy as any other value.
    gBusy = c.busy ? -1 : 0;
    c.act(*editor);
    gBusy = 0;
    // Read after the close cases have unloaded the editor, which relies on the object outliving
    // Unload here.
    EXPECT_EQ(editor->calls, c.calls) << c.what;
    EXPECT_EQ(editor->BtnFunc(0)->text(), "저장(F2)");
    EXPECT_EQ(editor->BtnFunc(1)->objectName(), "BtnFunc(1)");
    if (editor->IsLoaded()) editor->Unload();
  }
}

TEST_F(EditorFormTest, TheMessageOfASaveNamesWhatWasSavedAndWhetherItIsNew) {
  const struct {
    bool adding;
    const char* text;
    const char* title;
  } cases[] = {
      {true, "정상적으로 소모품을 등록 하였습니다.", "소모품 등록완료"},
      {false, "정상적으로 소모품을 수정 하였습니다.", "소모품 수정완료"},
  };
  for (const auto& c : cases) {
    auto* editor = new SampleEditor;
    // SampleEditor is constructed as adding, so the second case has to turn the flag off.
    editor->pboolAdd = c.adding;
    editor->SayDone(QStringLiteral("소모품을 "), QStringLiteral("소모품"));
    const ShownMessage m = LastMessage();
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.title, c.title);
    EXPECT_EQ(m.icon, vbInformation);
    EXPECT_EQ(m.buttons, vbOKOnly);
    editor->Unload();
  }
}

TEST_F(EditorFormTest, EnterMovesOnOnlyAsAPressWhileIdle) {
  const struct {
    const char* what;
    QEvent::Type type;
    int key;
    bool busy;
    bool enter;
  } cases[] = {
      {"Return", QEvent::KeyPress, Qt::Key_Return, false, true},
      {"Enter of the keypad", QEvent::KeyPress, Qt::Key_Enter, false, true},
      {"Tab", QEvent::KeyPress, Qt::Key_Tab, false, false},
      {"Return let go", QEvent::KeyRelease, Qt::Key_Return, false, false},
      {"Return while busy", QEvent::KeyPress, Qt::Key_Return, true, false},
  };
  for (const auto& c : cases) {
    gBusy = c.busy ? -1 : 0;
    QKeyEvent e(c.type, c.key, Qt::NoModifier);
    EXPECT_EQ(IsEnterPress(&e), c.enter) << c.what;
  }
  // The last case leaves gBusy at -1.
  gBusy = 0;
}

TEST_F(EditorFormTest, TheLoadOfAnEditFillsFromItsRowOrSaysItIsGone) {
  const struct {
    const char* what;
    int key;
    bool busy;
    QStringList calls;
    bool gone;
  } cases[] = {
      {"a stored row", 1, false, {"start", "fill 1"}, false},
      {"a row that is gone", 2, false, {"start"}, true},
      {"while busy", 1, true, {}, false},
  };
  for (const auto& c : cases) {
    auto* editor = new SampleEditor;
    // Without this a message from an earlier case could pass for this one's.
    ClearMessages();
    gBusy = c.busy ? -1 : 0;
    // The query needs no table: key 1 makes 1 = 1 and gives one row, so `fill` notes "fill 1"; key
    // 2 gives no row, so only "start" is noted and the gone message appears.
    editor->LoadRecord(
        QStringLiteral("SELECT 1 AS One WHERE 1 = ?"), {c.key}, QStringLiteral("샘플 : 해당 내역이 없습니다."),
        [&](adodb::Recordset& rs) { editor->calls << QStringLiteral("fill ") + rs.Text(QStringLiteral("One")); },
        [&] { editor->calls << QStringLiteral("start"); });
    gBusy = 0;
    EXPECT_EQ(editor->calls, c.calls) << c.what;
    // The emptiness test comes first, so LastMessage is asked only when there is a message.
    EXPECT_EQ(!Messages().isEmpty() && LastMessage().text.contains("해당 내역이 없습니다"), c.gone) << c.what;
    // In the busy case LoadRecord returned before Load, so this unloads an editor that was never
    // loaded.
    editor->Unload();
  }
}

namespace {

// An editor on the save sequence: two code rows written as one record, the
// second one's text given (none fails it).
class CodeEditor : public EditorForm {
 public:
  CodeEditor() : EditorForm(QStringLiteral("CodeEditor"), true) {}

  bool passes = true;
  // A null QVariant makes the second insert fail after the first has already gone in.
  QVariant second = QStringLiteral("둘");
  bool clears = false;
  QStringList calls;

  void Press() { BtnFunc_Click(0); }

 protected:
  bool CheckRecord() override {
    calls << QStringLiteral("check");
    return passes;
  }
  bool WriteRecord() override {
    calls << QStringLiteral("write");
    if (!DBExecute(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1) VALUES ('99', '하나')"))) return false;
    if (!DBExecute(QStringLiteral("INSERT INTO BasicCode (BasicType, Value1) VALUES ('99', ?)"), {second})) return false;
    // Set after both inserts; Save hands it to the opener, which notes it as "frmCodes:99".
    record.key = QStringLiteral("99");
    return true;
  }
  void SaySaved() override { SayDone(QStringLiteral("코드를 "), QStringLiteral("코드")); }
  void ClearForNext() override { calls << QStringLiteral("clear"); }
  // `clears` is copied during Load, so a test has to set it before loading the editor.
  void Form_Load() override { ClearAfterSave = clears; }
};

// A window that opens editors and counts what it hears.
struct Opener : QObject {
  QStringList heard;
  void Open(EditorForm& editor, const QString& name) {
    // The lambda keeps a bare `this`. Opener is a QObject, so its end can also end the connection,
    // which the frmGone step below depends on.
    editor.ConnectOpener(this, name, [this, name](const QString& key) { heard << name + QStringLiteral(":") + key; });
  }
};

}  // namespace

TEST_F(EditorFormTest, ASaveChecksWritesAsOneTransactionSaysDoneTellsTheOpenerAndCloses) {
  // `rows` is 2 for a full save and 0 otherwise; 1 would mean the first insert survived alone.
  // `open` is true where the editor must stay loaded: after a refusal, a failed write or a save
  // that clears for the next record.
  const struct {
    const char* what;
    bool passes;
    QVariant second;
    bool clears;
    QStringList calls;
    int rows;
    QString message;
    bool told;
    bool open;
  } cases[] = {
      {"a record that passes", true, QStringLiteral("둘"), false, {"check", "write"}, 2, "정상적으로 코드를 등록 하였습니다.",
       true, false},
      {"a record kept for the next", true, QStringLiteral("둘"), true, {"check", "write", "clear"}, 2,
       "정상적으로 코드를 등록 하였습니다.", true, true},
      {"a check that fails", false, QStringLiteral("둘"), false, {"check"}, 0, "", false, true},
      // The first row is rolled back with the second.
      {"a write that fails halfway", true, QVariant(), false, {"check", "write"}, 0, "", false, true},
  };
  for (const auto& c : cases) {
    // Removes the rows of the case before, so the count belongs to this save.
    Exec("DELETE FROM BasicCode WHERE BasicType = '99'");
    auto* editor = new CodeEditor;
    editor->passes = c.passes;
    editor->second = c.second;
    editor->clears = c.clears;
    editor->Load();
    Opener opener;
    opener.Open(*editor, QStringLiteral("frmCodes"));
    ClearMessages();
    editor->Press();
    EXPECT_EQ(editor->calls, c.calls) << c.what;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '99'").toInt(), c.rows) << c.what;
    // A failed write may show a database error, so only the success text is ruled out.
    if (c.message.isEmpty())
      EXPECT_TRUE(Messages().isEmpty() || !LastMessage().text.startsWith("정상적으로")) << c.what;
    else
      EXPECT_EQ(LastMessage().text, c.message) << c.what;
    EXPECT_EQ(opener.heard, c.told ? QStringList{"frmCodes:99"} : QStringList{}) << c.what;
    EXPECT_EQ(editor->IsLoaded(), c.open) << c.what;
    // Shows that the guard was released on each path, the failed ones included.
    EXPECT_EQ(gBusy, 0) << c.what;
    if (editor->IsLoaded()) editor->Unload();
  }
}

TEST_F(EditorFormTest, ASaveReachesOnlyTheOpenerThatTheEditorWasLastOpenedFor) {
  Exec("DELETE FROM BasicCode WHERE BasicType = '99'");
  auto* editor = new CodeEditor;
  // Keeps the editor open after each save, so one editor can go through the whole test.
  editor->clears = true;
  editor->Load();
  Opener first, second;
  first.Open(*editor, QStringLiteral("frmFirst"));
  second.Open(*editor, QStringLiteral("frmSecond"));
  EXPECT_EQ(editor->pFrm, "frmSecond");
  editor->Press();
  EXPECT_EQ(first.heard, QStringList{});
  EXPECT_EQ(second.heard, QStringList{"frmSecond:99"});

  // Named by another window that did not connect (or by none): the last
  // opener is no longer the editor's, and the save calls nobody.
  for (const QString& other : {QStringLiteral("frmThird"), QString()}) {
    // Connected afresh in each pass, because a save under another name drops the connection;
    // otherwise the pass with the empty name would prove nothing.
    second.Open(*editor, QStringLiteral("frmSecond"));
    editor->pFrm = other;
    editor->Press();
    // The one entry is from the first save; neither save in this loop adds to it.
    EXPECT_EQ(second.heard, QStringList{"frmSecond:99"}) << other.toStdString();
  }
  // Three saves at two rows each, one before the loop and two in it: those that nobody heard were
  // written all the same.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '99'").toInt(), 6);

  // An opener that is gone hears nothing and stops no save.
  {
    Opener gone;
    gone.Open(*editor, QStringLiteral("frmGone"));
  }
  editor->Press();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '99'").toInt(), 8);

  // A window that only names itself, even with the last opener's name,
  // takes the editor from it without hearing anything.
  second.Open(*editor, QStringLiteral("frmSecond"));
  // The name stays the same, so comparing names would not silence `second`: ConnectOpener itself
  // has to drop the older connection, even when it is given no new opener.
  editor->ConnectOpener(nullptr, QStringLiteral("frmSecond"), {});
  EXPECT_EQ(editor->pFrm, "frmSecond");
  editor->Press();
  EXPECT_EQ(second.heard, QStringList{"frmSecond:99"});
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BasicCode WHERE BasicType = '99'").toInt(), 10);
  editor->Unload();
}
