// ZEVRO: regression models with ARIMA noise for economic time series.
#include "common/cmdline.hpp"
#include "zevro/control/driver.hpp"

int main(int argc, char** argv) {
    common::set_command_args(argc, argv);
    zevro::ZEVRO();
}
