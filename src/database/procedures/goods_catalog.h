// The goods of one status as the free-goods search shows them, kept in
// memory between searches and shared by every connection of the program.
//
// A search reads the catalog once and then only what changed: GoodsVersion
// numbers the changes to the goods, the codes and the branches, and
// GoodsChange names the goods of each change (migration 1682). A search that
// finds a later number re-reads just those goods and merges them in; a change
// to the codes or branches, a long gap or a database that is not the one the
// catalog was read from makes it read them all again.
#pragma once
#include "platform/db/Ado.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace availability {

struct CatalogItem {
  qint64 key = 0;    // GoodCd
  QVariantList row;  // the 16 columns of the search, the codes named
  QString mst[3];    // category keys, one text shared by a category's goods
  qint64 codes[4] = {0, 0, 0, 0};  // GoodType, GoodEtc1, GoodEtc2, GoodAgentCd
  quint8 hasCode = 0;              // bit i: codes[i] is set
  // The name, goods number, serial and bar code (search slots 0 to 3).
  QString Text(int slot) const;
};

struct Catalog {
  qint64 seq = 0;  // GoodsVersion's number and token when it was read
  QString token;
  QString status;
  QStringList columns;
  // In the search's order: name, then key. An item is shared by the
  // catalogs that hold it unchanged.
  QList<std::shared_ptr<const CatalogItem>> items;
  // The goods of each category in the same order, for the three levels.
  QHash<QString, QList<const CatalogItem*>> byCategory[3];
  // The code and branch names the rows show, by key.
  QHash<qint64, QVariant> codeNames, agentNames;
};

// The catalog of `status` as the database of `conn` holds it now. Many goods
// read again in full are read in parts on worker threads, each on a
// connection of its own; `meanwhile` then runs on `conn` while they read, and
// is not run at all otherwise.
std::shared_ptr<const Catalog> CatalogOf(adodb::Connection& conn, const QString& status,
                                         const std::function<void()>& meanwhile = {});

}  // namespace availability
