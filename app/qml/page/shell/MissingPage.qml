import QtQuick
import QtQuick.Controls
import Brevane

// Stands in for a routed screen that is not part of this build.
Rectangle {
    property string routePath
    objectName: "missingPage"
    color: Theme.color("card")
    radius: 10
    Label {
        anchors.centerIn: parent
        text: parent.routePath
        color: Theme.color("textMuted")
        font.pixelSize: 18
    }
}
