#version 300 es
// Demo post pass: darkens the corners and warms the picture a little.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;
uniform vec4 _Color;        // the tint of the warm light
uniform float _Strength;    // 0: no vignette, 1: black corners

out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, v_uv);
    vec2 d = (v_uv - 0.5) * vec2(1.0, 1.6);
    float fall = 1.0 - _Strength * smoothstep(0.25, 0.9, dot(d, d) * 2.0);
    fragColor = vec4(c.rgb * mix(vec3(1.0), _Color.rgb, 0.25) * fall, 1.0);
}
