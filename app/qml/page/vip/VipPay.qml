import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The plan panel: the tier switch, one card per plan, the main button and the agreement line.
ColumnLayout {
    id: panel
    objectName: "vipPay"
    readonly property alias controller: ctl
    spacing: 12

    VipPayController { id: ctl }

    // The user's level decides the first tier once the panel is drawn; the plans' own fallbacks come after.
    Component.onCompleted: {
        Qt.callLater(ctl.initType)
        ctl.initData()
    }

    Rectangle {
        objectName: "vipTierSwitch"
        visible: ctl.hasVip || ctl.hasSvip
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        radius: 22
        color: Theme.color("primarySoft")
        RowLayout {
            anchors.fill: parent
            anchors.margins: 4
            spacing: 4
            Repeater {
                model: [
                    { tier: 1, text: qsTr("VIP会员"), shown: ctl.hasVip, emblem: "" },
                    { tier: 2, text: qsTr("SVIP会员"), shown: ctl.hasSvip, emblem: "qrc:/assets/vip/emblem_svip.svg" }
                ]
                delegate: Button {
                    id: tab
                    required property var modelData
                    readonly property bool current: ctl.vipType === modelData.tier
                    objectName: "vipTier" + modelData.tier
                    visible: modelData.shown
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    checkable: false
                    Accessible.name: modelData.text
                    Accessible.checked: current
                    contentItem: Row {
                        spacing: 6
                        Item { width: Math.max(0, (tab.availableWidth - tabText.implicitWidth - (emblem.visible ? 24 : 0)) / 2); height: 1 }
                        Image {
                            id: emblem
                            visible: tab.modelData.emblem !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            sourceSize: Qt.size(36, 36)
                            source: tab.modelData.emblem
                            Accessible.ignored: true
                        }
                        Label {
                            id: tabText
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.modelData.text
                            font.pixelSize: 15
                            font.bold: tab.current
                            color: tab.current ? Theme.color("onPrimary") : Theme.color("textSecondary")
                        }
                    }
                    background: Rectangle {
                        radius: 18
                        color: tab.current ? (tab.modelData.tier === 2 ? Theme.color("svipTier") : Theme.color("primary"))
                                           : "transparent"
                    }
                    onClicked: ctl.changeVipType(modelData.tier)
                }
            }
        }
    }

    Repeater {
        model: ctl.plans
        delegate: ItemDelegate {
            id: card
            required property var modelData
            required property int index
            readonly property bool selected: modelData.id === ctl.checkVipId
            objectName: "vipPlan" + index
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            padding: 0
            Accessible.name: UiHelpers.showTextCycle(modelData.cycle) + " " + price.text
            Accessible.checked: selected
            onClicked: ctl.changeCheckVipId(modelData.id)
            background: Rectangle {
                radius: 14
                color: card.selected ? Theme.color("primarySelected") : Theme.color("card")
                border.width: card.selected ? 2 : 1
                border.color: card.selected ? Theme.color("primary") : Theme.color("border")
            }
            contentItem: Item {
                Image {
                    id: mark
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize: Qt.size(40, 40)
                    source: card.selected ? "qrc:/assets/vip/radio_on.svg" : "qrc:/assets/vip/radio_off.svg"
                    Accessible.ignored: true
                }
                Column {
                    anchors.left: mark.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    Row {
                        spacing: 8
                        Label {
                            objectName: "vipPlanCycle"
                            text: (LocaleProvider.locale, UiHelpers.showTextCycle(card.modelData.cycle))
                            font.pixelSize: 16
                            font.bold: card.index === 0
                            color: Theme.color("text")
                        }
                        Rectangle {
                            visible: card.index === 0
                            anchors.verticalCenter: parent.verticalCenter
                            width: promo.implicitWidth + 12
                            height: 18
                            radius: 9
                            color: Theme.color("price")
                            Label {
                                id: promo
                                objectName: "vipPlanPromotion"
                                anchors.centerIn: parent
                                text: qsTr("限时特惠")
                                color: Theme.color("onPrimary")
                                font.pixelSize: 11
                                font.bold: true
                            }
                        }
                    }
                    Row {
                        visible: card.index === 0
                        spacing: 4
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            sourceSize: Qt.size(28, 28)
                            source: "qrc:/assets/vip/clock.svg"
                            Accessible.ignored: true
                        }
                        Label {
                            objectName: "vipPlanCountdown"
                            text: qsTr("限时") + ":" + ctl.countdownText
                            color: Theme.color("price")
                            font.pixelSize: 12
                        }
                    }
                    Label {
                        objectName: "vipPlanDiscount"
                        visible: card.index !== 0
                        text: (LocaleProvider.locale, ctl.discountText(card.modelData.originalPrice, card.modelData.discountPrice))
                        color: Theme.color("textSecondary")
                        opacity: 0.7
                        font.pixelSize: 12
                        font.strikeout: true
                    }
                }
                Column {
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        id: price
                        objectName: "vipPlanPrice"
                        anchors.right: parent.right
                        text: ctl.showMonthPrice(card.modelData.discountPrice, card.modelData.cycle)
                        color: Theme.color("text")
                        font.pixelSize: 24
                        font.bold: true
                    }
                    Label {
                        anchors.right: parent.right
                        text: "$/" + qsTr("月")
                        color: Theme.color("textMuted")
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    DFButton {
        objectName: "vipSubmit"
        visible: ctl.plans.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: (LocaleProvider.locale, ctl.buttonText)
        enabled: !ctl.busy
        onClicked: ctl.submit()
    }

    Label {
        id: agreement
        objectName: "vipAgreement"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        color: Theme.color("textMuted")
        linkColor: Theme.color("primary")
        font.pixelSize: 12
        text: qsTr("开通即表示阅读并同意") + "【<a href=\"member\"><b>" + qsTr("会员服务协议") + "</b></a>】"
        Accessible.role: Accessible.Link
        Accessible.name: qsTr("会员服务协议")
        onLinkActivated: PcModals.memberServiceModal()
        HoverHandler { cursorShape: agreement.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
}
