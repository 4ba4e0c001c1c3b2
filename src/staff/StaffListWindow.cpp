/*
 * Carries the shared work of a list window: building the controls, running the search and starting
 * the row commands. A derived constructor must call BuildSearchBar before FillSearchCombos and
 * BuildTabsAndGrid before SetColumns, because the later calls use the controls the earlier ones
 * create. A refresh opens the connection, calls the derived Search, which can assemble its SQL
 * with the two filters and hand it to ShowRows, and closes the connection again. Column 1 of the
 * grid holds the row key that the edit and delete commands rely on.
 */
#include "staff/StaffListWindow.h"

#include "messaging/ModMakeEMail.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Dialect.h"
#include "staff/StaffEditor.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "staff/StaffCommon.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace vb;

StaffListWindow::StaffListWindow(const QString& name, const QString& title, const QString& module)
    : Form(name), title_(title), module_(module) {
  SetCaption(title);
  EnterToNext = false;
}

void StaffListWindow::BuildToolbar(QWidget* parent, QBoxLayout* into, const QList<QPair<int, QString>>& buttons) {
  listwindow::BuildToolbar(parent, into, BtnFunc, buttons, [this](int i) { BtnFunc_Click(i); });
}

void StaffListWindow::BuildSearchBar(QWidget* parent, QBoxLayout* into, const QList<QWidget*>& beforeDays) {
  auto* search = new QHBoxLayout;
  CbSerch = new QComboBox(parent);
  TxtSerch = new QLineEdit(parent);
  search->addWidget(CbSerch);
  search->addWidget(TxtSerch, 1);
  PlMoveSerchBar = new QFrame(parent);
  auto* right = new QHBoxLayout(PlMoveSerchBar);
  right->setContentsMargins(0, 0, 0, 0);
  // The extra widgets become children of the bar, which then owns them.
  for (QWidget* w : beforeDays) {
    w->setParent(PlMoveSerchBar);
    right->addWidget(w);
  }
  CbDays = new QComboBox(PlMoveSerchBar);
  DtpDt.Set(0, new DTPicker(PlMoveSerchBar));
  DtpDt.Set(1, new DTPicker(PlMoveSerchBar));
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), PlMoveSerchBar);
  right->addWidget(CbDays);
  right->addWidget(DtpDt(0));
  right->addWidget(new QLabel(QStringLiteral("~"), PlMoveSerchBar));
  right->addWidget(DtpDt(1));
  right->addWidget(BtnSerch);
  search->addWidget(PlMoveSerchBar);
  into->addLayout(search);
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling the
  // combo does not move the focus.
  connect(CbSerch, &QComboBox::activated, this, [this] {
    if (gBusy == 0) TxtSerch->setFocus();
  });
}

void StaffListWindow::BuildTabsAndGrid(QBoxLayout* root, const QStringList& tabs) {
  TabControl = new QTabBar(this);
  {
    // The first tab added becomes the current one and would signal a change. With the signal held
    // and the search connected only further down, building the tabs runs no query.
    const QSignalBlocker hold(TabControl);
    for (const QString& t : tabs) TabControl->addTab(QStringLiteral("       ") + t + QStringLiteral("       "));
  }
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = listwindow::LoadingNotice(this);
  connect(TabControl, &QTabBar::currentChanged, this, [this] { BtnSerch_Click(); });
  connect(fpSpread, &Spread::DblClick, this, &StaffListWindow::fpSpread_DblClick);
}

void StaffListWindow::FillSearchCombos(const QStringList& fields) {
  CbSerch->clear();
  CbSerch->addItems(fields);
  CbSerch->setCurrentIndex(0);
  CbDays->clear();
  // AddDateFilter depends on this order: row 0 means no date filter, row 1 the registration date
  // and row 2 the edit date.
  CbDays->addItems({QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시"), QStringLiteral("수정일시")});
  CbDays->setCurrentIndex(0);
  DtpDt(0)->SetDate(appclock::Today());
  DtpDt(1)->SetDate(appclock::Today());
}

// Grid columns count from 1 and row 0 holds the headings, so columns[0] titles column 1. Columns
// beyond the list, up to maxCols, get no title or width here.
void StaffListWindow::SetColumns(int maxCols, const QList<Column>& columns) {
  Spread* s = fpSpread;
  InitSpread(s);
  s->SetMaxCols(maxCols);
  s->SetMaxRows(0);
  for (int c = 1; c <= columns.size(); ++c) {
    s->SetText(c, 0, QString::fromUtf8(columns[c - 1].title));
    s->SetColWidth(c, columns[c - 1].width);
  }
}

// Appends one LIKE test and one bound argument per column. The caller's SQL must already have a
// WHERE clause, and its markers must stand in the same order as `args`. With withoutHyphens,
// "010-1234" is bound as "%0101234%" and so also finds a number stored as "0101-234".
void StaffListWindow::AddTextFilter(QString& sql, QVariantList& args, const QStringList& columns,
                                    bool withoutHyphens) const {
  QString text = TxtSerch->text().trimmed();
  if (text.isEmpty() || columns.isEmpty()) return;
  if (withoutHyphens) text.remove(u'-');
  const adodb::Dialect& dialect = DBDialect();
  QStringList tests;
  for (const QString& c : columns) {
    // COALESCE turns a NULL column into an empty string before the hyphens are removed.
    const QString expr = withoutHyphens ? QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(c) : c;
    tests << dialect.Like(expr);
    args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
  }
  // The parentheses keep the OR tests together; without them AND would bind tighter and rows could
  // pass the caller's other conditions by matching a later column.
  sql += tests.size() == 1 ? QStringLiteral(" AND ") + tests.first()
                           : QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + u')';
}

// The range is half open, so the whole last day counts whatever the time of the row. From
// 2026-12-01 to 2026-12-03 becomes >= "2026-12-01 00:00:00" and < "2026-12-04 00:00:00". Equal
// dates give one full day, and a start later than the end finds nothing.
void StaffListWindow::AddDateFilter(QString& sql, QVariantList& args, const QString& regColumn,
                                    const QString& editColumn) const {
  const int kind = CbDays->currentIndex();
  if (kind != 1 && kind != 2) return;
  // One arg call replaces both %1 markers with the same column name.
  sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(kind == 1 ? regColumn : editColumn);
  args << DtpDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
       << DtpDt(1)->Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

void StaffListWindow::BtnSerch_Click() {
  if (gBusy != 0) return;
  // A connection that cannot open has been reported: no query is tried.
  Trap([this] {
    if (DBOpenConnectionWithRetry()) Search();
    DBCloseAll();
  });
  // Runs after the connection is closed, and also when the search could not run.
  TrapSilently([this] { AfterRefresh(); });
}

void StaffListWindow::Form_FirstActivate() {
  SetMousePointer(vbHourglass);
  // BtnSerch_Click returns at once while busy, so the first load calls Search itself and leaves
  // AfterRefresh out.
  BusyGuard busy;
  // A connection that cannot open has been reported: no query is tried.
  Trap([this] {
    if (DBOpenConnectionWithRetry()) Search();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
}

// Expects the connection to be open, as it is inside Search. A query that fails leaves the rows
// already in the grid as they are.
void StaffListWindow::ShowRows(const QString& sql, const QVariantList& args,
                               const std::function<void(int row)>& paint) {
  if (!DBOpenRecordset(sql, args)) return;
  Spread* s = fpSpread;
  const int n = gAdoRs->RecordCount();
  // Redrawing is held until the rows are filled and painted, so the grid is not drawn once per
  // row.
  s->SetReDraw(false);
  s->SetMaxRows(n);
  s->SetDataSource(gAdoRs->Data());
  for (int row = 1; row <= n; ++row) paint(row);
  s->SetReDraw(true);
  ShowRecordCount(Caption(), n, 0);
}

void StaffListWindow::SendTextMessages(int nameCol, int phoneCol) {
  if (CheckRightEtc(module_)) Trap([&] { SendSMSGrid(fpSpread, 1, nameCol, phoneCol, false, 0); });
}

void StaffListWindow::SendMail(int nameCol, int mailCol) {
  if (CheckRightEtc(module_)) Trap([&] { messaging::SendEMailGrid(fpSpread, nameCol, mailCol, QString(), QString()); });
}

void StaffListWindow::ExportGrid() { listwindow::ExportGrid(fpSpread, this, module_, title_); }

void StaffListWindow::PrintGrid() { listwindow::PrintGrid(fpSpread, module_); }

void StaffListWindow::CloseWindow() { listwindow::CloseWindow(this); }

// The ending of the title picks the message: one that ends in "수정" asks for a row to edit, any
// other title for a row to delete.
QString StaffListWindow::SelectedKey(const QString& editTitle) const {
  const QString key = GetCellText(fpSpread, 1, fpSpread->ActiveRow());
  if (key.isEmpty()) {
    const bool edit = editTitle.endsWith(QStringLiteral("수정"));
    MsgBox(edit ? QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오.")
                : QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
           vbOKOnly + (edit ? vbExclamation : vbCritical), editTitle);
  }
  return key;
}

// `key` comes from the caller while the name in the question is read from the active row, so the
// active row must not change between SelectedKey and this call. The list is refreshed after a "no"
// as well.
void StaffListWindow::ConfirmDelete(const QString& title, int nameCol, const QString& key, const QString& procedure,
                                    const QString& doneText) {
  const QString question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, nameCol, fpSpread->ActiveRow()) +
                           QStringLiteral("을(를) 삭제하시겠습니까.?");
  if (MsgBox(question, vbYesNo + vbQuestion, title) == vbYes) {
    Trap([&] {
      if (!DBOpenConnectionWithRetry()) return;
      if (DBExecute(QStringLiteral("EXEC ") + procedure + QStringLiteral(" ?"), {key.toLongLong()}))
        MsgBox(doneText, vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
      DBCloseAll();
    });
  }
  BtnSerch_Click();
}

void StaffListWindow::fpSpread_DblClick(int, int row) {
  // Row 0 is the heading, so a double click there opens nothing.
  if (gBusy != 0 || row < 1) return;
  BtnFunc_Click(1);
}

bool StaffListWindow::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // Esc is the close command, which also rebuilds the main window's bar.
  if (key == Qt::Key_Escape && gBusy == 0) {
    BtnFunc_Click(5);
    return true;
  }
  return listwindow::HandleListKey(this, key, {}, [this](int i) { BtnFunc_Click(i); }, [this] { BtnSerch_Click(); });
}

void StaffListWindow::ConnectEditor(StaffEditor& editor) {
  // The saved key is ignored, because the whole list is searched again.
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}
