#version 300 es
// Masked wind, drawn as an overlay of small cells over the trees: each corner carries the
// mask in its colour's red (black trunks stay, white crowns move most) and samples the
// trees' picture (_MainTex, over the whole view) swayed sideways by
//   _Amplitude * sin(uv.y * _Frequency * k + _ITime) * mask, k = 2 pi,
// plus a second, slower sine that keeps the sway from looking mechanical. The cells are a
// few pixels high: across one the sway is as good as straight.
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;

uniform mat4 u_matrix;
uniform float _Amplitude;      // in view widths
uniform float _Frequency;
uniform highp float _ITime;    // the effect's speed x game time in seconds

out vec2 v_uv;

const float K = 6.2831853;     // 2 pi

void main() {
    highp float phase = a_uv.y * _Frequency * K + _ITime;
    float sway = _Amplitude * a_color.r * (sin(phase) + 0.35 * sin(phase * 0.43 + 1.3));
    v_uv = vec2(a_uv.x + sway, a_uv.y);
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
}
