import QtQuick
import QtQuick.Controls
import Brevane

// The "/share" page: the invitation picture with the rules button, the two totals side by side, the
// invitation code with its copy button, and the link and reward buttons.
Rectangle {
    id: page
    objectName: "sharePC"
    color: Theme.color("card")
    radius: 10

    readonly property alias controller: ctl
    readonly property alias rules: rules

    ShareController {
        id: ctl
    }

    Component.onCompleted: ctl.open()

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(560, flick.width - 48)
            x: Math.round((flick.width - width) / 2)
            y: 32
            spacing: 0

            Item {
                width: parent.width
                height: banner.height

                Image {
                    id: banner
                    width: parent.width
                    height: Math.round(width * 150 / 520)
                    sourceSize: Qt.size(width, height)
                    source: "qrc:/assets/svg_pc/share_banner.svg"
                    Accessible.ignored: true
                }

                Button {
                    id: rulesButton
                    objectName: "shareRulesButton"
                    anchors.top: parent.top
                    anchors.topMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    text: qsTr("奖励规则")
                    hoverEnabled: true
                    padding: 0
                    implicitHeight: 28
                    implicitWidth: rulesLabel.implicitWidth + 24
                    Accessible.name: text
                    onClicked: rules.open()
                    contentItem: Label {
                        id: rulesLabel
                        text: rulesButton.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: Theme.textStyle("labelMedium")
                        color: Theme.color("primary")
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: rulesButton.pressed ? Theme.color("primaryLight") : Theme.color("card")
                        border.width: 1
                        border.color: Theme.color("primary")
                    }
                }
            }

            Item { width: 1; height: 20 }

            Label {
                objectName: "shareInviteText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("邀请您的朋友成为VIP,您和您的朋友都将获得VIP会员身份作为奖励")
                font: Theme.textStyle("bodyLarge")
                lineHeight: 1.4
                color: Theme.color("text")
            }

            Item { width: 1; height: 20 }

            Row {
                width: parent.width
                spacing: 16

                Repeater {
                    model: [
                        { key: "shareUserCount", value: ctl.userCount, label: qsTr("邀请成功人数(人)") },
                        { key: "shareRewardTime", value: ctl.rewardTime, label: qsTr("获得奖励时长(小时)") }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        width: (content.width - 16) / 2
                        height: 108
                        radius: 16
                        color: Theme.color("primarySoft")
                        border.width: 1
                        border.color: Theme.color("border")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.label + " " + modelData.value

                        Column {
                            anchors.centerIn: parent
                            spacing: 6
                            Label {
                                objectName: parent.parent.modelData.key
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: String(parent.parent.modelData.value)
                                font.family: Theme.fontFamily
                                font.pixelSize: 34
                                font.bold: true
                                color: Theme.color("primary")
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: parent.parent.modelData.label
                                font: Theme.textStyle("bodyMedium")
                                color: Theme.color("textSecondary")
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 28 }

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("您的专属邀请码：")
                font: Theme.textStyle("bodyLarge")
                color: Theme.color("textSecondary")
            }

            Item { width: 1; height: 8 }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                height: 52

                Label {
                    objectName: "shareInviteCode"
                    anchors.verticalCenter: parent.verticalCenter
                    text: ctl.inviteCode
                    font.family: Theme.fontFamily
                    font.pixelSize: 38
                    font.bold: true
                    font.letterSpacing: 2
                    color: Theme.color("text")
                }
                DFIconButton {
                    objectName: "shareCopyCode"
                    anchors.verticalCenter: parent.verticalCenter
                    iconSource: "qrc:/assets/svg_phone/copy.svg"
                    iconSize: 24
                    accessibleName: qsTr("复制邀请码")
                    onClicked: ctl.copyCode()
                }
            }

            Item { width: 1; height: 28 }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20

                DFButton {
                    objectName: "shareLinkButton"
                    width: 200
                    filled: false
                    text: qsTr("链接分享")
                    onClicked: ctl.linkSharing()
                }
                DFButton {
                    objectName: "shareReceiveButton"
                    width: 200
                    text: qsTr("领取奖励")
                    opacity: ctl.claiming ? 0.7 : 1
                    onClicked: ctl.receiveReward()
                }
            }
        }
    }

    ShareRules {
        id: rules
        rule: ctl.rule
    }
}
