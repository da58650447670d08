import QtQuick
import QtQuick.Controls
import Brevane

// The membership label of the header: plain grey for free members, an orange tag for VIP and SVIP.
Item {
    id: tag
    objectName: "membershipTag"
    property int tier: ShellState.Free
    readonly property string text: tier === ShellState.Svip ? qsTr("SVIP会员")
                                 : tier === ShellState.Vip ? qsTr("VIP会员") : qsTr("免费会员")

    implicitWidth: tier === ShellState.Free ? freeLabel.implicitWidth : vipTag.width
    implicitHeight: 20
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Label {
        id: freeLabel
        objectName: "membershipLabel"
        visible: tag.tier === ShellState.Free
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: tag.text
        font.pixelSize: 12
        color: Theme.color("textSecondary")
    }

    Rectangle {
        id: vipTag
        visible: tag.tier !== ShellState.Free
        anchors.right: parent.right
        height: 20
        width: vipRow.implicitWidth + 14
        radius: 10
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.color("vipTagStart") }
            GradientStop { position: 1; color: Theme.color("vipTagEnd") }
        }
        Row {
            id: vipRow
            anchors.centerIn: parent
            spacing: 4
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "qrc:/assets/svg_phone/menu_vip_union.svg"
                sourceSize: Qt.size(28, 28)
            }
            Label {
                objectName: "vipTagLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: tag.text
                font.pixelSize: 11
                font.bold: true
                color: Theme.color("onColor")
            }
        }
    }
}
