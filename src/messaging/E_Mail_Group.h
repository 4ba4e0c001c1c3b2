// The e-mail templates: the manager of categories and templates (TAB5_8 and
// the compose window's template button) and its two editors. Category 1 is
// the catch-all one, which cannot be renamed or deleted.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Spread;

class E_Mail_GroupSelect : public Form {
  Q_OBJECT
 public:
  E_Mail_GroupSelect();

  QFrame* Picture1;
  ControlArray<QLabel> LblTitle;
  ControlArray<QLabel> Label1;
  Spread* fpSpreadMst;              // categories: key (hidden), name, 수정, 삭제
  Spread* fpSpread;                 // templates: key (hidden), category, subject, 수정, 삭제
  ControlArray<QPushButton> BtnAdd;  // 0 new category, 1 new template
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QPushButton> BtnTopFunc;

  // Refill the grids; the caller opens and closes the connection.
  Q_INVOKABLE void GetGroupMst();
  Q_INVOKABLE void GetGroupSub(qint64 groupCd);
  // An editor opened from here refreshes the grid its save changed.
  void ConnectEditor(class E_Mail_GroupMst& editor);
  void ConnectEditor(class E_Mail_GroupSub& editor);

  void BtnAdd_Click(int index);
  void fpSpreadMst_Click(int col, int row);
  void fpSpreadMst_ButtonClicked(int col, int row);
  void fpSpread_ButtonClicked(int col, int row);

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  void DeleteCategory(int row);
  void DeleteTemplate(int row);
  qint64 ActiveCategory() const;
};

class E_Mail_GroupMst : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  E_Mail_GroupMst();

  bool pboolAdd = true;
  EditedRecord record;  // the category renamed; empty for a new one
  QFrame* Picture1;
  ControlArray<QLabel> LblTitle;
  QLineEdit* txtGroupNm;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QPushButton> BtnTopFunc;

  // `opener` hears of each save through `onSaved` until another connects.
  void ConnectOpener(QObject* opener, OpenerLink::OnSaved onSaved);
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 signals:
  // A save of the category `key` (empty for a new one) is done.
  void saved(const QString& key);

 private:
  void Save();
  OpenerLink link_;
  QString opener_;
};

class E_Mail_GroupSub : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  E_Mail_GroupSub();

  bool pboolAdd = true;
  EditedRecord record;  // the template changed; empty for a new one
  QFrame* Picture1;
  ControlArray<QLabel> LblTitle1;
  ControlArray<QLabel> LblTitle;
  QComboBox* CbGroup;
  QLineEdit* Subject;       // txtGroupSub(0)
  QPlainTextEdit* Body;     // txtGroupSub(1)
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnFunc;
  ControlArray<QPushButton> BtnTopFunc;

  // Fills the editor with one template; a template gone meanwhile is told and
  // the editor closes.
  Q_INVOKABLE void GetGroupSubData(const QString& key);
  void LoadCategoryCombo(const QString& selected);
  // `opener` hears of each save through `onSaved` until another connects.
  void ConnectOpener(QObject* opener, OpenerLink::OnSaved onSaved);
  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 signals:
  // A save of a template listed under the category `category` is done.
  void saved(const QString& category);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Save();
  bool ArrowLeavesBox(QObject* watched, int key);
  OpenerLink link_;
  QString opener_;
};
