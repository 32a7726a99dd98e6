#version 330

// Ground planes: the fragment stage does all the per-cell work.
in vec3 vertexPosition;

uniform mat4 mvp;
uniform mat4 modelmat;

out vec3 worldpos;

void main()
{
    worldpos = (modelmat * vec4(vertexPosition, 1.0)).xyz;
    gl_Position = mvp * vec4(vertexPosition, 1.0);
}
