#include "ModMakeSMS.h"

#include "DBConnect.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "ModIni.h"
#include "ModSpread.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "platform/ini/Cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

SmsProgramStarter& Starter() {
  static SmsProgramStarter starter = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  return starter;
}

// The longest beginning of the text that fits, padded with blanks; a
// double-byte character is never split.
QByteArray Field(const QString& text, int width) {
  QByteArray out;
  for (QChar c : text) {
    const QByteArray bytes = cp949::Encode(QString(c));
    if (out.size() + bytes.size() > width) break;
    out += bytes;
  }
  out.append(width - out.size(), ' ');
  return out;
}

QString SmsFile() { return AppPath() + QStringLiteral("/SMSData"); }

}  // namespace

bool IsMobilePhone(const QString& phone) {
  static const QStringList prefixes = {"010", "011", "016", "017", "018", "019"};
  return prefixes.contains(phone.trimmed().left(3));
}

QByteArray SmsDataRecord(const QString& key, const QString& name, const QString& phone) {
  QByteArray r("S");
  r += Field(key, 20);
  r += Field(name, 20);
  r += Field(phone.left(15), 16);
  r.append(189, ' ');
  r += '\r';
  return r;
}

void SetSmsProgramStarter(SmsProgramStarter starter) { Starter() = std::move(starter); }

namespace {

// The recipient file of an earlier send goes first, whatever follows.
bool RemoveOldFile() {
  if (!QFile::exists(SmsFile()) || QFile::remove(SmsFile())) return true;
  SetMousePointer(vbDefault);
  gBusy = 0;
  DBErrorMessage(75, QStringLiteral("SMSData 파일을 지울 수 없습니다."));
  return false;
}

// Writes the recipient file and starts the sender; false after a reported failure.
bool WriteAndRun(const QByteArray& data) {
  try {
    QFile f(SmsFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
      throw adodb::DbError(75, QStringLiteral("SMSData 파일을 쓸 수 없습니다."));
    f.close();
  } catch (const adodb::DbError& e) {
    SetMousePointer(vbDefault);
    gBusy = 0;
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
  SetMousePointer(vbDefault);
  gBusy = 0;
  RunSMSProgram();
  return true;
}

void NoRecipient() {
  SetMousePointer(vbDefault);
  gBusy = 0;
  MsgBox(QStringLiteral("문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!"), vb::vbOKOnly + vb::vbCritical,
         QStringLiteral("문자메시지"));
}

}  // namespace

bool SendSMSGrid(Spread* grid, int keyCol, int nameCol, int phoneCol, bool noRecipient, int checkCol) {
  gBusy = -1;
  SetMousePointer(vbHourglass);
  if (!RemoveOldFile()) return false;
  QByteArray data;
  if (noRecipient) {
    data = SmsDataRecord(QString(), QString(), QString());
  } else {
    const int rows = grid ? grid->MaxRows() : 0;
    for (int row = 1; row <= rows; ++row) {
      if (checkCol != 0 && GetCellText(grid, checkCol, row) != QLatin1String("1")) continue;
      const QString phone = GetCellText(grid, phoneCol, row);
      if (phone.isEmpty() || !IsMobilePhone(phone)) continue;
      data += SmsDataRecord(GetCellText(grid, keyCol, row), GetCellText(grid, nameCol, row), phone);
    }
    if (data.isEmpty()) {
      NoRecipient();
      return false;
    }
  }
  return WriteAndRun(data);
}

bool SendSMSOne(const QString& key, const QString& name, const QString& phone) {
  gBusy = -1;
  SetMousePointer(vbHourglass);
  if (!RemoveOldFile()) return false;
  if (phone.trimmed().isEmpty() || !IsMobilePhone(phone.trimmed())) {
    NoRecipient();
    return false;
  }
  return WriteAndRun(SmsDataRecord(key.trimmed(), name.trimmed(), phone.trimmed()));
}

void RunSMSProgram() {
  const QStringList webService =
      InstallSetting(QStringLiteral("SmsWebServiceRegNos")).remove(u'-').split(u',', Qt::SkipEmptyParts);
  const bool web = !gOwnRegNo.isEmpty() && webService.contains(gOwnRegNo);
  const QString program = AppPath() + (web ? QStringLiteral("/Quorrel") : QStringLiteral("/Pelliset"));
  if (!QFileInfo::exists(program)) {
    MsgBox(QStringLiteral("문자메시지 발송 프로그램이 없습니다.!!! 프로그램을 종료하신후 수동업데이트를 하시길 바랍니다.!"),
           vb::vbOKOnly + vb::vbCritical, QStringLiteral("프로그램 UPDATE"));
    return;
  }
  // The password never travels on the command line.
  QStringList fields{gDBName, gDBServer, gDBPort, gDBUser, QString(), QString::number(gAdminCd), gAdminNm};
  if (!web) fields << gOwnRegNo;
  if (!Starter()(program, {fields.join(QChar(0x25A0))}))
    DBErrorMessage(53, QStringLiteral("문자메시지 발송 프로그램을 실행할 수 없습니다."));
}
