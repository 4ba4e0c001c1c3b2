// The window that a menu command opens while its screen's subsystem is not
// built yet: it has the screen's name and caption, shows the caption and a
// notice, and keeps the values the opener set on it (G_Type, gType ... as
// properties) for the checks of the shell. When the subsystem
// registers the screen (FORM_FACTORY), the real screen opens instead.
#pragma once
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class PlaceholderForm : public Form {
  Q_OBJECT
  Q_CLASSINFO("AnyMember", "1")  // keeps whatever the opener sets, to show it
 public:
  PlaceholderForm(const QString& screenName, const QString& caption);

  QLabel* LblScreen;
  QPushButton* BtnClose;

  // The opener's values, as "G_Type = 0, Tab_Type = 1".
  QString MembersText() const;
};
