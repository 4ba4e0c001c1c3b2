// What both SMS senders do first: refuse a start that is not the main
// client's, and take the program's lock file for as long as they run.
#pragma once
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// "올바른 실행이 아닙니다. ..." (title "문자메시지 실행 실패!!!").
void RefuseSenderStart();
// Takes the lock of `program` (kPellisetProgram, kQuorrelProgram) into
// `lock`. False only when another copy holds it; a lock that cannot be made
// at all (an unwritable folder) stops nothing, as in the main client.
bool TakeSenderLock(const char* program, std::unique_ptr<QLockFile>& lock);

// The session of a sender from the main client's argument: the database from
// fields 0-3, the user from fields 5 (`adminCd`) and 6, the licensee `regNo`
// and, from the installation settings, its engine and password, which never
// travel on the command line.
void SetSenderSession(const QStringList& fields, int adminCd, const QString& regNo);
