// Buttons that carry a text tag beside their caption, as the main window's
// command and open-window buttons do.
#pragma once
#include <QPushButton>
#include <QString>

class TagButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  QString Tag;
};
