#version 300 es
// Under water: the picture wobbles, each pixel displaced by a smooth noise that drifts with
// the game time (still while the game is paused). _PixelOffset is the largest displacement in
// view units (0: the picture unchanged), _NoiseScale a factor on it.
//
// The noise (two value noises, one for each direction of the push: hashes on a lattice,
// blended with smoothstep weights, about 6 blobs across the view at frequency 1) is smooth
// over tens of pixels: the renderer works it out once a frame at every 4th pixel into _Noise
// (see effects/UnderWaterNoise.h), and one filtered fetch a pixel reads it, where hashing each
// pixel's lattice corners costs a software rasterizer dearly.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _Noise;       // the push at every few pixels, (push + 1) / 2 in red and green
uniform float _NoiseScale;
uniform float _PixelOffset;
uniform highp float _NoiseFieldSX;  // where the field is fetched: uv x (sx, sy) + (ox, oy)
uniform highp float _NoiseFieldOX;
uniform highp float _NoiseFieldSY;
uniform highp float _NoiseFieldOY;

out vec4 fragColor;

void main() {
    vec2 push = texture(_Noise, v_uv * vec2(_NoiseFieldSX, _NoiseFieldSY) + vec2(_NoiseFieldOX, _NoiseFieldOY)).rg * 2.0 - 1.0;
    highp float reach = _PixelOffset * _NoiseScale;
    highp vec2 uv = reach == 0.0 ? v_uv : v_uv + push * reach;
    fragColor = texture(_MainTex, uv);
}
