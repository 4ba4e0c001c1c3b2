/*
 * Signs a user in and fills the session globals that other screens read. BtnLogin_Click tries the
 * master account from the install settings first, then the Admin table; Refuse handles a rejected
 * user and leaves the form ready for another try. For an accepted user it loads the setup data,
 * settles a session still marked open, records the login and shows unconfirmed schedules. The form
 * then unloads itself and the start screen opens. Database steps share gAdoRs, so values needed
 * later are copied out before the connection is closed.
 */
#include "FrmLogin.h"

#include "MDIForm1.h"
#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModLoginHistory.h"
#include "core/ModWebPage.h"
#include "database/Passwords.h"
#include "occupancy/DaysMonth.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Null when no main window is registered, so each caller tests the result before using it.
MDIForm1* Frame() { return qobject_cast<MDIForm1*>(forms::Find(QStringLiteral("MDIForm1"))); }

// A stored hash is verified; a value from an older store, kept in clear, is
// compared as it stands.
bool PasswordMatches(const QString& stored, const QString& typed) {
  if (database::IsPasswordHash(stored)) return database::VerifyPassword(stored, typed);
  // An empty stored value matches nothing, so an account without a password cannot be entered.
  return !stored.isEmpty() && stored == typed;
}

// The object name is what the "#name" style sheet selectors match. The filled background lets the
// palette's Window colour show, which FocusTint changes.
QFrame* Panel(QWidget* parent, const QString& name) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setAutoFillBackground(true);
  return f;
}

}  // namespace

FrmLogin::FrmLogin() : Form(QStringLiteral("FrmLogin")) {
  SetCaption(QStringLiteral("프로그램 로그인"));
  // The two boxes handle Enter themselves: the ID box moves on to the password, and the password
  // box logs in.
  EnterToNext = false;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  BgGround = Panel(this, QStringLiteral("BgGround"));
  BgGround->setStyleSheet(QStringLiteral(
      "#BgGround { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dfe9f5, stop:1 #f7f9fc); }"));
  outer->addWidget(BgGround, 1);

  auto* bg = new QVBoxLayout(BgGround);
  bg->addStretch(1);
  PicLogin = Panel(BgGround, QStringLiteral("PicLogin"));
  PicLogin->setFrameShape(QFrame::StyledPanel);
  PicLogin->setFixedWidth(420);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(PicLogin);
  row->addStretch(1);
  bg->addLayout(row);

  auto* grid = new QGridLayout(PicLogin);
  auto* title = new QLabel(kProgramTitle, PicLogin);
  QFont tf = title->font();
  tf.setPointSize(tf.pointSize() + 6);
  tf.setBold(true);
  title->setFont(tf);
  grid->addWidget(title, 0, 0, 1, 3, Qt::AlignHCenter);

  // The box is passed as a reference to the member pointer, so the lambda can fill the member in.
  // The panel draws the frame in place of the line edit, and its 3 pixel margin takes the same
  // tint as the box. The event filter brings the focus changes to eventFilter.
  auto boxPanel = [this](const QString& name, QLineEdit*& box, const QString& boxName) {
    QFrame* panel = Panel(PicLogin, name);
    panel->setFrameShape(QFrame::Box);
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(3, 3, 3, 3);
    box = new QLineEdit(panel);
    box->setObjectName(boxName);
    box->setFrame(false);
    l->addWidget(box);
    box->installEventFilter(this);
    return panel;
  };
  PlLoginID = boxPanel(QStringLiteral("PlLoginID"), txtLoginID, QStringLiteral("txtLoginID"));
  PlLoginPasswd = boxPanel(QStringLiteral("PlLoginPasswd"), txtLoginPasswd, QStringLiteral("txtLoginPasswd"));
  txtLoginPasswd->setEchoMode(QLineEdit::Password);
  txtLoginPasswd->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);

  grid->addWidget(new QLabel(QStringLiteral("로그인ID : "), PicLogin), 1, 0);
  grid->addWidget(PlLoginID, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("비밀번호 : "), PicLogin), 2, 0);
  grid->addWidget(PlLoginPasswd, 2, 1);
  BtnLogin = new QPushButton(QStringLiteral("로그인"), PicLogin);
  BtnLogin->setMinimumHeight(52);
  // Starts in row 1 and spans two rows, so the button stands beside both input boxes.
  grid->addWidget(BtnLogin, 1, 2, 2, 1);
  ChkLoginID = new QCheckBox(QStringLiteral("ID저장"), PicLogin);
  grid->addWidget(ChkLoginID, 3, 1);
  Label1 = new QLabel(QStringLiteral("(로그인 ID와 비밀번호를 입력하여 주십시오.!)"), PicLogin);
  grid->addWidget(Label1, 4, 0, 1, 3);
  lblVersion = new QLabel(PicLogin);
  grid->addWidget(lblVersion, 5, 0, 1, 3, Qt::AlignRight);

  // The Enter key's name stands out over the blanks left for it in the hint.
  auto* hint = new QHBoxLayout;
  const QString hintText = QStringLiteral("이 프로그램의 모든 항목간의 이동은  엔터키(Enter)    를 이용하시면 편리합니다.");
  Label6 = new QLabel(hintText, BgGround);
  Label5 = new QLabel(QStringLiteral("엔터키(Enter)"), Label6);
  Label5->setStyleSheet(QStringLiteral("font-weight: bold; color: #c05000;"));
  Label5->setAutoFillBackground(true);
  // The width of the text in front of 엔터키 gives the x position at which the bold label covers the
  // same words in the hint.
  Label5->move(Label6->fontMetrics().horizontalAdvance(hintText.left(hintText.indexOf(QStringLiteral("엔터키")))), 0);
  hint->addStretch(1);
  hint->addWidget(Label6);
  hint->addStretch(1);
  bg->addLayout(hint);
  bg->addStretch(1);

  PLBuutonBar = Panel(BgGround, QStringLiteral("PLBuutonBar"));
  auto* bar = new QHBoxLayout(PLBuutonBar);
  bar->setContentsMargins(0, 0, 0, 0);
  BtnMainFunc = new QPushButton(QStringLiteral("고객지원 게시판"), PLBuutonBar);
  bar->addWidget(BtnMainFunc);
  auto* barRow = new QHBoxLayout;
  barRow->addStretch(1);
  barRow->addWidget(PLBuutonBar);
  barRow->addStretch(1);
  bg->addLayout(barRow);

  PLBanner = Panel(this, QStringLiteral("PLBanner"));
  PLBanner->setCursor(Qt::PointingHandCursor);
  PLBanner->setStyleSheet(QStringLiteral("#PLBanner { background: #2f6db5; } QLabel { color: white; }"));
  PLBanner->setFixedHeight(48);
  auto* banner = new QHBoxLayout(PLBanner);
  banner->addWidget(new QLabel(kProgramTitle + QStringLiteral("  -  홈페이지 바로가기"), PLBanner), 0, Qt::AlignCenter);
  // A QFrame has no clicked signal, so the click is taken from the mouse release in eventFilter.
  PLBanner->installEventFilter(this);
  outer->addWidget(PLBanner);

  resize(640, 460);

  connect(BtnLogin, &QPushButton::clicked, this, [this] { BtnLogin_Click(); });
  connect(BtnMainFunc, &QPushButton::clicked, this, [this] { BtnMainFunc_Click(); });
  connect(txtLoginID, &QLineEdit::returnPressed, this, [this] {
    txtLoginPasswd->setFocus();
    // The old password is selected so that typing replaces it.
    SelectAllText(txtLoginPasswd);
  });
  connect(txtLoginPasswd, &QLineEdit::returnPressed, this, [this] { BtnLogin_Click(); });
  // The check runs on each change of text, so pasted text is limited as well as typed text.
  for (QLineEdit* box : {txtLoginID, txtLoginPasswd})
    connect(box, &QLineEdit::textChanged, this, [box] {
      if (gBusy != -1) LimitBytes(box, 20);
    });
}

void FrmLogin::Form_FirstActivate() {
  if (QMdiSubWindow* sw = MdiWindow(); sw && sw->mdiArea()) {
    const QRect area = sw->mdiArea()->viewport()->rect();
    // Centred across, and with a third of the spare height above: an area 900 high and a window
    // 600 high give y = 100. qMax keeps the top left corner in view when the window is larger than
    // the area.
    sw->move(qMax(0, (area.width() - sw->width()) / 2), qMax(0, (area.height() - sw->height()) / 3));
  }
  lblVersion->setText(QStringLiteral("Version : ") + AppVersionText());
  // Without the ini file, or with an empty saved ID, the boxes start empty and the check box is
  // left alone.
  if (QFileInfo::exists(RurEzezIni())) {
    const QString saved = ReadIni(QStringLiteral("Login"), QStringLiteral("LOGINID"), RurEzezIni()).trimmed();
    if (!saved.isEmpty()) {
      txtLoginID->setText(saved);
      ChkLoginID->setChecked(true);
      txtLoginPasswd->setFocus();
    }
  }
  // Print copies and downloaded pictures go there; without it those screens say so themselves.
  QDir().mkpath(AppPath() + QStringLiteral("/Temp"));
  // Focus goes to the first box that still needs input: the password when an ID is already there,
  // otherwise the ID.
  if (txtLoginID->text().trimmed().isEmpty()) txtLoginID->setFocus();
  else txtLoginPasswd->setFocus();
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PLBanner && e->type() == QEvent::MouseButtonRelease) {
    PLBanner_Click();
    // The release has been dealt with and goes no further. The focus events below are passed on,
    // because the line edit needs them for its cursor.
    return true;
  }
  if (watched == txtLoginID || watched == txtLoginPasswd) {
    auto* box = static_cast<QLineEdit*>(watched);
    QFrame* panel = box == txtLoginID ? PlLoginID : PlLoginPasswd;
    if (e->type() == QEvent::FocusIn) FocusTint(box, panel, true);
    else if (e->type() == QEvent::FocusOut) FocusTint(box, panel, false);
  }
  return Form::eventFilter(watched, e);
}

void FrmLogin::FocusTint(QLineEdit* box, QFrame* panel, bool focused) {
  const QColor window = QApplication::palette().color(QPalette::Base);
  const QColor current = box->palette().color(QPalette::Base);
  // Nothing is done when the colour is already right. With focus, any colour other than the normal
  // Base counts as tinted; without focus, the box must be back at Base.
  if (focused ? current != window : current == window) return;
  const QColor colour = focused ? kFocusTint : window;
  QPalette pb = box->palette();
  pb.setColor(QPalette::Base, colour);
  box->setPalette(pb);
  // The line edit paints its ground with the Base role and the panel with Window, so the same
  // colour goes into two different roles.
  QPalette pp = panel->palette();
  pp.setColor(QPalette::Window, colour);
  panel->setPalette(pp);
}

void FrmLogin::BtnMainFunc_Click() {
  if (gBusy == -1) return;
  OpenWebPage(InstallSetting(QStringLiteral("CustomerBoardUrl")));
}

void FrmLogin::PLBanner_Click() { OpenWebPage(InstallSetting(QStringLiteral("HomePageUrl"))); }

// The message comes first, while the boxes still show what was typed. Closing the database ends
// the connection that BtnLogin_Click opened, so the caller must return at once and read nothing
// more from gAdoRs.
void FrmLogin::Refuse(const QString& text, int icon) {
  MsgBox(text, vb::vbOKOnly + icon, kProgramTitle);
  gLoggedIn = 0;
  txtLoginID->clear();
  txtLoginPasswd->clear();
  txtLoginID->setFocus();
  DBCloseAll();
}

bool FrmLogin::IsMasterLogin(const QString& id, const QString& password) const {
  const QString masterId = InstallSetting(QStringLiteral("MasterLoginId")).trimmed();
  const QString stored = InstallSetting(QStringLiteral("MasterLoginPassword"));
  // Leaving either setting empty turns the master login off. The ID must match exactly, upper and
  // lower case included.
  if (masterId.isEmpty() || stored.isEmpty() || id != masterId) return false;
  if (database::IsPasswordHash(stored)) return database::VerifyPassword(stored, password);
  // Written in clear by hand: accepted once, then kept as its hash.
  if (stored != password) return false;
  SetInstallSetting(QStringLiteral("MasterLoginPassword"), database::HashPassword(password));
  return true;
}

// No Admin row is read on this path. There is therefore no login history, no question about a
// second session and no schedule reminder, and the first screen is fixed instead of coming from
// OpenStartScreen.
void FrmLogin::MasterLogin() {
  gLoggedIn = -1;
  gAgentCd = 0;
  // Number 0 stands for no row of the Admin table, so code that looks the user up by gAdminCd must
  // allow for it.
  gAdminCd = 0;
  gAdminNm = QStringLiteral("Master");
  gApprove = QStringLiteral("0");
  GetSetupData();
  MDIForm1* frame = Frame();
  if (frame) frame->StatusBar(0)->setText(GetCompanyNm());
  GetSetupSMS();
  FrontScreen(QStringLiteral("frmMaininformation"));
  Unload();
  if (frame) frame->GetMDIChild();
}

// Needs an open connection and reads the rows that OpenUnconfirmed leaves in gAdoRs. A failed
// query and an empty result both give an empty string, which the caller takes as nothing to show.
QString FrmLogin::ScheduleReminderText() {
  const QString today = appclock::Today().toString(QStringLiteral("yyyy-MM-dd"));
  if (!daysmonth::OpenUnconfirmed(today)) return QString();
  adodb::Recordset& rs = *gAdoRs;
  const int n = rs.RecordCount();
  if (n <= 0) return QString();
  const QString crlf = QStringLiteral("\r\n");
  QString text = QStringLiteral("총 ") + QString::number(n) + QStringLiteral("개의 확인되지 않은 일정이 있습니다.!!") + crlf + crlf;
  for (int i = 1; !rs.Eof(); ++i, rs.MoveNext()) {
    // The type name 전체 marks a schedule as shared; any other value is listed as a personal one.
    const bool shared = rs.Text(QStringLiteral("MonthTypeNm")) == QStringLiteral("전체");
    text += QString::number(i) + QStringLiteral(". ") + (shared ? QStringLiteral("(전체일정)") : QStringLiteral("(개인일정)")) +
            QStringLiteral(" → 일시 : [") + rs.Text(QStringLiteral("MonthDt")) + QStringLiteral("]  ") +
            QStringLiteral("시간 : [") + rs.Text(QStringLiteral("MonthTime")) + QStringLiteral("]  ") +
            QStringLiteral("제목 : [") + rs.Text(QStringLiteral("SubJect")) + u']' + crlf;
  }
  text += crlf + QStringLiteral("※ 상단 [업무일정관리]에서 해당 일정을 확인하시길 바랍니다.!");
  return text;
}

// Checks run from cheap to costly: empty boxes, the master account, then the database. Each early
// return leaves the form open for another try, apart from the master login, which has already
// unloaded it. Errors raised on the way go to Trap and end the attempt at that point.
void FrmLogin::BtnLogin_Click() {
  Trap([this] {
    const QString id = txtLoginID->text().trimmed();
    // The password is trimmed as well, so blanks at either end do not count, and a password of
    // blanks alone is treated as missing.
    const QString password = txtLoginPasswd->text().trimmed();
    if (id.isEmpty()) {
      MsgBox(QStringLiteral("로그인아이디를 입력하여 주십시오.!"), vb::vbOKOnly + vb::vbExclamation, kProgramTitle);
      txtLoginID->setFocus();
      return;
    }
    if (password.isEmpty()) {
      MsgBox(QStringLiteral("비밀번호를 입력하여 주십시오.!"), vb::vbOKOnly + vb::vbExclamation, kProgramTitle);
      txtLoginPasswd->setFocus();
      return;
    }
    // Tried before this method opens the database, so the check itself works on the install
    // settings alone.
    if (IsMasterLogin(id, password)) {
      MasterLogin();
      return;
    }

    DBOpenConnectionWithRetry();
    // The ID is bound as a parameter and does not become part of the SQL text. Approve '2' is let
    // through the query so that such a user gets a message of their own below; an account with a
    // value outside the three is treated as unknown.
    bool found = DBOpenRecordset(QStringLiteral("SELECT AdminCd, AdminNm, Approve, UseType, AgentCd, LoginChk, LoginCnt, "
                                                "Passwd FROM Admin WHERE LoginID = ? AND Approve IN ('0', '1', '2')"),
                                 {id});
    found = found && gAdoRs->RecordCount() > 0 && !gAdoRs->Eof();
    const QString stored = found ? gAdoRs->Text(QStringLiteral("Passwd")) : QString();
    // An unknown ID and a wrong password lead to the same message, so the answer does not tell
    // which IDs exist.
    if (!found || !PasswordMatches(stored, password)) {
      Refuse(QStringLiteral("인증되지 않은 사용자 이거나 틀린 아이디 또는 비밀번호 입니다.!"), vb::vbExclamation);
      return;
    }
    adodb::Recordset& rs = *gAdoRs;
    // The checks on UseType and Approve follow the password check, so the state of an account is
    // told only to someone who knows its password.
    if (rs.Text(QStringLiteral("UseType")) == QLatin1String("1")) {
      Refuse(QStringLiteral("퇴사자는 프로그램을 사용하실수가 없습니다. 관리자에게 문의하시길 바랍니다."), vb::vbCritical);
      return;
    }
    if (rs.Text(QStringLiteral("Approve")) == QLatin1String("2")) {
      Refuse(QStringLiteral("담당자 권한 : 담당자 권한으로 등록된 직원은 프로그램을 사용하실수가 없습니다. 관리자에게 "
                            "문의하시길 바랍니다."),
             vb::vbCritical);
      return;
    }
    // A NULL branch becomes 0, the same value that the master login sets.
    gAgentCd = rs.IsNull(QStringLiteral("AgentCd")) ? 0 : int(rs.Int(QStringLiteral("AgentCd")));
    gAdminCd = int(rs.Int(QStringLiteral("AdminCd")));
    gAdminNm = rs.Text(QStringLiteral("AdminNm"));
    gApprove = rs.Text(QStringLiteral("Approve"));
    gLoginCnt = rs.IsNull(QStringLiteral("LoginCnt")) ? 0 : int(rs.Int(QStringLiteral("LoginCnt")));
    // Copied out now because rs is the shared gAdoRs, which may be used by other queries before
    // the value is tested.
    const QString loginChk = rs.Text(QStringLiteral("LoginChk"));

    GetSetupData();
    MDIForm1* frame = Frame();
    if (frame) frame->StatusBar(0)->setText(GetCompanyNm());
    GetSetupSMS();

    // The login does not create the ini file; where it is absent, neither the ID nor the check box
    // state is kept.
    if (QFileInfo::exists(RurEzezIni())) {
      if (ChkLoginID->isChecked()) WriteIni(QStringLiteral("Login"), QStringLiteral("LOGINID"), id, RurEzezIni());
      WriteIni(QStringLiteral("Login"), QStringLiteral("SID"), ChkLoginID->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
               RurEzezIni());
    }

    // LoginChk '0' means the last login of this account was not closed, either because it is still
    // in use elsewhere or because the program ended abnormally.
    if (loginChk.trimmed() == QLatin1String("0")) {
      const int answer = MsgBox(QStringLiteral("동일아이디 접속 : ") + id +
                                    QStringLiteral("는 현재 접속 되어 있는 상태이거나 비정상적인 종료가 발생했습니다. ") +
                                    QStringLiteral("\r\n\r\n기존 접속을 해제 시키고 다시 로그인을 하시겠습니까?"),
                                vb::vbYesNo + vb::vbQuestion, QStringLiteral("동일아이디 접속"));
      // Declining clears the form in the same way as Refuse, but without a second message, since
      // the user has just answered one.
      if (answer != vb::vbYes) {
        gLoggedIn = 0;
        txtLoginID->clear();
        txtLoginPasswd->clear();
        txtLoginID->setFocus();
        DBCloseAll();
        return;
      }
      // The old session is freed, and the login goes on: the user asked to
      // log in, not to press 로그인 once more.
      DBOpenConnectionWithRetry();
      // The logout must be written before the login below; the other way round, the history would
      // end with the user logged out.
      WriteLoginHistory(kLoginOut);
      DBCloseAll();
    }

    DBOpenConnectionWithRetry();
    WriteLoginHistory(kLoginIn);
    // A password kept in clear is replaced by its hash at the first successful login. The test on
    // the old Passwd value makes the update hit no row if the password was changed after it was
    // read above.
    if (!database::IsPasswordHash(stored))
      DBExecute(QStringLiteral("UPDATE Admin SET Passwd = ? WHERE AdminCd = ? AND Passwd = ?"),
                {database::HashPassword(password), gAdminCd, stored});
    DBCloseAll();

    DBOpenConnectionWithRetry();
    const QString reminder = ScheduleReminderText();
    // The reminder is already a plain string, so the connection is closed before the message box
    // waits for the user.
    DBCloseAll();
    if (!reminder.isEmpty()) MsgBox(reminder, vb::vbOKOnly + vb::vbInformation, QStringLiteral("업무일정 알림!!!"));

    // Set before the form unloads and the next screen opens, so both already find the user logged
    // in.
    gLoggedIn = -1;
    Unload();
    if (gBusy == 0) ShowVendorPopupNotice();
    OpenStartScreen();

    // Users with Approve '0' keep the whole toolbar even at this licensee.
    if (frame && IsCorlinLicensee() && gApprove != QLatin1String("0")) {
      // The client firm's users work on part of the rental group only.
      for (int i = 1; i <= 5; ++i) frame->ToolBarTab(i)->hide();
      frame->ToolBar(2)->hide();
      for (int i = 8; i <= 12; ++i) frame->ToolBar(i)->hide();
      // Button 7 moves to the x position of the hidden button 2 and keeps its own height, so no
      // gap is left where button 2 stood.
      frame->ToolBar(7)->move(frame->ToolBar(2)->x(), frame->ToolBar(7)->y());
      for (int i = 2; i <= 4; ++i) frame->LineBar(i)->hide();
    }
    // Called last, when the login form has been unloaded and the start screen has been opened, as
    // MasterLogin does too.
    if (frame) frame->GetMDIChild();
  });
}

// Maps the stored start type to a screen by its index: "2" opens frmRenter. Empty or non-numeric
// text and numbers outside 0 to 4 open nothing, and the user starts with the bare main window.
void FrmLogin::OpenStartScreen() {
  static const char* const screens[] = {"frmMaininformation", "frmOrder", "frmRenter", "frmGood_Sub", "frmMonthDays"};
  const QString type = GetStpType0();
  bool ok = false;
  const int n = type.toInt(&ok);
  // Comparing with the number written back rejects other spellings that toInt accepts: "02" reads
  // as 2 but does not equal "2". The range check also guards the array index below, so a new
  // screen needs both the list and the limit of 4 changed.
  if (!ok || n < 0 || n > 4 || type != QString::number(n)) return;
  FrontScreen(QString::fromLatin1(screens[n]));
}
