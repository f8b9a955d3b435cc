/*
 * Breaks the current time into local hours, minutes and seconds, then sums them as seconds.
 */
#include "common/clock.hpp"

#include <ctime>

namespace common {

double seconds_of_day(int h, int m, int s, int hundredths) {
    return h * 3600.0 + m * 60.0 + s + hundredths / 100.0;
}

double time_of_day() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    // Integer division drops the rest: 129999999 ns gives 12 hundredths.
    return seconds_of_day(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000));
}

}  // namespace common
