// Local minimisation of the squared modulus |P(x + iy)|^2 of a complex
// polynomial over the plane, the engine of the polynomial root finder.
//
// HIBMN alternates Newton steps for P with quasi-Newton (BFGS) directions and
// moves along each with the bracketing-and-sectioning line search BULIMN,
// whose trial steps minimise a quartic model of F along the line (MIPOL4).
// FUPOMN and FUDPMN evaluate the polynomial held in ROOTPOLY at the degree in
// the degree cell ESTSWITCH.NROOTDEG, so the minimiser always works on the
// polynomial left by the root finder's previous divisions.
//
// None of these routines is re-entrant: they keep their working values in
// static storage, and HIBMN overwrites rows 1-2, columns 1-2 of WORKMAT and
// the storage of the Householder solver (OUTLWORK.WORK, TVALUES) at every
// Newton step.
#pragma once

#include "common/fixed.hpp"
#include "zevro/blocks/model.hpp"

namespace zevro {

using common::MatRef;
using common::VecRef;

// The objective and its derivatives as BULIMN receives them.
//   value     out  F at the point, the sum of squares of the residuals
//   residual  out  2 values
//   point     in   2 values
//   gradient  out  2 values, the gradient of F
//   jacobian  out  2 x 2, the Jacobian of the residual vector
using ObjectiveFn = void (*)(double& value, VecRef<double> residual, VecRef<const double> point);
using DerivativeFn = void (*)(VecRef<double> gradient, MatRef<double> jacobian, VecRef<const double> point);

// POL: c(1) + c(2) t + ... + c(n+1) t^n by Horner's scheme from c(n+1) down.
double POL(VecRef<const double> c, int n, double t);

// MIPOL4: the minimiser over the closed interval between ta and tb (either
// order) of the polynomial c(1) + ... + c(n+1) t^n, n at most 4.
//   c     in      5 coefficients, increasing powers
//   n     in/out  the degree on entry; on return the degree with leading
//                 coefficients of modulus at most 1e-12 trimmed away, so the
//                 caller sets it before every call
//   tmin  out     the better end point (ta on a tie), replaced by an interior
//                 stationary point whose value is not larger. Stationary
//                 points come in closed form; one that is not a number is
//                 never taken. Cannot fail.
void MIPOL4(VecRef<const double> c, double ta, double tb, int& n, double& tmin);

// FUPOMN: F = |P(z)|^2 at z = point(1) + i point(2) for the polynomial of
// ROOTPOLY; residual = (Re P(z), Im P(z)).
void FUPOMN(double& value, VecRef<double> residual, VecRef<const double> point);

// FUDPMN: the gradient of F and the Jacobian of (Re P, Im P) with respect to
// (x, y) at the point: J = [Re P', -Im P'; Im P', Re P'],
// g = 2 (Re P Re P' + Im P Im P', Im P Re P' - Re P Im P').
void FUDPMN(VecRef<double> gradient, MatRef<double> jacobian, VecRef<const double> point);

// BULIMN: line search from point along direction, with sufficient-decrease
// factor 0.01, slope bound sigma, extrapolation factor 9, sectioning bounds
// 0.1 and 0.5 and at most 100 trials in each phase; F is taken to be bounded
// below by 0.
//   point          in/out  2 values: start in, the accepted trial point out
//   direction      in      2 values
//   expected       in      the expected decrease of F, which sets the first
//                          trial min(1, -2 expected / slope)
//   value          out     F at the returned point
//   step           out     the step length of the returned point
//   sigma          in      slope bound of the acceptance test
//   fun, dfun      in      the objective and its derivatives
// When the bracket has shrunk to nothing (the predicted change at its better
// end a is at most 1e-8), the search returns the point at a with its value and
// step length a; when 100 trials find no bracket it returns the last trial.
void BULIMN(VecRef<double> point, VecRef<const double> direction, double expected, double& value, double& step,
            double sigma, ObjectiveFn fun, DerivativeFn dfun);

// HIBMN: a local minimiser of F = |P|^2 for the polynomial of ROOTPOLY.
//   point       in/out  2 values: start point in, minimiser out
//   iterations  out     the number of the last iteration begun (1 .. 50)
//   value       out     F at the returned point
//   tolerance   in      convergence bound on the change of F in one iteration
//   status      out     1 after 50 iterations without convergence (the listing
//                       then receives "TOO MANY ITERATIONS IN HIBMN" whatever
//                       the output switch); otherwise the singular flag of the
//                       last 2-by-2 Newton solve
void HIBMN(VecRef<double> point, int& iterations, double& value, double tolerance, int& status);

}  // namespace zevro
