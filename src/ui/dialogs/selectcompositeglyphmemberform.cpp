#include "dialogs/selectcompositeglyphmemberform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/checkednumber.h"
#include "controls/glyphdrawing.h"
#include "controls/manualpage.h"
#include "controls/spinbutton.h"
#include "dialogs/dialogtableeditor.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "document/platformlines.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/hmtx.h"
#include "glyphgrid/glyphcellpainter.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

constexpr int kCaptionHeight = 15;

TSelectCompositeGlyphMemberForm::TMessage& MessageHandler() {
  static TSelectCompositeGlyphMemberForm::TMessage handler;
  return handler;
}

QColor Mix(const QColor& A, const QColor& B) {
  return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

// A number field with up and down buttons, as in the Find window.
QLineEdit* NumberRow(QWidget* Parent, QFormLayout* Form, const QString& Caption) {
  auto* row = new QHBoxLayout;
  auto* field = new QLineEdit(QStringLiteral("0"), Parent);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  auto* up = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arUp, Parent);
  auto* down = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arDown, Parent);
  up->setFixedSize(16, 11);
  down->setFixedSize(16, 11);
  spin->addWidget(up);
  spin->addWidget(down);
  row->addWidget(field, 1);
  row->addLayout(spin);
  auto step = [field](int Delta) {
    const int64_t value = int64_t(ParseCheckedNumber(field->text().toStdString()).value_or(0)) + Delta;
    field->setText(QString::number(std::clamp<int64_t>(value, 0, 0x10FFFF)));
  };
  QObject::connect(up, &TvnxTimerSpeedButton::clicked, field, [step] { step(1); });
  QObject::connect(down, &TvnxTimerSpeedButton::clicked, field, [step] { step(-1); });
  auto* label = new QLabel(Caption, Parent);
  label->setBuddy(field);
  Form->addRow(label, row);
  return field;
}

}  // namespace

// ---- Grid

TMemberChooserGrid::TMemberChooserGrid(TSelectCompositeGlyphMemberForm& Form, const TTrueTypeFontManager& Manager,
                                       QWidget* Parent)
    : QAbstractScrollArea(Parent), FForm(Form), FManager(Manager) {
  TRegistrySettings& s = TRegistrySettings::Instance();
  FShowCaption = s.OverviewShowCaption();
  FCellWidth = std::max(8, int(s.OverviewSingleWidth()));
  FCellHeight = std::max(8, int(s.OverviewSingleHeight())) + (FShowCaption ? kCaptionHeight : 0);
  const TTrueTypeFont& font = Manager.Font();
  if (FShowCaption) FCaptions = BuildGlyphCaptions(font, s.GlyphCaptionType(), s.ValueHexadecimal());
  FTypes = BuildGlyphTypes(font);
  FMapped = BuildMappedGlyphs(font);
  setFocusPolicy(Qt::StrongFocus);
  verticalScrollBar()->setSingleStep(1);
  setMinimumHeight(FCellHeight * 2 + 4);
}

int TMemberChooserGrid::Columns() const { return std::max(1, (viewport()->width() - 1) / FCellWidth); }

int TMemberChooserGrid::Rows() const {
  const int n = int(FManager.Font().GlyphCount());
  return n <= 0 ? 0 : (n - 1) / Columns() + 1;
}

int TMemberChooserGrid::TopRow() const { return verticalScrollBar()->value(); }

void TMemberChooserGrid::UpdateScrollBar() {
  const int visible = std::max(1, viewport()->height() / FCellHeight);
  verticalScrollBar()->setRange(0, std::max(0, Rows() - visible));
  verticalScrollBar()->setPageStep(visible);
  viewport()->update();
}

QRect TMemberChooserGrid::CellRect(int Glyph) const {
  const int columns = Columns();
  return QRect((Glyph % columns) * FCellWidth, (Glyph / columns - TopRow()) * FCellHeight, FCellWidth, FCellHeight);
}

int TMemberChooserGrid::GlyphAt(QPoint P) const {
  if (P.x() < 0 || P.y() < 0) return -1;
  const int column = P.x() / FCellWidth;
  if (column >= Columns()) return -1;
  const int glyph = (P.y() / FCellHeight + TopRow()) * Columns() + column;
  return glyph < int(FManager.Font().GlyphCount()) ? glyph : -1;
}

void TMemberChooserGrid::ShowGlyph(int Glyph) {
  const int row = Glyph / Columns();
  const int visible = std::max(1, viewport()->height() / FCellHeight);
  if (row < TopRow() || row > TopRow() + visible - 1) verticalScrollBar()->setValue(row);
  viewport()->update();
}

void TMemberChooserGrid::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollBar();
}

void TMemberChooserGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TMemberChooserGrid::mousePressEvent(QMouseEvent* Event) {
  setFocus();
  const int glyph = GlyphAt(Event->position().toPoint());
  if (glyph >= 0) emit cellSelected(glyph);
}

void TMemberChooserGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  const int glyph = GlyphAt(Event->position().toPoint());
  if (glyph >= 0) emit cellDoubleClicked(glyph);
}

void TMemberChooserGrid::keyPressEvent(QKeyEvent* Event) {
  const int n = int(FManager.Font().GlyphCount());
  int glyph = std::max(0, FForm.Chosen());
  switch (Event->key()) {
    case Qt::Key_Left: --glyph; break;
    case Qt::Key_Right: ++glyph; break;
    case Qt::Key_Up: glyph -= Columns(); break;
    case Qt::Key_Down: glyph += Columns(); break;
    case Qt::Key_Home: glyph = 0; break;
    case Qt::Key_End: glyph = n - 1; break;
    default:
      // Typing a glyph's name, its character or U+XXXX jumps to it.
      if (!Event->text().isEmpty() && Event->text().at(0).isPrint() &&
          !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        glyph = FSearch.Type(FManager.Font(), Event->text());
        if (glyph < 0) return;
        break;
      }
      QAbstractScrollArea::keyPressEvent(Event);
      return;
  }
  // A cell past the last glyph cannot be selected.
  if (glyph < 0 || glyph >= n) return;
  ShowGlyph(glyph);
  emit cellSelected(glyph);
}

void TMemberChooserGrid::paintEvent(QPaintEvent* Event) {
  QPainter p(viewport());
  p.fillRect(Event->rect(), palette().color(QPalette::Base));
  const int n = int(FManager.Font().GlyphCount());
  const int columns = Columns();
  const int first = TopRow() * columns;
  const int last = std::min(n - 1, (TopRow() + viewport()->height() / FCellHeight + 1) * columns + columns - 1);
  for (int g = first; g <= last; ++g) {
    const QRect cell = CellRect(g);
    if (!cell.intersects(Event->rect())) continue;
    p.save();
    try {
      PaintCell(p, g, cell);
    } catch (...) {
      // A glyph that cannot be drawn leaves its cell as far as it got.
    }
    p.restore();
  }
}

void TMemberChooserGrid::PaintCell(QPainter& P, int Glyph, const QRect& Cell) {
  const QColor window = palette().color(QPalette::Base);
  const QColor ink = palette().color(QPalette::Text);
  const bool chosen = Glyph == FForm.Chosen();
  const QRect frame = Cell.adjusted(1, 1, -1, -1);
  P.fillRect(frame, chosen ? ink : window);
  const QRect content = frame.adjusted(2, 2, -2, -2);
  QRect area = content;
  if (FShowCaption) {
    const QRect band(content.left(), content.top(), content.width(), kCaptionHeight);
    P.fillRect(band, palette().color(QPalette::Button));
    P.setPen(ink);
    P.drawRect(band.adjusted(0, 0, -1, -1));
    const QColor color = GlyphTypeColor(FTypes[size_t(Glyph)]);
    const int x = band.left() + 1, y = band.top() + 3;
    if (!FMapped[size_t(Glyph)]) {
      // No character leads to this glyph: a small raised square.
      P.fillRect(QRect(x, y, 9, 9), palette().color(QPalette::Button));
      P.setPen(Qt::white);
      P.drawLine(x, y, x + 8, y);
      P.drawLine(x, y, x, y + 8);
      P.setPen(QColor(0x80, 0x80, 0x80));
      P.drawLine(x + 1, y + 8, x + 8, y + 8);
      P.drawLine(x + 8, y + 1, x + 8, y + 8);
    } else {
      const QColor light = Mix(color, Qt::white), dark = Mix(color, Qt::black);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -(2 - std::abs(dy)); dx <= 2 - std::abs(dy); ++dx) {
          P.setPen(dx + dy < 0 ? light : dx + dy > 0 ? dark : color);
          P.drawPoint(x + 4 + dx, y + 4 + dy);
        }
    }
    QFont font = P.font();
    font.setPixelSize(10);
    P.setFont(font);
    P.setPen(color);
    const QString text =
        ShortenCaption(QString::fromStdString(FCaptions[size_t(Glyph)]), FCellWidth - 22, QFontMetrics(font));
    P.drawText(QRect(band.left() + 11, band.top() + 1, band.width() - 12, kCaptionHeight - 1),
               Qt::AlignLeft | Qt::AlignTop, text);
    area.setTop(band.top() + kCaptionHeight - 1);
  }
  P.fillRect(area, chosen ? kOverviewNavy : window);
  P.setPen(ink);
  P.drawRect(area.adjusted(0, 0, -1, -1));
  // Straight onto the grid: 0.65 of the area's height to the em, the
  // baseline a quarter of the height above the bottom.
  const TTrueTypeFont& font = FManager.Font();
  const double s = GlyphScale(font, area.height() * 0.65);
  if (s <= 0) return;
  const TOutlineBase* outline = font.Outlines.Items(size_t(Glyph));
  const double originX = area.left() + 8;  // the glyph's origin is x = 0 of its points
  const double baseline = area.bottom() - std::nearbyint(0.25 * area.height());
  P.setClipRect(area);
  // On navy the glyph takes the window colour, unless a dark palette makes
  // that colour too dark to read there (the overview's rule).
  const QColor chosenInk = window.lightness() > 127 ? window : ink;
  DrawGlyphOutline(P, *outline, s, originX, baseline, chosen ? chosenInk : ink);
}

// ---- Dialog

TSelectCompositeGlyphMemberForm::TMessage TSelectCompositeGlyphMemberForm::SetMessageHandler(TMessage Handler) {
  TMessage previous = std::move(MessageHandler());
  MessageHandler() = std::move(Handler);
  return previous;
}

TSelectCompositeGlyphMemberForm::TSelectCompositeGlyphMemberForm(const TTrueTypeFontManager& Manager, int G,
                                                                 QWidget* Parent)
    : QDialog(Parent), FManager(Manager), FGlyph(G) {
  setWindowTitle(QStringLiteral("Select Composite Glyph Member"));
  setMinimumWidth(438);
  setSizeGripEnabled(true);
  const std::vector<int32_t> users = Manager.GlyphUsers(G);
  FUsers.insert(users.begin(), users.end());
  auto* layout = new QVBoxLayout(this);
  FGrid = new TMemberChooserGrid(*this, Manager, this);
  layout->addWidget(FGrid, 1);

  FPages = new QTabWidget(this);
  auto* namePage = new QWidget(FPages);
  auto* nameForm = new QFormLayout(namePage);
  FName = new QLineEdit(namePage);
  nameForm->addRow(QStringLiteral("&Part of Postscript Name:"), FName);
  FFindName = new QPushButton(QStringLiteral("&Find Next"), namePage);
  nameForm->addRow(QString(), FFindName);
  FPages->addTab(namePage, QStringLiteral("Postscript Name"));

  auto* mappingPage = new QWidget(FPages);
  auto* mappingForm = new QFormLayout(mappingPage);
  FPlatform = new QComboBox(mappingPage);
  mappingForm->addRow(QStringLiteral("&Platform:"), FPlatform);
  FCode = NumberRow(mappingPage, mappingForm, QStringLiteral("C&ode:"));
  FFindMapping = new QPushButton(QStringLiteral("&Find"), mappingPage);
  mappingForm->addRow(QString(), FFindMapping);
  FPages->addTab(mappingPage, QStringLiteral("Mapping"));

  auto* indexPage = new QWidget(FPages);
  auto* indexForm = new QFormLayout(indexPage);
  FIndex = NumberRow(indexPage, indexForm, QStringLiteral("&Index:"));
  FFindIndex = new QPushButton(QStringLiteral("&Find"), indexPage);
  indexForm->addRow(QString(), FFindIndex);
  FPages->addTab(indexPage, QStringLiteral("Index"));
  layout->addWidget(FPages);

  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("selectcompositeglyphmember"));
  FOk = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);

  connect(FGrid, &TMemberChooserGrid::cellSelected, this, &TSelectCompositeGlyphMemberForm::ChooseCell);
  connect(FGrid, &TMemberChooserGrid::cellDoubleClicked, this, [this](int Glyph) {
    if (!IsAcceptable(Glyph)) return;
    FChosen = Glyph;
    accept();
  });
  connect(FName, &QLineEdit::textChanged, this, [this] { FFinder.Reset(); });
  connect(FFindName, &QPushButton::clicked, this, &TSelectCompositeGlyphMemberForm::FindNextName);
  connect(FFindMapping, &QPushButton::clicked, this, &TSelectCompositeGlyphMemberForm::FindMapping);
  connect(FFindIndex, &QPushButton::clicked, this, &TSelectCompositeGlyphMemberForm::FindIndex);
  // The grid makes OK the default button; a find field its find button.
  for (QWidget* w : std::initializer_list<QWidget*>{FGrid, FName, FCode, FIndex}) w->installEventFilter(this);

  // Preparation.
  FReady = true;
  const TTrueTypeFont& font = Manager.Font();
  FillPlatformLines(FInfo, FLines, font.Name(), font.Cmap());
  for (const TPlatformLine& line : FLines) FPlatform->addItem(QString::fromStdString(line.Text));
  if (FLines.empty())
    FFindMapping->setEnabled(false);
  else
    FPlatform->setCurrentIndex(0);
  TRegistrySettings& settings = TRegistrySettings::Instance();
  FPages->setCurrentIndex(std::clamp(int(settings.FindTabIndex()), 0, 2));
  const int line = DefaultPlatformIndex(settings, FLines);
  if (line >= 0) FPlatform->setCurrentIndex(line);
  UpdateOk();
  resize(560, 480);
}

bool TSelectCompositeGlyphMemberForm::IsAcceptable(int Glyph) const {
  return Glyph >= 0 && Glyph != FGlyph && size_t(Glyph) < FManager.Font().GlyphCount() && !FUsers.count(Glyph);
}

void TSelectCompositeGlyphMemberForm::UpdateOk() { FOk->setEnabled(IsAcceptable(FChosen)); }

void TSelectCompositeGlyphMemberForm::ChooseCell(int Glyph) {
  if (Glyph < 0 || size_t(Glyph) >= FManager.Font().GlyphCount()) return;
  FChosen = Glyph;
  FGrid->viewport()->update();
  UpdateOk();
}

void TSelectCompositeGlyphMemberForm::FocusGlyph(int Glyph) {
  const int n = int(FManager.Font().GlyphCount());
  if (n == 0) return;
  Glyph = std::clamp(Glyph, 0, n - 1);
  FGrid->ShowGlyph(Glyph);
  FChosen = Glyph;
  FGrid->viewport()->update();
  UpdateOk();
}

void TSelectCompositeGlyphMemberForm::Message(const QString& Text, bool Error) {
  ShowNotice(MessageHandler(), this, Text, Error);
}

void TSelectCompositeGlyphMemberForm::Report(int Glyph) {
  if (Glyph >= 0) {
    FocusGlyph(Glyph);
    return;
  }
  QApplication::beep();
  Message(QString::fromLatin1(kFinishedSearchingText), false);
  UpdateOk();
}

void TSelectCompositeGlyphMemberForm::FindNextName() {
  Report(FFinder.FindByName(FManager.Font(), FName->text().toStdString(), false, false));
}

void TSelectCompositeGlyphMemberForm::FindMapping() {
  const int line = FPlatform->currentIndex();
  if (line < 0 || size_t(line) >= FLines.size()) return;
  const std::optional<uint32_t> code = ParseCheckedNumber(FCode->text().toStdString());
  if (!code) {
    Message(QStringLiteral("\"%1\" is not a valid number.").arg(FCode->text()), true);
    return;
  }
  Report(FFinder.FindByCode(FManager.Font(), FLines[size_t(line)].Entry, *code));
}

void TSelectCompositeGlyphMemberForm::FindIndex() {
  const std::optional<uint32_t> index = ParseCheckedNumber(FIndex->text().toStdString());
  if (!index) {
    Message(QStringLiteral("\"%1\" is not a valid number.").arg(FIndex->text()), true);
    return;
  }
  try {
    const int glyph = FFinder.GoTo(FManager.Font(), *index);
    if (glyph >= 0) FocusGlyph(glyph);
  } catch (const std::exception& e) {
    Message(QString::fromStdString(e.what()), true);
  }
}

void TSelectCompositeGlyphMemberForm::SaveChoices() {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  settings.SetFindTabIndex(FPages->currentIndex());
  const int line = FPlatform->currentIndex();
  if (line >= 0 && size_t(line) < FLines.size()) {
    settings.SetFindPlatformID(FLines[size_t(line)].Entry.PlatformID);
    settings.SetFindPlatformSpecificEncodingID(FLines[size_t(line)].Entry.EncodingID);
  }
}

bool TSelectCompositeGlyphMemberForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn) {
    QPushButton* button = Watched == FGrid    ? FOk
                          : Watched == FName  ? FFindName
                          : Watched == FCode  ? FFindMapping
                          : Watched == FIndex ? FFindIndex
                                              : nullptr;
    if (button) button->setDefault(true);
  }
  return QDialog::eventFilter(Watched, Event);
}

bool AddCompositeGlyphMember(TTrueTypeFontManager& Manager, int G, QWidget* Parent) {
  if (G < 0 || size_t(G) >= Manager.Font().GlyphCount()) return false;
  int chosen = -1;
  {
    TSelectCompositeGlyphMemberForm dialog(Manager, G, Parent);
    if (TDialogTableEditor::RunModal(dialog) != QDialog::Accepted || !dialog.IsAcceptable(dialog.Chosen()))
      return false;
    dialog.SaveChoices();
    chosen = dialog.Chosen();
  }
  // A simple glyph takes no members; the command then records nothing.
  const bool takes = Manager.Font().Outlines.Items(size_t(G))->GetKind() != okSimple;
  Manager.AddCompositeGlyphMembers(G, {chosen});
  return takes;
}

}  // namespace tsy
