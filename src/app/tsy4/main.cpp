// tsy4: the font editor. A start with file names while the program already
// runs in this session and on this display hands them to the running
// instance and ends; otherwise the frame opens them at its first idle turn.
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "application/tsyapplication.h"
#include "common/heap.h"
#include "fontfile/tables/glyphnames.h"
#include "instance/singleinstance.h"
#include "settings/qsettingsbackend.h"
#include "settings/registrysettings.h"
#include "shell/appearance.h"
#include "shell/mainformtsy4.h"

namespace {

// --help and --version answer on the terminal before any window or display
// is needed; every other argument is a font file to open.
bool AnswerInformationOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--version") {
      std::printf("tsy4 (Tessary) %s\n", TSY_PRODUCT_VERSION);
      return true;
    }
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: tsy4 [FONT...]\n"
          "The Tessary font editor. Opens each FONT (TrueType .ttf, OpenType .otf, collection .ttc,\n"
          "web font .woff or .woff2);\n"
          "a start with fonts while the editor already runs on this display\n"
          "hands them to the running editor.\n"
          "\n"
          "  -h, --help     this text\n"
          "  --version      the version\n"
          "\n"
          "Qt's own options (-platform, -style, ...) are accepted too. The same engine without a\n"
          "window is tsytool(1).\n");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnswerInformationOption(argc, argv)) return 0;
  tsy::PrepareHeapForLargeFonts();
  tsy::TTsyApplication app(argc, argv);
  app.setApplicationName(tsy::TMainFormTSY4::ProductTitle());
  const QStringList files = app.arguments().mid(1);
  // Only a start with files looks for a running instance; a start without
  // any is a new instance of its own, and the listener when there is none.
  // Names handed over while the window is being built wait for it.
  tsy::TSingleInstance instance(tsy::TSingleInstance::DefaultServerName());
  instance.HoldFiles(true);
  if (instance.HandOverOrListen(files)) return 0;

  // The settings live in $XDG_CONFIG_HOME/Varnel/Tessary.conf.
  tsy::TRegistrySettings::InstallBackend(std::make_shared<tsy::TQSettingsBackend>());
  tsy::TRegistrySettings::Instance().MigrateOldSettings();
  // The program's own light or dark look, when the user chose one.
  if (const tsy::TAppearance look = tsy::StoredAppearance(tsy::TRegistrySettings::Instance()); look != tsy::apSystem)
    tsy::ApplyAppearance(look);
  tsy::TAdobeGlyphNames::Instance();  // the glyph-name list, read once up front
  tsy::TMainFormTSY4 frame;
  QObject::connect(&instance, &tsy::TSingleInstance::fileReceived, &frame, &tsy::TMainFormTSY4::ReceiveFile);
  frame.show();
  frame.StartUp(files);
  instance.HoldFiles(false);
  return app.exec();
}
