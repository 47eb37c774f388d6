#pragma once
// The program's look: the desktop's own (System), or a light or dark palette
// of the program's own, so that a user without a desktop theme tool can
// choose dark. Applied at start-up and whenever the Options change it; every
// window follows at once.
#include <QPalette>

namespace tsy {

class TRegistrySettings;

enum TAppearance { apSystem = 0, apLight = 1, apDark = 2 };

// The stored choice; System when none or a damaged one is stored (the
// settings repair it).
TAppearance StoredAppearance(TRegistrySettings& Settings);

// The palette the program uses for Light and Dark.
QPalette AppearancePalette(TAppearance Appearance);

// Sets the application's style and palette. The desktop's own style and
// palette, as found at the first call, come back with System.
void ApplyAppearance(TAppearance Appearance);

}  // namespace tsy
