#pragma once
// Standard error for a window program started from a console or a script: the handle it was given
// (a file or a pipe), else the console of the process that started it. Nothing when there is
// neither: a start from the desktop has nobody to read it.
#include <string_view>

namespace xs::win {

// Writes one UTF-8 line (a line break is added).
void WriteErrorLine(std::string_view utf8);

}  // namespace xs::win
