import QtQuick
import QtQuick.Controls
import Brevane

// One message of a conversation: the user's on the right in blue, everything else on the left beside the
// application icon; pictures as 48×48 thumbnails, and the support line with its relative time.
Item {
    id: bubble
    // {content, attachment: [{fileName, url}], createTime, from, mine, showTime}
    property var message: ({})
    property int tick: 0
    readonly property bool mine: message.mine === true
    signal previewRequested(string url)

    implicitHeight: Math.max(box.height, mine ? 0 : 36) + (timeLine.visible ? timeLine.height + 6 : 0)

    Image {
        id: avatar
        visible: !bubble.mine
        width: 36
        height: 36
        source: "qrc:/assets/icon/icon.png"
        sourceSize: Qt.size(72, 72)
        fillMode: Image.PreserveAspectFit
    }

    Rectangle {
        id: box
        objectName: bubble.mine ? "bubbleMine" : "bubbleOther"
        x: bubble.mine ? bubble.width - width : avatar.width + 10
        width: Math.min(bubble.width * 0.7, Math.max(text.visible ? text.implicitWidth : 0, pictures.visible ? pictures.implicitWidth : 0) + 28)
        height: column.implicitHeight + 20
        radius: 12
        color: bubble.mine ? Theme.color("chatMine") : Theme.color("chatOther")

        Column {
            id: column
            x: 14
            y: 10
            width: parent.width - 28
            spacing: 8
            Label {
                id: text
                objectName: "bubbleText"
                visible: (bubble.message.content || "") !== ""
                width: Math.min(implicitWidth, parent.width)
                text: bubble.message.content || ""
                wrapMode: Text.Wrap
                font.pixelSize: 14
                lineHeight: 1.3
                color: bubble.mine ? Theme.color("onPrimary") : Theme.color("text")
                textFormat: Text.PlainText
            }
            Flow {
                id: pictures
                visible: (bubble.message.attachment || []).length > 0
                width: parent.width
                spacing: 8
                Repeater {
                    model: bubble.message.attachment || []
                    delegate: AbstractButton {
                        id: thumb
                        required property var modelData
                        required property int index
                        objectName: "attachment_" + index
                        width: 48
                        height: 48
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("查看图片") + " " + (modelData.fileName || "")
                        onClicked: bubble.previewRequested(modelData.url)
                        contentItem: Item {
                            Image {
                                id: thumbImage
                                anchors.fill: parent
                                source: thumb.modelData.url
                                sourceSize: Qt.size(96, 96)
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            BusyIndicator {
                                objectName: "attachmentSpinner"
                                anchors.centerIn: parent
                                width: 24
                                height: 24
                                running: thumbImage.status === Image.Loading
                                visible: running
                            }
                            Image {
                                objectName: "attachmentError"
                                anchors.centerIn: parent
                                width: 24
                                height: 24
                                visible: thumbImage.status === Image.Error
                                source: "qrc:/assets/svg_pc/image_error.svg"
                                sourceSize: Qt.size(48, 48)
                                Accessible.role: Accessible.Graphic
                                Accessible.name: qsTr("图片加载失败")
                            }
                        }
                        background: Rectangle { radius: 6; color: Theme.color("divider") }
                    }
                }
            }
        }
    }

    Label {
        id: timeLine
        objectName: "bubbleTime"
        visible: bubble.message.showTime === true
        anchors.top: box.bottom
        anchors.topMargin: 6
        x: box.x
        text: {
            bubble.tick
            const when = ChatTime.format(bubble.message.createTime || "")
            return qsTr("客服") + (when ? "・" + when : "")
        }
        font.pixelSize: 12
        color: Theme.color("textMuted")
    }
}
