#pragma once
// Some libraries we call write chatter of their own to the process's
// standard error (libwoff2 prints "Compressed N to M." on every save), which
// would land in tsytool's error stream and the terminal of the editor.
// RunWithStderrFiltered runs a call with file descriptor 2 captured and then
// writes back every captured line that Drop does not match, so that nothing
// another thread wrote meanwhile is lost, only delayed. Calls are serialised.
// When the capture cannot be set up the call runs unfiltered.

#include <functional>
#include <string_view>

namespace tsy {

void RunWithStderrFiltered(const std::function<void()>& Body, const std::function<bool(std::string_view Line)>& Drop);

// "Compressed 1234 to 567." exactly, as libwoff2's encoder prints it.
bool IsWoff2CompressedLine(std::string_view Line);

}  // namespace tsy
