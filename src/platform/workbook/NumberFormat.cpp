/*
 * Turns a cell's number into the text that a spreadsheet format code describes. FormatNumber picks
 * the section of the code for the value's sign, Tokenize cuts that section into tokens, and the
 * tokens decide the path: RenderDate when there is a date or time code, RenderNumber when there
 * are digit placeholders, plain text otherwise. Both renderers return nullopt for what they do not
 * lay out, and FormatNumber then falls back to GeneralNumber, so a caller gets readable text for
 * odd codes too. Nothing is kept between calls.
 */
#include "NumberFormat.h"

#include <QDate>
#include <QList>
#include <cmath>

namespace workbook {

QString BuiltinFormatCode(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "#,##0;-#,##0";
    case 6: return "#,##0;[Red]-#,##0";
    case 7: return "#,##0.00;-#,##0.00";
    case 8: return "#,##0.00;[Red]-#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/?\?";
    case 14: return "yyyy-mm-dd";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy-mm-dd h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: break;
  }
  // Ids that the Korean edition reserves for its date and time layouts.
  if ((id >= 27 && id <= 31) || (id >= 50 && id <= 58)) return "yyyy-mm-dd";
  if (id >= 32 && id <= 36) return "h:mm:ss";
  // An id without a code here gives an empty string, which FormatNumber shows as General.
  return {};
}

QString GeneralNumber(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  // Catches negative zero too, which would otherwise keep its sign.
  if (value == 0) return "0";
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return QString::number(qint64(value));
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3. Whole numbers from
  // 1e15 up also arrive here and get an exponent, 1E+15.
  QString s = QString::number(value, 'g', 15);
  const qsizetype e = s.indexOf('e');
  if (e < 0) return s;
  // 1.5e-07 -> 1.5E-07, as spreadsheets write it.
  QString mant = s.left(e), exp = s.mid(e + 1);
  const QChar sign = exp[0] == '-' ? '-' : '+';
  if (exp[0] == '-' || exp[0] == '+') exp.remove(0, 1);
  while (exp.size() < 2) exp.prepend('0');
  return mant + 'E' + sign + exp;
}

namespace {

// Digit also carries commas until RenderNumber settles their meaning. Elapsed is a bracketed run
// such as [h], which counts the hours of the whole value and not the hour of the day.
enum class Kind { Literal, Date, Digit, Point, Percent, Exponent, Text, General, Elapsed };

struct Token {
  Kind kind;
  QString text;  // literal text, date code (lower case), digit char, exponent sign
};

// Splits one section of a format code into tokens. Returns false for codes
// this renderer does not understand.
bool Tokenize(const QString& sec, QList<Token>& out) {
  // Joins neighbouring text into one Literal token.
  auto lit = [&](const QString& t) {
    if (!out.isEmpty() && out.last().kind == Kind::Literal)
      out.last().text += t;
    else
      out.append({Kind::Literal, t});
  };
  const qsizetype n = sec.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = sec[i];
    const QChar lc = c.toLower();
    if (c == '"') {
      const qsizetype end = sec.indexOf('"', i + 1);
      if (end < 0) return false;
      lit(sec.mid(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\') {
      if (i + 1 < n) lit(QString(sec[i + 1]));
      i += 2;
    } else if (c == '_') {
      // An underscore asks for a gap as wide as the character after it; one space stands for the
      // gap and that character is skipped.
      lit(" ");
      i += 2;
    } else if (c == '*') {
      i += 2;  // fill character: nothing to show in a text
    } else if (c == '[') {
      const qsizetype end = sec.indexOf(']', i);
      if (end < 0) return false;
      const QString inner = sec.mid(i + 1, end - i - 1);
      const QString li = inner.toLower();
      // A run of one letter, such as [h] or [mm], is elapsed time. A currency tag shows what lies
      // between the dollar sign and the first hyphen: [$₩-412] gives ₩, and [$-412] gives nothing.
      if (!li.isEmpty() && (li.count('h') == li.size() || li.count('m') == li.size() ||
                            li.count('s') == li.size()))
        out.append({Kind::Elapsed, li});
      else if (inner.startsWith('$'))
        lit(inner.mid(1, inner.indexOf('-') < 0 ? -1 : inner.indexOf('-') - 1));
      // colours, conditions and locale tags show nothing
      i = end + 1;
    } else if (sec.mid(i, 7).compare(u"general", Qt::CaseInsensitive) == 0) {
      out.append({Kind::General, {}});
      i += 7;
    } else if (sec.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
      out.append({Kind::Date, "am/pm"});
      i += 5;
    } else if (sec.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
      out.append({Kind::Date, "a/p"});
      i += 3;
    } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
      // The whole run becomes one token, because its length picks the layout: m, mm, mmm and mmmm
      // all print differently.
      qsizetype j = i;
      while (j < n && sec[j].toLower() == lc) ++j;
      out.append({Kind::Date, QString(j - i, lc)});
      i = j;
    } else if (c == '0' || c == '#' || c == '?') {
      out.append({Kind::Digit, QString(c)});
      ++i;
    } else if (c == '.') {
      out.append({Kind::Point, {}});
      ++i;
    } else if (c == ',') {
      out.append({Kind::Digit, ","});  // grouping or scaling, sorted out later
      ++i;
    } else if (c == '%') {
      out.append({Kind::Percent, {}});
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < n && (sec[i + 1] == '+' || sec[i + 1] == '-')) {
      out.append({Kind::Exponent, QString(sec[i + 1])});
      i += 2;
    } else if (c == '@') {
      out.append({Kind::Text, {}});
      ++i;
    } else {
      lit(QString(c));
      ++i;
    }
  }
  return true;
}

// Cuts a code at its semicolons, except those quoted, escaped or in brackets. The list has at
// least one entry, even for an empty code, so FormatNumber can read sections[0] unchecked.
QStringList SplitSections(const QString& code) {
  QStringList sections;
  QString cur;
  bool quoted = false, bracket = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    // The backslash and its character are copied as a pair, so an escaped semicolon or quote
    // changes no state here and Tokenize still sees the escape.
    if (c == '\\' && !quoted && i + 1 < code.size()) {
      cur += c;
      cur += code[++i];
      continue;
    }
    if (c == '"' && !bracket) quoted = !quoted;
    if (!quoted && c == '[') bracket = true;
    if (!quoted && c == ']') bracket = false;
    if (c == ';' && !quoted && !bracket) {
      sections << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  sections << cur;
  return sections;
}

bool HasDateTokens(const QList<Token>& toks) {
  for (const auto& t : toks)
    if (t.kind == Kind::Date || t.kind == Kind::Elapsed) return true;
  return false;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString Pad(qint64 v, int width) { return QString::number(v).rightJustified(width, '0'); }

std::optional<QString> RenderDate(double serial, const QList<Token>& toks, bool date1904) {
  // Out of range gives nullopt, and the caller shows the plain number.
  if (serial < 0 || serial > 2958466) return std::nullopt;
  // Fraction digits of the seconds decide how far to round.
  int fracDigits = 0;
  // Counts the zeros after a point that directly follows a seconds code: 1 for mm:ss.0, 0 for
  // h:mm.
  for (qsizetype i = 0; i + 1 < toks.size(); ++i)
    if (toks[i].kind == Kind::Point && i > 0 && toks[i - 1].kind == Kind::Date &&
        toks[i - 1].text.startsWith('s'))
      for (qsizetype j = i + 1; j < toks.size() && toks[j].kind == Kind::Digit && toks[j].text == "0"; ++j)
        ++fracDigits;
  fracDigits = std::min(fracDigits, 3);
  const double unit = std::pow(10.0, fracDigits);
  // Rounding once, before the split into day and time, lets a carry run all the way up: 1.999999
  // in h:mm:ss is 172799.91 seconds, becomes 172800, and shows day 2 at 0:00:00 instead of a 60th
  // second.
  qint64 ticks = qint64(std::llround(serial * 86400.0 * unit));  // in 1/unit seconds
  const qint64 perDay = qint64(86400 * unit);
  const qint64 day = ticks / perDay;
  const qint64 inDay = ticks % perDay;
  const qint64 secs = inDay / qint64(unit);
  const qint64 frac = inDay % qint64(unit);
  const double elapsedSecs = double(ticks) / unit;

  // Day 0 keeps the year, month and day set here, so a bare time under yyyy-mm-dd reads
  // 1900-01-00.
  int y = 1900, mo = 1, d = 0, wd = 6;
  if (date1904) {
    // In the 1904 system day 0 is 1 January 1904. Qt numbers Sunday 7, and the remainder by 7
    // turns it into 0, the index of Sunday in kDays.
    const QDate dt = QDate(1904, 1, 1).addDays(day);
    y = dt.year(), mo = dt.month(), d = dt.day(), wd = dt.dayOfWeek() % 7;
  } else if (day == 60) {
    y = 1900, mo = 2, d = 29, wd = 3;  // the leap day that 1900 never had
  } else if (day > 0) {
    // The starting point moves by a day around the invented leap day: day 59 counts from 31
    // December to 28 February 1900, day 61 from 30 December to 1 March.
    const QDate dt = QDate(1899, 12, day < 60 ? 31 : 30).addDays(day);
    y = dt.year(), mo = dt.month(), d = dt.day(), wd = dt.dayOfWeek() % 7;
  }
  const int hour = int(secs / 3600), minute = int(secs / 60 % 60), second = int(secs % 60);

  // Found before anything is printed, because the AM/PM mark usually stands after the hour that it
  // changes.
  bool ampm = false;
  for (const auto& t : toks)
    if (t.kind == Kind::Date && (t.text == "am/pm" || t.text == "a/p")) ampm = true;

  // "m" means minutes right after an hour or right before a second.
  auto isMinute = [&](qsizetype i) {
    // In "yyyy-mm-dd h:mm" the first mm has a year before it and a day after it, so it is the
    // month; the second follows h and is the minutes.
    for (qsizetype j = i - 1; j >= 0; --j) {
      if (toks[j].kind == Kind::Literal) continue;
      if ((toks[j].kind == Kind::Date && toks[j].text.startsWith('h')) ||
          (toks[j].kind == Kind::Elapsed && toks[j].text.startsWith('h')))
        return true;
      break;
    }
    for (qsizetype j = i + 1; j < toks.size(); ++j) {
      if (toks[j].kind == Kind::Literal) continue;
      return (toks[j].kind == Kind::Date || toks[j].kind == Kind::Elapsed) && toks[j].text.startsWith('s');
    }
    return false;
  };

  QString out;
  for (qsizetype i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    const int len = int(t.text.size());
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Elapsed: {
        // Taken from the whole serial, not from the time of day: 1.5 under [h]:mm gives 36:00.
        const qint64 whole = qint64(std::floor(elapsedSecs));
        const qint64 v = t.text[0] == 'h' ? whole / 3600 : t.text[0] == 'm' ? whole / 60 : whole;
        out += Pad(v, len);
        break;
      }
      case Kind::Date: {
        const QChar k = t.text[0];
        if (t.text == "am/pm") out += hour < 12 ? "AM" : "PM";
        else if (t.text == "a/p") out += hour < 12 ? "A" : "P";
        else if (k == 'y') out += len <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
        else if (k == 'd') {
          if (len <= 2) out += Pad(d, len);
          else if (len == 3) out += QString::fromLatin1(kDays[wd]).left(3);
          else out += QString::fromLatin1(kDays[wd]);
        } else if (k == 'h') {
          // On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
          const int h = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
          out += Pad(h, std::min(len, 2));
        } else if (k == 's') {
          out += Pad(second, std::min(len, 2));
        } else if (k == 'm') {
          if (len <= 2 && isMinute(i)) out += Pad(minute, len);
          else if (len <= 2) out += Pad(mo, len);
          else if (len == 3) out += QString::fromLatin1(kMonths[mo - 1]).left(3);
          else if (len == 4) out += QString::fromLatin1(kMonths[mo - 1]);
          else out += QChar(kMonths[mo - 1][0]);
        }
        break;
      }
      case Kind::Point:
        if (fracDigits > 0) {
          // The fraction is printed here in one go, so the placeholders after the point are
          // skipped.
          out += '.' + Pad(frac, fracDigits);
          while (i + 1 < toks.size() && toks[i + 1].kind == Kind::Digit) ++i;
        } else {
          // When the code asks for no fraction of a second, as in yyyy.mm.dd, a point is plain
          // text.
          out += '.';
        }
        break;
      case Kind::General: out += GeneralNumber(serial); break;
      default: break;
    }
  }
  return out;
}

// Integer digits laid into the placeholders and literals of an integer part,
// from the right, with any digits left over going to the leftmost placeholder.
QString LayInteger(const QString& digits, const QList<Token>& items, bool grouping) {
  int zeros = 0, placeholders = 0;
  bool literalInside = false;
  for (const auto& t : items) {
    if (t.kind == Kind::Digit) {
      ++placeholders;
      if (t.text == "0") ++zeros;
    } else if (placeholders > 0) {
      literalInside = true;
    }
  }
  if (placeholders == 0) return {};
  if (!literalInside) {
    QString s = digits;
    // A zero shows nothing unless a 0 placeholder asks for it: 0.5 under #.## gives .5.
    if (s == "0" && zeros == 0) s.clear();
    while (s.size() < zeros) s.prepend('0');
    // Commas go in after the zero padding, so that padded digits are grouped too: 12 under 0,000
    // becomes 0012 and then 0,012.
    if (grouping)
      for (qsizetype p = s.size() - 3; p > 0; p -= 3) s.insert(p, ',');
    return s;
  }
  // With text between the placeholders each one takes a digit from the right: 12345 under 000-0000
  // gives 001-2345.
  QString s;
  // Zero counts as having no digits, which leaves each placeholder to show its own filler.
  qsizetype left = digits == "0" ? 0 : digits.size();
  int seen = 0;
  for (qsizetype i = items.size() - 1; i >= 0; --i) {
    const Token& t = items[i];
    if (t.kind != Kind::Digit) {
      s.prepend(t.text);
      continue;
    }
    ++seen;
    if (left > 0) {
      s.prepend(digits[--left]);
      // The leftmost placeholder takes whatever is left, so no digit is lost: 12345 under 0-00
      // gives 123-45.
      if (seen == placeholders && left > 0) s.prepend(digits.left(left)), left = 0;
    } else if (t.text == "0") {
      s.prepend('0');
    } else if (t.text == "?") {
      s.prepend(' ');
    }
  }
  return s;
}

// Lays out a number in its placeholders, with the text around them as prefix and suffix. It takes
// the tokens by value because it removes and rewrites commas. Scaling by commas and percent signs
// comes first, then the exponent, then rounding, since each step works on the result of the one
// before.
std::optional<QString> RenderNumber(double value, QList<Token> toks, bool showMinus) {
  // Commas: between digit placeholders they group thousands; right after the
  // last placeholder each one divides by 1000; elsewhere they are text.
  auto placeholder = [&](qsizetype i) { return toks[i].kind == Kind::Digit && toks[i].text != ","; };
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < toks.size(); ++i)
    if (placeholder(i)) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return std::nullopt;
  bool grouping = false;
  for (qsizetype i = 0; i < toks.size(); ++i) {
    if (toks[i].kind != Kind::Digit || toks[i].text != ",") continue;
    if (i > first && i < last) {
      grouping = true;
      // Stepping back makes the loop look at the token that moved into this place; last moves down
      // with the removed comma.
      toks.removeAt(i--);
      --last;
    } else if (i == last + 1) {
      // Removing the comma puts the next one at last + 1 again, so a run divides repeatedly. Under
      // "#,##0," 1234567 becomes 1234.567 and shows as 1,235.
      value /= 1000;
      toks.removeAt(i--);
    } else {
      toks[i] = {Kind::Literal, ","};
    }
  }
  qsizetype point = -1, expo = -1;
  // Searched after the commas are settled, because each removal shifts the positions.
  for (qsizetype i = first; i <= last; ++i) {
    if (toks[i].kind == Kind::Point && point < 0 && expo < 0) point = i;
    if (toks[i].kind == Kind::Exponent && expo < 0) expo = i;
    // Fractions (# ?/?) are not laid out; the caller falls back to General.
    if (toks[i].kind == Kind::Literal && toks[i].text.contains('/') && point < 0) return std::nullopt;
  }
  QString prefix, suffix;
  QList<Token> intItems, fracItems, expItems;
  for (qsizetype i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    // Scales before the magnitude is taken below: 0.256 under 0% becomes 25.6 and shows as 26%.
    if (t.kind == Kind::Percent) value *= 100;
    // What lies outside the placeholders is printed as it stands. A closing point counts here as
    // well, so 5 under "0." gives "5.".
    if (i < first || i > last) {
      QString& side = i < first ? prefix : suffix;
      if (t.kind == Kind::Literal) side += t.text;
      else if (t.kind == Kind::Percent) side += '%';
      else if (t.kind == Kind::Point) side += '.';
      continue;
    }
    if (expo >= 0 && i > expo) {
      if (t.kind == Kind::Digit) expItems << t;
    } else if (point >= 0 && i > point) {
      if (t.kind == Kind::Digit) fracItems << t;
    } else if (i != point && i != expo && t.kind != Kind::Percent) {
      intItems << t;
    }
  }

  int fracForced = 0, fracMax = 0;
  for (const auto& t : fracItems) {
    ++fracMax;
    // Digits up to the last 0 placeholder must show, later ones only when needed: 0.0## forces one
    // digit and allows three, so 1.5 stays 1.5.
    if (t.text == "0") fracForced = fracMax;
  }
  double v = std::fabs(value);
  const bool negative = value < 0;
  QString expText;
  if (expo >= 0) {
    int intPlaces = 0;
    for (const auto& t : intItems) intPlaces += t.kind == Kind::Digit;
    intPlaces = std::max(intPlaces, 1);
    int e = v == 0 ? 0 : int(std::floor(std::log10(v)));
    // Layouts such as ##0.0E+0 keep the exponent a multiple of the integer
    // placeholders.
    if (intPlaces > 1) e = int(std::floor(double(e) / intPlaces)) * intPlaces;
    // Under ##0.0E+0, 12345 has exponent 4, lowered to 3, and shows as 12.3E+3. Rounding down also
    // holds below one: 0.00012 goes from -4 to -6 and shows as 120.0E-6.
    double m = v == 0 ? 0 : v / std::pow(10.0, e);
    const double limit = std::pow(10.0, intPlaces > 1 ? intPlaces : 1);
    // Tests the rounded mantissa, because rounding can add a digit: 9.999 under 0.00E+00 would
    // print as 10.00, so it moves to exponent 1 and shows as 1.00E+01.
    if (QString::number(m, 'f', fracMax).toDouble() >= limit) {
      e += intPlaces > 1 ? intPlaces : 1;
      m /= limit;
    }
    v = m;
    int expDigits = 0;
    for (const auto& t : expItems) expDigits += t.text == "0";
    // E+ prints either sign, E- only a minus.
    expText = QString('E') + (e < 0 ? "-" : toks[expo].text == "+" ? "+" : "") +
              Pad(std::abs(e), std::max(expDigits, 1));
  }
  // The one rounding for display, done before the split at the point so that a carry reaches the
  // integer part: 1.999 under 0.00 gives 2.00.
  const QString fixed = QString::number(v, 'f', fracMax);
  const QString intDigits = fixed.section('.', 0, 0);
  QString fracDigits = fracMax > 0 ? fixed.section('.', 1, 1) : QString();
  while (fracDigits.size() > fracForced && fracDigits.endsWith('0')) fracDigits.chop(1);
  QString body = LayInteger(intDigits, intItems, grouping);
  // The point stays even when its digits were all dropped: 5 under 0.## gives "5.".
  if (point >= 0) body += '.' + fracDigits;
  body += expText;
  // Judged on the rounded text, so -0.001 under 0.00 shows 0.00 without a minus.
  const bool shownAsZero = fixed.toDouble() == 0;
  return QString(showMinus && negative && !shownAsZero ? "-" : "") + prefix + body + suffix;
}

}  // namespace

// Looks at the first section alone; a code that Tokenize rejects is no date.
bool IsDateFormat(const QString& formatCode) {
  QList<Token> toks;
  return Tokenize(SplitSections(formatCode).value(0), toks) && HasDateTokens(toks);
}

QString FormatNumber(double value, const QString& formatCode, bool date1904) {
  if (!std::isfinite(value)) return GeneralNumber(value);
  const QStringList sections = SplitSections(formatCode);
  QString sec = sections[0];
  bool showMinus = true;
  // A section for negatives writes its own sign, so the automatic minus is turned off: -1234 under
  // #,##0;(#,##0) gives (1,234).
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    sec = sections[1];
    showMinus = false;
  } else if (value == 0 && sections.size() >= 3) {
    sec = sections[2];
  }
  QList<Token> toks;
  if (!Tokenize(sec, toks)) return GeneralNumber(value);
  // An empty section in a longer code hides the value, as zero under "0;-0;" does; a code that is
  // empty as a whole means General.
  if (toks.isEmpty()) return sections.size() > 1 ? QString() : GeneralNumber(value);
  std::optional<QString> out;
  if (HasDateTokens(toks)) {
    out = RenderDate(value, toks, date1904);
  } else {
    bool general = false, digits = false, text = false;
    for (const auto& t : toks) {
      general |= t.kind == Kind::General;
      digits |= t.kind == Kind::Digit;
      text |= t.kind == Kind::Text;
    }
    // Without placeholders to fill, the text is printed with the plain number wherever General or
    // @ stands. Under General;-General, -5 prints the section's own minus and then 5.
    if (general || text || !digits) {
      QString s;
      for (const auto& t : toks) {
        if (t.kind == Kind::Literal) s += t.text;
        else if (t.kind == Kind::General || t.kind == Kind::Text)
          s += GeneralNumber(showMinus ? value : std::fabs(value));
      }
      out = s;
    } else {
      out = RenderNumber(value, toks, showMinus);
    }
  }
  // Reached without a result for fractions and for dates out of range, for example: 0.5 under #
  // ?/? shows 0.5.
  return out ? *out : GeneralNumber(value);
}

}  // namespace workbook
