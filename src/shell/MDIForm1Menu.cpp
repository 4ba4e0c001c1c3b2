// The menu command table: every toolbar, top-button and popup command of the
// main window ends in ToolBar_Click, which looks its tag up here.
#include "MDIForm1.h"
#include "shell/Twips.h"

#include "core/MenuActions.h"
#include "ModRegistry.h"
#include "ShellScreens.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModWebPage.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include "platform/forms/TestHooks.h"

#include <QMenu>

namespace {

// What Dispatch does with a table row. The kind also decides how the row's other columns are read,
// so a new kind needs both a value here and a case in Dispatch's switch.
enum class Cmd {
  Front,         // bring the window to the front (created and loaded when needed)
  Show,          // show as a window of its own, without raising it
  Modal,         // modal dialog
  RentPopup1,    // popup nmuRent11
  RentPopup2,    // popup nmuRent22
  TodayBoard,    // frmRenterTypeSub per tag: a = G_Type, b = Tab_Type
  GoodsStatus,   // a = gType
  PeriodSales,   // a = pType
  MonthlySales,
  CustomerType,  // a = nType
  Grouping,      // a = grouping selector, then popup nmuSum1
  Nothing,
  SendSms,
  WebPage,       // screen = the setting that holds the address
  RemoteSupport,
  Exit,
  CloseAll,
  ResetLayout,
  MainScreen,
};

// One row of the command table. For most kinds screen is a form name, but WebPage reads it as a
// settings key and SendSms as the name of a menu action. Rows that leave out a and b pass 0.
struct Command {
  const char* tag;
  Cmd cmd;
  const char* screen = "";
  const char* caption = "";  // a placeholder's caption when it differs from the screen's
  qint16 a = 0, b = 0;
};

// Tags follow "TAB" + group + "_" + button number, as BuildTabRow writes them, so both sides must
// change together. TAB1_20 to TAB1_22 and TAB1_30 to TAB1_32 have no button of their own: the two
// rental popups build them by adding a digit to TAB1_2 or TAB1_3. The goods-status values run 0,
// 2, 1 because the popup lists its items in another order than gType counts them.
const Command kCommands[] = {
    {"TAB1_0", Cmd::Front, "frmOrder"},
    {"TAB1_1", Cmd::Front, "frmRenter"},
    {"TAB1_2", Cmd::Front, "frmRent_Send"},
    {"TAB1_3", Cmd::TodayBoard, "frmRenterTypeSub", "금일 출고예정", 0, 1},
    {"TAB1_4", Cmd::TodayBoard, "frmRenterTypeSub", "금일 반납예정", 1, 1},
    {"TAB1_5", Cmd::TodayBoard, "frmRenterTypeSub", "금일 출고지연", 0, 3},
    {"TAB1_6", Cmd::TodayBoard, "frmRenterTypeSub", "금일 반납지연", 1, 3},
    {"TAB1_7", Cmd::RentPopup1},
    {"TAB1_8", Cmd::RentPopup2},
    {"TAB1_9", Cmd::Front, "frmRenterCharge"},
    {"TAB1_10", Cmd::Front, "frmRenterPayment"},
    {"TAB1_11", Cmd::Front, "frmRenterDelay"},
    {"TAB1_12", Cmd::Front, "frmCounsel"},
    {"TAB1_20", Cmd::Front, "frmCurOrderMonth"},
    {"TAB1_21", Cmd::Front, "frmCurOrder"},
    {"TAB1_22", Cmd::Front, "frmCurOrderTime"},
    {"TAB1_30", Cmd::GoodsStatus, "frmGoodCurStatus", "", 0},
    {"TAB1_31", Cmd::GoodsStatus, "frmGoodCurStatus", "", 2},
    {"TAB1_32", Cmd::GoodsStatus, "frmGoodCurStatus", "", 1},

    {"TAB2_0", Cmd::Front, "frmGood_Mst"},
    {"TAB2_1", Cmd::Front, "frmGood_MstView"},
    {"TAB2_2", Cmd::Front, "frmGood_Sub"},
    {"TAB2_3", Cmd::Front, "frmGoodSale"},
    {"TAB2_4", Cmd::Front, "frmGoodSaleSum"},
    {"TAB2_5", Cmd::Front, "frmGoodBuy"},
    {"TAB2_6", Cmd::Front, "frmGood_AS"},
    {"TAB2_7", Cmd::Front, "frmGood_AS_Sum"},
    {"TAB2_8", Cmd::Front, "frmGood_Supply"},
    {"TAB2_9", Cmd::Front, "frmGood_Check_Tk"},
    {"TAB2_10", Cmd::Front, "frmGood_Check"},
    {"TAB2_11", Cmd::Front, "frmGoodStock"},
    {"TAB2_12", Cmd::Front, "frmGoodStockSum"},
    {"TAB2_13", Cmd::Front, "frmGood_Harbu"},
    {"TAB2_14", Cmd::Front, "frmGood_HarbuSum"},
    {"TAB2_15", Cmd::Front, "frmDiscount"},
    {"TAB2_16", Cmd::Modal, "dlgUpdateOneway"},

    {"TAB3_0", Cmd::Front, "frmCustomer"},
    {"TAB3_1", Cmd::CustomerType, "frmCustomerType", "월정액제", 0},
    {"TAB3_2", Cmd::CustomerType, "frmCustomerType", "쿠폰고객", 1},
    {"TAB3_3", Cmd::Front, "frmRenterPoint"},
    {"TAB3_4", Cmd::Front, "frmCompany"},
    {"TAB3_5", Cmd::Front, "frmCompanyTrade"},
    {"TAB3_6", Cmd::Front, "frmCompanyTradeSum"},
    {"TAB3_7", Cmd::Front, "frmAgent"},
    {"TAB3_8", Cmd::Front, "frmRenterSusu"},
    {"TAB3_9", Cmd::Front, "frmBlacklist"},

    {"TAB4_0", Cmd::PeriodSales, "frmRentDaybyDaySum", "", 2},
    {"TAB4_1", Cmd::PeriodSales, "frmRentDaybyDaySum", "", 3},
    {"TAB4_2", Cmd::PeriodSales, "frmRentDaybyDaySum", "", 0},
    {"TAB4_3", Cmd::PeriodSales, "frmRentDaybyDaySum", "", 1},
    {"TAB4_4", Cmd::MonthlySales, "frmRentMonthSum"},
    {"TAB4_5", Cmd::PeriodSales, "frmRentDaybyDaySum", "", 4},
    {"TAB4_6", Cmd::Grouping, "", "", 1},
    {"TAB4_7", Cmd::Grouping, "", "", 2},
    {"TAB4_8", Cmd::Grouping, "", "", 3},
    {"TAB4_9", Cmd::Grouping, "", "", 4},
    {"TAB4_10", Cmd::Grouping, "", "", 5},
    {"TAB4_11", Cmd::Grouping, "", "", 6},
    {"TAB4_12", Cmd::Grouping, "", "", 7},
    {"TAB4_13", Cmd::Grouping, "", "", 8},
    {"TAB4_14", Cmd::Grouping, "", "", 9},
    {"TAB4_15", Cmd::Grouping, "", "", 10},

    {"TAB5_0", Cmd::Front, "frmCashPayment"},
    {"TAB5_1", Cmd::Front, "frmCashPaymentReport"},
    {"TAB5_2", Cmd::Front, "frmTaxReport"},
    {"TAB5_3", Cmd::Front, "frmRentPrint"},
    {"TAB5_4", Cmd::Front, "frmRentPrintTwo"},
    {"TAB5_5", Cmd::SendSms, "SendSMSGrid"},
    {"TAB5_8", Cmd::Modal, "E_Mail_GroupSelect"},
    {"TAB5_9", Cmd::Show, "frmBoardNotice"},
    {"TAB5_10", Cmd::Show, "frmBoardFree"},
    {"TAB5_11", Cmd::Front, "frmMonthCar"},
    {"TAB5_12", Cmd::Front, "frmMonthDays"},
    {"TAB5_13", Cmd::Modal, "dlgHoliday"},

    {"TAB6_0", Cmd::Front, "frmbasicCode"},
    {"TAB6_1", Cmd::Front, "frmAdmin"},
    {"TAB6_2", Cmd::Modal, "dlgSetup"},
    {"TAB6_3", Cmd::Modal, "frmNotice"},
    {"TAB6_4", Cmd::RemoteSupport},
    {"TAB6_5", Cmd::Front, "frmBoard"},
    {"TAB6_6", Cmd::WebPage, "HomePageUrl"},
    {"TAB6_8", Cmd::Exit},

    {"TAB9_0", Cmd::Front, "frmBoard"},
    {"TAB9_1", Cmd::RemoteSupport},
    {"TAB9_2", Cmd::WebPage, "ManualUrl"},
    {"TAB9_3", Cmd::CloseAll},
    {"TAB9_4", Cmd::ResetLayout},
    {"TAB99", Cmd::MainScreen, "frmMaininformation"},
};

// Grouping selector 1 to 10 of the sales rows: the grouping key of the sales
// tables and the button's caption.
struct Grouping {
  // Handed to the sales screens as gType. It is not the selector: selector 2 has key 8, and
  // selector 4 has key 0, so a key of 0 is a real grouping and cannot stand for "none".
  qint16 key;
  const char* caption;
};
// Indexed directly by the selector. Entry 0 is a filler with an empty caption, which keeps
// selectors 1 to 10 in line with their entries.
const Grouping kGroupings[11] = {{0, ""},       {1, "상품별"}, {8, "시리얼"},   {2, "분류별"},   {0, "영업소별"}, {3, "직원별"},
                                 {4, "고객별"}, {9, "보증인"}, {5, "고객구분"}, {6, "수납방식"}, {7, "요금타입"}};

// Compares whole tags, so TAB1_2 does not catch TAB1_20. An unknown or empty tag gives nullptr,
// which callers must check. The result points into the static table and stays valid for the whole
// run.
const Command* FindCommand(const QString& tag) {
  for (const Command& c : kCommands)
    if (tag == QLatin1String(c.tag)) return &c;
  return nullptr;
}

// A screen that FindScreen does not know is treated as an MDI child.
ScreenKind KindOf(const QString& screen) {
  const ScreenEntry* info = FindScreen(screen);
  return info ? info->kind : ScreenKind::MdiChild;
}

// pType is the index into the captions, so their order is fixed by the values in the command
// table: TAB4_0 passes 2 and gets the hourly caption. Values outside 0 to 4 get the general sales
// caption.
QString PeriodCaption(qint16 pType) {
  static const char* const captions[] = {"일일 매출현황", "주간 매출현황", "시간별 매출현황", "요일별 매출현황",
                                         "년별 매출현황"};
  return pType >= 0 && pType <= 4 ? QString::fromUtf8(captions[pType]) : QStringLiteral("매출현황");
}

// The order here is category, branch, product, which differs from the order of the popup items.
// Values outside 0 to 2 get the general stock caption.
QString GoodsStatusCaption(qint16 gType) {
  static const char* const captions[] = {"분류별현황", "영업소현황", "상품별현황"};
  return gType >= 0 && gType <= 2 ? QString::fromUtf8(captions[gType]) : QStringLiteral("재고현황");
}

}  // namespace

// Builds the four popups with the frame as their parent. Every item calls its menu's handler with
// its position in the list, so reordering the items also means changing the handler's tags.
void MDIForm1::BuildPopups() {
  auto makeMenu = [this](const QString& title, const QStringList& items, void (MDIForm1::*handler)(int)) {
    auto* menu = new QMenu(title, this);
    for (int i = 0; i < items.size(); ++i) {
      if (items.at(i).isEmpty()) {
        // An empty title becomes a separator but still uses up an index. In the main menu the exit
        // item therefore has index 3, not 2, and nmuMain_Click keeps a blank entry for the gap.
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(items.at(i));
      // The handler and i are captured by value because both are gone once makeMenu returns, long
      // before an item is chosen.
      connect(a, &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
    }
    return menu;
  };
  nmuMain1 = makeMenu(QStringLiteral("메인화면"),
                      {QStringLiteral("모든 창 닫기"), QStringLiteral("화면 초기화"), QString(), QStringLiteral("프로그램 종료")},
                      &MDIForm1::nmuMain_Click);
  nmuRent11 = makeMenu(QStringLiteral("대여현황"),
                       {QStringLiteral("월별 (도표 형식)"), QStringLiteral("일별 (도표 형식)"), QStringLiteral("시별 (도표 형식)")},
                       &MDIForm1::nmuRent1_Click);
  nmuRent22 = makeMenu(QStringLiteral("재고현황"),
                       {QStringLiteral("분류별 현황"), QStringLiteral("상품별 현황"), QStringLiteral("영업소 현황")},
                       &MDIForm1::nmuRent2_Click);
  nmuSum1 = makeMenu(QStringLiteral("매출현황"),
                     {QStringLiteral("일별현황"), QStringLiteral("주간현황"), QStringLiteral("월별현황")},
                     &MDIForm1::nmuSum_Click);
}

// Runs a command that has no button in the row. Button 17 carries the tag, so the command passes
// through the same login check, window limit and bar refresh as a real click. BuildTabRow places
// buttons 0 to 16 and leaves this one alone.
void MDIForm1::RunCommand(const QString& tag) {
  ToolBar(17)->Tag = tag;
  ToolBar_Click(17);
}

// The common path of the commands: login check, clean-up after the start, window limit, state
// reset, lookup and run, then a refresh of the open-window bar. The login check is skipped while
// activationCount_ is 0, so commands can run before the first activation. Popup items that use
// RunCommand enter here again while the outer call is still waiting in its popup.
void MDIForm1::ToolBar_Click(int Index) {
  // Commands wait for a login; the screens check their own rights.
  if (activationCount_ != 0 && !gLoggedIn) {
    MsgBox(QStringLiteral("프로그램 사용을 위해서 로그인을 하여 주십시오.!"), vb::vbOKOnly + vb::vbCritical,
           QStringLiteral("프로그램 로그인"));
    return;
  }
  // The first command after the first activation clears away what the start left open.
  TrapSilently([this] {
    // Moving the count on from 1 after the closing keeps the next command from closing the windows
    // again.
    if (activationCount_ == 1) {
      CloseAllChildren();
      ++activationCount_;
    }
  });
  TrapSilently([this] {
    // This return leaves just the lambda, so with fewer than nine windows the command goes
    // straight on without a question.
    if (openWindowCount_ < 9) return;
    const int answer =
        MsgBox(QStringLiteral("OPEN된 창이 너무 많습니다. 마지막 화면을 종료하시겠습니까? [예]  또는 열려 있는 모든 화면을 "
                              "종료 하시겠습니까? [아니오]"),
               vb::vbYesNo + vb::vbQuestion, QStringLiteral("화면조정"));
    // Neither answer cancels the command: after one window or all of them are closed, it still
    // runs.
    if (answer == vb::vbYes) BtnFrmClose_Click();
    else CloseAllChildren();
  });
  TrapSilently([this] {
    // Must come before Dispatch, which sets the selector again for a grouping command. Any other
    // command leaves it at 0.
    groupingSelector_ = 0;
    StatusBar(1)->clear();
  });
  // The tag is copied before the command runs. A popup item may put a new tag on button 17 while
  // the outer Dispatch is still at work, and the copy keeps the outer command unchanged. If no tag
  // is read, it stays empty and matches no row.
  QString tag;
  TrapSilently([&] { tag = ToolBar(Index)->Tag; });
  TrapSilently([&] { Dispatch(tag, Index); });
  // Runs after the command so that the bar takes in windows it opened or closed.
  TrapSilently([this] { GetMDIChild(); });
}

// Looks the tag up and runs its row; a tag without a row does nothing. index serves just to find
// the clicked button, below which the popups open.
void MDIForm1::Dispatch(const QString& tag, int index) {
  const Command* c = FindCommand(tag);
  if (!c) return;
  const QString screen = QString::fromUtf8(c->screen);
  // x() is in pixels while ShowPopup takes twips, at 15 to the pixel: a button at x 413 gives
  // 6195, and its popup opens at 6240. An index without a button counts as 0.
  const int buttonLeft = ToolBar.Has(index) ? ToolBar(index)->x() * 15 : 0;
  switch (c->cmd) {
    case Cmd::Front:
      FrontScreen(screen);
      break;
    case Cmd::Show:
      if (Form* f = ScreenInstance(screen)) f->ShowModeless();
      break;
    case Cmd::Modal:
      ShowScreenModal(screen);
      break;
    case Cmd::RentPopup1:
      ShowPopup(nmuRent11, buttonLeft + 45, 1445);
      break;
    case Cmd::RentPopup2:
      ShowPopup(nmuRent22, buttonLeft + 45, 1445);
      break;
    case Cmd::TodayBoard:
      OpenTodayBoard(tag, c->a, c->b);
      break;
    case Cmd::GoodsStatus:
      OpenGoodsStatus(c->a);
      break;
    case Cmd::PeriodSales:
      OpenPeriodSales(c->a);
      break;
    case Cmd::MonthlySales:
      OpenMonthlySales();
      break;
    case Cmd::CustomerType:
      OpenCustomerType(c->a);
      break;
    case Cmd::Grouping:
      // Set before the popup opens, because nmuSum_Click reads it while ShowPopup is still waiting
      // for the choice.
      groupingSelector_ = c->a;
      ShowPopup(nmuSum1, buttonLeft + 45, 1445);
      break;
    case Cmd::Nothing:
      break;
    case Cmd::SendSms:
      // The messaging subsystem registers the hand-off to the SMS sender.
      RunMenuAction(screen);
      break;
    case Cmd::WebPage:
      OpenWebPage(InstallSetting(screen));
      break;
    case Cmd::RemoteSupport:
      OpenRemoteSupport();
      break;
    case Cmd::Exit: {
      bool cancel = false;
      MDIForm_Unload(cancel);
      break;
    }
    case Cmd::CloseAll:
      CloseAllChildren();
      break;
    case Cmd::ResetLayout:
      ResetLayoutCommand();
      break;
    case Cmd::MainScreen:
      FrontScreen(screen);
      // The main screen comes to the front first; the popup then holds this call until it is
      // closed.
      ShowPopup(nmuMain1, BtnMain->x() * 15 + 15, 380);
      break;
  }
}

void MDIForm1::ShowPopup(QMenu* menu, int xTwips, int yTwips) {
  // Held until the user has chosen or cancelled; the chosen item runs its own
  // command through the dispatcher, which asks its questions anew.
  if (testhooks::Active()) {
    // The prepared choice is looked up by menu title and is a position among the actions,
    // separators included. A position outside the list triggers nothing, like a cancelled menu.
    const int choice = testhooks::TakeMenuChoice(menu->title());
    const QList<QAction*> items = menu->actions();
    if (choice >= 0 && choice < items.size()) items.at(choice)->trigger();
    return;
  }
  // The position is measured in twips from the frame's top left corner and turned into screen
  // pixels here.
  menu->exec(mapToGlobal(QPoint(Px(xTwips), Px(yTwips))));
}

// --- popup items --------------------------------------------------------------------

void MDIForm1::nmuMain_Click(int Index) {
  if (gBusy) return;
  // Index 2 is the separator. Its empty tag keeps the positions matched to the menu and is turned
  // away by the next check.
  static const char* const tags[] = {"TAB9_3", "TAB9_4", "", "TAB6_8"};
  if (Index < 0 || Index > 3 || !*tags[Index]) return;
  RunCommand(QString::fromLatin1(tags[Index]));
}

void MDIForm1::nmuRent1_Click(int Index) {
  if (gBusy || Index < 0 || Index > 2) return;
  // The item's index becomes the last digit: item 1 gives TAB1_21, which brings frmCurOrder to the
  // front.
  RunCommand(QStringLiteral("TAB1_2") + QString::number(Index));
}

void MDIForm1::nmuRent2_Click(int Index) {
  if (gBusy || Index < 0 || Index > 2) return;
  // Item 1, by product, gives TAB1_31. Its row holds gType 2, for which GoodsStatusCaption returns
  // the product caption.
  RunCommand(QStringLiteral("TAB1_3") + QString::number(Index));
}

// Opens the sales screen directly instead of through RunCommand, since ToolBar_Click would reset
// the selector to 0 before it could be used. Example: TAB4_7 sets selector 2, whose key is 8; item
// 1 then calls OpenGroupSalesTable(8, 1) for the weekly serial-number table.
void MDIForm1::nmuSum_Click(int Index) {
  if (gBusy) return;
  if (groupingSelector_ >= 1 && groupingSelector_ <= 10) {
    const Grouping& g = kGroupings[groupingSelector_];
    if (Index == 0 || Index == 1) OpenGroupSalesTable(g.key, qint16(Index));
    else if (Index == 2) OpenGroupSalesByMonth(g.key);
  }
  GetMDIChild();
}

// --- typed openers --------------------------------------------------------------------

void MDIForm1::OpenTodayBoard(const QString& tag, qint16 G_Type, qint16 Tab_Type) {
  TrapSilently([&] {
    // Boards are told apart by tag, so the four today commands can each have a window of their
    // own. The first call asks whether this tag's board is open, the second activates it.
    if (ShowChildByTag(tag, false)) {
      ShowChildByTag(tag, true);
      return;
    }
    const Command* c = FindCommand(tag);
    Form* board = NewScreenInstance(QStringLiteral("frmRenterTypeSub"), c ? QString::fromUtf8(c->caption) : QString());
    SetScreenMember(board, "G_Type", QVariant::fromValue(G_Type));
    SetScreenMember(board, "Tab_Type", QVariant::fromValue(Tab_Type));
    // The tag marks the board for the search above; without it the next click would not recognise
    // this window. It is set, like the two members, before the board comes forward.
    board->Tag = tag;
    BringForward(board, ScreenKind::MdiChild);
  });
}

// Opens a screen whose content depends on numeric members. An open window of the same name is
// closed first, then the members are set on the instance, and last it comes forward. The names in
// members must match those the screen knows.
void MDIForm1::OpenTyped(const QString& screen, const QString& caption,
                         const QList<QPair<const char*, qint16>>& members) {
  Trap([&] {
    // A typed screen never keeps the type of an earlier command.
    for (Form* f : forms::LoadedForms())
      if (f != this && f->Name() == screen) {
        // The loop ends at the first match, so it does not walk on through the forms after one has
        // been closed.
        CloseWindow(f);
        break;
      }
    Form* f = ScreenInstance(screen, caption);
    for (const auto& m : members) SetScreenMember(f, m.first, QVariant::fromValue(m.second));
    BringForward(f, KindOf(screen));
  });
}

// The five period reports share one screen, so choosing another period replaces the open report.
void MDIForm1::OpenPeriodSales(qint16 pType) {
  OpenTyped(QStringLiteral("frmRentDaybyDaySum"), PeriodCaption(pType), {{"pType", pType}});
  GetMDIChild();
}

void MDIForm1::OpenGoodsStatus(qint16 gType) {
  OpenTyped(QStringLiteral("frmGoodCurStatus"), GoodsStatusCaption(gType), {{"gType", gType}});
}

// The caption comes from groupingSelector_ and not from gType, because the keys are numbered
// differently. With selector 7 and gType 9 it names the guarantor grouping. The clamp keeps the
// index inside the table, and selector 0 gives an empty name.
void MDIForm1::OpenGroupSalesTable(qint16 gType, qint16 pDtType) {
  const QString caption = QString::fromUtf8(kGroupings[qBound(0, groupingSelector_, 10)].caption) +
                          (pDtType == 0 ? QStringLiteral(" 일별현황") : QStringLiteral(" 주간현황"));
  OpenTyped(QStringLiteral("frmRentDayCodeSum"), caption, {{"gType", gType}, {"pDtType", pDtType}});
}

void MDIForm1::OpenGroupSalesByMonth(qint16 gType) {
  const QString caption =
      QString::fromUtf8(kGroupings[qBound(0, groupingSelector_, 10)].caption) + QStringLiteral(" 월별현황");
  OpenTyped(QStringLiteral("frmRentSum"), caption, {{"gType", gType}});
}

// Takes no type, but going through OpenTyped means an open monthly report is closed and opened
// anew.
void MDIForm1::OpenMonthlySales() { OpenTyped(QStringLiteral("frmRentMonthSum"), QString(), {}); }

// Both customer lists use the same form, so the old one is unloaded before the other type is set.
// Pending events are handled before and after the unload, ahead of the new window.
void MDIForm1::OpenCustomerType(qint16 nType) {
  TrapSilently([&] {
    if (Form* old = forms::Find(QStringLiteral("frmCustomerType"))) {
      QCoreApplication::processEvents();
      old->Unload();
      QCoreApplication::processEvents();
    }
    Form* f = ScreenInstance(QStringLiteral("frmCustomerType"), nType == 0 ? QStringLiteral("월정액제")
                                                                            : QStringLiteral("쿠폰고객"));
    SetScreenMember(f, "nType", QVariant::fromValue(nType));
    BringForward(f, ScreenKind::MdiChild);
  });
}

// Closes the main screen, if it is open, before the layout is reset. The two steps are trapped
// apart, and the screen is not opened again here.
void MDIForm1::ResetLayoutCommand() {
  TrapSilently([this] {
    for (Form* f : forms::LoadedForms())
      if (f != this && f->Name() == QLatin1String("frmMaininformation")) {
        CloseWindow(f);
        QCoreApplication::processEvents();
        break;
      }
  });
  TrapSilently([] { ResetMainLayout(); });
  MsgBox(QStringLiteral("메인화면 배치 초기화가 완료되었습니다.!!!"), vb::vbOKOnly + vb::vbInformation,
         QStringLiteral("메인화면 초기화"));
}
