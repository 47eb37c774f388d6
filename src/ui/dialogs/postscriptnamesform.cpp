#include "dialogs/postscriptnamesform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/glyphlist.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "document/glyphoverview.h"
#include "document/postscriptnames.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

// Only characters a PostScript name may have, at most 63 of them.
class TPostScriptNameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& Input, int&) const override {
    return IsValidPostScriptName(Input.toStdString()) ? Acceptable : Invalid;
  }
};

// A glyph row: the glyph, its caption at x = 64 (shortened to 72 pixels) and
// its name at x = 144, with rules at x = 60 and 140.
class TNameGlyphDelegate : public TGlyphItemDelegate {
 public:
  TNameGlyphDelegate(const TPostscriptNamesForm& Form, QObject* Parent) : TGlyphItemDelegate(Parent), FForm(Form) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TGlyphItemDelegate::paint(Painter, Option, Index);
    const int glyph = Index.data(TGlyphListModel::GlyphRole).toInt();
    Painter->save();
    QColor ink = TextInk(Option);
    if (!(Option.state & QStyle::State_Enabled)) ink = Option.palette.color(QPalette::Disabled, QPalette::Text);
    Painter->setPen(ink);
    const QRect r = Option.rect;
    const int baseline = DrawColumnRules(Painter, r, 140);
    const QFontMetrics metrics(Painter->font());
    QString caption = FForm.CaptionOf(glyph);
    while (!caption.isEmpty() && metrics.horizontalAdvance(caption) > 72) caption.chop(1);
    Painter->drawText(r.left() + 64, baseline, caption);
    if (FForm.Post().HasGlyphNames())
      Painter->drawText(r.left() + 144, baseline, QString::fromStdString(FForm.Post().GetName(size_t(glyph))));
    Painter->restore();
  }

 private:
  const TPostscriptNamesForm& FForm;
};

}  // namespace

TPostscriptNamesForm::TPostscriptNamesForm(TTablePost& Post, const TTrueTypeFont& Font, TRegistrySettings& Settings,
                                           QWidget* Parent)
    : QDialog(Parent), FPost(Post), FFont(Font), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Postscript Names"));
  // Types 1 to 4 show the glyph's codes of their platform; the others (the
  // name itself among them, which has a column of its own) the index.
  int captionType = Settings.GlyphCaptionType();
  if (captionType < ctUnicodeMappings || captionType > ctMicrosoftMappings) captionType = ctGlyphIndex;
  FCaptions = BuildGlyphCaptions(Font, captionType, Settings.ValueHexadecimal());

  auto* layout = new QVBoxLayout(this);
  FInclude = new QCheckBox(QStringLiteral("&Include Postscript Names"), this);
  layout->addWidget(FInclude);
  FGlyphModel = new TGlyphListModel(&Font, this);
  std::vector<int> all(Font.GlyphCount());
  for (size_t g = 0; g < all.size(); ++g) all[g] = int(g);
  FGlyphModel->SetGlyphs(std::move(all));
  FGlyphs = new TGlyphListView(FGlyphModel, this);
  FGlyphs->setSelectionMode(QAbstractItemView::SingleSelection);
  FGlyphs->setItemDelegate(new TNameGlyphDelegate(*this, FGlyphs));
  FGlyphs->setContextMenuPolicy(Qt::ActionsContextMenu);
  FClearAll = new QAction(QStringLiteral("&Clear All"), FGlyphs);
  FGlyphs->addAction(FClearAll);
  layout->addWidget(FGlyphs, 1);

  auto* nameRow = new QHBoxLayout;
  auto* nameLabel = new QLabel(QStringLiteral("Postscript name:"), this);
  FName = new QComboBox(this);
  FName->setEditable(true);
  FName->setInsertPolicy(QComboBox::NoInsert);
  // Glyph names differ by case ("a" and "A"): completion keeps the case typed.
  FName->completer()->setCaseSensitivity(Qt::CaseSensitive);
  QStringList standard;
  for (int i = 0; i < kStandardMacGlyphCount; ++i) standard << QString::fromLatin1(StandardMacGlyph(i).Name);
  standard.sort(Qt::CaseInsensitive);
  FName->addItems(standard);
  FName->lineEdit()->setValidator(new TPostScriptNameValidator(FName));
  FName->lineEdit()->setMaxLength(int(kMaxPostScriptNameLength));
  nameLabel->setBuddy(FName);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(FName, 1);
  FGenerate = new QPushButton(QStringLiteral("Generate Names"), this);
  nameRow->addWidget(FGenerate);
  layout->addLayout(nameRow);
  FWarning = new QLabel(this);
  FWarning->setWordWrap(true);
  FWarning->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(FWarning);
  layout->addWidget(OkCancel(this, QStringLiteral("postscriptnames")));

  OnChoiceChanged(FGlyphs, this, [this] { ShowGlyphName(); });
  // Only the user's typing and picking name a glyph: text the dialog shows
  // for a selected glyph is no edit.
  connect(FName->lineEdit(), &QLineEdit::textEdited, this, &TPostscriptNamesForm::NameEdited);
  connect(FName, &QComboBox::activated, this, [this](int Index) { NameEdited(FName->itemText(Index)); });
  connect(FInclude, &QCheckBox::clicked, this, &TPostscriptNamesForm::cbIncludePostscriptNamesClick);
  connect(FGenerate, &QPushButton::clicked, this, &TPostscriptNamesForm::btnGenerateNamesClick);
  connect(FClearAll, &QAction::triggered, this, &TPostscriptNamesForm::miClearAllClick);

  // PrepareNames.
  if (Font.GlyphCount() == 0) FName->setEnabled(false);
  FInclude->setChecked(FPost.HasGlyphNames());
  UpdateIncludeState();
  resize(560, 600);
}

QString TPostscriptNamesForm::CaptionOf(int Glyph) const {
  return Glyph >= 0 && size_t(Glyph) < FCaptions.size() ? QString::fromStdString(FCaptions[size_t(Glyph)])
                                                       : QString();
}

int TPostscriptNamesForm::SelectedGlyph() const {
  return ChosenRow(FGlyphs);
}

void TPostscriptNamesForm::SelectGlyph(int Glyph) {
  if (Glyph >= 0 && Glyph < FGlyphModel->rowCount()) FGlyphs->setCurrentIndex(FGlyphModel->index(Glyph));
}

void TPostscriptNamesForm::ShowGlyphName() {
  const int glyph = SelectedGlyph();
  if (FPost.HasGlyphNames() && glyph >= 0) FName->setEditText(QString::fromStdString(FPost.GetName(size_t(glyph))));
}

void TPostscriptNamesForm::NameEdited(const QString& Text) {
  const int glyph = SelectedGlyph();
  if (!FInclude->isChecked() || !FPost.HasGlyphNames() || glyph < 0 || size_t(glyph) >= FPost.NameCount()) return;
  const std::string name = Text.toStdString();
  if (!IsValidPostScriptName(name) || name == FPost.GetName(size_t(glyph))) return;
  FPost.SetName(size_t(glyph), name);
  UpdateWarning();
  RepaintGlyphs();
}

void TPostscriptNamesForm::cbIncludePostscriptNamesClick() { UpdateIncludeState(); }

void TPostscriptNamesForm::UpdateIncludeState() {
  const bool on = FInclude->isChecked();
  if (on) {
    const uint16_t count = uint16_t(std::min<size_t>(FFont.GlyphCount(), 0xFFFF));
    if (!FPost.HasGlyphNames()) {
      FPost.numberOfGlyphs = count;
      FPost.SetHasGlyphNames(true);
    }
    FGlyphs->setEnabled(true);
    if (FGlyphModel->rowCount() > 0) {
      FGlyphs->setCurrentIndex(FGlyphModel->index(0));
      FName->setEnabled(true);
    }
    FGenerate->setEnabled(true);
    ShowGlyphName();
  } else {
    FGlyphs->setEnabled(false);
    FGlyphs->clearSelection();
    FName->setEditText(QString());
    FName->setEnabled(false);
    FGenerate->setEnabled(false);
  }
  FClearAll->setEnabled(on);
  UpdateWarning();
  RepaintGlyphs();
}

void TPostscriptNamesForm::ApplyIncludeChoice() {
  if (FInclude->isChecked()) return;
  FPost.SetHasGlyphNames(false);
  FPost.numberOfGlyphs = 0;
}

void TPostscriptNamesForm::btnGenerateNamesClick() {
  if (!FInclude->isChecked()) return;
  GenerateNames(FFont.Cmap(), FPost, TAdobeGlyphNames::Instance());
  ShowGlyphName();
  UpdateWarning();
  RepaintGlyphs();
}

void TPostscriptNamesForm::miClearAllClick() {
  if (!FInclude->isChecked() || !FPost.HasGlyphNames()) return;
  for (size_t g = 0; g < FPost.NameCount() && g < FPost.numberOfGlyphs; ++g)
    if (!FPost.GetName(g).empty()) FPost.SetName(g, std::string());
  ShowGlyphName();
  UpdateWarning();
  RepaintGlyphs();
}

void TPostscriptNamesForm::UpdateWarning() {
  const size_t custom = FInclude->isChecked() ? CountCustomGlyphNames(FPost) : 0;
  FWarning->setVisible(custom > kMaxCustomGlyphNames);
  if (custom > kMaxCustomGlyphNames)
    FWarning->setText(QStringLiteral("The font has %1 different glyph names of its own, but a font file can store "
                                     "only %2 of them: the glyphs of the other %3 names would be saved as \".notdef\".")
                          .arg(custom)
                          .arg(kMaxCustomGlyphNames)
                          .arg(custom - kMaxCustomGlyphNames));
}

void TPostscriptNamesForm::RepaintGlyphs() { FGlyphs->viewport()->update(); }

}  // namespace tsy
