import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The channel choice and the Pay button, with the confirmation, the order check and the success popups.
ColumnLayout {
    id: root
    objectName: "payPopup"
    property alias checkVipId: ctl.checkVipId
    property alias vipType: ctl.vipType
    readonly property alias controller: ctl
    readonly property alias confirmPopup: confirm
    readonly property alias successPopup: success
    spacing: 16

    PayPopupController {
        id: ctl
        onConfirmRequested: confirm.open()
        onSuccessRequested: tier => {
            success.tier = tier
            success.open()
        }
    }
    Component.onCompleted: ctl.loadChannels()
    // Popups live on the window's overlay; they go when the panel goes.
    Component.onDestruction: {
        confirm.close()
        success.close()
        checking.close()
    }

    ListView {
        id: channelList
        objectName: "payChannels"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 4 * 60)
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        model: ctl.channels
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            readonly property bool selected: modelData.id === ctl.selectedChannelId
            objectName: "payChannel" + index
            width: ListView.view.width
            height: 52
            Accessible.name: modelData.name
            Accessible.checked: selected
            onClicked: ctl.onPaymentTypeSelected(modelData.id)
            background: Rectangle {
                radius: 12
                color: row.selected ? Theme.color("primarySelected") : Theme.color("card")
                border.width: row.selected ? 2 : 1
                border.color: row.selected ? Theme.color("primary") : Theme.color("border")
            }
            contentItem: Item {
                Image {
                    id: svgLogo
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: ctl.isSvgLogo(row.modelData.logo)
                    width: 24
                    height: 24
                    sourceSize: Qt.size(48, 48)
                    source: visible ? row.modelData.logo : ""
                    Accessible.ignored: true
                }
                // Any other logo is a network picture clipped to a circle.
                RoundedPicture {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !svgLogo.visible
                    width: 24
                    height: 24
                    radius: 12
                    color: Theme.color("primaryLight")
                    surroundColor: row.background ? row.background.color : Theme.color("card")
                    source: visible ? row.modelData.logo : ""
                }
                Label {
                    x: 52
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    color: Theme.color("text")
                    font.pixelSize: 15
                }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize: Qt.size(40, 40)
                    source: row.selected ? "qrc:/assets/vip/radio_on.svg" : "qrc:/assets/vip/radio_off.svg"
                    Accessible.ignored: true
                }
            }
        }
    }

    DFButton {
        id: payButton
        objectName: "paySubmit"
        Layout.fillWidth: true
        text: qsTr("支付")
        Accessible.name: qsTr("支付")
        // While an order is being created the button shows a spinner and ignores presses.
        contentItem: Item {
            implicitWidth: payLabel.implicitWidth
            implicitHeight: payLabel.implicitHeight
            Label {
                id: payLabel
                anchors.centerIn: parent
                visible: !ctl.loading
                text: payButton.text
                font: payButton.font
                color: Theme.color("onPrimary")
            }
            BusyIndicator {
                objectName: "payLoading"
                anchors.centerIn: parent
                visible: ctl.loading
                running: visible
                width: 26
                height: 26
            }
        }
        onClicked: ctl.pay()
    }

    PayConfirmPopup {
        id: confirm
        onGoToPay: ctl.openPayPage()
        onCompleted: {
            confirm.close()
            ctl.getOrderState()
        }
    }

    PaySuccessPopup {
        id: success
        controller: ctl
        onConfirmed: {
            success.close()
            ctl.finish()
        }
    }

    // The blocking wait while the order's state is asked for.
    Popup {
        id: checking
        objectName: "payChecking"
        parent: Overlay.overlay
        visible: ctl.checking
        modal: true
        closePolicy: Popup.NoAutoClose
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        padding: 20
        Overlay.modal: Rectangle { color: "transparent" }
        background: Rectangle { radius: 8; color: Theme.color("toast") }
        contentItem: Row {
            spacing: 10
            BusyIndicator { width: 24; height: 24; running: checking.visible; palette.dark: Theme.color("onPrimary") }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("加载中...")
                color: Theme.color("onPrimary")
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}
