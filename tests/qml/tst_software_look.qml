import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The overlays as the software renderer draws them (the test runs with QT_QUICK_BACKEND=software): the region
// picker's shadow spreads beyond its edges, the blurred backdrops take the detail out of the page under them,
// a dialog's corners show what lies outside the dialog, not its content, and a rounded picture's corners show
// what lies around it.
Item {
    id: root
    width: 1400
    height: 900

    // A white page, or fine black and white stripes: the detail a blur would wash out.
    Rectangle {
        id: page
        anchors.fill: parent
        color: "#FFFFFF"
        property bool striped: false
        Row {
            visible: page.striped
            Repeater {
                model: page.striped ? Math.ceil(root.width / 6) : 0
                Item {
                    width: 6
                    height: root.height
                    Rectangle { width: 3; height: parent.height; color: "#000000" }
                }
            }
        }
    }

    OverlayHost { id: overlay }

    Component { id: pickerComponent; CheckCountry { } }
    Component { id: shareRulesComponent; ShareRules { rule: "1. 2. 3." } }
    Component {
        id: blurredComponent
        BlurredPopup {
            title: "Title"
            text: "Text"
        }
    }

    Component {
        id: pictureComponent
        // A square, opaque picture (the German flag, cropped: black at the top, gold at the bottom) on a pale
        // blue surround.
        Rectangle {
            property alias picture: picture
            width: 64
            height: 64
            color: "#DDEEFF"
            RoundedPicture {
                id: picture
                x: 8
                y: 8
                width: 48
                height: 48
                color: "#FF00FF"
                surroundColor: "#DDEEFF"
                source: "qrc:/assets/flags/de.svg"
            }
        }
    }

    TestCase {
        name: "SoftwareLook"
        when: windowShown

        function initTestCase() {
            // Everything below is about the software drawing: under another renderer it would prove nothing.
            compare(GraphicsInfo.api, GraphicsInfo.Software)
        }

        // Runs after every row, a failed one too: the next row starts with no dialog open.
        function cleanup() {
            page.striped = false
            DFModal.closeAll()
            tryCompare(overlay, "frames", [])
        }

        function sum(c) { return Math.round((c.r + c.g + c.b) * 255) }
        function colourAt(image, x, y) { return Qt.color(String(image.pixel(x, y))) }

        // Opens a popup and grabs the window once its opening animation has ended (a grab draws a frame of its
        // own, so the popup shows on it).
        function openAndGrab(popup) {
            popup.open()
            tryCompare(popup, "opened", true)
            compare(popup.scale, 1)
            compare(popup.opacity, 1)
            return grabImage(root)
        }

        function test_pickerShadow_data() {
            // From a point on each edge of the 200 × 280 picker at (732, 550), the direction away from it.
            return [
                { tag: "left", x: 732, y: 690, dx: -1, dy: 0 },
                { tag: "right", x: 931, y: 690, dx: 1, dy: 0 },
                { tag: "top", x: 832, y: 550, dx: 0, dy: -1 },
                { tag: "bottom", x: 832, y: 829, dx: 0, dy: 1 },
            ]
        }

        function test_pickerShadow(data) {
            const picker = createTemporaryObject(pickerComponent, root, {
                countries: [{ isoA2: "JP", nameCn: "日本", nameEn: "Japan" }], currentCode: "JP" })
            const white = sum(Qt.color("#FFFFFF"))
            const at = (image, d) => sum(colourAt(image, data.x + d * data.dx, data.y + d * data.dy))
            const image = openAndGrab(picker)
            // Near the edge the page is clearly darker, less so further out, and untouched past the glow.
            verify(at(image, 2) < white - 12, "close to the edge: " + at(image, 2))
            verify(at(image, 8) < white - 2, "halfway out: " + at(image, 8))
            verify(at(image, 2) < at(image, 8), "darker closer to the edge")
            compare(at(image, 17), white, "past the glow")
            picker.close()
            tryCompare(picker, "visible", false)
        }

        function test_blurredBackdrop_data() {
            return [
                { tag: "share rules", component: shareRulesComponent },
                { tag: "checkout popup", component: blurredComponent },
            ]
        }

        function test_blurredBackdrop(data) {
            page.striped = true
            const popup = createTemporaryObject(data.component, root)
            // Neighbouring black and white stripes far from the card.
            const contrast = image => Math.abs(sum(colourAt(image, 60, 40)) - sum(colourAt(image, 63, 40)))
            const bare = contrast(grabImage(root))
            compare(bare, 3 * 255)
            const image = openAndGrab(popup)
            // A blur of deviation 4 leaves little of 3-pixel stripes; a tint alone would leave most of them.
            verify(contrast(image) < 0.3 * bare, "stripes still show at " + contrast(image) + " of " + bare)
            popup.close()
            tryCompare(popup, "visible", false)
        }

        function test_dialogCorners_data() {
            // A pixel just inside each corner of the dialog, and one just outside the dialog on the same row.
            return [
                { tag: "top left", corner: f => [f.x + 1, f.y + 1], outside: f => [f.x - 3, f.y + 1] },
                { tag: "top right", corner: f => [f.x + f.width - 2, f.y + 1], outside: f => [f.x + f.width + 2, f.y + 1] },
                { tag: "bottom right", corner: f => [f.x + f.width - 2, f.y + f.height - 2], outside: f => [f.x + f.width + 2, f.y + f.height - 2] },
                { tag: "bottom left", corner: f => [f.x + 1, f.y + f.height - 2], outside: f => [f.x - 3, f.y + f.height - 2] },
            ]
        }

        function test_dialogCorners(data) {
            TestSupport.setRegion("JP", true)
            verify(PcModals.settingModal())
            tryCompare(overlay.frames, "length", 1)
            const frame = overlay.frames[0]
            tryCompare(frame, "opened", true)
            tryCompare(frame, "scale", 1)
            const image = grabImage(root)
            const c = data.corner(frame), o = data.outside(frame)
            compare(String(colourAt(image, c[0], c[1])), String(colourAt(image, o[0], o[1])))
        }

        function test_roundedPicture_data() {
            return [{ tag: "circle", radius: 24 }, { tag: "rounded square", radius: 10 }]
        }

        function test_roundedPicture(data) {
            const holder = createTemporaryObject(pictureComponent, root, { x: 40, y: 40 })
            holder.picture.radius = data.radius
            tryCompare(holder.picture, "status", Image.Ready)
            const surround = String(Qt.color("#DDEEFF"))
            // Pixels just inside each corner of the picture's square, in the holder's coordinates.
            const corners = [[9, 9], [54, 9], [54, 54], [9, 54]]
            let image
            // The corner pieces paint on a frame after the picture's.
            tryVerify(() => {
                image = grabImage(holder)
                return corners.every(p => String(colourAt(image, p[0], p[1])) === surround)
            }, 5000, "every corner shows the surround")
            // The picture itself shows inside: black at the top, gold at the bottom, not the loading colour.
            verify(sum(colourAt(image, 32, 12)) < 100, "top stripe: " + colourAt(image, 32, 12))
            const gold = colourAt(image, 32, 52)
            verify(gold.r > 0.8 && gold.g > 0.6 && gold.b < 0.3, "bottom stripe: " + gold)
        }
    }
}
