import QtQuick
import QtQuick.Controls
import Brevane

// "切换账号" / "Switch Account".
ModalWrapper {
    id: dialog
    objectName: "switchAccountModal"
    title: qsTr("切换账号")
    // As tall as its rows: one saved account leaves no empty band at the bottom.
    modalHeight: 0
    canPop: true

    readonly property alias controller: controller

    SwitchAccountController {
        id: controller
        onFinished: dialog.close()
    }

    Component.onCompleted: {
        forceActiveFocus()
        controller.open()
    }

    onPopRequested: replaceWith("account", { canPop: true })

    component AccountCard: AbstractButton {
        id: card
        property string email
        property string digitalId
        property bool current: false
        property bool chosen: false
        width: parent ? parent.width : 0
        implicitHeight: 72
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: email + " " + qsTr("数字ID:") + " " + digitalId

        background: Rectangle {
            radius: 12
            color: card.current ? Theme.color("primarySoft") : card.hovered ? Theme.color("hover") : Theme.color("card")
            border.width: 1
            border.color: card.current ? Theme.color("primary") : Theme.color("border")
        }
        contentItem: Item {
            Rectangle {
                id: avatarFrame
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                clip: true
                color: Theme.color("primaryLight")
                Image {
                    anchors.fill: parent
                    source: "qrc:/assets/images/avatar.png"
                    sourceSize: Qt.size(80, 80)
                    fillMode: Image.PreserveAspectCrop
                    Accessible.ignored: true
                }
            }
            Column {
                anchors.left: avatarFrame.right
                anchors.leftMargin: 12
                anchors.right: check.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Label {
                    width: parent.width
                    text: card.email
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.color("text")
                }
                Label {
                    width: parent.width
                    text: qsTr("数字ID:") + " " + card.digitalId
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.color("textSecondary")
                }
            }
            CheckMark {
                id: check
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                visible: card.chosen
            }
        }
    }

    Column {
        width: parent.width
        y: 14
        bottomPadding: 22
        spacing: 12

        AccountCard {
            objectName: "switchCurrent"
            visible: !controller.loading
            email: AccountSession.user.email || ""
            digitalId: AccountSession.user.digitalId || ""
            current: true
            chosen: controller.chosenIndex === 0
            onClicked: dialog.close()
        }

        Item {
            width: parent.width
            height: 72
            visible: controller.loading
            BusyIndicator {
                objectName: "switchBusy"
                anchors.centerIn: parent
                running: controller.loading
            }
        }

        Repeater {
            model: controller.savedCount > 1 && !controller.loading ? controller.others : []
            delegate: AccountCard {
                required property var modelData
                objectName: "switchEntry_" + modelData.digitalId
                email: modelData.email
                digitalId: modelData.digitalId
                onClicked: controller.switchTo(modelData.index)
            }
        }

        AbstractButton {
            id: add
            objectName: "switchAdd"
            width: parent.width
            implicitHeight: 56
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("添加账号")
            onClicked: dialog.replaceWith("login", { addAccount: true })
            background: Rectangle {
                radius: 12
                color: add.hovered ? Theme.color("hover") : Theme.color("card")
                border.width: 1
                border.color: Theme.color("border")
            }
            contentItem: Row {
                spacing: 8
                leftPadding: 16
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+"
                    font.pixelSize: 24
                    color: Theme.color("primary")
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("添加账号")
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    color: Theme.color("primary")
                }
            }
        }
    }
}
