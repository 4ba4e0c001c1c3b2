// Precompiled header: the Qt classes and standard headers that more than half
// of the unity batches use. Every compile loads all of it, so a class used
// by a few screens belongs in their own includes instead: each file includes
// what it uses, and builds without this header too
// (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON).
#pragma once
#ifdef __cplusplus
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#endif
