// The two bulletin boards of the licensee's staff, one window design with two
// instances: the notice board frmBoardNotice (Board_Notice) and the free board
// frmBoardFree (Board_Board1, with threads and replies). A list panel
// PlBoard(0) and a post panel PlBoard(1) share the window; a post may carry
// one attachment, stored on the FTP file store through dlgFTPFileTrans.
//
// A change of a stored post keeps its writer and branch (AdminCd, AgentCd)
// and stamps the changing staff member into EditAdminCd, with the time in
// EditDt and the changing PC in IP_Addr. The posts' rules (numbers,
// threads, the stored files they name) are in BoardPosts.h and StoredFiles.h.
#pragma once
#include "bulletin/BoardPosts.h"
#include "core/EditorForm.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Spread;

class BoardWindow : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString gServerFileNm MEMBER gServerFileNm)

 public:
  enum Kind { Notice, Free };
  explicit BoardWindow(Kind kind);

  Kind BoardKind() const { return kind_; }

  bool pboolAdd = false;
  QString gServerFileNm;
  qint32 gThreadId = 0;
  qint32 gThreadStep = 0;

  // The post on screen: its number, empty for a new one.
  EditedRecord record;

  QLabel* Label6 = nullptr;
  QLabel* LblKey = nullptr;  // the board's note
  ControlArray<QFrame> PlBoard;
  QComboBox* CbSerch = nullptr;
  QComboBox* CbSerchDt = nullptr;
  QLineEdit* TxtSerch = nullptr;
  QPushButton* BtnSerchList = nullptr;
  ControlArray<QPushButton> BtnSendListFun;
  Spread* fpSpread = nullptr;
  ControlArray<QFrame> PLWrite;
  ControlArray<QLineEdit> txtUpdate;  // 0-3 and 5; the body is txtBody
  QPlainTextEdit* txtBody = nullptr;  // txtUpdate(4)
  ControlArray<QPushButton> BtnFunc;
  QPushButton* BtnFileSerch = nullptr;
  QLabel* lblReadCnt = nullptr;
  QLabel* lblDownCnt = nullptr;
  QLabel* LblIpAddress = nullptr;
  QLabel* LblEditDt = nullptr;
  QPixmap ImgDown;

  // Grid columns of this board (1-based).
  int ColKey() const { return 1; }
  int ColSubject() const { return kind_ == Free ? 4 : 3; }
  int ColFileNm() const;
  int ColServerFileNm() const { return ColFileNm() - 2; }
  int ColDepth() const { return kind_ == Free ? 12 : 0; }

 public slots:
  void Sp_GetNotice(qint32 key);
  void Sp_GetBoard(qint32 key);

  void BtnSerchList_Click();
  void BtnSendListFun_Click(int index);
  void BtnFunc_Click(int index);
  void BtnFileSerch_Click();
  void fpSpread_DblClick(int col, int row);
  void txtAttachment_Click();

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Table() const;
  QString KeyColumn() const;
  QString Module() const;
  QString Word() const;  // 공지사항 / 게시물
  QString DeleteTitle() const;

  void LayoutGrid();
  void Search();
  void FillList();
  void LoadPost(qint32 key);
  void NewPost();
  void Reply();
  void BackToList();
  void SavePost();
  bool Upload();
  boardposts::Saved WritePost();
  void DeletePost();
  void ShowPostView(bool reading);
  void ClearFields();
  void ShowAttachmentStyle(bool link);

  Kind kind_;
  bool ftpReady_ = false;
  QString storedServerFileNm_;  // the stored attachment of the stored post on screen
};
