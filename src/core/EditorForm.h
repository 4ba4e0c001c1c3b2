// The base of the dialogs that edit one record (a payment, a cash-book entry,
// a trade, a repair case ...): pboolAdd and pFrm that openers set by name, the
// load of an edit, the save sequence, the save and close buttons with F2 and
// Esc, the calendar panel, the banner and the message of a save. The fields,
// checks, the write and the texts are each editor's own.
//
// A save runs CheckRecord, WriteRecord on the open connection inside one
// transaction, SaySaved, then saved(key) and the close (or ClearForNext).
// The editor never names its openers: an opener that wants to hear of the
// save connects when it opens the editor,
//   editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
// and pFrm keeps its name as the key of that connection: once another opener
// (or none) is named there, the earlier one hears no more saves.
//
//   bool dlgUpdateCash::CheckRecord() { ... }
//   bool dlgUpdateCash::WriteRecord() { return cashbook::SaveCashPayment(...); }
//   void dlgUpdateCash::SaySaved() { SayDone(QStringLiteral("현금출납정보를 "), QStringLiteral("현금출납정보")); }
#pragma once
#include "core/OpenerLink.h"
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

// The record an editor edits: its key (empty for a new one the write gives
// none back), handed to the opener after a save.
struct EditedRecord {
  QString key;
};

class EditorForm : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  bool pboolAdd;  // a new record; false: a change of the loaded one
  QString pFrm;   // the opener's name, the key of its connection to saved

  // The record being edited.
  EditedRecord record;

  // `opener`, named `name`, hears of each save through `onSaved` until
  // another opener is named in the editor's opener key (pFrm) or `opener`
  // goes; an opener connected before loses its connection. `name` goes into
  // the key.
  void ConnectOpener(QObject* opener, const QString& name, std::function<void(const QString& key)> onSaved);

  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close, further ones the editor's own

  // Nothing while busy; 0 saves, 1 closes, any other goes to FuncButton.
  void BtnFunc_Click(int index);
  // The calendar panel below a date field, where the editor has one, and its
  // buttons 0 "오늘로" and 1 "취소".
  QFrame* PlMonthView = nullptr;
  ControlArray<QPushButton> btnMonthView;
  virtual void btnMonthView_Click(int) {}

 signals:
  // A save of the record `key` is done.
  void saved(const QString& key);

 protected:
  EditorForm(const QString& name, bool adding);

  // The save sequence (below).
  virtual void Save();
  // The editor's checks, each saying what is wrong; false stops the save.
  virtual bool CheckRecord() { return true; }
  // The write on the open connection, inside the save's transaction; false
  // (having said why, as the database calls do) rolls it back. A new record
  // puts the key it got into record.key.
  virtual bool WriteRecord() { return false; }
  // The message of a done save (SayDone).
  virtual void SaySaved() {}
  // After a write that failed, once its transaction and connection are let
  // go: a refusal the write only noted, so that no box holds the database.
  virtual void SayNotWritten() {}
  // After a save the editor closes, or with ClearAfterSave stays for the
  // next record, ClearForNext emptying it.
  bool ClearAfterSave = false;
  virtual void ClearForNext() {}
  // Opens the database the write goes to: the tenant's, unless the editor
  // writes elsewhere.
  virtual bool OpenDatabase();
  // Where the opener's name is kept: pFrm, or the editor's own member.
  virtual QString& OpenerKey() { return pFrm; }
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

 private:
  // Emits saved(key), first dropping the connection of an opener that the
  // opener key no longer names.
  void TellOpener(const QString& key);

  OpenerLink link_;
};

// A press of Return or Enter while not busy: the key that moves an editor on.
bool IsEnterPress(const QEvent* e);
