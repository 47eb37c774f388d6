#include "tools/glyphproblemreportform.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "document/fontmanager.h"
#include "tools/problemreportform.h"
#include "tools/problemreportmodel.h"
#include "tools/problemreportthread.h"

namespace tsy {

namespace {
TReportInformation& Information() {
  static TReportInformation information;
  return information;
}
}  // namespace

TReportInformation SetReportInformation(TReportInformation Value) {
  TReportInformation previous = std::move(Information());
  Information() = std::move(Value);
  return previous;
}

TGlyphProblemReportForm::TGlyphProblemReportForm(const TRecurReportList& Root, int Glyph, QWidget* Parent)
    : QDialog(Parent), FRoot(Root), FGlyph(Glyph) {
  setWindowTitle(QStringLiteral("Glyph Validation Report"));
  FModel = new TProblemReportModel(this);
  FModel->SetRoot(&FRoot);
  FView = new QTreeView(this);
  FView->setHeaderHidden(true);
  FView->setModel(FModel);
  connect(FView, &QTreeView::doubleClicked, this, [this](const QModelIndex& Index) {
    const int glyph = Index.data(TProblemReportModel::GlyphIndexRole).toInt();
    if (glyph < 0) return;
    FGlyphToOpen = glyph;
    accept();
  });
  auto* buttons = new QDialogButtonBox(this);
  FSave = buttons->addButton(QStringLiteral("&Save as Text..."), QDialogButtonBox::ActionRole);
  FOk = buttons->addButton(QDialogButtonBox::Ok);
  FOk->setDefault(true);
  AddHelpButton(buttons, QStringLiteral("glyphreport"));
  connect(FSave, &QPushButton::clicked, this, [this] { SaveReportAsText(this, ProposedReportName(), FRoot); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FView, 1);
  layout->addWidget(buttons);
  resize(420, 460);
}

TGlyphProblemReportForm::~TGlyphProblemReportForm() { FModel->SetRoot(nullptr); }

QString TGlyphProblemReportForm::ProposedReportName() const {
  return QStringLiteral("Problems_GlyphIndex_%1.txt").arg(FGlyph);
}

int ShowGlyphValidationReport(TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent, TRegistrySettings* Settings) {
  TRecurReportList root;
  {
    // A glyph of thousands of contours takes the tests many seconds: they
    // run on the worker, and Cancel stops them inside their loops.
    TGenerateProblemReportForm progress(Manager, root, Parent, Settings);
    progress.setWindowTitle(QStringLiteral("Generating Glyph Validation Report"));
    progress.Thread().SetSingleGlyph(Glyph);
    if (progress.exec() != QDialog::Accepted) return -1;
  }
  if (root.Count() == 0) {
    const QString text = QStringLiteral("Congratulations! No problems were found.");
    if (Information())
      Information()(Parent, text);
    else
      QMessageBox::information(Parent, QStringLiteral("Information"), text);
    return -1;
  }
  TGlyphProblemReportForm form(root, Glyph, Parent);
  form.exec();
  return form.GlyphToOpen();
}

}  // namespace tsy
