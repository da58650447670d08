import QtQuick
import QtQuick.Controls
import Brevane

// "忘记密码？" / "Forgot Password?": the new password for `email`, sent with the verified `code`.
ModalWrapper {
    id: dialog
    objectName: "retrievePwdModal"
    title: qsTr("忘记密码？")
    modalHeight: 452
    canPop: true

    property string email
    property string code
    readonly property alias controller: controller

    RetrievePwdController {
        id: controller
        email: dialog.email
        code: dialog.code
        onFinished: dialog.close()
    }

    Component.onCompleted: forceActiveFocus()
    onSubmitted: if (controller.canSubmit) controller.submit()
    onPopRequested: replaceWith("account")

    Column {
        width: parent.width
        y: 10
        spacing: 16

        Label {
            width: parent.width
            text: qsTr("您的新密码必须与以前使用的密码不同。")
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color("textSecondary")
        }

        ValidatedInputField {
            objectName: "retrievePassword"
            width: parent.width
            kind: "password"
            hint: qsTr("新密码")
            text: controller.password
            error: controller.passwordError
            onEdited: text => controller.password = text
        }

        ValidatedInputField {
            objectName: "retrieveConfirm"
            width: parent.width
            kind: "password"
            hint: qsTr("请再次输入新密码")
            text: controller.confirm
            error: controller.confirmError
            onEdited: text => controller.confirm = text
        }

        AccountButton {
            objectName: "retrieveSubmit"
            width: parent.width
            text: qsTr("重设密码")
            enabled: controller.canSubmit
            onClicked: controller.submit()
        }
    }
}
