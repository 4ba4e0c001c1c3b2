/*
 * Gathers recipients from a grid or a single editor, writes them as fixed-width cp949 records to a
 * file in the program folder and starts a separate sender process. Both sends keep one order: the
 * argument fields are checked before anything is touched, the old file is removed, the recipients
 * are gathered, the new file is written and closed, and RunSMSProgram starts the sender. The
 * licensee number decides which of the two senders runs and which fields its argument carries. The
 * process start itself sits behind a replaceable function.
 */
#include "ModMakeSMS.h"

#include "DBConnect.h"
#include "Globals.h"
#include "ModFuncPublic.h"
#include "InstallSettings.h"
#include "ModIni.h"
#include "ModSpread.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "platform/ini/Cp949.h"
#include "platform/ini/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

namespace {

bool StartSmsProgramProcess(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

SmsProgramStarter& Starter() {
  static SmsProgramStarter starter = StartSmsProgramProcess;
  return starter;
}

// The longest beginning of the text that fits, padded with blanks; a
// double-byte character is never split.
QByteArray Field(const QString& text, int width) {
  QByteArray out;
  for (QChar c : text) {
    const QByteArray bytes = cp949::Encode(QString(c));
    // The width counts bytes, not characters: with 19 of 20 bytes used, a two-byte character would
    // make 21, so the text ends there and one blank fills the field.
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
  // Only the prefix is tested: "010-1234-5678" passes by its "010", and an empty text fails.
  return prefixes.contains(phone.trimmed().left(3));
}

QByteArray SmsDataRecord(const QString& key, const QString& name, const QString& phone) {
  QByteArray r("S");
  r += Field(key, 20);
  r += Field(name, 20);
  // Cut to 15 characters in a field of 16, so a phone of single-byte characters is followed by at
  // least one blank.
  r += Field(phone.left(15), 16);
  r.append(189, ' ');
  r += '\r';
  return r;
}

void SetSmsProgramStarter(SmsProgramStarter starter) {
  Starter() = starter ? std::move(starter) : SmsProgramStarter(StartSmsProgramProcess);
}

namespace {

// The recipient file of an earlier send goes first, whatever follows.
bool RemoveOldFile(BusyGuard& busy) {
  if (!QFile::exists(SmsFile()) || QFile::remove(SmsFile())) return true;
  // The pointer and the busy state go back before the message, which waits for the user.
  SetMousePointer(vbDefault);
  busy.Release();
  DBErrorMessage(75, QStringLiteral("SMSData 파일을 지울 수 없습니다."));
  return false;
}

// Writes the recipient file and starts the sender; false after a reported failure.
// The file holds names and phones: it is made new for its owner alone.
bool WriteAndRun(const QByteArray& data, BusyGuard& busy) {
  try {
    QFile f(SmsFile());
    // NewOnly refuses a file that already exists, so this depends on RemoveOldFile having run
    // first. A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(data) != data.size())
      throw adodb::DbError(75, QStringLiteral("SMSData 파일을 쓸 수 없습니다."));
    f.close();
  } catch (const adodb::DbError& e) {
    SetMousePointer(vbDefault);
    busy.Release();
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
  SetMousePointer(vbDefault);
  busy.Release();
  // The result is dropped: true says that the file was written, even when RunSMSProgram refused to
  // start the sender and has shown why.
  RunSMSProgram();
  return true;
}

void NoRecipient(BusyGuard& busy) {
  SetMousePointer(vbDefault);
  busy.Release();
  MsgBox(QStringLiteral("문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!"), vb::vbOKOnly + vb::vbCritical,
         QStringLiteral("문자메시지"));
}

}  // namespace

bool SendSMSGrid(Spread* grid, int keyCol, int nameCol, int phoneCol, bool noRecipient, int checkCol) {
  if (!CheckSmsCommandFields()) return false;
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  if (!RemoveOldFile(busy)) return false;
  QByteArray data;
  if (noRecipient) {
    data = SmsDataRecord(QString(), QString(), QString());
  } else {
    // A null grid counts as one without rows and ends in the no-recipient message.
    const int rows = grid ? grid->MaxRows() : 0;
    for (int row = 1; row <= rows; ++row) {
      if (checkCol != 0 && GetCellText(grid, checkCol, row) != QLatin1String("1")) continue;
      const QString phone = GetCellText(grid, phoneCol, row);
      if (phone.isEmpty() || !IsMobilePhone(phone)) continue;
      data += SmsDataRecord(GetCellText(grid, keyCol, row), GetCellText(grid, nameCol, row), phone);
    }
    if (data.isEmpty()) {
      NoRecipient(busy);
      return false;
    }
  }
  return WriteAndRun(data, busy);
}

bool SendSMSOne(const QString& key, const QString& name, const QString& phone) {
  if (!CheckSmsCommandFields()) return false;
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  if (!RemoveOldFile(busy)) return false;
  if (phone.trimmed().isEmpty() || !IsMobilePhone(phone.trimmed())) {
    NoRecipient(busy);
    return false;
  }
  return WriteAndRun(SmsDataRecord(key, name, phone), busy);  // written as given, cut to the widths
}

void ShowSmsProgramRunning() {
  MsgBox(QStringLiteral("이미 문자메시지 프로그램이 실행중입니다.!!!\r\n\r\n"
                        "문자메시지 프로그램을 종료후 다시 클릭하여 주십시오..!"),
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("중복실행!!!"));
}

QString SmsProgramLockFile(const QString& program) { return AppPath() + u'/' + program + QStringLiteral(".lock"); }

bool UsesWebServiceSender() {
  // The setting loses its hyphens, "123-45-67890" becoming "1234567890", so gOwnRegNo matches only
  // when it is held without them.
  const QStringList webService =
      InstallSetting(QStringLiteral("SmsWebServiceRegNos")).remove(u'-').split(u',', Qt::SkipEmptyParts);
  return !gOwnRegNo.isEmpty() && webService.contains(gOwnRegNo);
}

// The empty fifth field keeps the later ones in place: a line reads
// name■server■port■login■■7■user, followed by the licensee number for Pelliset.
QStringList SmsCommandFields(bool webService) {
  // The password never travels on the command line.
  QStringList fields{gDBName, gDBServer, gDBPort, gDBUser, QString(), QString::number(gAdminCd), gAdminNm};
  if (!webService) fields << gOwnRegNo;
  return fields;
}

QString SmsCommandLine(bool webService) { return SmsCommandFields(webService).join(QChar(kSmsFieldSeparator)); }

bool CheckSmsCommandFields() {
  for (const QString& field : SmsCommandFields(UsesWebServiceSender()))
    if (field.contains(QChar(kSmsFieldSeparator))) {
      MsgBox(QStringLiteral("문자메시지 실행 실패 : 사용자명 또는 접속정보에 사용할 수 없는 문자(■)가 있습니다."),
             vb::vbOKOnly + vb::vbCritical, QStringLiteral("문자메시지"));
      return false;
    }
  return true;
}

bool RunSMSProgram() {
  const bool web = UsesWebServiceSender();
  const QString name = QString::fromLatin1(web ? kQuorrelProgram : kPellisetProgram);
  // Beside the programs, which a packaged installation keeps apart from its data.
  const QString program = profile::ProgramFilesFolder() + u'/' + name;
  if (!QFileInfo::exists(program)) {
    MsgBox(QStringLiteral("문자메시지 발송 프로그램이 없습니다.!!! 프로그램을 종료하신후 수동업데이트를 하시길 바랍니다.!"),
           vb::vbOKOnly + vb::vbCritical, QStringLiteral("프로그램 UPDATE"));
    return false;
  }
  // A running sender holds its lock; taking it here only asks, and lets go
  // at once so that the new sender can take it.
  {
    QLockFile running(SmsProgramLockFile(name));
    // Only LockFailedError means that another process holds the lock. Other errors, such as a
    // folder that cannot be written, do not stop the start.
    if (!running.tryLock(0) && running.error() == QLockFile::LockFailedError) {
      ShowSmsProgramRunning();
      return false;
    }
  }
  // Checked again because RunSMSProgram can also be called on its own, without the check that both
  // sends make first.
  if (!CheckSmsCommandFields()) return false;
  if (!Starter()(program, {SmsCommandLine(web)})) {
    DBErrorMessage(53, QStringLiteral("문자메시지 발송 프로그램을 실행할 수 없습니다."));
    return false;
  }
  return true;
}
