/*
 * Both directions take the measure size from riff_measure_clocks, so they agree on a given time
 * signature, including a denominator of 0.
 */
#include "core/styleeditor/riff_length.h"

#include <cfenv>
#include <climits>
#include <cmath>

float riff_measure_clocks(int numerator, int denominator) {
    if (denominator == 0) denominator = 4;
    return static_cast<float>(static_cast<long double>(numerator) * 120 * 4 / denominator);
}

float riff_length_in_measures(unsigned clocks, int numerator, int denominator) {
    const float measure = riff_measure_clocks(numerator, denominator);
    return measure > 0 ? static_cast<float>(clocks / static_cast<double>(measure)) : 0.0f;
}

int riff_length_in_clocks(float measures, int numerator, int denominator) {
    const float clocks = riff_measure_clocks(numerator, denominator) * measures;
    // The negated comparison also catches NaN, which the later cast to int could not represent,
    // along with zero and negative lengths.
    if (!(clocks >= 1.0f)) return 1;
    if (clocks >= static_cast<float>(INT_MAX)) return INT_MAX;
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(clocks));
}
