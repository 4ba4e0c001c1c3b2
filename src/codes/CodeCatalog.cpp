/*
 * Turns a code group into the captions that the picker shows. Three groups take theirs from the
 * settings, the others from a fixed table, and a second table replaces the label of some short
 * names with a spaced form.
 */
#include "codes/CodeCatalog.h"

#include <QHash>

#include "settings/ModGetSetupData.h"

namespace codes {

QString SettingCaption(const QString& group) {
  if (group == QLatin1String("16")) return GetGoodEtc1();
  if (group == QLatin1String("17")) return GetGoodEtc2();
  if (group == QLatin1String("21")) return GetGoodEtc5();
  return QString();
}

bool FindPickerGroup(const QString& group, PickerGroup& out) {
  static const QHash<QString, QString> fixed = {
      {"01", "업체구분"}, {"02", "거래항목"}, {"03", "결제방식"}, {"04", "제조사"},   {"05", "원산지"},
      {"12", "셋트명칭"}, {"13", "상품구분"}, {"14", "상품규격"}, {"15", "고객구분"}, {"18", "가입경로"},
      {"19", "등록기관"}, {"20", "카테고리"}, {"55", "처리방법"}, {"56", "상담제목"}, {"57", "상담결과"},
      {"58", "접수제목"}, {"59", "처리결과"}, {"60", "직책"},     {"61", "부서"},     {"62", "결제은행"},
      {"63", "신용카드"}, {"64", "지역"},
  };
  static const QHash<QString, QString> spaced = {{"60", "직    책"}, {"61", "부    서"}, {"64", "지    역"}};
  // Settled before the table is searched. These groups count as found even when the setting is
  // blank, so title and label can be empty.
  if (group == QLatin1String("16") || group == QLatin1String("17") || group == QLatin1String("21")) {
    out.title = out.label = SettingCaption(group);
    out.setting = true;
    return true;
  }
  // Group "06" has no title of its own in the picker: no caption changes.
  auto it = fixed.find(group);
  // `out` is left untouched here, so the caller's own captions survive.
  if (it == fixed.end()) return false;
  out.title = it.value();
  // Only the label is spaced: group "60" has the title "직책" and the label "직    책".
  out.label = spaced.value(group, it.value());
  out.setting = false;
  return true;
}

}  // namespace codes
