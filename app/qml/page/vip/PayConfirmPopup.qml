import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// Asks whether the payment in the browser is done; "去支付" opens the page again and keeps asking.
BlurredPopup {
    id: popup
    objectName: "payConfirmPopup"
    signal goToPay()
    signal completed()

    title: qsTr("支付确认")
    text: qsTr("如未完成支付，请点击下方去支付即可再次支付！")
    onCloseClicked: completed()

    buttons: [
        DFButton {
            objectName: "payGoToPay"
            Layout.fillWidth: true
            filled: false
            text: qsTr("去支付")
            onClicked: popup.goToPay()
        },
        DFButton {
            objectName: "payCompleted"
            Layout.fillWidth: true
            text: qsTr("已完成")
            onClicked: popup.completed()
        }
    ]
}
