// Ping-pong fractal noise set up from scratch, as the liquid and sky passes
// are meant to sample it: gain 0.5, lacunarity 2, strength 1.339.
#pragma once
#include "libs/simplex.h"

inline FastNoiseLite pingpongnoise(FastNoiseLite::NoiseType type, float frequency, int octaves) {
    FastNoiseLite n;
    n.SetNoiseType(type);
    n.SetFrequency(frequency);
    n.SetFractalType(FastNoiseLite::FractalType_PingPong);
    n.SetFractalOctaves(octaves);
    n.SetFractalGain(0.5f);
    n.SetFractalLacunarity(2.0f);
    n.SetFractalPingPongStrength(1.339f);
    return n;
}
