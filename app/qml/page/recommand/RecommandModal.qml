import QtQuick
import QtQuick.Controls
import Brevane

// Recommended applications: category tabs and a two-column paged list of cards that open their address.
Item {
    id: dialog
    objectName: "recommandModal"
    property var modal: null
    readonly property alias controller: ctl
    implicitWidth: 542
    implicitHeight: 568

    RecommandController {
        id: ctl
    }

    Rectangle {
        anchors.fill: parent
        // The frame's own corners: the software renderer does not clip the content to them.
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.color("recommandTop") }
            GradientStop { position: 0.4; color: Theme.color("background") }
        }
    }

    DFModalTitle {
        id: title
        title: qsTr("推荐")
    }

    TypeTab {
        id: tabs
        anchors.top: title.bottom
        x: 40
        width: parent.width - 80
        height: 40
        categories: ctl.categories
        selectedIndex: ctl.selectedIndex
        onTabClicked: index => ctl.select(index)
    }

    Loader {
        anchors.top: tabs.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: ctl.categories.length > 0
        sourceComponent: DFScrollList {
            objectName: "recommandList"
            crossAxisCount: 2
            spacing: 14
            leftPadding: 20
            rightPadding: 20
            bottomPadding: 20
            endTextColor: Theme.color("textMuted")
            extraParams: ctl.extraParams
            fetchApi: (page, size, extra) => new Promise(resolve => ctl.fetchPage(page, size, extra, resolve))
            delegate: AbstractButton {
                id: card
                required property var modelData
                required property int index
                objectName: "recommandCard_" + index
                width: 244
                height: 203
                hoverEnabled: true
                Accessible.role: Accessible.Link
                Accessible.name: modelData.name
                onClicked: UrlLauncher.openUrl({ id: 1, jumpType: "url", jumpContent: modelData.clickUrl })
                background: Rectangle {
                    radius: 12
                    color: Theme.color("card")
                    border.color: card.hovered ? Theme.color("primary") : Theme.color("border")
                }
                contentItem: Item {
                    readonly property int innerHeight: card.height - 40
                    Column {
                        x: 20
                        y: 20
                        width: card.width - 40
                        spacing: 8
                        Label {
                            width: parent.width
                            text: card.modelData.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.color("text")
                        }
                        Image {
                            width: parent.width
                            height: 80
                            source: card.modelData.icon
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                        Label {
                            objectName: "recommandDesc"
                            width: parent.width
                            height: card.contentItem.innerHeight - 121
                            text: card.modelData.desc
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: Math.max(1, ctl.descLines(card.contentItem.innerHeight))
                            font.pixelSize: 12
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                            color: Theme.color("textMuted")
                        }
                    }
                }
            }
        }
    }

    Component.onCompleted: ctl.start()
}
