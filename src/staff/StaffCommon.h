// Helpers shared by the branch and staff screens.
#pragma once
#include <QString>
#include <QVariant>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace staff {

// A trimmed value, or NULL for an empty one.
QVariant TextOrNull(const QString& text);

// "LIKE ? ESCAPE '!'" and its argument: the text found anywhere, its own
// "%", "_" and "!" taken literally.
QString LikeClause();
QString ContainsPattern(const QString& text);

// In an editor's text box: Left or Up with the caret at the start moves to
// the previous control, Right or Down at the end (or over a selection) to
// the next one.
void InstallArrowKeys(QLineEdit* box);

// The tint of a focused white field and its panel, RGB(255, 224, 192).
void InstallFocusTint(QPlainTextEdit* box, QWidget* panel);

// An UPDATE or DELETE that must change a row: a statement that changes none
// (the row was deleted meanwhile) is reported with `goneMessage` and fails.
// Errors go to DBErrorMessage.
bool ExecuteOneRow(const QString& sql, const QVariantList& params, const QString& goneMessage);

// The address search, told through the Tag of its lblAddrType which editor
// asks ("ADMIN", "AGENT"); shown modally. False when it is not available.
bool OpenAddressSearch(const QString& addrType);

// The lists' refresh, when the list is open.
void RefreshStaffList();
void RefreshBranchList();

}  // namespace staff
