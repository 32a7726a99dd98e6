// The biome mask of every 64 x 64 chunk of a generated world, from the
// fastnoise-lite npm package: the table test_world.cpp pins the terrain
// noise set-up with. Usage: node chunk_masks.mjs [world] (default 0).
//
// The heat, humidity and population fields are value noise without a
// fractal, seeded world x 3 + 2, world x 3 + 1 and world x 3, at frequencies
// 0.1, 0.4 and 0.1, sampled once per chunk at the chunk's coordinates. The
// mask is heat level (0 to 7) x 4 + humidity level (0 to 3), 31 at most.
import FastNoiseLite from "fastnoise-lite";

const f = Math.fround;
const world = Number(process.argv[2] ?? 0);
const chunks = 16;

function field(seed, frequency) {
  const n = new FastNoiseLite(seed);
  n.SetNoiseType(FastNoiseLite.NoiseType.Value);
  n.SetFrequency(f(frequency));
  n.SetFractalType(FastNoiseLite.FractalType.None);
  return n;
}

const heat = field(world * 3 + 2, 0.1);
const humidity = field(world * 3 + 1, 0.4);

// The game keeps the noise as float and the level arithmetic in double,
// truncating toward zero.
const rows = [];
for (let cz = 0; cz < chunks; cz++) {
  const row = [];
  for (let cx = 0; cx < chunks; cx++) {
    const h = f(heat.GetNoise(cx, cz));
    const u = f(humidity.GetNoise(cx, cz));
    const heatpos = Math.trunc(h * 4.0 + 4.0);
    const humiditypos = Math.trunc(u * 2.0 + 2.0);
    row.push(Math.min(31, heatpos * 4 + humiditypos));
  }
  rows.push(row);
}
for (const row of rows) console.log(row.map((m) => String(m).padStart(2)).join(","));
