// The forms that open the goods selection (the order form, key "", and the
// client-variant reservation form, key "Corlin"): what the selection reads
// from them and writes into them. Each form registers itself under its key
// in its own file; the selection never needs to know the classes.
#pragma once
#include <QString>
#include <functional>

class Form;
class QLineEdit;
class Spread;

class OrderGoodsHost {
 public:
  virtual ~OrderGoodsHost() = default;
  virtual Form* HostForm() = 0;
  // The six period boxes txtSDt(0..2), txtEDt(0..2).
  virtual QLineEdit* HostSDt(int index) = 0;
  virtual QLineEdit* HostEDt(int index) = 0;
  // The caption of PlOrderDate, the period's length.
  virtual void SetOrderDateCaption(const QString& caption) = 0;
  // The goods-line grid fpSpreadRent.
  virtual Spread* HostRentGrid() = 0;
  // The order form writes serial numbers into column 3 and prices its lines;
  // the client variant writes the branch into column 4 and prices nothing.
  virtual bool IsClientVariant() const = 0;
  // The row of the order's rental type (CbType): 3 is a coupon rental.
  virtual int RentalTypeRow() const { return -1; }
  virtual void RentListAmt() {}
  // After the selection wrote its goods into the grid.
  virtual void GoodsHandedBack() {}
};

namespace ordergoods {

// The default instance of the form of a key, created when it is not loaded.
using HostGetter = std::function<OrderGoodsHost*()>;

// Registers the getter of a key; returns the one it replaces (tests put it back).
HostGetter RegisterHost(const QString& key, HostGetter getter);
// The host of nFrmNm: "" (after trimming) the order form, anything else the
// client variant. Null when no such form is built.
OrderGoodsHost* Host(const QString& frmNm);

}  // namespace ordergoods
