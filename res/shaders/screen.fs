#version 330

in vec2 uv;

uniform sampler2D texture0;

out vec4 finalColor;

// Presents the off-screen frame, untinted (it is drawn in white): opaque, so
// the window never shows what its back buffer held, wherever the frame's
// alpha ended below 1.
void main()
{
    finalColor = vec4(texture(texture0, uv).rgb, 1.0);
}
