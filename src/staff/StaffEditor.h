// The frame that the staff and branch editors share: the title, the fields
// in their panels with the memo among them, the typing rules of the fields,
// the keys and the end of a save.
#pragma once
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class StaffEditor : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)

 public:
  // True for a new record; set by the opener before it uses the form.
  bool pboolAdd = true;

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // `opener` hears of each save (OpenerLink), named `name`.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  // The single-line fields; each editor names its memo (txtUpdate9, ...).
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  QLabel* PLTitle;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close

 signals:
  // A save of the record whose code is `key` (empty for a new one) is done.
  void saved(const QString& key);

 public:
  struct Field {
    const char* label;
    int limit;  // cp949 bytes; 0: no limit
  };

 protected:
  StaffEditor(const QString& name, const QString& caption);

  // The bold title label, added to `root`.
  void AddTitle(QBoxLayout* root, const QString& text);
  // Panel PLtxtBack(i), label LblTitle(i) and box txtUpdate(i) for each field;
  // the field `memoIndex` is a memo of several lines, returned.
  QPlainTextEdit* AddFields(QWidget* parent, const QList<Field>& fields, int memoIndex);
  // The focus tint, the arrow keys, Enter (OnEnter) and the byte limits of
  // the boxes `boxes`; the tint, the arrow keys and the limit of the memo.
  // FieldTyped runs before the limit.
  void InstallFieldRules(const QList<int>& boxes);
  virtual void OnEnter(int index) = 0;
  virtual void FieldTyped(int) {}

  virtual void Save() = 0;
  // After the write: the completion message ("직원", "영업소" ...),
  // saved(key) and the editor closed on success; a failed save keeps the
  // editor open with the input.
  void FinishSave(bool ok, const QString& what);

 private:
  QList<Field> fields_;
  int memoIndex_ = -1;
  QPlainTextEdit* memo_ = nullptr;
  QString opener_;  // the name of the opener that connected
  OpenerLink link_;
};
