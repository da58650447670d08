#version 440
// A soft glow around a rounded rectangle that lies `glow` pixels inside the item on every side: full colour
// `glow` pixels inside the rectangle's edge, half at the edge, none `glow` pixels outside.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float glow;
    float radius;
    vec4 color;
};

void main() {
    vec2 halfSize = itemSize * 0.5;
    vec2 q = abs(qt_TexCoord0 * itemSize - halfSize) - (halfSize - vec2(glow + radius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float strength = 1.0 - smoothstep(-glow, glow, distance);
    fragColor = color * strength * qt_Opacity;
}
