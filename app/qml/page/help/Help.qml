import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// "/help": the handbook, then the entries to customer service, the ticket list, the two documents and the
// connection-log upload.
Rectangle {
    id: page
    objectName: "helpPage"
    color: Theme.color("panel")
    radius: 10

    property int ticketNum: UserInfoProvider.ticketNum

    LogUploadController {
        id: logUpload
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            text: qsTr("我猜你想问：")
            font.pixelSize: 18
            font.bold: true
            color: Theme.color("text")
        }
        UserHandbook {
            id: handbook
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: entries.implicitHeight + 24
            radius: 10
            color: Theme.color("card")
            Column {
                id: entries
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                Repeater {
                    model: [
                        { key: "service", title: qsTr("人工客服") },
                        { key: "messages", title: qsTr("消息列表") },
                        { key: "privacy", title: qsTr("隐私政策") },
                        { key: "terms", title: qsTr("服务条款") },
                        { key: "log", title: qsTr("上传连接日志") }
                    ]
                    delegate: ItemDelegate {
                        id: entry
                        required property var modelData
                        objectName: "helpEntry_" + modelData.key
                        width: entries.width
                        height: 46
                        hoverEnabled: true
                        Accessible.name: modelData.title
                        background: Rectangle {
                            radius: 8
                            color: entry.hovered ? Theme.color("primarySoft") : Theme.color("card")
                            border.color: Theme.color("border")
                        }
                        contentItem: Item {
                            Row {
                                anchors.left: parent.left
                                anchors.leftMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Label {
                                    text: entry.modelData.title
                                    font.pixelSize: 15
                                    color: Theme.color("text")
                                }
                                Rectangle {
                                    objectName: "unreadDot"
                                    visible: entry.modelData.key === "messages" && page.ticketNum > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: Theme.color("dot")
                                    Accessible.role: Accessible.Indicator
                                    Accessible.name: qsTr("有新回复")
                                }
                            }
                            Image {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                sourceSize: Qt.size(32, 32)
                                source: "qrc:/assets/svg_pc/arrow_right.svg"
                            }
                        }
                        onClicked: page.openEntry(modelData.key)
                    }
                }
            }
        }
    }

    function openEntry(key) {
        switch (key) {
        case "service": return Router.push("/help_submit")
        case "messages": return Router.push("/message")
        case "privacy": return PcModals.open("privacy")
        case "terms": return PcModals.open("terms")
        case "log": return logUpload.offer()
        }
    }
}
