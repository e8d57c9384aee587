#version 300 es
// Under water and light rays in one pass: the picture displaced as UnderWaterEffect.frag
// does, with the shafts of LightRaysEffect.frag added over it. The light rays fold into an
// under-water pass just before them this way (see LightRaysEffectRenderer): the same
// picture as the two passes, without a second full-screen image or reading it back.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _Noise;       // the push at every few pixels, (push + 1) / 2 in red and green
uniform sampler2D _RaysTable;
uniform float _NoiseScale;
uniform float _PixelOffset;
uniform highp float _NoiseFieldSX;  // where the field is fetched: uv x (sx, sy) + (ox, oy)
uniform highp float _NoiseFieldOX;
uniform highp float _NoiseFieldSY;
uniform highp float _NoiseFieldOY;
uniform float _RaysGain;       // 0.55 x brightness
uniform highp float _RaysScaleX;
uniform highp float _RaysScaleY;
uniform highp float _RaysOffsetY;
uniform vec4 _ScreenParams;    // view width, height in pixels

out vec4 fragColor;

const vec3 kLight = vec3(1.0, 0.95, 0.8);

void main() {
    vec2 push = texture(_Noise, v_uv * vec2(_NoiseFieldSX, _NoiseFieldSY) + vec2(_NoiseFieldOX, _NoiseFieldOY)).rg * 2.0 - 1.0;
    highp float reach = _PixelOffset * _NoiseScale;
    highp vec2 uv = reach == 0.0 ? v_uv : v_uv + push * reach;  // 0: exactly the picture
    vec4 picture = texture(_MainTex, uv);

    highp float angle = (v_uv.x - 0.35) * (_ScreenParams.x / _ScreenParams.y) / (1.25 - v_uv.y);
    highp vec2 ray = vec2(angle * _RaysScaleX + 0.5, (1.0 - v_uv.y) * _RaysScaleY + _RaysOffsetY);
    float rays = texture(_RaysTable, ray).r * _RaysGain;
    fragColor = vec4(picture.rgb + kLight * rays, picture.a);
}
