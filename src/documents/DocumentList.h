// The frame of the document lists (the statements, the quotations): the
// month's counters, a search bar with a period, tabs, the grid of one row per
// document, and a toolbar to issue, change, delete, export and print.
//
// A list derives from this frame and describes itself through ListTraits:
// its column table gives the grid, the search fields and the date kinds; it
// adds its query (made from a Filter of plain values), its editor and its
// print. The key of a document is the table's key column.
#pragma once
#include "core/ListFrame.h"

#include <QStringList>
#include <QVariantList>


class DocumentList : public ListFrame {
  Q_OBJECT
 public:
  // PlMain: the month's count, total, supply and VAT.

  // What a document list is narrowed by, as plain values: the search bar,
  // the tab, and the branch of a branch user (0 for the head office).
  struct Filter {
    listquery::Search search;
    int tab = 0;
    qint64 branch = 0;
  };

  // The last columns of both lists, as their queries name them: the branch,
  // the remark, and who registered and last changed the document and when;
  // those two days are the date kinds after the list's issue day.
  static listcolumns::Columns StampColumns();

 protected:
  struct ListTraits {
    QString caption;   // the window's, and the status bar's title
    QString document;  // "거래명세서": the workbook's title and the messages' titles
    QString module;    // the rights
    QList<QPair<int, QString>> buttons;  // BtnFunc index and caption
    QStringList tabs;
    // The grid's columns, bound to the query's fields by name, the search
    // fields and the date kinds.
    listcolumns::Columns columns;
    // The month's counters: the table, its date and its three sums.
    QString table, dateCol, totalCol, amountCol, vatCol;
    QString deleteProcedure;
    QString deletedText;  // after a delete
    QString noPrintText;  // the print without a chosen row
  };
  DocumentList(const QString& name, ListTraits traits);

  // The list's query for `f` (the list's own Query).
  virtual listquery::Query ListQuery(const Filter& f) const = 0;
  virtual void OpenEditor(bool add, const QString& key) = 0;
  // OpenEditor of a list: the editor `Editor` for a new document, or with the
  // document `key` loaded by `load`, shown modally; its save refreshes the list.
  template <class Editor>
  void OpenDocumentEditor(bool add, const QString& key, void (Editor::*load)(int)) {
    auto connect = [this](Editor& editor) {
      editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
    };
    if (add) {
      OpenForNew<Editor>(connect);
      return;
    }
    auto& editor = forms::Get<Editor>();
    connect(editor);
    editor.pboolAdd = false;
    (editor.*load)(int(key.toLong()));
    editor.ShowModal();
  }
  // The question before the active row is deleted.
  virtual QString DeleteQuestion(int row) const = 0;
  virtual void PrintRow(const QString& key) = 0;
  // The toolbar button of the list's own (BtnFunc(5)).
  virtual void OtherButton() {}
  // The field that shows a customer's resident number (none: null); a list
  // shows it masked.
  virtual const char* ResidentNoField() const { return nullptr; }

  // The conditions every document list has: the search bar's on `table`,
  // and the branch user's own branch on A.AgentCd.
  static void AddConditions(const listcolumns::Columns& table, const Filter& f, listquery::Query& q);

  void LoadFilters() override;
  void FillCombos() override;
  // The month's counters under their right, then the list under its own.
  void SearchList() override;

  const ListTraits traits_;

 private:
  static listwindow::Commands DocumentCommands(DocumentList* list, const QList<QPair<int, QString>>& buttons,
                                               const QString& module);
  void NewDocument();
  void EditDocument();
  void DeleteDocument();
  void ExportList();
  void PrintDocument();
  void CloseList();
  QString ActiveKey() const;
};
