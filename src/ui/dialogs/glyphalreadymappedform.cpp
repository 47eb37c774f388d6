#include "dialogs/glyphalreadymappedform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/glyphdrawing.h"
#include "controls/manualpage.h"

namespace tsy {

namespace {

// The glyph the character is mapped to, black on the window colour, an em of
// 0.65 of the box's height with its origin 8 pixels in.
class TGlyphPicture : public QWidget {
 public:
  TGlyphPicture(const TTrueTypeFont& Font, int Glyph, QWidget* Parent) : QWidget(Parent), FFont(Font), FGlyph(Glyph) {
    setMinimumSize(120, 80);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawGlyphItem(p, FFont, FGlyph, 0, 0, height(), 8, Qt::black);
  }

 private:
  const TTrueTypeFont& FFont;
  int FGlyph;
};

}  // namespace

TGlyphAlreadyMappedForm::TGlyphAlreadyMappedForm(const QString& Text, const TTrueTypeFont& Font, int Glyph,
                                                 QWidget* Parent)
    : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Glyph Already Mapped"));
  auto* layout = new QHBoxLayout(this);
  FPicture = new TGlyphPicture(Font, Glyph, this);
  layout->addWidget(FPicture);
  auto* right = new QVBoxLayout;
  FMessage = new QLabel(Text, this);
  FMessage->setWordWrap(true);
  right->addWidget(FMessage, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FYes = new QPushButton(QStringLiteral("&Yes"), this);
  FNo = new QPushButton(QStringLiteral("&No"), this);
  FYes->setDefault(true);
  buttons->addWidget(FYes);
  buttons->addWidget(FNo);
  if (QPushButton* help = NewHelpButton(this, QStringLiteral("glyphalreadymapped"))) buttons->addWidget(help);
  right->addLayout(buttons);
  layout->addLayout(right, 1);
  connect(FYes, &QPushButton::clicked, this, &QDialog::accept);
  connect(FNo, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 140);
}

}  // namespace tsy
