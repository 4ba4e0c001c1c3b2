/*
 * Enters a new staff row or edits an existing one, together with the rights rows a new one needs.
 * pboolAdd must be set before the form loads: Form_Load prepares the defaults, and Sp_GetAdmin
 * then puts a stored row over them. Save checks the input, opens the connection and calls
 * WriteRecord, which inserts through InsertRecord or updates in place; FinishSave ends both ways.
 * The login ID check leaves its result in the Tag of BtnLoginIDCheck, and loadedCd_ remembers
 * which row is being edited.
 */
#include "staff/dlgUpdateAdmin.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/UserAdminView.h"
#include "core/FinderRows.h"
#include "database/Passwords.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "staff/StaffCommon.h"
#include "staff/dlgUpdateAdminView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

FORM_FACTORY(dlgUpdateAdmin);

namespace {
// What the address search writes here: postcode, address and the rest.
const bool kAddressRows = [] {
  // Runs during static initialization, and the bool exists only to trigger it. The numbers are
  // txtUpdate indices and must follow any change of the field order.
  addresspicker::RegisterFields<dlgUpdateAdmin>(QStringLiteral("ADMIN"), 10, 11, 12);
  return true;
}();
}  // namespace

using namespace vb;

namespace {
const QString kUpdateAdminModule = QStringLiteral("G0001");
const QString kUpdateAdminAgentTitle = QStringLiteral("   --   영업소  --");
const QString kIdTitle = QStringLiteral("로그인 ID 중복확인");
const QString kDuplicateId =
    QStringLiteral("중복 ID : 이미 등록된 로그인 ID입니다. 다른 로그인 ID로 변경하시길 바랍니다.!");

// The position in this list is the index used for boxes, panels and labels throughout the class,
// so a field inserted in the middle shifts every number after it. Limits count cp949 bytes, in
// which a Hangul syllable takes two: 30 allows 15 syllables.
const QList<StaffEditor::Field> kUpdateAdminFields = {{"직원번호", 0},  {"직원성명", 30}, {"주민번호", 14}, {"로그인ID", 20},
                           {"비밀번호", 20}, {"비밀번호확인", 20}, {"전화번호", 15}, {"휴대번호", 15},
                           {"부    서", 20}, {"직    위", 20}, {"우편번호", 7},  {"주    소", 80},
                           {"상세주소", 80}, {"이 메 일", 80}, {"메모사항", 250}};

}  // namespace

dlgUpdateAdmin::dlgUpdateAdmin() : StaffEditor(QStringLiteral("dlgUpdateAdmin"), QStringLiteral("직원 등록")) {
  auto* root = new QVBoxLayout(this);
  AddTitle(root, QStringLiteral("직원등록"));
  root->addWidget(new QLabel(QStringLiteral("(※) : 필수항목"), this), 0, Qt::AlignRight);
  txtUpdate14 = AddFields(this, kUpdateAdminFields, 14);

  CbAdminUse = new QComboBox(this);
  CbApprove = new QComboBox(this);
  CbAgent = new QComboBox(this);
  BtnLoginIDCheck = new QPushButton(QStringLiteral("중복확인"), this);
  BtnSerchJuSo = new QPushButton(QStringLiteral("우편번호 검색"), this);

  auto mark = [this](const QString& text) {
    auto* l = new QLabel(text, this);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
  };
  auto* basic = new QGridLayout;
  root->addWidget(new QLabel(QStringLiteral("1. 기본정보"), this));
  root->addLayout(basic);
  // One call fills two grid columns, the label at `col` and the panel at `col` + 1, which is why
  // the second field of a row is placed at column 2.
  auto place = [&](QGridLayout* g, int row, int col, int i, QWidget* extra = nullptr, bool required = false) {
    auto* cell = new QHBoxLayout;
    if (required) cell->addWidget(mark(QStringLiteral("※")));
    cell->addWidget(LblTitle(i));
    g->addLayout(cell, row, col);
    auto* field = new QHBoxLayout;
    field->addWidget(PLtxtBack(i), 1);
    if (extra) field->addWidget(extra);
    g->addLayout(field, row, col + 1);
  };
  place(basic, 0, 0, 0, nullptr, true);
  place(basic, 0, 2, 1, nullptr, true);
  place(basic, 1, 0, 2, nullptr, true);
  place(basic, 1, 2, 3, BtnLoginIDCheck, true);
  place(basic, 2, 0, 4, nullptr, true);
  place(basic, 2, 2, 5);
  place(basic, 3, 0, 6);
  place(basic, 3, 2, 7, nullptr, true);
  place(basic, 4, 0, 8);
  place(basic, 4, 2, 9);
  place(basic, 5, 0, 10, BtnSerchJuSo);
  place(basic, 5, 2, 11);
  place(basic, 6, 0, 12);
  place(basic, 6, 2, 13);

  root->addWidget(new QLabel(QStringLiteral("2. 운영정보"), this));
  auto* ops = new QGridLayout;
  ops->addWidget(new QLabel(QStringLiteral("근무여부"), this), 0, 0);
  ops->addWidget(CbAdminUse, 0, 1);
  ops->addWidget(new QLabel(QStringLiteral("권한설정"), this), 1, 0);
  ops->addWidget(CbApprove, 1, 1);
  ops->addWidget(new QLabel(QStringLiteral("(권한여부에 따라 프로그램 사용환경이 달라집니다.)"), this), 1, 2);
  ops->addWidget(new QLabel(QStringLiteral("영 업 소"), this), 2, 0);
  ops->addWidget(CbAgent, 2, 1);
  ops->addWidget(new QLabel(QStringLiteral("(영업소 지정시 해당 영업소 데이터만 관리)"), this), 2, 2);
  root->addLayout(ops);
  root->addWidget(new QLabel(QStringLiteral("3. 메모사항"), this));
  root->addWidget(PLtxtBack(14), 1);
  LblTitle(14)->hide();  // the section heading above names the memo

  auto* buttons = new QHBoxLayout;
  BtnFunc.Set(2, new QPushButton(QStringLiteral("권한설정"), this));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(&E)"), this));
  buttons->addWidget(BtnFunc(2));
  buttons->addStretch();
  buttons->addWidget(BtnFunc(0));
  buttons->addWidget(BtnFunc(1));
  root->addLayout(buttons);
  for (int i : {0, 1, 2}) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(BtnLoginIDCheck, &QPushButton::clicked, this, [this] { BtnLoginIDCheck_Click(); });
  connect(BtnSerchJuSo, &QPushButton::clicked, this, [this] { BtnSerchJuSo_Click(); });

  // Field rules.
  InstallFieldRules({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  for (int i : {2, 6, 7, 10}) InstallNumericKeys(txtUpdate(i));
  for (int i : {4, 5}) {
    txtUpdate(i)->setEchoMode(QLineEdit::Password);
    SetInputMode(txtUpdate(i), InputMode::Off);
  }
  for (int i : {1, 8, 9, 11, 12}) SetInputMode(txtUpdate(i), InputMode::Korean);
  SetInputMode(txtUpdate14, InputMode::Korean);
  for (int i : {3, 13}) SetInputMode(txtUpdate(i), InputMode::Latin);
  // A disabled combo cannot take the focus, so Enter passes over the role when it is locked.
  staff::InstallComboEnter(CbAdminUse, [this] { (CbApprove->isEnabled() ? CbApprove : CbAgent)->setFocus(); });
  staff::InstallComboEnter(CbApprove, [this] { CbAgent->setFocus(); });
  staff::InstallComboEnter(CbAgent, [this] { txtUpdate14->setFocus(); });
  resize(740, 600);  // the e-mail box shows an address of 40 characters
}

// Runs for typed text only, since the caller skips it while busy, and before the byte limit is
// applied.
void dlgUpdateAdmin::FieldTyped(int i) {
  if (i == 2) MaskInput(txtUpdate(i), QStringLiteral("2"));
  if (i == 6 || i == 7) MaskPhoneNo(txtUpdate(i));
}

// Sets the defaults for both modes. Only a new record gets its branch list here; for an existing
// one Sp_GetAdmin fills the list with the stored branch.
void dlgUpdateAdmin::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    CbAdminUse->clear();
    CbAdminUse->addItems({QStringLiteral("근무중"), QStringLiteral("퇴사")});
    CbApprove->clear();
    CbApprove->addItems({QStringLiteral("관리자 권한"), QStringLiteral("사용자 권한"), QStringLiteral("담당자 권한")});
    CbAdminUse->setCurrentIndex(0);
    CbApprove->setCurrentIndex(0);
    txtUpdate(0)->setText(QStringLiteral("자동생성"));
    // The rights window is opened with the staff number, which a new record does not have yet.
    BtnFunc(2)->setVisible(!pboolAdd);
    if (pboolAdd) {
      // A user may register users only.
      if (gApprove != QLatin1String("0")) {
        CbApprove->setCurrentIndex(1);
        CbApprove->setEnabled(false);
      }
      DBOpenConnectionWithRetry();
      SetComboAgent(CbAgent, QString(), kUpdateAdminAgentTitle);
      DBCloseAll();
    }
  });
  busy.Release();
  txtUpdate(1)->setFocus();
}

// The mark is the ID that passed the check, not a yes or no. If "kim" was checked and the box now
// reads "kim2", Save sees the difference and asks for a new check.
QString dlgUpdateAdmin::CheckMark() const { return BtnLoginIDCheck->property("Tag").toString(); }
void dlgUpdateAdmin::SetCheckMark(const QString& id) { BtnLoginIDCheck->setProperty("Tag", id); }

// True when someone without the administrator role "0" edits the row he signed in with. A
// loadedCd_ of 0 counts as no row loaded. Both the locked combos and the columns left out of the
// UPDATE depend on this answer, so they must keep using the same test.
bool dlgUpdateAdmin::OwnRecordOfUser() const {
  return !pboolAdd && gApprove != QLatin1String("0") && loadedCd_ != 0 && loadedCd_ == gAdminCd;
}

// Shows an existing row for editing. pboolAdd must already be false, because Form_Load,
// OwnRecordOfUser and Save all read it. While another operation is busy the call does nothing.
void dlgUpdateAdmin::Sp_GetAdmin(qint32 nAdminCd) {
  if (gBusy != 0) return;
  // Load comes first, because Form_Load writes placeholders and default choices that would
  // otherwise replace the row's values.
  Load();
  // With the flag set, the text handlers stay quiet and the stored values arrive unmasked and
  // uncut.
  BusyGuard busy;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (!DBOpenRecordset(QStringLiteral("SELECT AdminCd, AdminNm, AgentCd, JuminNo, LoginID, Approve, UseType, Buseo, "
                                        "Jikwi, TelNo, HPhoneNo, ZipCode, Address1, Address2, MailAddr, Remark "
                                        "FROM Admin WHERE AdminCd = ?"),
                         {nAdminCd}))
      return;
    adodb::Recordset& rs = *gAdoRs;
    if (rs.Eof()) {
      DBCloseAll();
      DBErrorMessage(3021, QStringLiteral("직원 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
      return;
    }
    loadedCd_ = nAdminCd;
    // Pairs each box with its column by name, as the box order differs from the column order.
    // Boxes 4 and 5 are missing on purpose: the password hash is not read, and empty boxes mean
    // that the password stays.
    const struct {
      int index;
      const char* column;
    } map[] = {{0, "AdminCd"}, {1, "AdminNm"},  {2, "JuminNo"},   {3, "LoginID"},   {6, "TelNo"},
               {7, "HPhoneNo"}, {8, "Buseo"},   {9, "Jikwi"},     {10, "ZipCode"},  {11, "Address1"},
               {12, "Address2"}, {13, "MailAddr"}};
    for (const auto& m : map) txtUpdate(m.index)->setText(rs.Text(QString::fromLatin1(m.column)).trimmed());
    txtUpdate14->setPlainText(rs.Text(QStringLiteral("Remark")).trimmed());
    txtUpdate(4)->clear();
    txtUpdate(5)->clear();
    txtUpdate(3)->setEnabled(false);
    BtnLoginIDCheck->setEnabled(false);
    // The login ID is fixed once the row exists. Marking it as checked lets Save pass its
    // comparison.
    SetCheckMark(txtUpdate(3)->text());
    const QString approve = rs.Text(QStringLiteral("Approve")).trimmed();
    const int role = approve.toInt();
    // The combo row equals the stored code from 0 to 2. A number outside that range, such as 5, is
    // shown as row 2.
    CbApprove->setCurrentIndex(role >= 0 && role <= 2 ? role : 2);
    CbAdminUse->setCurrentIndex(rs.Text(QStringLiteral("UseType")).trimmed() == QLatin1String("1") ? 1 : 0);
    // The role can be changed only by an administrator, and not on a row whose role is "2".
    CbApprove->setEnabled(gApprove == QLatin1String("0") && approve != QLatin1String("2"));
    // A NULL branch is passed as an empty string, just as Form_Load does for a new record.
    const QString agent = rs.IsNull(QStringLiteral("AgentCd")) ? QString() : rs.Text(QStringLiteral("AgentCd")).trimmed();
    SetComboAgent(CbAgent, agent, kUpdateAdminAgentTitle);
    // A user editing his own record keeps his branch, state and role.
    const bool own = OwnRecordOfUser();
    CbAgent->setEnabled(!own);
    CbAdminUse->setEnabled(!own);
    BtnFunc(2)->setVisible(true);
    SetCaption(QStringLiteral("직원 수정"));
    PLTitle->setText(QStringLiteral("직원 수정"));
    DBCloseAll();
  });
}

// Looks the ID up in Admin and records it as checked when no row has it. The answer can be
// outdated by the time of the save, so InsertRecord counts again.
void dlgUpdateAdmin::BtnLoginIDCheck_Click() {
  const QString id = txtUpdate(3)->text().trimmed();
  if (gBusy != 0 || !pboolAdd || id.isEmpty()) return;
  BusyGuard busy;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    if (DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Admin WHERE LoginID = ?"), {id})) {
      // The count is copied before DBCloseAll, as the recordset belongs to the connection being
      // closed.
      const bool free = gAdoRs->Int("Cnt") == 0;
      DBCloseAll();
      // The connection is closed and the busy flag released before the message, so neither is held
      // while the user reads it.
      busy.Release();
      if (free) {
        MsgBox(QStringLiteral("사용가능한 로그인 ID입니다. "), vbOKOnly + vbCritical, kIdTitle);
        SetCheckMark(id);
        BtnLoginIDCheck->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
        txtUpdate(4)->setFocus();
      } else {
        MsgBox(kDuplicateId, vbOKOnly + vbCritical, kIdTitle);
        BtnLoginIDCheck->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
        txtUpdate(3)->clear();
        txtUpdate(3)->setFocus();
      }
    }
    // Closes after a failed query; the other path has already closed before its message.
    DBCloseAll();
  });
}

// The checks run from the required fields through the login ID mark and the repeated password to
// the right to edit, and the first failure stops the save before the database is opened.
void dlgUpdateAdmin::Save() {
  if (gBusy != 0) return;
  // On an existing record two empty password boxes mean "leave it". If only one is filled, both
  // are required again.
  const bool keepPassword = !pboolAdd && txtUpdate(4)->text().isEmpty() && txtUpdate(5)->text().isEmpty();
  for (int i : {1, 2, 3, 4, 5}) {
    // Leaving the loop is enough, because the password boxes come last in the list.
    if (i >= 4 && keepPassword) break;
    if (!CheckRequired(txtUpdate(i), NoBlanks(LblTitle(i)->text()))) return;
  }
  if (txtUpdate(3)->text().trimmed() != CheckMark().trimmed()) {
    MsgBox(QStringLiteral("로그인 ID 중복확인을 하지 않았습니다. 확인하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("로그인 ID"));
    txtUpdate(3)->setFocus();
    return;
  }
  if (txtUpdate(4)->text().trimmed() != txtUpdate(5)->text().trimmed()) {
    MsgBox(QStringLiteral("비밀번호가 틀립니다. 비밀번호 확인을 다시 하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("비밀번호"));
    txtUpdate(4)->setFocus();
    return;
  }
  // The list lets a user open his own record only; the editor holds to that.
  if (!pboolAdd && gApprove != QLatin1String("0") && loadedCd_ != gAdminCd) {
    MsgBox(QStringLiteral("현재 접속하신 사용자 : ") + gAdminNm +
               QStringLiteral("님은 사용자권한 상태입니다. 사용하실 권한이 없습니다."),
           vbOKOnly + vbCritical, QStringLiteral("사용자권한"));
    return;
  }
  // Stays false unless WriteRecord succeeds. FinishSave then does nothing, and the editor remains
  // open with the input.
  bool ok = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    ok = WriteRecord();
    DBCloseAll();
  });
  SetMousePointer(vbDefault);
  FinishSave(ok, QStringLiteral("직원"));
}

// Adds the Admin row and one AdminView row per module, then puts the new number into box 0. It
// needs the connection Save has opened. `values` must follow the column order of the INSERT below.
bool dlgUpdateAdmin::InsertRecord(const QVariantList& values, const QString& role) {
  const QString id = txtUpdate(3)->text().trimmed();
  auto duplicate = [this] {
    // Clearing the mark forces a new check: the ID stays in the box, but Save will not accept it
    // until BtnLoginIDCheck_Click has passed it.
    SetCheckMark(QString());
    BtnLoginIDCheck->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    MsgBox(kDuplicateId, vbOKOnly + vbCritical, kIdTitle);
    txtUpdate(3)->setFocus();
    return false;
  };
  // The row and its rights rows in one transaction, which is over (committed
  // or rolled back) before any message shows. taken: the ID belongs to a row
  // written meanwhile elsewhere.
  bool taken = false;
  std::optional<adodb::DbError> refusal;
  qint64 key = 0;
  auto write = [&]() -> bool {
    // Lives inside this lambda, so every return or throw before Commit ends the transaction
    // without keeping the row.
    DBTransaction trans;
    // Another workstation may have taken the ID since the check.
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Admin WHERE LoginID = ?"), {id})) return false;
    if (gAdoRs->Int("Cnt") > 0) {
      taken = true;
      return false;
    }
    // Execute is called directly so that an integrity refusal can be recognised by its number.
    // Other errors go on to the catch around write().
    try {
      gAdoConn->Execute(QStringLiteral("INSERT INTO Admin (AdminNm, JuminNo, LoginID, Passwd, Approve, UseType, "
                                       "Buseo, Jikwi, TelNo, HPhoneNo, ZipCode, Address1, Address2, MailAddr, Remark, "
                                       "AgentCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate())"),
                        values);
    } catch (const adodb::DbError& e) {
      // The unique login ID refuses a row written meanwhile elsewhere.
      if (e.Number() == adodb::kErrIntegrity) {
        taken = true;
        refusal = e;
        return false;
      }
      throw;
    }
    // Read straight after the INSERT, before the insert into AdminView can change what the last
    // identity is.
    key = DBLastIdentity();
    if (key <= 0) throw adodb::DbError(3021, QStringLiteral("새 직원번호를 읽을 수 없습니다."));
    // An administrator starts with all seven flags at "1" in every module, any other role with
    // "0". The eight markers below take the key and then the flag seven times.
    const QString flag = role == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    if (!DBExecute(QStringLiteral("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, "
                                  "IsDelete, IsPrint, IsEtcService) "
                                  "SELECT CAST(? AS INTEGER), ModuleCd, CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), "
                                  "CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), CAST(? AS CHAR(1)), "
                                  "CAST(? AS CHAR(1)) FROM AdminModule"),
                   {key, flag, flag, flag, flag, flag, flag, flag}))
      return false;
    trans.Commit();
    return true;
  };
  bool ok = false;
  try {
    ok = write();
  } catch (const adodb::DbError& e) {
    // By now the lambda has unwound and the transaction is over, so the message does not hold
    // locks open.
    DBErrorMessage(e.Number(), e.Description());
    return false;
  }
  if (!ok) {
    if (!taken) return false;
    // An integrity refusal is the ID only when a row now holds it.
    if (!DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Admin WHERE LoginID = ?"), {id})) return false;
    // Without a refusal the count before the INSERT had already found the ID. With one, the ID is
    // to blame only if a row holds it now; otherwise some other constraint refused the row and its
    // own error is shown.
    if (gAdoRs->Int("Cnt") > 0 || !refusal) return duplicate();
    DBErrorMessage(refusal->Number(), refusal->Description());
    return false;
  }
  // FinishSave sends the text of this box to the opener as the key.
  txtUpdate(0)->setText(QString::number(key));
  return true;
}

bool dlgUpdateAdmin::WriteRecord() {
  BusyGuard busy(this);
  auto text = [this](int i) { return staff::TextOrNull(txtUpdate(i)->text()); };
  // The combo row is stored as the code, so the items in Form_Load must keep their order. qMax
  // turns "nothing selected", -1, into row 0.
  const QString role = QString::number(qMax(0, CbApprove->currentIndex()));
  const QString use = QString::number(qMax(0, CbAdminUse->currentIndex()));
  // The title row, or no selection, is stored as a NULL branch.
  const QVariant agent = CbAgent->currentIndex() <= 0 || CbAgent->currentData().toInt() == kComboTitleData
                             ? QVariant(QMetaType::fromType<int>())
                             : QVariant(CbAgent->currentData().toInt());
  const QString password = txtUpdate(4)->text().trimmed();
  bool ok = false;
  if (pboolAdd) {
    // Positions matter here: department and position, boxes 8 and 9, come before the phone numbers
    // in 6 and 7, as in the INSERT of InsertRecord.
    const QVariantList values{text(1),     text(2),     text(3),     database::HashPassword(password), role, use,
                              text(8),     text(9),     text(6),     text(7),     text(10),
                              text(11),    text(12),    text(13),    staff::TextOrNull(txtUpdate14->toPlainText()),
                              agent};
    ok = InsertRecord(values, role);
  } else {
    // Box 0 was filled from AdminCd by Sp_GetAdmin and is read-only, so it still names the loaded
    // row.
    const qint64 key = txtUpdate(0)->text().trimmed().toLongLong();
    QString sql = QStringLiteral("UPDATE Admin SET AdminNm = ?, JuminNo = ?, Buseo = ?, Jikwi = ?, TelNo = ?, "
                                 "HPhoneNo = ?, ZipCode = ?, Address1 = ?, Address2 = ?, MailAddr = ?, Remark = ?, "
                                 "EditDt = getdate()");
    QVariantList args{text(1),  text(2),  text(8),  text(9),  text(6),  text(7),
                      text(10), text(11), text(12), text(13), staff::TextOrNull(txtUpdate14->toPlainText())};
    // A user's own record keeps the role, state and branch stored with it.
    if (!OwnRecordOfUser()) {
      sql += QStringLiteral(", Approve = ?, UseType = ?, AgentCd = ?");
      args << role << use << agent;
    }
    // Without a new password the column is left out of the UPDATE and the stored hash remains.
    if (!password.isEmpty()) {
      sql += QStringLiteral(", Passwd = ?");
      args << database::HashPassword(password);
    }
    // The key must be appended last, since its marker follows the optional columns added above.
    sql += QStringLiteral(" WHERE AdminCd = ?");
    args << key;
    ok = DBExecuteChanged(sql, args, QStringLiteral("직원 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다."));
    // An administrator who changes his own role works under the new one at once. For another
    // user's own row the role was not written, so the session must not take it from the combo.
    if (ok && key == gAdminCd && !OwnRecordOfUser()) gApprove = role;
  }
  return ok;
}

// Needs both the update right on the module and the administrator role; the first alone is not
// enough to change anyone's rights.
void dlgUpdateAdmin::OpenRights() {
  if (gBusy != 0) return;
  if (!CheckRightUpdate(kUpdateAdminModule)) return;
  if (gApprove != QLatin1String("0")) {
    MsgBox(QStringLiteral("관리자 권한만이 사용자 권한설정을 변경 하실수가 있습니다. 관리자에게 문의하시길 바랍니다."),
           vbOKOnly + vbCritical, QStringLiteral("권한설정"));
    return;
  }
  Trap([this] { dlgUpdateAdminView::Open(txtUpdate(0)->text().trimmed(), txtUpdate(1)->text().trimmed()); });
}

void dlgUpdateAdmin::BtnSerchJuSo_Click() {
  if (gBusy != 0) return;
  // The key "ADMIN" selects the boxes registered at the top, postcode, address and detail address.
  // The caret then goes to the end of the detail address for the user to complete it.
  finders::OpenAddressSearch(QStringLiteral("ADMIN"));
  txtUpdate(12)->setFocus();
  txtUpdate(12)->setCursorPosition(txtUpdate(12)->text().size());
}

// Enter normally moves to the next index, for example from 1 to 2, and selects its text. From 2 it
// goes to 4 when the login ID is locked. Box 3 runs the ID check, which moves the focus itself,
// box 9 opens the address search, and box 13 goes to the combos because index 14 is the memo and
// has no entry in txtUpdate.
void dlgUpdateAdmin::OnEnter(int i) {
  if (gBusy != 0) return;
  QWidget* next = nullptr;
  switch (i) {
    case 2: next = txtUpdate(3)->isEnabled() ? txtUpdate(3) : txtUpdate(4); break;
    case 3: BtnLoginIDCheck_Click(); return;
    case 9: BtnSerchJuSo_Click(); return;
    case 13: CbAdminUse->setFocus(); return;
    default: next = txtUpdate(i + 1); break;
  }
  next->setFocus();
  if (auto* box = qobject_cast<QLineEdit*>(next)) SelectAllText(box);
}

// Save and OpenRights test the busy flag again themselves, as F2 reaches Save without passing
// through here.
void dlgUpdateAdmin::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: Save(); break;
    case 1: Unload(); break;
    case 2: OpenRights(); break;
    default: break;
  }
}
