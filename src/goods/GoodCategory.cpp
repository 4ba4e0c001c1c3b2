/*
 * Turns category codes into combo item data and back, fills the parent choosers, works out the
 * order numbers on offer and runs the edit and delete flows over Good_Mst. Query results arrive in
 * the shared gAdoRs, so a row has to be read before the next query is opened. FillChooser and
 * OrderRange work on a connection their caller has opened, while DeleteCategory opens and closes
 * its own and EditCategory leaves that to the editor it shows.
 */
#include "goods/GoodCategory.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ModCompareCombo.h"
#include "goods/dlgUpdateGood_1.h"
#include "goods/dlgUpdateGood_2.h"
#include "goods/dlgUpdateGood_3.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace vb;

namespace goodcat {

QString LevelWord(int level) {
  switch (level) {
    case 1: return QStringLiteral("대분류");
    case 2: return QStringLiteral("중분류");
    case 3: return QStringLiteral("소분류");
    default: return QString();
  }
}

// Drops the first character and reads the rest as decimal, so "G000000012" gives 12. An empty or
// non-numeric rest gives 0.
int CodeNumber(const QString& code) { return code.trimmed().mid(1).toInt(); }

QString CodeOf(qint64 number) {
  return QStringLiteral("G") + (QStringLiteral("000000000") + QString::number(number)).right(9);
}

void FillChooser(QComboBox* combo, int level, const QString& selectCd, const QString& title,
                 const QString& parentCd) {
  SetComboGoodClass(combo, level, selectCd, title, parentCd, QStringLiteral("1"));
  const QString want = selectCd.trimmed();
  // findData gives -1 for a code that is absent, and row 0 is the title row, so only a row above 0
  // counts as already offered.
  if (want.isEmpty() || want == QLatin1String("9999") || combo->findData(CodeNumber(want)) > 0) return;
  // Not offered (not in use): add it under the title row when it exists at
  // this level and under this parent.
  QString sql = QStringLiteral("SELECT MstNm FROM Good_Mst WHERE MstCd = ? AND MstLevel = ?");
  QVariantList args{want, level};
  if (!parentCd.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND ParentCd = ?");
    args << parentCd.trimmed();
  }
  if (!DBOpenRecordset(sql, args) || gAdoRs->Eof()) return;
  const QString name = gAdoRs->Text(QStringLiteral("MstNm")).trimmed();
  {
    // The handlers must not see the half-done list. Going to -1 under the blocker makes the later
    // move to row 1 a real change, so they hear of it once, with the row in place.
    const QSignalBlocker hold(combo);
    combo->insertItem(1, name, CodeNumber(want));
    combo->setCurrentIndex(-1);
  }
  combo->setCurrentIndex(1);
}

QString ChosenCode(const QComboBox* combo) {
  if (!combo || combo->currentIndex() <= 0) return QString();
  return CodeOf(combo->currentData().toLongLong());
}

int OrderRange(int level, const QString& parentCd, const QString& ownCd, int keep) {
  QString sql = QStringLiteral("SELECT COUNT(*) AS Cnt, MAX(OrderKey) AS Top FROM Good_Mst WHERE MstLevel = ?");
  QVariantList args{level};
  if (level == 1) {
    sql += QStringLiteral(" AND ParentCd IS NULL");
  } else {
    sql += QStringLiteral(" AND ParentCd = ?");
    args << parentCd.trimmed();
  }
  if (!ownCd.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND MstCd <> ?");
    args << ownCd.trimmed();
  }
  int n = 0;
  if (DBOpenRecordset(sql, args) && !gAdoRs->Eof()) {
    const int count = gAdoRs->Int(QStringLiteral("Cnt"));
    const QString top = gAdoRs->Text(QStringLiteral("Top"));
    // Siblings numbered 0 and 5 give a count of 2 and a highest of 5, so n becomes 6. With no
    // siblings MAX is NULL, and the empty test leaves n at 0.
    n = count;
    if (!top.isEmpty()) n = qMax(n, top.toInt() + 1);
  }
  // OrderKey is a smallint.
  return qBound(0, qMax(n, keep), 32767);
}

QString LikeContains(const QString& text) {
  QString t = text;
  // "!" is doubled first; done later, it would also double the marks put before "%" and "_". The
  // text 5%! becomes %5!%!!% as a pattern.
  t.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
  return u'%' + t + u'%';
}

namespace {
template <class T>
T& FreshEditor() {
  // An editor of this class that is still around is unloaded first, so its entries and opener do
  // not carry over into this edit.
  if (Form* old = forms::Find(QString::fromLatin1(T::staticMetaObject.className()))) old->Unload();
  return forms::Get<T>();
}
}  // namespace

void EditCategory(const QString& code, int level, const std::function<void(GoodCategoryEditor&)>& connect) {
  if (code.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정하실 대상이 없습니다. 해당 항목을 선택하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("수정불가!!!"));
    return;
  }
  Trap([&] {
    GoodCategoryEditor* dlg = nullptr;
    if (level == 1) dlg = &FreshEditor<dlgUpdateGood_1>();
    else if (level == 2) dlg = &FreshEditor<dlgUpdateGood_2>();
    else dlg = &FreshEditor<dlgUpdateGood_3>();
    const QString caption = LevelWord(level) + QStringLiteral(" 수정");
    dlg->SetCaption(caption);
    dlg->Label6->setText(caption);
    // The opener is connected before ShowModal, because the save happens while the dialog is up.
    connect(*dlg);
    if (dlg->Sp_GetGoodMst(code)) dlg->ShowModal();
  });
}

bool DeleteCategory(const QString& code, const QString& name, int level) {
  const QString key = code.trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 항목을 선택하여 주십시오.!"), vbOKOnly + vbCritical,
           QStringLiteral("상품분류 삭제"));
    return false;
  }
  const QString word = LevelWord(level);
  if (MsgBox(QStringLiteral("삭제확인 : ") + name.trimmed() + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, word + QStringLiteral(" 삭제")) != vbYes)
    return false;
  // The completion message depends on the procedure call going through; the return value does not,
  // it only says that the user confirmed.
  if (DBOpenConnectionWithRetry() && DBOpenRecordset(QStringLiteral("EXEC sD_Good_Mst ?"), {key}))
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 해당 분류에 대한 삭제가 완료 되었습니다.!"), vbOKOnly + vbInformation,
           word + QStringLiteral("삭제완료"));
  DBCloseAll();
  return true;
}

}  // namespace goodcat
