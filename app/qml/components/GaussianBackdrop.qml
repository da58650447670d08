import QtQuick

// `source` (a texture provider, e.g. a ShaderEffectSource) blurred by a Gaussian of deviation 4 in both
// directions, as two passes. Needs shaders: hide it under the software renderer.
Item {
    id: backdrop
    property var source: null

    ShaderEffect {
        id: across
        anchors.fill: parent
        readonly property var source: backdrop.source
        readonly property point texelStep: Qt.point(1 / Math.max(1, width), 0)
        fragmentShader: "qrc:/shaders/gaussian_pass.frag.qsb"
    }
    ShaderEffectSource {
        id: acrossTexture
        anchors.fill: parent
        visible: false
        hideSource: true
        sourceItem: across
    }
    ShaderEffect {
        anchors.fill: parent
        readonly property var source: acrossTexture
        readonly property point texelStep: Qt.point(0, 1 / Math.max(1, height))
        fragmentShader: "qrc:/shaders/gaussian_pass.frag.qsb"
    }
}
