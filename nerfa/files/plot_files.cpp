#include "nerfa/files/plot_files.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/free_write.hpp"
#include "common/path.hpp"
#include "common/record.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/driver_state.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/files/file_units.hpp"

namespace nerfa {

namespace {

common::Unit& plot() { return common::units().unit(unit::plot); }

// The files of the current series (BLOCKNO of DRIVER) that hold a value that
// is not finite, so that a series given up leaves none of them behind. A file
// written again with finite values leaves the list; the list of an earlier
// series is dropped when the next series writes its first file.
struct NonFiniteFiles {
    static constexpr int kCap = 64;
    int series = -1;
    int n = 0;
    std::array<Name, kCap> path;
};
NonFiniteFiles nonfinite;
Name open_path;            // the file open on unit 8
bool open_nonfinite = false;

// Lower-cases the name: graph folder + sub-folder + name.
std::string plot_path(PlotName& name, std::string_view subfolder) {
    STRTOLOW(name);
    std::string path(CMDLINE.GRAPHDIR.trimmed());
    path += subfolder;
    path += name.trimmed();
    return path;
}

// Opens the file of plot_path on unit 8; false when it cannot be opened.
bool open_plot(PlotName& name, std::string_view subfolder) {
    int status = 0;
    open_path = Name(plot_path(name, subfolder));
    open_nonfinite = false;
    OPENDEVICE(open_path, unit::plot, 0, status);
    return status == 0;
}

// Removes the file of a path as the writers name it; a missing file is no fault.
void remove_path(std::string_view path) { std::remove(common::resolve_path(path).c_str()); }

void note(double v) {
    if (!std::isfinite(v)) open_nonfinite = true;
}

void int_record(int w, long long v) { plot().write_line(common::fmt_I(w, v)); }
// Record 3 of a series file: a real in F11.4, with fewer decimals (or more
// places) when the value does not fit, so that a reader finds a number (twice
// the residual standard error of a series differenced 25 times is 1.6e8).
void real_record(double v) {
    note(v);
    std::string fmt = "(";
    fmt += common::fitting_fixed(v, 11, 4);
    fmt += ')';
    plot().write_line(common::format_records(fmt, {v}).front());
}

// Records 4 and 5: the short title and the plot title.
void titles(const PlotTitle& title) {
    common::Record rec;
    plot().write_line(rec.X(2).A(SERIESINFO.SHORTTITLE.sub(1, 8)).str());
    rec.clear();
    plot().write_line(rec.X(2).A(title.trimmed()).str());
}

// The six records of the common header.
void header(int count, int i1, int i2, const PlotTitle& title, int last) {
    int_record(3, count);
    int_record(3, i1);
    int_record(3, i2);
    titles(title);
    int_record(3, last);
}

void value(double v) {
    note(v);
    plot().write_line(common::fmt_G(16, 8, v));
}

void close_plot() {
    CLOSEDEVICE(unit::plot);
    NonFiniteFiles& f = nonfinite;
    if (f.series != DRIVER.BLOCKNO) {
        f.series = DRIVER.BLOCKNO;
        f.n = 0;
    }
    int at = 0;
    while (at < f.n && f.path[static_cast<std::size_t>(at)].view() != open_path.view()) ++at;
    if (open_nonfinite && at == f.n && f.n < NonFiniteFiles::kCap)
        f.path[static_cast<std::size_t>(f.n++)] = open_path;
    else if (!open_nonfinite && at < f.n)
        f.path[static_cast<std::size_t>(at)] = f.path[static_cast<std::size_t>(--f.n)];
}

}  // namespace

void PLOTSERIES(PlotName& name, const PlotTitle& title, Values x, int n, int i1, double r1) {
    if (!open_plot(name, "\\series\\")) return;
    int_record(3, n);
    int_record(1, i1);
    real_record(r1);
    titles(title);
    int_record(3, SERIESINFO.MQ);
    for (int i = 1; i <= n; ++i) {
        note(x(i));
        common::write_list(plot(), {x(i)});
    }
    close_plot();
}

void PLOTACF(PlotName& name, const PlotTitle& title, Values x, int n, int i1, int i2) {
    if (!open_plot(name, "\\acf\\")) return;
    header(n, i1, i2, title, SERIESINFO.MQ);
    for (int i = 1; i <= n; ++i) value(x(i));
    close_plot();
}

void PLOTACF0(PlotName& name, const PlotTitle& title, Values x0, int n, int i1, int i2) {
    if (!open_plot(name, "\\acf\\")) return;
    header(n, i1, i2, title, SERIESINFO.MQ);
    for (int i = 1; i <= n; ++i) value(x0(i + 1));
    close_plot();
}

namespace {
void spectrum_file(PlotName& name, std::string_view subfolder, const PlotTitle& title, Values x, int n, int k,
                   int kwidth, double r1) {
    if (!open_plot(name, subfolder)) return;
    int_record(3, n);
    real_record(r1);
    titles(title);
    int_record(kwidth, k);
    for (int i = 1; i <= n; ++i) value(x(i));
    close_plot();
}
}  // namespace

void PLOTSPECTRUM(PlotName& name, const PlotTitle& title, Values x, int n, int k, double r1) {
    spectrum_file(name, "\\spectra\\", title, x, n, k, 4, r1);
}

void PLOTFILTERS(PlotName& name, const PlotTitle& title, Values x, int n, int k, double r1) {
    spectrum_file(name, "\\filters\\", title, x, n, k, 3, r1);
}

void PLOTFLT(PlotName& name, const PlotTitle& title, Values x, int n, int i1, int i2) {
    if (!open_plot(name, "\\filters\\")) return;
    header(n, i1, i2, title, SERIESINFO.MQ);
    for (int i = 1; i <= n; ++i) value(x(i));
    close_plot();
}

void PLOTFLT1(PlotName& name, const PlotTitle& title, Values w, int L, int, int i1, int i2) {
    if (!open_plot(name, "\\filters\\")) return;
    header(2 * L + 1, i1, i2, title, SERIESINFO.MQ);
    for (int i = 1; i <= 2 * L + 1; ++i) value(w(i));
    close_plot();
}

void PLOTFCAST(PlotName& name, const PlotTitle& title, Values x, int L, int e, int i1) {
    if (!open_plot(name, "\\forecast\\")) return;
    header(2 * L + 1, e, i1, title, SERIESINFO.MQ);
    for (int i = e - L; i <= e + L; ++i) value(x(i));
    close_plot();
}

void PLOTFCAST1(PlotName& name, const PlotTitle& title, const ForecastWindow& x, int L, int i1, int i2) {
    if (!open_plot(name, "\\forecast\\")) return;
    header(2 * L + 1, i1, i2, title, SERIESINFO.MQ);
    for (int i = -L; i <= L; ++i) value(x(i));
    close_plot();
}

void PLOTFCAST2(PlotName& name, const PlotTitle& title, const common::Mat<double, 51, 3>& x, int L, int i1,
                int i2) {
    if (!open_plot(name, "\\forecast\\")) return;
    header(2 * L + 1, i1, i2, title, L / 2);
    for (int k = 1; k <= 3; ++k)
        for (int r = 25 - L; r <= 25 + L; ++r) value(x(r, k));
    close_plot();
}

void remove_plot_file(PlotName& name, std::string_view subfolder) { remove_path(plot_path(name, subfolder)); }

void remove_nonfinite_plot_files() {
    NonFiniteFiles& f = nonfinite;
    if (f.series == DRIVER.BLOCKNO)
        for (int i = 0; i < f.n; ++i) remove_path(f.path[static_cast<std::size_t>(i)].trimmed());
    f.n = 0;
}

}  // namespace nerfa
