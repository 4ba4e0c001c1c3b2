// Message templates of the sender: the template buffer (fpSpreadHidden), its
// pages of cards in the three card views, the save and delete of a template,
// and the special-character palette of the template editor.
#pragma once
#include <QString>
#include <QStringList>

class frmSMSMain;
class Spread;

// Card views: 0 per-person compose, 1 template view, 2 group compose.
inline constexpr int kSmsPerSendCards = 0, kSmsTemplateCards = 1, kSmsGroupCards = 2;
// Cards on one page of a view (8, 8 and 4).
int SmsCardsPerPage(int view);

// The category's templates into the buffer, ordered by key. The caller has the
// tenant database open. A failed read is reported and keeps the old list.
void LoadTemplateList(Spread* buffer, qint32 code);
// One page (0..9) of the buffer into the view's cards; a page beyond the list
// shows empty cards.
void ShowTemplatePage(frmSMSMain& w, int view, int page);
// isNew -1 inserts, 0 updates the row `key` (key 0 writes nothing and gives
// false). Empty trimmed texts are stored NULL. Opens and closes the database.
bool SaveTemplate(int isNew, qint32 code, const QString& subject, const QString& text, qint32 key);
// Deletes the template `key` on the open connection; a row already gone is a
// reported failure.
bool DeleteTemplate(qint32 key);

// The 49 special characters in their fixed order.
QStringList LoadSpecialChars();
// The palette: 8 × 6 cells, filled row by row with entries 0..47.
void InitSpecialCharGrid(Spread* grid);
