import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The community cards: two large (web site, YouTube) and four small ones.
GridLayout {
    id: links
    objectName: "links"
    readonly property alias controller: ctl
    columns: 4
    rowSpacing: 12
    columnSpacing: 12

    LinksController {
        id: ctl
    }

    // A large card (columnSpan 2) puts the logo beside its two lines; a small one stacks the logo over its
    // label, so the four small cards share the row equally.
    component LinkCard: AbstractButton {
        id: card
        property string kind
        property string label
        property string sub
        property url logo
        readonly property bool large: Layout.columnSpan === 2
        objectName: "linkCard_" + kind
        Layout.fillWidth: true
        // Equal preferred widths: the columns split the row evenly, whatever the labels.
        Layout.preferredWidth: Layout.columnSpan
        Layout.preferredHeight: large ? 64 : 76
        hoverEnabled: true
        Accessible.role: Accessible.Link
        Accessible.name: label
        onClicked: ctl.open(kind)
        background: Rectangle {
            radius: 12
            color: card.hovered ? Theme.color("primaryLight") : Theme.color("primarySoft")
        }
        contentItem: Item {
            Image {
                id: logoImage
                x: card.large ? 14 : (parent.width - width) / 2
                y: card.large ? (parent.height - height) / 2 : 12
                width: 28
                height: 28
                source: card.logo
                sourceSize: Qt.size(56, 56)
            }
            Column {
                x: card.large ? logoImage.x + logoImage.width + 10 : 4
                width: card.large ? parent.width - x - 10 : parent.width - 8
                anchors.verticalCenter: card.large ? parent.verticalCenter : undefined
                y: card.large ? 0 : logoImage.y + logoImage.height + 6
                Label {
                    width: parent.width
                    horizontalAlignment: card.large ? Text.AlignLeft : Text.AlignHCenter
                    text: card.label
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.color("text")
                }
                Label {
                    visible: card.sub !== ""
                    width: parent.width
                    text: card.sub
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: Theme.color("textSecondary")
                }
            }
        }
    }

    LinkCard {
        Layout.columnSpan: 2
        kind: "website"
        label: qsTr("官网")
        sub: qsTr("Brevane加速器")
        logo: "qrc:/assets/svg_pc/link_website.svg"
    }
    LinkCard {
        Layout.columnSpan: 2
        kind: "youtube"
        label: "Youtube"
        sub: "YouTube"
        logo: "qrc:/assets/svg_pc/link_youtube.svg"
    }
    LinkCard { kind: "x"; label: "X(Twitter)"; logo: "qrc:/assets/svg_pc/link_x.svg" }
    LinkCard { kind: "telegram"; label: "Telegram"; logo: "qrc:/assets/svg_pc/link_telegram.svg" }
    LinkCard { kind: "email"; label: qsTr("邮箱"); logo: "qrc:/assets/svg_pc/link_email.svg" }
    LinkCard { kind: "instagram"; label: "Instagram"; logo: "qrc:/assets/svg_pc/link_instagram.svg" }

    Component.onCompleted: ctl.start()
}
