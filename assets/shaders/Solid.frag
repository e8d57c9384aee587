#version 300 es
// The vertex colour alone: what the standard shader draws with the plain white texture,
// without sampling it (lines and shapes without a picture).
precision mediump float;

in vec4 v_color;

out vec4 fragColor;

void main() {
    fragColor = v_color;
}
