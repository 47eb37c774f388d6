#pragma once
// "Composite Glyph Properties": placement, scale, rotation and flags of the
// members of one composite glyph, member by member, on a working copy, with
// a picture of the member and of the composite as the copy stands. Apply
// lets the glyph's windows show the copy without recording anything; the
// glyph as it was is put back and announced however the dialog closes, and
// the command records OK's result as one level.
#include <QDialog>
#include <memory>

#include "outline/outline.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tsy {

class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;

class TCompositeGlyphPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  enum TRotation { roNone = 0, ro90 = 1, ro180 = 2, ro270 = 3, roOther = 4 };

  // Copy is the working copy the command made from composite G.
  TCompositeGlyphPropertiesForm(TTrueTypeFontManager& Manager, int G, TOutlineComposite& Copy, int Member,
                                QWidget* Parent = nullptr);
  ~TCompositeGlyphPropertiesForm() override;

  int CurrentMember() const { return FCurrent; }
  // The fields into the current member, when they read as numbers.
  void StoreMember();
  void btnPreviousClick();
  void btnNextClick();
  void btnApplyClick();
  void RotationClick(int Choice);
  // The rotation shown for a member's matrix.
  static TRotation RotationOf(const TCompositeMember& Member);

  QLabel* GlyphIndexLabel() const { return FIndexLabel; }
  QLabel* CountLabel() const { return FCountLabel; }
  TvnxExtendedSpinEdit* OffsetXField() const { return FOffsetX; }
  TvnxExtendedSpinEdit* OffsetYField() const { return FOffsetY; }
  TvnxExtendedSpinEdit* ScaleXField() const { return FScaleX; }
  TvnxExtendedSpinEdit* ScaleYField() const { return FScaleY; }
  QCheckBox* FlagBox(int Index) const { return FFlags[Index]; }
  QRadioButton* RotationButton(int Choice) const { return FRotations[Choice]; }
  QPushButton* PreviousButton() const { return FPrevious; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* ApplyButton() const { return FApply; }
  QWidget* MemberPreview() const { return FMemberPreview; }
  QWidget* CompositePreview() const { return FCompositePreview; }
  QGroupBox* MemberPanel() const { return FPanel; }

  void done(int Result) override;

  // For the previews: draws glyph Glyph's outline (or Outline when given)
  // into a preview of Size with the metrics of MetricsGlyph and XMin.
  void PaintPreview(QWidget& Preview, bool Composite);

 private:
  void ShowMember();
  void FieldChanged();
  bool FieldsReadAsNumbers() const;
  void UpdateScaleFields(TRotation Rotation);
  void Restore();
  QString FormatNumber(int Value) const;

  TTrueTypeFontManager& FManager;
  int FGlyph;
  TOutlineComposite& FCopy;
  int FCurrent;
  TOutlineComposite FBackup;
  bool FReady = false;
  bool FApplied = false;
  bool FRestored = false;

  QGroupBox* FPanel;
  QLabel* FIndexLabel;
  QLabel* FCountLabel;
  TvnxExtendedSpinEdit* FOffsetX;
  TvnxExtendedSpinEdit* FOffsetY;
  TvnxExtendedSpinEdit* FScaleX;
  TvnxExtendedSpinEdit* FScaleY;
  QCheckBox* FFlags[6];
  QButtonGroup* FRotationGroup;
  QRadioButton* FRotations[5];
  QWidget* FMemberPreview;
  QWidget* FCompositePreview;
  QPushButton* FPrevious;
  QPushButton* FNext;
  QPushButton* FApply;
};

// Edit Composite Glyph Properties: the dialog for member Member of composite
// G; on OK the manager compares and records. Returns whether it recorded.
bool EditCompositeGlyphProperties(TTrueTypeFontManager& Manager, int G, int Member, QWidget* Parent);

}  // namespace tsy
