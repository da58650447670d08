import QtQuick
import QtQuick.Controls
import Brevane

// The "/device" page: this device, then the other bound devices with the connected count against the
// maximum, each with its unbind button behind a confirmation.
Rectangle {
    id: page
    objectName: "devicePage"
    color: Theme.color("card")
    radius: 10

    readonly property alias controller: ctl

    DeviceController {
        id: ctl
        onConfirmOpenChanged: confirmOpen ? confirm.open() : confirm.close()
    }

    Component.onCompleted: ctl.open()

    Column {
        id: head
        x: 32
        y: 28
        width: page.width - 64
        spacing: 14

        Label {
            text: qsTr("本机")
            font: Theme.textStyle("titleLarge")
            color: Theme.color("text")
            Accessible.role: Accessible.Heading
        }

        DeviceCard {
            objectName: "localDeviceCard"
            width: parent.width
            device: ctl.local
            tinted: true
            canUnbind: false
        }

        Item { width: 1; height: 6 }

        Item {
            width: parent.width
            height: othersTitle.implicitHeight

            Label {
                id: othersTitle
                text: qsTr("其他设备")
                font: Theme.textStyle("titleLarge")
                color: Theme.color("text")
                Accessible.role: Accessible.Heading
            }
            Row {
                objectName: "deviceMaxRow"
                anchors.right: parent.right
                anchors.verticalCenter: othersTitle.verticalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: maxLabel.text + connected.text + maxValue.text
                Label {
                    id: maxLabel
                    text: qsTr("最大连接设备数：")
                    font: Theme.textStyle("bodyMedium")
                    color: Theme.color("textSecondary")
                }
                Label {
                    id: connected
                    objectName: "deviceConnectedCount"
                    text: String(ctl.connectedCount)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.color("primary")
                }
                Label {
                    id: maxValue
                    objectName: "deviceMaxValue"
                    text: " / " + ctl.maxDevices
                    font: Theme.textStyle("bodyMedium")
                    color: Theme.color("textSecondary")
                }
            }
        }

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Link 保护您的设备，建议全部开启。")
            font: Theme.textStyle("bodySmall")
            color: Theme.color("textMuted")
        }
    }

    ListView {
        id: list
        objectName: "otherDevices"
        x: head.x
        anchors.top: head.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: head.width
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: ctl.others
        delegate: DeviceCard {
            required property var modelData
            width: list.width
            device: modelData
            onUnbindPressed: ctl.askUnbind(modelData.id)
        }
    }

    Popup {
        id: confirm
        parent: Overlay.overlay
        width: 420
        height: confirmColumn.implicitHeight
        x: Math.round(((parent ? parent.width : 0) - width) / 2)
        y: Math.round(((parent ? parent.height : 0) - height) / 2)
        padding: 0
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        Overlay.modal: Rectangle { color: Theme.color("barrier") }
        background: Rectangle { radius: 20; color: Theme.color("card") }
        onClosed: ctl.cancelUnbind()

        contentItem: Column {
            id: confirmColumn
            objectName: "deviceConfirm"
            topPadding: 40
            bottomPadding: 32
            spacing: 32
            Label {
                objectName: "deviceConfirmText"
                width: confirm.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("确认解绑这个设备？")
                font: Theme.textStyle("titleMedium")
                color: Theme.color("text")
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                DFButton {
                    objectName: "deviceConfirmCancel"
                    filled: false
                    text: qsTr("取消")
                    enabled: !ctl.unbinding
                    onClicked: ctl.cancelUnbind()
                }
                DFButton {
                    objectName: "deviceConfirmOk"
                    text: qsTr("确定")
                    onClicked: ctl.confirmUnbind()
                }
            }
        }
    }
}
