#version 300 es
// Demo post pass: a gentle horizontal sine wave that moves with game time.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform vec4 _Time;         // (t/20, t, 2t, 3t), game seconds
uniform float _Amplitude;   // in view widths
uniform float _Frequency;   // waves over the view's height

out vec4 fragColor;

void main() {
    vec2 uv = v_uv;
    uv.x += sin((uv.y * _Frequency + _Time.y) * 6.2831853) * _Amplitude;
    fragColor = texture(_MainTex, uv);
}
