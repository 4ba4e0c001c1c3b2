// The goods category tree as the screens see it: level words, codes and
// their combo item data, the category choosers, the order choice and the one
// edit and delete flows of the category list and the category tree.
#pragma once
#include <QString>
#include <functional>

class GoodCategoryEditor;

class QComboBox;

namespace goodcat {

// "대분류", "중분류", "소분류" for levels 1 to 3.
QString LevelWord(int level);

// G000000012 <-> 12.
int CodeNumber(const QString& code);
QString CodeOf(qint64 number);

// A chooser of the categories of a level that are in use (children of
// parentCd when given), with `selectCd` right under the title row. A
// preselected category that is not in use is offered all the same, so an
// edit keeps its stored parent. Needs the open connection.
void FillChooser(QComboBox* combo, int level, const QString& selectCd, const QString& title,
                 const QString& parentCd);
// The chosen row's code; empty on the title row.
QString ChosenCode(const QComboBox* combo);

// The highest order number to offer among the categories of a level under
// one parent: one past the siblings (their count or their highest number,
// whichever is larger), and never below `keep` (the stored number of the
// category being changed). `ownCd` is left out of the siblings. Needs the
// open connection.
int OrderRange(int level, const QString& parentCd, const QString& ownCd, int keep);

// A pattern for "LIKE ? ESCAPE '!'" that finds the text anywhere, its own
// "%" and "_" taken literally.
QString LikeContains(const QString& text);

// The edit of one category: the message when none is chosen, otherwise a
// fresh editor of its level titled "<level> 수정", `connect` connecting its
// opener to its save, shown when the category could be read. Errors are reported through
// DBErrorMessage.
void EditCategory(const QString& code, int level, const std::function<void(GoodCategoryEditor&)>& connect);

// The delete of one category: empty-code message, the question titled by the
// level word, sD_Good_Mst and its completion message. True when the user
// confirmed (the caller then refreshes, whether or not the delete went
// through); false when nothing was called.
bool DeleteCategory(const QString& code, const QString& name, int level);

}  // namespace goodcat
