// The goods editor: registers one rental item (or several identical ones) or
// edits a stored one, with its codes, categories, twenty rates, picture,
// calendar and bulk copies.
//
// Openers set pFrm and pboolAdd; for an edit they call Sp_GetGood, which
// loads the item and shows the editor. A successful save refreshes the
// opener named by pFrm and hides the editor, which stays loaded.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class MonthView;
class QDate;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Spread;

class dlgUpdateGood_Sub : public Form {
  Q_OBJECT
  Q_PROPERTY(QString pFrm MEMBER pFrm)
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  dlgUpdateGood_Sub();

  bool pboolAdd = true;
  QString pFrm;
  // The item loaded: the edited one, or the stored one a new item copies.
  EditedRecord record;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  // Loads the stored item and shows the editor modally (unless it is shown).
  Q_INVOKABLE void Sp_GetGood(int nGoodCd);
  // The edit from a list: "상품 수정" in the caption and the title,
  // `opener` (named `name`) hearing of the save through `onSaved`, then
  // Sp_GetGood.
  static void OpenForEdit(int nGoodCd, QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);
  // Reloads the history page of the selected tab.
  Q_INVOKABLE void Sp_GetTabDataShow();

  QLabel* Label6;
  // Single-line fields by their index: 0, 1, 3-9, 12-19, 21-23.
  ControlArray<QLineEdit> txtUpdate;
  // The several-line fields of the same array: 10, 11 and 50.
  ControlArray<QPlainTextEdit> txtMemo;
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblField;  // captions of 18 and 19 (the two free codes)
  QComboBox* CbStatus;
  QComboBox* CbTax;
  ControlArray<QComboBox> CbGood;  // 0 large, 1 middle, 2 small category
  QComboBox* CbAdmin;
  QComboBox* CbAgent;
  ControlArray<QLineEdit> txtAmt;  // the twenty rates in column order
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close
  QPushButton* BtnAutoInsert;
  QPushButton* BtnSerchJuSo;
  QPushButton* BtnSelectGood;
  QPushButton* BtnRentAmtDt;
  ControlArray<QPushButton> BtnSelect;  // pickers 0-7
  ControlArray<QPushButton> BtnCancel;  // their clear buttons
  ControlArray<QPushButton> BtnDtSelect;
  ControlArray<QPushButton> BtnDtCancel;
  ControlArray<QLabel> LblRegDt;

  // Calendar popup.
  QFrame* PlMonthView;
  ::MonthView* MonthView;
  ControlArray<QPushButton> BtnYear;
  ControlArray<QPushButton> btnMonthView;  // 0 today, 1 cancel

  // Tabs: 0 picture, 1-4 history.
  ControlArray<QRadioButton> OptTab;
  ControlArray<QFrame> PlTab;
  ControlArray<QFrame> PlImgSource;
  ControlArray<QLabel> PicImage;
  ControlArray<QPushButton> BtnPic;  // 0 choose, 1 delete, 2 view
  Spread* fpSpread;
  QLabel* PlCount;
  ControlArray<QPushButton> BtnSubFunc;

  void BtnFunc_Click(int index);
  void BtnAutoInsert_Click();
  void BtnSerchJuSo_Click();
  void BtnSelectGood_Click();
  void BtnRentAmtDt_Click();
  void BtnSelect_Click(int index);
  void BtnCancel_Click(int index);
  void CbGood_Click(int index);
  void BtnPic_Click(int index);
  void BtnDtSelect_Click(int index);
  void BtnDtCancel_Click(int index);
  void btnMonthView_Click(int index);
  void BtnYear_Click(int index);
  void MonthView_DateClick();
  void OptTab_Click(int index);
  void BtnSubFunc_Click(int index);
  void fpSpread_DblClick(int col, int row);
  // The history tab shown (1 to 4), or 0 for the picture page.
  int SelectedTab() const;

  // Values the editor keeps besides its fields.
  QString LoadedImgPath() const { return loadedImgPath_; }
  int LoadedGoodCnt() const { return loadedGoodCnt_; }
  bool FileServerReady() const { return fileServerReady_; }

  // The local copy of a stored picture: "temp/G<key>/<name>" under the program
  // folder; empty when the stored path gives no safe file name.
  static QString LocalPicturePath(const QString& goodCd, const QString& storedPath);
  // The web address of a stored picture on the file server; empty when unsafe.
  static QString PictureAddress(const QString& host, const QString& storedPath);

 // F2 save, Esc close.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 signals:
  // A save of the item `key` (empty for a new one) is done.
  void saved(const QString& key);

 protected:
  void Form_Load() override;

 private:
  void BuildForm();
  void WireFields();
  void ClearItem();
  bool FillFromRecord();
  void ShowPicture();
  void SelectStored(QComboBox* combo, const QString& key, const QString& lookupSql, const QVariant& param);
  void FillCategories(int level, const QString& selectCd, const QString& parentCd);
  void LabelYearButtons();
  void SetTabGridLayout();
  void ResetHistory();
  void PickDate(const QDate& date);
  void FocusAfterDate(int field);
  void SelectText(QWidget* w);
  bool CheckNumbers();
  bool CheckQuantity(qint64& quantity, bool& blank);
  bool AskDuplicates();
  QString UploadPicture();
  bool WriteRecord(int count);
  QVariantList RecordValues() const;
  void TellOpener();
  void SetEnterAction(QWidget* w, std::function<void()> action);
  QString ItemKey() const;

  QString loadedImgPath_;
  int loadedGoodCnt_ = 0;
  bool fileServerReady_ = false;
  // The last upload: the local file and the server path it gave, so a save
  // that follows does not send the same file again.
  QString uploadedFrom_, uploadedTo_;
  OpenerLink link_;
};
