import QtQuick
import QtQuick.Controls
import Brevane

// The title band of a dialog: 83 high, a purple wash fading downwards, the title at (40, 35) and a close
// button that closes the dialog holding it.
Item {
    id: band
    objectName: "modalTitle"
    property string title
    // Runs instead of closing the dialog when set (a dialog with something to save first).
    property var onClose: null

    width: parent ? parent.width : 0
    implicitHeight: 83
    height: 83

    Rectangle {
        anchors.fill: parent
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.withAlpha("accentGradient", 0.5) }
            GradientStop { position: 1; color: Theme.withAlpha("accentGradient", 0) }
        }
    }

    Label {
        objectName: "modalTitleText"
        x: 40
        y: 35
        width: parent.width - 80
        text: band.title
        color: Theme.color("accent")
        font.family: Theme.fontFamily
        font.pixelSize: 30
        font.bold: true
        font.letterSpacing: -0.3
        lineHeight: 1
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }

    DFIconButton {
        objectName: "modalClose"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 20
        iconSource: "qrc:/assets/svg_pc/x.svg"
        iconSize: 20
        accessibleName: qsTr("关闭")
        onClicked: band.onClose ? band.onClose() : DFModal.close(band)
    }
}
