/*
 * Fills combo boxes from code tables of the database. Most fillers build two queries, a filtered
 * list and a lookup of the preselected key alone, and hand them to Fill with a Reader that turns
 * the current record into a Row. Fill rebuilds the list under blocked signals, puts the matching
 * row right below the title and, when asked to hold a stored code, falls back on the lookup. The
 * index is set after the block ends, so the screen's handlers see the finished list.
 */
#include "ModCompareCombo.h"

#include "DBConnect.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// key becomes the combo's item data; keyTexts serves matching only, so a record can be found by
// more than one spelling.
struct Row {
  QString text;
  int key = 0;
  QStringList keyTexts;  // the texts a preselect key may give for this record
};

using Reader = std::function<Row(const adodb::Recordset&)>;

// params fill the ? marks of sql in order, so a condition appended with a ? must append its value
// in the same step.
struct Query {
  QString sql;
  QVariantList params;
};

// A filter of blanks counts as absent, and the condition is then left out.
bool Given(const QString& filter) { return !filter.trimmed().isEmpty(); }

// A number typed as text binds as a number, so it meets integer columns.
QVariant NumberOrText(const QString& text) {
  // " 12 " binds as the number 12, while "A1" or an empty text, which toLongLong refuses, binds as
  // trimmed text.
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(n) : QVariant(text.trimmed());
}

// The column names are copied into the returned function, which Fill calls for the listed records
// and HeldRow for a single one. Matching uses the key's text, the item data its value as int.
Reader KeyAndName(const char* keyColumn, const char* nameColumn, bool trimName) {
  const QString key = QString::fromLatin1(keyColumn), name = QString::fromLatin1(nameColumn);
  return [key, name, trimName](const adodb::Recordset& rs) {
    Row r;
    r.text = trimName ? rs.Text(name).trimmed() : rs.Text(name);
    r.key = int(rs.Int(key));
    r.keyTexts << rs.Text(key);
    return r;
  };
}

// The stored record a fill did not list: looked up by its key alone (no
// in-use or branch filter), else shown as the key itself.
Row HeldRow(const QString& selectCd, const Query& lookup, const Reader& read) {
  adodb::Recordset rs;
  // An empty sql, a query that does not open and an empty result all end at the fallback row
  // below.
  if (!lookup.sql.isEmpty() && DBOpenRecordsetInto(rs, lookup.sql, lookup.params) && !rs.Eof()) return read(rs);
  Row r;
  r.text = selectCd;
  // Keeps the digits only: "G000000012" gives 12.
  r.key = QString(selectCd).remove(QRegularExpression(QStringLiteral("\\D"))).toInt();
  return r;
}

// Rebuilds the combo with its signals held back, then selects: one change
// reaches the screen's handlers, as with a filled list whose index is set once.
// `held` (with StoredCode::Hold) finds the preselected record the rows lack.
void Fill(QComboBox* combo, const QString& title, const QString& defaultTitle, const QString& selectCd,
          const Query& query, const Reader& read, bool goOnAfterErrors, StoredCode stored = StoredCode::Drop,
          const Query& held = {}) {
  if (!combo) return;
  int target = 0;
  {
    const QSignalBlocker hold(combo);
    combo->clear();
    // A title of blanks gives way to the default; any other title keeps its padding.
    combo->addItem(title.trimmed().isEmpty() ? defaultTitle : title, kComboTitleData);
    bool found = false;
    try {
      adodb::Recordset rs;
      if (DBOpenRecordsetInto(rs, query.sql, query.params)) {
        const int count = rs.RecordCount();
        // The count bounds the loop, and Eof stops it earlier if the records run out first.
        for (int i = 0; i < count && !rs.Eof(); ++i) {
          const Row r = read(rs);
          // A match goes to row 1 instead of its sorted place; were several records to match, the
          // last one read would end up there.
          if (!selectCd.isEmpty() && r.keyTexts.contains(selectCd)) {
            combo->insertItem(1, r.text, r.key);
            found = true;
          } else {
            combo->addItem(r.text, r.key);
          }
          rs.MoveNext();
        }
      }
    } catch (...) {
      if (!goOnAfterErrors) {
        // The rows read so far stay, but nothing is selected, and the error goes on to the caller.
        combo->setCurrentIndex(-1);
        throw;
      }
    }
    // 9999 is the title row's own data, so it asks for the title and not for a record to hold.
    const bool keyGiven = !selectCd.trimmed().isEmpty() && selectCd != QLatin1String("9999");
    if (!found && keyGiven && stored == StoredCode::Hold) {
      const Row r = HeldRow(selectCd.trimmed(), held, read);
      combo->insertItem(1, r.text, r.key);
      found = true;
    }
    // Title row unless the named record is there: never another record in its place.
    target = found && keyGiven ? 1 : 0;
    // Adding the first item to an empty combo already makes row 0 current. Going back to -1 while
    // signals are blocked makes the next call a real change, also when the target is 0.
    combo->setCurrentIndex(-1);
  }
  // The blocker is gone here, so this emits the single change.
  combo->setCurrentIndex(target);
}

}  // namespace

void SetComboGoodClass(QComboBox* combo, int level, const QString& selectCd, const QString& title,
                       const QString& parentCd, const QString& inUse, StoredCode stored) {
  Query q{QStringLiteral("SELECT MstCd, MstNm FROM Good_Mst WHERE MstLevel = ?"), {level}};
  if (inUse == QLatin1String("1")) q.sql += QStringLiteral(" AND IsUse = '1'");
  if (Given(parentCd)) {
    q.sql += QStringLiteral(" AND ParentCd = ?");
    q.params << parentCd.trimmed();
  }
  q.sql += QStringLiteral(" ORDER BY OrderKey");
  const Reader read = [](const adodb::Recordset& rs) {
    Row r;
    r.text = rs.Text(QStringLiteral("MstNm"));
    const QString code = rs.Text(QStringLiteral("MstCd"));
    // "G000000012" loses its letter and becomes 12, the item data; both "G000000012" and "12" then
    // match as preselect key.
    r.key = code.mid(1).toInt();
    r.keyTexts << code << QString::number(r.key);
    return r;
  };
  bool number = false;
  const int n = selectCd.trimmed().toInt(&number);
  // A plain number is padded to nine digits to rebuild the stored code: 12 becomes "G000000012".
  // Other text is looked up as it stands, trimmed.
  const QString code = number ? QStringLiteral("G%1").arg(n, 9, 10, QLatin1Char('0')) : selectCd.trimmed();
  const Query held{QStringLiteral("SELECT MstCd, MstNm FROM Good_Mst WHERE MstCd = ?"), {code}};
  Fill(combo, title, QStringLiteral("- 상품분류 -"), selectCd, q, read, true, stored, held);
}

void SetComboCustomerSub(QComboBox* combo, int custCd, const QString& firstText) {
  if (!combo) return;
  {
    const QSignalBlocker hold(combo);
    combo->clear();
    combo->addItem(firstText);
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT SubNm FROM CustomerSub WHERE CustCd = ? ORDER BY SubNm"),
                            {custCd})) {
      const int count = rs.RecordCount();
      for (int i = 0; i < count && !rs.Eof(); ++i) {
        const QString name = rs.Text(QStringLiteral("SubNm"));
        // The first row already shows this name, so its record is not listed again.
        if (name != firstText) combo->addItem(name.trimmed());
        rs.MoveNext();
      }
    }
    // As in Fill, leaves row 0 so that selecting it below emits a change once the list is
    // complete.
    combo->setCurrentIndex(-1);
  }
  combo->setCurrentIndex(0);
}

void SetComboPayType(QComboBox* combo, const QString& selectCd, const QString& title, StoredCode stored) {
  const Query q{QStringLiteral("SELECT PayType, PayTypeNm, PayAmt FROM BasicPayCode ORDER BY PayType"), {}};
  // Leaves out PayAmt, as the reader takes only the key and the name.
  const Query held{QStringLiteral("SELECT PayType, PayTypeNm FROM BasicPayCode WHERE PayType = ?"),
                   {NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("- 요금타입 -"), selectCd, q, KeyAndName("PayType", "PayTypeNm", true), false,
       stored, held);
}

void SetComboSupply(QComboBox* combo, const QString& selectCd, const QString& title, const QString& category,
                    const QString& inUse, StoredCode stored) {
  // 1 = 1 lets an optional condition be appended with AND whether or not another precedes it.
  Query q{QStringLiteral("SELECT SupplyID, SpNm FROM Good_Supply WHERE 1 = 1"), {}};
  if (inUse == QLatin1String("1")) q.sql += QStringLiteral(" AND SpStatus = '1'");
  if (Given(category)) {
    q.sql += QStringLiteral(" AND SpCategory = ?");
    q.params << NumberOrText(category);
  }
  q.sql += QStringLiteral(" ORDER BY SpCategory, SpNm");
  const Query held{QStringLiteral("SELECT SupplyID, SpNm FROM Good_Supply WHERE SupplyID = ?"),
                   {NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("- 소모품 -"), selectCd, q, KeyAndName("SupplyID", "SpNm", true), false, stored,
       held);
}

void SetComboBasicCode(QComboBox* combo, const QString& basicType, const QString& selectCd, const QString& title,
                       const QString& inUse, StoredCode stored) {
  Query q{QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = ?"), {basicType}};
  if (inUse == QLatin1String("1")) q.sql += QStringLiteral(" AND IsUse = '1'");
  // Codes in use come first, because "1" sorts above "0" in descending order.
  q.sql += QStringLiteral(" ORDER BY IsUse DESC, Value1");
  // Stays within the type, so the same code number under another type is not taken for the stored
  // one.
  const Query held{QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = ? AND BasicCd = ?"),
                   {basicType, NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("- 기초코드 -"), selectCd, q, KeyAndName("BasicCd", "Value1", false), false,
       stored, held);
}

void SetComboAgent(QComboBox* combo, const QString& selectCd, const QString& title, StoredCode stored) {
  const Query q{QStringLiteral("SELECT AgentCd,AgentNm FROM Agent ORDER BY AgStatus, AgentNm"), {}};
  const Query held{QStringLiteral("SELECT AgentCd, AgentNm FROM Agent WHERE AgentCd = ?"), {NumberOrText(selectCd)}};
  // An error while listing is swallowed here: the combo keeps the title and the rows read so far,
  // and a held code is still looked up.
  Fill(combo, title, QStringLiteral("- 영업소 -"), selectCd, q, KeyAndName("AgentCd", "AgentNm", false), true, stored,
       held);
}

void SetComboCompany(QComboBox* combo, const QString& selectCd, const QString& title, const QString& restriction,
                     const QString& corpType, StoredCode stored) {
  Query q{QStringLiteral("SELECT CorpCd, CorpNm FROM Company WHERE 1 = 1"), {}};
  if (restriction == QLatin1String("1")) q.sql += QStringLiteral(" AND CorpStatus = '1'");
  if (Given(corpType)) {
    q.sql += QStringLiteral(" AND CorpType = ?");
    q.params << NumberOrText(corpType);
  }
  q.sql += QStringLiteral(" ORDER BY CorpStatus, CorpNm");
  const Query held{QStringLiteral("SELECT CorpCd, CorpNm FROM Company WHERE CorpCd = ?"), {NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("- 거래처 -"), selectCd, q, KeyAndName("CorpCd", "CorpNm", false), true, stored,
       held);
}

void SetComboAdmin(QComboBox* combo, const QString& selectCd, const QString& title, const QString& agentCd,
                   StoredCode stored) {
  Query q{QStringLiteral("SELECT AdminCd, AdminNm FROM Admin WHERE UseType = '0'"), {}};
  if (Given(agentCd)) {
    q.sql += QStringLiteral(" AND AgentCd = ?");
    q.params << NumberOrText(agentCd);
  }
  // Drops the UseType and branch conditions, so a member missing from the list still shows under
  // the stored name.
  const Query held{QStringLiteral("SELECT AdminCd, AdminNm FROM Admin WHERE AdminCd = ?"), {NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("-  직 원  -"), selectCd, q, KeyAndName("AdminCd", "AdminNm", false), false,
       stored, held);
}

void SetComboCashCode(QComboBox* combo, const QString& selectCd, const QString& title, const QString& cashType,
                      const QString& inUse, StoredCode stored) {
  Query q{QStringLiteral("SELECT B.CashSubCd AS CashSubCd, B.CashSubNm AS CashSubNm FROM CashCodeSub B "
                         "INNER JOIN CashCodeMst A ON B.CashMstCd = A.CashMstCd WHERE 1 = 1"),
          {}};
  // CashType belongs to the master table, which is why the list needs the join; the held lookup
  // reads the sub table alone.
  if (Given(cashType)) {
    q.sql += QStringLiteral(" AND A.CashType = ?");
    q.params << cashType.trimmed();
  }
  // Compares the value itself instead of testing for "1", so "0" lists the codes whose IsUse is
  // "0".
  if (Given(inUse)) {
    q.sql += QStringLiteral(" AND B.IsUse = ?");
    q.params << inUse.trimmed();
  }
  q.sql += QStringLiteral(" ORDER BY B.CashSubNm");
  const Query held{QStringLiteral("SELECT CashSubCd, CashSubNm FROM CashCodeSub WHERE CashSubCd = ?"),
                   {NumberOrText(selectCd)}};
  Fill(combo, title, QStringLiteral("- 계정과목 -"), selectCd, q, KeyAndName("CashSubCd", "CashSubNm", false), false,
       stored, held);
}

void TitleOnly(QComboBox* combo, const QString& title, int data) {
  // The blocker lives to the end of the function, so even the selection of row 0 emits nothing.
  const QSignalBlocker hold(combo);
  combo->clear();
  combo->addItem(title, data);
  combo->setCurrentIndex(0);
}
