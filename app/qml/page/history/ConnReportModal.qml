import QtQuick
import QtQuick.Controls
import Brevane

// "连接报告" / "Connection Report": six cards for one history record. The back arrow returns to the
// history, which is requested anew.
ModalWrapper {
    id: dialog
    objectName: "connReportModal"
    title: qsTr("连接报告")
    modalHeight: 545
    canPop: true

    // The record as a map with the service's keys.
    property var record: ({})
    readonly property alias controller: ctl

    ConnReportController {
        id: ctl
        record: dialog.record
    }

    Component.onCompleted: forceActiveFocus()
    onPopRequested: replaceWith("connectionHistory")

    Grid {
        y: 8
        width: parent.width
        columns: 2
        columnSpacing: 14
        rowSpacing: 14

        Repeater {
            model: [
                { key: "location", picture: "conn_log_location.svg", label: qsTr("位置"), value: ctl.location },
                { key: "ip", picture: "conn_log_ip.svg", label: qsTr("IP地址"), value: ctl.ip },
                { key: "start", picture: "conn_log_start.svg", label: qsTr("开始时间"), value: ctl.startTime },
                { key: "end", picture: "conn_log_stop.svg", label: qsTr("结束时间"), value: ctl.endTime },
                { key: "duration", picture: "conn_log_clock.svg", label: qsTr("连接时长"), value: ctl.duration },
                { key: "data", picture: "conn_log_data.svg", label: qsTr("使用数据"), value: ctl.dataUsed }
            ]
            delegate: Rectangle {
                id: card
                required property var modelData
                objectName: "reportCard_" + modelData.key
                width: (dialog.body.width - 14) / 2
                height: 118
                radius: 16
                color: Theme.color("primarySoft")
                border.width: 1
                border.color: Theme.color("border")
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + " " + modelData.value

                Image {
                    x: 16
                    y: 16
                    width: 28
                    height: 28
                    sourceSize: Qt.size(56, 56)
                    source: "qrc:/assets/svg_phone/" + card.modelData.picture
                    Accessible.ignored: true
                }
                Label {
                    x: 16
                    y: 54
                    width: parent.width - 32
                    text: card.modelData.label
                    font: Theme.textStyle("bodySmall")
                    color: Theme.color("textSecondary")
                }
                Label {
                    objectName: "reportValue_" + card.modelData.key
                    x: 16
                    y: 76
                    width: parent.width - 32
                    text: card.modelData.value
                    elide: Text.ElideRight
                    font: Theme.textStyle("titleMedium")
                    color: Theme.color("text")
                }
            }
        }
    }
}
