import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The look of the checkout's popups: centred over a blurred window, closed only by its own controls,
// a title, a text, buttons, and a close icon in the top-right corner.
Popup {
    id: popup
    property string title
    property url emblem
    default property alias extra: extraArea.data
    property alias buttons: buttonRow.data
    property alias textItem: textLabel
    property string text
    signal closeClicked()

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    width: 420
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 0

    // What lies under the popup, blurred (a Gaussian of deviation 4; under the software renderer, veiled) and
    // dimmed.
    Overlay.modal: Item {
        readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        ShaderEffectSource {
            id: under
            anchors.fill: parent
            visible: false
            live: false
            sourceItem: parent.shaders && popup.Window.window ? popup.Window.window.contentItem : null
        }
        GaussianBackdrop {
            anchors.fill: parent
            source: under
        }
        Rectangle {
            anchors.fill: parent
            color: Theme.color("barrier")
        }
    }

    background: Rectangle { radius: 20; color: Theme.color("background") }

    contentItem: Item {
      implicitHeight: body.implicitHeight
      ColumnLayout {
        id: body
        width: parent.width
        spacing: 14
        Item { Layout.preferredHeight: 14 }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Label {
                objectName: "popupTitle"
                text: popup.title
                color: Theme.color("text")
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            Image {
                visible: popup.emblem != ""
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                sourceSize: Qt.size(52, 52)
                source: popup.emblem
                Accessible.ignored: true
            }
        }
        Label {
            id: textLabel
            objectName: "popupText"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: popup.text
            color: Theme.color("textSecondary")
            font.pixelSize: 15
            lineHeight: 1.4
        }
        Item { id: extraArea; Layout.fillWidth: true; Layout.preferredHeight: childrenRect.height }
        RowLayout {
            id: buttonRow
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 16
        }
        Item { Layout.preferredHeight: 12 }
      }

      DFIconButton {
        objectName: "popupClose"
        anchors.right: parent.right
        anchors.rightMargin: 14
        y: 14
        iconSource: "qrc:/assets/svg_pc/x.svg"
        iconSize: 18
        accessibleName: qsTr("关闭")
        onClicked: popup.closeClicked()
      }
    }
}
