import QtQuick
import QtQuick.Controls
import Brevane

// Traffic per record as grouped bars: download (purple) and upload (yellow), one unit for the whole chart,
// 40 pixels per record with horizontal scrolling. Pressing a bar shows its value.
Item {
    id: chart
    objectName: "chartBar"

    property var records: []
    // Distance of the tooltip above its bar; negative values overlap the bar.
    property real tooltipOffset: 10
    // The vertical axis always tops out at 400.
    property bool fixedScale: false

    readonly property alias unit: chartModel.unit
    readonly property alias groups: chartModel.groups
    readonly property alias ticks: chartModel.ticks
    readonly property color downColor: Theme.color("chartDownload")
    readonly property color upColor: Theme.color("chartUpload")
    readonly property int axisWidth: 30
    readonly property int labelHeight: 20

    Accessible.role: Accessible.Chart
    Accessible.name: qsTr("流量统计图")

    ChartBarModel {
        id: chartModel
        records: chart.records
        fixedScale: chart.fixedScale
    }

    // Text of a bar's tooltip: what it counts, a line break, the value with the chart's unit.
    function tooltipText(groupIndex, upload) {
        const g = chartModel.groups[groupIndex]
        return (upload ? qsTr("上传") : qsTr("下载")) + "\n" + Number(upload ? g.up : g.down).toFixed(1) + chartModel.unit
    }

    readonly property real plotTop: 8
    readonly property real plotHeight: height - labelHeight - plotTop - 10

    function yOf(value) {
        return plotTop + plotHeight * (1 - Math.min(value, chartModel.axisMax) / chartModel.axisMax)
    }

    // Axis values on the left, fixed while the bars scroll.
    Repeater {
        model: chartModel.ticks
        delegate: Label {
            required property var modelData
            x: 0
            width: chart.axisWidth - 6
            y: chart.yOf(modelData.value) - height / 2
            horizontalAlignment: Text.AlignRight
            text: modelData.label
            font.pixelSize: 10
            color: Theme.color("textMuted")
        }
    }

    Flickable {
        id: scroller
        objectName: "chartScroller"
        x: chart.axisWidth
        width: chart.width - chart.axisWidth
        height: chart.height
        // Forty pixels per record for the whole chart, never narrower than its given width; redrawn with
        // every new record list.
        contentWidth: chartModel.groups.length >= 0 ? chartModel.contentWidth(chart.width) - chart.axisWidth : 0
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar {
            objectName: "chartScrollBar"
            policy: scroller.contentWidth > scroller.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            height: 6
        }

        // Horizontal grid lines; the top and bottom ones are the borders.
        Repeater {
            model: chartModel.ticks
            delegate: Rectangle {
                required property var modelData
                x: 0
                width: scroller.contentWidth
                y: chart.yOf(modelData.value)
                height: 1
                color: Theme.color("chartGrid")
            }
        }

        Repeater {
            id: groupRepeater
            model: chartModel.groups
            delegate: Item {
                id: group
                required property var modelData
                required property int index
                readonly property real slot: scroller.contentWidth / Math.max(1, chartModel.groups.length)
                x: index * slot
                width: slot
                height: scroller.height

                Repeater {
                    model: 2
                    delegate: Rectangle {
                        id: bar
                        required property int index
                        readonly property bool upload: index === 1
                        readonly property real value: upload ? group.modelData.up : group.modelData.down
                        objectName: "bar_" + group.index + "_" + index
                        width: 9
                        x: group.width / 2 - width - 1 + index * (width + 2)
                        y: chart.yOf(value)
                        height: Math.max(0, chart.yOf(0) - y)
                        radius: 2
                        color: upload ? chart.upColor : chart.downColor

                        MouseArea {
                            x: -3
                            width: parent.width + 6
                            y: Math.min(0, parent.height - 24)
                            height: Math.max(parent.height, 24)
                            onPressed: tip.showFor(bar, group.index, bar.upload)
                        }
                    }
                }

                Label {
                    objectName: "dayLabel_" + group.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: chart.yOf(0) + 4
                    text: group.modelData.label
                    font.pixelSize: 10
                    color: Theme.color("textSecondary")
                }
            }
        }

        // One tooltip for the chart; tapping the empty plot hides it.
        TapHandler {
            onTapped: tip.visible = false
        }

        Rectangle {
            id: tip
            objectName: "chartTooltip"
            visible: false
            z: 10
            radius: 6
            color: Theme.color("chartTooltip")
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 10
            property alias text: tipText.text

            function showFor(bar, groupIndex, upload) {
                text = chart.tooltipText(groupIndex, upload)
                const p = bar.mapToItem(scroller.contentItem, bar.width / 2, 0)
                x = Math.max(0, Math.min(scroller.contentWidth - width, p.x - width / 2))
                y = Math.max(0, p.y - height - chart.tooltipOffset)
                visible = true
            }

            Label {
                id: tipText
                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                color: Theme.color("onColor")
                font.pixelSize: 11
                lineHeight: 1.2
            }
        }
    }
}
