// The busy flag for the length of a scope: on (with the hourglass over the
// window) when made, off on every way out.
//
//   { BusyGuard busy(this); ...load... }
#pragma once
#include "core/ModFuncPublic.h"

class BusyGuard {
 public:
  explicit BusyGuard(QWidget* window) : window_(window) { SetBusy(-1, window_); }
  ~BusyGuard() { SetBusy(0, window_); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  QWidget* window_;
};
