import QtQuick
import Brevane

// Rounds the corners of whatever lies below it by painting the surrounding colour outside the rounded
// rectangle; works on every scene-graph backend, the software one included. Each corner is a canvas of its
// own, as large as the corner: a canvas over the whole area would keep a picture of the whole area (and a
// texture of it) to paint four small corners.
Item {
    id: corners
    property color color: Theme.color("page")
    property real radius: 10

    // The corner pieces lie on whole pixels of the area and never overlap (an edge pixel painted twice would
    // come out darker), so together they draw the pixels one canvas over the area would.
    readonly property real clampedRadius: Math.max(0, Math.min(radius, width / 2, height / 2))
    readonly property int cell: Math.ceil(clampedRadius)
    readonly property int leftWidth: Math.min(cell, Math.floor(width / 2))
    readonly property int rightX: Math.max(Math.floor(width - cell), leftWidth)
    readonly property int topHeight: Math.min(cell, Math.floor(height / 2))
    readonly property int bottomY: Math.max(Math.floor(height - cell), topHeight)

    // `corner`: 0 top left, 1 top right, 2 bottom right, 3 bottom left. Each piece draws the whole frame shifted
    // by its own position, and shows the part of it that falls on its pixels.
    component CornerPiece: Canvas {
        required property int corner
        readonly property bool atRight: corner === 1 || corner === 2
        readonly property bool atBottom: corner >= 2
        x: atRight ? corners.rightX : 0
        y: atBottom ? corners.bottomY : 0
        width: atRight ? Math.ceil(corners.width) - corners.rightX : corners.leftWidth
        height: atBottom ? Math.ceil(corners.height) - corners.bottomY : corners.topHeight
        visible: corners.cell > 0

        onXChanged: requestPaint()
        onYChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        Connections {
            target: corners
            function onColorChanged() { requestPaint() }
            function onClampedRadiusChanged() { requestPaint() }
        }

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = corners.width, h = corners.height, r = corners.clampedRadius
            ctx.translate(-x, -y)
            ctx.fillStyle = corners.color
            ctx.beginPath()
            ctx.moveTo(0, 0); ctx.lineTo(r, 0); ctx.arc(r, r, r, -Math.PI / 2, Math.PI, true); ctx.closePath()
            ctx.moveTo(w, 0); ctx.lineTo(w, r); ctx.arc(w - r, r, r, 0, -Math.PI / 2, true); ctx.closePath()
            ctx.moveTo(w, h); ctx.lineTo(w - r, h); ctx.arc(w - r, h - r, r, Math.PI / 2, 0, true); ctx.closePath()
            ctx.moveTo(0, h); ctx.lineTo(0, h - r); ctx.arc(r, h - r, r, Math.PI, Math.PI / 2, true); ctx.closePath()
            ctx.fill()
        }
    }

    CornerPiece { corner: 0 }
    CornerPiece { corner: 1 }
    CornerPiece { corner: 2 }
    CornerPiece { corner: 3 }
}
