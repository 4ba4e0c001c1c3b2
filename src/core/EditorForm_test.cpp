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
    ArrayButton(BtnFunc, "BtnFunc", 2, QStringLiteral("출력"));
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
    gBusy = c.busy ? -1 : 0;
    c.act(*editor);
    gBusy = 0;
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
    ClearMessages();
    gBusy = c.busy ? -1 : 0;
    editor->LoadRecord(
        QStringLiteral("SELECT 1 AS One WHERE 1 = ?"), {c.key}, QStringLiteral("샘플 : 해당 내역이 없습니다."),
        [&](adodb::Recordset& rs) { editor->calls << QStringLiteral("fill ") + rs.Text(QStringLiteral("One")); },
        [&] { editor->calls << QStringLiteral("start"); });
    gBusy = 0;
    EXPECT_EQ(editor->calls, c.calls) << c.what;
    EXPECT_EQ(!Messages().isEmpty() && LastMessage().text.contains("해당 내역이 없습니다"), c.gone) << c.what;
    editor->Unload();
  }
}
