#pragma once
// "Glyph Validation Report": the findings of every test on one glyph as a
// tree, with "&Save as Text..." and OK.
#include <QDialog>
#include <QString>
#include <functional>

#include "validation/reporttree.h"

class QPushButton;
class QTreeView;

namespace tsy {

class TProblemReportModel;
class TRegistrySettings;
class TTrueTypeFontManager;

class TGlyphProblemReportForm : public QDialog {
  Q_OBJECT
public:
  // Shows Root (not owned; it must outlive the window).
  TGlyphProblemReportForm(const TRecurReportList& Root, int Glyph, QWidget* Parent = nullptr);
  ~TGlyphProblemReportForm() override;

  int Glyph() const { return FGlyph; }
  QString ProposedReportName() const;
  // The glyph node was double-clicked (the window then closed), or -1.
  int GlyphToOpen() const { return FGlyphToOpen; }
  QTreeView* ReportView() const { return FView; }
  QPushButton* SaveButton() const { return FSave; }
  QPushButton* OkButton() const { return FOk; }

private:
  const TRecurReportList& FRoot;
  int FGlyph;
  int FGlyphToOpen = -1;
  TProblemReportModel* FModel;
  QTreeView* FView;
  QPushButton* FSave;
  QPushButton* FOk;
};

// Runs every test on Glyph (behind the progress window, on the worker) and
// shows the report, or the information "Congratulations! No problems were
// found." when there is nothing to show. A cancelled run shows nothing.
// Returns the glyph whose node was double-clicked, or -1.
int ShowGlyphValidationReport(TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent,
                              TRegistrySettings* Settings = nullptr);

// The information box of a glyph without problems; replaceable for tests.
using TReportInformation = std::function<void(QWidget* Parent, const QString& Text)>;
TReportInformation SetReportInformation(TReportInformation Information);

}  // namespace tsy
