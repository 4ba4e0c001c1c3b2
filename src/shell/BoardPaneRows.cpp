#include "BoardPaneRows.h"

#include "platform/clock/AppClock.h"
#include "platform/forms/Form.h"
#include "ShellScreens.h"
#include "core/Globals.h"
#include "core/ListWindow.h"

#include <QDate>
#include <QMetaMethod>

namespace boardpane {
namespace {

// The steps of the board window's own double-click, without its right check:
// the list panel PlBoard(0) hidden, the record panel PlBoard(1) and the
// record's labels and buttons shown (BtnFunc(4) only on the free board). The
// controls are found by their object names.
void ShowRecordView(Form* board, bool freeBoard) {
  auto setShown = [board](const char* name, bool shown) {
    if (auto* w = board->findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(shown);
  };
  setShown("PlBoard(0)", false);
  setShown("PlBoard(1)", true);
  for (const char* name : {"lblReadCnt", "lblDownCnt", "LblIpAddress", "LblEditDt", "BtnFunc(2)", "BtnFunc(3)"})
    setShown(name, true);
  if (freeBoard) setShown("BtnFunc(4)", true);
}

}  // namespace

QString PeriodCondition(QVariantList& params) {
  const QDate today = appclock::Today();
  // RegDt is "YYYY-MM-DD HH:MM:SS": a day compares as its first ten characters.
  params << today.addYears(-1).toString(QStringLiteral("yyyy-MM-dd"))
         << today.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  QString sql = QStringLiteral(" WHERE P.RegDt >= ? AND P.RegDt < ?");
  listwindow::AddOwnBranch(sql, params, QStringLiteral("P.AgentCd"));
  return sql;
}

void OpenPost(const QString& boardName, bool freeBoard, const char* loader, const char* keyName, qint32 key) {
  Form* board = ScreenInstance(boardName);
  if (!board) return;
  SetScreenMember(board, "pboolAdd", false);
  ShowRecordView(board, freeBoard);
  CallScreenLoader(board, loader, keyName, key);
  board->ShowModeless();
}

}  // namespace boardpane
