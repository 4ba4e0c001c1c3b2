// Writes the seed corpus of the fuzz targets with our own writers:
//   make_corpus DIR     (fills DIR/xlsx, DIR/template, DIR/ini, DIR/sms_file,
//                        DIR/sms_sheet and DIR/update_manifest)
#include "platform/ini/Cp949.h"
#include "platform/ini/Profile.h"
#include "platform/update/Manifest.h"
#include "platform/workbook/WorkbookWriter.h"
#include "sms_sender/SmsRecord.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <sodium.h>

namespace {

void WriteSeed(const QString& path, const QByteArray& bytes) {
  // Truncate replaces the seed of an earlier run. A path that can't be opened is passed over
  // silently, and that seed is then missing.
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A record of the recipient file: the fields blank-padded to their bytes.
QByteArray SmsSeedRecord(const QStringList& fields) {
  QByteArray r("S");
  // Widths count cp949 bytes, not characters: 홍길동 encodes to six bytes and blanks fill the rest.
  // Text that is too long is cut, which keeps every record the same length. value() gives an empty
  // string past the list's end, so missing fields become blanks.
  for (int k = 0; k < kSmsRecordFields; ++k)
    r += cp949::Encode(fields.value(k)).left(kSmsFieldBytes[k]).leftJustified(kSmsFieldBytes[k], ' ');
  return r + '\r';
}

// The recipient file, the recipient workbook and the signed manifest (the
// key from the seed fuzz_update_manifest verifies with).
void WriteNewerSeeds(const QString& dir) {
  for (const char* sub : {"sms_file", "sms_sheet", "update_manifest"}) QDir(dir).mkpath(QString::fromLatin1(sub));
  // An empty list still makes a record with its S and CR. The closing block starts with X and has
  // no CR, so it can't be taken as a record.
  WriteSeed(dir + QStringLiteral("/sms_file/three.dat"),
            SmsSeedRecord({"K1", "홍길동", "010-1234-5678", "2013-01-01", "A", "35,000"}) +
                SmsSeedRecord({"K2", "Kim", "02-555-0100"}) + SmsSeedRecord({}) +
                QByteArray("X").leftJustified(247, ' '));
  {
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("수신자"));
    // The fourth row has no name, so the named rows end at three and Park in the fifth is never
    // reached.
    const QStringList rows[] = {{"홍길동", "010-1234-5678", "VIP"}, {"Kim", "0111234567", ""}, {"Lee", "02-555-0100", "x"},
                                {"", "010-9999-0000", ""}, {"Park", "019-000-1111", "after the blank"}};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c)
        if (!rows[r][c].isEmpty()) w.SetText(s, r + 1, c + 1, rows[r][c]);
    w.Save(dir + QStringLiteral("/sms_sheet/recipients.xlsx"));
  }
  unsigned char seed[crypto_sign_SEEDBYTES] = {};
  // Must stay the same formula as in FuzzPublicKey (1, 8, 15 and so on), or the signed seed no
  // longer verifies there.
  for (size_t i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(i * 7 + 1);
  QByteArray pub(crypto_sign_PUBLICKEYBYTES, '\0'), secret(crypto_sign_SECRETKEYBYTES, '\0');
  if (sodium_init() < 0 || crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pub.data()),
                                                    reinterpret_cast<unsigned char*>(secret.data()), seed) != 0)
    return;
  update::Manifest m;
  m.product = QStringLiteral("SOFTWARE\\Vendor\\렌탈관리");
  m.version = QStringLiteral("1.0.3");
  m.sequence = 17;
  m.notes = QStringLiteral("ReadMe.txt");
  // Each hash is 64 hex digits because CheckRead wants 32 bytes once decoded.
  m.files = {{QStringLiteral("bin/Marrowby"), 2500, QByteArray(64, 'a'), true},
             {QStringLiteral("doc/안내 문서.txt"), 0, QByteArray(64, '0'), false}};
  const QByteArray text = update::ManifestText(m);
  // The signature covers the exact bytes after the first line break. toBase64 adds no break of its
  // own, so the reader's split at the first one is right.
  WriteSeed(dir + QStringLiteral("/update_manifest/signed.txt"),
            update::SignDetached(text, secret).toBase64() + '\n' + text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // Made first, since saving or copying a file doesn't create its folder.
  for (const char* sub : {"xlsx", "template", "ini"}) QDir(dir).mkpath(QString::fromLatin1(sub));
  using workbook::CellFormat;
  {
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("상품"));
    w.SetText(s, 0 + 1, 0 + 1, QStringLiteral("상품명"));
    w.SetText(s, 0 + 1, 1 + 1, QStringLiteral("금액"));
    // Quotes, & and angle brackets have to be escaped in the sheet's XML.
    w.SetText(s, 1 + 1, 0 + 1, QStringLiteral("캠코더 \"A\" & <B>"));
    CellFormat money;
    money.numberFormat = QStringLiteral("#,##0");
    money.bold = true;
    w.SetNumber(s, 1 + 1, 1 + 1, 35000, money);
    w.SetNumber(s, 2 + 1, 1 + 1, -0.25);
    CellFormat date;
    date.numberFormat = QStringLiteral("yyyy-mm-dd");
    // A date is a plain number under a date format: 47000 shows as 2028-09-04 in the 1900 date
    // system.
    w.SetNumber(s, 3 + 1, 2 + 1, 47000, date);
    w.SetBlank(s, 4 + 1, 3 + 1, money);
    // Besides being empty, this second sheet gives fuzz_template one to remove.
    w.AddSheet(QStringLiteral("빈 시트"));
    if (!w.Save(dir + QStringLiteral("/xlsx/goods.xlsx"))) std::fprintf(stderr, "%s\n", qPrintable(w.ErrorText()));
    QFile::copy(dir + QStringLiteral("/xlsx/goods.xlsx"), dir + QStringLiteral("/template/goods.xlsx"));
  }
  {
    workbook::WorkbookWriter w;
    const int s = w.AddSheet(QStringLiteral("Sheet1"));
    // Every cell's text is distinct, from 0-0 to 5-3.
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 4; ++c) w.SetText(s, r + 1, c + 1, QStringLiteral("%1-%2").arg(r).arg(c));
    w.Save(dir + QStringLiteral("/xlsx/grid.xlsx"));
    QFile::copy(dir + QStringLiteral("/xlsx/grid.xlsx"), dir + QStringLiteral("/template/grid.xlsx"));
  }
  const QString ini = dir + QStringLiteral("/ini/RurEzez.ini");
  // WriteString changes a file in place, so keys left from an earlier run would otherwise stay in
  // the seed.
  QFile::remove(ini);
  // The section and key that fuzz_ini asks for by name.
  profile::WriteString(QStringLiteral("VIEW"), QStringLiteral("Col1"), QStringLiteral("1"), ini);
  profile::WriteString(QStringLiteral("VIEW"), QStringLiteral("Col2"), QStringLiteral("0"), ini);
  profile::WriteString(QStringLiteral("설정"), QStringLiteral("지점명"), QStringLiteral("본점 (서울)"), ini);
  // The value itself holds = and ;, which INI syntax uses as marks.
  profile::WriteString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("C:\\data\\a=b;c"), ini);
  WriteNewerSeeds(dir);
  std::printf("corpus written to %s\n", argv[1]);
  return 0;
}
