// What the consultation and bad-customer screens share: the key handler of
// their text boxes, and who may change a row of the central bad-customer list.
#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace counsel {

// Hands each key press of the boxes it watches to `press` as a character
// code (KeyAsciiOf); a code set to 0 there swallows the key. Keys without a
// character pass untouched.
class KeyPressFilter : public QObject {
 public:
  using Handler = std::function<void(QObject* box, int& keyAscii)>;
  KeyPressFilter(QObject* parent, Handler press) : QObject(parent), press_(std::move(press)) {}
  void Watch(QObject* box) { box->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Handler press_;
};

// A consultation that another workstation removed.
inline const QString kCounselGone =
    QStringLiteral("상담 정보를 찾을 수 없습니다. 다른 사용자가 이미 삭제하였을 수 있습니다.");

// A required field's caption with its mark before it ("※ 고객성명"); the
// caption alone still names the field for the required check.
QWidget* MarkedCaption(const QString& mark, QLabel* caption, QWidget* parent);

// The trade code this system writes into Blacklist.RegType.
inline const QString kOwnTrade = QStringLiteral("11");
// The licensee's number as the list keeps it in OwnRegNo: its digits.
QString OwnLicensee();
// Why a row of the list may not be changed here: another trade's row, or
// one that this licensee did not register (older rows name no licensee);
// empty when it may. Shown titled kBlacklistEditTitle.
QString BlacklistEditRefusal(const QString& regType, const QString& ownRegNo);
inline const QString kBlacklistEditTitle = QStringLiteral("불량고객 수정");

}  // namespace counsel
