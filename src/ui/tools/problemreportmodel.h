#pragma once
// The problem report tree as a model for a tree view: one row per report
// node, read straight from the tree (the font report of a big font has tens
// of thousands of nodes, too many for an item per node).
#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <unordered_map>
#include <vector>

#include "validation/reporttree.h"

class QTreeView;
class QWidget;

namespace tsy {

class TProblemReportModel : public QAbstractItemModel {
  Q_OBJECT
public:
  // The glyph a glyph node stands for, -1 for other rows.
  static constexpr int GlyphIndexRole = Qt::UserRole + 1;

  explicit TProblemReportModel(QObject* Parent = nullptr);

  // Shows the tree below Root (not owned; it must outlive the model or be
  // replaced first). Null shows nothing.
  void SetRoot(const TRecurReportList* Root);
  const TRecurReportList* Root() const { return FRoot; }

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Index) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
  struct TNodeInfo {
    const TRecurReportList* Parent;
    int Row;
  };
  const TRecurReportList& Node(const QModelIndex& Index) const;
  void Collect(const TRecurReportList& Node);

  const TRecurReportList* FRoot = nullptr;
  // Where each node hangs, so parent() needs no search.
  std::unordered_map<const TRecurReportList*, TNodeInfo> FInfo;
};

// The icon of a report node's image index (0 a detail line, 1 a glyph, 2-8
// the kinds of problem, 9 a test not run).
QIcon ReportIcon(int ImageIndex);

// A small square badge of Colour with Letter, for the report trees and the
// Validation toolbar.
QIcon BadgeIcon(const QColor& Colour, const QString& Letter);

// Expands every glyph node (the children of the root) of View.
void ExpandGlyphNodes(QTreeView* View);

// Writes the report text to FileName in one piece (beside it first, then
// renamed over it); raises on failure.
void SaveReportFile(const QString& FileName, const TRecurReportList& Root);

// "&Save as Text..." of both report windows: asks for the file (text files,
// default extension txt, the overwrite question) proposing Proposed, then
// writes the report; a failure is shown. Returns whether it wrote.
bool SaveReportAsText(QWidget* Parent, const QString& Proposed, const TRecurReportList& Root);

// The file dialog of SaveReportAsText; an empty answer cancels.
// Replaceable for tests.
using TReportSaveName = std::function<QString(QWidget* Parent, const QString& Proposed)>;
TReportSaveName SetReportSaveNameDialog(TReportSaveName Dialog);

}  // namespace tsy
