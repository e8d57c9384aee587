#version 300 es
// Under water: the picture wobbles, each pixel displaced by a smooth noise that drifts with
// the game time (still while the game is paused). _PixelOffset is the largest displacement in
// view units (0: the picture unchanged), _NoiseScale a factor on it, _NoiseFrecuency how fine
// the noise is (about 6 blobs across the view at 1).
//
// The noise is two value noises (one for each direction of the push): hashes on a lattice,
// blended with smoothstep weights. The renderer hashes the lattice points the view reaches
// once a frame into _Lattice (see effects/UnderWaterLattice.h) and drifts them with time in
// _LatticeA/B: one filtered fetch at (floor(q) + s + 0.5) / size does a noise's blend, where
// hashing each pixel's four corners costs a software rasterizer dearly.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _Lattice;
uniform float _NoiseScale;
uniform float _NoiseFrecuency;
uniform float _PixelOffset;
uniform highp float _LatticeAX;     // q = p + shift for each noise
uniform highp float _LatticeAY;
uniform highp float _LatticeBX;
uniform highp float _LatticeBY;
uniform highp float _LatticeTexelX; // one over the table's width and height
uniform highp float _LatticeTexelY;

out vec4 fragColor;

void main() {
    // The view is taller than wide: the noise keeps round blobs.
    highp vec2 p = vec2(v_uv.x, v_uv.y * 1.78) * (6.0 * _NoiseFrecuency);
    highp vec4 q = p.xyxy + vec4(_LatticeAX, _LatticeAY, _LatticeBX, _LatticeBY);
    highp vec4 i = floor(q);
    highp vec4 f = q - i;
    highp vec4 s = f * f * (3.0 - 2.0 * f);
    highp vec4 at = (i + s + 0.5) * vec4(_LatticeTexelX, _LatticeTexelY, _LatticeTexelX, _LatticeTexelY);
    vec2 push = vec2(texture(_Lattice, at.xy).r, texture(_Lattice, at.zw).r) * 2.0 - 1.0;
    // No offset: the picture exactly as it was (the interpolated coordinate itself: one
    // computed from it samples a little differently in software GL, even plus 0).
    highp float reach = _PixelOffset * _NoiseScale;
    highp vec2 uv = reach == 0.0 ? v_uv : v_uv + push * reach;
    fragColor = texture(_MainTex, uv);
}
