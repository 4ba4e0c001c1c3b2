/*
 * Turns the fixed-length records of the recipient file into grid rows. The number of records comes
 * from the file size alone, so no scan is needed before reading. ReadSMSFile lets ReadSMSFileInto
 * append to the group grid, then sets the counters from the grid's row total and reports a failure
 * or the malformed records. CountSMSFile looks at the same file without a grid and returns a plain
 * count.
 */
#include "sms_sender/UserSMSFileRead.h"

#include "core/DecimalText.h"
#include "core/Globals.h"
#include "core/ModIni.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SmsRecord.h"
#include "sms_sender/frmSMSMain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

namespace {

constexpr int kSmsProgressStep = 500;

bool SmsMobilePrefix(const QString& phone) {
  static const QStringList prefixes = {"010", "011", "013", "016", "017", "018", "019"};
  // Compares the first three characters, dash included: "02-555-6666" gives "02-" and is turned
  // down.
  return prefixes.contains(phone.left(3));
}

void ReportUnreadable(const QString& path, const QString& reason) {
  MsgBox(QStringLiteral("수신자 파일 확인 : ") + path + QStringLiteral(" 파일을 읽을 수 없습니다.\r\n\r\n") + reason,
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지"));
}

QString SmsCount(int n) { return QLocale(QLocale::Korean).toString(n); }

}  // namespace

QString SmsFilePath() { return AppPath() + QStringLiteral("/SMSData"); }

int CountSMSFile() {
  const QString path = SmsFilePath();
  if (!QFileInfo::exists(path)) return 0;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ReportUnreadable(path, f.errorString());
    return 0;
  }
  // The division drops a part record at the end: 347 bytes count as 1 record.
  int n = int(f.size() / kSmsRecordBytes);
  if (n == 1) {
    const QByteArray first = f.read(kSmsRecordBytes);
    if (first.size() < kSmsRecordBytes) {
      ReportUnreadable(path, f.errorString());
      return 0;
    }
    if (SmsRecordField(first.constData(), 2).isEmpty()) n = 0;  // the empty record
  }
  return n;
}

SmsFileRead ReadSMSFileInto(const QString& path, Spread* grid, QLabel* progress) {
  SmsFileRead out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    out.error = f.errorString();
    return out;
  }
  out.records = int(f.size() / kSmsRecordBytes);
  const QString total = SmsCount(out.records);
  const int first = grid->MaxRows();
  grid->SetReDraw(false);
  // Room for the whole file is made at once and cut back after the loop. With 4 records, one of
  // them a landline, an empty grid grows to 4 rows and ends with 3.
  grid->SetMaxRows(first + out.records);
  int row = first;
  QByteArray record(kSmsRecordBytes, Qt::Uninitialized);
  for (int i = 1; i <= out.records; ++i) {
    // Now and then, not per record: the label shows how far the read is.
    if (progress && (i % kSmsProgressStep == 0 || i == out.records)) {
      progress->setText(SmsCount(i) + QStringLiteral(" / ") + total + QStringLiteral("건의 데이터를 가져 오는중...."));
      progress->repaint();
    }
    // A short read leaves the loop but not the function, so the grid is still cut to its filled
    // rows and drawn again.
    if (f.read(record.data(), kSmsRecordBytes) != kSmsRecordBytes) {
      out.error = f.errorString();
      break;
    }
    QString values[kSmsRecordFields];
    if (!ReadSmsRecord(record.constData(), values)) {
      ++out.malformed;
      continue;
    }
    // A number with another prefix is left out silently: it counts neither as a row nor as
    // malformed.
    if (!SmsMobilePrefix(values[2])) continue;
    ++row;
    grid->SetText(1, row, QStringLiteral("1"));
    // Column 1 holds the selection and column 2 is not written here, so field 0 goes to column 3.
    for (int k = 0; k < kSmsRecordFields; ++k)
      if (!values[k].isEmpty()) grid->SetText(k + 3, row, values[k]);
  }
  out.rows = row - first;
  grid->SetMaxRows(row);
  grid->SetReDraw(true);
  return out;
}

int ReadSMSFile(frmSMSMain& w) {
  const QString path = SmsFilePath();
  if (!QFileInfo::exists(path)) return 0;
  SetMousePointer(vbHourglass);
  const SmsFileRead read = ReadSMSFileInto(path, w.fpSpreadGroupSend, w.LblGroupRead);
  // Taken from the grid, not from read.rows, so rows that were there before count too.
  const int rows = w.fpSpreadGroupSend->MaxRows();
  for (int i : {1, 2}) {
    // "#,###,###": no rows is an empty number before "건".
    w.lblGroupInfor(i)->setText(decimal::Decimal::FromInt(rows).ToGrouped(true) + QStringLiteral("건"));
    w.lblGroupInfor(i)->setProperty("Tag", rows);
  }
  SetMousePointer(vbDefault);
  if (!read.error.isEmpty()) {
    ReportUnreadable(path, read.error);
    return -1;
  }
  if (read.malformed > 0)
    MsgBox(QStringLiteral("수신자 파일 확인 : 형식이 맞지 않는 %1건은 제외하였습니다.").arg(SmsCount(read.malformed)),
           vb::vbOKOnly + vb::vbExclamation, QStringLiteral("문자메시지"));
  return read.rows;
}
