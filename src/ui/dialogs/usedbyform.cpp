#include "dialogs/usedbyform.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/glyphlist.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "dialogs/dialogtableeditor.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/post.h"
#include "settings/registrysettings.h"
#include "widgets/glyphlistsetup.h"

namespace tsy {

namespace {

// A line: the glyph, its index at x = 64 and, when the font stores glyph
// names, its name at x = 144, with rules at x = 60 and 140.
class TUsedByDelegate : public TGlyphItemDelegate {
 public:
  TUsedByDelegate(const TUsedByForm& Form, const TTrueTypeFont& Font, QObject* Parent)
      : TGlyphItemDelegate(Parent), FForm(Form), FFont(Font) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TGlyphItemDelegate::paint(Painter, Option, Index);
    const int glyph = Index.data(TGlyphListModel::GlyphRole).toInt();
    Painter->save();
    Painter->setPen(TextInk(Option));
    const QRect r = Option.rect;
    const int baseline = DrawColumnRules(Painter, r, 140);
    Painter->drawText(r.left() + 64, baseline, FForm.FormatNumber(glyph));
    if (const TTablePost* post = FFont.Post(); post && post->HasGlyphNames())
      Painter->drawText(r.left() + 144, baseline, QString::fromStdString(post->GetName(size_t(glyph))));
    Painter->restore();
  }

 private:
  const TUsedByForm& FForm;
  const TTrueTypeFont& FFont;
};

}  // namespace

TUsedByForm::TUsedByForm(const TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent)
    : QDialog(Parent), FManager(Manager), FGlyph(Glyph), FResult(Glyph) {
  setWindowTitle(QStringLiteral("Used By"));
  FHex = TRegistrySettings::Instance().ValueHexadecimal();
  auto* layout = new QVBoxLayout(this);
  const std::vector<int32_t> users = Manager.GlyphUsers(Glyph);
  FGlyphs = NewSingleGlyphList(Manager.Font(), std::vector<int>(users.begin(), users.end()), this);
  FModel = FGlyphs->GlyphModel();
  FGlyphs->setItemDelegate(new TUsedByDelegate(*this, Manager.Font(), FGlyphs));
  layout->addWidget(FGlyphs, 1);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("usedby"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addWidget(buttons);
  // The chosen line is the answer, chosen by a click or by the arrow keys.
  OnChoiceChanged(FGlyphs, this, [this] {
    const QModelIndex chosen = ChosenIndex(FGlyphs);
    if (chosen.isValid()) FResult = chosen.data(TGlyphListModel::GlyphRole).toInt();
  });
  connect(FGlyphs, &QAbstractItemView::doubleClicked, this, [this] {
    const QModelIndex chosen = ChosenIndex(FGlyphs);
    if (!chosen.isValid()) return;
    FResult = chosen.data(TGlyphListModel::GlyphRole).toInt();
    accept();
  });
  resize(360, 420);
}

const std::vector<int>& TUsedByForm::Users() const { return FModel->Glyphs(); }

QString TUsedByForm::FormatNumber(int Value) const { return QString::fromStdString(FormatOverviewNumber(Value, FHex)); }

int ShowUsedBy(const TTrueTypeFontManager& Manager, int Glyph, QWidget* Parent) {
  TUsedByForm dialog(Manager, Glyph, Parent);
  return TDialogTableEditor::RunModal(dialog) == QDialog::Accepted ? dialog.Result() : -1;
}

}  // namespace tsy
