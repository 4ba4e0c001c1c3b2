/*
 * Finds, creates and shows screens by name, and passes values to them. A name leads to an open
 * form, to a registered factory or, failing both, to a placeholder; the catalogue supplies the
 * caption and the kind of window. Values set on a form have to be listed in ShellScreenMembers,
 * which SetScreenMember enforces. At program start the two creating functions are also handed to
 * the core, so that other subsystems can open screens the same way.
 */
#include "ShellScreens.h"

#include "PlaceholderForm.h"
#include "core/ScreenOpening.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TestHooks.h"

#include <QMdiSubWindow>

namespace {

using K = ScreenKind;

// The name is the key, and FindScreen returns the first match, so it must be unique. Captions may
// repeat: "재고현황" belongs to both frmGoodCurStatus and frmGoodStockSum.
const ScreenEntry kScreens[] = {
    {"frmMaininformation", "메인화면", K::MdiChild},
    {"frmOrder", "예약관리", K::MdiChild},
    {"frmRenter", "대여관리", K::MdiChild},
    {"frmRent_Send", "배송관리", K::MdiChild},
    {"frmRenterTypeSub", "금일 출고예정", K::MdiChild},
    {"frmRenterCharge", "청구관리", K::MdiChild},
    {"frmRenterPayment", "수납내역", K::MdiChild},
    {"frmRenterDelay", "미납내역", K::MdiChild},
    {"frmCounsel", "상담관리", K::MdiChild},
    {"frmCurOrderMonth", "월별 대여현황", K::MdiChild},
    {"frmCurOrder", "일별 대여현황", K::MdiChild},
    {"frmCurOrderTime", "시간별 대여현황", K::MdiChild},
    {"frmGoodCurStatus", "재고현황", K::MdiChild},
    {"frmGood_Mst", "상품분류", K::MdiChild},
    {"frmGood_MstView", "분류현황", K::MdiChild},
    {"frmGood_Sub", "상품관리", K::MdiChild},
    {"frmGoodSale", "판매관리", K::MdiChild},
    {"frmGoodSaleSum", "판매현황", K::MdiChild},
    {"frmGoodBuy", "구매현황", K::MdiChild},
    {"frmGood_AS", "수리관리", K::MdiChild},
    {"frmGood_AS_Sum", "수리현황", K::MdiChild},
    {"frmGood_Supply", "소모품", K::MdiChild},
    {"frmGood_Check_Tk", "교환대상", K::MdiChild},
    {"frmGood_Check", "교환내역", K::MdiChild},
    {"frmGoodStock", "재고관리", K::MdiChild},
    {"frmGoodStockSum", "재고현황", K::MdiChild},
    {"frmGood_Harbu", "할부관리", K::MdiChild},
    {"frmGood_HarbuSum", "할부금", K::MdiChild},
    {"frmDiscount", "할인율", K::MdiChild},
    {"dlgUpdateOneway", "편도요금", K::Modal},
    {"frmCustomer", "고객관리", K::MdiChild},
    {"frmCustomerType", "월정액제", K::MdiChild},
    {"frmRenterPoint", "포인트", K::MdiChild},
    {"frmCompany", "거래처", K::MdiChild},
    {"frmCompanyTrade", "거래현황", K::MdiChild},
    {"frmCompanyTradeSum", "월별집계", K::MdiChild},
    {"frmAgent", "영업소", K::MdiChild},
    {"frmRenterSusu", "수수료", K::MdiChild},
    {"frmBlacklist", "불량고객", K::MdiChild},
    {"frmRentDaybyDaySum", "일일 매출현황", K::MdiChild},
    {"frmRentMonthSum", "월별 매출현황", K::MdiChild},
    {"frmRentDayCodeSum", "매출현황", K::MdiChild},
    {"frmRentSum", "매출현황", K::MdiChild},
    {"frmCashPayment", "현금출납", K::MdiChild},
    {"frmCashPaymentReport", "출납집계", K::MdiChild},
    {"frmTaxReport", "계산서", K::MdiChild},
    {"frmRentPrint", "명세서", K::MdiChild},
    {"frmRentPrintTwo", "견적서", K::MdiChild},
    {"E_Mail_GroupSelect", "이메일", K::Modal},
    {"frmBoardNotice", "공지사항", K::OwnWindow},
    {"frmBoardFree", "일반게시", K::OwnWindow},
    {"frmMonthCar", "렌탈일정", K::MdiChild},
    {"frmMonthDays", "업무일정", K::MdiChild},
    {"dlgHoliday", "공휴일", K::Modal},
    {"frmbasicCode", "기초코드", K::MdiChild},
    {"frmAdmin", "직원관리", K::MdiChild},
    {"dlgSetup", "환경설정", K::Modal},
    {"frmNotice", "공지사항", K::Modal},
    {"frmBoard", "요청사항", K::OwnWindow},
};

// The caller's caption wins, then the catalogue's; a name in neither place serves as its own
// caption.
QString CaptionFor(const QString& name, const QString& caption) {
  if (!caption.isEmpty()) return caption;
  const ScreenEntry* info = FindScreen(name);
  return info ? info->caption : name;
}

}  // namespace

const ScreenEntry* FindScreen(const QString& name) {
  for (const ScreenEntry& s : kScreens)
    if (s.name == name) return &s;
  return nullptr;
}

// An existing form is returned before anything is created, so a caption passed in has an effect
// only when a new placeholder is made.
Form* ScreenInstance(const QString& name, const QString& caption) {
  if (Form* f = forms::Find(name)) return f;
  if (forms::HasFactory(name)) return forms::GetByName(name);
  return new PlaceholderForm(name, CaptionFor(name, caption));
}

// A placeholder needs no registry and is simply created again. A registered screen with no current
// instance gets its ordinary default one.
Form* NewScreenInstance(const QString& name, const QString& caption) {
  if (!forms::HasFactory(name)) return new PlaceholderForm(name, CaptionFor(name, caption));
  Form* current = forms::Find(name);
  if (!current) return forms::GetByName(name);
  // The registry makes a new default only when none is known: step the
  // current one aside while the factory runs.
  current->setObjectName(name + QStringLiteral("#"));
  forms::Find(name);
  Form* made = forms::GetByName(name);
  // The changed name, for example "frmBoardFree#", may last only while the factory runs; later
  // code finds and checks forms by their proper name.
  current->setObjectName(name);
  return made;
}

void BringForward(Form* form, ScreenKind kind) {
  if (!form) return;
  // Either the requested kind or the form's own state makes it a child window. Everything else,
  // including the kind Modal, is shown modeless here; a modal run goes through ShowScreenModal.
  if (kind == ScreenKind::MdiChild || form->IsMdiChild()) {
    form->ShowMdiChild();
    // Inside the main window the form sits in a sub-window, and that frame is what has to be
    // raised above its siblings.
    if (QMdiSubWindow* sw = form->MdiWindow()) sw->raise();
    return;
  }
  form->ShowModeless();
  form->raise();
  form->activateWindow();
}

Form* FrontScreen(const QString& name) {
  const ScreenEntry* info = FindScreen(name);
  Form* f = ScreenInstance(name);
  // A name that is not in the catalogue is shown as a child window.
  BringForward(f, info ? info->kind : ScreenKind::MdiChild);
  return f;
}

void ShowScreenModal(const QString& name) {
  if (Form* f = ScreenInstance(name)) f->ShowModal();
}

// The subsystems open each other's screens through core; the catalogue
// answers for them.
static const bool kShellOpenersSet = [] {
  screens::SetOpeners({&ScreenInstance, &NewScreenInstance});
  return true;
}();

const QList<ScreenMember>& ShellScreenMembers() {
  // A row with nullptr is a plain property. A row with a loader names the slot to call and the
  // member that receives the key instead when the slot is missing.
  static const QList<ScreenMember> members = {
      {"dlgUpdateOrderStep2", "pFrm", nullptr},
      {"dlgUpdateOrderStep2", "pboolAdd", nullptr},
      {"dlgUpdateOrderStep2", "RentKey", "Sp_GetOrder"},
      {"dlgUpdateGood_Sub", "pFrm", nullptr},
      {"dlgUpdateGood_Sub", "pboolAdd", nullptr},
      {"dlgUpdateGood_Sub", "GoodCd", "Sp_GetGood"},
      {"frmBoardNotice", "pboolAdd", nullptr},
      {"frmBoardNotice", "G_Id", "Sp_GetNotice"},
      {"frmBoardFree", "pboolAdd", nullptr},
      {"frmBoardFree", "G_Key", "Sp_GetBoard"},
      {"frmRenterTypeSub", "G_Type", nullptr},
      {"frmRenterTypeSub", "Tab_Type", nullptr},
      {"frmRentDaybyDaySum", "pType", nullptr},
      {"frmGoodCurStatus", "gType", nullptr},
      {"frmRentDayCodeSum", "gType", nullptr},
      {"frmRentDayCodeSum", "pDtType", nullptr},
      {"frmRentSum", "gType", nullptr},
      {"frmCustomerType", "nType", nullptr},
  };
  return members;
}

namespace {
bool Listed(const Form* form, const char* member) {
  for (const ScreenMember& m : ShellScreenMembers())
    if (form->Name() == QLatin1String(m.screen) && qstrcmp(m.member, member) == 0) return true;
  return false;
}
}  // namespace

// Returns false for a null form without a report. An unlisted member is logged, and also fails the
// running test when the test hooks are active. Otherwise the result is that of forms::SetMember.
bool SetScreenMember(Form* form, const char* member, const QVariant& value) {
  if (!form) return false;
  if (!Listed(form, member)) {
    const QString what = QStringLiteral("the shell sets ") + QString::fromLatin1(member) + QStringLiteral(" on ") +
                         form->Name() + QStringLiteral(", which its table does not list");
    qWarning("%s", qPrintable(what));
    if (testhooks::Active()) testhooks::Fail(what);
    return false;
  }
  return forms::SetMember(form, member, value);
}

// False does not mean that nothing happened: without the loader the key has been stored in
// keyMember, but no record was loaded. For example, Sp_GetOrder with key 42 either runs and gives
// true, or leaves RentKey set to 42 and gives false.
bool CallScreenLoader(Form* form, const char* loader, const char* keyMember, const QVariant& key) {
  if (!form) return false;
  if (forms::Call(form, loader, {key})) return true;
  // This goes through the table check, so the key member needs a row of its own for the screen.
  SetScreenMember(form, keyMember, key);
  return false;
}
