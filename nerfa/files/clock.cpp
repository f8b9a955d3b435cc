#include "nerfa/files/clock.hpp"

#include <ctime>

namespace nerfa {

double X05BAF() {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (ts.tv_nsec / 10000000) / 100.0;
}

}  // namespace nerfa
