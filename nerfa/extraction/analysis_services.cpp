#include "nerfa/extraction/analysis_services.hpp"

namespace nerfa {

namespace {
// The initialisers follow the field order of the struct.
AnalysisServices services{autocomp_stand_in, second_stand_in, serrorl_stand_in, detcomp_stand_in, rates_stand_in};
}  // namespace

// The reference stays good for the whole run, and a later installation shows through it.
const AnalysisServices& analysis_services() { return services; }

void set_analysis_services(const AnalysisServices& s) {
    services.autocomp = s.autocomp ? s.autocomp : autocomp_stand_in;
    services.second = s.second ? s.second : second_stand_in;
    services.serrorl = s.serrorl ? s.serrorl : serrorl_stand_in;
    services.detcomp = s.detcomp ? s.detcomp : detcomp_stand_in;
    services.rates = s.rates ? s.rates : rates_stand_in;
}

// TRENDST, SEASST and TRANSST keep whatever the caller had in them.
void autocomp_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<double>,
                       VecRef<const double>, VecRef<const double>, VecRef<double>, VecRef<const double>,
                       VecRef<double>, VecRef<const double>, double, double, double, double, double,
                       VecRef<const double>, int, VecRef<const double>, int, VecRef<const double>,
                       VecRef<const double>, VecRef<const double>, VecRef<const double>, int, double, int, int, int,
                       const Title80&, int, double, int, int) {}
void second_stand_in(int, VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                     VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                     VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, double, int,
                     int, int, const Title80&, int, int, int, int, VecRef<double>, VecRef<const double>, int, int, int,
                     int, int, int, VecRef<double>, VecRef<double>, VecRef<double>, int, VecRef<const double>,
                     int, double, int, int, int, int, int) {}
void serrorl_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                      VecRef<const double>, int, int, int, int, int, int, int, VecRef<const double>, double, int,
                      int) {}
// The component arrays passed for rewriting come back unchanged.
void detcomp_stand_in(VecRef<const double>, VecRef<double>, VecRef<const double>, VecRef<double>, VecRef<double>,
                      VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, int, int, int, int, int,
                      int, int, const Title80&, int, int, int, int, int, int, int, int) {}
void rates_stand_in(VecRef<const double>, VecRef<const double>, VecRef<const double>, VecRef<const double>,
                    VecRef<const double>, VecRef<const double>, int, int, int, int, int) {}

}  // namespace nerfa
