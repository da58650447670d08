import QtQuick
import QtQuick.Controls
import Brevane

// The payment-method panel's dialog: a white panel titled "付款方式" holding the channel choice.
Item {
    id: dialog
    objectName: "paymentMethodModal"
    property int checkVipId: 0
    property int vipType: 1
    property var modal: null
    readonly property alias popup: popup

    implicitWidth: 542
    implicitHeight: title.height + popup.implicitHeight + 28

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("background")
    }

    DFModalTitle {
        id: title
        title: qsTr("付款方式")
    }

    Connections {
        target: dialog.modal
        ignoreUnknownSignals: true
        function onAboutToHide() { popup.controller.panelClosed() }
    }

    PayPopup {
        id: popup
        x: 40
        y: title.height
        width: parent.width - 80
        checkVipId: dialog.checkVipId
        vipType: dialog.vipType
    }
}
