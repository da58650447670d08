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

    // The corner pieces lie on whole pixels of the area, so they draw the pixels one canvas over it would.
    readonly property real clampedRadius: Math.max(0, Math.min(radius, width / 2, height / 2))
    readonly property int cell: Math.ceil(clampedRadius)

    // `corner`: 0 top left, 1 top right, 2 bottom right, 3 bottom left. Every piece is drawn at its place in
    // the area, shifted by the canvas's own position, so the pixels are those of one canvas over the area.
    component CornerPiece: Canvas {
        required property int corner
        readonly property bool atRight: corner === 1 || corner === 2
        readonly property bool atBottom: corner >= 2
        readonly property int originX: atRight ? Math.floor(corners.width - corners.cell) : 0
        readonly property int originY: atBottom ? Math.floor(corners.height - corners.cell) : 0
        x: originX
        y: originY
        width: atRight ? Math.ceil(corners.width) - originX : corners.cell
        height: atBottom ? Math.ceil(corners.height) - originY : corners.cell
        visible: corners.cell > 0

        onOriginXChanged: requestPaint()
        onOriginYChanged: requestPaint()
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
            ctx.translate(-originX, -originY)
            ctx.fillStyle = corners.color
            ctx.beginPath()
            if (corner === 0) {
                ctx.moveTo(0, 0); ctx.lineTo(r, 0); ctx.arc(r, r, r, -Math.PI / 2, Math.PI, true)
            } else if (corner === 1) {
                ctx.moveTo(w, 0); ctx.lineTo(w, r); ctx.arc(w - r, r, r, 0, -Math.PI / 2, true)
            } else if (corner === 2) {
                ctx.moveTo(w, h); ctx.lineTo(w - r, h); ctx.arc(w - r, h - r, r, Math.PI / 2, 0, true)
            } else {
                ctx.moveTo(0, h); ctx.lineTo(0, h - r); ctx.arc(r, h - r, r, Math.PI, Math.PI / 2, true)
            }
            ctx.closePath()
            ctx.fill()
        }
    }

    CornerPiece { corner: 0 }
    CornerPiece { corner: 1 }
    CornerPiece { corner: 2 }
    CornerPiece { corner: 3 }
}
