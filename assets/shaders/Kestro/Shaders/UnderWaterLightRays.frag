#version 300 es
// Under water and light rays in one pass: the picture displaced as UnderWaterEffect.frag
// does, with the shafts of LightRaysEffect.frag added over it. The light rays fold into an
// under-water pass just before them this way (see LightRaysEffectRenderer): the same
// picture as the two passes, without a second full-screen image or reading it back.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _Lattice;
uniform sampler2D _RaysTable;
uniform float _NoiseScale;
uniform float _NoiseFrecuency;
uniform float _PixelOffset;
uniform highp float _LatticeAX;
uniform highp float _LatticeAY;
uniform highp float _LatticeBX;
uniform highp float _LatticeBY;
uniform highp float _LatticeTexelX;
uniform highp float _LatticeTexelY;
uniform float _RaysGain;       // 0.55 x brightness
uniform highp float _RaysScaleX;
uniform highp float _RaysScaleY;
uniform highp float _RaysOffsetY;
uniform vec4 _ScreenParams;    // view width, height in pixels

out vec4 fragColor;

const vec3 kLight = vec3(1.0, 0.95, 0.8);

void main() {
    highp vec2 p = vec2(v_uv.x, v_uv.y * 1.78) * (6.0 * _NoiseFrecuency);
    highp vec4 q = p.xyxy + vec4(_LatticeAX, _LatticeAY, _LatticeBX, _LatticeBY);
    highp vec4 i = floor(q);
    highp vec4 f = q - i;
    highp vec4 s = f * f * (3.0 - 2.0 * f);
    highp vec4 at = (i + s + 0.5) * vec4(_LatticeTexelX, _LatticeTexelY, _LatticeTexelX, _LatticeTexelY);
    vec2 push = vec2(texture(_Lattice, at.xy).r, texture(_Lattice, at.zw).r) * 2.0 - 1.0;
    highp float reach = _PixelOffset * _NoiseScale;
    highp vec2 uv = reach == 0.0 ? v_uv : v_uv + push * reach;  // 0: exactly the picture
    vec4 picture = texture(_MainTex, uv);

    highp float angle = (v_uv.x - 0.35) * (_ScreenParams.x / _ScreenParams.y) / (1.25 - v_uv.y);
    highp vec2 ray = vec2(angle * _RaysScaleX + 0.5, (1.0 - v_uv.y) * _RaysScaleY + _RaysOffsetY);
    float rays = texture(_RaysTable, ray).r * _RaysGain;
    fragColor = vec4(picture.rgb + kLight * rays, picture.a);
}
