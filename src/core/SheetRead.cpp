/*
 * Lets the user pick a workbook, lists its sheets in a combo box and imports the first one into a
 * grid. ChooseAndReadFirstSheet stores the path and shows the notice, then hands over to
 * ReadFirstSheet. That hides the notice only on failure, so after a success it is left to the
 * caller to hide.
 */
#include "core/SheetRead.h"

#include "core/DBConnect.h"
#include "core/ModIni.h"
#include "platform/forms/Choosers.h"
#include "platform/workbook/SheetImport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace sheetread {

bool ReadFirstSheet(const QString& path, QComboBox* sheets, Spread* into, int* handle, QWidget* loading) {
  auto failed = [loading] {
    loading->hide();
    DBErrorMessage(-1, QStringLiteral("엑셀파일 : 엑셀파일을 읽을 수 없습니다. 파일을 확인하여 주십시오.\r\n") +
                           workbook::LastImportError());
    return false;
  };
  QStringList names;
  int count = 0;
  // The import below uses the same handle, so the listing has to come first. An empty list counts
  // as a failure because names.first() needs an entry.
  if (!workbook::ReadSheetList(path, names, count, AppPath() + QStringLiteral("/log.txt"), *handle, true) ||
      names.isEmpty())
    return failed();
  {
    const QSignalBlocker hold(sheets);
    sheets->clear();
    sheets->addItems(names);
    sheets->setCurrentIndex(0);
  }
  // Only the first sheet is read, whichever one is chosen later.
  if (!workbook::ImportSheet(*into, *handle, names.first())) return failed();
  return true;
}

bool ChooseAndReadFirstSheet(QWidget* owner, QLabel* path, QComboBox* sheets, Spread* into, int* handle,
                             QWidget* loading) {
  const QString chosen =
      forms::ChooseOpenFile(owner, QStringLiteral("엑셀파일 선택하기"), QStringLiteral("엑셀파일 (*.xls *.xlsx)"));
  path->setText(chosen);
  if (chosen.trimmed().isEmpty()) return false;
  loading->show();
  // repaint draws at once; the read runs before control returns to the event loop, so a queued
  // update would come too late.
  loading->repaint();
  return ReadFirstSheet(chosen.trimmed(), sheets, into, handle, loading);
}

QLabel* MakeLoadingNotice(QWidget* parent) {
  auto* notice = new QLabel(QStringLiteral("데이터를 불러오는 중입니다. 잠시만 기다려 주십시오."), parent);
  notice->setAlignment(Qt::AlignCenter);
  notice->setFrameShape(QFrame::Box);
  notice->setAutoFillBackground(true);
  notice->adjustSize();
  // The text is centred, so this leaves 20 more pixels at each side and 10 above and below.
  notice->resize(notice->width() + 40, notice->height() + 20);
  notice->hide();
  return notice;
}

}  // namespace sheetread
