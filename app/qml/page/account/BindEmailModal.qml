import QtQuick
import QtQuick.Controls
import Brevane

// "修改邮箱" / "Update email": the new address, proven by a code sent to it.
ModalWrapper {
    id: dialog
    objectName: "bindEmailModal"
    title: qsTr("修改邮箱")
    // As high as the content: a fixed height left blank space under it.
    modalHeight: 0
    canPop: true

    readonly property alias controller: controller

    EmailStepController {
        id: controller
        onProceed: email => dialog.replaceWith("verify", { email: email, retrieve: false, bind: true })
    }

    Component.onCompleted: forceActiveFocus()
    onSubmitted: controller.submit()
    onPopRequested: replaceWith("account")

    Column {
        width: parent.width
        y: 24
        spacing: 24

        ValidatedInputField {
            objectName: "bindEmailEmail"
            width: parent.width
            hint: qsTr("请输入邮箱地址")
            text: controller.email
            error: controller.emailError
            onEdited: text => controller.email = text
        }

        AccountButton {
            objectName: "bindEmailSend"
            width: parent.width
            text: qsTr("发送验证码")
            onClicked: controller.submit()
        }
    }
}
