// Hostile text in the consultation and bad-customer screens' search and edit
// fields: nothing is written that should not be, wildcards match literally,
// nothing crashes.
#include "codes/CodePickerTargets.h"
#include "counsel/CounselTest.h"
#include "counsel/dlgUpdateBlacklist.h"
#include "counsel/dlgUpdateCounsel.h"
#include "counsel/frmBlacklist.h"
#include "counsel/frmCounsel.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

class CounselHostileInputTest : public HostileInputOn<CounselTest> {
 protected:
  void SetUp() override {
    HostileInputOn<CounselTest>::SetUp();
    FixClock("2026-12-18 10:00");
    subject_ = AddCode("56", "대여문의");
    for (const QString& name : {kWildName, kPlainName}) {
      // Every searched column holds the name.
      Exec("INSERT INTO Counsel (CounDT, CounTime, CustNm, CorpNm, TelNo1, MailAddr, Remark1, Remark2) "
           "VALUES ('2026-12-18', '09:00', ?, ?, ?, ?, ?, ?)",
           {name, name, name, name, name, name});
      AddBlacklist(name, name, name, "11", QStringLiteral("1234567890"), "2026-12-01", name);
    }
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdateCounsel", "dlgUpdateBlacklist", "frmCounsel", "frmBlacklist"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputOn<CounselTest>::TearDown();
  }
  qint64 subject_ = 0;
};

TEST_F(CounselHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmCounsel>({0, 1, 2, 3, 4, 5});
  SearchEachField<frmBlacklist>({0, 1, 2, 3});
}

// Every text field of a new consultation, the others holding what the save
// needs, so that only the field under test can refuse.
TEST_F(CounselHostileInputTest, TheConsultationEditorStoresEachFieldAsItHoldsItOrRefusesIt) {
  const struct {
    int field;
    const char* column;
    bool text;
  } fields[] = {{3, "CustNm", true},  {4, "CorpNm", true},   {5, "TelNo1", true}, {8, "MailAddr", true},
                {9, "S_DT", false},   {10, "S_Time", false}, {13, "Area", true},   {16, "Remark1", true},
                {18, "Remark2", true}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const qint64 subject = subject_;
    const int field = f.field;
    SaveEach({[subject, field]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateCounsel>();
                d.pboolAdd = true;
                d.Load();
                if (field != 3) d.txtUpdate(3)->setText(QStringLiteral("고객"));
                codepicker::HandBack("dlgUpdateCounsel_14", {"56", QString::number(subject), "대여문의", ""});
                if (field != 16) d.txtUpdate16->setPlainText(QStringLiteral("문의"));
                if (field == 16) return d.txtUpdate16;
                if (field == 18) return d.txtUpdate18;
                return d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateCounsel>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateCounsel")) f->Unload();
              },
              "Counsel", QString::fromLatin1(f.column), "CounKey", QVariant(), f.text});
  }
}

// The bad-customer editor writes to the central database: each text field of
// a new entry, the name (the one required field) holding a name otherwise.
// The resident number is kept masked rather than as held, so it is left to
// the editor's own tests.
TEST_F(CounselHostileInputTest, TheBadCustomerEditorStoresEachFieldAsItHoldsItOrRefusesIt) {
  const std::pair<int, const char*> fields[] = {{0, "Bname"}, {2, "BTelNo"}, {3, "RegNm"}, {4, "Remark"}};
  const testsupport::QueryFn central = [this](const QString& sql, const QVariantList& params) {
    return Query(sql, params, "central");
  };
  for (const auto& [field, column] : fields) {
    SCOPED_TRACE(column);
    const int index = field;
    Editor e{[index]() -> QWidget* {
               auto& d = forms::Get<dlgUpdateBlacklist>();
               d.pboolAdd = true;
               d.Load();
               if (index != 0) d.txtUpdate(0)->setText(QStringLiteral("고객"));
               if (index == 4) return d.txtUpdate4;
               return d.txtUpdate(index);
             },
             [] { forms::Get<dlgUpdateBlacklist>().BtnFunc_Click(0); },
             [] {
               if (Form* f = forms::Find("dlgUpdateBlacklist")) f->Unload();
             },
             "Blacklist", QString::fromLatin1(column), "BlackKey"};
    testsupport::SaveEach(e, central, TestOnPostgres());  // the server pass puts the central database there
  }
}

}  // namespace
