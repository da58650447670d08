import QtQuick
import QtQuick.Controls
import Brevane

// "账户" / "Account": the account's tools and signing out.
ModalWrapper {
    id: dialog
    objectName: "accountModal"
    title: qsTr("账户")
    modalHeight: 560

    // The back arrow, shown when the panel was opened from the account switcher.
    property var onPop: null
    readonly property alias controller: controller

    AccountPanelController {
        id: controller
        onFinished: dialog.close()
    }

    Component.onCompleted: {
        forceActiveFocus()
        controller.open()
    }

    onPopRequested: {
        if (typeof onPop === "function")
            onPop()
        else
            close()
    }

    readonly property var rows: [
        { key: "/ip_address", label: qsTr("IP地址") },
        { key: "/traffic", label: qsTr("流量统计") },
        { key: "/conn", label: qsTr("连接记录") },
        { key: "/updateEmail", label: qsTr("修改邮箱") },
        { key: "/updatePwd", label: qsTr("修改密码") },
        { key: "/switchAccount", label: qsTr("切换账号") }
    ]

    function activate(key) {
        switch (key) {
        case "/ip_address":
            controller.openIp()
            break
        case "/traffic":
            replaceWith("traffic")
            break
        case "/conn":
            replaceWith("connectionHistory")
            break
        case "/updateEmail":
            replaceWith("bindEmail")
            break
        case "/updatePwd":
            replaceWith("updatePwd")
            break
        case "/switchAccount":
            replaceWith("switchAccount")
            break
        }
    }

    Column {
        width: parent.width
        y: 10
        spacing: 12

        Repeater {
            model: dialog.rows
            delegate: AbstractButton {
                id: row
                required property var modelData
                objectName: "accountRow" + modelData.key.replace("/", "_")
                width: parent.width
                implicitHeight: 52
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                onClicked: dialog.activate(modelData.key)

                background: Rectangle {
                    radius: 12
                    color: row.pressed ? Theme.color("primaryLight") : row.hovered ? Theme.color("hover") : Theme.color("card")
                    border.width: 1
                    border.color: Theme.color("border")
                }
                contentItem: Item {
                    Label {
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.color("text")
                    }
                    Image {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize: Qt.size(36, 36)
                        source: "qrc:/assets/svg_phone/setting_arrow_right.svg"
                        Accessible.ignored: true
                    }
                }
            }
        }

        Item { width: 1; height: 6 }

        Button {
            id: signOut
            objectName: "accountSignOut"
            width: parent.width
            implicitHeight: 50
            hoverEnabled: true
            text: qsTr("退出登录")
            Accessible.name: text
            onClicked: controller.signOut()
            contentItem: Label {
                text: signOut.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.color("danger")
            }
            background: Rectangle {
                radius: 25
                color: signOut.pressed ? Theme.color("dangerPressed") : signOut.hovered ? Theme.color("dangerHover") : Theme.color("card")
                border.width: 1.5
                border.color: Theme.color("danger")
            }
        }
    }
}
