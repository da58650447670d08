import QtQuick
import QtQuick.Controls
import Brevane

// The history as a table, newest first: date, location, download and upload. Pressing a row asks for its
// report.
Item {
    id: table
    objectName: "historyTable"
    // Records as maps with the service's keys, in the service's order.
    property var records: []
    readonly property alias rows: rowsModel.rows
    signal rowPressed(var record)

    HistoryTableModel {
        id: rowsModel
        records: table.records
    }

    // Relative column widths 25, 30, 20, 20; the last column is aligned right.
    readonly property var weights: [25, 30, 20, 20]
    function columnWidth(i) { return width * weights[i] / 95 }

    Row {
        id: header
        width: parent.width
        height: 36
        Repeater {
            model: [qsTr("日期"), qsTr("位置"), qsTr("下载"), qsTr("上传")]
            delegate: Label {
                required property string modelData
                required property int index
                width: table.columnWidth(index)
                height: header.height
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: index === 3 ? Text.AlignRight : Text.AlignLeft
                text: modelData
                font: Theme.textStyle("labelLarge")
                color: Theme.color("textSecondary")
            }
        }
    }

    Rectangle {
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: Theme.color("divider")
    }

    ListView {
        id: body
        objectName: "historyRows"
        anchors.top: header.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: rowsModel.rows
        delegate: AbstractButton {
            id: row
            required property var modelData
            required property int index
            objectName: "historyRow_" + index
            width: body.width
            height: 54
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: modelData.date + " " + modelData.location + " " + modelData.down + " " + modelData.up
            onClicked: table.rowPressed(modelData.record)

            background: Rectangle {
                color: row.pressed ? Theme.color("primaryLight") : row.hovered ? Theme.color("primarySoft")
                                                                                : Theme.color("card")
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.color("divider")
                }
            }
            contentItem: Row {
                Label {
                    objectName: "historyDate"
                    width: table.columnWidth(0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.date
                    font: Theme.textStyle("bodyMedium")
                    color: Theme.color("text")
                }
                Label {
                    objectName: "historyLocation"
                    width: table.columnWidth(1)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.location
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    font: Theme.textStyle("bodySmall")
                    color: Theme.color("text")
                }
                Label {
                    objectName: "historyDown"
                    width: table.columnWidth(2)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.down
                    font: Theme.textStyle("bodyMedium")
                    color: Theme.color("text")
                }
                Label {
                    objectName: "historyUp"
                    width: table.columnWidth(3)
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.up
                    font: Theme.textStyle("bodyMedium")
                    color: Theme.color("text")
                }
            }
        }
    }
}
