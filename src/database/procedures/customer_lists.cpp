// The customer list's two procedures: the counters and the rows of one page,
// over the same 28 filter arguments.
//
//  1-12  texts, each contained in its field as typed ("%" and "_" are plain
//        characters): CustNm, customer number, JuminNo, phone (TelNo or
//        HPhoneNo), FaxNo, CorpNm, RePreNm, address (Address1 and Address2),
//        MailAddr, BCustNm, AccountNo, Remark. Registration, phone, fax and
//        account numbers are compared without dashes on both sides. The
//        customer number ("C000123" or "123") finds that one key.
// 13-24  "YYYYMMDD" pairs over RegDt, EditDt, ConStartDt, ConEndDt, BirthDt,
//        MarryDt: the day part (first ten characters) from the first date
//        through the second. Birthdays and anniversaries recur: their month
//        and day lie in the range's month-days, across the new year when the
//        range crosses it; a range of a year or more takes every such date.
// 25-28  CustStatus, CustType, CustLevel, AgentCd.
// Rows are ordered by CustNm, then CustCd, so pages are disjoint and their
// union is the counted total. All six counters count within the filter.
#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"
#include "database/procedures/customers.h"
#include "platform/clock/AppClock.h"

#include <QDate>

namespace {

using database::ProcContext;

struct CustomerFilter {
  QString where;
  QVariantList params;
};

// The first text after every text that starts with `prefix` (its last
// character one higher): `x >= prefix AND x < PrefixEnd(prefix)` holds
// exactly when x starts with it, and an index on x can take the range.
QString PrefixEnd(QString prefix) {
  if (!prefix.isEmpty()) prefix.back() = QChar(prefix.back().unicode() + 1);
  return prefix;
}

QString Dashless(const QString& expr) { return QStringLiteral("REPLACE(COALESCE(%1, ''), '-', '')").arg(expr); }

CustomerFilter BuildCustomerFilter(ProcContext& ctx) {
  const adodb::Dialect& sql = ctx.Connection().SqlDialect();
  CustomerFilter f;
  QStringList conds{QStringLiteral("1 = 1")};
  auto text = [&](int n) {
    const QVariant v = ctx.Arg(QStringLiteral("@P%1").arg(n));
    return v.isNull() ? QString() : v.toString().trimmed();
  };
  auto contains = [&](const QString& expr, const QString& value) {
    conds << sql.Contains(expr);
    f.params << value;
  };
  // `stored`: the columns already hold the numbers without their dashes.
  auto containsDashless = [&](const QStringList& exprs, QString value, bool stored = false) {
    value.remove(u'-');
    if (value.isEmpty()) return;  // dashes alone would match every number
    QStringList any;
    for (const QString& e : exprs) {
      any << sql.Contains(stored ? e : Dashless(e));
      f.params << value;
    }
    conds << u'(' + any.join(QStringLiteral(" OR ")) + u')';
  };
  for (int n = 1; n <= 12; ++n) {
    const QString t = text(n);
    if (t.isEmpty()) continue;
    switch (n) {
      case 1: contains(QStringLiteral("C.CustNm"), t); break;
      case 2: {
        QString digits = t;
        if (digits.startsWith(u'C', Qt::CaseInsensitive)) digits.remove(0, 1);
        bool ok = false;
        const qint64 key = digits.toLongLong(&ok);
        if (ok) {
          conds << QStringLiteral("C.CustCd = ?");
          f.params << key;
        } else {
          conds << QStringLiteral("1 = 0");
        }
        break;
      }
      case 3: containsDashless({QStringLiteral("C.JuminNo")}, t); break;
      case 4: containsDashless({QStringLiteral("C.TelDigits"), QStringLiteral("C.HPhoneDigits")}, t, true); break;
      case 5: containsDashless({QStringLiteral("C.FaxNo")}, t); break;
      case 6: contains(QStringLiteral("COALESCE(C.CorpNm, '')"), t); break;
      case 7: contains(QStringLiteral("COALESCE(C.RePreNm, '')"), t); break;
      case 8: contains(QStringLiteral("COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')"), t); break;
      case 9: contains(QStringLiteral("COALESCE(C.MailAddr, '')"), t); break;
      case 10: contains(QStringLiteral("COALESCE(C.BCustNm, '')"), t); break;
      case 11: containsDashless({QStringLiteral("C.AccountNo")}, t); break;
      case 12: contains(QStringLiteral("COALESCE(C.Remark, '')"), t); break;
    }
  }
  static const char* const kDateColumns[] = {"RegDt", "EditDt", "ConStartDt", "ConEndDt", "BirthDt", "MarryDt"};
  for (int i = 0; i < 6; ++i) {
    const QString from = rentperiod::FilterDay(text(13 + 2 * i)), to = rentperiod::FilterDay(text(14 + 2 * i));
    const QString col = QStringLiteral("C.") + QLatin1String(kDateColumns[i]);
    if (from.isEmpty() && to.isEmpty()) continue;
    if (i < 4) {
      if (!from.isEmpty()) {
        conds << QStringLiteral("substr(%1, 1, 10) >= ?").arg(col);
        f.params << from;
      }
      if (!to.isEmpty()) {
        conds << QStringLiteral("substr(%1, 1, 10) <= ?").arg(col);
        f.params << to;
      }
      continue;
    }
    // Recurring dates: month and day only.
    const QString md = QStringLiteral("substr(%1, 6, 5)").arg(col);
    const QDate a = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    if (!a.isValid() || !b.isValid() || b < a) {
      conds << QStringLiteral("1 = 0");
    } else if (a.addYears(1) <= b) {
      conds << QStringLiteral("length(%1) >= 10").arg(col);
    } else {
      const QString ma = from.mid(5, 5), mb = to.mid(5, 5);
      conds << (ma <= mb ? QStringLiteral("(%1 >= ? AND %1 <= ?)") : QStringLiteral("(%1 >= ? OR %1 <= ?)")).arg(md);
      f.params << ma << mb;
    }
  }
  if (const QString s = text(25); !s.isEmpty()) {
    conds << QStringLiteral("C.CustStatus = ?");
    f.params << s;
  }
  if (const QString s = text(26); !s.isEmpty()) {
    conds << QStringLiteral("C.CustType = ?");
    f.params << s;
  }
  if (const QString s = text(27); !s.isEmpty()) {
    conds << QStringLiteral("C.CustLevel = ?");
    f.params << s.toLongLong();
  }
  if (const QString s = text(28); !s.isEmpty()) {
    conds << QStringLiteral("C.AgentCd = ?");
    f.params << s.toLongLong();
  }
  f.where = conds.join(QStringLiteral(" AND "));
  return f;
}

QString SysName(const char* group, const char* col) {
  return QStringLiteral("COALESCE(func_GetSysCodeName('%1', C.%2), '')").arg(QLatin1String(group), QLatin1String(col));
}

QString CodeName(const char* col) {
  return QStringLiteral("COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = C.%1), '')").arg(QLatin1String(col));
}

// The 44 columns of the customer list, by position.
QString ListColumns() {
  const QStringList cols{
      QStringLiteral("C.CustCd"),
      QStringLiteral("C.CustStatus"),
      SysName("15", "CustStatus") + QStringLiteral(" AS CustStatusNm"),
      SysName("12", "CustType") + QStringLiteral(" AS CustTypeNm"),
      QStringLiteral("C.CustNm"),
      QStringLiteral("C.JuminNo"),
      QStringLiteral("C.TelNo"),
      QStringLiteral("C.HPhoneNo"),
      QStringLiteral("C.FaxNo"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.RePreNm"),
      CodeName("CustLevel") + QStringLiteral(" AS CustLevelNm"),
      QStringLiteral("C.RENT_CNT"),
      QStringLiteral("C.RENT_AMT"),
      QStringLiteral("C.T_DelayAmt"),
      QStringLiteral("COALESCE(C.TPoint, 0) - C.UsePoint AS RePoint"),
      SysName("13", "CorpType") + QStringLiteral(" AS CorpTypeNm"),
      SysName("14", "TaxType") + QStringLiteral(" AS TaxTypeNm"),
      QStringLiteral("CASE WHEN C.PayDt > 0 THEN C.PayDt END AS PayDt"),
      CodeName("JoinPath") + QStringLiteral(" AS JoinPathNm"),
      QStringLiteral("TRIM(COALESCE(C.Address1, '') || ' ' || COALESCE(C.Address2, '')) AS Address"),
      QStringLiteral("C.UpTae"),
      QStringLiteral("C.JongMok"),
      QStringLiteral("C.BirthDt"),
      QStringLiteral("C.MarryDt"),
      QStringLiteral("COALESCE((SELECT AgentNm FROM Agent WHERE AgentCd = C.AgentCd), '') AS AgentNm"),
      QStringLiteral("C.BCustNm"),
      QStringLiteral("C.BJuminNo"),
      QStringLiteral("C.BTelNo"),
      QStringLiteral("C.BHPhoneNo"),
      QStringLiteral("C.MailAddr"),
      QStringLiteral("C.PayAmt"),
      SysName("19", "PayType") + QStringLiteral(" AS PayTypeNm"),
      CodeName("BankCd") + QStringLiteral(" AS BankNm"),
      QStringLiteral("C.DepositNm"),
      QStringLiteral("C.PayJuminNo"),
      QStringLiteral("C.AccountNo"),
      QStringLiteral("C.Remark"),
      QStringLiteral("COALESCE((SELECT AdminNm FROM Admin WHERE AdminCd = C.AdminCd), '') AS AdminNm"),
      QStringLiteral("C.RegDt"),
      QStringLiteral("COALESCE((SELECT AdminNm FROM Admin WHERE AdminCd = C.UpdateAdminCd), '') AS UpdateAdminNm"),
      QStringLiteral("C.EditDt"),
      // Consent to text messages and e-mail: the hand-offs skip the others.
      QStringLiteral("C.OK_SMS"),
      QStringLiteral("C.OK_Mail"),
  };
  return cols.join(QStringLiteral(", "));
}

const bool kCustomerListProcedures = [] {
  database::RegisterProcedure(
      QStringLiteral("sGet_CustomerSUM_CTE"), database::PositionalParams(28), [](ProcContext& ctx) {
        const CustomerFilter f = BuildCustomerFilter(ctx);
        const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        const QString md = today.mid(5, 5);
        // The customers are counted once per status (grouped off an index
        // when only the status is asked) and the counters summed from those
        // few rows; the three day counts are each a sub-query led by its own
        // index (the registration day, the birthday's and the anniversary's
        // month and day). Nothing reads the whole table on the first search.
        const QString where = QStringLiteral(" FROM Customer AS C WHERE ") + f.where;
        auto count = [&](const QString& cond) {
          return QStringLiteral("(SELECT COUNT(*)") + where + QStringLiteral(" AND ") + cond + u')';
        };
        auto sum = [](const QString& cond) {
          return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(cond);
        };
        ctx.result = ctx.Query(
            QStringLiteral("SELECT ") + sum(QStringLiteral("N.Cnt")) + QStringLiteral(" AS CustType0, ") +
                count(QStringLiteral("C.RegDt >= ? AND C.RegDt < ?")) + QStringLiteral(" AS CustType3, ") +
                sum(QStringLiteral("CASE WHEN N.CustStatus = '0' THEN N.Cnt ELSE 0 END")) + QStringLiteral(" AS CusStatus0, ") +
                sum(QStringLiteral("CASE WHEN N.CustStatus = '1' THEN N.Cnt ELSE 0 END")) + QStringLiteral(" AS CusStatus1, ") +
                count(QStringLiteral("substr(C.BirthDt, 6, 5) = ?")) + QStringLiteral(" AS BirthDtCnt, ") +
                count(QStringLiteral("substr(C.MarryDt, 6, 5) = ?")) +
                QStringLiteral(" AS MarryDtCnt FROM (SELECT C.CustStatus, COUNT(*) AS Cnt") + where +
                QStringLiteral(" GROUP BY C.CustStatus) AS N"),
            f.params + QVariantList{today, PrefixEnd(today)} + f.params + QVariantList{md} + f.params +
                QVariantList{md} + f.params);
      });

  database::RegisterProcedure(
      QStringLiteral("sR_Customer_CTE"), database::PositionalParams(28, {QStringLiteral("@FirstRow"), QStringLiteral("@LastRow")}),
      [](ProcContext& ctx) {
        const qint64 first = qMax<qint64>(1, ctx.Int(QStringLiteral("@FirstRow")));
        const qint64 last = ctx.Int(QStringLiteral("@LastRow"));
        if (last < first) {
          ctx.result = ctx.Query(QStringLiteral("SELECT ") + ListColumns() +
                                 QStringLiteral(" FROM Customer AS C WHERE 1 = 0"));
          return;
        }
        const CustomerFilter f = BuildCustomerFilter(ctx);
        ctx.result = ctx.Query(QStringLiteral("SELECT ") + ListColumns() + QStringLiteral(" FROM Customer AS C WHERE ") +
                                   f.where + QStringLiteral(" ORDER BY C.CustNm, C.CustCd LIMIT ? OFFSET ?"),
                               f.params + QVariantList{last - first + 1, first - 1});
      });
  return true;
}();

}  // namespace
