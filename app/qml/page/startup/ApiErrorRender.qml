import QtQuick
import QtQuick.Controls
import Brevane

// "/api_error_render": no service address answered. Offers a fresh detection or the product's web site.
Rectangle {
    id: screen
    objectName: "apiErrorRender"
    color: Theme.color("card")

    Column {
        anchors.centerIn: parent
        spacing: 0

        Image {
            objectName: "apiErrorPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 270
            height: 190
            sourceSize: Qt.size(540, 380)
            source: "qrc:/assets/images/api_error.png"
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("无法连接服务")
        }
        Item { width: 1; height: 28 }
        Label {
            objectName: "apiErrorTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("APP启动错误")
            color: Theme.color("text")
            font.pixelSize: 24
            font.bold: true
            Accessible.role: Accessible.Heading
        }
        Item { width: 1; height: 12 }
        Label {
            objectName: "apiErrorText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("请重启APP或者访问官网重新下载")
            color: Theme.color("textSecondary")
            font.pixelSize: 15
        }
        Item { width: 1; height: 36 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            DFButton {
                objectName: "restartButton"
                width: 180
                text: qsTr("重启APP")
                onClicked: StartupFlow.restart()
            }
            DFButton {
                objectName: "visitWebsiteButton"
                width: 180
                filled: false
                text: qsTr("访问官网")
                onClicked: StartupFlow.visitWebsite()
            }
        }
    }
}
