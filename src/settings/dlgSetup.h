// The settings dialog: the licensee's Setup row and the six other fees on 13
// pages chosen from a tree. Opened modally from the menu; saving needs the
// update right G0002, writes everything in one transaction, reloads the
// settings cache and closes the dialog.
//
// Credentials (FTP password, e-tax password and key) are never put back into
// their boxes: an untouched box keeps the stored value, typing replaces it.
// A stored value that a control cannot show is reported once on opening and
// kept on save unless the user sets that control.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "settings/SetupSecrets.h"

#include <QSet>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace adodb {
class Recordset;
}
namespace ftp {
class FtpClient;
}

class dlgSetup : public Form {
  Q_OBJECT
 public:
  dlgSetup();
  ~dlgSetup() override;

  QTreeWidget* TreeView1;
  // Pages, in the order of the tree.
  QWidget* PLSetup;
  QWidget* PLRent;
  QWidget* PLUSEUSE;
  QWidget* PLRENTAMT;
  QWidget* PLETCAMT;
  QWidget* PLACCOUNT;
  QWidget* PLREPORTIMG;
  QWidget* PLFtpServer;
  QWidget* PLSMSAUTO;
  QWidget* PLETAX;
  QWidget* PLBARCODE;
  QWidget* PLCMS;
  QWidget* PLIPHONE;
  QWidget* PLServerPath;  // no node; never shown

  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close
  ControlArray<QLabel> lblSetupDt;

  // 0-14 firm, 15-20 deposit accounts, 22-25 FTP server (there is no 21).
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QFrame> PLtxtBack;
  QPushButton* BtnSerchJuSo;

  ControlArray<QComboBox> CbRentType;  // 0-14
  QCheckBox* ChkAutoOrderNo;
  QCheckBox* ChkRentAmt;

  ControlArray<QLineEdit> txtGoodNm;  // GoodEtc1 to GoodEtc12
  ControlArray<QFrame> PLtxtGoodNm;
  ControlArray<QRadioButton> OptOrderView;

  ControlArray<QCheckBox> Check1;  // the 20 rental rates

  ControlArray<QLineEdit> txtUpdateEtcTitle;
  ControlArray<QLineEdit> txtUpdateEtcAmt;
  ControlArray<QFrame> PLEtcTitle;
  ControlArray<QFrame> PLtEtcAmt;

  QLabel* PicRptimg;
  QLabel* Label10;
  ControlArray<QPushButton> BtnReport;  // 0 choose, 1 delete
  QLineEdit* txtReportFilePath;
  QPushButton* BtnReportsrh;

  ControlArray<QLabel> LblTitle;  // 1-4
  QCheckBox* ChkPassive;
  QPushButton* BtnFTPServer;
  QLabel* LblFTPStatus;
  std::unique_ptr<ftp::FtpClient> XceedFtp;
  // Shown on the FTP and e-tax pages when this workstation lacks the tenant's key.
  ControlArray<QLabel> LblSecretKey;  // 0 FTP page, 1 e-tax page

  ControlArray<QCheckBox> ChkSMS;
  ControlArray<QPlainTextEdit> txtUpdateSMSTitle;
  ControlArray<QFrame> PLSMSTitle;

  ControlArray<QLineEdit> txtUpdateTax;  // T_Domain ... T_Email
  ControlArray<QFrame> PLtxTax;
  QPushButton* BtnE_Tax;
  QPushButton* BtnE_Tax_Install;

  QCheckBox* ChkBarCode;
  ControlArray<QComboBox> CbPrint;
  QLineEdit* txtServerPath;

  void TreeView1_NodeClick(const QString& key);
  void BtnFunc_Click(int index);
  void BtnSerchJuSo_Click();
  void BtnFTPServer_Click();
  void BtnReport_Click(int index);
  void BtnReportsrh_Click();
  void BtnE_Tax_Click();
  void BtnE_Tax_Install_Click();
  void ChkSMS_Click(int index);

  // The visible page's panel, or nullptr.
  QWidget* VisiblePage() const;
  // True after the last save inserted the row, false after an update.
  bool LastSaveInserted() const { return insertMode_; }
  // Whether this workstation may seal the credentials (read at opening).
  SetupKeyState KeyState() const { return keyState_; }
  // Columns whose stored value could not be shown at opening.
  QStringList UnreadableColumns() const;

  static QString SignImagePath();  // <program folder>/Reports/Sign.jpg

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct FieldRule;
  // How a Setup column is shown in its controls and stored from them.
  enum class ColumnKind {
    Text,            // a box; blanks around go, blank is Null
    Number,          // a box holding a whole number; blank is Null
    Memo,            // a template; line breaks stored as CR LF
    Position,        // a list's position as text
    PositionNumber,  // a list's position as a number
    Level,           // a customer level's code from a list; the title row is Null
    ListValue,       // the number a list shows; Null keeps the list's default
    Flag,            // a tick as "1"/"0"
    Flags,           // one "1"/"0" per box, in order
    Option,          // the position of the chosen option button
    Secret,          // a credential: never shown, sealed when stored
  };
  struct Column {
    QString name;
    ColumnKind kind;
    QList<QWidget*> controls;  // one, or the boxes of Flags and Option
    int slot = 0;              // Secret: which of the three credentials
    QString title;             // Level: the list's title row
  };
  // One table serves loading, saving and tracking what the user set.
  void BuildColumns();
  void WatchColumn(const Column& column);
  void LoadColumn(const Column& column, const adodb::Recordset& rs);
  void AddValue(const Column& column, QList<QPair<QString, QVariant>>& values) const;

  void BuildFirmPage();
  void BuildProgramPage();
  void BuildCaptionsPage();
  void BuildRatesPage();
  void BuildFeesPage();
  void BuildAccountsPage();
  void BuildPrintPage();
  void BuildFtpPage();
  void BuildSmsPage();
  void BuildTaxPage();
  void BuildDevicesPage();
  void BuildInfoPages();
  void BuildFrame();
  void SetDesignState();
  void InstallFieldRules();
  void ConnectButtons();
  void BuildTree();
  void FillFixedLists();
  void LoadSetupData();
  void ReadKeyState();
  void ShowSignImage();
  bool SaveSequence();
  bool CheckSaveInput();
  bool SaveSetup();
  QList<QPair<QString, QVariant>> SetupValues() const;
  QLineEdit* SecretBox(int slot) const;
  QVariant SecretValue(int slot) const;
  bool CheckSecretRequired(QLineEdit* box, int slot, const QString& fieldName);
  void Touch(const QString& column) { touched_.insert(column); }
  void OnFieldChanged(QWidget* field);
  void Colour(QWidget* field, bool focused);
  QString ChooseFile(const QString& filter, const QString& title);

  std::vector<Column> columns_;
  QList<QPair<const Column*, QString>> levelCodes_;  // read with the row, shown after it
  QHash<QObject*, std::shared_ptr<FieldRule>> rules_;
  bool insertMode_ = false;
  bool setupReadFailed_ = false;
  QSet<QString> unreadable_;
  QSet<QString> touched_;
  // Stored forms of the three credentials (FTP password, e-tax password, key)
  // and whether the user typed into their boxes.
  std::array<QString, 3> storedSecret_;
  std::array<bool, 3> secretTyped_{};
  SetupKeyState keyState_ = SetupKeyState::Missing;
  bool keyCheckStored_ = false;
};
