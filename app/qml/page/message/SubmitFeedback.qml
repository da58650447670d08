import QtQuick
import QtQuick.Controls
import Brevane

// "/help_submit": a conversation with customer service. Opened with {id} it continues that ticket, otherwise
// the first message creates one. The composer holds up to five pictures and the text; Enter sends unless an
// input method is composing.
Rectangle {
    id: page
    objectName: "submitFeedbackPage"
    color: Theme.color("background")
    radius: 10

    property var extra: ({})
    readonly property alias controller: ctl
    readonly property alias input: input

    function previewPicture(path, network) {
        const component = Qt.createComponent("PicturePreview.qml")
        const view = component.createObject(page, { path: path, network: network })
        if (view)
            view.open()
        return view
    }

    SubmitFeedbackController {
        id: ctl
        onComposerCleared: input.text = ""
        onComposerRestored: text => input.text = input.text === "" ? text : text + "\n" + input.text
        onScrollToEndRequested: Qt.callLater(() => {
            scrollAnim.to = Math.max(0, history.contentHeight - history.height)
            scrollAnim.restart()
        })
    }

    // Title bar: back arrow, the application icon and the product title.
    Item {
        id: titleBar
        width: parent.width
        height: 60
        DFIconButton {
            id: back
            objectName: "submitBack"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            iconSource: "qrc:/assets/svg_phone/back.svg"
            iconSize: 24
            accessibleName: qsTr("返回")
            onClicked: Router.pop()
        }
        // The "Persons" icon: for a size x, the picture in a box 7/3 x wide.
        Item {
            id: persons
            readonly property real size: 24
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: size * 2 + size / 3
            height: size
            Image {
                anchors.fill: parent
                source: "qrc:/assets/icon/icon.png"
                sourceSize: Qt.size(112, 48)
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
            }
        }
        Label {
            anchors.left: persons.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Brevane加速器"
            font.pixelSize: 16
            font.bold: true
            color: Theme.color("text")
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.color("divider")
        }
    }

    Flickable {
        id: history
        objectName: "conversation"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: composer.top
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        NumberAnimation on contentY {
            id: scrollAnim
            running: false
            duration: 300
            easing.type: Easing.OutCubic
        }

        // A click anywhere in the body takes the focus from the input.
        TapHandler { onTapped: history.forceActiveFocus() }

        Column {
            id: body
            x: 24
            y: 16
            width: history.width - 48
            spacing: 16

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                source: "qrc:/assets/icon/icon.png"
                sourceSize: Qt.size(128, 128)
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                Accessible.name: "Brevane加速器"
            }
            Label {
                objectName: "replyPromise"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("我们通常在3分钟内回复")
                font.pixelSize: 18
                font.bold: true
                color: Theme.color("text")
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("使用中有任何问题或者对产品不满意随时联系我\n您会很快收到答复")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                lineHeight: 1.4
                color: Theme.color("textSecondary")
            }
            Repeater {
                model: ctl.history
                delegate: ChatBubble {
                    required property var modelData
                    required property int index
                    objectName: "message_" + index
                    width: body.width
                    message: modelData
                    tick: ctl.tick
                    onPreviewRequested: url => page.previewPicture(url, true)
                }
            }
        }
    }

    Column {
        id: composer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        Row {
            objectName: "chosenPictures"
            visible: ctl.pictures.length > 0
            spacing: 10
            Repeater {
                model: ctl.pictures
                delegate: Item {
                    id: chosen
                    required property string modelData
                    required property int index
                    width: 56
                    height: 56
                    AbstractButton {
                        objectName: "chosenPicture_" + chosen.index
                        anchors.fill: parent
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("查看图片")
                        onClicked: page.previewPicture(chosen.modelData, false)
                        contentItem: Image {
                            source: chosen.modelData.startsWith("file:") ? chosen.modelData : "file://" + chosen.modelData
                            sourceSize: Qt.size(112, 112)
                            fillMode: Image.PreserveAspectCrop
                        }
                        background: Rectangle { radius: 6; color: Theme.color("divider") }
                    }
                    DFIconButton {
                        objectName: "removePicture_" + chosen.index
                        x: parent.width - width + 6
                        y: -6
                        iconSource: "qrc:/assets/svg_pc/remove.svg"
                        iconSize: 16
                        accessibleName: qsTr("移除图片")
                        onClicked: ctl.removePicture(chosen.index)
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 96
            radius: 12
            color: Theme.color("panel")
            border.color: input.activeFocus ? Theme.color("primary") : Theme.color("border")

            ScrollView {
                anchors.left: parent.left
                anchors.right: tools.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.margins: 8
                TextArea {
                    id: input
                    objectName: "composerInput"
                    placeholderText: qsTr("输入回复...")
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 14
                    color: Theme.color("text")
                    background: null
                    Accessible.name: qsTr("输入回复...")
                    Keys.onReturnPressed: event => page.enterPressed(event)
                    Keys.onEnterPressed: event => page.enterPressed(event)
                }
            }
            Row {
                id: tools
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                DFIconButton {
                    objectName: "pickPictures"
                    anchors.verticalCenter: parent.verticalCenter
                    iconSource: "qrc:/assets/svg_pc/picture.svg"
                    iconSize: 26
                    accessibleName: qsTr("选择图片")
                    onClicked: ctl.pickPictures()
                }
                DFButton {
                    objectName: "sendButton"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 96
                    implicitHeight: 40
                    text: qsTr("发送")
                    enabled: !ctl.sending
                    onClicked: ctl.send(input.text)
                }
            }
        }
    }

    // Shift+Enter starts a new line; Enter alone sends.
    function enterPressed(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (ctl.enterSends(input.text, input.inputMethodComposing))
            ctl.send(input.text)
    }

    Component.onCompleted: Qt.callLater(() => ctl.open(page.extra))
}
