import QtQuick
import QtQuick.Controls
import Brevane

// The side menu: membership card, the eight entries and the version footer; scrolls when the window is short.
Rectangle {
    id: menu
    objectName: "menuDark"
    width: 314
    color: Theme.color("card")

    // The shell's current location; its entry is highlighted.
    property string location: "/home"

    function label(name) {
        switch (name) {
        case "routeHome": return qsTr("首页")
        case "device": return qsTr("设备")
        case "share": return qsTr("分享")
        case "orderHistory": return qsTr("订单历史")
        case "myAccount": return qsTr("我的账户")
        case "onlineService2": return qsTr("在线客服")
        case "aboutUs": return qsTr("关于我们")
        case "setting": return qsTr("语言设置")
        }
        return ""
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        Item {
            width: flick.width
            height: flick.contentHeight

            Column {
                id: column
                width: parent.width
                topPadding: 20
                spacing: 0

                // Membership card.
                Item {
                    objectName: "membershipCard"
                    x: 30
                    width: parent.width - 60
                    height: 132
                    Image {
                        anchors.fill: parent
                        source: "qrc:/assets/svg_phone/menu_vip_bg.svg"
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.Stretch
                    }
                    Rectangle {
                        id: crownBox
                        x: 16
                        y: 16
                        width: 52
                        height: 52
                        radius: 14
                        color: Theme.color("onPrimary")
                        Image {
                            anchors.centerIn: parent
                            width: 34
                            height: 34
                            source: "qrc:/assets/svg_phone/menu_crown.png"
                            sourceSize: Qt.size(68, 68)
                            fillMode: Image.PreserveAspectFit
                        }
                    }
                    Label {
                        objectName: "membershipLine"
                        anchors.left: crownBox.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: crownBox.verticalCenter
                        text: ShellState.vipType > 1 ? qsTr("到期时间") + " " + ShellState.expireDate : qsTr("您还不是VIP")
                        color: Theme.color("onPrimary")
                        font.pixelSize: 14
                        font.bold: true
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    AbstractButton {
                        id: vipButton
                        objectName: "vipButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 16
                        height: 34
                        width: vipButtonLabel.implicitWidth + 36
                        hoverEnabled: true
                        text: ShellState.vipType > 1 ? qsTr("续费") : qsTr("开通VIP会员")
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        onClicked: PcModals.vipModal()
                        background: Rectangle {
                            radius: 17
                            color: vipButton.pressed ? Theme.color("vipButtonPressed") : vipButton.hovered ? Theme.color("vipButtonHover") : Theme.color("onPrimary")
                        }
                        contentItem: Label {
                            id: vipButtonLabel
                            text: vipButton.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.color("primary")
                            font.pixelSize: 14
                            font.bold: true
                        }
                    }
                }

                Item { width: 1; height: 24 }

                Repeater {
                    model: ShellController.menuItems
                    delegate: Item {
                        id: entry
                        required property var modelData
                        width: column.width
                        height: 44 + 16

                        AbstractButton {
                            id: button
                            objectName: "menu_" + entry.modelData.name
                            x: 30
                            width: parent.width - 60
                            height: 44
                            hoverEnabled: true
                            readonly property bool current: entry.modelData.path === menu.location
                            text: menu.label(entry.modelData.name)
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            onClicked: ShellController.menuItemClick(entry.modelData.path)

                            background: Rectangle {
                                radius: 10
                                color: button.current ? Theme.color("primarySoft") : button.hovered ? Theme.color("hover") : "transparent"
                            }
                            contentItem: Item {
                                Image {
                                    id: icon
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 24
                                    height: 24
                                    source: "qrc:/" + entry.modelData.icon
                                    sourceSize: Qt.size(48, 48)
                                }
                                Label {
                                    id: entryLabel
                                    anchors.left: icon.right
                                    anchors.leftMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: button.text
                                    font.pixelSize: 15
                                    font.bold: button.current
                                    color: button.current ? Theme.color("primary") : Theme.color("textTitle")
                                }
                                Rectangle {
                                    objectName: "helpDot"
                                    visible: entry.modelData.path === "/help" && ShellState.ticketNum > 0
                                    anchors.left: entryLabel.right
                                    anchors.leftMargin: 4
                                    y: entryLabel.y - 2
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: Theme.color("dot")
                                }
                                Rectangle {
                                    objectName: "shareTag"
                                    visible: entry.modelData.path === "/share"
                                    anchors.left: entryLabel.right
                                    anchors.leftMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    height: 20
                                    width: shareLabel.implicitWidth + 12
                                    radius: 10
                                    color: Theme.color("orange")
                                    Label {
                                        id: shareLabel
                                        anchors.centerIn: parent
                                        text: qsTr("获VIP时长")
                                        color: Theme.color("onColor")
                                        font.pixelSize: 11
                                        font.bold: true
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Footer, at the bottom of the menu.
            Row {
                id: footer
                objectName: "menuFooter"
                x: 30
                y: Math.max(column.y + column.implicitHeight + 8, parent.height - height - 24)
                height: 28
                spacing: 8
                Label {
                    objectName: "versionLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("当前版本：") + " " + ShellState.version
                    font.pixelSize: 13
                    color: Theme.color("textSecondary")
                }
                AbstractButton {
                    id: upgrade
                    objectName: "upgradeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 24
                    width: upgradeLabel.implicitWidth + 20
                    hoverEnabled: true
                    text: qsTr("更新")
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    onClicked: PcModals.open("version", { versionData: AppVersionData.versionMap })
                    background: Rectangle {
                        radius: 12
                        color: upgrade.pressed ? Theme.color("primarySoftPressed") : upgrade.hovered ? Theme.color("primaryLight") : Theme.color("primarySoft")
                    }
                    contentItem: Label {
                        id: upgradeLabel
                        text: upgrade.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 12
                        font.bold: true
                        color: Theme.color("primary")
                    }
                }
            }
        }
    }

    Component.onCompleted: Qt.callLater(ShellController.menuStarted)
}
