// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The shot: a loud burst of noise through a resonant filter whose frequency
// falls, over a falling low thump, decaying to silence in 0.63 s. The menu
// sound is the same shot cut off after its first 7665 samples.

#include "art.h"
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr int shotSamples = 13908;
constexpr int launchSamples = 7665;

std::vector<std::int16_t> shot()
{
    Rng rng(1969);
    const double rate = sampleRate;
    const double total = shotSamples / rate;
    std::vector<double> out(shotSamples);

    // State-variable filter, tuned per sample.
    double low = 0, band = 0;
    double lowpassed = 0;
    double thumpPhase = 0;
    for (int i = 0; i < shotSamples; ++i) {
        const double t = i / rate;
        const double noise = rng.uniform() * 2 - 1;

        // The ringing of the burst falls from 3 kHz to about 180 Hz.
        const double centre = 180 + 2800 * std::exp(-t / 0.07);
        const double f = 2 * std::sin(M_PI * centre / rate);
        const double q = 0.55;
        const double high = noise - low - q * band;
        band += f * high;
        low += f * band;

        // Broad noise, darkening as it fades.
        const double cutoff = 400 + 9000 * std::exp(-t / 0.03);
        const double a = 1 - std::exp(-2 * M_PI * cutoff / rate);
        lowpassed += a * (noise - lowpassed);

        // A low thump from 160 Hz down to 45 Hz.
        const double thumpFreq = 45 + 115 * std::exp(-t / 0.05);
        thumpPhase += 2 * M_PI * thumpFreq / rate;
        const double thump = std::sin(thumpPhase) * std::exp(-t / 0.12);

        // Attack within a millisecond, then an exponential decay; the last
        // 40 % fade it to silence at the very end.
        const double attack = std::min(1.0, t / 0.0012);
        const double decay = 0.75 * std::exp(-t / 0.06) + 0.25 * std::exp(-t / 0.16);
        const double fadeFrom = 0.6 * total;
        const double end = t < fadeFrom ? 1.0 : 0.5 * (1 + std::cos(M_PI * (t - fadeFrom) / (total - fadeFrom)));
        const double crack = t < 0.004 ? noise * (1 - t / 0.004) : 0;
        out[size_t(i)] = attack * end * (decay * (0.9 * band + 0.8 * lowpassed) + 0.7 * thump) + 0.8 * crack;
    }

    double peak = 0;
    for (double v : out)
        peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> samples(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        samples[i] = std::int16_t(std::lround(out[i] / peak * 30000));
    return samples;
}

} // namespace

void addSounds(Registry &r)
{
    r["splashSound"] = [](int) { return Art{{}, shot()}; };
    r["launchSound"] = [](int) {
        std::vector<std::int16_t> s = shot();
        s.resize(launchSamples);
        return Art{{}, s};
    };
}

} // namespace artgen
