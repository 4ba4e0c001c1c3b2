// Combo boxes filled with codes of the tenant database. Each filler (but
// SetComboCustomerSub) puts a title row on top, item data 9999, that stands
// for no choice, then one row per record with its key as item data; a
// preselected record is moved under the title row and selected.
//
// A preselect key that is not in the list leaves the title row selected, so
// a later save never stores another record's key by accident.
//
// They need the tenant connection open (the caller opens and closes it) and
// replace gAdoRs. The combo emits one index change, at the end of the fill.
#pragma once
#include <QString>

class QComboBox;

constexpr int kComboTitleData = 9999;

// What a fill does with a preselect key its rows do not list (a staff member
// who left, a branch or code out of use, a record gone).
enum class StoredCode {
  Drop,  // the title row is selected
  // The stored record, under its name (or its key when the record is gone),
  // is added after the title row and selected, so a save keeps it.
  Hold,
};

// Empties the combo but for its title row, chosen, without signals.
void TitleOnly(QComboBox* combo, const QString& title, int data = kComboTitleData);

// Goods categories of a level (1-3); preselect by category code ("G000000012").
// Item data is the code's number (12). `parentCd` limits to its children; `inUse` "1": in use only.
void SetComboGoodClass(QComboBox* combo, int level, const QString& selectCd, const QString& title,
                       const QString& parentCd, const QString& inUse, StoredCode stored = StoredCode::Drop);
// A customer's sub-persons under `firstText` (row 0, selected); no title row.
void SetComboCustomerSub(QComboBox* combo, int custCd, const QString& firstText);
void SetComboPayType(QComboBox* combo, const QString& selectCd, const QString& title,
                     StoredCode stored = StoredCode::Drop);
void SetComboSupply(QComboBox* combo, const QString& selectCd, const QString& title, const QString& category,
                    const QString& inUse, StoredCode stored = StoredCode::Drop);
void SetComboBasicCode(QComboBox* combo, const QString& basicType, const QString& selectCd, const QString& title,
                       const QString& inUse, StoredCode stored = StoredCode::Drop);
void SetComboAgent(QComboBox* combo, const QString& selectCd, const QString& title,
                   StoredCode stored = StoredCode::Drop);
// `restriction` "1": partners in trade only; anything else lists every partner.
void SetComboCompany(QComboBox* combo, const QString& selectCd, const QString& title, const QString& restriction,
                     const QString& corpType, StoredCode stored = StoredCode::Drop);
void SetComboAdmin(QComboBox* combo, const QString& selectCd, const QString& title, const QString& agentCd,
                   StoredCode stored = StoredCode::Drop);
// `inUse` is compared as given ("1", "0") when it is not empty.
void SetComboCashCode(QComboBox* combo, const QString& selectCd, const QString& title, const QString& cashType,
                      const QString& inUse, StoredCode stored = StoredCode::Drop);
