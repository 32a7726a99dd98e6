#version 330

// Fills the seven slots of the bar image with the player's statistics. The
// slot layout is that of menubar.png in its 360 x 30 design: slot i starts
// at x = 8 + 50 i; its well spans x + 2 .. x + 42 and rows 9 .. 21.
in vec2 uv;
in vec4 tint;

uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform float time;
uniform float health;
uniform float stamina;
uniform float mana;
uniform float energy;
uniform float fatigue;
uniform float radioactivity;
uniform float xp;

out vec4 finalColor;

const vec3 barcolour[7] = vec3[7](
    vec3(0.86, 0.16, 0.14),   // health
    vec3(0.35, 0.80, 0.25),   // stamina
    vec3(0.22, 0.42, 0.95),   // mana
    vec3(0.98, 0.62, 0.12),   // energy
    vec3(0.62, 0.36, 0.78),   // fatigue
    vec3(0.70, 0.95, 0.10),   // radioactivity
    vec3(0.98, 0.84, 0.28));  // xp

void main()
{
    vec4 base = texture(texture0, uv) * colDiffuse * tint;
    vec2 p = uv * vec2(360.0, 30.0);
    float stats[7] = float[7](health, stamina, mana, energy, fatigue, radioactivity, xp);

    int slot = int(floor((p.x - 8.0) / 50.0));
    float inx = p.x - 8.0 - 50.0 * float(slot) - 2.0;
    if (slot >= 0 && slot < 7 && inx >= 0.0 && inx < 40.0 && p.y >= 9.0 && p.y < 21.0) {
        float level = clamp(stats[slot], 0.0, 1.0);
        if (inx < level * 40.0) {
            // Rounded look from top to bottom, and a glint that drifts along.
            float v = (p.y - 9.0) / 12.0;
            float body = 0.75 + 0.35 * sin(v * 3.14159);
            float glint = pow(0.5 + 0.5 * sin(time * 2.0 - (p.x * 0.12) + float(slot)), 8.0);
            vec3 c = barcolour[slot] * body + vec3(0.35) * glint * (1.0 - v);
            base = vec4(clamp(c, 0.0, 1.0), 1.0) * tint;
        }
    }
    finalColor = base;
}
