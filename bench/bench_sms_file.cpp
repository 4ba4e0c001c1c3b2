// The SMS sender's recipient file of 50,000 records (100,000 at
// MARROWBY_BENCH_SCALE=2) read into the group grid, beside a hand-written
// QFile loop that decodes the same records into a plain table model.
#include "BenchDatabase.h"
#include "TextTableModel.h"
#include "core/ModMakeSMS.h"
#include "platform/grid/Spread.h"
#include "platform/ini/Cp949.h"
#include "sms_sender/UserSMSFileRead.h"
#include "sms_sender/frmSMSMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

// Reads one generated file of fixed 247-byte records into the sender's grid and, for reference,
// into a plain model. RecipientFile writes the file on its first call and hands the same path to
// both benchmarks before their loops, so the writing is not timed. The reference takes a record as
// an S, 17 blank-padded CP949 fields and a carriage return at offset 246. One record in ten is a
// landline, which it drops, so 50,000 records give it 45,000 rows.
int Records() { return 50000 * bench::Scale(); }

// Recipients as the main client writes them, one in ten a landline, with
// the merge fields of a contract list filled.
const QString& RecipientFile() {
  // Declared before the path, whose initialiser needs it. Being static, the folder stays until the
  // program ends, and the file is written just once.
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.path() + QStringLiteral("/SMSData");
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    const int widths[14] = {13, 2, 10, 20, 12, 10, 10, 2, 10, 20, 20, 20, 20, 20};
    const char* const values[14] = {"900101-1234567", "05", "100000", "123-45-678901", "한빛은행",
                                    "2026-01-01", "2026-12-31", "2", "200000", "user01", "pw01",
                                    "항목1", "항목2", "항목3"};
    QByteArray merge;
    for (int k = 0; k < 14; ++k) {
      // Widths count CP949 bytes, so a text is encoded before it is cut or padded: the four Hangul
      // letters of the fifth value take 8 bytes and get 4 blanks, and the first value, 14 bytes
      // long, is cut to 13.
      QByteArray v = cp949::Encode(QString::fromUtf8(values[k])).left(widths[k]);
      v.append(widths[k] - v.size(), ' ');
      merge += v;
    }
    for (int i = 0; i < Records(); ++i) {
      const QString phone = i % 10 == 9 ? QStringLiteral("02-555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'))
                                        : QStringLiteral("010-%1-%2").arg(1000 + i % 9000).arg(i % 10000, 4, 10,
                                                                                                QLatin1Char('0'));
      QByteArray r = SmsDataRecord(QStringLiteral("C%1").arg(i), QStringLiteral("고객%1").arg(i % 977), phone);
      // The merge fields take 189 bytes from offset 57, after the S and the fields of 20, 20 and
      // 16 bytes, and end just before the carriage return at 246.
      r.replace(57, merge.size(), merge);
      f.write(r);
    }
    return p;
  }();
  return path;
}

void BM_SmsFileIntoGroupGrid(benchmark::State& state) {
  const QString& path = RecipientFile();
  Spread grid;
  QLabel progress;
  int rows = 0;
  for (auto _ : state) {
    InitGroupSendGrid(&grid);
    rows = ReadSMSFileInto(path, &grid, &progress).rows;
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}

// The reference: the records decoded field by field into one array of
// texts, shown by a QTableView.
class RecipientModel : public bench::TextTableModel {
 public:
  RecipientModel() : TextTableModel(19) {}
  void Read(const QString& path) {
    static const int widths[17] = {20, 20, 16, 13, 2, 10, 20, 12, 10, 10, 2, 10, 20, 20, 20, 20, 20};
    static const QStringList prefixes = {"010", "011", "013", "016", "017", "018", "019"};
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    // Steps by whole records, so a shorter tail is left unread, and a record that fails the check
    // below is skipped without losing the alignment.
    for (qsizetype at = 0; at + 247 <= all.size(); at += 247) {
      const char* r = all.constData() + at;
      if (r[0] != 'S' || r[246] != '\r') continue;
      QString values[17];
      int p = 1;
      for (int k = 0; k < 17; ++k) {
        // Plain ASCII needs no conversion.
        bool ascii = true;
        for (int i = p; i < p + widths[k] && ascii; ++i) ascii = static_cast<unsigned char>(r[i]) < 0x80;
        values[k] = (ascii ? QString::fromLatin1(r + p, widths[k]) : cp949::Decode(QByteArray(r + p, widths[k])))
                        .trimmed();
        p += widths[k];
      }
      // Tested before anything is appended: a record adds all 19 texts or none, otherwise the
      // later cells would slide into the wrong columns.
      if (!prefixes.contains(values[2].left(3))) continue;
      texts_.push_back(QStringLiteral("1"));
      texts_.push_back(QString());
      for (QString& v : values) texts_.push_back(std::move(v));
      ++rows_;
    }
    endResetModel();
  }
};

void BM_SmsFileHandWritten(benchmark::State& state) {
  bench::ReadIntoTableView<RecipientModel>(state, RecipientFile(),
                                           "QFile loop into a QTableView's model of the texts");
}

}  // namespace

BENCHMARK(BM_SmsFileIntoGroupGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmsFileHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
