import QtQuick
import Brevane

// A soft shadow around a rounded rectangle: fill the rectangle with it (anchors.fill) and it spreads
// `glowRadius` beyond each edge. Needs shaders: hide it under the software renderer.
Item {
    id: glowItem
    property real glowRadius: 14
    property real cornerRadius: 20
    property color color: Theme.color("popupShadow")

    ShaderEffect {
        x: -glowItem.glowRadius
        y: -glowItem.glowRadius
        width: glowItem.width + 2 * glowItem.glowRadius
        height: glowItem.height + 2 * glowItem.glowRadius
        readonly property size itemSize: Qt.size(width, height)
        readonly property real glow: glowItem.glowRadius
        readonly property real radius: glowItem.cornerRadius
        readonly property color color: glowItem.color
        fragmentShader: "qrc:/shaders/rounded_glow.frag.qsb"
    }
}
