// What the two board panes share: the period of the posts listed and the
// call of the board window's record loader.
#pragma once
#include <QString>
#include <QVariantList>

class Form;

namespace boardpane {

// " AND P.RegDt >= ? AND P.RegDt < ?" (and the branch for branch users),
// with its values: from one year before today to tomorrow.
QString PeriodCondition(QVariantList& params);

// pboolAdd false, the record view, the loader with the post's key, then the
// window shown, not modal. A board window not built yet opens as its
// placeholder with the key among its values.
void OpenPost(const QString& boardName, bool freeBoard, const char* loader, const char* keyName, qint32 key);

}  // namespace boardpane
