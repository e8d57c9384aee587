#version 300 es
// The standard sprite shader: the texture tinted by the vertex colour (the renderer's
// tint times the material's colour, folded in by the renderer).
precision mediump float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv) * v_color;
}
