// The one design of the three category editors (dlgUpdateGood_1/_2/_3):
// name, use flag, order number and, for the middle and small levels, the
// parent choosers. Each editor is a subclass that gives its level and its
// parent members.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class GoodCategoryEditor : public Form {
  Q_OBJECT
 public:
  bool pboolAdd = false;
  QString pFrm;  // the opener's name, the key of its connection to saved
  // The category being changed.
  EditedRecord record;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  // Loads an existing category. False when it could not be loaded (it is
  // gone, or of another level): the message has been shown and the editor
  // has closed, so the opener must not show it.
  bool Sp_GetGoodMst(const QString& nGoodMstCd);
  // 0 saves, 1 closes.
  void BtnFunc_Click(int index);

  int Level() const { return level_; }
  // The code of the category being changed.
  QString EditedCode() const { return record.key; }

  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  ControlArray<QRadioButton> OptUseType;
  QComboBox* CbCnt;
  QComboBox* CbGoods = nullptr;     // large categories (levels 2 and 3)
  QComboBox* CbGoodSubs = nullptr;  // middle categories (level 3)
  ControlArray<QPushButton> BtnFunc;
  QLabel* Label6;
  QLabel* Label5;
  QLabel* LblKey;
  QLabel* Label4;

 signals:
  // A save of the category `key` (empty for a new one) is done.
  void saved(const QString& key);

 protected:
  GoodCategoryEditor(const QString& name, int level);
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // The opener's parents of a new category.
  virtual QString NewLargeCd() const { return QString(); }
  virtual QString NewMiddleCd() const { return QString(); }
  // Empties the members that the dialog clears when it closes.
  virtual void ClearMembers() { pFrm.clear(); }

 private:
  void FillOrderChoice(int top, int select);
  QString ParentForRange() const;
  void RefreshOrderRange();
  void LargeChanged();
  void Save();
  bool CallSave();

  const int level_;
  bool filling_ = false;
  QString ownCd_;
  int storedOrder_ = 0;
  OpenerLink link_;
};

// A new category in the editor `Editor`: `opener`, named `name`, hears of
// its save through `onSaved`; `ready` gives it its parents; then it is shown.
template <class Editor>
void OpenNewCategory(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved,
                     const std::function<void(Editor&)>& ready = {}) {
  auto& editor = forms::Get<Editor>();
  editor.pboolAdd = true;
  editor.ConnectOpener(opener, name, std::move(onSaved));
  if (ready) ready(editor);
  editor.ShowModal();
}
