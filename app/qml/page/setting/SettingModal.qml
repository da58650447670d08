import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// "设置" / "Setting": the two language cards, the region row and the system-wide mode switch. Opened by PcModals.settingModal (542 wide).
Item {
    id: dialog
    objectName: "settingModal"
    property var modal: null

    implicitWidth: 542
    implicitHeight: column.implicitHeight

    SettingModalController {
        id: controller
    }

    // The region list is read after the first frame, so the dialog opens at once.
    Component.onCompleted: Qt.callLater(controller.loadCountries)

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        DFModalTitle {
            Layout.fillWidth: true
            title: qsTr("设置")
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 16
            spacing: 16

            Repeater {
                model: controller.languages
                delegate: AbstractButton {
                    id: card
                    required property var modelData
                    readonly property bool isCurrent: modelData.value === controller.currentLanguage
                    objectName: "languageCard_" + modelData.value
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 64
                    hoverEnabled: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checkable: true
                    Accessible.checked: isCurrent
                    onClicked: controller.chooseLanguage(modelData.value)

                    background: Rectangle {
                        radius: 12
                        color: card.isCurrent ? Theme.color("primarySoft") : card.hovered ? Theme.color("hoverFaint") : Theme.color("card")
                        border.width: card.isCurrent ? 1.5 : 1
                        border.color: card.isCurrent ? Theme.color("primary") : Theme.color("border")
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Item { Layout.preferredWidth: 6 }
                        Rectangle {
                            Layout.preferredWidth: 34
                            Layout.preferredHeight: 24
                            radius: 4
                            color: "transparent"
                            border.color: Theme.color("imageOutline")
                            border.width: 1
                            clip: true
                            Flag {
                                anchors.fill: parent
                                anchors.margins: 1
                                code: card.modelData.flag
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.modelData.label
                            color: Theme.color("text")
                            font.pixelSize: 16
                            font.bold: card.isCurrent
                        }
                        Image {
                            objectName: "languageCheck_" + card.modelData.value
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            sourceSize: Qt.size(40, 40)
                            source: card.isCurrent ? "qrc:/assets/svg_phone/mode_checked.svg"
                                                 : "qrc:/assets/svg_phone/mode_unchecked.svg"
                        }
                        Item { Layout.preferredWidth: 6 }
                    }
                }
            }
        }

        AbstractButton {
            id: regionRow
            objectName: "regionRow"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 24
            implicitHeight: 56
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: regionLabel.text + " " + regionName.text
            onClicked: controller.pressRegion()

            background: Rectangle {
                radius: 12
                color: regionRow.hovered ? Theme.color("selectorHover") : Theme.color("selectorBackground")
            }
            contentItem: RowLayout {
                spacing: 8
                Label {
                    id: regionLabel
                    objectName: "regionLabel"
                    Layout.leftMargin: 18
                    text: qsTr("选择国家或地区")
                    color: Theme.color("text")
                    font.pixelSize: 16
                }
                Label {
                    id: regionName
                    objectName: "regionName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: controller.regionName
                    color: Theme.color("textSecondary")
                    font.pixelSize: 15
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Image {
                    Layout.rightMargin: 14
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    sourceSize: Qt.size(36, 36)
                    source: "qrc:/assets/svg_phone/setting_arrow_right.svg"
                }
            }
        }

        // The system-wide mode: off by default; the next connection carries programs that ignore the
        // system proxy as well.
        Switch {
            id: systemWideSwitch
            objectName: "systemWideSwitch"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 16
            Layout.bottomMargin: 40
            checked: controller.systemWide
            onToggled: controller.systemWide = checked
            hoverEnabled: true
            Accessible.name: systemWideTitle.text
            Accessible.description: systemWideNote.text
            padding: 0

            background: Rectangle {
                radius: 12
                color: systemWideSwitch.hovered ? Theme.color("selectorHover") : Theme.color("selectorBackground")
            }
            indicator: Rectangle {
                x: systemWideSwitch.width - width - 18
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 24
                radius: 12
                color: systemWideSwitch.checked ? Theme.color("primary") : Theme.color("disabledFill")
                Behavior on color { ColorAnimation { duration: 120 } }
                Rectangle {
                    x: systemWideSwitch.checked ? parent.width - width - 3 : 3
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 9
                    color: Theme.color("onColor")
                    Behavior on x { NumberAnimation { duration: 120 } }
                }
            }
            contentItem: ColumnLayout {
                spacing: 4
                Item { Layout.preferredHeight: 10 }
                Label {
                    id: systemWideTitle
                    objectName: "systemWideTitle"
                    Layout.leftMargin: 18
                    text: qsTr("系统全局模式")
                    color: Theme.color("text")
                    font.pixelSize: 16
                }
                Label {
                    id: systemWideNote
                    objectName: "systemWideNote"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 80
                    Layout.fillWidth: true
                    text: qsTr("让游戏、命令行工具等不走系统代理的程序也经过节点，下次连接时生效")
                    color: Theme.color("textSecondary")
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }
                Item { Layout.preferredHeight: 10 }
            }
        }
    }
}
