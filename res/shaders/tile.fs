#version 330

// Paints the ground from the tile map (one id per 4 x 4 unit cell) and the
// 16-column tile atlas. The model has an upper layer at y = 1 (ground and
// bridges, where standing feet rest) and a lower layer at y = 0 (liquids);
// each layer drops what belongs to the other. The lower layer is drawn after
// the upper one with WATERLAYER defined: no fragment of it is dropped, so
// without a discard the GPU can reject what the upper layer covers before
// shading it.
in vec3 worldpos;
flat in int sea;  // the travelling sea around the camera

uniform int flip;
uniform sampler2D tilemap;
uniform sampler2D tilesheet;
uniform int cols;
uniform vec2 size;
uniform vec3 campos;
uniform vec4 fragColor;

out vec4 finalColor;

const int DEEPWATER = 255;

// Same cell mapping as the movement code, truncation included, so the drawn
// map and the walked map agree to the edge.
int cellcolumn(float x, int mid)
{
    return mid + int(trunc(x * 0.25)) - (x < 0.0 ? 1 : 0);
}

int cellrow(float z, int mid)
{
    return mid - int(trunc(z * 0.25)) - (z > 0.0 ? 1 : 0);
}

// a / b for a >= 0 and b >= 1. The software rasteriser has no vector integer
// division and does it lane by lane; a float quotient corrected by one either
// way gives the same integer at a fraction of the cost.
int quotient(int a, int b)
{
    int q = int((float(a) + 0.5) / float(b));
    if (q * b > a) q -= 1;
    if ((q + 1) * b <= a) q += 1;
    return q;
}

// The texel at rel (0 to 1 each way) inside the atlas cell whose top-left
// texel is origin; cell is the cell's size in texels.
vec4 atlastexel(ivec2 origin, int cell, vec2 rel)
{
    ivec2 t = clamp(ivec2(floor(rel * float(cell))), ivec2(0), ivec2(cell - 1));
    return texelFetch(tilesheet, origin + t, 0);
}

void main()
{
    ivec2 cells = ivec2(size);
    if (cells.x < 1 || cells.y < 1) cells = textureSize(tilemap, 0);
    int mid = cells.x / 2;
    int column = cellcolumn(worldpos.x, mid);
    int row = cellrow(worldpos.z, mid);

    bool onmap = column >= 0 && row >= 0 && column < cells.x && row < cells.y;

    // Derivatives before any discard.
    vec2 span = fwidth(worldpos.xz) * 0.25;

#ifndef WATERLAYER
    // Over the map the sea gives way to the two layers; dropped before the
    // map is read, since most of the sea lies under them.
    if (sea == 1 && onmap) discard;
#endif

    int id = DEEPWATER;
    if (onmap)
        id = int(round(texelFetch(tilemap, ivec2(column, row), 0).r * 255.0));

    bool upper = worldpos.y > 0.5;
    bool liquid = id >= 251;
    bool bridge = id >= 246 && id <= 250;
#ifndef WATERLAYER
    if (upper && liquid) discard;
#endif
    // Under a bridge the lower layer shows the water it spans.
    if (!upper && bridge) {
        id = DEEPWATER;
        liquid = true;
    }

    // Position inside the cell, x to the right and the atlas rows towards -z.
    vec2 rel = vec2(worldpos.x * 0.25 - float(column - mid), float(mid - row) - worldpos.z * 0.25);
    if (flip != 0) rel.y = 1.0 - rel.y;
    rel = clamp(rel, vec2(0.0), vec2(0.99999));

    // The tile's atlas cell: column id mod cols, row id div cols.
    int ncols = max(cols, 1);
    int cell = quotient(textureSize(tilesheet, 0).x, ncols);
    int atlasrow = quotient(id, ncols);
    ivec2 origin = ivec2(id - atlasrow * ncols, atlasrow) * cell;

    // Far away a screen pixel spans several texels: average four of them to
    // keep the pixel art from shimmering.
    vec2 footprint = span * float(cell);
    vec4 texel;
    if (max(footprint.x, footprint.y) > 1.5) {
        vec2 d = clamp(span, vec2(0.0), vec2(0.5)) * 0.35;
        texel = 0.25 * (atlastexel(origin, cell, clamp(rel + vec2(d.x, d.y * 0.3), 0.0, 0.99999))
                      + atlastexel(origin, cell, clamp(rel - vec2(d.x, d.y * 0.3), 0.0, 0.99999))
                      + atlastexel(origin, cell, clamp(rel + vec2(-d.x * 0.3, d.y), 0.0, 0.99999))
                      + atlastexel(origin, cell, clamp(rel + vec2(d.x * 0.3, -d.y), 0.0, 0.99999)));
    } else {
        texel = atlastexel(origin, cell, rel);
    }

    // Daylight: the tint runs about 0.05 at night to 0.75 by day.
    vec3 light = clamp(fragColor.rgb * 1.5, vec3(0.1), vec3(1.0));
    vec3 colour = texel.rgb * light;
    // The lower layer's ground only shows at shores, as a shaded bank.
    if (!upper && !liquid) colour *= 0.55;

    // Distance haze hides the far clip edge. The daylight tint is the mean
    // of the sky's two colours, so the ground fades into the sky.
    float dist = length(worldpos - campos);
    float haze = smoothstep(500.0, 1000.0, dist) * 0.6;
    colour = mix(colour, clamp(fragColor.rgb, vec3(0.0), vec3(1.0)), haze);

    // Opaque: the atlas's alpha marks road pixels for the texture pass, it
    // asks for no translucency, and nothing under the ground shows through.
    finalColor = vec4(colour, 1.0);
}
