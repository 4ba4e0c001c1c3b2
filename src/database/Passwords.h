// Passwords are stored only as salted argon2id hashes.
#pragma once
#include <QString>

namespace database {

QString HashPassword(const QString& password);
bool VerifyPassword(const QString& hash, const QString& password);
// True for a stored value in the hash form (older stores kept plain text).
bool IsPasswordHash(const QString& stored);
// A random password of letters and digits, for new installations.
QString GeneratePassword(int length = 12);

}  // namespace database
