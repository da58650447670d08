import QtQuick
import QtQuick.Controls
import Brevane

// The announcement panel under the header's notification button: white cards on the purple panel.
Rectangle {
    id: panel
    objectName: "announcementPanel"
    radius: 12
    color: Theme.color("primary")
    readonly property alias controller: ctl

    AnnouncementController {
        id: ctl
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: ctl.loading
        visible: running
    }

    ListView {
        objectName: "announcementList"
        anchors.fill: parent
        anchors.margins: 12
        clip: true
        spacing: 10
        model: ctl.items
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            id: card
            required property var modelData
            required property int index
            objectName: "announcementCard_" + index
            width: ListView.view.width
            height: cardColumn.implicitHeight + 24
            radius: 10
            color: Theme.color("card")
            Column {
                id: cardColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                Label {
                    width: parent.width
                    text: card.modelData.title
                    font.pixelSize: 14
                    font.bold: true
                    wrapMode: Text.Wrap
                    color: Theme.color("text")
                }
                Label {
                    width: parent.width
                    text: card.modelData.text
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: Theme.color("textSecondary")
                }
                Label {
                    text: card.modelData.createTime
                    font.pixelSize: 12
                    color: Theme.color("textMuted")
                }
            }
        }
    }

    Component.onCompleted: ctl.start()
}
