import QtQuick
import QtQuick.Controls
import Brevane

// About the product: logo, title, the paragraph, and the community links. Its texts are the same in both
// languages.
Item {
    id: dialog
    objectName: "aboutUsModal"
    property var modal: null
    implicitWidth: 542
    implicitHeight: column.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        // The frame's own corners: the software renderer does not clip the content to them.
        radius: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.color("recommandTop") }
            GradientStop { position: 0.5; color: Theme.color("background") }
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 14
        DFModalTitle {
            title: "关于我们"
        }
        Row {
            x: 40
            spacing: 12
            Image {
                width: 48
                height: 48
                source: "qrc:/assets/svg_phone/regist_logo.png"
                sourceSize: Qt.size(96, 96)
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                Accessible.name: "Brevane加速器"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Brevane加速器"
                font.pixelSize: 20
                font.bold: true
                color: Theme.color("text")
            }
        }
        Label {
            x: 40
            width: parent.width - 80
            text: "我们是全球领先的VPN服务提供商，专注于为用户提供安全、高速且可靠的网络连接。以“Brevane加速器”这一名字，我们致力于帮助用户突破互联网限制，享受更自由的上网体验。"
            wrapMode: Text.Wrap
            font.pixelSize: 14
            lineHeight: 1.5
            color: Theme.color("textSecondary")
        }
        Row {
            x: 40
            spacing: 10
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "我们的社群："
                font.pixelSize: 16
                font.bold: true
                color: Theme.color("text")
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 16
                height: 22
                radius: 11
                color: Theme.color("orange")
                Label {
                    id: badge
                    anchors.centerIn: parent
                    text: "加入我们解锁更多福利"
                    font.pixelSize: 11
                    font.bold: true
                    color: Theme.color("onPrimary")
                }
            }
        }
        Links {
            x: 40
            width: parent.width - 80
        }
    }
}
