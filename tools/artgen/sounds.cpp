// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

// The shot: a sharp, high-passed crack of under two milliseconds on top of
// a loud burst of noise through a resonant filter whose frequency falls,
// the ringing body of the report between 450 and 800 Hz and a short low
// thud, decaying to silence in 0.63 s. The menu sound is
// the same shot cut off after its first 7665 samples.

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

    // State-variable filter for the ringing of the burst, tuned per sample.
    double low = 0, band = 0;
    double lowpassed = 0;
    // Two one-pole high-passes in a row, at 2.5 kHz, for the crack.
    const double hp = std::exp(-2 * M_PI * 2500 / rate);
    double lastNoise = 0, hp1 = 0, lastHp1 = 0, hp2 = 0;
    // ...and a one-pole low-pass at 8 kHz after them.
    const double crackSmoothing = 1 - std::exp(-2 * M_PI * 8000 / rate);
    double crackLow = 0;
    double bodyPhase = 0;
    // A resonant band for the body of the report, its frequency falling.
    double thumpLow = 0, thumpBand = 0;
    for (int i = 0; i < shotSamples; ++i) {
        const double t = i / rate;
        const double noise = rng.uniform() * 2 - 1;

        // The crack: the muzzle's shock, a snap at 5 kHz with high-passed
        // noise over it, over within two milliseconds. It stays below
        // 8 kHz, where the resamplers of a sound server leave it whole.
        hp1 = hp * (hp1 + noise - lastNoise);
        hp2 = hp * (hp2 + hp1 - lastHp1);
        lastNoise = noise;
        lastHp1 = hp1;
        crackLow += crackSmoothing * (hp2 - crackLow);
        const double crackEnvelope = t < 0.002 ? std::exp(-t / 0.0006) * (1 - t / 0.002) : 0;
        const double snap = std::sin(2 * M_PI * 5000 * t) * std::exp(-t / 0.00035);
        const double crack = crackEnvelope * (0.9 * snap + 3.0 * crackLow);

        // The ringing of the burst falls from 4 kHz to about 400 Hz.
        const double centre = 400 + 3600 * std::exp(-t / 0.06);
        const double f = 2 * std::sin(M_PI * centre / rate);
        const double q = 0.6;
        const double high = noise - low - q * band;
        band += f * high;
        low += f * band;

        // Broad noise, darkening as it fades.
        const double cutoff = 700 + 9000 * std::exp(-t / 0.03);
        const double a = 1 - std::exp(-2 * M_PI * cutoff / rate);
        lowpassed += a * (noise - lowpassed);

        // A short low body: from 200 Hz down to 100 Hz, gone in 0.1 s.
        const double bodyFreq = 100 + 100 * std::exp(-t / 0.02);
        bodyPhase += 2 * M_PI * bodyFreq / rate;
        const double body = std::sin(bodyPhase) * std::exp(-t / 0.028) * std::min(1.0, t / 0.002);

        // The body of the report: noise ringing in a narrow band that falls
        // from 800 to 450 Hz, swelling in over 15 ms behind the crack, so
        // that the crack keeps its edge, and fading within 50 ms to a third.
        const double thumpCentre = 450 + 350 * std::exp(-t / 0.025);
        const double tf = 2 * std::sin(M_PI * thumpCentre / rate);
        const double thumpHigh = noise - thumpLow - 0.12 * thumpBand;
        thumpBand += tf * thumpHigh;
        thumpLow += tf * thumpBand;
        const double thump = thumpBand * std::min(1.0, t / 0.015) * std::exp(-t / 0.05);

        // The burst swells in over 18 ms behind the crack and decays; the
        // last 40 % fade it to silence at the very end. The ringing is lifted
        // as it falls, so that it does not thin out with its bandwidth.
        const double attack = std::min(1.0, t / 0.018);
        const double decay = 0.6 * std::exp(-t / 0.08) + 0.4 * std::exp(-t / 0.17);
        const double fadeFrom = 0.6 * total;
        const double end = t < fadeFrom ? 1.0 : 0.5 * (1 + std::cos(M_PI * (t - fadeFrom) / (total - fadeFrom)));
        const double burst = 0.9 * std::pow(4000 / centre, 0.4) * band + 0.6 * lowpassed;
        out[size_t(i)] = attack * end * decay * burst + 0.6 * body + 1.4 * thump + 5.5 * crack;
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
    r["splashSound"] = [](int) { return Art { {}, shot() }; };
    r["launchSound"] = [](int) {
        std::vector<std::int16_t> s = shot();
        s.resize(launchSamples);
        return Art { {}, s };
    };
}

} // namespace artgen
