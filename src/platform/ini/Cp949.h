// Text in the Korean ANSI code page (cp949): conversion and byte counts.
#pragma once
#include <QByteArray>
#include <QString>

namespace cp949 {

QByteArray Encode(const QString& text);   // characters cp949 lacks become '?'
QString Decode(const QByteArray& bytes);  // invalid bytes are dropped
// Bytes the text takes in cp949 (1 for ASCII, 2 for a Hangul syllable).
int ByteCount(const QString& text);
// The longest leading part of the text that fits in maxBytes, never cutting a character.
QString Truncate(const QString& text, int maxBytes);

}  // namespace cp949
