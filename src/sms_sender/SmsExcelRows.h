// The recipients a workbook's first sheet gives the Excel import: rows up
// to the first without a name, column A the name, B the phone, C carried
// along; rows whose phone is no mobile number are refused.
#pragma once
#include <QString>
#include <functional>
#include <vector>

// What the queue's name column holds, in characters.
inline constexpr int kSmsQueueNameChars = 64;
// The characters of a name as the server counts them (code points).
qsizetype SmsNameChars(const QString& name);
// The name's first kSmsQueueNameChars characters, no pair of a character cut.
QString CutSmsName(const QString& name);

// At most this many recipients come from one workbook.
inline constexpr int kSmsExcelMaxRows = 66000;

struct SmsExcelRow {
  QString name, phone, extra;
};

struct SmsExcelTaken {
  int rows = 0;  // rows looked at
  std::vector<SmsExcelRow> accepted;
  int refused = 0;         // no mobile number, or past kSmsExcelMaxRows
  bool overLimit = false;  // some were refused for the limit
};

// A mobile number as the import takes it: a mobile prefix and ten characters or more.
bool SmsExcelMobile(const QString& phone);

// The sheet's rows before the first without a name; `cell(col, row)` gives
// a cell's text (1-based), `rowCount` the sheet's rows.
int SmsExcelNamedRows(const std::function<QString(int col, int row)>& cell, int rowCount);

// The recipients of the first `rows` rows (SmsExcelNamedRows), each name cut
// to what the queue holds (CutSmsName), as a screen's field limits it;
// `progress(i)` is called after each row looked at.
SmsExcelTaken TakeSmsExcelRows(const std::function<QString(int col, int row)>& cell, int rows,
                               const std::function<void(int row, const SmsExcelTaken&)>& progress = {});
