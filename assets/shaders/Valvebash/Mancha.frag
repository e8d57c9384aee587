#version 300 es
// The leak-repair game's fuel stain: the stain sprite revealed by a circle that grows from the
// centre as _Radious goes from 0 to 2. The puddle reaches its full size at 1.2 with a wavy,
// soft edge, then soaks into the sand (fades out) by 2.
precision mediump float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Radious;

out vec4 fragColor;

void main() {
    vec2 p = v_uv - 0.5;
    float d = length(p);
    float angle = atan(p.y, p.x);
    float grow = smoothstep(0.0, 1.2, _Radious);
    float edge = 0.74 * grow * (1.0 + 0.07 * sin(angle * 5.0 + 1.3) + 0.04 * sin(angle * 11.0));
    float shown = 1.0 - smoothstep(edge - 0.035, edge, d);
    float soak = 1.0 - smoothstep(1.3, 2.0, _Radious);
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    fragColor = vec4(c.rgb, c.a * shown * soak);
}
