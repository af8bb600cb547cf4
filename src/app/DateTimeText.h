#pragma once
#include <string>
#include "ports/Clock.h"

namespace xs {

// "2017年2月28日9时5分7秒" with the shortened forms: trailing zero parts are left out.
std::string DateTimeText(const LocalTime& t);

// "2017-02-28 09:05:07": a macro's 修改时间, which sorts as text.
std::string StampText(const LocalTime& t);

}  // namespace xs
