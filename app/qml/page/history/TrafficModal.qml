import QtQuick
import QtQuick.Controls
import Brevane

// "流量统计" / "Traffic statistics": the signed-in member's used data inside the ring, the total and the
// next reset date. The back arrow returns to the account panel.
ModalWrapper {
    id: dialog
    objectName: "trafficModal"
    title: qsTr("流量统计")
    modalHeight: 545
    canPop: true

    readonly property var user: UserInfoProvider.userInfo

    Component.onCompleted: forceActiveFocus()
    onPopRequested: replaceWith("account")

    Item {
        width: parent.width
        height: dialog.modalHeight - 83 - 32

        Image {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 313
            sourceSize: Qt.size(600, 626)
            source: "qrc:/assets/svg_phone/traffic_stat.svg"
            Accessible.ignored: true

            // The ring's centre lies at 150 of the picture's 400 units.
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.round(parent.height * 150 / 400 - height / 2)
                spacing: 2
                Label {
                    objectName: "trafficUsage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: dialog.user.trafficUsageGb
                    font.family: Theme.fontFamily
                    font.pixelSize: 30
                    font.bold: true
                    color: Theme.color("primary")
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("已用流量")
                    font: Theme.textStyle("bodySmall")
                    color: Theme.color("textSecondary")
                }
            }
        }

        Label {
            objectName: "trafficTotal"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: picture.bottom
            anchors.topMargin: -60
            text: qsTr("总流量") + ":" + dialog.user.trafficTotalGb
            font: Theme.textStyle("titleMedium")
            color: Theme.color("text")
        }

        Label {
            objectName: "trafficReset"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            text: qsTr("下次流量重置日期: ") + dialog.user.trafficResetDate
            font: Theme.textStyle("bodyMedium")
            color: Theme.color("textSecondary")
        }
    }
}
