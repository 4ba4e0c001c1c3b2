// Web pages, file download and the vendor's popup notice.
//
// Addresses come from installation settings (HomePageUrl, CustomerBoardUrl,
// ManualUrl, RemoteSupportUrl, NoticeBaseUrl); only http and https pages are
// opened or fetched.
#pragma once
#include <QString>
#include <functional>

// Opens the page in the system browser. An address that is not http(s), or a
// browser that cannot be started, shows the box "D2RunWebPage - DLL 오류발생!!!"
// and is then reported through DBErrorMessage.
void OpenWebPage(const QString& address);

// Shows the page in a bare window of 800 x 800 that cannot be resized. Every
// failure is silent.
void OpenPopupBrowser(const QString& address);
// The window that OpenPopupBrowser shows; set by the main program (which has
// the web view), replaced by tests.
void SetPopupBrowser(std::function<void(const QString& address)> show);

// The vendor's remote-support page (RemoteSupportUrl) in the browser.
void OpenRemoteSupport();

// Downloads `address` into `localPath` (the caller's folder, "\" or "/", and
// a file name). The file must stay in that folder: a path with a ".." part is
// refused. The licensees named by HtmlRootRegNo and PublicHtmlRootRegNo have
// "html\" or "public_html\" taken out of the address first. True when the
// file was downloaded; never shows a message.
bool DownloadUrlFile(const QString& address, const QString& localPath);

// After a login: records the vendor's current notice in PopUpNotice and shows
// its page when it is due (new, or not yet seen twice).
void ShowVendorPopupNotice();
