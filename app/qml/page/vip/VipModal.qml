import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The membership dialog: the crown and title, what membership brings, and the plan panel.
Item {
    id: dialog
    objectName: "vipModal"
    property var modal: null
    readonly property alias pay: vipPay

    implicitWidth: 425
    implicitHeight: column.implicitHeight + 28

    Rectangle {
        anchors.fill: parent
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.color("primaryLight") }
            GradientStop { position: 0.32; color: Theme.color("background") }
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 18
        width: parent.width - 48
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Button {
                id: privileges
                objectName: "vipPrivileges"
                x: -8
                flat: true
                text: qsTr("会员特权对比")
                font.pixelSize: 13
                font.bold: true
                Accessible.name: text
                contentItem: Label {
                    text: privileges.text
                    font: privileges.font
                    color: Theme.color("primary")
                }
                background: Rectangle {
                    radius: 14
                    color: privileges.hovered ? Theme.color("primarySoft") : "transparent"
                }
                onClicked: PcModals.vipDescriptionModal()
            }
            DFIconButton {
                objectName: "vipClose"
                anchors.right: parent.right
                anchors.rightMargin: -6
                anchors.verticalCenter: parent.verticalCenter
                iconSource: "qrc:/assets/svg_pc/x.svg"
                iconSize: 20
                accessibleName: qsTr("关闭")
                onClicked: DFModal.close(dialog)
            }
        }

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            sourceSize: Qt.size(144, 144)
            source: "qrc:/assets/vip/crown.svg"
            Accessible.ignored: true
        }

        Label {
            objectName: "vipTitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: qsTr("购买会员")
            color: Theme.color("accent")
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.bold: true
            Accessible.role: Accessible.Heading
        }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            implicitWidth: badge.implicitWidth + 24
            implicitHeight: 24
            radius: 12
            color: Theme.color("primary")
            Label {
                id: badge
                objectName: "vipBadge"
                anchors.centerIn: parent
                text: qsTr("解锁所有位置")
                color: Theme.color("onPrimary")
                font.pixelSize: 12
                font.bold: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            spacing: 4
            Repeater {
                model: [
                    { icon: "point_devices", text: qsTr("更多设备") },
                    { icon: "point_express", text: qsTr("高速线路") },
                    { icon: "point_adfree", text: qsTr("免除广告") },
                    { icon: "point_traffic", text: qsTr("更多流量") }
                ]
                delegate: ColumnLayout {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 6
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 40
                        height: 40
                        radius: 20
                        color: Theme.color("primarySoft")
                        Image {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            sourceSize: Qt.size(44, 44)
                            source: "qrc:/assets/vip/" + modelData.icon + ".svg"
                            Accessible.ignored: true
                        }
                    }
                    Label {
                        objectName: "vipPoint" + index
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.text
                        color: Theme.color("textSecondary")
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        VipPay {
            id: vipPay
            Layout.fillWidth: true
            Layout.topMargin: 16
        }
    }
}
