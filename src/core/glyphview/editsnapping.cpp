#include "glyphview/editsnapping.h"

#include <algorithm>
#include <cmath>

#include "glyphview/rulers.h"

namespace tsy {

namespace {

std::vector<double> GridValues(double From, double To, int Spacing) {
  std::vector<double> out;
  if (Spacing <= 0 || !std::isfinite(From) || !std::isfinite(To)) return out;
  const int64_t lo = (int64_t(std::llround(std::min(From, To))) / Spacing - 1) * Spacing;
  const int64_t hi = (int64_t(std::llround(std::max(From, To))) / Spacing + 1) * Spacing;
  for (int64_t v = lo; v < hi; v += Spacing) out.push_back(double(v));
  return out;
}

// One axis: the best distance so far and the position it chose.
struct TAxis {
  double Best = kSnapPixels;
  double Position;
  bool Won = false;
};

// Lines at Values compete for one axis: each edge would land at Edge +
// Moved; a strictly closer line moves Base so the edge lands on it.
void Compete(TAxis& Axis, const std::vector<double>& Values, const std::vector<double>& Edges, double Base,
             double Moved, double Zoom) {
  for (double line : Values)
    for (double edge : Edges) {
      const double d = std::fabs(line - (edge + Moved)) * Zoom;
      if (d < Axis.Best) {
        Axis.Best = d;
        Axis.Position = Base + line - edge;
        Axis.Won = true;
      }
    }
}

}  // namespace

std::vector<double> GridValuesX(const TGlyphViewport& View, int Spacing) {
  return GridValues(View.ScreenToFontX(0), View.ScreenToFontX(View.Width()), Spacing);
}

std::vector<double> GridValuesY(const TGlyphViewport& View, int Spacing) {
  return GridValues(View.ScreenToFontY(View.Height()), View.ScreenToFontY(0), Spacing);
}

TRealPoint SnapDragPosition(const TGlyphViewport& View, const TGuideLineSettings* Guidelines,
                            const TSnapOptions& Options, TRealPoint Base, TRealPoint Movement,
                            const TSnapEdges& Edges) {
  const double zoom = View.ZoomFactor();
  TAxis x{kSnapPixels, Base.X + Movement.X}, y{kSnapPixels, Base.Y + Movement.Y};
  if (Options.Guidelines && Guidelines) {
    std::vector<double> values;
    for (size_t i = 0; i < Guidelines->Horizontal.Count(); ++i)
      values.push_back(Guidelines->Horizontal.Items(i).Y);
    Compete(y, values, Edges.Ys, Base.Y, Movement.Y, zoom);
    values.clear();
    for (size_t i = 0; i < Guidelines->Vertical.Count(); ++i) values.push_back(Guidelines->Vertical.Items(i).X);
    Compete(x, values, Edges.Xs, Base.X, Movement.X, zoom);

    if (Edges.Diagonals && !Edges.Xs.empty() && !Edges.Ys.empty()) {
      // Where the point would land if the drag ended here, unsnapped: a
      // crossing competes by its whole distance from the mouse, not only by
      // the part a won guideline left over.
      const TRealPoint land{Edges.Xs[0] + Movement.X, Edges.Ys[0] + Movement.Y};
      int limit = RoundHalfUp(std::max(x.Best, y.Best));
      for (size_t i = 0; i < Guidelines->Diagonal.Count(); ++i) {
        const TGuidelineDiagonal& d = Guidelines->Diagonal.Items(i);
        std::optional<TRealPoint> q;
        if (x.Won)
          q = CrossVertical(d, x.Position);
        else if (y.Won)
          q = CrossHorizontal(d, y.Position);
        else
          q = PerpendicularFoot(d, land);
        if (!q || !std::isfinite(q->X) || !std::isfinite(q->Y)) continue;
        const double px = (q->X - land.X) * zoom, py = (q->Y - land.Y) * zoom;
        const int dist = RoundHalfUp(std::sqrt(px * px + py * py));
        if (dist < limit) {
          limit = dist;
          // The edges here are the point itself, so Base + q - edge is q.
          x.Position = Base.X + q->X - Edges.Xs[0];
          y.Position = Base.Y + q->Y - Edges.Ys[0];
          x.Best = y.Best = dist;
          x.Won = y.Won = true;
        }
      }
    }
  }
  if (Options.Grid) {
    const int spacing = GridSpacing(Options.GridDistance, Options.GridDistancePixels, View);
    Compete(x, GridValuesX(View, spacing), Edges.Xs, Base.X, Movement.X, zoom);
    Compete(y, GridValuesY(View, spacing), Edges.Ys, Base.Y, Movement.Y, zoom);
  }
  return {x.Position, y.Position};
}

}  // namespace tsy
