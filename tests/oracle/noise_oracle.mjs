// Reference noise values from the fastnoise-lite npm package, for
// tests/unit_noise.cpp to compare our FastNoiseLite class with.
//
// The first line names the package and its version; then one line per sample:
//   group dims seed noise rotation fractal octaves frequency lacunarity gain weighted pingpong x y z value
// ("-" for z in 2D). In the group "defaults" the object is fresh and only its
// fractal type may be set; the other columns show the library defaults.
// Every setting and coordinate is rounded to float first (Math.fround), so
// both sides start from the very same numbers; the port then computes in
// doubles, our class in floats.
import FastNoiseLite from "fastnoise-lite";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

const pkgPath = createRequire(import.meta.url).resolve("fastnoise-lite/package.json");
const pkg = JSON.parse(readFileSync(pkgPath, "utf8"));
console.log(`# ${pkg.name} ${pkg.version}`);

const f = Math.fround;

// Deterministic pseudo-random coordinates (no Math.random: the table must be
// the same on every run).
let state = 12345;
function rand() {
  state = (Math.imul(state, 1103515245) + 12345) >>> 0;
  return state / 4294967296;
}
function randCoord(range) {
  return f((rand() * 2 - 1) * range);
}

// Sample points in input coordinates.
function points(dims, c) {
  const fixed2 = [
    [0, 0], [1, 2], [-3, -1], [0.5, -0.5], [-2.5, 7.5], [7, -7],
    [-0.25, 0.75], [19.5, -19.5], [-1, 0], [0, -1],
  ];
  const fixed3 = [
    [0, 0, 0], [1, 2, 3], [-3, -1, -2], [0.5, -0.5, 0.5], [-2.5, 7.5, -11.5],
    [7, -7, 7], [-0.25, 0.75, -0.125], [19.5, -19.5, 19.25], [-1, 0, 0], [0, -1, -1],
  ];
  const out = (dims === 2 ? fixed2 : fixed3).map((p) => p.map(f));
  for (let i = 0; i < 14; i++) {
    const p = [];
    for (let d = 0; d < dims; d++) p.push(randCoord(20));
    out.push(p);
  }
  // Far from the origin, where the tests allow a looser tolerance (in
  // proportion to the largest coordinate the deepest octave sees). Beyond
  // 5000 there a float coordinate is too coarse (steps of 0.0005) for a
  // comparison with doubles to mean anything, so such points are left out.
  const large2 = [[1000.25, -999.5], [3000.5, -2047.25], [-12345.678, 4321.5], [100000, -100000.5]];
  const large3 = [[1000.25, -999.5, 511.75], [3000.5, -2047.25, 1500], [-12345.678, 4321.5, -77.25],
    [100000, -100000.5, 65536]];
  for (const p of dims === 2 ? large2 : large3) {
    if (deepestScale(c) * Math.max(...p.map(Math.abs)) <= 5000) out.push(p.map(f));
  }
  return out;
}

// What the deepest octave multiplies an input coordinate by.
function deepestScale(c) {
  let s = f(c.frequency);
  if (c.fractal !== "None") s *= Math.pow(Math.max(1, f(c.lacunarity)), Math.max(0, c.octaves - 1));
  return s;
}

const configs = [];
let group = "";
function add(c) {
  configs.push({
    seed: 1337, noise: "OpenSimplex2", rotation: "None", fractal: "None", octaves: 3,
    frequency: 0.01, lacunarity: 2, gain: 0.5, weighted: 0, pingpong: 2, group, ...c,
  });
}

// A fresh object: the library defaults.
group = "defaults";
// Then fresh objects given only a fractal type, so that the default
// octaves, lacunarity, gain and ping-pong strength show.
for (const fractal of ["None", "FBm", "Ridged", "PingPong"]) {
  add({ dims: 2, defaults: true, fractal });
  add({ dims: 3, defaults: true, fractal });
}

// The game's own configurations.
group = "game";
for (const seed of [0, 1, 2]) {
  for (const frequency of [0.1, 0.4]) {
    add({ dims: 2, seed, noise: "Value", frequency, octaves: seed === 1 ? 3 : 1 });
  }
}
add({ dims: 3, noise: "Value", frequency: 1.0, octaves: 0 }); // grass
const water = { fractal: "PingPong", octaves: 2, gain: 0.5, lacunarity: 2, pingpong: 1.339 };
add({ dims: 3, noise: "OpenSimplex2S", frequency: 0.22, ...water });
add({ dims: 3, noise: "Perlin", frequency: 0.1, ...water }); // lava

// Every noise type with every fractal form and weighted strength, 2D and 3D.
// No frequency 1 here: it would put the integer points exactly on the corners
// and ties of the rotated simplex grids, where the port's doubles and the
// library's floats may break a tie differently and pick other corners.
const noises = ["OpenSimplex2", "OpenSimplex2S", "Perlin", "Value", "ValueCubic"];
const fractals = ["None", "FBm", "Ridged", "PingPong"];
group = "matrix";
let n = 0;
for (const dims of [2, 3]) {
  for (const noise of noises) {
    for (const fractal of fractals) {
      for (const weighted of [0, 0.7]) {
        n++;
        add({
          dims, noise, fractal, weighted,
          seed: [1337, 0, -7, 424242, 2147483647][n % 5],
          octaves: 1 + (n % 5),
          frequency: [0.05, 0.13, 0.3, 0.77][n % 4],
          lacunarity: [2, 1.7, 2.5][n % 3],
          gain: [0.5, 0.35, 0.8][n % 3],
          pingpong: [2, 1.339, 3.5][n % 3],
        });
      }
    }
  }
}

// 3D rotations of the domain, for every noise type.
group = "rotation";
for (const rotation of ["ImproveXYPlanes", "ImproveXZPlanes"]) {
  for (const noise of noises) {
    add({ dims: 3, noise, rotation, frequency: 0.2, fractal: "FBm", octaves: 2 });
  }
}

function num(v) {
  return String(f(v));
}

for (const c of configs) {
  let noise;
  if (c.defaults) {
    noise = new FastNoiseLite();
    if (c.fractal !== "None") noise.SetFractalType(FastNoiseLite.FractalType[c.fractal]);
  } else {
    noise = new FastNoiseLite(c.seed);
    noise.SetNoiseType(FastNoiseLite.NoiseType[c.noise]);
    noise.SetRotationType3D(FastNoiseLite.RotationType3D[c.rotation]);
    noise.SetFrequency(f(c.frequency));
    noise.SetFractalType(FastNoiseLite.FractalType[c.fractal]);
    noise.SetFractalOctaves(c.octaves);
    noise.SetFractalLacunarity(f(c.lacunarity));
    noise.SetFractalGain(f(c.gain));
    noise.SetFractalWeightedStrength(f(c.weighted));
    noise.SetFractalPingPongStrength(f(c.pingpong));
  }
  const head = [
    c.group, c.dims, c.seed, c.noise, c.rotation, c.fractal, c.octaves,
    num(c.frequency), num(c.lacunarity), num(c.gain), num(c.weighted), num(c.pingpong),
  ].join(" ");
  for (const p of points(c.dims, c)) {
    const v = c.dims === 2 ? noise.GetNoise(p[0], p[1]) : noise.GetNoise(p[0], p[1], p[2]);
    if (!Number.isFinite(v)) throw new Error(`oracle gave ${v} for ${head} at ${p}`);
    const z = c.dims === 2 ? "-" : String(p[2]);
    console.log(`${head} ${p[0]} ${p[1]} ${z} ${v.toPrecision(17)}`);
  }
}
