// The frame of the document editors (the statement, the quotation): a
// numbered header over a grid of lines, saved as one master row with its
// lines in one transaction, printed from the stored record, or printed once
// and not kept.
//
// A document editor derives from this frame, lays its own fields into
// Fields() and tells the frame its tables, texts and grid through
// DocumentTraits; the frame owns the buttons, the lines band, the numbering,
// the save and the print.
//
//   Openers: pboolAdd = true and ShowModal() for a new document; pboolAdd =
//   false, the editor's loader, then ShowModal() for a stored one. An opener
//   that wants to hear of the save connects to it (ConnectOpener, which
//   names it in pFrm).
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>

class DTPicker;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

namespace documents {

// Numbers "제" + the period of the date without its dash + "-" + four digits
// + "호", counted per prefix ("제202404-"; the period is the first
// `periodChars` characters of the date: 7 for a month, 4 for a year),
// whatever date a numbered document bears now. Only numbers of that very
// form count, so a number typed by hand never stops the numbering.
struct DocumentNumbering {
  QString table;       // "EstimateMst"
  QString numberCol;   // "EstNo"
  QString dateCol;     // "EstDt"
  int periodChars = 7;
};
// The next number for a document dated `date` ("YYYY-MM-DD"), read under the
// document's lock row inside the caller's transaction; empty after telling
// the user when the period has used all 9999 numbers.
QString NextDocumentNumber(const DocumentNumbering& n, const QString& date, const QString& title);

}  // namespace documents

class DocumentEditor : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  bool pboolAdd = true;
  QString pFrm;
  // The stored document (its key empty until the first save).
  EditedRecord record;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  ::DTPicker* DTPicker;
  QLabel* LblKey;
  ControlArray<QLabel> LblRegDt;   // 0 registered, 1 changed
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QGroupBox> PLtxtBack;  // the panel of each field; its title a caption an opener may set
  QPushButton* BtnSelect;          // the customer search
  ControlArray<QPushButton> BtnGoodSelect;  // 0 lines from elsewhere, 1 one empty line, 2 all lines away
  ControlArray<QPushButton> BtnFunc;        // 0 save, 1 close, 2 print
  Spread* fpSpread;

  void BtnFunc_Click(int index);
  void BtnGoodSelect_Click(int index);
  // The four totals from the grid.
  virtual void SetTotalAmt() = 0;

  // The customer search's row into the open editor named `name`: the
  // customer's name and key (its Tag) into txtUpdate(nameIndex), and each
  // pair's cell (second) into its field (first).
  static void RegisterCustomerRow(const QString& name, int nameIndex, const QList<std::pair<int, int>>& fieldCells);

 signals:
  // A save of the document `key` is done.
  void saved(const QString& key);

 protected:
  struct DocumentTraits {
    QString caption;          // "거래명세서"
    QString printName;        // what its print makes, in the question before it: "명세서"
    QString noKeyTitle;       // the head of the message when the print finds no key: "거래명세서 출력"
    documents::DocumentNumbering numbering;
    QString keyCol;           // "EstCd"
    QString subTable;         // "EstimateSub"
    QString deleteProcedure;  // "sD_Estimate"
    QString rightsModule;     // whose print right the print command asks
    // The grid: its columns, the first a user types into (Enter wraps there),
    // the last column of a row.
    int gridCols = 11;
    int firstTypedCol = 2;
    // The amount columns of a line (0 where the grid has none).
    int quantityCol = 0, priceCol = 0, supplyCol = 0, vatCol = 0, totalCol = 0;
  };
  DocumentEditor(const QString& name, const DocumentTraits& traits);

  // Where the editor lays its header fields.
  QGridLayout* Fields() const { return fields_; }
  // A text box on its background panel, named txtUpdate(i) and PLtxtBack(i).
  QGroupBox* AddField(int index);

  // The checks before a save or a print; false after telling the user.
  virtual bool CheckInput() = 0;
  // Writes the master row (inserting it with `number` when new, else
  // updating the row of `key`) inside the open transaction; the key of the
  // row, or 0 after a reported failure.
  virtual qint64 WriteMaster(qint64 key, const QString& number) = 0;
  // One line row of the grid, as the values of the line table's insert
  // after the key and the line number.
  virtual QString LineInsertSql() const = 0;
  virtual QVariantList LineValues(int row) const = 0;
  // The stored document's print; true when a copy was opened.
  virtual bool PrintDocument(const QString& key) = 0;
  // What the lines band's first button brings in.
  virtual void PickLines() = 0;
  // Lays the grid out without rows.
  virtual void InitLineGrid() = 0;
  // A line's quantity × unit price (`amount`) into its supply and VAT cells.
  virtual void PriceLine(int row, qint64 amount) = 0;
  // "정상적으로 ... 하였습니다." after a save; the title of its box,
  // "거래명세서 등록완료" or "... 수정완료".
  virtual QString SavedText() const = 0;
  virtual QString SavedTitle() const;

  // "(등록자 : name), 등록일시 : time" and the change line.
  void ShowRegistration(const QString& regName, const QString& regDt, const QString& editName,
                        const QString& editDt);
  // A line cell as typed, trimmed, or NULL when blank; amounts as plain
  // numbers.
  QVariant CellTextOrNull(int col, int row) const;
  QVariant CellAmountOrNull(int col, int row) const;
  // The master row's insert (read back by its new key) or, for a stored
  // document, its update with `key` bound last; the key, or 0 after a
  // reported failure.
  qint64 WriteMasterRow(qint64 key, const QString& insertSql, const QString& updateSql, QVariantList values);
  // One column of the lines grid.
  struct LineColumn {
    int col;
    const char* title;
    double width;
    int maxLen;  // 0: a money cell, -1: display only
    bool centre;
    quint32 back;
  };
  // Lays the lines grid out without rows: its columns, the hidden ones.
  void LayLineGrid(const QList<LineColumn>& cols, const QList<int>& hidden);
  // The customer search on the name in txtUpdate(nameIndex), the focus to
  // `nextIndex` afterwards; an empty name shows `emptyText`.
  void SearchCustomer(int nameIndex, int nextIndex, const QString& emptyText);
  // Enter in the grid: one column to the right, from the last column to the
  // first typed column of the next row.
  void GridEnter();
  // The stored document `key` into the editor, not while busy: its master
  // row by `masterSql` with the key bound (one another workstation deleted
  // is told), its key, date and registration lines (the columns RegAdminNm,
  // RegDt, UpdateAdminNm, EditDt), then `fill` with the row's columns by
  // name, trimmed; then its lines by `linesSql`, the k-th column of each
  // into grid column lineCols[k].
  using StoredText = std::function<QString(const char* column)>;
  void LoadStoredDocument(int key, const QString& masterSql, const std::function<void(const StoredText&)>& fill,
                          const QString& linesSql, const QList<int>& lineCols);
  // Enter pressed in header field txtUpdate(i): i; -1 for any other event.
  int EnterInField(QObject* watched, QEvent* e) const;
  // The focus to header field `index`, its text selected.
  void FocusField(int index);

  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  const DocumentTraits traits_;

 private:
  // "거래명세서 : 해당 거래명세서가 없습니다. ..." for a document gone.
  QString GoneText() const;
  bool SaveDocument();
  void SaveCommand();
  // Any amount cell typed: a quantity or price reprices its line, the line
  // total follows, and the header totals follow every amount.
  void LineChanged(int col, int row);
  void PrintCommand();
  void TellOpener();

  QGridLayout* fields_;
  OpenerLink link_;
};
