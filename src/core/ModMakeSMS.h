// The hand-off of recipients to the SMS sender program: the recipient file
// SMSData (fixed records of 247 cp949 bytes) in the program folder, then the
// sender started as a process of its own with the one argument that names
// the tenant database and the user.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class Spread;

// Writes one record per grid row whose trimmed phone cell starts with a
// mobile prefix (with checkCol, only rows whose check cell is "1") and
// starts the sender; noRecipient writes one empty record instead. Without
// a recipient it shows the no-recipient message and starts nothing.
bool SendSMSGrid(Spread* grid, int keyCol, int nameCol, int phoneCol, bool noRecipient, int checkCol);
// The same for one recipient (an editor's SMS button).
bool SendSMSOne(const QString& key, const QString& name, const QString& phone);

// Starts Pelliset, or Quorrel for the licensees listed in the installation
// setting SmsWebServiceRegNos; refuses when the program file is missing.
void RunSMSProgram();

// One SMSData record: "S", key 20, name 20, phone 16, 189 blank merge
// bytes and a carriage return.
QByteArray SmsDataRecord(const QString& key, const QString& name, const QString& phone);
bool IsMobilePhone(const QString& phone);

// Tests replace the process start (program path and its arguments).
using SmsProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetSmsProgramStarter(SmsProgramStarter starter);
