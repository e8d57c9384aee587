#version 300 es
// Masked wind: _Image (trees over the whole view) sways sideways by
//   _Amplitude * sin(uv.y * _Frequency * k + _ITime) * mask, k = 2 pi,
// where mask is _Mask's red channel (black trunks stay, white crowns move most), and is
// drawn over the picture by its alpha. Without textures both sample the transparent
// default: the picture stays as it was. With _Amplitude 0 the trees stand still.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _Mask;
uniform sampler2D _Image;
uniform float _Amplitude;      // in view widths
uniform float _Frequency;
uniform highp float _ITime;    // the effect's speed x game time in seconds

out vec4 fragColor;

const float K = 6.2831853;     // 2 pi

void main() {
    vec4 picture = texture(_MainTex, v_uv);
    float mask = texture(_Mask, v_uv).r;
    highp float phase = v_uv.y * _Frequency * K + _ITime;
    // A second, slower sine keeps the sway from looking mechanical.
    float sway = _Amplitude * mask * (sin(phase) + 0.35 * sin(phase * 0.43 + 1.3));
    vec4 trees = texture(_Image, vec2(v_uv.x + sway, v_uv.y));
    fragColor = vec4(mix(picture.rgb, trees.rgb, trees.a), picture.a);
}
