#version 300 es
// Under water and light rays in one pass: the picture displaced as UnderWaterEffect.frag
// does, with the shafts of LightRaysEffect.frag added over it. The light rays fold into an
// under-water pass just before them this way (see LightRaysEffectRenderer): the same
// picture as the two passes, without a second full-screen image or reading it back.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform highp vec4 _Time;      // (t/20, t, 2t, 3t), game seconds
uniform float _NoiseScale;
uniform float _NoiseFrecuency;
uniform float _NoiseSpeed;
uniform float _PixelOffset;
uniform float _Brightness;
uniform highp float _iTime;    // the light rays' speed x game time in seconds
uniform vec4 _ScreenParams;    // view width, height in pixels

out vec4 fragColor;

const vec3 kLight = vec3(1.0, 0.95, 0.8);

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

vec4 UnderWater() {
    if (_PixelOffset * _NoiseScale == 0.0) return texture(_MainTex, v_uv);
    highp float t = _Time.y * _NoiseSpeed;
    highp vec2 p = vec2(v_uv.x, v_uv.y * 1.78) * (6.0 * _NoiseFrecuency);
    highp vec2 push = vec2(Noise(p + vec2(t, 0.37 * t)), Noise(p + vec2(17.3 - 0.61 * t, 4.1 + t)));
    return texture(_MainTex, v_uv + push * (_PixelOffset * _NoiseScale));
}

void main() {
    vec4 picture = UnderWater();
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 d = vec2((v_uv.x - 0.35) * aspect, 1.25 - v_uv.y);
    float angle = d.x / d.y;
    float cone = 1.0 - smoothstep(0.25, 0.95, abs(angle));
    float fade = clamp(1.0 - length(d) / 1.35, 0.0, 1.0);
    if (cone * fade * _Brightness <= 0.0) {
        fragColor = picture;
        return;
    }
    highp float t = _iTime;
    float shafts = 0.5 + 0.5 * sin(angle * 23.0 + t * 0.9);
    shafts *= 0.55 + 0.45 * sin(angle * 41.0 - t * 0.6 + 1.7);
    shafts += 0.35 * (0.5 + 0.5 * sin(angle * 13.0 + t * 0.35 + 4.0));
    shafts = smoothstep(0.35, 1.1, shafts);
    float rays = shafts * cone * fade * fade * 0.55;
    fragColor = vec4(picture.rgb + kLight * (rays * _Brightness), picture.a);
}
