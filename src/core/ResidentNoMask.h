// How a resident registration number shows in lists and printed copies: its
// first eight characters and "******" ("900101-1******"), the form in which
// the bad-customer register keeps it. Editors show the whole number to users
// with the customer right. A business number (10 digits) or any other text is
// shown as it is.
#pragma once
#include <QString>

class Spread;

// "900101-1234567" and "9001011234567" give "900101-1******".
QString ListResidentNo(const QString& number);
// Masks column `col` of every row of a list grid.
void MaskListResidentNoColumn(Spread* grid, int col);
