#pragma once
// printf-style formatting into a std::string, for the player's texts with placeholders.
#include <string>

namespace xs {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string Format(const char* format, ...);

}  // namespace xs
