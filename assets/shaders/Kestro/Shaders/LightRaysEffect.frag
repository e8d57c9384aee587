#version 300 es
// Light rays: soft shafts of sunlight falling from a point above the top of the view,
// slowly drifting with _iTime, fading towards the bottom, scaled by _Brightness (0: the
// picture unchanged). Drawn as an additive overlay over the part of the view they can
// light: the colour written is the light added to the picture.
precision mediump float;

in vec2 v_uv;

uniform float _Brightness;
uniform highp float _iTime;    // the effect's speed x game time in seconds
uniform vec4 _ScreenParams;    // view width, height in pixels

out vec4 fragColor;

const vec3 kLight = vec3(1.0, 0.95, 0.8);

void main() {
    // From the source, above the view's top a little left of centre, in view-height units.
    float aspect = _ScreenParams.x / _ScreenParams.y;
    vec2 d = vec2((v_uv.x - 0.35) * aspect, 1.25 - v_uv.y);
    // Lines through the source keep d.x / d.y: it stands in for the angle (no atan, which
    // costs a software rasterizer dearly), d.y being at least 0.25.
    float angle = d.x / d.y;
    float cone = 1.0 - smoothstep(0.25, 0.95, abs(angle));
    float fade = clamp(1.0 - length(d) / 1.35, 0.0, 1.0);
    // Outside the cone, below the fade or at no brightness the picture stays as it was (and
    // a software rasterizer skips the sines for whole blocks of pixels).
    if (cone * fade * _Brightness <= 0.0) discard;
    // Shafts: a few sines over the angle, each drifting at its own pace, kept to their crests.
    highp float t = _iTime;
    float shafts = 0.5 + 0.5 * sin(angle * 23.0 + t * 0.9);
    shafts *= 0.55 + 0.45 * sin(angle * 41.0 - t * 0.6 + 1.7);
    shafts += 0.35 * (0.5 + 0.5 * sin(angle * 13.0 + t * 0.35 + 4.0));
    shafts = smoothstep(0.35, 1.1, shafts);
    // Only in a cone below the source, and fading with the distance down the view.
    float rays = shafts * cone * fade * fade * 0.55;
    fragColor = vec4(kLight * (rays * _Brightness), 1.0);
}
