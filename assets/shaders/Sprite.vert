#version 300 es
// The standard vertex shader: every shader without its own .vert uses this one.
// Sprites, lines and particles come in world units, interface quads in view pixels and
// full-screen passes in 0..1; u_matrix maps each to clip space.
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;

uniform mat4 u_matrix;
uniform vec4 _MainTex_ST;  // scale xy, offset zw

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
}
