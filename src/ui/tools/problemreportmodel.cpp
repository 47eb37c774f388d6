#include "tools/problemreportmodel.h"

#include <QFileDialog>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

#include "application/tsyapplication.h"
#include "fontfile/stream.h"

namespace tsy {

TProblemReportModel::TProblemReportModel(QObject* Parent) : QAbstractItemModel(Parent) {}

void TProblemReportModel::SetRoot(const TRecurReportList* Root) {
  beginResetModel();
  FRoot = Root;
  FInfo.clear();
  if (FRoot) Collect(*FRoot);
  endResetModel();
}

void TProblemReportModel::Collect(const TRecurReportList& N) {
  for (int i = 0; i < N.Count(); ++i) {
    const TRecurReportList& child = N.Items(i);
    FInfo[&child] = {&N, i};
    Collect(child);
  }
}

const TRecurReportList& TProblemReportModel::Node(const QModelIndex& Index) const {
  return Index.isValid() ? *static_cast<const TRecurReportList*>(Index.internalPointer()) : *FRoot;
}

QModelIndex TProblemReportModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (!FRoot || Column != 0 || Row < 0) return {};
  const TRecurReportList& p = Node(Parent);
  if (Row >= p.Count()) return {};
  return createIndex(Row, 0, const_cast<TRecurReportList*>(&p.Items(Row)));
}

QModelIndex TProblemReportModel::parent(const QModelIndex& Index) const {
  if (!Index.isValid()) return {};
  const auto it = FInfo.find(&Node(Index));
  if (it == FInfo.end() || it->second.Parent == FRoot) return {};
  const TRecurReportList* parent = it->second.Parent;
  return createIndex(FInfo.at(parent).Row, 0, const_cast<TRecurReportList*>(parent));
}

int TProblemReportModel::rowCount(const QModelIndex& Parent) const {
  if (!FRoot || Parent.column() > 0) return 0;
  return Node(Parent).Count();
}

int TProblemReportModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TProblemReportModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return {};
  const TRecurReportList& n = Node(Index);
  switch (Role) {
    case Qt::DisplayRole: return QString::fromLatin1(n.Text.c_str());
    case Qt::DecorationRole: return ReportIcon(n.ImageIndex);
    case GlyphIndexRole: return n.GlyphIndex;
    default: return {};
  }
}

QIcon ReportIcon(int ImageIndex) {
  // A coloured badge per kind of finding; detail lines get a small dot.
  struct TBadge {
    QColor Colour;
    const char* Letter;
  };
  static const TBadge badges[] = {
      {QColor(0x80, 0x80, 0x80), ""},   // detail
      {QColor(0x20, 0x60, 0xC0), "G"},  // glyph
      {QColor(0xC0, 0x60, 0x00), "D"},  // duplicate components or contours
      {QColor(0x90, 0x40, 0xB0), "E"},  // empty or small
      {QColor(0x00, 0x90, 0x90), "X"},  // off-curve extremes
      {QColor(0x50, 0x90, 0x20), "R"},  // redundant points
      {QColor(0xB0, 0x80, 0x00), "K"},  // duplicate knots
      {QColor(0xD0, 0x20, 0x20), "I"},  // intersections
      {QColor(0x40, 0x40, 0xA0), "W"},  // wrong direction
      {QColor(0x70, 0x70, 0x70), "?"},  // not run
  };
  const int i = ImageIndex >= 0 && ImageIndex < 10 ? ImageIndex : 0;
  // Drawn once: the view asks for an icon on every row it paints.
  static QIcon made[10];
  if (made[i].isNull()) made[i] = BadgeIcon(badges[i].Colour, QString::fromLatin1(badges[i].Letter));
  return made[i];
}

QIcon BadgeIcon(const QColor& Colour, const QString& Letter) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Colour);
  if (Letter.isEmpty()) {
    p.drawEllipse(QRectF(5, 5, 6, 6));
  } else {
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letter);
  }
  p.end();
  return QIcon(picture);
}

void ExpandGlyphNodes(QTreeView* View) {
  QAbstractItemModel* model = View->model();
  const int rows = model->rowCount();
  for (int r = 0; r < rows; ++r) View->expand(model->index(r, 0));
}

namespace {
TReportSaveName& ReportSaveName() {
  static TReportSaveName dialog;
  return dialog;
}
}  // namespace

TReportSaveName SetReportSaveNameDialog(TReportSaveName Dialog) {
  TReportSaveName previous = std::move(ReportSaveName());
  ReportSaveName() = std::move(Dialog);
  return previous;
}

bool SaveReportAsText(QWidget* Parent, const QString& Proposed, const TRecurReportList& Root) {
  QString name;
  if (ReportSaveName()) {
    name = ReportSaveName()(Parent, Proposed);
  } else {
    QFileDialog dialog(Parent, QStringLiteral("Save As"), Proposed,
                       QStringLiteral("Text File (*.txt);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(Proposed);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) name = dialog.selectedFiles().first();
  }
  if (name.isEmpty()) return false;
  try {
    SaveReportFile(name, Root);
  } catch (const std::exception& e) {
    TTsyApplication::ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void SaveReportFile(const QString& FileName, const TRecurReportList& Root) {
  const std::string text = ReportText(Root);
  WriteFileAtomically(FileName.toStdString(), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace tsy
