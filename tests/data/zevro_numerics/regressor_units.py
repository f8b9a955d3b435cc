# Writes regressor-units.SERIE: log AirPassengers (R's datasets) with one user
# regressor (156 values: the 144 of the span and 12 for the forecasts), the
# same regressor in units 1e-20, 1e-12, 1e-6, 1, 1e6, 1e12 and 1e14 (the decimal
# mantissas of reg_values.txt with the exponent shifted, so that every file
# holds the same decimal digits), each with the default model (ITER=3) and
# the hand-over file; then units 1e-12, 1 and 1e14 again under the automatic
# procedure with its calendar pretests (RSA=4). Run: python3 regressor_units.py
import os
here = os.path.dirname(os.path.abspath(__file__))
ap = [112,118,132,129,121,135,148,148,136,119,104,118,115,126,141,135,125,149,170,170,158,133,114,140,
      145,150,178,163,172,178,199,199,184,162,146,166,171,180,193,181,183,218,230,242,209,191,172,194,
      196,196,236,235,229,243,264,272,237,211,180,201,204,188,235,227,234,264,302,293,259,229,203,229,
      242,233,267,269,270,315,364,347,312,274,237,278,284,277,317,313,318,374,413,405,355,306,271,306,
      315,301,356,348,355,422,465,467,404,347,305,336,340,318,362,348,363,435,491,505,404,359,310,337,
      360,342,406,396,420,472,548,559,463,407,362,405,417,391,419,461,472,535,622,606,508,461,390,432]
reg = open(os.path.join(here, "reg_values.txt")).read().split()
assert len(reg) == 156

def scaled(text, e):
    m, x = text.split("e")
    return "%se%+03d" % (m, int(x) + e)

def series(name, e, keys):
    out = ["%-8s USER REGRESSOR IN UNITS 1E%d" % (name, e), "  144 1949 1"]
    out += [" ".join(str(v) for v in ap[i:i + 12]) for i in range(0, 144, 12)]
    out.append(" $INPUT LAM=0, IREG=1, NPRED=12, ITER=3%s $" % keys)
    out.append(" $REG IUSER=1, ILONG=156 $")
    vals = [scaled(v, e) for v in reg]
    out += [" ".join(vals[i:i + 12]) for i in range(0, 156, 12)]
    return out

def tag(e):
    return ("M%02d" if e < 0 else "P%02d") % abs(e) if e else "000"

lines = []
for e in (-20, -12, -6, 0, 6, 12, 14):
    lines += series("UNIT" + tag(e), e, ", NERFA=1")
for e in (-12, 0, 14):
    lines += series("AUTO" + tag(e), e, ", RSA=4")
open(os.path.join(here, "regressor-units.SERIE"), "w").write("\n".join(lines) + "\n")
