// Quorrel's own handlers of the shared main window frmSMSMain: its load and
// first activation, the recipient file into the per-person grid, and the
// template pages of the send and template views.
#pragma once
#include "sms_sender/frmSMSMain.h"

namespace quorrel {

// The handlers QuorrelMain installs.
SmsSenderHandlers& WindowHandlers();

// The handed-over recipients (the program folder's SMSData) into the
// per-person grid: mobile numbers only, each number once. A missing or
// unreadable file changes nothing and says nothing.
void ReadSMSFile(frmSMSMain& w);
// Page `page` of the template buffer into the send view (0) or the template
// view (1); any other view shows nothing.
void ShowTemplatePage(frmSMSMain& w, int view, int page);
// "Version : 1.0.0.33" for the version 1.0.33.
QString VersionText(const QString& applicationVersion);

}  // namespace quorrel
