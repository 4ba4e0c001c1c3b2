// The frame of the document lists (the statements, the quotations): the
// month's counters, a search bar with a period, tabs, the grid of one row per
// document, and a toolbar to issue, change, delete, export and print.
//
// A list derives from this frame and describes itself through ListTraits; it
// adds its own search and tab conditions, its query, its editor and its
// print. The key of a document is the hidden column 1 of the grid.
#pragma once
#include "core/ListFrame.h"

#include <QStringList>
#include <QVariantList>


class DocumentList : public ListFrame {
  Q_OBJECT
 public:
  void RunCommand(int index) override;

  // PlMain: the month's count, total, supply and VAT.

 protected:
  struct ListTraits {
    QString caption;   // the window's, and the status bar's title
    QString document;  // "거래명세서": the workbook's title and the messages' titles
    QString module;    // the rights
    QList<QPair<int, QString>> buttons;
    QStringList tabs;
    QStringList searchItems;
    // The grid's columns, bound to ListSelect's fields by name; the key first.
    listcolumns::Columns columns;
    // The month's counters: the table, its date and its three sums.
    QString table, dateCol, totalCol, amountCol, vatCol;
    QString deleteProcedure;
    QString deletedText;  // after a delete
    QString noPrintText;  // the print without a chosen row
  };
  DocumentList(const QString& name, ListTraits traits);

  // The condition of search item `item` for the trimmed text; `plain` and
  // `dashless` are the LIKE patterns of the text as typed and without dashes.
  virtual void AddSearchCondition(int item, const QString& plain, const QString& dashless, QStringList& conds,
                                  QVariantList& params) = 0;
  virtual void AddTabCondition(int tab, QStringList& conds, QVariantList& params) = 0;
  // The list query up to its WHERE, the master aliased A; its ORDER BY.
  virtual QString ListSelect() const = 0;
  virtual QString ListOrder() const = 0;
  virtual void OpenEditor(bool add, const QString& key) = 0;
  // The question before the active row is deleted.
  virtual QString DeleteQuestion(int row) const = 0;
  virtual void PrintRow(const QString& key) = 0;
  // A toolbar button of the list's own (index 5).
  virtual void OtherButton(int) {}
  // The column that shows a customer's resident number (0: none); a list
  // shows it masked.
  virtual int ResidentNoColumn() const { return 0; }

  // A column with its dashes taken out, for searches that ignore them.
  static QString Dashless(const QString& column);

  void LoadFilters() override;
  void FillCombos() override;
  // The month's counters under their right, then the list under its own.
  void SearchList() override;

  const ListTraits traits_;

 private:
  void DeleteRow();
  QString ActiveKey() const;
};
