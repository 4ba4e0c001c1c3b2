// The frame of the sender's borderless dialogs.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QCheckBox;
class QComboBox;
class QFont;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// Caption, and a title bar `picture` that drags the window, holding the bold
// title label (index 1) and the close button topFunc(1) (not while busy).
// Returns the dialog's layout for the rest.
QVBoxLayout* BuildSmsDialogFrame(Form* f, const QString& title, QFrame*& picture, ControlArray<QLabel>& titleLabel,
                                 ControlArray<QPushButton>& topFunc);

// The body of both senders' send dialogs under their frame: the status line,
// the progress bar and the three counters ("발송 건수", "성공 건수", "실패 건수"
// beside LblSendSMS(0..2), each starting at `start`; the captions go into
// `captions` when given) added to `root`, and the reservation row (ChkTime,
// DTPicker1, CbTime, CbMintue) returned for the caller to finish and add.
struct SmsTransportBody {
  QLabel*& lblStatus;
  QProgressBar*& PB;
  ControlArray<QLabel>& LblSendSMS;
  ControlArray<QLabel>* captions;
  QCheckBox*& ChkTime;
  DTPicker*& DTPicker1;
  QComboBox*& CbTime;
  QComboBox*& CbMintue;
};
QHBoxLayout* BuildSmsTransportBody(QWidget* form, QVBoxLayout* root, const QFont& bold, const QString& start,
                                   const SmsTransportBody& body);
// What the send dialogs' load shows: no progress, today, one "00시" and one
// "00분" item, the reservation off and its three boxes disabled.
void ResetSmsTransportBody(const SmsTransportBody& body);

// A reservation lies at least this far ahead of the clock.
inline constexpr int kSmsTransportMinLeadSeconds = 3 * 60;
// The first two characters of a combo's "HH시" / "MM분" item.
int SmsTransportTwoDigits(const QComboBox* combo);
// The reservation box was clicked: its three boxes follow it and, ticked,
// propose the time SetComboTime gives (the lists filled anew) and its day.
void ToggleSmsReservation(const SmsTransportBody& body);
// Before a send: true without a reservation or with one at least
// kSmsTransportMinLeadSeconds ahead. A past day or a moment too soon is
// refused with its message under `title` and the focus on the box to mend.
bool CheckSmsReservation(const SmsTransportBody& body, const QString& title);
// The success and failure counters, grouped (0 as an empty text where
// `zeroAsEmpty`), painted at once so a long walk shows them.
void ShowSmsTransportCounts(const SmsTransportBody& body, int success, int failure, bool zeroAsEmpty);
