/*
 * Reads the templates of one category into a hidden grid, deals that grid out onto cards page by
 * page, writes and deletes template rows, and fills the special-character palette. The cards are
 * drawn from the grid alone, so turning a page runs no query, and a saved or deleted template
 * shows only after LoadTemplateList and then ShowTemplatePage have run again. All card views share
 * the one grid, which holds whichever category was loaded last.
 */
#include "sms_sender/SmsTemplates.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"
#include "sms_sender/frmSMSMain.h"

#include <QLabel>

namespace {

// The 48 cells are one fewer than the characters below, so the last one, "≠", gets no cell.
// InitSpecialCharGrid indexes the list once per cell, so it must keep at least 48 entries.
constexpr int kSmsPaletteCols = 8, kSmsPaletteRows = 6;

const char* const kSmsSpecialChars[] = {
    "☆", "☎", "☏", "☜", "＠", "♪", "℡", "※", "★", "○", "●", "◎", "◇", "◆", "□", "■", "△",
    "▲", "▽", "▼", "→", "←", "↑", "↓", "↔", "〓", "◁", "◀", "▷", "▶", "♤", "♠", "♡", "♥",
    "♧", "♣", "⊙", "◈", "▣", "◐", "◑", "▒", "▤", "▥", "▨", "▧", "§", "÷", "≠"};

struct SmsCardLabels {
  ControlArray<QLabel>* contents;
  ControlArray<QLabel>* subjects;
};

// The pointers lead into the window's own members and are valid only while it lives. An unknown
// view gives null ones, which ShowTemplatePage checks before it touches a card.
SmsCardLabels SmsCardLabelsOf(frmSMSMain& w, int view) {
  switch (view) {
    case kSmsPerSendCards: return {&w.LblTmpContent, &w.LblTmpSubject};
    case kSmsTemplateCards: return {&w.LblTmpContentEdit, &w.LblTmpSubjectEdit};
    case kSmsGroupCards: return {&w.LblGroupContent, &w.LblGroupSubject};
    default: return {nullptr, nullptr};
  }
}

}  // namespace

int SmsCardsPerPage(int view) { return view == kSmsGroupCards ? 4 : 8; }

void LoadTemplateList(Spread* buffer, qint32 code) {
  const BusyGuard busy;
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT TempLSeq, TempLCd, TempLSubNm, TempLContent FROM SMSTempLSub "
                                          "WHERE TempLCd = ? ORDER BY TempLSeq"),
                           {code}))
    return;
  // The SELECT order fixes the buffer columns that ShowTemplatePage reads: 1 key, 2 category, 3
  // subject, 4 content.
  QList<QStringList> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    QStringList row;
    for (int c = 0; c < 4; ++c) row << rs.Value(c).toString();
    rows << row;
  }
  buffer->SetMaxRows(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 4; ++c) buffer->SetText(c + 1, r + 1, rows[r][c]);
}

void ShowTemplatePage(frmSMSMain& w, int view, int page) {
  const BusyGuard busy;
  const SmsCardLabels cards = SmsCardLabelsOf(w, view);
  if (!cards.contents) return;
  const int n = SmsCardsPerPage(view);
  // Every card is emptied first because the loop below stops at the end of the list.
  for (int k = 1; k <= n; ++k) {
    (*cards.contents)(k)->clear();
    (*cards.subjects)(k)->clear();
  }
  Spread* buffer = w.fpSpreadHidden;
  for (int k = 1; k <= n; ++k) {
    // With 20 templates and 8 cards, page 2 starts at row 17; card 5 would need row 21, so the
    // loop ends after four cards.
    const int row = page * n + k;
    if (row > buffer->MaxRows()) break;
    (*cards.contents)(k)->setText(buffer->GetText(4, row).trimmed());
    (*cards.subjects)(k)->setText(buffer->GetText(3, row).trimmed());
    if (view == kSmsTemplateCards) {
      (*cards.contents)(k)->setProperty("Tag", buffer->GetText(1, row).trimmed());
      (*cards.subjects)(k)->setProperty("Tag", buffer->GetText(2, row).trimmed());
    }
  }
}

// The key is checked before the database is opened; a failed open is tried once more. The result
// is held in `ok` so that the connection is closed after a failed statement too.
bool SaveTemplate(int isNew, qint32 code, const QString& subject, const QString& text, qint32 key) {
  if (isNew != -1 && key == 0) return false;
  const BusyGuard busy;
  if (!DBOpenTenant() && !DBOpenTenant()) return false;
  bool ok;
  if (isNew == -1)
    ok = DBExecute(QStringLiteral("INSERT INTO SMSTempLSub (TempLCd, TempLSubNm, TempLContent) VALUES (?, ?, ?)"),
                   {code, TextOrNull(subject), TextOrNull(text)});
  else
    ok = DBExecuteChanged(
        QStringLiteral("UPDATE SMSTempLSub SET TempLCd = ?, TempLSubNm = ?, TempLContent = ? WHERE TempLSeq = ?"),
        {code, TextOrNull(subject), TextOrNull(text), key});
  DBCloseAll();
  return ok;
}

bool DeleteTemplate(qint32 key) {
  return DBExecuteChanged(QStringLiteral("DELETE FROM SMSTempLSub WHERE TempLSeq = ?"), {key});
}

QStringList LoadSpecialChars() {
  QStringList chars;
  for (const char* c : kSmsSpecialChars) chars << QString::fromUtf8(c);
  return chars;
}

void InitSpecialCharGrid(Spread* s) {
  InitSpread(s);
  s->SetMaxCols(kSmsPaletteCols);
  s->SetMaxRows(kSmsPaletteRows);
  s->SetColHeadersShow(false);
  s->SetRowHeadersShow(false);
  s->SetRowHeight(0, 13);
  s->SetRowHeight(-1, 13);
  for (int c = 1; c <= kSmsPaletteCols; ++c) s->SetColWidth(c, 3);
  // Column and row -1 address the whole sheet, so the cell type, alignment and lock below apply to
  // every cell.
  s->SetCol(-1);
  s->SetRow(-1);
  s->SetCellType(Spread::CellTypeStaticText);
  s->SetTypeHAlign(2);
  s->SetTypeVAlign(2);
  s->SetLock(true);
  for (int r = 1; r <= kSmsPaletteRows; ++r)
    for (int c = 1; c <= kSmsPaletteCols; ++c)
      s->SetCellBorder(c, r, c, r, Spread::BorderTypeOutline, Spread::Rgb(223, 223, 223), Spread::BorderStyleSolid);
  const QStringList chars = LoadSpecialChars();
  // Entry 10 lands in column 3 of row 2: 10 % 8 + 1 and 10 / 8 + 1.
  for (int i = 0; i < kSmsPaletteCols * kSmsPaletteRows; ++i)
    s->SetText(i % kSmsPaletteCols + 1, i / kSmsPaletteCols + 1, chars[i]);
}
