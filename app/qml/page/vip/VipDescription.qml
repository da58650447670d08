import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The privilege comparison: a table of what each level gets, then the price questions as panels.
Flickable {
    id: root
    objectName: "vipDescription"
    readonly property alias controller: ctl
    readonly property var weights: ctl.columnWeights(!LocaleProvider.languageZh)

    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    VipDescriptionController { id: ctl }
    Component.onCompleted: ctl.load()

    ColumnLayout {
        id: column
        x: 20
        width: root.width - 40
        spacing: 14

        Label {
            objectName: "vipDescriptionHeading"
            text: qsTr("会员特权对比")
            color: Theme.color("onPrimary")
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
        }

        Rectangle {
            objectName: "privilegeTable"
            Layout.fillWidth: true
            Layout.preferredHeight: table.implicitHeight
            radius: 14
            color: Theme.color("vipDarkPanel")
            border.width: 1
            border.color: Theme.color("vipDarkBorder")
            clip: true

            Column {
                id: table
                width: parent.width
                Repeater {
                    // The header row, then one row per privilege.
                    model: [{ header: true, itemName: "", normal: qsTr("免费"), vip: qsTr("VIP会员"), svip: qsTr("SVIP尊享会员") }]
                           .concat(ctl.rows)
                    delegate: Rectangle {
                        id: tableRow
                        required property var modelData
                        required property int index
                        objectName: "privilegeRow" + index
                        width: table.width
                        height: 40
                        color: modelData.header ? Theme.color("vipDarkBorder") : "transparent"
                        Rectangle {
                            visible: tableRow.index > 0
                            width: parent.width
                            height: 1
                            color: Theme.color("vipDarkBorder")
                        }
                        Row {
                            anchors.fill: parent
                            Repeater {
                                model: [tableRow.modelData.itemName, tableRow.modelData.normal,
                                        tableRow.modelData.vip, tableRow.modelData.svip]
                                delegate: Label {
                                    required property var modelData
                                    required property int index
                                    objectName: "privilegeCell" + index
                                    width: table.width * root.weights[index]
                                    height: tableRow.height
                                    leftPadding: index === 0 ? 12 : 4
                                    rightPadding: 4
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignHCenter
                                    elide: Text.ElideRight
                                    text: modelData
                                    font.pixelSize: 12
                                    font.bold: tableRow.modelData.header === true || index === 3
                                    color: index === 3 ? Theme.color("svipTier")
                                         : index === 2 ? Theme.color("accentGradient")
                                         : tableRow.modelData.header === true || index === 0 ? Theme.color("onPrimary")
                                         : Theme.color("onDarkMuted")
                                }
                            }
                        }
                    }
                }
            }
        }

        Repeater {
            model: ctl.articles
            delegate: Rectangle {
                id: panel
                required property var modelData
                readonly property bool open: ctl.openMap[String(modelData.id)] === true
                Layout.fillWidth: true
                Layout.preferredHeight: header.height + (open ? body.implicitHeight + 16 : 0)
                radius: 12
                color: Theme.color("vipDarkPanel")
                clip: true

                ItemDelegate {
                    id: header
                    objectName: "priceQuestion_" + panel.modelData.id
                    width: parent.width
                    height: 44
                    Accessible.name: panel.modelData.title
                    Accessible.role: Accessible.Button
                    background: Item {}
                    onClicked: ctl.toggle(panel.modelData.id)
                    contentItem: Item {
                        Label {
                            anchors.left: parent.left
                            anchors.leftMargin: 6
                            anchors.right: arrow.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: panel.modelData.title
                            color: Theme.color("onPrimary")
                            font.pixelSize: 14
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Image {
                            id: arrow
                            objectName: "priceQuestionArrow"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            sourceSize: Qt.size(36, 36)
                            source: panel.open ? "qrc:/assets/svg_phone/setting_arrow_down.svg"
                                               : "qrc:/assets/svg_phone/setting_arrow_right.svg"
                            Accessible.ignored: true
                        }
                    }
                }
                Label {
                    id: body
                    objectName: "priceAnswer_" + panel.modelData.id
                    visible: panel.open
                    x: 18
                    y: header.height
                    width: parent.width - 36
                    text: panel.modelData.content
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: Theme.color("onPrimary")
                    font.pixelSize: 12
                    lineHeight: 1.5
                }
            }
        }
    }
}
