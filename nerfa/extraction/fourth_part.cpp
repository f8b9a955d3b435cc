#include "nerfa/extraction/fourth_part.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/record.hpp"
#include "common/units.hpp"
#include "nerfa/blocks/components.hpp"
#include "nerfa/blocks/run.hpp"
#include "nerfa/blocks/series.hpp"
#include "nerfa/decomposition/listing_word.hpp"
#include "nerfa/extraction/analysis_services.hpp"
#include "nerfa/extraction/annual_averages.hpp"
#include "nerfa/extraction/cross_correlations.hpp"
#include "nerfa/extraction/error_models.hpp"
#include "nerfa/extraction/estimator_filters.hpp"
#include "nerfa/extraction/pseudo_innovations.hpp"
#include "nerfa/extraction/standard_errors.hpp"
#include "nerfa/files/file_units.hpp"
#include "nerfa/files/plot_files.hpp"
#include "nerfa/files/result_hook.hpp"
#include "nerfa/files/run_table.hpp"
#include "nerfa/files/year_table.hpp"

namespace nerfa {

namespace {

// Characters a per-series file name keeps: printable ones other than the
// blank, the path separators and those the listing name rejects.
bool name_char(char ch) {
    return ch > ' ' && ch < '\x7f' && std::string_view("=:?*,;+><][/\"\\|").find(ch) == std::string_view::npos;
}

void plot_series(const char* name, const char* title, VecRef<const double> v, int n, double r1) {
    PlotName file = name;
    PLOTSERIES(file, PlotTitle(title), v, n, 1, r1);
}

// A file of the run over several series, listed in the series GRAPH.LST
// under the name as PLOTSERIES leaves it (lower case).
void per_series_file(std::string_view ext, const char* title, VecRef<const double> v) {
    PlotName file = per_series_name(RUNKEYS.TITLE, ext);
    PLOTSERIES(file, PlotTitle(title), v, SERIESINFO.NZ, 1, 0.0);
    common::units().write_line(unit::series_list, file.view());
}

// The rules of the files of one series.
struct Files {
    bool fixed;       // PG 0: the fixed-name files
    bool per_series;  // the per-series files of a run over several series
    bool effects;     // key ZEVRO above 0: DETCOMP writes the final components
    // The fixed name: the first form with ZEVRO's effects, the second without.
    const char* name(const char* with_effects, const char* without) const {
        return effects ? with_effects : without;
    }
};

void heading(const char* text) { write_listing("(/A)", {text}); }

// The irregular of the run table's rows: the estimates over the observed
// periods and the forecasts after them, so that the forecast rows carry the
// transitory and irregular forecasts as the observed rows carry their
// estimates. In levels the irregular forecast is 0, as the estimate array
// holds it. In logs the return to levels forms the irregular factors (x 100)
// of the forecast periods only on its path with the bias correction by
// calendar year (BIAS -1), as the factor that the SA series leaves over the
// trend-cycle and the transitory factor; on its other paths the forecast
// periods keep the log forecast 0, and the factors are formed here in the
// same way, as the final components do after an approximation.
VecRef<const double> run_table_irregular(int LAM, int NZ, int FH) {
    const SigexResults& s = SIGEXRESULTS;
    static common::Vec<double, kEstimateCap> irregular;
    irregular = s.IRREG;
    if (LAM != 0 || RUNKEYS.BIAS == -1) return irregular;
    for (int t = NZ + 1; t <= std::min(NZ + FH, kEstimateCap); ++t)
        irregular(t) = std::exp(std::log(100.0 * s.SA(t)) - std::log(s.TREND(t) * (s.TRANS(t) / 100.0)));
    return irregular;
}

void se_heading(const char* text) { write_listing("(/1X,A/)", {text}); }

// Period-to-period growth of v into XEXT(1 .. NZ - 1) and its file. In logs
// the rate is the difference of the logs, which a component in levels that
// is 0 or negative somewhere (the final SA series of a series with large
// effects, say) does not have: the file is then left out, with a note in
// the listing, rather than written with rates that are not numbers; a file
// of that name from an earlier series goes too. `what` names the component
// in the note.
void growth_file(VecRef<double> XEXT, VecRef<const double> v, int LAM, const char* name, const char* title,
                 const char* what) {
    const int NZ = SERIESINFO.NZ;
    bool formed = true;
    for (int t = 2; t <= NZ; ++t) {
        XEXT(t - 1) = LAM == 0 ? 100.0 * (std::log(v(t)) - std::log(v(t - 1))) : v(t) - v(t - 1);
        formed = formed && std::isfinite(XEXT(t - 1));
    }
    if (formed) {
        plot_series(name, title, XEXT, NZ - 1, 0.0);
        return;
    }
    PlotName file = name;
    remove_plot_file(file, "\\series\\");
    write_listing("(/1X,A,A,A,A,A)", {"THE RATES OF GROWTH OF THE ", what,
                                      LAM == 0 ? " CANNOT BE FORMED: IT IS NOT POSITIVE IN EVERY PERIOD; "
                                               : " CANNOT BE FORMED: IT IS NOT FINITE IN EVERY PERIOD; ",
                                      name, " IS LEFT OUT"});
}

const char* trend_growth_title(int MQ) {
    return MQ == 12  ? "TREND-CYCLE; MONTHLY RATE of GROWTH (%)"
           : MQ == 4 ? "TREND-CYCLE; QUARTERLY RATE of GROWTH (%)"
                     : "TREND-CYCLE; RATE of GROWTH in PERIOD (%)";
}

const char* sa_growth_title(int MQ) {
    return MQ == 12  ? "SA SERIES; MONTHLY RATE of GROWTH (%)"
           : MQ == 4 ? "SA SERIES; QUARTERLY RATE of GROWTH (%)"
                     : "SA; RATE of GROWTH in PERIOD (%)";
}

// Step 6: the pre-adjustment of a series from ZEVRO, factors x 100 in logs,
// an additive component in levels, with its files.
void pre_adjustment(VecRef<const double> XORIG, int LAM, int FH, ListingWord out, const Files& files) {
    const ZevroEffects& z = ZEVROEFFECTS;
    const int NZ = SERIESINFO.NZ;
    const bool regression = SERIESINFO.NPAREG == 1;
    auto& f = SIGEXERRORS.PREADJ;
    if (LAM == 0) {
        for (int t = 1; t <= NZ; ++t) f(t) = 100.0 * z.UNCORR(t) / XORIG(t);
        for (int t = NZ + 1; t <= NZ + FH; ++t) {
            double r = 1.0;
            if (regression)
                for (int j = 1; j <= kNumRegCols; ++j) r *= z.REGEFF(t, j);
            f(t) = 100.0 * z.LSEFF(t) * z.TOEFF(t) * z.EASTEFF(t) * z.TDEFF(t) * r;
        }
        if (files.fixed) {
            plot_series("PREADF.T", "PREADJUSTMENT FACTORS", f, NZ, 0.0);
            plot_series("XORIG.T", "ORIG. UNCORRECTED SERIES (from ZEVRO)", z.UNCORR, NZ, 0.0);
            PlotName file = "FDETF.T5";
            PLOTFCAST(file, PlotTitle("FORECAST PREADJUSTMENT FACTORS"), f, FH, NZ, 0);
        }
    } else {
        if (out.full()) {
            write_listing("(/A)", {" PREADJUSTMENT COMPONENT"});
            write_listing("(A/)", {" Outliers and Other Deterministic Effects"});
            write_listing("(A)", {" (from ZEVRO)"});
        }
        for (int t = 1; t <= NZ; ++t) f(t) = z.UNCORR(t) - XORIG(t);
        for (int t = NZ + 1; t <= NZ + FH; ++t) {
            double r = 0.0;
            if (regression)
                for (int j = 1; j <= kNumRegCols; ++j) r += z.REGEFF(t, j);
            f(t) = z.LSEFF(t) + z.TOEFF(t) + z.EASTEFF(t) + z.TDEFF(t) + r;
        }
        if (out.full()) TABLE(f, 3);
        if (files.fixed) {
            plot_series("PREADC.T", "PREADJUSTMENT COMPONENT", f, NZ, 0.0);
            plot_series("XORIG.T", "ORIG. UNCORRECTED SERIES (from ZEVRO=", z.UNCORR, NZ, 0.0);
            PlotName file = "FDETC.T5";
            PLOTFCAST(file, PlotTitle("FORECAST PREADJUSTMENT COMPONENT"), f, FH, NZ, 0);
        }
    }
    USRENTRY(f, 1, NZ + FH, 1299);
}

// Step 8: the component sections with their files, and the growth files of
// step 9.
void component_sections(VecRef<double> XEXT, int LAM, int MQ, ListingWord out, const Files& files) {
    const CompModels& c = COMPMODELS;
    const SigexResults& s = SIGEXRESULTS;
    const SigexErrors& e = SIGEXERRORS;
    const int NZ = SERIESINFO.NZ;
    const bool listed = !out.no_banners();
    const bool logs = LAM == 0;

    if (c.NPHIS > 1) {
        if (!logs) {
            if (listed) {
                heading(" SEASONAL COMPONENT ");
                TABLE(s.SEASONAL, 3);
                se_heading("STANDARD ERROR OF SEASONAL");
                TABLE(e.SESEAS, 3);
            }
        } else {
            if (listed) {
                write_listing("(//4X,A)", {"STOCHASTIC COMPONENT"});
                write_listing("(4X,A)", {"--------------------"});
                heading(" SEASONAL FACTORS (X 100)");
                TABLE(s.SEASONAL, 2);
            }
            if (files.fixed) plot_series(files.name("SEASFAC.T", "SFIN.T"), "SEASONAL FACTORS", s.SEASONAL, NZ, 888.0);
            if (listed) {
                se_heading("STANDARD ERROR OF SEASONAL FACTORS (X 100)");
                TABLE(e.SESEAS, 2);
            }
        }
    }

    if (s.IQUOT == 1 || c.NPHIC > 1) {
        // In levels the copy taken before the error analysis is shown; it
        // equals the estimate, which the error analysis leaves as it is there.
        const auto& transitory = logs ? s.TRANS : s.TRANSST;
        if (listed) heading(logs ? " TRANSITORY FACTORS (X 100)" : " TRANSITORY COMPONENT ");
        if (files.per_series) per_series_file(".CYC", logs ? "TRANSITORY FACTORS" : "TRANSITORY COMPONENT", transitory);
        if (listed) TABLE(transitory, logs ? 2 : 3);
        if (logs && files.fixed)
            plot_series(files.name("CYCLEFAC.T", "CFIN.T"), "TRANSITORY FACTORS", s.TRANS, NZ, 888.0);
        if (listed) {
            se_heading("STANDARD ERROR OF TRANSITORY COMP.");
            TABLE(e.SETRANS, 3);
        }
    }

    if (listed) heading(" TREND-CYCLE");
    if (files.per_series) per_series_file(".TRE", "TREND-CYCLE", s.TREND);
    if (listed) {
        TABLE(s.TREND, 3);
        se_heading("STANDARD ERROR OF TREND-CYCLE");
        TABLE(e.SETREND, 3);
    }
    if (files.fixed) {
        plot_series(files.name("TRENDO.T", "TRFIN.T"), "TREND-CYCLE", s.TREND, NZ, 0.0);
        if (listed)
            growth_file(XEXT, s.TREND, LAM, logs ? "TRATE.T" : "GROWT.T",
                        logs ? trend_growth_title(MQ) : "PERIOD-TO-PERIOD TREND-CYCLE GROWTH", "TREND-CYCLE");
    }

    if (c.NPHIS > 1) {
        if (listed) heading(" SEASONALLY ADJUSTED SERIES");
        if (files.per_series) per_series_file(".SA", "SEASONALLY ADJUSTED SERIES", s.SA);
        if (listed) {
            TABLE(s.SA, 3);
            write_listing("(/1X,A,A/)", {"STANDARD ERROR OF SEASONALLY", " ADJUSTED SERIES"});
            TABLE(e.SESA, 3);
        }
        if (files.fixed) {
            plot_series(files.name("SEASADJO.T", "SAFIN.T"), "SA SERIES", s.SA, NZ, 0.0);
            if (listed)
                growth_file(XEXT, s.SA, LAM, logs ? "SARATE.T" : "GROWSA.T",
                            logs ? sa_growth_title(MQ) : "PERIOD-TO-PERIOD SA SERIES GROWTH", "SA SERIES");
        }
    }

    if (!logs) {
        if (listed) {
            heading(" IRREGULAR COMPONENT");
            TABLE(s.IRREG, RUNKEYS.NDEC);
        }
    } else {
        if (listed) heading(" IRREGULAR FACTORS (X 100)");
        if (files.fixed)
            plot_series(files.name("IRREGFAC.T", "IRFIN.T"), "IRREGULAR FACTORS", s.IRREG, NZ, 888.0);
        if (listed) TABLE(s.IRREG, 2);
    }
}

// Step 11: the estimates for the result hook.
void hand_over_estimates(int FH) {
    const SigexResults& s = SIGEXRESULTS;
    const int NZ = SERIESINFO.NZ;
    USRENTRY(s.TREND, 1, NZ + FH, 1200);
    USRENTRY(s.SEASONAL, 1, NZ + FH, 1201);
    USRENTRY(s.TRANS, 1, NZ + FH, 1202);
    USRENTRY(s.SA, 1, NZ + FH, 1203);
    USRENTRY(s.IRREG, 1, NZ, 1204);
    if (SERIESINFO.ZEVRO > 0) return;
    USRENTRY(s.TREND, 1, NZ, 1310);
    USRENTRY(s.SEASONAL, 1, NZ, 1311);
    USRENTRY(s.TRANS, 1, NZ, 1313);
    USRENTRY(s.SA, 1, NZ, 1309);
    USRENTRY(s.IRREG, 1, NZ, 1312);
    USRENTRY(s.TREND, NZ + 1, NZ + FH, 1410);
    USRENTRY(s.SEASONAL, NZ + 1, NZ + FH, 1411);
    USRENTRY(s.TRANS, NZ + 1, NZ + FH, 1413);
    USRENTRY(s.SA, NZ + 1, NZ + FH, 1409);
    USRENTRY(s.IRREG, NZ + 1, NZ, 1412);
}

}  // namespace

common::Text<12> per_series_name(const common::Text<80>& title, std::string_view ext) {
    std::string_view t = title.view();
    const auto b = t.find_first_not_of(' ');
    t = b == std::string_view::npos ? std::string_view() : t.substr(b);
    t = t.substr(0, std::min<std::size_t>(t.find(' '), 8));
    std::string name(t);
    for (char& ch : name)
        if (!name_char(ch)) ch = '_';
    name += ext;
    return common::Text<12>(name);
}

void error_analysis_stage(VecRef<const double> X, VecRef<const double> XORIG, VecRef<const double> RES,
                          VecRef<const double> FW, int LAM, int MQ, int FH, int NOSERIE, int SMTR) {
    const CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    const RunKeys& k = RUNKEYS;
    const SeriesInfo& si = SERIESINFO;
    const ListingWord out = ListingWord::internal(k.OUT);
    const int NZ = si.NZ;

    estimator_cross_correlations(MQ, NOSERIE, out);
    pseudo_innovation_stage(RES, NOSERIE, SMTR, out);
    final_error_models(MQ);
    standard_error_stage(LAM, out);

    // The hand-over to the error analysis.
    for (int t = 1; t <= NZ + FH; ++t) {
        s.SEASST(t) = s.SEASONAL(t);
        s.TRANSST(t) = s.TRANS(t);
    }
    for (int j = 1; j <= 2 * kWeightHalf + 1; ++j) e.PSISUM(j) = s.PSIEP(j) + s.PSIES(j) + s.PSIEC(j) + s.PSIUE(j);
    e.XSECOND.fill(0.0);
    for (int t = 1; t <= std::min(X.size(), e.XSECOND.size()); ++t) e.XSECOND(t) = X(t);
    e.FWSECOND.fill(0.0);
    for (int j = 1; j <= std::min(FW.size(), e.FWSECOND.size()); ++j) e.FWSECOND(j) = FW(j);
    analysis_services().second(MQ, s.PSIEP, s.PSIEA, s.PSIEC, e.ERRT, e.ERRS, e.ERRC, s.PSIES, e.PSISUM, e.XSECOND,
                               s.TREND, s.SA, s.TRANS, s.SEASONAL, kWeightHalf, k.RSE, NZ, std::min(2 * MQ, 24), LAM,
                               k.TITLE, c.NPHIC, c.NPHIS, FH, NOSERIE, s.IRREG, XORIG, k.NANNUA, k.PG, k.OUT, k.ITER,
                               k.NOADMISS, k.BIAS, e.FWSECOND, s.SEASFC, s.TRENDFC, si.ZEVRO, ZEVROEFFECTS.UNCORR,
                               CMDLINE.SILENT, k.MAXBIAS, SMTR, s.IQUOT, si.YEAR0, si.PER0, CMDLINE.ONELIST);
}

void fourth_part_stage(VecRef<const double> X, VecRef<double> XEXT, VecRef<const double> XORIG, int LAM, int MQ,
                       int FH, int SMTR) {
    const CompModels& c = COMPMODELS;
    SigexResults& s = SIGEXRESULTS;
    SigexErrors& e = SIGEXERRORS;
    RunKeys& k = RUNKEYS;
    const SeriesInfo& si = SERIESINFO;
    const ListingWord out = ListingWord::internal(k.OUT);
    const int NZ = si.NZ;
    const Files files{k.PG == 0, si.ZEVRO <= 0 && k.ITER != 0 && CMDLINE.ONELIST == 0, si.ZEVRO > 0};
    e.PREADJ.fill(0.0);

    // 3. Bias notes and annual averages; the error analysis has turned the SA
    // forecasts of SEASFC into levels.
    bias_notes(LAM, k.BIAS, out);
    annual_averages(XORIG, s.SA, s.TREND, e.FWSECOND, s.SEASFC, s.TRENDFC, LAM, MQ, FH, out);

    // 4, 5. Banner; every table from here on has 3 decimals unless stated.
    if (out.full()) write_listing("(/A/A,A//)", {" FOURTH PART:", " ESTIMATES OF THE COMPONENTS", " (LEVELS)"});
    if (k.BIAS == -1) {
        const int n = std::min(std::max(2 * MQ, 8), kEstimateCap - NZ);
        for (int j = 1; j <= n; ++j) s.SA(NZ + j) = s.TREND(NZ + j);
    }
    k.NDEC = 3;

    // 6, 7. Pre-adjustment and the series.
    if (si.ZEVRO == 1) pre_adjustment(XORIG, LAM, FH, out, files);
    if (out.full()) {
        write_listing("(/A)", {" ORIGINAL SERIES"});
        write_listing("(A)", {" ---------------"});
        if (si.ZEVRO == 1) write_listing("(A)", {" (Corrected by ZEVRO)"});
        TABLE(XORIG, 3);
    }

    // 8, 9. Components.
    component_sections(XEXT, LAM, MQ, out, files);

    // 10. Forecasts of the components in levels.
    if (LAM == 0 && !out.no_banners()) {
        if (SMTR == 1) write_listing("(/2X,A,A/)", {"SMTR=1 MAY AFFECT THE S.E. ", "OF TREND-CYCLE"});
        analysis_services().serrorl(X, s.TREND, s.SEASONAL, s.TRANS, s.SA, c.NPHIT, c.NPHIS, c.NPHIC, s.IQUOT, NZ,
                                    MQ, si.ZEVRO, ZEVROEFFECTS.UNCORR, k.RSE, SMTR, FH);
    }

    // 11. Result hook.
    hand_over_estimates(FH);

    // 12. Final components.
    if (si.ZEVRO >= 1) {
        analysis_services().detcomp(XORIG, XEXT, X, s.TREND, s.SA, s.SEASONAL, s.IRREG, s.TRANS, e.PREADJ, c.NPHIC,
                                    s.IQUOT, k.OUT, k.PG, k.NDEC, NZ, MQ, LAM, k.TITLE, c.NPHIS, c.NPHIT, k.ITER,
                                    CMDLINE.ONELIST, k.FORTR, FH, CMDLINE.MODELORIGIN, CMDLINE.TABLEFLAG);
        return;
    }
    if (CMDLINE.TABLEFLAG == 1)
        OUTTABLE(X, s.TREND, s.SA, s.SEASONAL, run_table_irregular(LAM, NZ, FH), s.TRANS, e.PREADJ, LAM, 1, NZ, MQ, 1);
    if (LAM == 0 && !out.no_banners()) {
        write_listing("(//4X,A)", {"RATE OF GROWTH"});
        write_listing("(4X,A)", {"--------------"});
        write_listing("(4X,A)", {"(Period To Period; In Percentage Points)"});
        analysis_services().rates(X, s.TREND, s.SA, XEXT, XEXT, XEXT, c.NPHIT, c.NPHIS, FH, 0, k.NDEC);
    }
}

void comparison_rows() {
    const SigexResults& s = SIGEXRESULTS;
    const SeriesInfo& si = SERIESINFO;
    if (si.ZEVRO > 0 || RUNKEYS.ITER == 0 || CMDLINE.ONELIST == 0) return;
    common::Unit& cmp = common::units().unit(unit::cmpfile);
    common::write_format(cmp, "(/4X,A)", {RUNKEYS.TITLE.view()});
    common::write_format(cmp, "(2X,A,2X,A,8X,A,4X,A)", {"TREND-CYCLE", "SA SERIES", "TRANS. COMP.", "PREAD. COMP"});
    for (int t = 1; t <= si.NZ; ++t) common::write_format(cmp, "(4(6X,G18.9))", {s.TREND(t), s.SA(t), s.TRANS(t), 0.0});
}

}  // namespace nerfa
