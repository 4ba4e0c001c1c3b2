// The goods of one status as the free-goods search shows them, kept in
// memory between searches and shared by every connection of the program.
//
// A search reads the catalog once and then only what changed: GoodsVersion
// numbers the changes to the goods, the codes and the branches, and
// GoodsChange names the goods of each change (migration 1682). A search that
// finds a later number re-reads just those goods and merges them in; a change
// to the codes or branches, a long gap or a database that is not the one the
// catalog was read from makes it read them all again. The first search of a
// process makes only the goods it shows and leaves the whole catalog to a
// worker thread started at the next idle moment (ReadCatalogLater); a search
// before that reading is done reads the catalog itself.
#pragma once
#include "platform/db/Ado.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace availability {

// The texts of the catalog being read: each text written once into a block
// of text with a NUL after it, and handed out as a text over its part of the
// block, one more reference to the block and no copy. A block is never
// resized once a text over it is out: a full one is left as it is and the
// next texts go into a new one.
class CatalogTexts {
 public:
  // The embedded engine's UTF-8 bytes, read as QString::fromUtf8 reads them;
  // a null text for NULL, as the engine's row holds it.
  QVariant Append(QByteArrayView utf8, bool null);
  QVariant Append(const QVariant& value);

 private:
  char16_t* Room(qsizetype units);
  QVariant Part(qsizetype start, qsizetype n) const;
  QString block_;              // written up to used_
  char16_t* out_ = nullptr;    // the block's units, taken while it was not yet shared
  qsizetype used_ = 0;
  QStringDecoder decode_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// A set of goods keys: a bit for each key up to the largest (the keys are
// the table's identity, so a few kilobytes hold every item), a hash for keys
// beyond that. Tens of thousands go in and out at each search.
class GoodsKeySet {
 public:
  void Insert(qint64 key);
  bool Contains(qint64 key) const {
    if (key >= 0 && key < kDense) {
      const size_t word = size_t(key) >> 6;
      return word < bits_.size() && (bits_[word] >> (key & 63) & 1);
    }
    return others_.contains(key);
  }

 private:
  static constexpr qint64 kDense = qint64(1) << 26;  // 8 MB of bits at most
  std::vector<quint64> bits_;
  QSet<qint64> others_;
};

// The place of a code's or a branch's name by its key: a table for keys
// below 65,536 (a few hundred codes in practice), a hash beyond. Every row
// of the catalog looks up five.
class CatalogNameIndex {
 public:
  void Insert(qint64 key, qint32 at);
  qint32 Value(qint64 key, qint32 none) const {
    if (key >= 0 && key < kDense) {
      const qint32 at = size_t(key) < places_.size() ? places_[size_t(key)] : -1;
      return at < 0 ? none : at;
    }
    return others_.value(key, none);
  }

 private:
  static constexpr qint64 kDense = 65536;
  std::vector<qint32> places_;  // -1 for none
  QHash<qint64, qint32> others_;
};

// The goods in the search's order (name, then key), an item by its index.
// What the search filters on is kept a column to an array; each item's row
// of the result is one list whose texts share the blocks of CatalogTexts.
struct Catalog {
  qint64 seq = 0;  // GoodsVersion's number and token when it was read
  QString token;
  QString status;
  QVariant statusValue;
  QStringList columns;

  std::vector<qint64> keys;  // GoodCd
  // The 16 columns of the search for each item, the codes named.
  QList<QVariantList> rows;
  std::vector<std::array<qint64, 4>> codes;  // GoodType, GoodEtc1, GoodEtc2, GoodAgentCd
  std::vector<quint8> hasCode;               // bit i: codes[i] is set
  // The names rows show (0 none, 1 the head office), by code and branch key.
  QList<QVariant> names;
  CatalogNameIndex codeNames, agentNames;
  // Each item's category of the three levels, an index into `categories`,
  // and the goods of each category in the catalog's order.
  std::vector<std::array<qint32, 3>> mst;
  QList<QString> categories[3];
  QHash<QString, qint32> categoryIds[3];
  QList<QList<qint32>> byCategory[3];

  qsizetype Size() const { return qsizetype(keys.size()); }
  // The name, goods number, serial and bar code (search slots 0 to 3).
  QStringView Text(qsizetype item, int slot) const;
  // The goods of a category key of `level`; null when it has none.
  const QList<qint32>* GoodsOf(int level, const QString& key) const;
};

// The catalog of `status` as the database of `conn` holds it now, read on
// that connection in one statement.
std::shared_ptr<const Catalog> CatalogOf(adodb::Connection& conn, const QString& status);

// Whether a catalog of `status` is kept, of whichever database.
bool CatalogKept(const QString& status);
// True once: for the first search of `status` in the process while no
// catalog of it is kept; a later one reads the catalog when it is still not.
bool FirstSearchOf(const QString& status);

// What a first search's catalog holds beside the rows: the fields the
// search filters on and the categories, the fields alone (every item then
// stands in one empty category of each level), or nothing, for a search
// that shows every row.
enum class FreeFields { kAll, kNoCategories, kRowsOnly };

// The goods of `status` but those of `busy`, in the catalog's form and
// kept nowhere: the first search of a process, which would otherwise make
// every item of the status first. Its rows' texts are read whatever
// `fields` says; with kRowsOnly the catalog holds its rows, names and
// columns alone and its Size() is 0. On the embedded engine, where the
// process has two processors, the goods are kept on a second thread while
// this one steps the engine's rows.
std::shared_ptr<Catalog> FreeCatalogOf(adodb::Connection& conn, const QString& status, const GoodsKeySet& busy,
                                       FreeFields fields = FreeFields::kAll);

// Registers goods_skipped(key) on an embedded connection: whether the key
// is one that the first search's reading on this thread leaves out (0 when
// none is reading). The engine then steps past those goods without making
// their cells.
void RegisterCatalogFunctions(sqlite3* handle);

// Reads the catalog of `status` on a worker thread, started once the program
// is idle again, on a connection of its own to the database of `conn`; it is
// kept unless a search read one meanwhile. Called on the main thread.
void ReadCatalogLater(const adodb::Connection& conn, const QString& status);

// Waits until the readings that ReadCatalogLater started have ended.
void WaitForCatalogReading();

// Stops the readings under way and waits for their threads, keeping nothing
// they read; runs by itself when the program closes.
void StopCatalogReading();

// For tests: called on a reading's thread at its first goods row, with the
// flag that StopCatalogReading turns on (and notifies).
void SetCatalogReadPause(std::function<void(const std::atomic<bool>& stopping)> pause);

// Forgets the kept catalogs, stopping the readings under way: the next
// search of each status is a first one.
void ForgetCatalogs();

}  // namespace availability
