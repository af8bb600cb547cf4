/*
 * Chinese message and caption strings for timed starts: refusals for a malformed one-time time,
 * daily time or minute interval, and the pieces that make up each schedule's caption.
 */
#pragma once
// Texts of the timed starts.
namespace xs::texts {

inline constexpr char kBadOnceTime[] = "定时启动的时间必须形如 2026-12-24 08:00:00（年-月-日 时:分:秒）";
inline constexpr char kBadDailyTime[] = "每天启动的时间必须形如 08:00:00（时:分:秒）";
inline constexpr char kBadEveryMinutes[] = "间隔必须是1到10080之间的整数（分钟）";
inline constexpr char kOnceCaption[] = "一次 ";
inline constexpr char kDailyCaption[] = "每天 ";
inline constexpr char kEveryCaption[] = "每";
inline constexpr char kMinutesSuffix[] = "分钟";
inline constexpr char kSwitchedOffMark[] = "（关）";

}  // namespace xs::texts
