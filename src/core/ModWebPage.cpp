/*
 * Opens web pages in the user's browser, downloads files, and shows the vendor's popup notice when
 * one is due. Addresses must pass web::IsWebAddress before a browser gets them: OpenWebPage tells
 * the user about a refusal, OpenPopupBrowser stays silent. The popup is shown by a function that
 * has to be registered through SetPopupBrowser beforehand. ShowVendorPopupNotice uses the shared
 * gAdoConn first on the central database and then on the tenant's, where PopUpNotice remembers
 * what was shown.
 */
#include "ModWebPage.h"

#include "DBConnect.h"
#include "ErrorTrap.h"
#include "ModFuncPublic.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "ModVendorDb.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/HttpDownload.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

constexpr long kErrBadAddress = 5;      // invalid argument
constexpr long kErrNoBrowser = 429;     // the browser cannot be started

// A function-local static exists from its first use, whatever the start-up order; it stays empty
// until SetPopupBrowser fills it.
std::function<void(const QString&)>& PopupBrowser() {
  static std::function<void(const QString&)> show;
  return show;
}

QString RegNoSetting(const QString& key) { return InstallSetting(key).trimmed().remove(u'-'); }

// An empty setting matches nobody, even while gOwnRegNo is empty. Hyphens in the setting are
// ignored: 12-34 matches 1234.
bool IsLicensee(const QString& key) {
  const QString regNo = RegNoSetting(key);
  return !regNo.isEmpty() && regNo == gOwnRegNo;
}

void ReportWebPageError(long number, const QString& description) {
  MsgBox(QStringLiteral("Error 발생 !!!\r\n\r\n에러번호 : ") + QString::number(number) +
             QStringLiteral("\r\n에러내용 : ") + description,
         vb::vbOKOnly + vb::vbCritical, QStringLiteral("D2RunWebPage - DLL 오류발생!!!"));
  DBErrorMessage(number, description);
}

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

// "0", "00" and " 0" equal 0 as numbers; "1", NULL and other texts do not.
bool IsNumericZero(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  // toInt also returns 0 on failure, so ok must be tested as well.
  return ok && v == 0;
}

}  // namespace

void OpenWebPage(const QString& address) {
  const QString a = address.trimmed();
  if (a.isEmpty()) {
    // Not a fault of the program: the address is simply not set up yet.
    MsgBox(QStringLiteral("웹페이지 주소가 설정되어 있지 않습니다. [환경설정]에서 주소를 입력하여 주십시오."),
           vb::vbOKOnly + vb::vbExclamation, QStringLiteral("웹페이지"));
    return;
  }
  // openUrl would start whatever program the system ties to a scheme, so schemes other than http
  // and https stop here.
  if (!web::IsWebAddress(a)) {
    ReportWebPageError(kErrBadAddress,
                       QStringLiteral("http 또는 https 주소만 열 수 있습니다. : ") +
                           QUrl(a).toDisplayString(QUrl::RemoveUserInfo));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl(a)))
    ReportWebPageError(kErrNoBrowser, QStringLiteral("웹브라우저를 실행할 수 없습니다."));
}

void SetPopupBrowser(std::function<void(const QString&)> show) { PopupBrowser() = std::move(show); }

void OpenPopupBrowser(const QString& address) {
  TrapSilently([&] {
    if (PopupBrowser() && web::IsWebAddress(address)) PopupBrowser()(address);
  });
}

void OpenRemoteSupport() {
  Trap([] { OpenWebPage(InstallSetting(QStringLiteral("RemoteSupportUrl"))); });
}

bool DownloadUrlFile(const QString& address, const QString& localPath) {
  try {
    QString url = address;
    // The folder is removed before the slashes are turned, as the searched text contains a
    // backslash: html\pic\a.jpg becomes pic\a.jpg, then pic/a.jpg.
    if (IsLicensee(QStringLiteral("HtmlRootRegNo"))) url.remove(QStringLiteral("html\\"));
    else if (IsLicensee(QStringLiteral("PublicHtmlRootRegNo"))) url.remove(QStringLiteral("public_html\\"));
    // Stored picture paths use "\"; on the web it is "/", as browsers read it.
    url.replace(u'\\', u'/');

    QString path = localPath;
    path.replace(u'\\', u'/');
    const qsizetype cut = path.lastIndexOf(u'/');
    // Refuses a path without a folder or directly under the root; C:\pics\a.jpg is cut at 7 into
    // C:/pics and a.jpg.
    if (cut <= 0) return false;
    const QString folder = path.left(cut);
    const QString fileName = path.mid(cut + 1);
    if (folder.split(u'/').contains(QStringLiteral(".."))) return false;
    return web::DownloadToFolder(url, folder, fileName);
  } catch (...) {
    return false;
  }
}

void ShowVendorPopupNotice() {
  if (IsCorlinLicensee()) return;

  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([] {
    QString starDt, serviceType, folderNm;
    DBOpenCentral();
    if (DBOpenRecordset(QStringLiteral("Exec sR_PopupNotice '1','13'"))) {
      if (gAdoRs->RecordCount() == 0 || gAdoRs->Eof()) {
        DBCloseAll();
        return;
      }
      starDt = gAdoRs->Text(QStringLiteral("StarDt")).trimmed();
      serviceType = gAdoRs->Text(QStringLiteral("ServiceType")).trimmed();
      folderNm = gAdoRs->Text(QStringLiteral("FolderNm")).trimmed();
    }
    // The three texts are copied by now, since the tenant's recordset takes the place of this one
    // in gAdoRs.
    DBCloseAll();
    if (!DBOpenConnection()) DBOpenConnection();
    if (!DBOpenRecordset(QStringLiteral("SELECT NoticeDt, ViewCheck FROM PopUpNotice"))) return;

    bool due = false;
    // Traced for one date with ServiceType 00 or 13: without a row, ViewCheck is stored as 0 and
    // the notice is due; the next run finds 0, sets 1 and is due again; later runs are not. A new
    // StarDt stores 1 at once, so it is due one time.
    if (gAdoRs->RecordCount() == 0) {
      DBExecute(QStringLiteral("INSERT INTO PopUpNotice (NoticeDt, ViewCheck) VALUES (?, '0')"), {starDt});
      due = true;
    } else {
      const QString noticeDt = gAdoRs->Text(QStringLiteral("NoticeDt"));
      const QString viewCheck = gAdoRs->Text(QStringLiteral("ViewCheck"));
      if (serviceType != QLatin1String("00") && serviceType != QLatin1String("13")) {
        due = false;
      } else if (noticeDt != starDt) {
        // A row without a date counts as the empty date, so it is found too.
        DBExecute(QStringLiteral("UPDATE PopUpNotice SET ViewCheck = '1', NoticeDt = ? WHERE COALESCE(NoticeDt, '') = ?"),
                  {starDt, noticeDt.isNull() ? QStringLiteral("") : noticeDt});
        due = true;
      } else if (IsNumericZero(viewCheck)) {
        due = DBExecute(QStringLiteral("Update PopUpNotice SET ViewCheck='1'"));
      }
    }
    // After a failed central query the folder name is blank, which keeps the popup closed even
    // when due is true.
    if (due && !IsBlank(folderNm)) OpenPopupBrowser(InstallSetting(QStringLiteral("NoticeBaseUrl")) + folderNm);
  });
  // These steps stand outside the trapped block, so they also run after one of its early returns.
  DBCloseAll();
  SetMousePointer(vbDefault);
}
