#pragma once
// Pieces of the messages about macro files: filling in a text, showing a value or a size.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xs::macrofile {

// A text with %1, %2 … replaced by the arguments in turn.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args);

// "第N条操作": where a row is, counted from 1.
std::string RowWhere(size_t rowNumber);

// A text from a file as a message shows it, cut short so a long one cannot flood a message box.
std::string ShownText(std::string text);

// `"a"、"b"或"c"`: the values a field may take (unquoted for the store's texts).
enum class Quoted { Yes, No };
std::string OneOfText(const std::vector<std::string_view>& names, Quoted quoted = Quoted::Yes);

// A file size: bytes below 1 MiB, else MiB rounded up to a tenth (so a size over a limit never
// shows as the limit).
std::string SizeText(uint64_t bytes);

}  // namespace xs::macrofile
