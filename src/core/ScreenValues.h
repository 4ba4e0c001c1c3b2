// Values as the screens show and read them: amounts in won, the hidden Tag of
// a control, and a control of another screen found by its name.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

// How an amount of 0 is shown: blank (the "#,###,###" money fields) or "0".
enum class WonZero { Blank, Shown };

// Whole won with thousands separators: "1,234,500", "-2,000".
QString Won(qint64 amount, WonZero zero = WonZero::Blank);
// A count the same way, 0 shown: "1,234".
QString GroupedNumber(qint64 n);

// An amount as shown read back: empty is 0, thousands separators are taken;
// a text that is no number throws the conversion error (13).
double ReadAmount(const QString& text);
// The same, rounded half away from zero to the won.
qint64 ReadWon(const QString& text);

// A number typed in a field as its plain digits ("1,200,000" as "1200000"),
// or NULL when blank; a text that is no number throws.
QVariant AmountOrNull(const QString& text);

// Keys and numbers bound where NULL stands for "none", the NULL typed as a
// whole number so that both engines bind it alike.
// A session or row key; 0 is none.
QVariant KeyOrNull(qint64 key);
// A key held as text (a picker's Tag, say); blank, or no whole number, is none.
QVariant KeyOrNull(const QString& text);
// A number typed in a field, thousands separators taken; blank is NULL, and a
// text that is no number throws.
QVariant NumberOrNull(const QString& text);

// The "Tag" of a control: the hidden value beside what it shows (a key, a
// code, the last accepted text). Untrimmed, as stored.
QString TagOf(const QObject* control);
void SetTagOf(QObject* control, const QString& tag);

// A control of another screen by its object name ("TxtTax1(4)"); null when
// that screen has none.
template <class T>
T* Child(QObject* form, const QString& name) {
  return form ? form->findChild<T*>(name) : nullptr;
}
