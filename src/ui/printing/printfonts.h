#pragma once
// The printed texts' fonts, asked for through fontconfig's aliases, sized in
// the 600-dpi layout space so they print the same at any resolution.
#include <QFont>

namespace tsy {

// "Times New Roman" (fontconfig gives its metric twin) at Points.
QFont PrintTextFont(double Points);
// "Courier New" with the monospace hint, so listing columns stay aligned.
QFont PrintListingFont(double Points);

}  // namespace tsy
