import QtQuick
import QtQuick.Controls
import Brevane

// "忘记密码？" / "Forgot Password?": the address that receives the code.
ModalWrapper {
    id: dialog
    objectName: "forgetModal"
    title: qsTr("忘记密码？")
    modalHeight: 322
    canPop: true

    readonly property alias controller: controller

    EmailStepController {
        id: controller
        onProceed: email => dialog.replaceWith("verify", { email: email, retrieve: true, bind: false })
    }

    Component.onCompleted: forceActiveFocus()
    onSubmitted: controller.submit()
    onPopRequested: replaceWith("login")

    Column {
        width: parent.width
        y: 10
        spacing: 16

        Label {
            width: parent.width
            text: qsTr("请输入与您的账户链接的电子邮件地址")
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color("textSecondary")
        }

        ValidatedInputField {
            objectName: "forgetEmail"
            width: parent.width
            hint: qsTr("请输入邮箱地址")
            text: controller.email
            error: controller.emailError
            onEdited: text => controller.email = text
        }

        AccountButton {
            objectName: "forgetSend"
            width: parent.width
            text: qsTr("发送验证码")
            onClicked: controller.submit()
        }
    }
}
