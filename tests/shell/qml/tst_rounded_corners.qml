import QtQuick
import QtTest
import Brevane

// The rounded corners drawn over the page area and the avatar: four corner pieces must draw exactly the pixels
// one canvas painting the rounded frame over the whole area draws, at any size and radius, and again after the
// area, the radius or the colour change.
Item {
    id: root
    width: 900
    height: 300

    // One canvas over the whole area: what the pieces must look like.
    component WholeArea: Canvas {
        property color color
        property real radius
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = width, h = height, r = Math.min(radius, w / 2, h / 2)
            ctx.fillStyle = color
            ctx.beginPath()
            ctx.moveTo(0, 0); ctx.lineTo(r, 0); ctx.arc(r, r, r, -Math.PI / 2, Math.PI, true); ctx.closePath()
            ctx.moveTo(w, 0); ctx.lineTo(w, r); ctx.arc(w - r, r, r, 0, -Math.PI / 2, true); ctx.closePath()
            ctx.moveTo(w, h); ctx.lineTo(w - r, h); ctx.arc(w - r, h - r, r, Math.PI / 2, 0, true); ctx.closePath()
            ctx.moveTo(0, h); ctx.lineTo(0, h - r); ctx.arc(r, h - r, r, Math.PI, Math.PI / 2, true); ctx.closePath()
            ctx.fill()
        }
    }

    Component {
        id: pair
        Row {
            property real areaWidth: 100
            property real areaHeight: 80
            property real radius: 10
            property color color: "#f1eefc"
            readonly property Item measured: measuredArea
            readonly property Item reference: referenceArea
            spacing: 10
            Rectangle {
                id: measuredArea
                width: parent.areaWidth; height: parent.areaHeight; color: "#7b4fe0"
                PcRoundedCorners { anchors.fill: parent; radius: measuredArea.parent.radius; color: measuredArea.parent.color }
            }
            Rectangle {
                id: referenceArea
                width: parent.areaWidth; height: parent.areaHeight; color: "#7b4fe0"
                WholeArea {
                    anchors.fill: parent; radius: referenceArea.parent.radius; color: referenceArea.parent.color
                    onRadiusChanged: requestPaint()
                    onColorChanged: requestPaint()
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                }
            }
        }
    }

    TestCase {
        name: "RoundedCorners"
        when: windowShown

        function differingPixels(a, b) {
            let n = 0
            for (let y = 0; y < a.height; ++y)
                for (let x = 0; x < a.width; ++x)
                    if (String(a.pixel(x, y)) !== String(b.pixel(x, y))) ++n
            return n
        }

        function sameAsWholeArea(row) {
            // Canvases paint on a later frame: wait until both sides show their corners in the colour asked for,
            // then until they agree (a piece painted late), and count what still differs.
            const want = String(row.color)
            let a, b
            tryVerify(() => {
                a = grabImage(row.measured)
                b = grabImage(row.reference)
                return String(a.pixel(0, 0)) === want && String(b.pixel(0, 0)) === want
                    && String(a.pixel(a.width - 1, a.height - 1)) === want
            }, 5000, "both sides painted their corners")
            for (let i = 0; i < 20 && !a.equals(b); ++i) {
                wait(50)
                a = grabImage(row.measured)
                b = grabImage(row.reference)
            }
            compare(differingPixels(a, b), 0)
            verify(String(a.pixel(a.width / 2, a.height / 2)) !== want)
        }

        function test_pixels_data() {
            return [
                { tag: "page area", w: 420, h: 260, r: 10 },
                { tag: "odd size", w: 133, h: 97, r: 12 },
                { tag: "fractional radius (avatar)", w: 39, h: 39, r: 19.5 },
                { tag: "circle", w: 80, h: 80, r: 40 },
                { tag: "radius above half the height", w: 120, h: 30, r: 50 },
            ]
        }
        function test_pixels(data) {
            const row = createTemporaryObject(pair, root, { areaWidth: data.w, areaHeight: data.h, radius: data.r })
            sameAsWholeArea(row)
        }

        // The window resized, the radius or the colour changed: every piece moves and paints again.
        function test_changes_data() {
            return [
                { tag: "area grows", prop: "areaWidth", value: 300 },
                { tag: "area shrinks", prop: "areaHeight", value: 41 },
                { tag: "radius", prop: "radius", value: 25 },
                { tag: "colour", prop: "color", value: "#ffffff" },
            ]
        }
        function test_changes(data) {
            const row = createTemporaryObject(pair, root, { areaWidth: 200, areaHeight: 120, radius: 10 })
            sameAsWholeArea(row)
            row[data.prop] = data.value
            sameAsWholeArea(row)
        }
    }
}
