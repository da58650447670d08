import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The bought tier, in its colour: purple VIP or gold SVIP.
BlurredPopup {
    id: popup
    objectName: "paySuccessPopup"
    property int tier: 1
    property var controller: null
    signal confirmed()

    title: qsTr("支付成功")
    emblem: tier === 1 ? "qrc:/assets/vip/emblem_vip.svg" : "qrc:/assets/vip/emblem_svip.svg"
    textItem.textFormat: Text.StyledText
    text: LocaleProvider.locale, !controller ? "" : controller.successPrefix() + "<font color=\"" + (tier === 1 ? Theme.color("vipTier") : Theme.color("svipTier"))
          + "\"><b>" + controller.tierWord(tier) + "</b></font>" + controller.successSuffix()
    onCloseClicked: confirmed()

    buttons: [
        DFButton {
            objectName: "paySuccessConfirm"
            Layout.fillWidth: true
            text: qsTr("确定")
            onClicked: popup.confirmed()
        }
    ]
}
