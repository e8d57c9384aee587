#version 300 es
// Masked wind: the swayed trees (see MaskedWindEffect.vert), blended over the picture by
// their alpha, i.e. mix(picture, trees, trees.a) with the picture's alpha kept. With
// _Amplitude 0 the trees stand still; without a mask nothing moves.
precision mediump float;

in vec2 v_uv;

uniform sampler2D _MainTex;    // the trees (the settings' Image)

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_uv);
}
