#version 300 es
// Light rays: soft shafts of sunlight falling from a point above the top of the view,
// slowly drifting with the effect's time, fading towards the bottom, scaled by _RaysGain
// (0.55 x brightness; 0: nothing added). Drawn as an additive overlay over the part of the
// view they can light: the colour written is the light added to the picture.
//
// From the source, above the view's top a little left of centre, d = ((u - 0.35) aspect,
// 1.25 - v) in view heights; lines through the source keep angle = d.x / d.y, and the light
// (shafts x cone x fade^2) depends on the angle and d.y alone. The renderer works it out once
// a frame into _RaysTable over both (see effects/LightRaysTable.h): one division and one
// filtered fetch a pixel, where sines each pixel cost a software rasterizer dearly.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _RaysTable;
uniform float _RaysGain;
uniform highp float _RaysScaleX;
uniform highp float _RaysScaleY;
uniform highp float _RaysOffsetY;
uniform vec4 _ScreenParams;    // view width, height in pixels

out vec4 fragColor;

const vec3 kLight = vec3(1.0, 0.95, 0.8);

void main() {
    highp float angle = (v_uv.x - 0.35) * (_ScreenParams.x / _ScreenParams.y) / (1.25 - v_uv.y);
    highp vec2 ray = vec2(angle * _RaysScaleX + 0.5, (1.0 - v_uv.y) * _RaysScaleY + _RaysOffsetY);
    fragColor = vec4(kLight * (texture(_RaysTable, ray).r * _RaysGain), 1.0);
}
