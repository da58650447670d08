import QtQuick
import QtQuick.Controls
import Brevane

// "修改密码" / "Update Password".
ModalWrapper {
    id: dialog
    objectName: "updatePwdModal"
    title: qsTr("修改密码")
    modalHeight: 452
    canPop: true

    readonly property alias controller: controller

    UpdatePwdController {
        id: controller
        onFinished: dialog.close()
        onBlurRequested: dialog.forceActiveFocus()
    }

    Component.onCompleted: forceActiveFocus()
    onSubmitted: if (controller.canSubmit) controller.submit()
    onPopRequested: replaceWith("account")

    Column {
        width: parent.width
        y: 14
        spacing: 16

        ValidatedInputField {
            objectName: "updateOld"
            width: parent.width
            kind: "password"
            hint: qsTr("请输入旧密码")
            text: controller.oldPassword
            error: controller.oldPasswordError
            onEdited: text => controller.oldPassword = text
        }

        ValidatedInputField {
            objectName: "updatePassword"
            width: parent.width
            kind: "password"
            hint: qsTr("请输入新密码")
            text: controller.password
            error: controller.passwordError
            onEdited: text => controller.password = text
        }

        ValidatedInputField {
            objectName: "updateConfirm"
            width: parent.width
            kind: "password"
            hint: qsTr("请再次输入新密码")
            text: controller.confirm
            error: controller.confirmError
            onEdited: text => controller.confirm = text
        }

        AccountButton {
            objectName: "updateSubmit"
            width: parent.width
            text: qsTr("重设密码")
            enabled: controller.canSubmit
            onClicked: controller.submit()
        }
    }
}
