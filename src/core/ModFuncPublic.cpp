/*
 * Shared helpers for input screens: a busy state with its hourglass, key filters, field checks,
 * byte limits, live masks and text conversions. KeyAsciiOf turns a key event into a character
 * code, and the key functions take such a code by reference and set it to 0 to swallow the key.
 * The masks strip separators from the box's text, regroup it and write it back through WriteText,
 * which skips equal text so that a change handler calling the mask again comes to rest. Byte
 * limits measure text in cp949, where a Korean syllable takes two bytes.
 */
#include "ModFuncPublic.h"
#include "KeyAscii.h"

#include "DecimalText.h"
#include "ErrorTrap.h"
#include "Globals.h"
#include "platform/db/DbError.h"
#include "platform/forms/MsgBox.h"
#include "platform/ini/Cp949.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QWidget>
#include <vector>

using decimal::Decimal;

namespace {

constexpr long kErrInvalidCall = 5;

// True for an empty string too; the callers also test the length. Only "0" to "9" pass, not the
// digits of other scripts.
bool IsAsciiDigits(const QString& s) {
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Writes the text only when it differs (the write re-enters the change
// handler), then sets the caret; QLineEdit clamps a caret beyond the end.
void WriteText(QLineEdit* box, const QString& text, int caret) {
  if (box->text() != text) box->setText(text);
  box->setCursorPosition(caret);
}

// "0000-0000": the stripped text cut into groups of these sizes, the last
// group taking the rest.
QString Groups(const QString& s, std::initializer_list<int> sizes) {
  QString out;
  int pos = 0;
  int k = 0;
  const int last = int(sizes.size()) - 1;
  for (int size : sizes) {
    if (k > 0) out += u'-';
    // Text shorter than the sizes still gets its dashes: "12345" cut by {2, 2, 2} gives "12-34-5".
    out += k == last ? s.mid(pos) : s.mid(pos, size);
    pos += size;
    ++k;
  }
  return out;
}

// Blanks inside the number stay, so such a text fails the digit test of the masks and is left as
// typed.
QString StripPhone(const QString& text) {
  QString s = text;
  s.remove(u'-');
  s = s.trimmed();
  s.remove(u')');
  return s;
}

QString StripDate(const QString& text) {
  static const QString separators = QStringLiteral(":-.,;/|+()[]^*`");
  QString s;
  for (QChar c : text)
    if (!separators.contains(c)) s += c;
  return s;
}

// cp949 bytes of each character; a surrogate pair counts as one character.
struct CharSizes {
  // Parallel lists with one entry per character: its first index in the text and its size in
  // bytes. total is the sum of bytes.
  std::vector<int> start, bytes;
  int total = 0;
};

CharSizes SizesOf(const QString& text, int lineBreakBytes = 1) {
  CharSizes out;
  for (int i = 0; i < text.size();) {
    // Where a line break has a size of its own, a CR LF pair is one line
    // break, taken back whole.
    const bool pair = lineBreakBytes > 1 && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    const int len = pair || (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    // With lineBreakBytes 2, "가a" followed by a line feed measures 2 + 1 + 2 = 5 bytes.
    const int b = pair || text[i] == u'\n' || (lineBreakBytes > 1 && text[i] == u'\r') ? lineBreakBytes
                  : text[i].unicode() < 0x80                                           ? 1
                                                                                     : cp949::ByteCount(text.mid(i, len));
    out.start.push_back(i);
    out.bytes.push_back(b);
    out.total += b;
    i += len;
  }
  return out;
}

// The text within maxBytes: characters before `caret` go first (as repeated
// Backspaces), then the end. `caret` follows the removals.
QString FitBytes(const QString& text, int maxBytes, int& caret, int lineBreakBytes = 1) {
  CharSizes sizes = SizesOf(text, lineBreakBytes);
  // A text that fits returns before the caret is touched.
  if (sizes.total <= maxBytes) return text;
  QString out = text;
  int total = sizes.total;
  // Goes from back to front, so the start offsets of the characters still to be visited stay valid
  // after a removal. "abcde" with the caret at 3 and a limit of 3 loses "c", then "b", and becomes
  // "ade" with the caret at 1.
  for (int k = int(sizes.start.size()) - 1; k >= 0 && total > maxBytes; --k) {
    const int begin = sizes.start[k];
    const int end = k + 1 < int(sizes.start.size()) ? sizes.start[k + 1] : int(text.size());
    if (end > caret) continue;  // after the caret: kept in this pass
    out.remove(begin, end - begin);
    caret -= end - begin;
    total -= sizes.bytes[k];
  }
  // Reached when nothing is left before the caret. "abcde" with the caret at 1 and a limit of 2
  // first loses "a", then is cut to "bc".
  if (total > maxBytes) {
    // Still too long after the caret pass: the longest leading part that fits.
    const CharSizes rest = SizesOf(out, lineBreakBytes);
    int keep = 0, bytes = 0;
    for (size_t k = 0; k < rest.start.size() && bytes + rest.bytes[k] <= maxBytes; ++k) {
      bytes += rest.bytes[k];
      // Cuts at the start of the next character, so neither a surrogate pair nor a line break
      // counted as a pair is split.
      keep = k + 1 < rest.start.size() ? rest.start[k + 1] : int(out.size());
    }
    out.truncate(keep);
  }
  caret = std::min(caret, int(out.size()));
  return out;
}

}  // namespace

// --- busy state, keys and selection -----------------------------------------

void SetBusy(int flag, QWidget* form) {
  // -1 means busy and 0 idle; another value is stored but leaves the cursor alone.
  gBusy = flag;
  if (!form) return;
  if (flag == -1) form->setCursor(Qt::WaitCursor);
  else if (flag == 0) form->unsetCursor();
}

// The previous state is read in the initializers, before SetBusy overwrites it. WA_SetCursor tells
// whether the form has a cursor of its own, since cursor() otherwise reports the one inherited
// from its parent.
BusyGuard::BusyGuard(QWidget* form)
    : previous_(gBusy),
      form_(form),
      formWasWaiting_(form && form->testAttribute(Qt::WA_SetCursor) && form->cursor().shape() == Qt::WaitCursor) {
  SetBusy(-1, form);
}

// Arms the guard again after Release, so the destructor cleans up once more.
void BusyGuard::Renew() {
  released_ = false;
  SetBusy(-1, form_);
}

// Goes idle at once, even inside an outer guard, and leaves the destructor nothing to do.
void BusyGuard::Release() {
  if (released_) return;
  released_ = true;
  SetBusy(0, form_);
}

BusyGuard::~BusyGuard() {
  if (released_) return;
  // An outer guard keeps its hourglass; the outermost one takes it away, and
  // an inner one on a form the outer scope left alone takes its own.
  if (previous_ == 0) {
    SetBusy(0, form_);
    return;
  }
  // With an outer guard on form A and this one on form B, the state stays busy and only B loses
  // its hourglass; on A itself the cursor was already waiting and stays.
  gBusy = previous_;
  if (form_ && !formWasWaiting_) form_->unsetCursor();
}

void EnterToNext(int& keyAscii, QWidget* next) {
  Trap([&] {
    if (keyAscii != kKeyEnter) return;
    // isVisibleTo asks whether the field would show once its window does, so a window not yet
    // shown is no obstacle. On this error the key is not swallowed.
    if (!next || !next->isEnabled() || !next->isVisibleTo(next->window()))
      throw adodb::DbError(kErrInvalidCall, QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다."));
    next->setFocus(Qt::OtherFocusReason);
    keyAscii = 0;
  });
}

// The break goes to the end of the text, wherever the caret was, and the caret follows it. The key
// is then zeroed so that it need not add a second break.
void EnterNewLine(int& keyAscii, QPlainTextEdit* box) {
  Trap([&] {
    if (keyAscii != kKeyEnter || !box) return;
    QTextCursor c = box->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n"));
    box->setTextCursor(c);
    keyAscii = 0;
  });
}

void NumericKeyOnly(int& keyAscii) {
  // Codes 45 to 57 are "-", ".", "/" and the digits.
  const bool keep = (keyAscii >= 45 && keyAscii <= 57) || keyAscii == kKeyEnter || keyAscii == kKeyTab ||
                    keyAscii == kKeyBack;
  if (!keep) keyAscii = 0;
}

void PhoneKeyOnly(int& keyAscii) {
  if (keyAscii == 46 || keyAscii == 47) keyAscii = 0;  // "." and "/"
  else NumericKeyOnly(keyAscii);
}

void SelectAllText(QLineEdit* box) {
  Trap([&] {
    if (!box) return;
    box->setSelection(0, int(box->text().trimmed().size()));
  });
}

void SelectAllText(QPlainTextEdit* box) {
  Trap([&] {
    if (!box) return;
    QTextCursor c = box->textCursor();
    c.setPosition(0);
    c.setPosition(int(box->toPlainText().trimmed().size()), QTextCursor::KeepAnchor);
    box->setTextCursor(c);
  });
}

void SetInputMode(QWidget* field, InputMode mode) {
  if (!field || mode == InputMode::Unchanged) return;
  Qt::InputMethodHints hints = field->inputMethodHints();
  // Clears the hints of an earlier mode first, so going from Off to Latin leaves no Latin-only
  // restriction behind.
  hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  field->setAttribute(Qt::WA_InputMethodEnabled, mode != InputMode::Off);
  if (mode == InputMode::Latin) hints |= Qt::ImhPreferLatin;
  if (mode == InputMode::Off) hints |= Qt::ImhLatinOnly | Qt::ImhNoPredictiveText;
  field->setInputMethodHints(hints);
}

// --- checks -------------------------------------------------------------------

namespace {

// Returns false in every case, so the checks can chain it behind "||": it runs only when the field
// is blank, and its result becomes theirs.
bool RequiredFailed(QWidget* box, const QString& fieldName) {
  MsgBox(fieldName + QStringLiteral("은(는) 필수항목입니다. 반드시 입력하여 주십시오."), vb::vbCritical, fieldName);
  box->setFocus(Qt::OtherFocusReason);
  return false;
}

}  // namespace

bool CheckRequired(QLineEdit* box, const QString& fieldName) {
  bool result = false;
  Trap([&] {
    // This return leaves only the lambda; the function then answers with the initial false.
    if (!box) return;
    result = !box->text().trimmed().isEmpty() || RequiredFailed(box, fieldName);
  });
  return result;
}

bool CheckRequired(QPlainTextEdit* box, const QString& fieldName) {
  bool result = false;
  Trap([&] {
    if (!box) return;
    result = !box->toPlainText().trimmed().isEmpty() || RequiredFailed(box, fieldName);
  });
  return result;
}

bool CheckRequiredPicked(QLineEdit* box, const QString& fieldName) {
  bool result = false;
  Trap([&] {
    if (!box) return;
    // Tests the "Tag" property instead of the visible text, so a name typed without a Tag being
    // set does not pass.
    result = !box->property("Tag").toString().trimmed().isEmpty() || RequiredFailed(box, fieldName);
  });
  return result;
}

// An empty box passes, so a required date needs CheckRequired as well. The pattern demands leading
// zeros, and QDate turns down days that do not exist, such as 2023-02-30.
bool CheckDateText(QLineEdit* box) {
  static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QString t = box->text().trimmed();
  if (t.isEmpty()) return true;
  if (form.match(t).hasMatch() && QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid()) return true;
  box->clear();
  box->setFocus(Qt::OtherFocusReason);
  MsgBox(QStringLiteral("잘못된 날짜형식 : 올바른 날짜형식이 아닙니다. 다시 확인하여 주십시오."), vb::vbCritical,
         QStringLiteral("잘못된 날짜형식"));
  return false;
}

// Accepts 00:00 to 23:59 with two-digit hours, so "9:30" and "24:00" fail; empty passes.
bool CheckTimeText(QLineEdit* box) {
  static const QRegularExpression form(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
  const QString t = box->text().trimmed();
  if (t.isEmpty() || form.match(t).hasMatch()) return true;
  box->clear();
  box->setFocus(Qt::OtherFocusReason);
  MsgBox(QStringLiteral("잘못된 시간형식 : 올바른 시간형식이 아닙니다. 다시 확인하여 주십시오."), vb::vbCritical,
         QStringLiteral("잘못된 시간형식"));
  return false;
}

bool TypedDateComplete(QLineEdit* box) {
  // "20240315" becomes "2024-03-15" here and so reaches the ten characters tested next. A shorter
  // text returns false without a message, as typing may still go on.
  if (box->text().trimmed().size() > 7) MaskDateInput(box);
  const QString t = box->text().trimmed();
  if (t.size() != 10) return false;
  if (QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid()) return true;
  MsgBox(QStringLiteral("올바른 일시가 아닙니다. 다시 입력하여 주십시오.! 형식 (YYYY-MM-DD)"), vb::vbOKOnly + vb::vbCritical,
         QStringLiteral("잘못된 일시"));
  box->clear();
  box->setFocus();
  return false;
}

void LimitBytes(QLineEdit* box, int maxBytes) {
  Trap([&] {
    if (!box) return;
    int caret = box->cursorPosition();
    const QString fitted = FitBytes(box->text(), maxBytes, caret);
    if (fitted != box->text()) WriteText(box, fitted, caret);
  });
}

// Text "a", line feed, "b" is 3 bytes in cp949 plus 1 for the added CR, so 4; written with CR LF
// it is 4 already.
int CrLfByteCount(const QString& text) {
  // A line break is 2 bytes however it is written (LF, CR LF or CR alone):
  // LF alone gains its CR, CR alone its LF, a CR LF pair is counted as it is.
  int breaks = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++breaks;
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) ++breaks;
  }
  return cp949::ByteCount(text) + breaks;
}

void LimitBytes(QPlainTextEdit* box, int maxBytes) { LimitBytesCrLf(box, maxBytes, 1); }

void LimitBytesCrLf(QPlainTextEdit* box, int maxBytes, int lineBreakBytes) {
  Trap([&] {
    if (!box) return;
    const QString text = box->toPlainText();
    int caret = box->textCursor().position();
    const QString fitted = FitBytes(text, maxBytes, caret, lineBreakBytes);
    // Stopping here when nothing was cut ends the recursion that setPlainText would otherwise
    // start through a change handler.
    if (fitted == text) return;
    box->setPlainText(fitted);
    QTextCursor c = box->textCursor();
    // setPlainText puts the caret at the start, so it is set again from the position FitBytes
    // worked out.
    c.setPosition(caret);
    box->setTextCursor(c);
  });
}

// --- live masks -----------------------------------------------------------------

void FormatThousands(QLineEdit* box) {
  Trap([&] {
    if (!box) return;
    // Comes before the parse, so the caret goes to the end even when the text is no number and
    // stays as typed.
    box->setCursorPosition(int(box->text().size()));
    Decimal d;
    if (!Decimal::Parse(box->text(), d)) return;
    const QString grouped = d.ToGrouped(false);
    WriteText(box, grouped, int(grouped.size()));
  });
}

// Regroups from the bare characters each time, so deleting below a group's threshold also drops
// its separator. Mode "0" gives 12:34, "1" gives 12-34-56, "2" splits after six characters and "3"
// groups by 3, 2 and 5. The caret normally keeps its position.
void MaskInput(QLineEdit* box, const QString& mode) {
  Trap([&] {
    if (!box) return;
    const int p = box->cursorPosition();
    QString s = box->text();
    s.remove(u':');
    s.remove(u'-');
    const int n = int(s.size());
    QString out = s;
    int caret = p;
    if (mode == QLatin1String("0")) {
      if (n >= 3) {
        out = s.left(2) + u':' + s.mid(2);
        // The third character typed at the end turns "123" into "12:3"; the caret moves from 3 to
        // 4 to stay behind it. The other modes do the same where a new separator appears.
        if (p == 3 && n == 3) caret = 4;
      }
    } else if (mode == QLatin1String("1")) {
      if (n >= 3 && n <= 4) {
        out = Groups(s, {2, 2});
        if (p == 3 && n == 3) caret = 4;
      } else if (n >= 5 && n <= 6) {
        out = Groups(s, {2, 2, 2});
        if (p == 6 && n == 5) caret = 7;
      }
    } else if (mode == QLatin1String("2")) {
      if (n >= 7) {
        out = Groups(s, {6, 7});
        if (p == 7 && n == 7) caret = 8;
      }
    } else if (mode == QLatin1String("3")) {
      if (n >= 4 && n <= 5) {
        out = Groups(s, {3, 2});
        if (p == 4 && n == 4) caret = 5;
      } else if (n >= 6) {
        out = Groups(s, {3, 2, 5});
        if (p == 7 && n == 6) caret = 8;
      }
    }
    WriteText(box, out, caret);
  });
}

// Eight digits become a dashed date; any other text is written back without separators, so
// "2024-03" turns into "202403". Caret 10 is the end of a full date.
void MaskDateInput(QLineEdit* box) {
  const QString s = StripDate(box->text());
  const QString out = s.size() == 8 && IsAsciiDigits(s) ? s.left(4) + u'-' + s.mid(4, 2) + u'-' + s.mid(6) : s;
  WriteText(box, out, 10);
}

void MaskDigitsInput(QLineEdit* box) {
  const QString s = StripDate(box->text());
  // "0930" becomes "09:30"; other lengths stay bare.
  const QString out = s.size() == 4 && IsAsciiDigits(s) ? s.left(2) + u':' + s.mid(2) : s;
  WriteText(box, out, 10);
}

void MaskPhoneNo(QLineEdit* box) { MaskPhoneNumber(box, true); }

void MaskPhoneNumber(QLineEdit* box, bool own0505) {
  const QString out = PhoneNumberMasked(box->text(), own0505);
  WriteText(box, out, int(out.size()));
}

// The digit count picks the grouping, and an unlisted count or a non-digit returns the text as
// typed, separators included. Ten digits split by area code: "0212345678" gives "02-1234-5678",
// "0311234567" gives "031-123-4567". With own0505, "05051234567" gives "0505-123-4567", otherwise
// "050-5123-4567".
QString PhoneNumberMasked(const QString& typed, bool own0505) {
  const QString s = StripPhone(typed);
  QString out = typed;
  if (IsAsciiDigits(s)) {
    switch (s.size()) {
      case 7: out = Groups(s, {3, 4}); break;
      case 8: out = Groups(s, {4, 4}); break;
      case 9: out = Groups(s, {2, 3, 4}); break;
      case 10: out = s.startsWith(QLatin1String("02")) ? Groups(s, {2, 4, 4}) : Groups(s, {3, 3, 4}); break;
      case 11:
        out = own0505 && s.startsWith(QLatin1String("0505")) ? Groups(s, {4, 3, 4}) : Groups(s, {3, 4, 4});
        break;
      case 12: out = Groups(s, {4, 4, 4}); break;
      case 14: out = Groups(s, {6, 4, 4}); break;
      default: break;
    }
  }
  return out;
}

void MaskRegNo(QLineEdit* box) {
  const QString typed = box->text();
  const QString s = StripPhone(typed);
  QString out = typed;
  if (IsAsciiDigits(s)) {
    switch (s.size()) {
      // Ten digits take the 3-2-5 form; from the eleventh on the same text regroups as 6-7, so
      // "12345678901" shows as "123456-78901".
      case 10: out = Groups(s, {3, 2, 5}); break;
      case 11:
      case 12:
      case 13: out = Groups(s, {6, 7}); break;
      default: break;
    }
  }
  WriteText(box, out, int(out.size()));
}

// --- conversions ----------------------------------------------------------------

double TextToCurrency(QLineEdit* box) {
  Decimal d;
  if (box->text().trimmed().isEmpty() || !Decimal::Parse(box->text(), d)) return 0;
  // Ties go to the even digit at four decimals: 1.00005 gives 1.0000 and 1.00015 gives 1.0002.
  // Blank or unreadable text has already returned 0.
  return d.Rounded(4, decimal::Rounding::HalfEven).ToDouble();
}

int LenAnsiBytes(const QString& text) { return cp949::ByteCount(text); }

// start counts bytes from 1: in "가나", start 3 with length 2 gives "나".
QString MidAnsiByte(const QString& text, int start, int length) {
  if (start < 1 || length <= 0) return QString();
  return cp949::Decode(cp949::Encode(text).mid(start - 1, length));
}

QString NoBlanks(QString text) { return text.remove(u' '); }

QString DigitsOnly(const QString& text) {
  QString out;
  for (QChar c : text.trimmed())
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

// --- registration numbers -------------------------------------------------------

bool CheckBizRegNo(const QString& number) {
  const QString s = DigitsOnly(number);
  if (s.size() != 10) return false;
  int d[10];
  for (int i = 0; i < 10; ++i) d[i] = s[i].unicode() - '0';
  // Weights 1, 3, 7 repeat over the first eight digits; the ninth is multiplied by 5 and the two
  // digits of that product are added. For 123456789 the sum is 12 + 45 + 63 + 5 + 4 = 129, so the
  // tenth digit must be 1.
  const int sum = d[0] + d[3] + d[6] + 3 * (d[1] + d[4] + d[7]) + 7 * (d[2] + d[5]) + (5 * d[8]) % 10 +
                  (5 * d[8]) / 10;
  // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
  return d[9] == (10 - sum % 10) % 10;
}

// Both Enter keys give the same code. Keys without text, such as arrows, and control characters,
// such as Ctrl+C, give 0; otherwise the first UTF-16 unit of the text is returned.
int KeyAsciiOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: return kKeyTab;
    default: break;
  }
  const QString t = e->text();
  if (t.isEmpty() || t[0].unicode() < 0x20 || t[0].unicode() == 0x7F) return 0;
  return t[0].unicode();
}
