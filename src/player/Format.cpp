/*
 * Formats printf-style arguments into a std::string: one pass measures, a second writes.
 */
#include "player/Format.h"

#include <cstdarg>
#include <cstdio>

namespace xs {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call consumes args, so this copy feeds the second call.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

}  // namespace xs
