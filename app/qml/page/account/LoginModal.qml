import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Brevane

// "登录" / "Sign In".
ModalWrapper {
    id: dialog
    objectName: "loginModal"
    title: qsTr("登录")
    modalHeight: 452

    // Opened from the account switcher's "add account": the fields start empty.
    property bool addAccount: false
    readonly property alias controller: controller

    LoginController {
        id: controller
        addAccount: dialog.addAccount
        onFinished: dialog.close()
    }

    Component.onCompleted: {
        forceActiveFocus()
        controller.open()
    }

    function handleLogin() {
        if (controller.loading || !controller.canSubmit)
            return
        dialog.forceActiveFocus()
        controller.submit()
    }

    onSubmitted: handleLogin()

    Column {
        width: parent.width
        y: 14
        spacing: 12

        Label {
            text: qsTr("数字账户或邮箱")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color("textSecondary")
        }

        ValidatedInputField {
            id: accountField
            objectName: "loginAccount"
            width: parent.width
            hint: qsTr("请输入数字账户或邮箱")
            text: controller.account
            error: controller.accountError
            onEdited: text => controller.account = text
        }

        ValidatedInputField {
            id: passwordField
            objectName: "loginPassword"
            width: parent.width
            kind: "password"
            hint: qsTr("密码")
            text: controller.password
            error: controller.passwordError
            onEdited: text => controller.password = text
        }

        Item {
            width: parent.width
            height: 28

            CheckBox {
                id: remember
                objectName: "loginRemember"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 0
                checked: controller.remember
                onToggled: controller.remember = checked
                text: qsTr("记住密码")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                Accessible.name: text
                indicator: Rectangle {
                    x: remember.leftPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 5
                    color: remember.checked ? Theme.color("primary") : Theme.color("card")
                    border.width: remember.checked ? 0 : 1.5
                    border.color: remember.hovered ? Theme.color("primary") : Theme.color("textMuted")
                    Shape {
                        anchors.fill: parent
                        visible: remember.checked
                        antialiasing: true
                        layer.enabled: true
                        layer.samples: 4
                        ShapePath {
                            strokeColor: Theme.color("onPrimary")
                            strokeWidth: 2
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            joinStyle: ShapePath.RoundJoin
                            startX: 4.5; startY: 9.5
                            PathLine { x: 7.8; y: 12.8 }
                            PathLine { x: 13.8; y: 6 }
                        }
                    }
                }
                contentItem: Label {
                    leftPadding: remember.indicator.width + 8
                    text: remember.text
                    font: remember.font
                    color: Theme.color("textSecondary")
                    verticalAlignment: Text.AlignVCenter
                }
            }

            LinkText {
                objectName: "loginForgot"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("忘记密码？")
                onClicked: dialog.replaceWith("forget")
            }
        }

        AccountButton {
            objectName: "loginSubmit"
            width: parent.width
            text: qsTr("登录")
            busy: controller.loading
            active: controller.canSubmit
            onClicked: dialog.handleLogin()
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("没有账号？")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color("textSecondary")
            }
            LinkText {
                objectName: "loginSignUp"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("现在注册")
                onClicked: dialog.replaceWith("regist")
            }
        }
    }
}
