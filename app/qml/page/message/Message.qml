import QtQuick
import QtQuick.Controls
import Brevane

// "/message": the user's tickets. A row opens its conversation; coming back to this page loads the list
// again, so replies read meanwhile lose their dot.
Rectangle {
    id: page
    objectName: "messagePage"
    color: Theme.color("background")
    radius: 10

    property bool away: false

    MessageController {
        id: ctl
    }

    DFNavBar {
        id: nav
        width: parent.width
        title: qsTr("消息列表")
    }

    BusyIndicator {
        objectName: "messageLoading"
        anchors.centerIn: parent
        running: ctl.loading
        visible: running
    }

    Label {
        objectName: "messageEmpty"
        anchors.centerIn: parent
        visible: !ctl.loading && ctl.tickets.length === 0
        text: qsTr("暂无数据")
        color: Theme.color("textMuted")
        font.pixelSize: 14
    }

    ListView {
        id: list
        objectName: "ticketList"
        anchors.top: nav.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        clip: true
        spacing: 8
        visible: !ctl.loading
        model: ctl.tickets
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "ticketRow_" + index
            width: ListView.view.width
            height: 72
            hoverEnabled: true
            Accessible.name: modelData.content
            background: Rectangle {
                radius: 10
                color: row.hovered ? Theme.color("primarySoft") : Theme.color("panel")
            }
            contentItem: Item {
                Image {
                    id: icon
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    source: "qrc:/assets/icon/icon.png"
                    sourceSize: Qt.size(80, 80)
                    fillMode: Image.PreserveAspectFit
                }
                Column {
                    anchors.left: icon.right
                    anchors.leftMargin: 12
                    anchors.right: dot.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Label {
                        width: parent.width
                        text: row.modelData.content
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 15
                        color: Theme.color("text")
                    }
                    Label {
                        objectName: "ticketTime_" + row.index
                        width: parent.width
                        text: {
                            const when = ChatTime.format(row.modelData.createTime)
                            return qsTr("客服") + (when ? "・" + when : "")
                        }
                        font.pixelSize: 12
                        color: Theme.color("textMuted")
                    }
                }
                Rectangle {
                    id: dot
                    objectName: "ticketDot_" + row.index
                    anchors.right: arrow.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    visible: row.modelData.dot
                    color: Theme.color("dot")
                    Accessible.role: Accessible.Indicator
                    Accessible.name: qsTr("有新回复")
                }
                Image {
                    id: arrow
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    sourceSize: Qt.size(32, 32)
                    source: "qrc:/assets/svg_pc/arrow_right.svg"
                }
            }
            onClicked: Router.push("/help_submit", { id: row.modelData.id })
        }
    }

    // Back on this page after a conversation it opened: load again.
    Connections {
        target: Router
        function onChanged() {
            if (Router.location !== "/message") {
                page.away = true
            } else if (page.away) {
                page.away = false
                ctl.load()
            }
        }
    }

    Component.onCompleted: ctl.load()
}
