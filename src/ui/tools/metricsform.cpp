/*
 * Lays a line of text out with the font and lets the user change glyph spacing and pair kerning in
 * place. Reshape parses the typed text and lays it out into FLine. RenderLine paints that line
 * once into FPicture, and the nested TLineView only copies that picture and draws the selection
 * over it. A click or an arrow key sets FSelectedGlyph or FSelectedPair (at most one at a time),
 * ShowSelection fills the fields from the font, and the Commit, Step and Apply methods hand new
 * values to the font manager. Reshape, RenderLine, ClickAt and the Step methods first check
 * FontOwnedByWorker and do nothing while a worker holds the font.
 */
#include "tools/metricsform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "application/fontwindow.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/glyphdrawing.h"
#include "controls/manualpage.h"
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "shaping/shapingfont.h"

namespace tsy {

namespace {

// Also the x of font unit 0 in XOfUnits, and the top of every advance box.
constexpr int kMargin = 16;       // pixels left and right of the line, above and below the boxes
constexpr int kLabelRow = 18;     // room under the boxes for the kerning values
// ClickAt turns this into font units by dividing by Scale(): at 0.096 pixels per unit, 4 pixels
// reach about 42 units.
constexpr double kPairReach = 4;  // pixels either side of a boundary that select the pair

// A function-local static, so it exists from its first use and is shared by every Metrics window;
// while it is empty, Tell falls back to a warning box.
TMetricsForm::TMessageDisplay& MessageDisplay() {
  static TMetricsForm::TMessageDisplay display;
  return display;
}

}  // namespace

// The line itself: the picture the window rendered, with the selection
// drawn over it, so that a paint never reads the font.
class TMetricsForm::TLineView : public QWidget {
public:
  // StrongFocus lets a click or Tab give the view the arrow keys; no auto fill, since paintEvent
  // fills the whole rectangle itself.
  explicit TLineView(TMetricsForm* Owner) : QWidget(Owner), FOwner(Owner) {
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("pbMetricsLine"));
    setAutoFillBackground(false);
  }
  // Picture and selection as one image.
  QImage Compose() const {
    // The copy shares FPicture's pixels until the painter writes to it, so FPicture itself keeps
    // no selection.
    QImage image = FOwner->FPicture;
    // Null until RenderLine has drawn once, for example when a worker held the font as the window
    // opened.
    if (image.isNull()) return image;
    QPainter p(&image);
    PaintSelection(p);
    return image;
  }

protected:
  // The Base fill covers whatever part of the widget the picture does not reach.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.drawImage(0, 0, FOwner->FPicture);
    PaintSelection(p);
  }
  // Only the left button selects; focus is taken so that the arrow keys that follow reach
  // keyPressEvent.
  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
    setFocus(Qt::MouseFocusReason);
    FOwner->ClickAt(Event->position().toPoint());
  }
  // A key HandleKey used is accepted and goes no further; any other key takes QWidget's usual
  // path.
  void keyPressEvent(QKeyEvent* Event) override {
    if (FOwner->HandleKey(Event)) return Event->accept();
    QWidget::keyPressEvent(Event);
  }

private:
  // The range checks keep a stale index from reading past FLine. A glyph is marked by a
  // translucent fill and an opaque frame over its advance box; a pair by a thick line with a
  // triangle above it.
  void PaintSelection(QPainter& P) const {
    const TMetricsLine& line = FOwner->FLine;
    QColor mark = palette().color(QPalette::Highlight);
    const int top = kMargin, bottom = FOwner->FBoxBottom;
    if (FOwner->FSelectedGlyph >= 0 && size_t(FOwner->FSelectedGlyph) < line.Glyphs.size()) {
      const TMetricsGlyph& g = line.Glyphs[size_t(FOwner->FSelectedGlyph)];
      // The right edge is r - 1 because a QRect built from two points includes both corners.
      const int l = FOwner->XOfUnits(double(g.Origin)), r = FOwner->XOfUnits(double(g.Origin + g.HmtxAdvance));
      mark.setAlpha(70);
      P.fillRect(QRect(QPoint(l, top), QPoint(r - 1, bottom)), mark);
      mark.setAlpha(255);
      P.setPen(QPen(mark, 2));
      P.drawRect(QRect(QPoint(l, top), QPoint(r - 1, bottom)));
    }
    // Pair Index needs glyph Index + 1, so Index + 1 must also be inside the line.
    if (FOwner->FSelectedPair >= 0 && size_t(FOwner->FSelectedPair) + 1 < line.Glyphs.size()) {
      // The pair's boundary is the pen position of glyph Index + 1, the same x that PairPoint
      // gives.
      const int x = FOwner->XOfUnits(double(line.Glyphs[size_t(FOwner->FSelectedPair) + 1].Pen));
      P.setPen(QPen(mark, 3));
      P.drawLine(x, top - 6, x, bottom + 6);
      P.setBrush(mark);
      P.drawPolygon(QPolygon({QPoint(x - 6, top - 10), QPoint(x + 6, top - 10), QPoint(x, top - 2)}));
    }
  }
  TMetricsForm* FOwner;
};

// Returns the display it replaces, so a caller can put it back afterwards.
TMetricsForm::TMessageDisplay TMetricsForm::SetMessageDisplay(TMessageDisplay Display) {
  TMessageDisplay previous = MessageDisplay();
  MessageDisplay() = std::move(Display);
  return previous;
}

TMetricsForm::TMetricsForm(TFontWindow& Overview, const QString& Text, QWidget* Parent)
    : QWidget(Parent), FManager(Overview.Manager()), FOverview(&Overview) {
  setObjectName(QStringLiteral("MetricsForm"));
  // Closing does not delete the window; closeEvent only emits closing first.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // One shaper on the font serves the whole life of the window, for layout and for glyph names.
  FShaper = std::make_unique<TShapingFont>(FManager.Font());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  auto* textLabel = new QLabel(QStringLiteral("Te&xt:"), this);
  FText = new QLineEdit(Text, this);
  FText->setObjectName(QStringLiteral("edMetricsText"));
  FText->setToolTip(QStringLiteral("Text to space; \\XXXX is the character with that hexadecimal code, /name "
                                   "the glyph of that name (ended by a space), // a slash"));
  textLabel->setBuddy(FText);
  auto* sizeLabel = new QLabel(QStringLiteral("Si&ze:"), this);
  FSize = new TvnxExtendedSpinEdit(this);
  FSize->setObjectName(QStringLiteral("seMetricsSize"));
  FSize->SetDigits(0);
  FSize->SetMinValue(6);
  FSize->SetMaxValue(1000);
  FSize->SetValue(72);
  FSize->setMaximumWidth(70);
  FSize->setToolTip(QStringLiteral("Size in points"));
  sizeLabel->setBuddy(FSize);
  FHelp = NewHelpButton(this, QStringLiteral("metrics"));
  // Alt+H belongs to the frame's Help menu: the window lives inside it.
  if (FHelp) FHelp->setText(QStringLiteral("Help"));
  top->addWidget(textLabel);
  top->addWidget(FText, 1);
  top->addWidget(sizeLabel);
  top->addWidget(FSize);
  if (FHelp) top->addWidget(FHelp);
  layout->addLayout(top);

  FScroll = new QScrollArea(this);
  FScroll->setWidgetResizable(true);
  FScroll->setBackgroundRole(QPalette::Base);
  FView = new TLineView(this);
  FScroll->setWidget(FView);
  layout->addWidget(FScroll, 1);

  auto* fields = new QGridLayout;
  FSelectionLabel = new QLabel(this);
  FSelectionLabel->setObjectName(QStringLiteral("lbMetricsSelection"));
  FSelectionLabel->setWordWrap(true);
  fields->addWidget(FSelectionLabel, 0, 0, 1, 8);
  const char* captions[3] = {"&Left side bearing:", "&Advance width:", "&Right side bearing:"};
  const char* names[3] = {"seLeftSideBearing", "seAdvanceWidth", "seRightSideBearing"};
  // Rows follow the captions: the left bearing spans the int16 range, the advance the uint16
  // range, and the right bearing a range wider than either.
  const long double limits[3][2] = {{-32768, 32767}, {0, 65535}, {-65535, 65535}};
  for (int i = 0; i < 3; ++i) {
    FFieldLabels[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    FFields[i] = new TvnxExtendedSpinEdit(this);
    FFields[i]->setObjectName(QString::fromLatin1(names[i]));
    FFields[i]->SetDigits(0);
    FFields[i]->SetMinValue(limits[i][0]);
    FFields[i]->SetMaxValue(limits[i][1]);
    FFields[i]->setMaximumWidth(90);
    // A lone "-" must stand while a negative value is typed over the old one.
    FFields[i]->SetAllowEmpty(true);
    FFieldLabels[i]->setBuddy(FFields[i]);
    fields->addWidget(FFieldLabels[i], 1, i * 2);
    fields->addWidget(FFields[i], 1, i * 2 + 1);
    // The filter sees focus entering a field, and eventFilter makes that field the one Alt+arrows
    // step.
    FFields[i]->installEventFilter(this);
    // Index i is the field's TSpacingField: 0 left bearing, 1 advance, 2 right bearing, the order
    // ShowSelection fills them in.
    const auto field = TSpacingField(i);
    // Enter commits only the field it was pressed in; leaving a field commits nothing.
    connect(FFields[i], &QLineEdit::returnPressed, this, [this, field] { CommitGlyphField(field); });
  }
  auto* kerningLabel = new QLabel(QStringLiteral("&Kerning:"), this);
  FKerning = new TvnxExtendedSpinEdit(this);
  FKerning->setObjectName(QStringLiteral("seKerning"));
  FKerning->SetDigits(0);
  FKerning->SetMinValue(-32768);
  FKerning->SetMaxValue(32767);
  FKerning->setMaximumWidth(90);
  FKerning->SetAllowEmpty(true);
  kerningLabel->setBuddy(FKerning);
  connect(FKerning, &QLineEdit::returnPressed, this, [this] { CommitKerning(); });
  FKerningTable = new QLabel(this);
  FKerningTable->setObjectName(QStringLiteral("lbKerningTable"));
  FKerningTable->setWordWrap(true);
  fields->addWidget(kerningLabel, 2, 0);
  fields->addWidget(FKerning, 2, 1);
  fields->addWidget(FKerningTable, 2, 2, 1, 6);
  fields->setColumnStretch(7, 1);
  layout->addLayout(fields);
  FNotice = new QLabel(this);
  FNotice->setObjectName(QStringLiteral("lbMetricsNotice"));
  FNotice->setWordWrap(true);
  FNotice->hide();
  layout->addWidget(FNotice);

  // Editing the text lays the line out again; a new size only repaints it, because the layout is
  // kept in font units.
  connect(FText, &QLineEdit::textChanged, this, [this] { Reshape(); });
  connect(FSize, &QLineEdit::textChanged, this, [this] { RenderLine(); });
  // Each state change the overview reports runs FontChanged, so the line follows edits made
  // anywhere.
  connect(&Overview, &TFontWindow::stateChanged, this, &TMetricsForm::FontChanged);
  resize(720, 320);
  // Runs last, once every widget that Reshape and ShowSelection touch exists.
  FontChanged();
}

TMetricsForm::~TMetricsForm() = default;

TvnxExtendedSpinEdit* TMetricsForm::Field(TSpacingField F) const { return FFields[int(F)]; }

QWidget* TMetricsForm::LineView() const { return FView; }

// Builds its own name source and name index on Font and hands both to MetricsTextOfGlyphs as
// callbacks, so no window is needed.
QString TMetricsForm::TextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  const TShapingFont names(Font);
  TGlyphNameIndex index(Font);
  return QString::fromStdU16String(MetricsTextOfGlyphs(
      Font, Glyphs, [&names](int G) { return names.GlyphName(uint32_t(G)); },
      [&index](const std::string& Name) { return index(Name); }));
}

void TMetricsForm::UpdateTitle() {
  // "[*]" is the place where Qt shows the modified mark that setWindowModified sets.
  setWindowTitle(QFileInfo(QString::fromStdString(FManager.FileName())).fileName() +
                 QStringLiteral(" - Metrics[*]"));
  setWindowModified(FManager.IsModified());
}

void TMetricsForm::FontChanged() {
  // A worker is changing the font: the last picture stays, nothing is read
  // until it hands the font back (it tells no window when).
  if (FManager.FontOwnedByWorker()) {
    // FStale lets only one retry timer be pending at a time: the first call starts it, later calls
    // only set the flag again, and each tick clears the flag and tries again, so the check repeats
    // every 100 ms until the worker lets go.
    if (!FStale) QTimer::singleShot(100, this, [this] {
        FStale = false;
        FontChanged();
      });
    FStale = true;
    return;
  }
  UpdateTitle();
  Reshape();
}

void TMetricsForm::Reshape() {
  // Hands over to FontChanged, which starts the wait for the worker.
  if (FManager.FontOwnedByWorker()) return FontChanged();
  QString notice;
  try {
    TGlyphNameIndex index(FManager.Font());
    const TMetricsText text = ParseMetricsText(FText->text().toStdU16String(),
                                               [&index](const std::string& Name) { return index(Name); });
    // Typed glyphs meet their neighbours outside the shaper: their pairs
    // take the value this window edits.
    const TPairValue pairValue = [this](int Left, int Right) {
      // A pair whose value cannot be read is laid out unkerned rather than failing the whole line.
      try {
        return FManager.KerningPairValue(Left, Right);
      } catch (const std::exception&) {
        return 0;  // told when the pair is selected
      }
    };
    // FLine is replaced as a whole; the selection indices kept from the old line are checked
    // against it just below.
    FLine = LayoutMetricsLine(*FShaper, FManager.Font(), text.Items, {}, pairValue);
    QStringList unknown;
    for (const std::string& name : text.UnknownNames) unknown << QString::fromStdString(name);
    if (!unknown.isEmpty())
      notice = QStringLiteral("No glyph is named %1; it is left out of the line (type // for a slash).")
                   .arg(unknown.join(QStringLiteral(", ")));
  } catch (const std::exception& e) {
    // On any error the line is left empty and the error's text becomes the notice.
    FLine = {};
    notice = QString::fromUtf8(e.what());
  }
  // Example: the line shrinks from 5 glyphs to 3; glyph 4 is dropped, pair 2 is dropped because 2
  // + 1 >= 3, and pair 1 stays.
  if (FSelectedGlyph >= int(FLine.Glyphs.size())) FSelectedGlyph = -1;
  if (FSelectedPair + 1 >= int(FLine.Glyphs.size())) FSelectedPair = -1;
  FNotice->setText(notice);
  FNotice->setVisible(!notice.isEmpty());
  RenderLine();
  ShowSelection();
}

// Pixels per font unit at the point size, taking 96 pixels to 72 points: 72 points on 1000 units
// per em gives 72 * 96 / 72000 = 0.096. Returns 0 with no head table or no units per em, and
// ClickAt then ignores clicks.
double TMetricsForm::Scale() const {
  const TTableHead* head = FManager.Font().Head();
  if (!head || head->unitsPerEm == 0) return 0;
  return std::clamp(double(FSize->Value()), 6.0, 1000.0) * 96.0 / (72.0 * head->unitsPerEm);
}

// Rounds to the nearest pixel: 500 units at 0.096 are 48 pixels, plus the margin is 64.
int TMetricsForm::XOfUnits(double Units) const { return kMargin + int(std::lround(Units * Scale())); }

void TMetricsForm::RenderLine() {
  if (FManager.FontOwnedByWorker()) return;
  const TTrueTypeFont& font = FManager.Font();
  const double scale = Scale();
  const TTableHhea* hhea = font.Hhea();
  const TTableHead* head = font.Head();
  // Without a head table the em is taken as 1000; without hhea values of the right sign, the box
  // reaches 0.8 em up and 0.2 em down.
  const double em = head ? head->unitsPerEm : 1000;
  double ascender = hhea && hhea->ascender > 0 ? hhea->ascender : 0.8 * em;
  double descender = hhea && hhea->descender < 0 ? hhea->descender : -0.2 * em;
  // Example: ascender 800 at scale 0.096 is 76.8, rounded to 77, so the baseline sits at 93
  // pixels.
  const int baseline = kMargin + int(std::lround(ascender * scale));
  const int bottom = baseline + int(std::lround(-descender * scale));
  FBoxBottom = bottom;
  // At least 100 pixels wide, and tall enough for the boxes, the margin and the row of kerning
  // values.
  const QSize size(std::max(XOfUnits(double(FLine.Width)) + kMargin, 100), bottom + kMargin + kLabelRow);
  FView->setMinimumSize(size);
  const double dpr = devicePixelRatioF();
  // Grown to the viewport so the picture fills the visible area even for a short line; resizeEvent
  // draws it again.
  const QSize paper = size.expandedTo(FScroll->viewport()->size());
  // Sized in device pixels and tagged with the ratio, so the line stays sharp on high-density
  // screens.
  FPicture = QImage(paper * dpr, QImage::Format_RGB32);
  FPicture.setDevicePixelRatio(dpr);
  const QPalette pal = palette();
  FPicture.fill(pal.color(QPalette::Base));
  QPainter p(&FPicture);
  const QColor box = pal.color(QPalette::Mid);
  QColor tint = pal.color(QPalette::AlternateBase);
  const QColor text = pal.color(QPalette::Text);
  // A dark palette takes lighter ink and kerning colours, so both stay readable.
  const bool dark = pal.color(QPalette::Base).lightness() < 128;
  const QColor ink = dark ? QColor(110, 170, 255) : QColor(0, 90, 200);
  const QColor kerning = dark ? QColor(255, 130, 110) : QColor(190, 30, 20);
  p.setPen(QPen(box, 1, Qt::DotLine));
  p.drawLine(0, baseline, paper.width(), baseline);
  QFont small = QWidget::font();
  small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
  p.setFont(small);
  // Neighbouring advance boxes alternate between two fills so their edges can be told apart.
  for (size_t i = 0; i < FLine.Glyphs.size(); ++i) {
    const TMetricsGlyph& g = FLine.Glyphs[i];
    const int l = XOfUnits(double(g.Origin)), r = XOfUnits(double(g.Origin + g.HmtxAdvance));
    const QRect advance(QPoint(l, kMargin), QPoint(r - 1, bottom));
    p.fillRect(advance, i % 2 ? tint : pal.color(QPalette::Base));
    p.setPen(QPen(box, 1));
    p.drawRect(advance);
    // The glyph's vertical offset from layout lifts both its ink box and, below, its outline.
    const double y = baseline - double(g.OffsetY) * scale;
    if (g.HasInk) {
      p.setPen(QPen(ink, 1, Qt::DashLine));
      p.drawRect(QRectF(QPointF(XOfUnits(double(g.Origin) + g.Ink.XMin), y - g.Ink.YMax * scale),
                        QPointF(XOfUnits(double(g.Origin) + g.Ink.XMax), y - g.Ink.YMin * scale)));
    }
  }
  p.setRenderHint(QPainter::Antialiasing);
  // Outlines go in a second pass, after every box, so that no later box covers the ink of an
  // earlier glyph that overhangs it.
  for (const TMetricsGlyph& g : FLine.Glyphs)
    DrawGlyphOutline(p, *font.Outlines.Items(size_t(g.Glyph)), scale, kMargin + double(g.Origin) * scale,
                     baseline - double(g.OffsetY) * scale, text);
  // The kerning the shaper applied between each glyph and the next.
  p.setPen(kerning);
  for (size_t i = 0; i + 1 < FLine.Glyphs.size(); ++i) {
    const TMetricsPair pair = LogicalPair(FLine, i);
    // The applied kerning is the first glyph's laid-out advance less its hmtx advance: 560 against
    // 600 is labelled -40.
    const int k = FLine.Glyphs[pair.First].Advance - FLine.Glyphs[pair.First].HmtxAdvance;
    // Nothing is written where no kerning was applied or where the second glyph has no advance.
    if (k == 0 || FLine.Glyphs[pair.Second].Advance == 0) continue;
    const int x = XOfUnits(double(FLine.Glyphs[i + 1].Pen));
    // Each label is centred under the pair's boundary in an 80-pixel cell.
    p.drawText(QRect(x - 40, bottom + 2, 80, kLabelRow - 2), Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
  }
  p.end();
  // The view only copies FPicture when it paints, so it is asked to repaint here.
  FView->update();
}

QImage TMetricsForm::Picture() const { return FView->Compose(); }

QPoint TMetricsForm::GlyphPoint(size_t Index) const {
  const TMetricsGlyph& g = FLine.Glyphs.at(Index);
  // The middle of the laid-out advance, with a negative advance counted as 0, and 10 pixels below
  // the top of the boxes.
  return {XOfUnits(double(g.Pen) + std::max(g.Advance, 0) / 2.0), kMargin + 10};
}

QPoint TMetricsForm::PairPoint(size_t Index) const {
  return {XOfUnits(double(FLine.Glyphs.at(Index + 1).Pen)), kMargin + 10};
}

void TMetricsForm::ClickAt(QPoint Position) {
  const double scale = Scale();
  if (scale <= 0 || FManager.FontOwnedByWorker()) return;
  // The pixel is turned back into font units, and the pair reach with it, before the line is
  // hit-tested.
  const TMetricsHit hit =
      HitTestMetricsLine(FLine, (Position.x() - kMargin) / scale, kPairReach / scale);
  // The hit sets at most one of the two selections; a miss clears both.
  FSelectedGlyph = hit.Kind == TMetricsHit::Glyph ? int(hit.Index) : -1;
  FSelectedPair = hit.Kind == TMetricsHit::Pair ? int(hit.Index) : -1;
  ShowSelection();
  FView->update();
}

void TMetricsForm::ShowSelection() {
  const bool glyph = FSelectedGlyph >= 0, pair = FSelectedPair >= 0;
  // Texts change while the fields are enabled: a disabled field keeps the
  // text it had.
  for (TvnxExtendedSpinEdit* f : FFields) f->setEnabled(true);
  FKerning->setEnabled(true);
  for (int i = 0; i < 3; ++i) {
    QFont f = FFieldLabels[i]->font();
    // The bold label marks the field that Alt+Left/Right step.
    f.setBold(glyph && i == int(FCurrentField));
    FFieldLabels[i]->setFont(f);
  }
  bool kerningReadable = pair;
  QString label;
  if (glyph) {
    const int g = FLine.Glyphs[size_t(FSelectedGlyph)].Glyph;
    // The values come from the font rather than from the line, so they show what is stored now.
    const TGlyphSpacing s = GlyphSpacing(FManager.Font(), g);
    FFields[0]->SetValue(s.LeftSideBearing);
    FFields[1]->SetValue(s.AdvanceWidth);
    FFields[2]->SetValue(s.RightSideBearing);
    label = QStringLiteral("Glyph %1 %2").arg(QString::fromStdString(FManager.GlyphIndexText(g)),
                                              QString::fromStdString(FShaper->GlyphName(uint32_t(g))));
    if (FLine.Glyphs[size_t(FSelectedGlyph)].Placed) label += QStringLiteral(" (typed by name: placed as it is)");
  } else {
    for (TvnxExtendedSpinEdit* f : FFields) f->setText(QString());
  }
  FKerningTable->clear();
  if (pair) {
    const TMetricsPair logical = LogicalPair(FLine, size_t(FSelectedPair));
    const int l = FLine.Glyphs[logical.First].Glyph, r = FLine.Glyphs[logical.Second].Glyph;
    label = QStringLiteral("Pair %1 %2").arg(QString::fromStdString(FShaper->GlyphName(uint32_t(l))),
                                             QString::fromStdString(FShaper->GlyphName(uint32_t(r))));
    // The pair is named in the order of the text, as kerning tables keep it.
    if (FLine.RightToLeft) label += QStringLiteral(" (right to left: the first is on the right)");
    try {
      const int value = FManager.KerningPairValue(l, r);
      FKerning->SetValue(value);
      // The text names where the value lives, as KerningInGpos reports it.
      QString where = FManager.KerningInGpos() ? QStringLiteral("in GPOS (what applications use)")
                                               : QStringLiteral("in the kern table");
      // The shaper may kern this pair through something the edit does not
      // reach (a lookup of another script, the kern table behind GPOS):
      // say so rather than let a change seem to do nothing.
      const TMetricsGlyph& first = FLine.Glyphs[logical.First];
      // Compared with what the line applied, so the label tells when the displayed value is not
      // the one in effect.
      const int applied = first.Advance - first.HmtxAdvance;
      if (applied != value)
        where += QStringLiteral("; the line applies %1 here, from kerning this field does not change").arg(applied);
      FKerningTable->setText(where);
    } catch (const std::exception& e) {
      // A pair whose value cannot be read leaves the field empty and disabled, and the error's
      // text takes its place.
      FKerning->setText(QString());
      kerningReadable = false;
      FKerningTable->setText(QString::fromUtf8(e.what()));
    }
  } else {
    FKerning->setText(QString());
  }
  if (!glyph && !pair)
    label = FLine.Glyphs.empty() ? QStringLiteral("Type a text to space.")
                                 : QStringLiteral("Click a glyph to space it, or the place between two glyphs to "
                                                  "kern them.");
  FSelectionLabel->setText(label);
  // Enabled only after every text is set, following the comment above.
  for (TvnxExtendedSpinEdit* f : FFields) f->setEnabled(glyph);
  FKerning->setEnabled(kerningReadable);
}

bool TMetricsForm::HandleKey(QKeyEvent* Event) {
  const int key = Event->key();
  // Only Left and Right are used; Ctrl or Meta gives the key back. Shift makes the step 10, so
  // Shift+Left with a pair selected steps its kerning by -10.
  if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
  // The keypad flag is dropped so that the arrows of the number pad act the same.
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const int delta = (key == Qt::Key_Right ? 1 : -1) * (mods & Qt::ShiftModifier ? 10 : 1);
  // Alt steps the glyph's current field, no Alt steps the pair; a key that matches no selection is
  // not used.
  if ((mods & Qt::AltModifier) && FSelectedGlyph >= 0) return StepGlyph(delta), true;
  if (!(mods & Qt::AltModifier) && FSelectedPair >= 0) return StepKerning(delta), true;
  return false;
}

void TMetricsForm::keyPressEvent(QKeyEvent* Event) {
  // Alt+Left/Right typed in a field reach the window: they step the glyph.
  if ((Event->modifiers() & Qt::AltModifier) && HandleKey(Event)) return Event->accept();
  QWidget::keyPressEvent(Event);
}

bool TMetricsForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Focus entering one of the three fields makes it current and bolds its label; the event itself
  // goes on unchanged.
  if (Event->type() == QEvent::FocusIn)
    for (int i = 0; i < 3; ++i)
      if (Watched == FFields[i] && FCurrentField != TSpacingField(i)) {
        FCurrentField = TSpacingField(i);
        ShowSelection();
      }
  return QWidget::eventFilter(Watched, Event);
}

void TMetricsForm::StepGlyph(int Delta) {
  if (FManager.FontOwnedByWorker()) return;
  // Starts from the value stored in the font, not from the field's text, so a half-typed field
  // does not move the step.
  const TGlyphSpacing s = GlyphSpacing(FManager.Font(), FLine.Glyphs[size_t(FSelectedGlyph)].Glyph);
  const int64_t now = FCurrentField == TSpacingField::LeftSideBearing ? s.LeftSideBearing
                      : FCurrentField == TSpacingField::AdvanceWidth  ? s.AdvanceWidth
                                                                      : s.RightSideBearing;
  ApplyGlyphField(FCurrentField, now + Delta);
}

void TMetricsForm::StepKerning(int Delta) {
  if (FManager.FontOwnedByWorker()) return;
  const TMetricsPair logical = LogicalPair(FLine, size_t(FSelectedPair));
  const TMetricsGlyph& l = FLine.Glyphs[logical.First];
  const TMetricsGlyph& r = FLine.Glyphs[logical.Second];
  int now = 0;
  try {
    // A pair whose value cannot be read is reported and left as it is.
    now = FManager.KerningPairValue(l.Glyph, r.Glyph);
  } catch (const std::exception& e) {
    return Tell(QString::fromUtf8(e.what()));
  }
  ApplyKerning(int64_t(now) + Delta);
}

void TMetricsForm::CommitGlyphField(TSpacingField F) {
  TvnxExtendedSpinEdit* field = FFields[int(F)];
  // Nothing happens without a selected glyph or with an unedited field.
  if (FSelectedGlyph < 0 || !field->Edited()) return;
  // Stops when RefuseFieldOutOfRange returns true.
  if (RefuseFieldOutOfRange(this)) return;
  const std::optional<long double> typed = field->TypedValue();
  if (!typed) return ShowSelection();  // nothing typed: the value stands
  // A typed value is rounded to the nearest integer: 12.5 becomes 13.
  ApplyGlyphField(F, std::llround(double(*typed)));
}

void TMetricsForm::CommitKerning() {
  // The same steps as CommitGlyphField, for the pair's kerning.
  if (FSelectedPair < 0 || !FKerning->Edited()) return;
  if (RefuseFieldOutOfRange(this)) return;
  const std::optional<long double> typed = FKerning->TypedValue();
  if (!typed) return ShowSelection();
  ApplyKerning(std::llround(double(*typed)));
}

void TMetricsForm::ApplyGlyphField(TSpacingField F, int64_t Value) {
  const int g = FLine.Glyphs[size_t(FSelectedGlyph)].Glyph;
  try {
    // RespaceGlyph turns the one changed field into the two values the font stores, left bearing
    // and advance, so a new right bearing reaches the font through them.
    const TGlyphSpacing target = RespaceGlyph(GlyphSpacing(FManager.Font(), g), F, Value);
    // A false return refills the fields from the font, so they do not keep a value that was not
    // stored.
    if (!FManager.SetGlyphMetrics(g, target.LeftSideBearing, target.AdvanceWidth)) ShowSelection();
  } catch (const std::exception& e) {
    ShowSelection();
    Tell(QString::fromUtf8(e.what()));
  }
}

void TMetricsForm::ApplyKerning(int64_t Value) {
  // The pair is written in the order of the text, whichever side of the line its glyphs are drawn
  // on.
  const TMetricsPair logical = LogicalPair(FLine, size_t(FSelectedPair));
  const int l = FLine.Glyphs[logical.First].Glyph, r = FLine.Glyphs[logical.Second].Glyph;
  try {
    if (!FManager.SetKerningPair(l, r, Value)) ShowSelection();
  } catch (const std::exception& e) {
    ShowSelection();
    // The fields are refilled before the message, so they show the stored values while it is read.
    Tell(QString::fromUtf8(e.what()));
  }
}

void TMetricsForm::Tell(const QString& Message) {
  // A display set through SetMessageDisplay takes the place of the warning box.
  if (MessageDisplay()) return MessageDisplay()(this, Message);
  QMessageBox::warning(this, QStringLiteral("Metrics"), Message);
}

void TMetricsForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The picture covers the whole view, whatever the window's size.
  RenderLine();
}

void TMetricsForm::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The colours are drawn into FPicture, so a palette change needs a new picture.
  if (Event->type() == QEvent::PaletteChange) RenderLine();
}

void TMetricsForm::closeEvent(QCloseEvent* Event) {
  // closing is emitted before the base class handles the close.
  emit closing();
  QWidget::closeEvent(Event);
}

}  // namespace tsy
