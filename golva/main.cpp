// GOLVA: trend-cycle, band-pass and seasonal adjustment filters for economic
// time series.
#include "common/units.hpp"
#include "golva/control/driver.hpp"
#include "golva/control/reset_blocks.hpp"

int main() {
    golva::reset_blocks();
    golva::GOLVA();
    // The driver returns only after an import that leaves nothing to filter.
    common::units().close_all();
    return 0;
}
