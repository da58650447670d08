import QtQuick
import QtQuick.Controls
import Brevane

// The frame of the account dialogs: 542 wide, a title band with an optional back arrow and a close icon,
// the content below. Enter (or the keypad's Enter) anywhere in the dialog runs `submitted`.
FocusScope {
    id: wrapper
    objectName: "modalWrapper"

    property string title
    property int modalHeight: 452
    property bool canPop: false
    // Set by the modal frame that shows the dialog.
    property var modal: null
    default property alias content: body.data
    readonly property alias body: body

    signal popRequested()
    signal submitted()

    implicitWidth: 542
    implicitHeight: Math.max(modalHeight, 83 + body.childrenRect.height + 32)
    focus: true

    function close() { DFModal.close(wrapper) }
    // Closes this dialog and opens the named account dialog in its place.
    function replaceWith(name, props) {
        close()
        AccountSession.openDialog(name, props || {})
    }

    Keys.onReturnPressed: submitted()
    Keys.onEnterPressed: submitted()
    Keys.onEscapePressed: close()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("card")
    }

    Item {
        id: band
        width: parent.width
        height: 83

        Rectangle {
            anchors.fill: parent
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.withAlpha("accentGradient", 0.5) }
                GradientStop { position: 1; color: Theme.withAlpha("accentGradient", 0) }
            }
        }

        DFIconButton {
            id: back
            objectName: "modalBack"
            visible: wrapper.canPop
            x: 28
            anchors.verticalCenter: titleLabel.verticalCenter
            iconSource: "qrc:/assets/svg_phone/back.svg"
            iconSize: 24
            accessibleName: qsTr("返回")
            onClicked: wrapper.popRequested()
        }

        Label {
            id: titleLabel
            objectName: "modalTitleText"
            x: wrapper.canPop ? back.x + back.width + 8 : 40
            y: 35
            width: parent.width - x - 60
            text: wrapper.title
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
            onClicked: wrapper.close()
        }
    }

    Item {
        id: body
        x: 40
        y: band.height
        width: parent.width - 80
        height: parent.height - y
    }
}
