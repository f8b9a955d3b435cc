// GOLVA: trend-cycle, band-pass and seasonal adjustment filters for economic
// time series.
#include "common/units.hpp"
#include "golva/control/driver.hpp"
#include "golva/control/reset_blocks.hpp"

int main() {
    golva::reset_blocks();
    golva::GOLVA();
    // The driver ends the run with its stop; nothing returns here.
    common::units().close_all();
    return 0;
}
