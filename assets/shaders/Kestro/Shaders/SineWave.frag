#version 300 es
// The sine wave: each row of the picture shifts sideways by
//   _Amplitude * sin(uv.y * _Frequency * k + _ITime), k = 8 pi,
// so with _Frequency 1 four waves fill the view's height and the defaults (_Amplitude 0.01,
// a hundredth of the view's width, about 5 px at 540 wide) give a gentle, visible wave.
// _Amplitude 0 leaves the picture unchanged.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform float _Amplitude;      // in view widths
uniform float _Frequency;
uniform highp float _ITime;    // the effect's speed x game time in seconds

out vec4 fragColor;

const float K = 25.132741;     // 8 pi

void main() {
    highp float phase = v_uv.y * _Frequency * K + _ITime;
    vec2 uv = vec2(v_uv.x + _Amplitude * sin(phase), v_uv.y);
    fragColor = texture(_MainTex, uv);
}
