import QtQuick
import QtQuick.Controls
import Brevane

// The header bar: logo and title, the routing-mode switch in the middle, then recommendations,
// announcements (with the red badge) and the account area.
Rectangle {
    id: header
    objectName: "pcHeader"
    height: 80
    color: Theme.color("card")
    z: 2

    signal modalRequested(string kind)

    readonly property bool signedIn: ShellState.signedIn

    // Logo and product title.
    Row {
        id: brand
        x: 30
        width: 314 - 30
        height: parent.height
        spacing: 10
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 45
            height: 45
            source: "qrc:/assets/svg_phone/regist_logo.png"
            sourceSize: Qt.size(90, 90)
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("产品标志")
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Brevane加速器"
            font.pixelSize: 18
            font.bold: true
            color: Theme.color("text")
        }
    }

    ModeHeader {
        id: modeHeader
        objectName: "modeHeader"
        width: 335
        height: 52
        y: 14
        x: (header.width - width) / 2
    }

    Row {
        id: tools
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        PcHeaderButton {
            id: recButton
            objectName: "recButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("推荐")
            icon.source: "qrc:/assets/svg_pc/header_flame.svg"
            onClicked: header.modalRequested("recommand")
        }

        PcHeaderButton {
            id: notifyButton
            objectName: "notifyButton"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("通知")
            icon.source: "qrc:/assets/svg_pc/notice.svg"
            onClicked: notifyPopup.open()

            Rectangle {
                objectName: "notifyBadge"
                visible: ShellState.showBadge
                width: 8
                height: 8
                radius: 4
                x: 9
                y: 8
                color: Theme.color("badge")
                border.color: Theme.color("card")
                border.width: 1
            }
        }

        Item {
            width: 8
            height: 1
        }

        // Signed in: account number, membership and avatar; the whole area opens the account panel.
        AbstractButton {
            id: accountArea
            objectName: "accountArea"
            visible: header.signedIn
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: accountRow.implicitWidth
            implicitHeight: 48
            hoverEnabled: true
            Accessible.name: qsTr("账户") + " ID: " + ShellState.digitalId
            onClicked: header.modalRequested("account")

            Row {
                id: accountRow
                spacing: 12
                anchors.verticalCenter: parent.verticalCenter
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Label {
                        objectName: "digitalIdLabel"
                        anchors.right: parent.right
                        text: "ID: " + ShellState.digitalId
                        font.pixelSize: 14
                        font.bold: true
                        color: Theme.color("text")
                    }
                    PcMembershipTag {
                        anchors.right: parent.right
                        tier: ShellState.tier
                    }
                }
                Rectangle {
                    width: 40
                    height: 40
                    radius: 20
                    color: Theme.color("primarySoft")
                    border.color: accountArea.hovered ? Theme.color("primary") : Theme.color("border")
                    border.width: 1
                    Image {
                        id: avatar
                        anchors.fill: parent
                        anchors.margins: 1
                        source: "qrc:/assets/images/avatar.png"
                        sourceSize: Qt.size(80, 80)
                        fillMode: Image.PreserveAspectCrop
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("头像")
                    }
                    PcRoundedCorners {
                        anchors.fill: avatar
                        color: Theme.color("card")
                        radius: width / 2
                    }
                }
            }
        }

        // Signed out: sign in and sign up.
        Row {
            visible: !header.signedIn
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            DFButton {
                objectName: "signInButton"
                filled: false
                implicitWidth: 96
                implicitHeight: 38
                font.pixelSize: 14
                text: qsTr("登录")
                onClicked: PcModals.loginModal()
            }
            DFButton {
                objectName: "signUpButton"
                implicitWidth: 96
                implicitHeight: 38
                font.pixelSize: 14
                text: qsTr("注册")
                onClicked: header.modalRequested("regist")
            }
        }
    }

    // Hangs below the header's right end while signed out (display only).
    Column {
        objectName: "freeOfferTag"
        visible: !header.signedIn
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 70
        Image {
            anchors.right: parent.right
            anchors.rightMargin: 40
            width: 14
            height: 8
            source: "qrc:/assets/svg_pc/orange_triangle.svg"
            sourceSize: Qt.size(28, 16)
        }
        Rectangle {
            width: offerText.implicitWidth + 24
            height: 28
            radius: 6
            color: Theme.color("orange")
            Label {
                id: offerText
                anchors.centerIn: parent
                text: qsTr("限时抢终生免费使用权！")
                color: Theme.color("onColor")
                font.pixelSize: 12
                font.bold: true
            }
        }
    }

    // The announcement pop-up: slides down from the top, closes on a tap anywhere outside.
    Popup {
        id: notifyPopup
        objectName: "notifyPopup"
        parent: Overlay.overlay
        x: 984
        y: 70
        width: 338
        height: 447
        modal: true
        dim: false
        padding: 0
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        Overlay.modal: Rectangle { color: "transparent" }
        background: Item {}
        enter: Transition {
            NumberAnimation { property: "y"; from: -notifyPopup.height; to: 70; duration: 300; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "y"; from: 70; to: -notifyPopup.height; duration: 200; easing.type: Easing.InCubic }
        }

        contentItem: Item {
            Image {
                id: caret
                objectName: "notifyCaret"
                source: "qrc:/assets/svg_pc/caret_up_outlined.svg"
                width: 20
                height: 10
                sourceSize: Qt.size(40, 20)
                // Points at the button that opened the panel.
                x: Math.max(16, Math.min(parent.width - 36,
                        notifyButton.mapToItem(null, notifyButton.width / 2, 0).x - notifyPopup.x - width / 2))
                y: 0
            }
            Loader {
                id: announcement
                objectName: "announcementSlot"
                anchors.top: caret.bottom
                anchors.topMargin: -1
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: notifyPopup.opened || notifyPopup.visible
                source: ShellController.moduleUrl(["page/Announcement/Announcement.qml",
                                                   "page/announcement/Announcement.qml"])
            }
            Rectangle {
                visible: announcement.source == ""
                anchors.fill: announcement
                radius: 12
                color: Theme.color("primary")
            }
        }
    }
}
