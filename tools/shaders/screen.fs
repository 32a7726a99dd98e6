#version 330

in vec2 uv;
in vec4 tint;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

out vec4 finalColor;

// Presents the off-screen frame: opaque, so the window never shows what its
// back buffer held, wherever the frame's alpha ended below 1.
void main()
{
    finalColor = vec4((texture(texture0, uv) * colDiffuse * tint).rgb, 1.0);
}
