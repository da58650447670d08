import QtQuick
import Brevane

// Rounds the corners of whatever lies below it by painting the surrounding colour outside the rounded
// rectangle; works on every scene-graph backend, the software one included.
Canvas {
    id: corners
    property color color: Theme.color("page")
    property real radius: 10

    onColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const w = width, h = height, r = Math.min(radius, w / 2, h / 2)
        ctx.fillStyle = corners.color
        ctx.beginPath()
        // The four corner pieces outside the arcs.
        ctx.moveTo(0, 0); ctx.lineTo(r, 0); ctx.arc(r, r, r, -Math.PI / 2, Math.PI, true); ctx.closePath()
        ctx.moveTo(w, 0); ctx.lineTo(w, r); ctx.arc(w - r, r, r, 0, -Math.PI / 2, true); ctx.closePath()
        ctx.moveTo(w, h); ctx.lineTo(w - r, h); ctx.arc(w - r, h - r, r, Math.PI / 2, 0, true); ctx.closePath()
        ctx.moveTo(0, h); ctx.lineTo(0, h - r); ctx.arc(r, h - r, r, Math.PI, Math.PI / 2, true); ctx.closePath()
        ctx.fill()
    }
}
