import QtQuick
import QtQuick.Controls
import Brevane

// The statistics card on the right: data used, the quota, the daily traffic chart and the account button.
Rectangle {
    id: card
    objectName: "statisticsCard"
    width: 383
    radius: 10
    color: "white"
    clip: true

    Image {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 400
        source: "qrc:/assets/svg_pc/traffic_stat.svg"
        sourceSize: Qt.size(width * 2, height * 2)
        fillMode: Image.Stretch
    }

    Column {
        y: 120
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Label {
            objectName: "trafficUsage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ShellState.trafficUsageGb
            font.pixelSize: 40
            font.bold: true
            color: "#7B4DFF"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("已用流量")
            font.pixelSize: 14
            color: "#6E6887"
        }
    }

    Label {
        objectName: "trafficTotal"
        y: 250
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("总流量") + " : " + ShellState.trafficTotalGb
        font.pixelSize: 15
        font.bold: true
        color: "#333333"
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
