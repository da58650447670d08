import QtQuick
import QtQuick.Controls
import Brevane

// The statistics card on the right: data used, the quota, the daily traffic chart and the account button.
Rectangle {
    id: card
    objectName: "statisticsCard"
    width: 383
    radius: 10
    color: Theme.color("card")
    clip: true

    Image {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 400
        source: "qrc:/assets/svg_pc/traffic_stat.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.Stretch
    }

    Column {
        y: 120
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Label {
            objectName: "trafficUsage"
            anchors.horizontalCenter: parent.horizontalCenter
            // Nothing received yet (signed out) reads as 0 rather than an empty gap.
            text: ShellState.trafficUsageGb || "0"
            font.pixelSize: 40
            font.bold: true
            color: Theme.color("primary")
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("已用流量")
            font.pixelSize: 14
            color: Theme.color("textSecondary")
        }
    }

    Label {
        objectName: "trafficTotal"
        y: 250
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("总流量") + " : " + (ShellState.trafficTotalGb || "0")
        font.pixelSize: 15
        font.bold: true
        color: Theme.color("textTitle")
    }

    ChartBar {
        objectName: "statisticsChart"
        y: 300
        anchors.horizontalCenter: parent.horizontalCenter
        width: 340
        height: 170
        records: ShellState.trafficList
        tooltipOffset: 10
        fixedScale: !ShellState.signedIn
    }

    // Which colour is which.
    Row {
        y: 300 + 170 + 14
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 18
        Repeater {
            model: [{ color: Theme.color("chartDownload"), text: qsTr("下载") }, { color: Theme.color("chartUpload"), text: qsTr("上传") }]
            delegate: Row {
                required property var modelData
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 3
                    color: modelData.color
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    font.pixelSize: 12
                    color: Theme.color("textSecondary")
                }
            }
        }
    }

    DFButton {
        objectName: "myAccountButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 48
        text: qsTr("我的账户")
        onClicked: ShellController.accountPressed()
    }
}
