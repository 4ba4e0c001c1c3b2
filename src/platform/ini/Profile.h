// Private-profile (INI) files with the classic semantics: sections and keys
// compared without regard to case, cp949 text on disk, values read up to 1023 bytes.
#pragma once
#include <QString>
#include <QStringList>

namespace profile {

// The key's value, or `def` when the file, section or key is missing.
QString GetString(const QString& section, const QString& key, const QString& def, const QString& file);

// Sets the key, creating the file, section and key when missing. A null value
// deletes the key. Returns false when the file cannot be written.
bool WriteString(const QString& section, const QString& key, const QString& value, const QString& file);

// Sections of the file, and the keys of one section, in file order.
QStringList Sections(const QString& file);
QStringList Keys(const QString& section, const QString& file);

// Deletes a whole section.
bool DeleteSection(const QString& section, const QString& file);

}  // namespace profile
