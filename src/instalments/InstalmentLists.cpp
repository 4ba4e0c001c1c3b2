/*
 * Helps the instalment lists to find a row again by its key and to turn the search bar into query
 * conditions with their arguments.
 */
#include "instalments/InstalmentLists.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "database/RentPeriod.h"
#include "platform/db/Dialect.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"

#include <QDate>

namespace instalments {

// Keys stand in column 1 and rows count from 1. The first match wins; an empty or unknown key
// leaves the active cell alone.
void SelectRowWithKey(Spread* grid, const QString& key) {
  if (key.isEmpty()) return;
  for (int r = 1; r <= grid->MaxRows(); ++r)
    if (GetCellText(grid, 1, r) == key) {
      grid->SetActiveCell(1, r);
      return;
    }
}

void AddSearchBarConditions(QStringList& conds, QVariantList& args, const QString& text, const char* textColumn,
                            const char* dayColumn, const DTPicker* from, const DTPicker* to) {
  const QString sought = text.trimmed();
  if (!sought.isEmpty() && textColumn) {
    conds << DBDialect().Like(QString::fromLatin1(textColumn));
    // Wildcards typed by the user are escaped and so match literally; only the outer two work.
    args << u'%' + adodb::Dialect::LikeEscaped(sought) + u'%';
  }
  if (dayColumn)
    rentperiod::AddDayRange(conds, args, QString::fromLatin1(dayColumn),
                            from->Date().toString(QStringLiteral("yyyy-MM-dd")),
                            to->Date().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace instalments
