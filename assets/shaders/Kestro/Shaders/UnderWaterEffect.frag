#version 300 es
// Under water: the picture wobbles, each pixel displaced by a smooth noise that drifts with
// the engine's game time (_Time.y; still while the game is paused). _PixelOffset is the
// largest displacement in view units (0: the picture unchanged), _NoiseScale a factor on it,
// _NoiseFrecuency how fine the noise is (about 6 blobs across the view at 1) and
// _NoiseSpeed how fast it drifts.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform highp vec4 _Time;      // (t/20, t, 2t, 3t), game seconds
uniform float _NoiseScale;
uniform float _NoiseFrecuency;
uniform float _NoiseSpeed;
uniform float _PixelOffset;

out vec4 fragColor;

// A value noise: a hash on the lattice, smoothly blended (-1..1).
highp float Hash(highp vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

highp float Noise(highp vec2 p) {
    highp vec2 i = floor(p);
    highp vec2 f = fract(p);
    highp vec2 s = f * f * (3.0 - 2.0 * f);
    float a = Hash(i);
    float b = Hash(i + vec2(1.0, 0.0));
    float c = Hash(i + vec2(0.0, 1.0));
    float d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, s.x), mix(c, d, s.x), s.y) * 2.0 - 1.0;
}

void main() {
    // No offset: the picture exactly as it was (and no noise to pay for).
    if (_PixelOffset * _NoiseScale == 0.0) {
        fragColor = texture(_MainTex, v_uv);
        return;
    }
    highp float t = _Time.y * _NoiseSpeed;
    // The view is taller than wide: the noise keeps round blobs.
    highp vec2 p = vec2(v_uv.x, v_uv.y * 1.78) * (6.0 * _NoiseFrecuency);
    highp vec2 push = vec2(Noise(p + vec2(t, 0.37 * t)), Noise(p + vec2(17.3 - 0.61 * t, 4.1 + t)));
    fragColor = texture(_MainTex, v_uv + push * (_PixelOffset * _NoiseScale));
}
