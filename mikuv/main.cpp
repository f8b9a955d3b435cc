// MIKUV: turning points of growth cycles.
#include "mikuv/stage_loop.hpp"

int main() { mikuv::MIKUV(); }
