#include "counsel/dlgUpdateBlacklist.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/EditorForm.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModVendorDb.h"
#include "core/ScreenValues.h"
#include "counsel/CounselKeys.h"
#include "database/procedures/order_write.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "settings/ModGetSetupData.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdateBlacklist);

using namespace vb;

namespace {

const QString kBlacklistGone =
    QStringLiteral("불량고객 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

struct BlacklistField {
  const char* caption;
  int maxChars;
  int maxBytes;
};
const BlacklistField kBlacklistFields[] = {
    {"고객성명", 100, 50}, {"주민번호", 100, 14}, {"전화번호", 100, 15}, {"등 록 자", 100, 50}, {"불량사유", 150, 250},
};

// The registration number as it is typed: the dashes of its form, masked
// as the list keeps it once the number is whole (or was loaded masked). A
// number typed without dashes takes the resident form until the save, which
// stores ten digits as a business number. Taking away part of the mask takes
// the last kept digit with it, so that the hidden digits can be typed again.
QString JuminShown(const QString& raw, const QString& last) {
  namespace dbo = database::orders;
  const QString d = DigitsOnly(raw);
  const bool masked = raw.contains(u'*');
  // The business form shows by its dash after three digits; the first four
  // characters hold no ten digits, so only that dash decides.
  const bool business = dbo::BlacklistBusinessForm(raw.trimmed().left(4));
  QString shown;
  if (business) {
    if (d.size() >= 10 || (masked && d.size() >= 6)) shown = dbo::BlacklistMask(raw);
    else shown = dbo::BlacklistBusinessDashes(d);
    // A dash just typed after the third or the fifth digit stays.
    if ((d.size() == 3 || d.size() == 5) && !raw.back().isDigit()) shown += u'-';
    if (raw.size() < last.size() && shown == last && masked) shown = dbo::BlacklistBusinessDashes(d.left(5));
    return shown;
  }
  if (d.size() >= 13 || (masked && d.size() >= 7)) shown = d.left(6) + u'-' + d.mid(6, 1) + QStringLiteral("******");
  else if (d.size() > 6) shown = d.left(6) + u'-' + d.mid(6);
  else shown = d;
  if (raw.size() < last.size() && shown == last && masked) shown = d.left(6);
  return shown;
}

void MaskJuminInput(QLineEdit* box, QString* last) {
  const QString raw = box->text();
  const QString shown = JuminShown(raw, *last);
  const bool atEnd = box->cursorPosition() >= raw.size();
  const int digitsBefore = int(DigitsOnly(raw.left(box->cursorPosition())).size());
  *last = shown;
  if (shown == raw) return;
  box->setText(shown);
  // The caret stays after the digits it followed; at the end once masked.
  int caret = int(shown.size());
  if (!atEnd && !shown.contains(u'*')) {
    caret = 0;
    for (int seen = 0; caret < shown.size() && seen < digitsBefore; ++caret)
      if (shown[caret].isDigit()) ++seen;
  }
  box->setCursorPosition(caret);
}

}  // namespace

dlgUpdateBlacklist::dlgUpdateBlacklist() : EditorForm(QStringLiteral("dlgUpdateBlacklist"), true) {
  SetCaption(QStringLiteral("불량고객"));
  auto* root = new QVBoxLayout(this);
  LblKey = BoldLabel(QStringLiteral("1. 인적정보"));
  auto* head = new QHBoxLayout;
  head->addWidget(LblKey);
  head->addStretch();
  head->addWidget(new QLabel(QStringLiteral("(*) : 필수항목"), this));
  root->addLayout(head);

  auto* filter = new counsel::KeyPressFilter(this, [this](QObject* box, int& key) {
    for (int i = 0; i < 4; ++i)
      if (box == txtUpdate(i)) return KeyPress(i, key);
    if (box == txtUpdate4) KeyPress(4, key);
  });
  auto* grid = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    const BlacklistField& f = kBlacklistFields[i];
    LblTitle.Set(i, new QLabel(QString::fromUtf8(f.caption), this));
    QWidget* box;
    if (i == 4) {
      txtUpdate4 = new QPlainTextEdit(this);
      txtUpdate4->setObjectName(QStringLiteral("txtUpdate(4)"));
      txtUpdate4->setFrameShape(QFrame::NoFrame);
      txtUpdate4->setTabChangesFocus(true);
      connect(txtUpdate4, &QPlainTextEdit::textChanged, this, [this] { Changed(4); });
      box = txtUpdate4;
    } else {
      auto* line = new QLineEdit(this);
      line->setObjectName(QStringLiteral("txtUpdate(%1)").arg(i));
      line->setFrame(false);
      line->setMaxLength(f.maxChars);
      txtUpdate.Set(i, line);
      connect(line, &QLineEdit::textChanged, this, [this, i] { Changed(i); });
      box = line;
    }
    filter->Watch(box);
    PLtxtBack.Set(i, FieldPanel(box, this));
    PLtxtBack(i)->setFrameShape(QFrame::Box);
    InstallFocusTint(box, PLtxtBack(i));
    QWidget* label = i == 0 ? counsel::MarkedCaption(QStringLiteral("(*)"), LblTitle(0), this) : LblTitle(i);
    grid->addWidget(label, i < 2 ? i : i + 1, 0, Qt::AlignTop);
    grid->addWidget(PLtxtBack(i), i < 2 ? i : i + 1, 1);
  }
  grid->addWidget(new QLabel(QStringLiteral("(개인정보 보호법에 따라 전체 주민등록번호는 저장하지 못합니다.)"), this), 2, 1);
  SetInputMode(txtUpdate(0), InputMode::Korean);
  SetInputMode(txtUpdate(3), InputMode::Korean);
  SetInputMode(txtUpdate4, InputMode::Korean);
  root->addLayout(grid, 1);

  AddSaveCloseRow(root, QStringLiteral("닫기(&E)"));
}

void dlgUpdateBlacklist::Form_Load() {
  BusyGuard busy;
  if (pboolAdd) Trap([this] { txtUpdate(3)->setText(GetCompanyNm()); });
}

void dlgUpdateBlacklist::Changed(int index) {
  if (gBusy != 0) return;
  const BlacklistField& f = kBlacklistFields[index];
  if (index == 4) return LimitBytes(txtUpdate4, f.maxBytes);
  QLineEdit* box = txtUpdate(index);
  if (index == 1) MaskJuminInput(box, &juminShown_);
  if (index == 2) MaskPhoneNo(box);
  LimitBytes(box, f.maxBytes);
}

void dlgUpdateBlacklist::KeyPress(int index, int& keyAscii) {
  if (index == 2) NumericKeyOnly(keyAscii);
  if (keyAscii != kKeyEnter) return;
  if (index == 4) return EnterNewLine(keyAscii, txtUpdate4);
  QWidget* next = index == 3 ? static_cast<QWidget*>(txtUpdate4) : txtUpdate(index + 1);
  ::EnterToNext(keyAscii, next);
  if (index == 3) SelectAllText(txtUpdate4);
  else SelectAllText(txtUpdate(index + 1));
}

void dlgUpdateBlacklist::Sp_GetCustomerSub(qint32 key) {
  if (gBusy != 0) return;
  BusyGuard busy;
  Trap([&] {
    record.key.clear();
    if (!DBOpenCentralWithRetry()) return;
    if (!DBOpenRecordset(QStringLiteral("SELECT BlackKey, RegType, OwnRegNo, Bname, BJuminNo, BTelNo, Remark, RegNm "
                                        "FROM Blacklist WHERE BlackKey = ?"),
                         {qint64(key)})) {
      DBCloseAll();
      return;
    }
    if (gAdoRs->Eof()) {
      DBCloseAll();
      DBErrorMessage(3021, kBlacklistGone);
      return;
    }
    const QString refusal =
        counsel::BlacklistEditRefusal(gAdoRs->Text(QStringLiteral("RegType")), gAdoRs->Text(QStringLiteral("OwnRegNo")));
    if (!refusal.isEmpty()) {
      DBCloseAll();
      MsgBox(refusal, vbOKOnly + vbExclamation, counsel::kBlacklistEditTitle);
      return;
    }
    const auto text = [](const char* column) { return gAdoRs->Text(QString::fromLatin1(column)).trimmed(); };
    txtUpdate(0)->setText(text("Bname"));
    // An old entry that holds more than the mask keeps is shown, and saved, masked.
    txtUpdate(1)->setText(database::orders::BlacklistMask(text("BJuminNo")));
    juminShown_ = txtUpdate(1)->text();
    txtUpdate(2)->setText(text("BTelNo"));
    MaskPhoneNo(txtUpdate(2));
    txtUpdate(3)->setText(text("RegNm"));
    txtUpdate4->setPlainText(text("Remark"));
    record.key = text("BlackKey");
    DBCloseAll();
  });
}

bool dlgUpdateBlacklist::CheckRecord() {
  if (!CheckRequired(txtUpdate(0), QStringLiteral("고객성명"))) return false;
  refusal_.clear();
  if (!pboolAdd && record.key.trimmed().isEmpty()) {
    DBErrorMessage(3021, kBlacklistGone);
    return false;
  }
  return true;
}

bool dlgUpdateBlacklist::OpenDatabase() { return DBOpenCentralWithRetry(); }

void dlgUpdateBlacklist::SayNotWritten() {
  if (!refusal_.isEmpty()) MsgBox(refusal_, vbOKOnly + vbExclamation, counsel::kBlacklistEditTitle);
}

void dlgUpdateBlacklist::SaySaved() {
  MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(0)->text().trimmed() + QStringLiteral("님에 대한 정보를 ") +
             (pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정")) + QStringLiteral(" 하였습니다."),
         vbOKOnly + vbInformation, QStringLiteral("불량고객"));
}

// One statement on the central database. A change is made only to a row of
// this trade that this licensee registered; any other row counts as gone.
bool dlgUpdateBlacklist::WriteRecord() {
  const QString jumin = database::orders::BlacklistMask(txtUpdate(1)->text());
  const QVariantList values = {TextOrNull(txtUpdate(0)->text()), TextOrNull(jumin), TextOrNull(txtUpdate(2)->text()),
                               TextOrNull(txtUpdate(3)->text()), TextOrNull(txtUpdate4->toPlainText())};
  // On a server a licensee writes the list only through the database's
  // functions, which take the licensee from the login.
  const bool server = DBDialect().IsServer();
  const QVariant owner = TextOrNull(counsel::OwnLicensee());
  if (pboolAdd) {
    const QVariantList head{counsel::kOwnTrade, appclock::Today().toString(QStringLiteral("yyyy-MM-dd"))};
    QVariant key;
    if (server)
      return DBCallWrite(QStringLiteral("SELECT blacklist_add(?, ?, ?, ?, ?, ?, ?, ?)"),
                         head + values + QVariantList{owner}, &key);
    return DBExecute(QStringLiteral("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, BTelNo, RegNm, Remark, "
                                    "OwnRegNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     head + values + QVariantList{owner});
  }
  const qint64 key = record.key.trimmed().toLongLong();
  int rows = 0;
  if (server) {
    QVariant changed;
    if (!DBCallWrite(QStringLiteral("SELECT blacklist_change(?, ?, ?, ?, ?, ?, ?, ?)"),
                     QVariantList{key, counsel::kOwnTrade, owner} + values, &changed))
      return false;
    rows = changed.toInt();
  } else if (!DBExecute(QStringLiteral("UPDATE Blacklist SET Bname = ?, BJuminNo = ?, BTelNo = ?, RegNm = ?, "
                                       "Remark = ? WHERE BlackKey = ? AND RegType = ? AND OwnRegNo = ?"),
                        values + QVariantList{key, counsel::kOwnTrade, counsel::OwnLicensee()}, &rows)) {
    return false;
  }
  if (rows > 0) return true;
  // Nothing changed: the row is gone, or it is another licensee's. On a
  // server the login's licensee decides that, whatever number the settings
  // name, so a row that the check above let through is still refused.
  if (!DBOpenRecordset(QStringLiteral("SELECT RegType, OwnRegNo FROM Blacklist WHERE BlackKey = ?"), {key})) return false;
  if (gAdoRs->Eof()) {
    DBErrorMessage(adodb::kErrProcedure, kBlacklistGone);
    return false;
  }
  const QString regType = gAdoRs->Text(QStringLiteral("RegType"));
  QString refusal = counsel::BlacklistEditRefusal(regType, gAdoRs->Text(QStringLiteral("OwnRegNo")));
  if (refusal.isEmpty()) refusal = counsel::BlacklistEditRefusal(regType, QString());
  refusal_ = refusal;  // said once the database is let go
  return false;
}
