// The frame that the dispatch-list and the return-list dialogs of an order
// share: the goods lines of the order form, a workbook's first sheet read
// through the workbook layer's sheet import (log "log.txt" in the program
// folder), the errors grid, the exports, the keys and the closing rules.
// The order form hands over the order key in the Tag of lblRentKey and its
// line count in the Tag of LblTotalCnt, then shows the dialog modally.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class Spread;

class ExcelListDialog : public Form {
  Q_OBJECT
 public:
  QLabel* lblRentKey;   // Tag: the order key
  QLabel* Label5;
  QLabel* Label8;
  QLabel* PlPath;
  QPushButton* BtnSerch;
  QComboBox* CbExcelSheet;
  Spread* fpSpread;      // the goods lines
  Spread* fpSpreadError;
  Spread* TempfpSpread;  // the sheet as read, heading row included
  QLabel* lblCnt;
  QLabel* Label1;
  ControlArray<QPushButton> BtnExcel;  // 0 goods grid, 1 errors grid
  QLabel* LblTotalCnt;   // Tag: the order form's line count
  QCheckBox* Check1;     // " 바코드 입력"
  QLabel* DataLoading;
  QFrame* PLDataPB;
  QProgressBar* PB;
  QLabel* LblPBCaption;
  ControlArray<QPushButton> BtnFunc;  // 0 start, 1 close

  void BtnSerch_Click();
  void BtnExcel_Click(int index);
  // 1 closes; 0 refuses an empty goods grid, else runs Start.
  void BtnFunc_Click(int index);
  // Enter in the goods grid; keyCode 0 when the key is consumed.
  virtual void fpSpread_KeyDown(int& keyCode) = 0;

  // The order form's key as handed over, trimmed.
  QString RentKey() const;
  int SheetDataRows() const;

  // The texts that differ between the two dialogs.
  struct Texts {
    const char* caption;
    const char* instruction;  // lblRentKey
    const char* fileNote;     // Label5
    const char* title;        // LblTotalCnt
    const char* startButton;
    const char* exports[2];
    const char* emptyMessage;  // the start with no goods lines
    const char* emptyTitle;
  };

 protected:
  explicit ExcelListDialog(const QString& name, const Texts& texts);

  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // Lays the goods grid out and fills it from the order form's grid.
  virtual void InitListGrid() = 0;
  // Takes the sheet just read into the goods grid; false stops the read
  // (with its own message) before the success message.
  virtual bool TakeSheet() = 0;
  virtual QString ReadMessage() const = 0;
  // The start button's work on a goods grid with lines, inside the error trap.
  virtual void Start() = 0;
  // The goods grid's layout: titles, widths, colours from column 2 on, and
  // the order form's columns 1, 2, 3 and 6 in columns 1 to 4.
  void LayOutGoodsGrid(int cols, const QList<const char*>& titles, const QList<double>& widths,
                       const QList<quint32>& backColors);

 private:
  Texts texts_;
  int handle_ = 0;
};
