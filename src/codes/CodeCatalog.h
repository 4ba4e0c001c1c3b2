// The code groups of BasicCode as the picker and the code list window show them.
#pragma once
#include <QString>

namespace codes {

struct PickerGroup {
  QString title;        // window caption "[title] 항목설정"
  QString label;        // name field, edit panel, name column
  bool setting = false; // the title is a caption the licensee set
};

// False for a group outside the catalogue.
bool FindPickerGroup(const QString& group, PickerGroup& out);

// The caption that the settings give groups "16", "17" and "21"; empty for
// other groups and for a blank setting.
QString SettingCaption(const QString& group);

}  // namespace codes
