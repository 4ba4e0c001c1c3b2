// Pane "금일 출고예정" of the main screen: up to ten reservations whose start
// has come and whose goods have not gone out.
#pragma once
#include "OrderPane.h"

class DocPane4 : public OrderPane {
  Q_OBJECT
 public:
  DocPane4();
};
