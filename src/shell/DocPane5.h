// Pane "금일 반납예정" of the main screen: up to ten rentals whose goods are
// out and whose return date has come.
#pragma once
#include "OrderPane.h"

class DocPane5 : public OrderPane {
  Q_OBJECT
 public:
  DocPane5();
};
