// The recipient file SMSData that the main client leaves in the program
// folder: fixed records of 247 cp949 bytes ("S", key 20, name 20, phone 16,
// fourteen merge fields, CR). The sender reads it once and never changes it.
#pragma once
#include "sms_sender/SmsRecord.h"

#include <QString>

class QLabel;
class Spread;
class frmSMSMain;

// The whole records of the file; 0 when it is missing, empty or holds only
// the empty record of a start without recipients. A file that cannot be
// read is named in one message with the reason, and gives 0.
int CountSMSFile();

// What one read did.
struct SmsFileRead {
  int records = 0;    // whole records in the file
  int rows = 0;       // rows written: mobile recipients
  int malformed = 0;  // records that are no "S"...CR record
  QString error;      // why the file could not be read (empty: it could)
};

// Appends one selected row per mobile recipient of `path` to the group
// grid (laid out by InitGroupSendGrid), with `progress` showing how far it
// is. Rows written before a failure stay.
SmsFileRead ReadSMSFileInto(const QString& path, Spread* grid, QLabel* progress);

// Reads the program folder's SMSData into the main window's group grid and
// its counters; the number of rows written, or -1 after a reported failure.
// Malformed records are counted in one message.
int ReadSMSFile(frmSMSMain& window);

// The program folder's recipient file.
QString SmsFilePath();
