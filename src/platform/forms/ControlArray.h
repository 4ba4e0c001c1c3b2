// Control arrays: controls addressed by index, as txtUpdate(3) or BtnFunc(0).
#pragma once
#include <QMap>
#include <stdexcept>

// Maps integer indexes, gaps allowed, to control pointers that it does not own or delete. Looking
// up an index never set throws instead of giving null, and iteration yields the pointers in
// ascending index order.
template <class T>
class ControlArray {
 public:
  T* operator()(int index) const {
    auto it = items_.find(index);
    if (it == items_.end()) throw std::out_of_range("control array index");
    return it.value();
  }
  void Set(int index, T* control) { items_[index] = control; }
  bool Has(int index) const { return items_.contains(index); }
  QList<int> Indexes() const { return items_.keys(); }
  int Count() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  QMap<int, T*> items_;
};
