import QtQuick
import Brevane

// `source` (a texture provider, e.g. a ShaderEffectSource) blurred by a Gaussian of deviation 4 in both
// directions, as two passes. The software renderer cannot blur; there a mid-grey veil takes most of the detail
// out of what lies under it and keeps its brightness near what a blur would leave, and the caller's tint goes
// on top as it does over the blur. Callers only fill `source` when `shaders` is true.
Item {
    id: backdrop
    property var source: null
    property color veilColor: Theme.color("blurVeil")
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown

    Loader {
        anchors.fill: parent
        active: backdrop.shaders
        sourceComponent: Item {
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
    }

    Rectangle {
        objectName: "backdropVeil"
        anchors.fill: parent
        visible: !backdrop.shaders
        color: backdrop.veilColor
    }
}
