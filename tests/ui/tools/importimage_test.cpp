// Pictures into glyph contours through the windows: the Import Image dialog
// and its preview, the Generating Contours window with its worker (finish,
// Cancel while curves are fitted, failure), pictures read with their
// orientation and transparency, large pictures offered scaled down, and the
// dropped file and pasted picture of a glyph edit window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "controls/extendedspinedit.h"
#include "document/fontmanager.h"
#include "fontfile/tables/hmtx.h"
#include "glyphedit/glypheditform.h"
#include "image/traceimage.h"
#include "settings/registrysettings.h"
#include "support/fontbuilder.h"
#include "support/screenshot.h"
#include "tools/generatingcontoursform.h"
#include "tools/importimage.h"
#include "tools/importimageform.h"
#include "tracing/tracesettings.h"

namespace tsy {
namespace {

// A white picture with a black ring (outer radius R, inner R / 2) in its middle.
QImage Ring(int Size, int R, QImage::Format Format = QImage::Format_RGB32) {
  QImage image(Size, Size, Format);
  image.fill(Format == QImage::Format_ARGB32 ? QColor(Qt::transparent) : QColor(Qt::white));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  QPainterPath ring;
  ring.addEllipse(QPointF(Size / 2.0, Size / 2.0), R, R);
  ring.addEllipse(QPointF(Size / 2.0, Size / 2.0), R / 2.0, R / 2.0);
  p.drawPath(ring);
  return image;
}

// Hooks answered by the test; every message lands in Errors.
struct THooks {
  QStringList Errors, Questions;
  QMessageBox::StandardButton Answer = QMessageBox::Yes;
  std::function<int(QDialog&)> Runner;
  TImageImport::TRunner OldRunner;
  TImageImport::TMessage OldError;
  TImageImport::TQuestion OldQuestion;
  THooks() {
    OldRunner = TImageImport::SetRunner([this](QDialog& D) { return Runner ? Runner(D) : D.exec(); });
    OldError = TImageImport::SetError([this](QWidget*, const QString& T) { Errors << T; });
    OldQuestion = TImageImport::SetQuestion([this](QWidget*, const QString& T) {
      Questions << T;
      return Answer;
    });
  }
  ~THooks() {
    TImageImport::SetRunner(OldRunner);
    TImageImport::SetError(OldError);
    TImageImport::SetQuestion(OldQuestion);
  }
};

// A font of three glyphs: 0 a square, 1 a composite of it, 2 empty.
struct TFontFixture {
  TTrueTypeFontManager Manager;
  TFontFixture() {
    const tsytest::Bytes bytes = tsytest::BuildSfnt(tsytest::MinimalFontTables());
    TReadOnlyStream s(bytes.data(), bytes.size());
    Manager.Font().LoadFromStream(s);
    Manager.InsertGlyphs(2, TTrueTypeFontManager::ipAfterLast);
    Manager.History().Clear();
    auto glyph = std::make_unique<TOutlineSimple>();
    TContour c;
    c.Points = {{50, 0}, {50, 400}, {450, 400}, {450, 0}};
    glyph->Contours = {c};
    glyph->UpdateBounds();
    Manager.Font().Outlines.SetOutline(0, std::move(glyph));
    auto composite = std::make_unique<TOutlineComposite>();
    composite->Members.resize(1);
    Manager.Font().Outlines.SetOutline(1, std::move(composite));
    Manager.Font().Outlines.ResolveReferences();
    Manager.Font().Outlines.Items(1)->UpdateBounds();
    Manager.Font().Hmtx()->SetLeftSideBearing(0, 50);
    TRegistrySettings& settings = TRegistrySettings::Instance();
    StoreTraceOptions(settings, TTraceOptions{});
    settings.SetMinimumPointsInCountour(6);
  }
  size_t Contours(int G) const { return size_t(Manager.Font().Outlines.Items(size_t(G))->GetContourCount()); }
};

TEST(ImportImageForm, ControlsPreviewAndDefaults) {
  TRegistrySettings& settings = TRegistrySettings::Instance();
  StoreTraceOptions(settings, TTraceOptions{});
  settings.SetSmoothFilter(2);
  TConvertBitmapToContoursForm form(settings);
  EXPECT_EQ(form.windowTitle(), "Import Image");
  EXPECT_EQ(form.Tabs()->tabText(0), "Image");
  EXPECT_EQ(form.Tabs()->tabText(1), "Glyph");
  EXPECT_EQ(form.ThresholdEdit()->Value(), 63) << "255 minus the threshold of 192";
  EXPECT_FALSE(form.GenerateButton()->isEnabled()) << "nothing to generate without a picture";
  TTraceOptions o = form.Options();
  EXPECT_EQ(o.Threshold, 192);
  EXPECT_EQ(o.SmoothFilter, 2) << "the one value the dialog takes from the settings";
  EXPECT_EQ(o.MinPoints, 10);
  EXPECT_EQ(o.Anchor, taLeftBottom);
  EXPECT_TRUE(o.BoundByContours);

  // Dilate n is a negative amount, Erode n a positive one.
  o.GrowShrink = -7;
  o.Threshold = 100;
  o.Anchor = taRightTop;
  o.Multiplier = 12;
  o.PixelsMode = true;
  form.SetOptions(o);
  EXPECT_EQ(form.findChild<QComboBox*>()->currentText(), "Dilate");
  EXPECT_EQ(form.Options().GrowShrink, -7);
  EXPECT_EQ(form.ThresholdEdit()->Value(), 155);
  const TTraceOptions back = form.Options();
  EXPECT_EQ(back.Threshold, 100);
  EXPECT_EQ(back.Anchor, taRightTop);
  EXPECT_EQ(back.Multiplier, 12);
  EXPECT_TRUE(back.PixelsMode);

  // The preview: a scaled-down copy, black where the ring is.
  form.SetOptions(TTraceOptions{});
  form.SetImage(Ring(1000, 400));
  EXPECT_TRUE(form.GenerateButton()->isEnabled());
  const QImage preview = form.PreviewImage();
  EXPECT_LE(int64_t(preview.width()) * preview.height(), TConvertBitmapToContoursForm::kPreviewPixels);
  EXPECT_EQ(qGray(preview.pixel(preview.width() / 2, preview.height() / 2)), 255) << "the hole is white";
  EXPECT_EQ(qGray(preview.pixel(preview.width() / 2, preview.height() / 10 + 1)), 0) << "the ring is black";
  // A change restarts the timer instead of recomputing at once.
  form.NegativeBox()->setChecked(true);
  EXPECT_TRUE(form.PreviewTimer().isActive());
  form.RecomputePreview();
  EXPECT_EQ(qGray(form.PreviewImage().pixel(preview.width() / 2, preview.height() / 2)), 0) << "negative";
  EXPECT_EQ(form.Pixels().Width, 1000) << "the tracer gets the whole picture";
  // A threshold typed beyond 0..255 is not traced at 255: the picture stays.
  const QImage negative = form.PreviewImage();
  form.ThresholdEdit()->selectAll();
  QTest::keyClicks(form.ThresholdEdit(), QStringLiteral("300"));
  form.RecomputePreview();
  EXPECT_EQ(form.ThresholdEdit()->text(), QStringLiteral("300"));
  EXPECT_EQ(form.PreviewImage(), negative);
  form.ThresholdEdit()->selectAll();
  QTest::keyClicks(form.ThresholdEdit(), QStringLiteral("63"));

  // OK without "Default" stores nothing; with it, the options become the
  // settings used for dropped and pasted pictures.
  form.accept();
  EXPECT_FALSE(StoredTraceOptions(settings).Negative);
  form.DefaultBox()->setChecked(true);
  form.accept();
  EXPECT_TRUE(StoredTraceOptions(settings).Negative);
  StoreTraceOptions(settings, TTraceOptions{});

  tsy::test::GrabWidget(&form, QStringLiteral("importimage_image"));
  form.Tabs()->setCurrentIndex(1);
  tsy::test::GrabWidget(&form, QStringLiteral("importimage_glyph"));
  {
    tsy::test::TPaletteScope dark(tsy::test::DarkPalette());
    form.Tabs()->setCurrentIndex(0);
    tsy::test::GrabWidget(&form, QStringLiteral("importimage_image_dark"));
  }
}

TEST(ImportImage, DialogTracesAndAddsOneLevel) {
  TFontFixture f;
  THooks hooks;
  QStringList texts;
  hooks.Runner = [&](QDialog& D) {
    if (auto* form = qobject_cast<TConvertBitmapToContoursForm*>(&D)) {
      TTraceOptions o = form->Options();
      o.Multiplier = 2;
      o.X = 600;
      form->SetOptions(o);
      form->SetImage(Ring(200, 80));
      return int(QDialog::Accepted);
    }
    auto* progress = qobject_cast<TGenerateContoursCancelForm*>(&D);
    EXPECT_NE(progress, nullptr);
    EXPECT_EQ(D.windowTitle(), "Generating Contours");
    QObject::connect(progress->TextLabel(), &QLabel::linkActivated, [] {});
    const int result = D.exec();
    texts << progress->TextLabel()->text();
    return result;
  };
  EXPECT_TRUE(TImageImport::WithDialog(f.Manager, 2, nullptr, TRegistrySettings::Instance()));
  EXPECT_EQ(texts, QStringList{"Calculate Glyph Coordinates"});
  EXPECT_EQ(f.Contours(2), 2u) << "the ring and its hole";
  EXPECT_EQ(f.Manager.History().UndoCaption(), f.Manager.GlyphUndoName(2, "Import Image"));
  const TFloatRect b = f.Manager.Font().Outlines.Items(2)->Bounds;
  EXPECT_NEAR(b.XMin, 600, 0.5);
  EXPECT_NEAR(b.XMax - b.XMin, 320, 4) << "160 pixels at 2 units each";
  EXPECT_EQ(f.Manager.Font().Hmtx()->LeftSideBearing(2), int(std::lround(b.XMin)));

  // Cancel in the dialog: nothing.
  hooks.Runner = [](QDialog&) { return int(QDialog::Rejected); };
  EXPECT_FALSE(TImageImport::WithDialog(f.Manager, 0, nullptr, TRegistrySettings::Instance()));
  EXPECT_FALSE(TImageImport::WithDialog(f.Manager, 1, nullptr, TRegistrySettings::Instance())) << "composite";
  EXPECT_EQ(f.Manager.History().UndoList().size(), 1u);
}

TEST(ImportImage, CancelWhileFittingAddsNothing) {
  TFontFixture f;
  THooks hooks;
  int seen = 0;
  hooks.Runner = [&](QDialog& D) {
    auto* progress = qobject_cast<TGenerateContoursCancelForm*>(&D);
    // Cancel as soon as the curves are being fitted.
    QObject::connect(progress->Bar(), &QProgressBar::valueChanged, progress, [&, progress](int V) {
      seen = std::max(seen, V);
      if (V >= 11 && progress->CancelButton()->isEnabled()) progress->CancelButton()->click();
    });
    return D.exec();
  };
  // Many rings: plenty of curves to fit.
  QImage many(1200, 1200, QImage::Format_RGB32);
  many.fill(Qt::white);
  {
    QPainter p(&many);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) p.drawImage(x * 200, y * 200, Ring(200, 90));
  }
  EXPECT_FALSE(TImageImport::FromPicture(f.Manager, 2, many, nullptr, TRegistrySettings::Instance()));
  EXPECT_GE(seen, 11);
  EXPECT_LT(seen, 99) << "stopped inside the fitting";
  EXPECT_EQ(f.Contours(2), 0u);
  EXPECT_TRUE(f.Manager.History().UndoList().empty());
}

TEST(ImportImage, FailureIsShownInTheWindowAndAddsNothing) {
  TFontFixture f;
  THooks hooks;
  TRegistrySettings::Instance().SetImportMode(1);  // pixels: no size filter
  TRegistrySettings::Instance().SetSmoothFilter(0);  // smoothing would wash the board out
  QString shown;
  hooks.Runner = [&](QDialog& D) {
    auto* progress = qobject_cast<TGenerateContoursCancelForm*>(&D);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, progress, [&, progress] {
      if (!progress->Failed()) return;
      shown = progress->TextLabel()->text();
      EXPECT_EQ(progress->CancelButton()->text(), "Close");
      progress->CancelButton()->click();
    });
    poll.start(20);
    return D.exec();
  };
  // A checkerboard: every black pixel its own contour, far too many.
  QImage board(260, 260, QImage::Format_RGB32);
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  ASSERT_TRUE(StoredTraceOptions(TRegistrySettings::Instance()).PixelsMode);
  EXPECT_FALSE(TImageImport::FromPicture(f.Manager, 2, board, nullptr, TRegistrySettings::Instance()));
  EXPECT_TRUE(hooks.Errors.isEmpty()) << hooks.Errors.join("|").toStdString();
  EXPECT_EQ(shown, "Image is too complex. The operation is cancelled.");
  EXPECT_TRUE(f.Manager.History().UndoList().empty());
  TRegistrySettings::Instance().SetImportMode(0);
}

TEST(ImportImage, PicturesAreReadUprightOnWhiteAndLargeOnesOffered) {
  // Transparency is white, not black.
  const TTracePixels ring = TracePixelsFromImage(Ring(40, 15, QImage::Format_ARGB32));
  EXPECT_EQ(ring.Red(0, 0), 255);
  EXPECT_EQ(ring.Red(20, 6), 0);
  TTraceOptions o;
  o.MinPoints = 6;
  EXPECT_EQ(TBitmapTracer(o).Trace(ring).size(), 2u);

  QTemporaryDir dir;
  THooks hooks;
  // A photo's orientation tag is applied: stored 40 x 20, shown 20 x 40.
  const QString jpeg = dir.filePath("turned.jpg");
  QImageWriter writer(jpeg);
  if (writer.supportsOption(QImageIOHandler::ImageTransformation)) {
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::white);
    ASSERT_TRUE(writer.write(wide));
    QString error;
    const QImage read = TImageImport::LoadPicture(nullptr, jpeg, error);
    EXPECT_EQ(read.size(), QSize(20, 40));
  }

  const QString png = dir.filePath("big.png");
  ASSERT_TRUE(Ring(400, 150).save(png));
  EXPECT_EQ(ProbeImageFile(png).Size, QSize(400, 400));
  QString error;
  hooks.Answer = QMessageBox::Yes;
  QImage read = TImageImport::LoadPicture(nullptr, png, error, 10000);
  ASSERT_EQ(hooks.Questions.size(), 1);
  EXPECT_TRUE(hooks.Questions[0].contains("400 x 400")) << hooks.Questions[0].toStdString();
  EXPECT_LE(int64_t(read.width()) * read.height(), 10000);
  hooks.Answer = QMessageBox::No;
  EXPECT_EQ(TImageImport::LoadPicture(nullptr, png, error, 10000).size(), QSize(400, 400));
  hooks.Answer = QMessageBox::Cancel;
  EXPECT_TRUE(TImageImport::LoadPicture(nullptr, png, error, 10000).isNull());
  EXPECT_TRUE(error.isEmpty()) << "a cancel is not an error";
  EXPECT_EQ(hooks.Questions.size(), 3);
  EXPECT_FALSE(TImageImport::LoadPicture(nullptr, png, error).isNull()) << "small pictures are not asked about";
  EXPECT_EQ(hooks.Questions.size(), 3);
}

TEST(ImportImage, DroppedFileAndPastedPictureInAGlyphEditWindow) {
  TFontFixture f;
  THooks hooks;
  TRegistrySettings::Instance().SetAutoFitGlyphInWindow(true);
  QPointer<TGlyphEditForm> form = new TGlyphEditForm(f.Manager, 2);
  form->resize(434, 434);
  form->show();
  QCoreApplication::processEvents();
  QTemporaryDir dir;
  const QString png = dir.filePath("ring.png");
  ASSERT_TRUE(Ring(120, 50).save(png));
  const QString notAPicture = dir.filePath("font.ttf");
  {
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x00\x01\x00\x00 not really a font", 23);
  }
  auto drop = [&](const QString& File) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(File)});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &dropped);
    // The import runs once the drop has returned.
    QTest::qWait(50);
    for (int i = 0; i < 200 && form->Manager().History().UndoList().empty() && hooks.Errors.isEmpty(); ++i)
      QTest::qWait(20);
    return dropped.isAccepted();
  };
  ASSERT_TRUE(drop(png));
  EXPECT_EQ(f.Contours(2), 2u);
  EXPECT_EQ(f.Manager.History().UndoCaption(), f.Manager.GlyphUndoName(2, "Import Image"));
  tsy::test::GrabWidget(form, QStringLiteral("importimage_dropped"));

  EXPECT_TRUE(drop(notAPicture));
  ASSERT_EQ(hooks.Errors.size(), 1);
  EXPECT_EQ(hooks.Errors[0], QStringLiteral("The file %1 is not a valid file for the import image feature. If you want "
                                            "to open a font file, drop it on any of the toolbars.")
                                 .arg(notAPicture));
  EXPECT_EQ(f.Manager.History().UndoList().size(), 1u);

  // A picture on the clipboard is traced into the glyph.
  form->GotoGlyph(0);
  QGuiApplication::clipboard()->setImage(Ring(60, 25));
  form->PasteIntoGlyph();
  EXPECT_EQ(f.Contours(0), 3u);
  EXPECT_EQ(f.Manager.History().UndoList().size(), 2u);
  EXPECT_EQ(f.Manager.Font().Outlines.Items(0)->Bounds.XMin, 0) << "placed at the stored position (0, 0)";
  EXPECT_EQ(f.Manager.Font().Hmtx()->LeftSideBearing(0), 0) << "the bearing follows the new XMin";
  QGuiApplication::clipboard()->clear();
  delete form.data();
}

}  // namespace
}  // namespace tsy
