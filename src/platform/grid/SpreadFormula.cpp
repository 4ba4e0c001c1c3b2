/*
 * Computes cell formulas and rewrites their row numbers when rows move. Evaluate runs a one-use
 * recursive descent parser: Expr calls Term, Term calls Factor, and Factor goes back to Expr for
 * parentheses and into Sum for SUM. They share one position in the text, and a false from one of
 * them ends the whole evaluation with a Result that is not ok. Cell values come in only through
 * the caller's reader. ShiftRows never parses; it edits the references it finds in the text and
 * copies the rest.
 */
#include "SpreadFormula.h"

#include <QRegularExpression>
#include <cmath>

namespace spreadformula {

// Base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28. Three letters at most keep the
// result at or below 18278 ("ZZZ").
int ColumnNumber(QStringView letters) {
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (QChar ch : letters) {
    const char16_t c = ch.toUpper().unicode();
    if (c < u'A' || c > u'Z') return 0;
    n = n * 26 + (c - u'A' + 1);
  }
  return n;
}

namespace {

class Parser {
 public:
  Parser(const QString& text, const CellReader& cell) : s_(text), cell_(cell) {}

  Result Run() {
    pos_ = 0;
    Skip();
    if (pos_ < s_.size() && s_[pos_] == u'=') {
      ++pos_;
    }
    double v = 0;
    if (!Expr(v)) return {};
    Skip();
    // Text left over, as in "1 2", fails the formula, and so does a result that overflowed to
    // infinity.
    if (pos_ != s_.size() || !std::isfinite(v)) return {};
    return {true, v};
  }

 private:
  void Skip() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }
  bool Eat(char16_t c) {
    Skip();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Expr(double& v) {
    if (!Term(v)) return false;
    // Looping rather than recursing on the right groups from the left: 10-4-3 is 3, not 9.
    for (;;) {
      if (Eat(u'+')) {
        double r;
        if (!Term(r)) return false;
        v += r;
      } else if (Eat(u'-')) {
        double r;
        if (!Term(r)) return false;
        v -= r;
      } else {
        return true;
      }
    }
  }

  bool Term(double& v) {
    if (!Factor(v)) return false;
    for (;;) {
      if (Eat(u'*')) {
        double r;
        if (!Factor(r)) return false;
        v *= r;
      } else if (Eat(u'/')) {
        double r;
        if (!Factor(r) || r == 0) return false;
        v /= r;
      } else {
        return true;
      }
    }
  }

  // A reference "C12" or "$C$12" at the current position.
  bool Ref(int& col, int& row) {
    Skip();
    qsizetype p = pos_;
    if (p < s_.size() && s_[p] == u'$') ++p;
    const qsizetype l0 = p;
    while (p < s_.size() && s_[p].isLetter() && s_[p].unicode() < 128) ++p;
    const qsizetype l1 = p;
    if (p < s_.size() && s_[p] == u'$') ++p;
    const qsizetype d0 = p;
    while (p < s_.size() && s_[p].isDigit()) ++p;
    // The position moves only on success, so a caller may try another reading from the same place.
    if (l1 == l0 || p == d0) return false;
    col = ColumnNumber(QStringView(s_).mid(l0, l1 - l0));
    bool ok = false;
    row = QStringView(s_).mid(d0, p - d0).toInt(&ok);
    if (!col || !ok || row < 1) return false;
    pos_ = p;
    return true;
  }

  bool Factor(double& v) {
    Skip();
    if (pos_ >= s_.size()) return false;
    const QChar c = s_[pos_];
    if (c == u'-') {
      ++pos_;
      if (!Factor(v)) return false;
      v = -v;
      return true;
    }
    if (c == u'+') {
      ++pos_;
      return Factor(v);
    }
    if (c == u'(') {
      ++pos_;
      if (!Expr(v)) return false;
      return Eat(u')');
    }
    if (c.isDigit() || c == u'.') {
      qsizetype p = pos_;
      while (p < s_.size() && (s_[p].isDigit() || s_[p] == u'.')) ++p;
      bool ok = false;
      // The whole run of digits and points is converted at once, so "1.2.3" fails here instead of
      // being read as 1.2.
      v = QStringView(s_).mid(pos_, p - pos_).toDouble(&ok);
      if (!ok) return false;
      pos_ = p;
      return true;
    }
    if (QStringView(s_).mid(pos_, 3).compare(u"SUM", Qt::CaseInsensitive) == 0) {
      const qsizetype save = pos_;
      pos_ += 3;
      if (Eat(u'(')) return Sum(v);
      // Without a parenthesis the letters may still be a column: "SUM3" is read as a reference.
      pos_ = save;
    }
    int col, row;
    if (Ref(col, row)) {
      // No grid size is known here: the reader may be asked for cells beyond the grid.
      v = cell_(col, row);
      return true;
    }
    return false;
  }

  // SUM( item , item ... ): items are ranges, references or expressions.
  bool Sum(double& v) {
    v = 0;
    if (Eat(u')')) return true;
    for (;;) {
      const qsizetype save = pos_;
      int c1, r1, c2, r2;
      if (Ref(c1, r1) && Eat(u':')) {
        if (!Ref(c2, r2)) return false;
        if (c1 > c2) std::swap(c1, c2);
        if (r1 > r2) std::swap(r1, r2);
        for (int c = c1; c <= c2; ++c)
          for (int r = r1; r <= r2; ++r) v += cell_(c, r);
      } else {
        // "A1*2" also begins with a reference; without a colon the item is read again from its
        // start as an expression.
        pos_ = save;
        double x;
        if (!Expr(x)) return false;
        v += x;
      }
      if (Eat(u')')) return true;
      if (!Eat(u',')) return false;
    }
  }

  const QString& s_;
  const CellReader& cell_;
  qsizetype pos_ = 0;
};

}  // namespace

Result Evaluate(const QString& formula, const CellReader& cell) {
  return Parser(formula, cell).Run();
}

QString ShiftRows(const QString& formula, int at, int delta) {
  static const QRegularExpression ref(
      QStringLiteral(R"((\$?[A-Za-z]{1,3}\$?)(\d+)(?::(\$?[A-Za-z]{1,3}\$?)(\d+))?)"));
  // With at 5 and delta -2, rows 5 and 6 go and removedEnd is 7, so old row 7 becomes 5.
  const int removedEnd = delta < 0 ? at - delta : at;  // first row after the removed ones
  auto moveRow = [&](int r, bool isEnd) {
    if (delta > 0) return r >= at ? r + delta : r;
    if (r >= removedEnd) return r + delta;
    // Inside the removed rows: a range end pulls up, a range start stays.
    if (r >= at) return isEnd ? at - 1 : at;
    return r;
  };
  QString out;
  qsizetype last = 0;
  auto it = ref.globalMatch(formula);
  while (it.hasNext()) {
    const auto m = it.next();
    // Skip letters that belong to a function name ("SUM(" has no digits next).
    if (m.capturedStart() > 0 && formula[m.capturedStart() - 1].isLetterOrNumber()) continue;
    // A match skipped above leaves `last` alone, so its text is copied here or by the final
    // append.
    out += QStringView(formula).mid(last, m.capturedStart() - last);
    const int r1 = m.captured(2).toInt();
    if (m.capturedLength(3) == 0) {
      if (delta < 0 && r1 >= at && r1 < removedEnd) {
        // Evaluate cannot read this mark, so the formula fails from then on.
        out += QStringLiteral("#REF!");
      } else {
        out += m.captured(1) + QString::number(moveRow(r1, false));
      }
    } else {
      const int r2 = m.captured(4).toInt();
      const int lo = std::min(r1, r2), hi = std::max(r1, r2);
      const int nlo = moveRow(lo, false), nhi = moveRow(hi, true);
      // Removing rows 5 and 6 turns A3:A6 into A3:A4, while A5:A6 gives start 5 and end 4: nothing
      // remains.
      if (nhi < nlo) {
        out += QStringLiteral("#REF!");
      } else {
        out += m.captured(1) + QString::number(nlo) + u':' + m.captured(3) + QString::number(nhi);
      }
    }
    last = m.capturedEnd();
  }
  out += QStringView(formula).mid(last);
  return out;
}

}  // namespace spreadformula
