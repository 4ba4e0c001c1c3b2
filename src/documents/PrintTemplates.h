// The print templates of our own, shipped in the program folder's Reports,
// and the rows of PrintTemplates that name them. A template holds the sheets
// and the labelled cells of one fill layout; the prints write only values.
// The program's build makes them (tools/print_templates), and the tests make
// them where they need them.
#pragma once
#include <QList>
#include <QString>

namespace documents {

enum class DocKind { Contract, OrderSheet, TaxInvoice, Statement, Quotation, RepairReceipt };
// The document kind as PrintTemplates stores it: "CONTRACT", "ORDERSHEET",
// "TAX", "STATEMENT", "QUOTATION", "REPAIR".
QString DocKindCode(DocKind kind);

// One row of PrintTemplates, the template's path resolved in Reports.
struct PrintTemplate {
  QString path;
  QString layout;  // "A" ... "D", "TAX", "STATEMENT", "REPAIR"
  QString sheet;   // the main worksheet
  QString extension;  // of the copy: the template's own, with the dot
};

// A template of our own: the file in Reports, its kind and layout, and the
// main sheet that its PrintTemplates row names.
struct ShippedTemplate {
  DocKind kind;
  QString layout;
  QString fileName;
  QString sheet;
};
QList<ShippedTemplate> ShippedTemplates();
// The shipped template of that kind and layout (file name empty when none).
ShippedTemplate Shipped(DocKind kind, const QString& layout);

// A cell's address ("AB13") as its row and column, counted from 1.
void CellAddress(const char* address, int* row, int* col);

// Writes the template to `path`; false with the reason in `error`.
bool WriteTemplate(const ShippedTemplate& t, const QString& path, QString* error = nullptr);

}  // namespace documents
