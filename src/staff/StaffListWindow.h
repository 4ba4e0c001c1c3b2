// The frame that the staff and branch lists share: toolbar, search bar with
// the field combo, the date filter and the search button, the tab row and
// the grid; the refresh around an open connection, the field and date
// filters of the search, the keys, Excel, print, close and the delete
// question. Each list adds its own columns, query and commands.
#pragma once
#include "core/ErrorTrap.h"
#include "core/UserAdminView.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QBoxLayout;
class DTPicker;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class Spread;
class StaffEditor;

class StaffListWindow : public Form {
  Q_OBJECT
 public:
  // The refresh; the editors call it by name after each save.
  Q_INVOKABLE void BtnSerch_Click();
  virtual void BtnFunc_Click(int index) = 0;
  void fpSpread_DblClick(int col, int row);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  ControlArray<QPushButton> BtnFunc;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QFrame* PlMoveSerchBar;
  QComboBox* CbDays;
  ControlArray<DTPicker> DtpDt;
  QPushButton* BtnSerch;
  QTabBar* TabControl;
  Spread* fpSpread;
  QLabel* DataLoading;

 protected:
  StaffListWindow(const QString& name, const QString& title, const QString& module);

  // The toolbar BtnFunc(index) with its captions, into `into`.
  void BuildToolbar(QWidget* parent, QBoxLayout* into, const QList<QPair<int, QString>>& buttons);
  // CbSerch and TxtSerch, then PlMoveSerchBar holding `beforeDays`, CbDays,
  // the two dates and BtnSerch; the tab row and the grid below.
  void BuildSearchBar(QWidget* parent, QBoxLayout* into, const QList<QWidget*>& beforeDays = {});
  void BuildTabsAndGrid(QBoxLayout* root, const QStringList& tabs);
  // The combos' entries, both dates today.
  void FillSearchCombos(const QStringList& fields);

  struct Column {
    const char* title;
    double width;
  };
  void SetColumns(int maxCols, const QList<Column>& columns);

  // The search text (trimmed, "%" and "_" literal) found anywhere in one of
  // `columns`; with `withoutHyphens` both sides lose their "-".
  void AddTextFilter(QString& sql, QVariantList& args, const QStringList& columns, bool withoutHyphens = false) const;
  // CbDays row 1: registered, row 2: edited, on the days of DtpDt(0) to DtpDt(1).
  void AddDateFilter(QString& sql, QVariantList& args, const QString& regColumn, const QString& editColumn) const;

  // The first search, with the busy flag set.
  void Form_FirstActivate() override;
  // The list's load, inside an open connection.
  virtual void Search() = 0;
  // After the refresh's connection is closed (errors there are ignored).
  virtual void AfterRefresh() {}

  // Runs the list's query into the grid, `paint` colouring each row, and
  // shows the count in the main window's status bar.
  void ShowRows(const QString& sql, const QVariantList& args, const std::function<void(int row)>& paint);

  void ExportGrid();
  void PrintGrid();
  void CloseWindow();
  // Text messages (key column 1) and mail, after the list's etc right.
  void SendTextMessages(int nameCol, int phoneCol);
  void SendMail(int nameCol, int mailCol);
  // The editor's default instance for a new record, after the insert right.
  // The list hears of the saves of `editor`, which it opens, and refreshes.
  void ConnectEditor(StaffEditor& editor);
  template <class Editor>
  void OpenNewEditor() {
    if (!CheckRightInsert(module_)) return;
    Trap([this] {
      auto& dlg = forms::Get<Editor>();
      ConnectEditor(dlg);
      dlg.pboolAdd = true;
      dlg.ShowModal();
    });
  }
  // The key of the active row; empty with the "select" message under `title`.
  QString SelectedKey(const QString& editTitle) const;
  // The question on the row's name, then `procedure` (one marker: the key)
  // with `doneText` on success, then the refresh.
  void ConfirmDelete(const QString& title, int nameCol, const QString& key, const QString& procedure,
                     const QString& doneText);

  const QString title_;
  const QString module_;
};
