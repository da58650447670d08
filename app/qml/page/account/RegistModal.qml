import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Brevane

// "注册" / "Sign Up".
ModalWrapper {
    id: dialog
    objectName: "registModal"
    title: qsTr("注册")
    // As high as the content: a fixed height left blank space under it.
    modalHeight: 0

    readonly property alias controller: controller

    RegistController {
        id: controller
        onFinished: dialog.close()
        onFocusRequested: dialog.forceActiveFocus()
    }

    Component.onCompleted: {
        forceActiveFocus()
        controller.open()
    }

    function handleRegist() {
        if (controller.loading)
            return
        controller.submit()
    }

    onSubmitted: handleRegist()

    Column {
        width: parent.width
        y: 6
        spacing: 12

        Label {
            text: qsTr("您的数字账户")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color("textSecondary")
        }

        Row {
            spacing: 8
            height: 40

            Label {
                objectName: "registDigitalId"
                anchors.verticalCenter: parent.verticalCenter
                text: controller.digitalId.length ? controller.digitalId : "— — — —"
                font.family: Theme.fontFamily
                font.pixelSize: 30
                font.bold: true
                font.letterSpacing: 1
                color: Theme.color("text")
            }
            CopyButton {
                id: copy
                objectName: "registCopy"
                anchors.verticalCenter: parent.verticalCenter
                visible: controller.digitalId.length > 0
                copyText: controller.digitalId
                // Two overlapping sheets.
                contentItem: Shape {
                    implicitWidth: 24
                    implicitHeight: 24
                    antialiasing: true
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: copy.hovered ? Theme.color("primary") : Theme.color("textSecondary")
                        strokeWidth: 1.8
                        fillColor: "transparent"
                        joinStyle: ShapePath.RoundJoin
                        startX: 9; startY: 7
                        PathLine { x: 19; y: 7 }
                        PathLine { x: 19; y: 19 }
                        PathLine { x: 9; y: 19 }
                        PathLine { x: 9; y: 7 }
                    }
                    ShapePath {
                        strokeColor: copy.hovered ? Theme.color("primary") : Theme.color("textSecondary")
                        strokeWidth: 1.8
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        startX: 15; startY: 4
                        PathLine { x: 5; y: 4 }
                        PathLine { x: 5; y: 15 }
                    }
                }
            }
        }

        Label {
            width: parent.width
            text: qsTr("请输入密码以注册，您可以使用邮箱或数字ID跨端登录。")
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.color("textSecondary")
        }

        Label {
            topPadding: 4
            text: qsTr("设置密码 & 邮箱")
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: Theme.color("text")
        }

        ValidatedInputField {
            objectName: "registEmail"
            width: parent.width
            hint: qsTr("绑定邮箱")
            text: controller.email
            error: controller.emailError
            onEdited: text => controller.email = text
        }

        ValidatedInputField {
            objectName: "registCode"
            width: parent.width
            kind: "verificationCode"
            hint: qsTr("请输入验证码")
            text: controller.code
            error: controller.codeError
            countdown: controller.countdown
            onEdited: text => controller.code = text
            onSendCodeClicked: controller.sendCode()
        }

        ValidatedInputField {
            objectName: "registPassword"
            width: parent.width
            kind: "password"
            hint: qsTr("输入8~12位密码")
            text: controller.password
            error: controller.passwordError
            onEdited: text => controller.password = text
        }

        ValidatedInputField {
            objectName: "registConfirm"
            width: parent.width
            kind: "password"
            hint: qsTr("确认密码")
            text: controller.confirm
            error: controller.confirmError
            onEdited: text => controller.confirm = text
        }

        ValidatedInputField {
            objectName: "registInvite"
            width: parent.width
            hint: qsTr("输入邀请码（可选）")
            text: controller.invite
            onEdited: text => controller.invite = text
        }

        AccountButton {
            objectName: "registSubmit"
            width: parent.width
            text: qsTr("注册")
            busy: controller.loading
            onClicked: dialog.handleRegist()
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("已有账号？")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color("textSecondary")
            }
            LinkText {
                objectName: "registSignIn"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("立即登录")
                onClicked: dialog.replaceWith("login")
            }
        }
    }
}
