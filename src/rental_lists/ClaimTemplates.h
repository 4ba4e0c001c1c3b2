// The two claim form templates of the care-equipment claim list, workbooks
// of our own in the program folder's Reports: the customer form
// (Cust12000.xlsx) and the commission form (susu12000.xlsx). Each has the
// sheet "Vintrel" with a heading row; the list writes its rows from row 2.
// The program's build makes them (tools/claim_templates), and the tests make
// them where they need them.
#pragma once
#include <QString>

namespace claims {

// "Cust12000.xlsx" for kind 1, "susu12000.xlsx" for kind 2.
QString TemplateFileName(int kind);
extern const char* const kSheet;  // "Vintrel"

// Writes the template of `kind` to `path`; false with the reason in `error`.
bool WriteTemplate(int kind, const QString& path, QString* error = nullptr);

}  // namespace claims
