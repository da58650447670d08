import QtQuick
import Brevane

// A soft shadow around a rounded rectangle: fill the rectangle with it (anchors.fill) and it spreads
// `glowRadius` beyond each edge, half the colour's strength at the edge, none `glowRadius` outside it.
// With shaders it is drawn per pixel; the software renderer draws it as rounded rectangles stacked one
// ring apart, each translucent enough that the rings add up to the same fall-off.
Item {
    id: glowItem
    property real glowRadius: 14
    property real cornerRadius: 20
    property color color: Theme.color("popupShadow")
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown

    // Ring i (0 outermost) reaches `reach(i)` beyond the edge; outside the edge the strength the stack shows
    // at distance d is the glow's own strength halfway across the ring that ends there.
    readonly property int rings: Math.max(1, Math.round(glowRadius / 2))
    function reach(i) { return glowRadius * (rings - i) / rings }
    function strength(d) {
        const t = Math.max(0, Math.min(1, (d + glowRadius) / (2 * glowRadius)))
        return color.a * (1 - t * t * (3 - 2 * t))
    }
    function ringAlpha(i) {
        const here = strength((reach(i) + reach(i + 1)) / 2)
        const outside = i === 0 ? 0 : strength((reach(i - 1) + reach(i)) / 2)
        return 1 - (1 - here) / (1 - outside)
    }

    Loader {
        active: glowItem.shaders
        sourceComponent: ShaderEffect {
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

    Repeater {
        model: glowItem.shaders ? 0 : glowItem.rings
        Rectangle {
            required property int index
            readonly property real spread: glowItem.reach(index)
            x: -spread
            y: -spread
            width: glowItem.width + 2 * spread
            height: glowItem.height + 2 * spread
            radius: glowItem.cornerRadius + spread
            color: Qt.rgba(glowItem.color.r, glowItem.color.g, glowItem.color.b, glowItem.ringAlpha(index))
        }
    }
}
