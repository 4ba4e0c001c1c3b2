// The base of the dialogs that edit one record (a payment, a cash-book entry,
// a trade, a repair case ...): pboolAdd that openers set by name, the load of
// an edit, the save and close buttons with F2 and Esc, the calendar panel,
// the banner and the message of a save. The opener to refresh after a save
// (pFrm ...), the fields, checks and texts are each editor's own.
//
//   dlgUpdateCash::dlgUpdateCash() : EditorForm(QStringLiteral("dlgUpdateCash"), true) {
//     ...
//     monthView = AddCalendarPanel();
//     AddSaveCloseRow(root);
//   }
//   void dlgUpdateCash::Save() { ... SayDone(QStringLiteral("현금출납정보를 "), QStringLiteral("현금출납정보")); }
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QVariantList>
#include <functional>
#include <optional>

class MonthView;
class QBoxLayout;
class QDate;
class QEvent;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
namespace adodb {
class Recordset;
}

class EditorForm : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  bool pboolAdd;  // a new record; false: a change of the loaded one

  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, further ones the editor's own

  // Nothing while busy; 0 saves, 1 closes, any other goes to FuncButton.
  void BtnFunc_Click(int index);
  // The calendar panel below a date field, where the editor has one, and its
  // buttons 0 "오늘로" and 1 "취소".
  QFrame* PlMonthView = nullptr;
  ControlArray<QPushButton> btnMonthView;
  virtual void btnMonthView_Click(int) {}

 protected:
  EditorForm(const QString& name, bool adding);

  virtual void Save() = 0;
  // BtnFunc(2) and on, where the editor has them.
  virtual void FuncButton(int) {}

  // Loads the record of an edit: nothing while busy; else, with the editor
  // loaded and busy, `start` runs, then `sql` on `params`, and its row goes
  // to `fill`. A row that is gone is reported with `goneMessage`.
  void LoadRecord(const QString& sql, const QVariantList& params, const QString& goneMessage,
                  const std::function<void(adodb::Recordset&)>& fill, const std::function<void()>& start = {});

  // "저장(F2)" and the close button BtnFunc(0) and (1) at the end of `row`
  // (AddSaveCloseButtons, named, never pressed by Enter in a field).
  void AddSaveCloseTo(QBoxLayout* row, const QString& close = QStringLiteral("닫기(E)"));
  // The same at the right of a new row at the bottom of `root`.
  QHBoxLayout* AddSaveCloseRow(QBoxLayout* root, const QString& close = QStringLiteral("닫기(E)"));
  // Makes the calendar panel (MakeCalendarPanel) into PlMonthView and
  // btnMonthView, the buttons calling btnMonthView_Click, and returns its view.
  ::MonthView* AddCalendarPanel();
  // A key on the calendar panel's `view` or inside it (calendarkeys): Enter
  // hands the day shown to `pick`, a closing key hides PlMonthView; true for
  // those, false for a key that moves through the calendar. Nothing for any
  // other event.
  std::optional<bool> CalendarPanelKey(const ::MonthView* view, const QObject* watched, const QEvent* e,
                                       const std::function<void(const QDate&)>& pick);
  // F2 saves, Esc closes; while busy every key is swallowed.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // A button of the control array `array` at `index`, named as openers and
  // tests reach it ("BtnSelect(2)"), that Enter in a field never presses.
  QPushButton* ArrayButton(ControlArray<QPushButton>& array, const char* name, int index, const QString& text);
  // The widgets side by side in one cell of the editor's grid, the first
  // taking the room.
  QWidget* FieldRow(const QList<QWidget*>& widgets);
  // A label named as openers and tests reach it.
  QLabel* NamedLabel(const QString& text, const QString& name);
  // The row atop the editor: its title in bold (named `titleName` where one
  // is given), `hint` beside it, then room. The title's label.
  QLabel* AddBanner(QBoxLayout* root, const QString& title, const QString& titleName, QLabel* hint);
  // The grey lines of when the record was registered and last changed,
  // `labels(0)` and `labels(1)`, below the fields in `root`.
  void AddRegDateLines(ControlArray<QLabel>& labels, QBoxLayout* root);
  // A label of the editor in bold (its title), with the object name `name`
  // where one is given.
  QLabel* BoldLabel(const QString& text, const QString& name = QString());

  // The message of a save: "정상적으로 <what>등록 하였습니다." titled
  // "<kind> 등록완료" (수정 for a change).
  void SayDone(const QString& what, const QString& kind) const;
};

// A press of Return or Enter while not busy: the key that moves an editor on.
bool IsEnterPress(const QEvent* e);
