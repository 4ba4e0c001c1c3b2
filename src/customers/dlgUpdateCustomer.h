// The customer editor: one customer, a person or a firm, with its guarantor,
// level, contract, payment and consent data, its picture and its rental and
// payment histories.
//
// Opening for a new customer: pboolAdd = true (and ConnectOpener, which
// names the opener in pFrm, to hear of the save), then ShowModal(). For a
// stored one: caption "고객 수정", pboolAdd = false (and ConnectOpener), then
// Sp_GetCustomer(key), which loads the customer and shows the editor itself.
#pragma once
#include "core/EditorForm.h"
#include "core/OpenerLink.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QString>

class QCheckBox;
class QDate;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QKeyEvent;
class QWidget;
class MonthView;
class Spread;

class dlgUpdateCustomer : public Form {
  Q_OBJECT
 public:
  dlgUpdateCustomer();

  bool pboolAdd = true;
  QString pFrm;
  // The customer loaded (its CustCd); empty for a new one.
  EditedRecord record;
  // `opener` hears of each save (OpenerLink) while `name` is in pFrm.
  void ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved);

  // Loads the customer with this key, then shows the editor modally.
  void Sp_GetCustomer(int nCustCd);

  // Fields 0-17, 19-21 and 23-42; the memo, field 22, is txtUpdate22.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtUpdate22;
  ControlArray<QFrame> PLtxtBack;

  ControlArray<QLabel> LblTitle;  // 1 name, 2 ID number, 23, 25 guarantor labels
  ControlArray<QLabel> LblBO;     // 0 guarantor, 1 guarantor telephone
  ControlArray<QLabel> Label3;    // 0 guarantor block, 1 remarks
  ControlArray<QLabel> Label4;    // 0, 1 the red required marks
  QLabel* Label6;
  QLabel* PLTitle;
  QLabel* Label5;
  ControlArray<QLabel> LblRegDt;  // 0 registered, 1 last edited
  QLabel* PlRePoint;

  QComboBox* CbStatus;
  QComboBox* CbCustType;
  QComboBox* CbCorpType;
  QComboBox* CbTaxType;
  QComboBox* CbPayType;
  QComboBox* CbPayDt;
  QComboBox* CbAgent;
  QComboBox* BCustNm;  // editable: the guarantor's name
  ControlArray<QCheckBox> ChkService;  // 0 SMS, 1 e-mail, 2 points
  QCheckBox* Check1;

  ControlArray<QPushButton> BtnFunc;    // 0 save, 1 close
  ControlArray<QPushButton> BtnSelect;  // pickers of fields 6, 15, 31, 37
  ControlArray<QPushButton> BtnCancel;  // clear fields 6, 15, 31, 37
  QPushButton* BtnSerchJuSo;
  QPushButton* BtnCustomerSub;
  ControlArray<QPushButton> BtnDtSelect;  // calendars of fields 16, 17, 29, 30
  ControlArray<QPushButton> BtnDtCancel;  // clear fields 16, 17, 29, 30

  // The calendar panel; its Tag names the row (0-3) it serves.
  QFrame* PlMonthView;
  ::MonthView* MonthView;
  ControlArray<QPushButton> btnMonthView;  // 0 today, 1 cancel

  // History area: the picture tab and the two history tabs over one grid.
  ControlArray<QRadioButton> OptTab;
  Spread* fpSpread;
  QWidget* PlTab;
  ControlArray<QFrame> PlImgSource;  // Tag: the stored picture location
  ControlArray<QLabel> PicImage;     // Tag: a picture chosen since opening
  ControlArray<QPushButton> BtnPic;  // 0 choose, 1 remove, 2 view

  void BtnFunc_Click(int index);
  void BtnCancel_Click(int index);
  void BtnSelect_Click(int index);
  void BtnSerchJuSo_Click();
  void OptTab_Click(int index);
  void BtnDtSelect_Click(int index);
  void BtnDtCancel_Click(int index);
  void btnMonthView_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void BtnCustomerSub_Click();
  void BtnPic_Click(int index);
  void CbCustType_Click();
  void CbPayType_Click();
  void BCustNm_Click();
  void Check1_Click();

  // Typing rules of a field (masks, byte limits, the date rule).
  void txtUpdate_Change(int index);
  // A key in a field; true when the key is dropped.
  bool txtUpdate_KeyPress(int index, QKeyEvent* event);

  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 signals:
  // A save of the customer `key` is done.
  void saved(const QString& key);

 protected:
  void Form_Load() override;

 private:
  void SaveClick();
  bool CheckDuplicates(bool& stop);
  // A registration number whose check digit is wrong is asked about once:
  // "예" keeps it (the save asks no more), any other answer gives the field
  // back to be typed again and answers false.
  bool NumberAccepted();
  QString UploadPicture();
  bool SaveCustomer();
  void ShowPicture(const QString& key);
  void SetHistoryLayout();
  void LoadHistory();
  void DateRule(int index);
  void TakeDate(const QDate& date);
  void FocusAfterDate(int row);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QString mstrImgPath;
  bool mboolFtpUse = false;
  QString mstrLoadedEditDt;  // EditDt as loaded, for the stale-save check
  QString mstrUploadedFrom;  // local picture already uploaded by this opening
  int mChanging = 0;         // a change handler is running: its own writes pass
  QString mAcceptedNumber;   // the registration number kept as it is (stored or answered "예")
  OpenerLink link_;
};

namespace customerpicture {

// The address of a stored picture for the download and the view button:
// "http://", the host and the stored path without "\www", with "/" between
// its parts.
QString PictureAddress(const QString& ftpHost, const QString& storedPath);
// The local file name of a stored path: its last part, split on "\" and "/";
// empty when the path has an empty, "." or ".." part where a name must be.
QString SafeFileName(const QString& storedPath);

}  // namespace customerpicture
