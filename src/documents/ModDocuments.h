// The documents service as other screens reach it by name:
//   CallScreenService("ModDocuments", "PrintContract", {rentKey});
// It is never shown; each member hands the key to its print.
#pragma once
#include "platform/forms/Form.h"

class ModDocuments : public Form {
  Q_OBJECT
 public:
  ModDocuments();

 public slots:
  void PrintContract(const QString& rentKey);
  void PrintOrderSheet(const QString& rentKey);
  void PrintTaxInvoice(const QString& taxCd);
  void PrintStatement(const QString& estCd);
  void PrintQuotation(const QString& quoCd);
};
