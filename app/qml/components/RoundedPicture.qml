import QtQuick
import Brevane

// A picture cropped to fill a rectangle with rounded corners (a circle when `radius` is half the side), on
// `color` while it loads. With shaders the picture itself is masked; the software renderer cannot mask, so
// there the corners are painted over in `surroundColor`, the colour of whatever lies around the picture.
Rectangle {
    id: frame
    property alias source: picture.source
    readonly property alias status: picture.status
    property color surroundColor: Theme.color("card")
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        layer.enabled: frame.shaders
        layer.effect: RoundedMask { radius: frame.radius }
        Accessible.ignored: true
    }
    PcRoundedCorners {
        objectName: "pictureCorners"
        anchors.fill: parent
        visible: !frame.shaders
        radius: frame.radius
        color: frame.surroundColor
    }
}
