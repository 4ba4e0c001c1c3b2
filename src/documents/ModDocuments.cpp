/*
 * Passes a document's key from a screen service call to the print function of the same name.
 */
#include "documents/ModDocuments.h"

#include "documents/Prints.h"
#include "platform/forms/FormRegistry.h"

FORM_FACTORY(ModDocuments);

ModDocuments::ModDocuments() : Form(QStringLiteral("ModDocuments")) {}

// The namespace must be written out: inside the class the bare name finds the member itself, which
// would call itself without end.
void ModDocuments::PrintContract(const QString& rentKey) { documents::PrintContract(rentKey); }
void ModDocuments::PrintOrderSheet(const QString& rentKey) { documents::PrintOrderSheet(rentKey); }
void ModDocuments::PrintTaxInvoice(const QString& taxCd) { documents::PrintTaxInvoice(taxCd); }
void ModDocuments::PrintStatement(const QString& estCd) { documents::PrintStatement(estCd); }
void ModDocuments::PrintQuotation(const QString& quoCd) { documents::PrintQuotation(quoCd); }
