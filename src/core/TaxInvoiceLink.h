// The tax invoice editor as the order form reaches it, through the form
// registry: the form hears the number of the invoice saved for its order, so
// that the editor writes into no window of another folder.
//
//   if (auto* link = dynamic_cast<TaxInvoiceLink*>(tax))
//     link->ConnectOrder(this, rentKey, [this](const QString& number) { LblTaxNo->setText(number); });
#pragma once
#include <QString>
#include <functional>

class QObject;

class TaxInvoiceLink {
 public:
  // `order` hears through `onNumbered` the number of each invoice saved for
  // the order `rentKey` (put into the editor's pFrm), until another order (or
  // none) is named there or `order` goes. An order never saved (no key)
  // hears nothing.
  virtual void ConnectOrder(QObject* order, const QString& rentKey,
                            std::function<void(const QString& number)> onNumbered) = 0;

 protected:
  ~TaxInvoiceLink() = default;
};
