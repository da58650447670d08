import QtQuick
import QtQuick.Controls
import Brevane

// "输入验证码" / "Input OTP code": the six digits sent to `email`, for a forgotten password (retrieve) or a
// new address (bind).
ModalWrapper {
    id: dialog
    objectName: "verifyModal"
    title: qsTr("输入验证码")
    modalHeight: 322
    canPop: true

    property string email
    property bool retrieve: true
    property bool bind: false
    readonly property alias controller: controller
    readonly property string previous: bind ? "bindEmail" : "forget"

    VerifyController {
        id: controller
        email: dialog.email
        retrieve: dialog.retrieve
        bind: dialog.bind
        onSendFailed: dialog.replaceWith(dialog.previous)
        onVerified: code => dialog.replaceWith("retrievePwd", { email: dialog.email, code: code })
        onBound: dialog.close()
    }

    Component.onCompleted: {
        controller.sendCaptcha()
        codeInput.forceActiveFocus()
    }

    onPopRequested: replaceWith(previous)
    onSubmitted: if (codeInput.text.length === 6) controller.codeEntered(codeInput.text)

    Column {
        width: parent.width
        y: 14
        spacing: 18

        CodeInput {
            id: codeInput
            objectName: "verifyCode"
            width: parent.width
            onCompleted: code => controller.codeEntered(code)
        }

        AccountButton {
            objectName: "verifySubmit"
            width: parent.width
            text: qsTr("验证")
            active: codeInput.text.length === 6
            onClicked: if (codeInput.text.length === 6) controller.codeEntered(codeInput.text)
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("没收到验证码？")
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color("textSecondary")
            }
            LinkText {
                objectName: "verifyResend"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("重新发送")
                onClicked: controller.sendCaptcha()
            }
            Label {
                objectName: "verifyCountdown"
                anchors.verticalCenter: parent.verticalCenter
                visible: controller.countdownVisible
                text: " (" + controller.seconds + ")"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color("textMuted")
            }
        }
    }
}
