// The display list drawn into a picture of the screen's own pixels: on a
// scaled screen a line keeps the weight of one logical pixel and lands where
// the logical coordinates put it; at scale 1 it is the one pixel it was.
#include "glyphedit/displaypainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tsy {
namespace {

// The rows of column X that are not white.
std::vector<int> InkedRows(const QImage& Image, int X) {
  std::vector<int> rows;
  for (int y = 0; y < Image.height(); ++y)
    if (Image.pixelColor(X, y) != Qt::white) rows.push_back(y);
  return rows;
}

TEST(DisplayPainter, LinesKeepOneLogicalPixelOnAScaledPicture) {
  TDisplayList list;
  list.Line({0, 5}, {19, 5}, ViewColor::Black);
  list.FilledPolygon({{2, 10}, {8, 10}, {8, 14}, {2, 14}}, ViewColor::Black);
  struct TCase {
    qreal Ratio;
    std::vector<int> LineRows;  // device rows of the line in column 3 (device)
  };
  for (const TCase& c : {TCase{1, {5}}, TCase{2, {10, 11}}}) {
    QImage picture(QSize(20, 20) * c.Ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(c.Ratio);
    picture.fill(Qt::white);
    QPainter p(&picture);
    ReplayDisplayList(p, list);
    p.end();
    // The line, and the polygon below it at twice the device rows.
    std::vector<int> rows = InkedRows(picture, int(3 * c.Ratio));
    ASSERT_GE(rows.size(), c.LineRows.size()) << c.Ratio;
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + long(c.LineRows.size())), c.LineRows) << c.Ratio;
    const int polygonTop = rows[c.LineRows.size()];
    EXPECT_NEAR(polygonTop, 10 * c.Ratio, c.Ratio) << c.Ratio;
  }
}

// The glyph's fill is smoothed on request: a sloped edge then has pixels
// between fill and paper; the frame around it stays on whole pixels.
TEST(DisplayPainter, SmoothFillsAntiAliasTheFillOnly) {
  TDisplayList list;
  list.FilledPolygon({{2, 2}, {30, 9}, {2, 16}}, ViewColor::Black);
  list.Rectangle({0, 20, 31, 31}, ViewColor::Black, TPenStyle::Solid, false, ViewColor::White, false);
  for (const bool smooth : {false, true}) {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    ReplayDisplayList(p, list, smooth);
    p.end();
    int between = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 32; ++x) {
        const QColor c = picture.pixelColor(x, y);
        between += c != Qt::white && c != Qt::black;
      }
    EXPECT_EQ(between > 0, smooth) << smooth;
    for (int x = 0; x < 32; ++x) {
      const QColor c = picture.pixelColor(x, 20);
      EXPECT_TRUE(c == Qt::black || c == Qt::white) << smooth << " frame pixel " << x;
    }
  }
}

}  // namespace
}  // namespace tsy
