import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The frame the node dialogs share: a centred title with a close mark, the dialog's own content, and a
// cancel and a confirm button. Shown inside DFModal's rounded frame.
Item {
    id: dialog
    property string title
    property string cancelText: qsTr("取消")
    property string confirmText: qsTr("确认切换")
    default property alias body: bodyColumn.data
    signal cancelled()
    signal confirmed()

    implicitWidth: 440
    implicitHeight: layout.implicitHeight + 56

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        height: 96
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.color("dialogGlow") }
            GradientStop { position: 1; color: Theme.color("dialogGlowEnd") }
        }
    }

    // Keeps the dialog apart from a white page when it is shown over a transparent barrier.
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Theme.color("dialogBorder")
    }

    DFIconButton {
        objectName: "dialogClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 14
        anchors.rightMargin: 14
        iconSource: "qrc:/assets/svg_phone/x.svg"
        iconSize: 22
        accessibleName: qsTr("关闭")
        onClicked: dialog.cancelled()
    }

    ColumnLayout {
        id: layout
        x: 36
        y: 32
        width: parent.width - 72
        spacing: 0

        Label {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            text: dialog.title
            horizontalAlignment: Text.AlignHCenter
            color: Theme.color("textTitle")
            font.pixelSize: 20
            font.bold: true
            Accessible.role: Accessible.Heading
        }

        ColumnLayout {
            id: bodyColumn
            Layout.fillWidth: true
            Layout.topMargin: 18
            spacing: 14
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 28
            spacing: 14
            DFButton {
                objectName: "dialogCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                filled: false
                text: dialog.cancelText
                onClicked: dialog.cancelled()
            }
            DFButton {
                objectName: "dialogConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: dialog.confirmText
                onClicked: dialog.confirmed()
            }
        }
    }
}
