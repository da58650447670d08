import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The order history: one card per order, newest first, loaded page by page.
Rectangle {
    id: page
    objectName: "orderPage"
    color: Theme.color("page")
    readonly property alias list: list

    OrderController { id: ctl }

    DFScrollList {
        id: list
        objectName: "orderList"
        anchors.fill: parent
        padding: 24
        spacing: 12
        crossAxisCount: 1
        endTextColor: Theme.color("textMuted")
        Connections {
            target: list.pager
            function onFetchRequested(requestId, page, pageSize, extra) { ctl.fetch(list.pager, requestId, page, pageSize) }
        }
        emptyView: Component {
            Item {
                height: 320
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 160
                        height: 120
                        opacity: 0.3
                        sourceSize: Qt.size(320, 240)
                        source: "qrc:/assets/order/empty_order.svg"
                        Accessible.ignored: true
                    }
                    Label {
                        objectName: "orderEmpty"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("空记录")
                        color: Theme.color("textMuted")
                        font.pixelSize: 14
                    }
                }
            }
        }
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property var stateText: (LocaleProvider.locale, ctl.showOrderState(modelData.state))
            objectName: "orderRow" + index
            width: list.innerWidth
            height: 96
            radius: 14
            color: Theme.color("card")

            Image {
                id: crown
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                sourceSize: Qt.size(96, 96)
                source: "qrc:/assets/vip/crown.svg"
                Accessible.ignored: true
            }
            ColumnLayout {
                anchors.left: crown.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Row {
                    Label {
                        objectName: "orderTitle"
                        text: (LocaleProvider.locale, ctl.title(row.modelData.type, row.modelData.cycle))
                        color: Theme.color("text")
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "orderAmount"
                        text: " $" + row.modelData.amount + " "
                        color: Theme.color("price")
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Label {
                        objectName: "orderState"
                        text: row.stateText.text
                        // The controller names the state's colour; each name is spelled here so the theme check sees it.
                        color: row.stateText.color === "danger" ? Theme.color("danger")
                               : row.stateText.color === "success" ? Theme.color("success")
                               : row.stateText.color === "textMuted" ? Theme.color("textMuted") : Theme.color("text")
                        font.pixelSize: 14
                        anchors.baseline: parent.children[0].baseline
                    }
                }
                RowLayout {
                    spacing: 4
                    Label {
                        objectName: "orderNumber"
                        text: qsTr("订单号：") + row.modelData.id
                        color: Theme.color("textSecondary")
                        font.pixelSize: 13
                    }
                    CopyButton {
                        objectName: "orderCopy" + row.index
                        iconSource: "qrc:/assets/order/copy.svg"
                        iconSize: 18
                        copyText: row.modelData.id
                        accessibleName: qsTr("复制订单号")
                    }
                }
                Label {
                    objectName: "orderTime"
                    text: qsTr("购买时间：") + row.modelData.createTime
                    color: Theme.color("textMuted")
                    font.pixelSize: 13
                }
            }
        }
    }
}
