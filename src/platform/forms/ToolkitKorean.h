// The toolkit's own texts in Korean: the calendars' month and day names, the
// standard buttons of dialogs and wizards. Every program calls it once its
// application is made, whatever language the desktop session runs in.
#pragma once

// Makes Korean the programs' locale and loads the toolkit's Korean
// translation (qtbase_ko, Debian's qt6-translations-l10n); false when that
// file is missing, the locale set all the same. `undo` puts both back.
bool UseKoreanToolkit(bool undo = false);
