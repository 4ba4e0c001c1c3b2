// Shared input helpers of the screens: busy flag, Enter navigation, required
// and date checks, byte limits, live masks while typing, and the business
// registration number check.
//
// The masks are called from a box's textChanged handler; each gives the same
// text on its own output, so the change its own write causes settles at once.
#pragma once
#include <QColor>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The ground of a focused white text box in the editors and the login.
inline const QColor kFocusTint{255, 224, 192};

// --- busy state, keys and selection -----------------------------------------

// gBusy := flag; -1 shows the hourglass on the form, 0 its default pointer.
void SetBusy(int flag, QWidget* form);

// gBusy held for one scope: raised (with the hourglass on `form`, when given)
// on construction and put back as it was on every way out, a return or an
// exception alike. Work that changes amounts recalculates after the scope,
// since the handlers it would trigger do nothing while the flag is up.
class BusyGuard {
 public:
  explicit BusyGuard(QWidget* form = nullptr);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  // Raises the flag again after an error report inside the scope took it down.
  void Renew();
  // Takes the flag (and the form's hourglass) down now, an outer scope's
  // too: for a message the user answers, or handlers that must run, before
  // the scope ends. The scope's end then does nothing; Renew raises it again.
  void Release();

 private:
  int previous_;
  bool released_ = false;
  bool formWasWaiting_ = false;  // the form showed an outer scope's hourglass
  QPointer<QWidget> form_;  // a form closed inside the scope is left alone
};

// Character codes handed to the key handlers (0 swallows the key).
constexpr int kKeyBack = 8, kKeyTab = 9, kKeyEnter = 13;

// On Enter gives `next` the focus and swallows the key; other keys pass. A
// control that cannot take the focus is reported and the key left alone.
void EnterToNext(int& keyAscii, QWidget* next);
// On Enter appends a line break at the end of the memo and swallows the key.
void EnterNewLine(int& keyAscii, QPlainTextEdit* box);
// Keeps "-", ".", "/", the digits, Enter, Tab and Backspace; any other key becomes 0.
void NumericKeyOnly(int& keyAscii);
// The same for phone numbers: "-" and the digits, Enter, Tab and Backspace.
void PhoneKeyOnly(int& keyAscii);
// Selects from the start over the length of the trimmed text (trailing
// blanks of fixed-width values stay unselected).
void SelectAllText(QLineEdit* box);
void SelectAllText(QPlainTextEdit* box);

// Keyboard input language while the field has the focus.
enum class InputMode { Unchanged, Korean, Latin, Off };
void SetInputMode(QWidget* field, InputMode mode);

// --- checks -------------------------------------------------------------------

// False, with the field's message and the focus in the box, when the trimmed text is empty.
bool CheckRequired(QLineEdit* box, const QString& fieldName);
bool CheckRequired(QPlainTextEdit* box, const QString& fieldName);
// The same for a field that a picker fills: its text names nothing unless
// the picker put the key into its Tag, so an empty Tag counts as empty.
bool CheckRequiredPicked(QLineEdit* box, const QString& fieldName);
// True for an empty box or a valid "YYYY-MM-DD"; otherwise clears the box,
// focuses it, shows the date-format message and returns false.
bool CheckDateText(QLineEdit* box);
// True for an empty box or a valid "HH:MM" (00:00 to 23:59); otherwise clears
// the box, focuses it, shows the time-format message and returns false.
bool CheckTimeText(QLineEdit* box);
// A date field as it is typed: the date mask once the text is longer than
// seven characters; at ten characters, true for a valid "YYYY-MM-DD", while
// an invalid one is emptied with "올바른 일시가 아닙니다. ..." titled "잘못된 일시"
// and keeps the focus. False while the date is not complete.
bool TypedDateComplete(QLineEdit* box);

// Keeps the box within `maxBytes` cp949 bytes: characters just before the
// caret are taken back, as the user's own Backspaces would, and a text that
// the program wrote over the limit is cut at its end. Only this box changes.
void LimitBytes(QLineEdit* box, int maxBytes);
void LimitBytes(QPlainTextEdit* box, int maxBytes);
// The same where a line break counts `lineBreakBytes` (2: it is sent as CR LF).
void LimitBytesCrLf(QPlainTextEdit* box, int maxBytes, int lineBreakBytes = 2);
// cp949 bytes of the text with each line break counted as CR LF.
int CrLfByteCount(const QString& text);

// --- live masks -----------------------------------------------------------------

// "#,##0" while typing, caret at the end; a text that is no number stays.
void FormatThousands(QLineEdit* box);
// Mode "0" time HH:MM..., "1" date YY-MM-DD, "2" resident number 000000-0...,
// "3" business number 000-00-0...; the caret keeps its place.
void MaskInput(QLineEdit* box, const QString& mode);
// Eight digits become "YYYY-MM-DD"; typed separators are dropped.
void MaskDateInput(QLineEdit* box);
// Four digits become "HH:MM"; typed separators are dropped.
void MaskDigitsInput(QLineEdit* box);
// Korean telephone numbers by digit count and prefix ("02", "0505").
void MaskPhoneNo(QLineEdit* box);
// The same, where `own0505` false gives 11 digits beginning "0505" the groups
// of every other 11-digit number (the SMS sender's boxes).
void MaskPhoneNumber(QLineEdit* box, bool own0505);
// The text MaskPhoneNumber would leave in a box holding `typed`.
QString PhoneNumberMasked(const QString& typed, bool own0505);
// Registration numbers: 10 digits 3-2-5, 11 to 13 digits 6 and the rest.
void MaskRegNo(QLineEdit* box);

// --- conversions ----------------------------------------------------------------

// The box's number (rounded to four decimals), 0 for an empty or non-numeric text.
double TextToCurrency(QLineEdit* box);
// cp949 byte length of the text.
int LenAnsiBytes(const QString& text);
// `length` cp949 bytes from the 1-based byte `start`, back as text.
QString MidAnsiByte(const QString& text, int start, int length);
// The ASCII digits of the text, in order.
QString DigitsOnly(const QString& text);
// The line break of message texts.
inline const QString kCrlf = QStringLiteral("\r\n");

// The text without its blanks.
QString NoBlanks(QString text);


// --- registration numbers -------------------------------------------------------

// Business registration number: exactly ten ASCII digits (other characters
// ignored) with the right check digit.
bool CheckBizRegNo(const QString& number);
