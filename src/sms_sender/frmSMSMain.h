// The one main window of the SMS sender: its own title bar, a toolbar of six
// buttons and five views on one place (per-person send, group send, history,
// monthly statistics, templates; the sixth button opens the settings). The
// program ends when it closes.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class DTPicker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Spread;

// Toolbar index → view panel (index 4, the settings, has none).
inline constexpr int kSmsPerSendView = 0, kSmsHistoryView = 1, kSmsStatisticsView = 2, kSmsTemplateView = 3,
                     kSmsSettingsButton = 4, kSmsGroupSendView = 5;

// The per-person grid: 20 numbered empty rows (name, phone, delete button,
// a hidden column for the Excel import).
void InitPerSendGrid(Spread* grid);
// The group grid of the handed-over recipients, with no rows: selection
// flag (hidden), tick picture, key, name, phone and the fourteen merge fields.
void InitGroupSendGrid(Spread* grid);
// The pictures of the selection columns (imgCheck2): 0 the empty box, 1 the
// ticked box, 2 no box. Readers tell them apart by cacheKey().
QPixmap SmsCheckPicture(int index);

class frmSMSMain;

// A sender program's own handlers for the shared window, in place of
// Pelliset's: the web-service sender sets its own at start.
class SmsSenderHandlers {
 public:
  virtual ~SmsSenderHandlers() = default;
  virtual QString Caption() const = 0;
  // Whether the window offers the group-send view.
  virtual bool HasGroupSendView() const = 0;
  // The callback number the compose view shows each time it comes back.
  virtual QString CallbackNumber() const = 0;
  virtual void Load(frmSMSMain& w) = 0;
  virtual void FirstActivate(frmSMSMain& w) = 0;
  // One page of the loaded templates into a view's cards.
  virtual void ShowTemplatePage(frmSMSMain& w, int view, int page) = 0;
  // The window goes; the program lets go of what it holds.
  virtual void Unloaded(frmSMSMain& w) = 0;
  // The commands a sender may take over; false leaves them to Pelliset's
  // own. The per-person send button (not while busy):
  virtual bool Send(frmSMSMain&) { return false; }
  // The history view: the search, a click on the list, its function buttons.
  virtual bool SearchHistory(frmSMSMain&) { return false; }
  virtual bool HistoryClick(frmSMSMain&, int /*col*/, int /*row*/) { return false; }
  virtual bool HistoryCommand(frmSMSMain&, int /*index*/) { return false; }
  // The statistics view: the chosen year's figures, and their export.
  virtual bool ShowStatistics(frmSMSMain&) { return false; }
  virtual bool ExportStatistics(frmSMSMain&) { return false; }
};
// nullptr (the default) gives Pelliset's own handlers. Set before the window
// is made.
void SetSmsSenderHandlers(SmsSenderHandlers* handlers);
SmsSenderHandlers* CurrentSmsSenderHandlers();

class frmSMSMain : public Form {
  Q_OBJECT
 public:
  frmSMSMain();

  void BtnToolbarDis_Click(int index);
  void BtnToolbarEn_Click(int index);
  void BtnWindows_Click(int index);  // 0 minimise, 1 maximise (refused), 2 close
  void BtnDocEdit_Click(int index);
  // Esc closes the window as its close button does (not while busy).
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  // The account's values in the merge-tag descriptions (LoadSMSAccount).
  void ShowAccount();
  // The toolbar index of the view shown (the last button pressed).
  int ActiveToolbarIndex() const { return activeButton_; }
  int ActivationCount() const { return activations_; }
  // The hidden template buffer's four columns (key, category, subject, content).
  void InitTemplateBuffer();
  // A page of the template buffer into a view's cards, by the sender's handler.
  void ShowCards(int view, int page);

  // Compose views. The byte counters and the 80-byte rule run while busy too.
  void fpSpread_ButtonClicked(int col, int row);  // "x": the row leaves the list
  // Column 1 of the per-person rows still listed: "01", "02", ... from the top.
  void RenumberPerSendRows();
  // The account's callback number into txtSendNo as it is stored.
  void ShowCallbackNumber(const QString& number);
  void fpSpread_KeyDown(int& keyCode);            // Enter: name, phone, next row
  void txtSendNo_Enter();
  void fpSpreadGroupSend_Click(int col, int row);  // the tick of column 2
  void Check1_Click();
  void Check2_Click();
  void BtnFuncMain_Click(int index);  // 0 address book, 1 Excel import, 2 empty list
  void BtnSend_Click(int index);      // 0 per-person send, 1 close
  void BtnGroupSend_Click(int index);  // 0 group send, 1 clear the message
  // The group grid's selected rows (the tag of lblGroupInfor(2)).
  int GroupSelectedCount() const;

  // History view. The search (also the detail dialog's refresh after a cancel).
  void BtnSendListSerch_Click();
  void BtnSendListFun_Click(int index);  // 0 detail, 1 cancel the ticked, 2 export
  void fpSpreadSendList_Click(int col, int row);
  void chkAll_Click();
  // Statistics view.
  void CbMonthYear_Click();
  void BtnMonthExcel_Click();
  // Template cards (views kSmsPerSendCards, kSmsTemplateCards, kSmsGroupCards)
  // and the template editor.
  void CategoryChanged(int cardView);
  void BtnPageCount_Click(int k);
  void LblTmpContent_Click(int n);
  void LblGroupContent_Click(int n);
  void LblTmpContentEdit_Click(int n);
  void BtnFuncDoc_Click(int index);      // 0 new, 1 save, 2 delete
  void BtnFuncDocEdit_Click(int index);  // 0 special characters, 1 merge tags, 2 start again
  void BtnAutoChangeChr_Click(int index);
  void fpSpreadScDoc_Click(int col, int row);
  void fpSpreadScDoc_KeyDown(int& keyCode);


  // Title bar and background.
  QFrame* PictBg;
  QFrame* PictTitle;
  QLabel* lblLogo;
  QLabel* lblVersion;
  ControlArray<QPushButton> BtnWindows;
  // Toolbar: the normal and the active look of each index.
  ControlArray<QPushButton> BtnToolbarDis;
  ControlArray<QPushButton> BtnToolbarEn;
  ControlArray<QFrame> PlToolBg;

  // Per-person send view.
  QPlainTextEdit* TxtPerSendMsg;
  QLabel* LblPerSendMsg;
  QLabel* LblPerSendCnt;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFuncMain;
  QLineEdit* txtSendNo;
  ControlArray<QPushButton> BtnSend;
  ControlArray<QLabel> LblTmpContent;
  ControlArray<QLabel> LblTmpSubject;
  QComboBox* CbTempCd;
  ControlArray<QPushButton> BtnPageCount;
  ControlArray<QFrame> PLPageCount;
  ControlArray<QLabel> Label3;

  // Group send view.
  QPlainTextEdit* TxtGroupSendMsg;
  QLabel* LblGroupSendMsg;
  QLabel* LblGroupSendCnt;
  ControlArray<QLabel> lblGroupInfor;
  ControlArray<QPushButton> BtnGroupSend;
  Spread* fpSpreadGroupSend;
  QCheckBox* Check1;
  QCheckBox* Check2;
  QLabel* LblGroupRead;
  ControlArray<QLabel> LblGroupContent;
  ControlArray<QLabel> LblGroupSubject;
  QComboBox* CbGroupCd;

  // History view.
  QComboBox* CbSerch;
  QLineEdit* txtSerch;
  ControlArray<QRadioButton> OptSendStatus;
  ControlArray<DTPicker> DTPSendDt;
  QPushButton* BtnSendListSerch;
  Spread* fpSpreadSendList;
  QCheckBox* chkAll;
  ControlArray<QPushButton> BtnSendListFun;
  QLabel* LblSendListCnt;
  ControlArray<QLabel> imgCheck2;

  // Statistics view.
  QComboBox* CbMonthYear;
  Spread* fpSpreadMonth;
  QPushButton* BtnMonthExcel;

  // Template view.
  QPlainTextEdit* txtEditBox;
  QLabel* LblEditLength;
  ControlArray<QComboBox> CbSMSGroup;
  QLineEdit* txtEditSubject;
  ControlArray<QPushButton> BtnFuncDocEdit;
  ControlArray<QPushButton> BtnFuncDoc;
  ControlArray<QLabel> LblTmpContentEdit;
  ControlArray<QLabel> LblTmpSubjectEdit;
  ControlArray<QLabel> Label5;

  // Floating panels of the template view, and the template buffer.
  ControlArray<QFrame> PlDocEdit;
  ControlArray<QPushButton> BtnDocEdit;
  Spread* fpSpreadScDoc;
  ControlArray<QLabel> PlAutoSMSChar;
  ControlArray<QLabel> Panel3;
  ControlArray<QPushButton> BtnAutoChangeChr;
  Spread* fpSpreadHidden;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel, UnloadMode mode) override;
  void Form_Unload(bool& cancel) override;
  void changeEvent(QEvent* e) override;

 private:
  QFrame* BuildPerSendView();
  QFrame* BuildGroupSendView();
  QFrame* BuildHistoryView();
  QFrame* BuildStatisticsView();
  QFrame* BuildTemplateView();
  void BuildDocPanels();
  // A view's template cards: title and category combo, `count` cards of a
  // content and a subject label, and the ten page buttons.
  QWidget* BuildCards(QComboBox* category, ControlArray<QLabel>& contents, ControlArray<QLabel>& subjects, int count,
                      int pageView);
  void ShowView(int index);
  // Refills a view's category combo from the tenant database.
  // Refills a view's category combos from the tenant database and shows page
  // 0 of the first combo's category in the view's cards.
  void ReloadCategories(std::initializer_list<QComboBox*> combos, int cardView);
  void ReadRecipientFile();
  void WireComposeViews();
  void SetGroupRowSelected(int row, bool selected);
  void ShowGroupSelectedCount(int count);
  void OpenTransport(int sendType, int targets);
  void WireHistoryViews();
  void ShowSendSum();
  // Cancels every ticked row; false when any stayed. `cancelled` counts those that went.
  bool CancelTickedSMS(int& cancelled);
  void WireTemplateViews();
  QComboBox* CategoryComboOf(int cardView) const;
  int CardPage(int cardView) const;
  // The view's category into the template buffer and `page` into its cards,
  // on the open tenant database.
  void LoadCards(int cardView, int page);
  void ClearTemplateEditor();
  void SaveEditedTemplate();
  void DeleteEditedTemplate();
  void InsertIntoTemplateEditor(const QString& piece);

  int activeButton_ = kSmsPerSendView;
  int activations_ = 0;
  bool closing_ = false;  // the user said yes; the other windows go first
  bool groupView_ = true;
};
