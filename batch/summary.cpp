#include "batch/summary.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// P(|T| <= t) for Student's t with `nu` degrees of freedom: the finite
// series of Abramowitz and Stegun 26.7.3 (odd nu) and 26.7.4 (even nu), in
// theta = atan(t / sqrt(nu)). Terms shrink with cos^2(theta) < 1.
double probabilityWithin(double t, std::int64_t nu) {
  const double theta = std::atan(t / std::sqrt(static_cast<double>(nu)));
  const double c2 = std::cos(theta) * std::cos(theta);
  double term = 1.0;
  double sum = 1.0;
  if (nu % 2 == 0) {
    for (std::int64_t k = 1; k <= (nu - 2) / 2; ++k) {
      term *= static_cast<double>(2 * k - 1) / static_cast<double>(2 * k) * c2;
      sum += term;
      if (term < 1e-17 * sum) break;
    }
    return std::sin(theta) * sum;
  }
  if (nu == 1) return 2.0 * theta / std::numbers::pi;
  for (std::int64_t k = 1; k <= (nu - 3) / 2; ++k) {
    term *= static_cast<double>(2 * k) / static_cast<double>(2 * k + 1) * c2;
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return 2.0 / std::numbers::pi * (theta + std::sin(theta) * std::cos(theta) * sum);
}

}  // namespace

double studentT95(std::int64_t degreesOfFreedom) {
  // 1 degree of freedom gives 12.7; 1000 is far beyond any.
  double low = 0.0;
  double high = 1000.0;
  for (int i = 0; i < 200 && high - low > 1e-13; ++i) {
    const double middle = (low + high) / 2.0;
    (probabilityWithin(middle, degreesOfFreedom) < 0.95 ? low : high) = middle;
  }
  return (low + high) / 2.0;
}

MeasureSummary summariseValues(std::span<const double> values) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  MeasureSummary s;
  // Sums of the differences from the first value: days that all agree give
  // exactly that value and a standard deviation of exactly 0, and large
  // figures that vary little lose no digits.
  double shift = none;
  double sum = 0.0;
  for (double v : values) {
    if (std::isnan(v)) continue;
    if (std::isnan(shift)) shift = v;
    sum += v - shift;
    ++s.days;
  }
  s.mean = s.days > 0 ? shift + sum / static_cast<double>(s.days) : none;
  s.sd = s.low = s.high = none;
  if (s.days < 2) return s;
  double squares = 0.0;
  for (double v : values) {
    if (!std::isnan(v)) squares += (v - s.mean) * (v - s.mean);
  }
  s.sd = std::sqrt(squares / static_cast<double>(s.days - 1));
  const double half = studentT95(s.days - 1) * s.sd / std::sqrt(static_cast<double>(s.days));
  s.low = s.mean - half;
  s.high = s.mean + half;
  return s;
}
