#pragma once
// Row labels: the names that "跳转" rows and a wait's "跳转到标签" go to.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xs {

inline constexpr size_t kMaxLabelChars = 20;

// Why a text cannot be a label: empty, more than 20 characters, holding a control character (or
// bytes that are not UTF-8), or a blank at either end. nullopt for a good label.
enum class LabelFault { Empty, TooLong, Control, Blank };
std::optional<LabelFault> LabelFaultOf(std::string_view label);

// A label as typed, without blanks (the ideographic space too) at either end, as names are cleaned.
std::string CleanLabel(std::string_view typed);

// Labels match without regard to the case of ASCII letters, as macro names do (and as the store's
// NOCASE compares them).
bool SameLabel(std::string_view a, std::string_view b);

}  // namespace xs
