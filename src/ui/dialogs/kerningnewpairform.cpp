#include "dialogs/kerningnewpairform.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <numeric>

#include "controls/glyphlist.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

void SelectRow(TGlyphListView* List, int Row) {
  if (Row < 0 || Row >= List->model()->rowCount()) Row = 0;
  const QModelIndex i = List->model()->index(Row, 0);
  List->setCurrentIndex(i);
  List->scrollTo(i, QAbstractItemView::PositionAtTop);
}

}  // namespace

TKerningNewPairForm::TKerningNewPairForm(const TTrueTypeFont& Font, QWidget* Parent) : QDialog(Parent), FFont(Font) {
  setWindowTitle(QStringLiteral("New Kerning Pair"));
  std::vector<int> glyphs(Font.GlyphCount());
  std::iota(glyphs.begin(), glyphs.end(), 0);
  auto makeList = [&](TGlyphListView*& List) {
    auto* model = new TGlyphListModel(&Font);
    model->SetGlyphs(glyphs);
    List = new TGlyphListView(model, this);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setMinimumSize(200, 280);
    // Glyphs to choose from are drawn larger than in the pair list: 0.8 em
    // of the row, the baseline a fifth above its foot, the origin a tenth
    // in from the left.
    if (auto* delegate = qobject_cast<TGlyphItemDelegate*>(List->itemDelegate()))
      delegate->SetSingleGlyphLayout(0.8, 0.2, 0.1);
    OnChoiceChanged(List, this, [this] { ShowNames(); });
  };
  makeList(FLeft);
  makeList(FRight);
  auto* grid = new QGridLayout;
  auto* leftLabel = new QLabel(QStringLiteral("&Left:"), this);
  auto* rightLabel = new QLabel(QStringLiteral("&Right:"), this);
  leftLabel->setBuddy(FLeft);
  rightLabel->setBuddy(FRight);
  FLeftName = new QLabel(this);
  FRightName = new QLabel(this);
  grid->addWidget(leftLabel, 0, 0);
  grid->addWidget(rightLabel, 0, 1);
  grid->addWidget(FLeft, 1, 0);
  grid->addWidget(FRight, 1, 1);
  grid->addWidget(FLeftName, 2, 0);
  grid->addWidget(FRightName, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  FButtons = OkCancel(this, QStringLiteral("kerningnewpair"));
  FButtons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addWidget(FButtons);
  SelectPair(0, 0);
}

void TKerningNewPairForm::SelectPair(int Left, int Right) {
  SelectRow(FLeft, Left);
  SelectRow(FRight, Right);
  ShowNames();
}

int TKerningNewPairForm::LeftGlyph() const { return ChosenRow(FLeft); }
int TKerningNewPairForm::RightGlyph() const { return ChosenRow(FRight); }

void TKerningNewPairForm::ShowNames() {
  const TTablePost* post = FFont.Post();
  auto nameOf = [post](int Glyph) {
    return Glyph >= 0 && post ? QString::fromStdString(post->GetName(size_t(Glyph))) : QString();
  };
  FLeftName->setText(nameOf(LeftGlyph()));
  FRightName->setText(nameOf(RightGlyph()));
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(LeftGlyph() >= 0 && RightGlyph() >= 0);
}

}  // namespace tsy
