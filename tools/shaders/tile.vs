#version 330

// Ground planes: the fragment stage does all the per-cell work. The sea's
// vertices lie far out, beyond twice the map's reach from its centre, and
// travel with the camera, so the sea reaches past the far clip plane wherever
// the player swims.
in vec3 vertexPosition;

uniform mat4 mvp;
uniform mat4 modelmat;
uniform vec2 size;
uniform vec3 campos;
uniform sampler2D tilemap;

out vec3 worldpos;
flat out int sea;

void main()
{
    ivec2 cells = ivec2(size);
    if (cells.x < 1 || cells.y < 1) cells = textureSize(tilemap, 0);
    float reach = 2.0 * float(max(cells.x, cells.y));  // 4 units a cell, the map centred on 0
    vec3 p = vertexPosition;
    sea = max(abs(p.x), abs(p.z)) > 2.0 * reach ? 1 : 0;
    if (sea == 1) p.xz += campos.xz;
    worldpos = (modelmat * vec4(p, 1.0)).xyz;
    gl_Position = mvp * vec4(p, 1.0);
}
