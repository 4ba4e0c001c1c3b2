// The licensee's SMS account on the hosted SMS database, as the sender shows
// and uses it: sender name, callback and fax numbers, and the unit value.
#pragma once
#include <QString>

// Reads the account of gOwnRegNo (sGet_SetupStatus). Without a row the
// values stay as they were (empty and 0 at start). False after a reported
// failure. The main window's merge-tag descriptions follow.
bool LoadSMSAccount();
QString GetSMSCustNm();
QString GetSMSTelNo();
QString GetSMSFaxNo();
int GetSMSUnit();
// Empty values again (tests).
void ResetSMSAccount();
