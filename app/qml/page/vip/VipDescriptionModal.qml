import QtQuick
import QtQuick.Controls
import Brevane

// The privilege comparison as a dialog over the membership dialog: back returns to the plans, the question
// mark leaves for the help centre.
Item {
    id: dialog
    objectName: "vipDescriptionModal"
    property var modal: null
    readonly property alias description: description

    implicitWidth: 425
    implicitHeight: 681

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("vipDark")
    }

    Item {
        id: bar
        width: parent.width
        height: 60
        DFIconButton {
            objectName: "vipDescriptionBack"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "qrc:/assets/vip/back_light.svg"
            iconSize: 24
            accessibleName: qsTr("返回")
            onClicked: DFModal.close(dialog)
        }
        Label {
            objectName: "vipDescriptionTitle"
            anchors.centerIn: parent
            text: qsTr("购买会员")
            color: Theme.color("onPrimary")
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
        }
        DFIconButton {
            objectName: "vipDescriptionHelp"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "qrc:/assets/vip/help_light.svg"
            iconSize: 24
            accessibleName: qsTr("帮助")
            onClicked: {
                DFModal.closeAll()
                Router.go("/help")
            }
        }
    }

    VipDescription {
        id: description
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
