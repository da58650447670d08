import QtQuick
import QtQuick.Controls
import Brevane

// "连接记录" / "Connection History": the chart of the records above their table. The back arrow returns to
// the account panel; a row opens its report in place of this dialog.
ModalWrapper {
    id: dialog
    objectName: "connLogModal"
    title: qsTr("连接记录")
    modalHeight: 545
    canPop: true

    readonly property alias controller: ctl

    ConnLogController {
        id: ctl
    }

    Component.onCompleted: {
        forceActiveFocus()
        ctl.open()
    }

    onPopRequested: replaceWith("account")

    Item {
        width: parent.width
        height: dialog.modalHeight - 83 - 24

        Label {
            objectName: "connLogEmpty"
            anchors.centerIn: parent
            visible: !ctl.loading && ctl.records.length === 0
            text: qsTr("暂无数据")
            font: Theme.textStyle("bodyLarge")
            color: Theme.color("textMuted")
        }

        ChartBar {
            id: chart
            visible: ctl.records.length > 0
            width: 462
            height: 152
            tooltipOffset: -30
            fixedScale: false
            records: ctl.records
        }

        HistoryTable {
            visible: ctl.records.length > 0
            anchors.top: chart.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            records: ctl.records
            onRowPressed: function (record) {
                dialog.replaceWith("connectionReport", { record: record })
            }
        }
    }
}
