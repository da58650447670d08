import QtQuick
import QtQuick.Controls
import Brevane

// Collapsible article panels: a header row per article that opens or closes its HTML content. Open panels
// are remembered by article id while the view lives; several may be open at once.
Rectangle {
    id: root
    objectName: "dfCollapse"
    // [{id, title, content}]
    property var articles: []
    property real margin: 0
    property var openIds: ({})

    function isOpen(id) { return openIds[id] === true }
    function toggle(id) {
        const next = Object.assign({}, openIds)
        next[id] = !isOpen(id)
        openIds = next
    }

    visible: articles && articles.length > 0
    color: Theme.color("panel")
    implicitHeight: visible ? column.implicitHeight + 2 * margin : 0

    Flickable {
        anchors.fill: parent
        anchors.margins: root.margin
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            width: parent.width
            spacing: 1
            Repeater {
                model: root.visible ? root.articles : []
                delegate: Column {
                    id: panel
                    required property var modelData
                    readonly property bool open: root.isOpen(modelData.id)
                    width: column.width

                    ItemDelegate {
                        id: header
                        objectName: "collapseHeader_" + panel.modelData.id
                        width: parent.width
                        height: 44
                        Accessible.role: Accessible.Button
                        Accessible.name: panel.modelData.title
                        background: Rectangle { color: header.hovered ? Theme.color("hoverFaint") : Theme.color("card") }
                        contentItem: Item {
                            Label {
                                anchors.left: parent.left
                                anchors.right: arrow.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: panel.modelData.title
                                font.pixelSize: 14
                                lineHeight: 1.5
                                color: Theme.color("text")
                                elide: Text.ElideRight
                            }
                            Image {
                                id: arrow
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                sourceSize: Qt.size(36, 36)
                                source: panel.open ? "qrc:/assets/svg_phone/setting_arrow_down.svg"
                                                   : "qrc:/assets/svg_phone/setting_arrow_right.svg"
                            }
                        }
                        onClicked: root.toggle(panel.modelData.id)
                    }

                    Rectangle {
                        objectName: "collapseBody_" + panel.modelData.id
                        visible: panel.open
                        width: parent.width
                        height: visible ? body.implicitHeight + 12 + 20 : 0
                        color: Theme.color("card")
                        Label {
                            id: body
                            x: 5
                            y: 12
                            width: parent.width - 10
                            text: panel.open ? panel.modelData.content : ""
                            textFormat: Text.RichText
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            color: Theme.color("textSecondary")
                            onLinkActivated: link => UrlLauncher.openUrl({ id: 1, jumpType: "url", jumpContent: link })
                        }
                    }
                }
            }
        }
    }
}
