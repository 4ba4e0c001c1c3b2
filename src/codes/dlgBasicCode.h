// The shared code picker: lists one code group of BasicCode, keeps it (add,
// edit, delete) and hands the chosen code back to the editor that opened it.
//
// Opening: SetBasicType(group), nFrmNm = caller key (see CodePickerTargets.h),
// optionally TxtSerch, then ShowModal().
#pragma once
#include "codes/CodeListPicker.h"

class dlgBasicCode : public CodeListPicker {
  Q_OBJECT
 public:
  dlgBasicCode();

  void SetBasicType(const QString& basicType);
  QString BasicType() const { return basicType_; }

  // txtUpdate: 0 name, 1 remark, 2 order position.
  QLabel* Label2;
  ControlArray<QLabel> Label1;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;

  bool IsNewCode() const { return IsNew(); }

 protected:
  void InitListGrid() override;
  void ReadRows() override;
  void FillPanel(int row) override;
  void SaveCode() override;
  void DeleteCode(int row) override;
  void HandBack() override;

 private:
  QString PanelCaption() const;

  QString basicType_;
};
