import QtQuick
import QtQuick.Controls
import Brevane

// One bound device: its platform picture, model with the connection badge, system version, and (for other
// devices) the unbind button.
Rectangle {
    id: card
    // A map from DeviceController: id, model, version, online, picture.
    property var device: ({})
    property bool tinted: false
    property bool canUnbind: true
    signal unbindPressed()

    height: 88
    radius: 14
    color: tinted ? Theme.color("primarySoft") : Theme.color("card")
    border.width: 1
    border.color: Theme.color("border")
    Accessible.role: Accessible.ListItem
    Accessible.name: (device.model || "") + " " + status.text

    Image {
        id: picture
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        sourceSize: Qt.size(96, 96)
        source: card.device.picture || ""
        Accessible.ignored: true
    }

    Column {
        anchors.left: picture.right
        anchors.leftMargin: 16
        anchors.right: unbind.visible ? unbind.left : parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Row {
            width: parent.width
            spacing: 10
            Label {
                objectName: "deviceModel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - badge.width - 10)
                text: card.device.model || ""
                elide: Text.ElideRight
                font: Theme.textStyle("titleMedium")
                color: Theme.color("text")
            }
            Rectangle {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                width: status.implicitWidth + 16
                height: 22
                radius: 11
                color: card.device.online ? Theme.color("onlineSoft") : Theme.color("dangerSoft")
                Label {
                    id: status
                    objectName: "deviceStatus"
                    anchors.centerIn: parent
                    text: card.device.online ? qsTr("已连接") : qsTr("未连接")
                    font: Theme.textStyle("labelMedium")
                    color: card.device.online ? Theme.color("success") : Theme.color("danger")
                }
            }
        }
        Label {
            objectName: "deviceVersion"
            width: parent.width
            text: card.device.version || ""
            elide: Text.ElideRight
            font: Theme.textStyle("bodySmall")
            color: Theme.color("textSecondary")
        }
    }

    DFButton {
        id: unbind
        objectName: "deviceUnbind_" + (card.device.id || 0)
        visible: card.canUnbind
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 36
        implicitWidth: 96
        filled: false
        font.pixelSize: 14
        text: qsTr("解绑")
        onClicked: card.unbindPressed()
    }
}
