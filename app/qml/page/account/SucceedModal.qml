import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Brevane

// The success dialog: 0 registered, 1 password changed or reset, 2 e-mail changed.
Item {
    id: dialog
    objectName: "succeedModal"
    property int variant: 0
    property var modal: null

    implicitWidth: 542
    implicitHeight: 322

    function close() { DFModal.close(dialog) }
    function confirm() {
        close()
        if (variant === 0)
            AccountSession.go("/home")
    }

    focus: true
    Keys.onReturnPressed: confirm()
    Keys.onEnterPressed: confirm()
    Keys.onEscapePressed: close()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("card")
    }

    DFIconButton {
        objectName: "succeedClose"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 20
        iconSource: "qrc:/assets/svg_pc/x.svg"
        iconSize: 20
        accessibleName: qsTr("关闭")
        onClicked: dialog.close()
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 48
        spacing: 18

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("成功")

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Theme.color("successSoft")
            }
            Rectangle {
                anchors.centerIn: parent
                width: 60
                height: 60
                radius: 30
                color: Theme.color("success")
            }
            Shape {
                anchors.fill: parent
                antialiasing: true
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: Theme.color("onColor")
                    strokeWidth: 5
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: 29; startY: 43
                    PathLine { x: 38; y: 52 }
                    PathLine { x: 56; y: 33 }
                }
            }
        }

        Label {
            objectName: "succeedTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.variant === 0 ? qsTr("注册成功！")
                  : dialog.variant === 1 ? qsTr("密码已更改！")
                  : qsTr("邮箱修改成功！")
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.bold: true
            color: Theme.color("success")
        }

        Item { width: 1; height: 8 }

        AccountButton {
            objectName: "succeedButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 462
            text: dialog.variant === 0 ? qsTr("继续登录") : qsTr("确定")
            onClicked: dialog.confirm()
        }
    }
}
