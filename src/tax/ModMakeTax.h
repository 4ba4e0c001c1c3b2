// The electronic tax invoice as the tax screens speak it: the service's
// result codes and their messages, the issue document built from the
// editor's fields, and the account every call passes.
#pragma once
#include <QString>

namespace tax {

// E_Tax_Status of a document the service has cancelled. The list stores it
// before it deletes an issued invoice, so a failed delete never cancels twice.
inline const QString kETaxCancelledStatus = QStringLiteral("9");

// The message of a result code; empty for "0000". The code is compared
// exactly (blanks and length included); an unknown code has the last message.
QString ETaxResultMessage(const QString& code);

// The account of the licensee with the service, from the settings, and the
// partner identifier of this program. The key is never shown or logged.
struct ETaxAccount {
  QString domain;
  QString userId;
  QString linkKey;
  QString partnerId;
};
ETaxAccount CurrentETaxAccount();

// The editor's fields as the issue document reads them, texts as shown.
struct ETaxBillLine {
  QString monthDay, item, unit, count, unitPrice, supply, vat;
};
struct ETaxBillFields {
  QString supplier[6];  // registration number, firm, representative, address, type, item
  QString buyer[6];
  ETaxBillLine lines[4];
  bool taxExempt = false;  // "면세"
  bool purchase = false;   // invoice kind "IN"
  QString bookBoxes[2];
  QString serialBoxes[6];
  QString issueDate;  // "YYYY-MM-DD"
  QString supplyTotal, vatTotal, grandTotal;
  QString remark;
  bool claim = false;  // "청구"; otherwise "영수"
  QString cash, cheque, bill, onCredit;
  QString email, contact, phone;
};

// The document HiworksBillData: one text without declaration, breaks or
// blanks between elements. A field that is no number, or an amount on credit
// beyond 32 bits, throws the conversion or overflow error.
QString BuildHiworksBillData(const ETaxBillFields& fields);

}  // namespace tax

// Shows the message of a failed call: "전송실패 : 오류번호(" code "),  오류메시지 : "
// and the message, titled "전자세금계산서 - 오류!!!"; nothing for "0000".
void ShowETaxError(const QString& code);
