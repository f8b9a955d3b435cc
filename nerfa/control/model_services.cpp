#include "nerfa/control/model_services.hpp"

#include "nerfa/blocks/run.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {
ModelServices services{sigex_stand_in, ami_stand_in};
}  // namespace

const ModelServices& model_services() { return services; }

void set_model_services(const ModelServices& s) {
    services.sigex = s.sigex ? s.sigex : sigex_stand_in;
    services.ami = s.ami ? s.ami : ami_stand_in;
}

int sigex_stand_in(VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int&, int&, int&,
                   int&, int&, int&, int&, int, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, double,
                   double, double, VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, int, int, int&,
                   int&, VecRef<double>, VecRef<double>, int&, char&) {
    return 0;
}

int ami_stand_in(double, double, int, int& AMISTATE, int&, int&, int&, int&, int&, int&, int&, int, int&, int,
                 VecRef<double>, VecRef<double>, VecRef<double>, VecRef<double>, double, double, int&, char&, int&,
                 VecRef<double>) {
    CLOSEDEVICE(unit::trial_scratch);
    OUTCTL.LISTUNIT = unit::listing;
    AMISTATE = 0;
    return 1;
}

}  // namespace nerfa
