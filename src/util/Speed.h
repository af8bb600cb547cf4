#pragma once
// The one range of a speed, everywhere (the options box, macro files, the player's --speed): the
// store's own check, 0.1 to 10 inclusive, compared as the nearest doubles with no tolerance, so
// nothing the boxes take is then refused by the store.
namespace xs {

inline constexpr double kSpeedMin = 0.1;
inline constexpr double kSpeedMax = 10.0;
inline bool SpeedInRange(double speed) { return speed >= kSpeedMin && speed <= kSpeedMax; }

}  // namespace xs
