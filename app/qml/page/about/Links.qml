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

    component LinkCard: AbstractButton {
        id: card
        property string kind
        property string label
        property string sub
        property url logo
        objectName: "linkCard_" + kind
        Layout.fillWidth: true
        Layout.preferredHeight: 64
        hoverEnabled: true
        Accessible.role: Accessible.Link
        Accessible.name: label
        onClicked: ctl.open(kind)
        background: Rectangle {
            radius: 12
            color: card.hovered ? Theme.color("primaryLight") : Theme.color("primarySoft")
        }
        contentItem: Row {
            leftPadding: 12
            spacing: 10
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                source: card.logo
                sourceSize: Qt.size(56, 56)
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    text: card.label
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.color("text")
                }
                Label {
                    visible: card.sub !== ""
                    text: card.sub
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
