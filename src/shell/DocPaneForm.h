// The common frame of the six panes of the main screen: a title with its
// picture, a row count, the "더보기" button and a read-only grid. A pane is a
// form of its own that the main screen docks; it is no child window of the
// main window, and the open-window bar leaves it out by its name.
#pragma once
#include "core/BoardPictures.h"
#include "platform/forms/Form.h"

#include <QPixmap>
#include <functional>

namespace adodb {
class Recordset;
struct ResultData;
}  // namespace adodb

class QFrame;
class QLabel;
class QPushButton;
class Spread;

class DocPaneForm : public Form {
  Q_OBJECT
 public:
  DocPaneForm(const QString& name, const QString& title);

  QLabel* Picture1;
  QLabel* Label1;
  QLabel* lblCnt;
  QPushButton* BtnMore;
  QFrame* PLBg;
  Spread* fpSpread;

  // "(3건)"; with `orMore` a count above 9 reads "(10건 이상)". Empty for none.
  static QString CountText(int count, bool orMore);

  // The row under work is highlighted while the mouse is over the grid.
  void fpSpread_MouseMove();
  void fpSpread_LostFocus();

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // The load lays the pane's grid out (LayoutPaneGrid), its errors ignored;
  // LoadPaneRows fills it when the pane is reloaded.
  void Form_Load() override;
  virtual void LayoutPaneGrid() = 0;
  virtual void LoadPaneRows() = 0;

  // The grid's look shared by the panes: rows 16 high, no grid lines, no
  // border, light grey ground, no row headers, every cell locked, read-only.
  void ApplyPaneLook(int cols, int scrollBars);
  // Titles in the heading row, widths, and the centred columns.
  struct Column {
    const char* title;
    double width;
    bool centred;
  };
  void ApplyColumns(const QList<Column>& columns);

  // A pane's load: hourglass and busy, the tenant connection opened first
  // (one retry) when `openFirst`, `load`, everything closed, busy cleared.
  static void RunPaneLoad(bool openFirst, const std::function<void()>& load);
  // The frame of every pane's row loader: busy and hourglass around `body`,
  // whose errors go to the error reporter.
  static void PaneBusy(const std::function<void()>& body);

  // The tenant connection opened (one retry) and `sql` read into gAdoRs;
  // null after a reported failure.
  static adodb::Recordset* OpenPaneRecordset(const QString& sql, const QVariantList& params);
  // Rows whose columns are named "1" to "cols", for SetDataSource.
  static adodb::ResultData NumberedRows(int cols);
  // The rows shown in the grid, and with `counted` their count beside the title.
  void ShowPaneRows(const adodb::ResultData& rows, bool counted);

  // The active row after a double-click on `row` (0 when there is none).
  int ActivateRow(int row);
  // The key in column `keyCol` of the row double-clicked; empty, after the
  // message that asks for a row (titled `title`), when there is none.
  QString ChosenKey(int row, int keyCol, const QString& title);

  // Closes every child window of the main window, the main screen and so this
  // pane included, then runs `open`. The pane may be gone afterwards: `open`
  // must not reach it.
  static void CloseChildWindowsThenOpen(const std::function<void()>& open);

  // The record editor of another subsystem, told who opens it (editor
  // protocol): caption, pFrm and pboolAdd false.
  static Form* PrepareEditor(const QString& name, const QString& caption, const QString& pFrm);
  // Calls the editor's loader (Sp_GetOrder, Sp_GetGood ...) with the key; the
  // loader shows the editor. An editor that is not built yet opens as its
  // placeholder with the key among the values it lists.
  static void CallEditorLoader(Form* editor, const char* loader, const char* keyName, qint32 key, bool modal);

  // Small pictures drawn by the program: the header mark and the button's.
  static QPixmap HeaderPicture();
  static QPixmap MorePicture();
};
